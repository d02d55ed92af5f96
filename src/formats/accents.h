// Accented letters for the files other programs read in ISO 8859-1 rather than code page 437.
#pragma once
#include <string>
#include <string_view>

namespace tbx {

// Turns every code page 437 byte whose character ISO 8859-1 also has into that character's
// ISO 8859-1 byte: the accented letters (é, ü, ñ, Å, ...), the signs among them (£, ¥, °, ½,
// «, ...), and the join of the labels' parts, 249 "∙", which becomes the middle dot. Bytes
// below 128 and those without an equivalent (the box characters, the Greek letters) stay.
// Changes text in place and returns it.
std::string& ConvertAccents(std::string& text);

class OutputStream;

// A text output's bytes, held in code page 437, in UTF-8 when utf8Text asks for it.
std::string OutputEncoded(bool utf8Text, std::string_view text);
// Writes a text output's bytes, held in code page 437, to out in that encoding.
void WriteOutputText(OutputStream& out, bool utf8Text, std::string_view text);

}  // namespace tbx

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

struct DosFiles;

// A text output's bytes, held in code page 437, in the encoding the file table's utf8Text asks
// for.
std::string OutputEncoded(const DosFiles& files, std::string_view text);
// Writes a text output's bytes, held in code page 437, in the encoding the file table's
// utf8Text asks for. Returns 0 or the failure number, as WriteText does.
int WriteOutputText(DosFiles& files, int number, std::string_view text);

}  // namespace tbx

// Accented letters for the files other programs read in ISO 8859-1 rather than code page 437.
#pragma once
#include <string>

namespace tbx {

// Turns the 14 accented letters of French text (é â à ç ê ë è ï î É ô û ù Ü) from their
// code page 437 bytes into their ISO 8859-1 ones; every other byte stays. Changes text in
// place and returns it.
std::string& ConvertAccents(std::string& text);

}  // namespace tbx

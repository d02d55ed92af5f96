// Names a user can type for the value columns of the statistics packages' files, made from
// the columns' labels: "Less than $10,000" is less_than_10000.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace tbx {

// Stata's names hold 32 characters, SPSS's 64.
constexpr size_t kStataNameLength = 32, kSpssNameLength = 64;

// One name per label (CP437): its letters without their accents and its digits, in lower
// case, each run of anything else between them one "_" (a comma between digits, as in 10,000,
// dropped); "v" before a name that would start with a digit, "v" and the column's number
// (from 1) for a label with neither letters nor digits. At most `longest` characters, and
// unique: a name taken already (code and name, the words either package keeps for itself, an
// earlier column's) takes "_2", "_3"... The same labels give the same names in both packages
// up to Stata's length.
std::vector<std::string> VariableNames(const std::vector<std::string>& labels, size_t longest);

}  // namespace tbx

// The worksheet's rows as areas: inserting and deleting them, and building a new area as the
// sum and difference of others. Nothing here draws; the geography screen drives it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/worksheet.h"

namespace tbx {

// The new area being built and the sign each row has gone into it with.
struct AreaBuild {
  int newAreaRow = 0;       // 0 while no area is being built
  std::vector<char> marks;  // per row from 1: ' ', '+' or '-'; empty means all blank
};

// Inserting or deleting a row moves the others but not their column 0, which holds the
// divisors of a percentage by characteristic; both therefore withdraw the percentages' undo.

// Whether another row fits.
bool HasRoomForArea(const Worksheet& sheet);

// Opens a row at `at` (1..rowCount + 1) with the label and 0 in every column; the rows from
// there move down. False, and nothing changes, when the worksheet is full.
bool InsertArea(Worksheet& sheet, int at, const std::string& label);

// Removes a row (1..rowCount); the rows after it move up.
void DeleteArea(Worksheet& sheet, int row);

// Starts building into newAreaRow, or ends the build with 0; every mark becomes blank.
void RestartBuild(AreaBuild& build, int newAreaRow);

char MarkOf(const AreaBuild& build, int row);

// Adds ('+') or subtracts ('-') one row into the new area. A row already carrying that sign
// is left alone; one carrying the other sign is taken back out and loses its mark. False when
// the row is not a real row other than the new area's.
bool ApplyAreaSign(Worksheet& sheet, AreaBuild& build, int row, char sign);

// The same for every row, other than the new area's, whose code matches the pattern ("*" for
// any character, the pattern padded with blanks to codeWidth), taken in list order from the
// row after `from` round to `from` itself.
void ApplyAreaPattern(Worksheet& sheet, AreaBuild& build, int from, std::string_view pattern,
                      int codeWidth, char sign);

// The first row after `from`, going round, whose label begins with the text; 0 when none does.
int FindAreaByCode(const Worksheet& sheet, int from, std::string_view text);

// The characters a new area's code may hold: "0" to "Z" by character code.
bool IsAreaCodeCharacter(char ch);

// The label of a new area: the code padded to codeWidth, then a blank and the name cut to
// 74 - codeWidth characters; the code alone when the name was refused.
std::string NewAreaLabel(std::string_view code, int codeWidth, std::string_view name,
                         bool nameRefused);

}  // namespace tbx

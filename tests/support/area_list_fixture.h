// A program with an indexed geography of ten areas open, for the tests of the area list
// screen and of the entries typed on it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "selection/area_list_view.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"

namespace tbx {

// Codes of width 6 in code order; the names sort otherwise, and three begin with "Tor".
const std::vector<FixtureArea>& TenAreas();

// Areas "100001".."1nnnnn" (code width 6) named "Place nnnnn" in the same order.
std::vector<FixtureArea> NumberedListAreas(int count);

struct AreaListFixture {
  TempDir dir;
  TestProgram t;
  AreaListView view;
  // Writes the database (version 9103, one table) and its indexed geography, makes the
  // table active and opens the geography files.
  AreaListFixture(std::string_view script, const std::vector<FixtureArea>& areas = TenAreas());
  Program& program() { return t.program; }
};

}  // namespace tbx

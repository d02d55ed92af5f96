/*
 * Writes a one-table database into a scratch directory and brings a program to the point where
 * that table is active. The area lists supply the geography records. The constructor must write
 * the files before it reads the definition back, since the state takes its area count from what
 * was read.
 */
#include "support/area_list_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "database/definition.h"
#include "database/geography_files.h"

namespace tbx {

const std::vector<FixtureArea>& TenAreas() {
  static const std::vector<FixtureArea> areas = {
      {"3501", "Toronto", {}, {}},       {"350101", "Tor Bay", {}, {}},
      {"350102", "Ottawa", {}, {}},      {"3502", "Hamilton", {}, {}},
      {"350201", "Torbay East", {}, {}}, {"351101", "Kingston", {}, {}},
      {"359901", "London", {}, {}},      {"360101", "Winnipeg", {}, {}},
      {"ABC12", "Abbotsford", {}, {}},   {"K0A001", "Kanata", {}, {}},
  };
  return areas;
}

std::vector<FixtureArea> NumberedListAreas(int count) {
  std::vector<FixtureArea> areas;
  char code[16], name[32];
  for (int n = 1; n <= count; ++n) {
    // Zero padding keeps text order equal to numeric order: n = 12 gives "100012" and "Place
    // 00012".
    std::snprintf(code, sizeof code, "1%05d", n);
    std::snprintf(name, sizeof name, "Place %05d", n);
    areas.push_back({code, name, {}, {}});
  }
  return areas;
}

AreaListFixture::AreaListFixture(std::string_view script, const std::vector<FixtureArea>& areas)
    : t(script), view{.program = t.program} {
  FixtureDatabase db;
  db.formatVersion = 9103;
  // 2 + 4 makes the six characters of a code such as "350101"; an 11-letter name such as "Torbay
  // East" fits the width of 12.
  db.codeWidthParts = {2, 4, 0};
  db.nameWidth = 12;
  db.areaCount = static_cast<int>(areas.size());
  db.tables = {{"T1", 4, 0, {}, "One", "Un"}};
  WriteDefinitionFile(dir.path(), db);
  WriteIndexedGeography(dir.path(), db, areas);
  Program& p = t.program;
  p.state.dataPath = dir.path();
  ReadDefinition(p.machine.files, dir.path() + db.defName, true, p.definition);
  p.state.activeDatabase = db.defName;
  p.state.activeTable = 1;
  p.state.activeTableCode = "T1";
  p.state.activeAreaCount = p.definition.areaCount;
  EXPECT_TRUE(OpenGeography(DataOf(p), dir.path() + db.dbCode, "T1").ok());
}

}  // namespace tbx

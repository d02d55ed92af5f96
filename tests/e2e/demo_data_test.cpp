// The demo databases in data/demo, as the packer built them from vega-datasets: they open in
// the catalogue and give back the values of the source records kept in
// demo_source_excerpt.txt, read through the program's own readers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/catalogue.h"
#include "machine/dos_files.h"
#include "host/headless_backend.h"
#include "host/screen_dump.h"
#include "startup/startup.h"
#include "support/database_probe.h"
#include "support/fixture_builder.h"
#include "support/independent_reader.h"
#include "support/test_program.h"

namespace tbx {
namespace {

const std::string kDemo = std::string(TBX_SOURCE_DIR) + "/data/demo/";

// The 1-based line of a descriptor file that reads `label`.
int ItemOf(const std::string& file, const std::string& label) {
  std::istringstream lines(ReadWholeFile(kDemo + file));
  int item = 0;
  for (std::string line; std::getline(lines, line);) {
    ++item;
    if (line == label + "\r") return item;
  }
  ADD_FAILURE() << label << " is not in " << file;
  return 1;
}

// One source record: its file and its fields by name (JSON objects of numbers and strings,
// or a CSV line of the ZIP code file).
struct SourceRecord {
  std::string file;
  std::map<std::string, std::string> fields;
  double Number(const std::string& name) const { return std::stod(fields.at(name)); }
};

std::map<std::string, std::string> JsonFields(std::string object) {
  std::map<std::string, std::string> fields;
  object = object.substr(1, object.size() - 2);
  for (size_t at = 0; at < object.size();) {
    size_t keyEnd = object.find('"', at + 1);
    std::string key = object.substr(at + 1, keyEnd - at - 1);
    size_t valueStart = keyEnd + 2;
    size_t valueEnd = object[valueStart] == '"' ? object.find('"', valueStart + 1) + 1
                                                : object.find(',', valueStart);
    if (valueEnd == std::string::npos) valueEnd = object.size();
    std::string value = object.substr(valueStart, valueEnd - valueStart);
    if (value.front() == '"') value = value.substr(1, value.size() - 2);
    fields[key] = value;
    at = valueEnd + 1;
  }
  return fields;
}

std::vector<SourceRecord> Excerpt(const std::string& file) {
  std::vector<SourceRecord> records;
  std::istringstream lines(
      ReadWholeFile(std::string(TBX_SOURCE_DIR) + "/tests/e2e/demo_source_excerpt.txt"));
  for (std::string line; std::getline(lines, line);) {
    size_t blank = line.find(' ');
    if (line.starts_with("#") || line.substr(0, blank) != file) continue;
    std::string body = line.substr(blank + 1);
    SourceRecord record{file, {}};
    if (file.ends_with(".json")) {
      record.fields = JsonFields(body);
    } else {
      std::istringstream parts(body);
      for (const char* name : {"zip_code", "latitude", "longitude", "city", "state", "county"})
        std::getline(parts, record.fields[name], ',');
    }
    records.push_back(record);
  }
  EXPECT_FALSE(records.empty()) << file;
  return records;
}

TEST(DemoData, CatalogueListsEveryDemoDatabase) {
  DosFiles files;
  DatabaseCatalogue catalogue;
  const Result<void> scanned = ScanDataPath(files, kDemo, true, catalogue);
  ASSERT_TRUE(scanned.ok()) << scanned.error().english;
  std::set<std::string> names;
  for (int k = 1; k <= catalogue.count; ++k) names.insert(CatalogueEntryName(catalogue.entries[k]));
  EXPECT_EQ(names, (std::set<std::string>{"GAP", "INC", "POP", "ZIP"}));
}

TEST(DemoData, HouseholdsByIncomeGroupAreTheSourceFigures) {
  const std::map<std::string, std::string> labels = {{"50000 to 74999", "$50,000 to $74,999"},
                                                     {"200000+", "$200,000 or more"}};
  for (const SourceRecord& r : Excerpt("income.json")) {
    SCOPED_TRACE(r.fields.at("name") + " " + r.fields.at("group"));
    char fips[3];
    std::snprintf(fips, sizeof fips, "%02d", std::stoi(r.fields.at("id")));
    const int group = ItemOf("INCGRP.EC", labels.at(r.fields.at("group")));
    DatabaseProbe share(kDemo, "INC", 1);
    const int32_t state = share.Ordinal(fips);
    ASSERT_GT(state, 0);
    EXPECT_EQ(share.Name(state), r.fields.at("name"));
    EXPECT_NEAR(share.Cell(state, {group}), r.Number("pct") * 100, 1e-9);
    DatabaseProbe households(kDemo, "INC", 2);
    EXPECT_EQ(households.Cell(state, {group}), std::round(r.Number("pct") * r.Number("total")));
    EXPECT_EQ(households.Cell(state, {ItemOf("INCGRP.EC", "All households")}), r.Number("total"));
  }
}

// Through the screens, as a user would: the households of one income group in one state,
// written to a comma-delimited file.
TEST(DemoData, WholeRunWritesAStatesHouseholdsToAFile) {
  const SourceRecord alabama = Excerpt("income.json").front();
  ASSERT_EQ(alabama.fields.at("name"), "Alabama");
  const int group = ItemOf("INCGRP.EC", "$50,000 to $74,999");
  std::string pickGroup;
  for (int k = 1; k < group; ++k) pickGroup += "<Down>";
  TempDir out;
  TestProgram t("e" + kDemo +
                "<Enter>"               // language and data path
                "<Space><Space>"        // the product and message files
                "<Enter><Down><Enter>"  // Select a Database: INC
                "<Enter><Down><Enter>"  // Select a Table: Households
                "C<Enter>" +
                pickGroup +
                "<Space><Enter><Enter>"     // one income group
                "G01<Enter><Space><Enter>"  // Select Geography: to FIPS 01, marked
                "<Enter>C" +
                out.path() + "OUT<Enter><Enter>" +  // comma-delimited, code order
                "<Esc><Esc><Esc>");
  EXPECT_EQ(RunTbx(t.program, ""), 0) << ScreenText(t.screen());
  EXPECT_TRUE(t.backend.finished()) << ScreenText(t.screen());
  const std::string expected =
      "\"01\"," + std::to_string(std::lround(alabama.Number("pct") * alabama.Number("total")));
  EXPECT_EQ(ReadWholeFile(out.path() + "OUT.PRN"), "Geos:,#1\r\n" + expected + "\r\n");
  EXPECT_EQ(ReadWholeFile(out.path() + "OUT.TXT"), "$50,000 to $74,999\r\n");
}

// The values a DIF file gives its rows, by the row's code: the lines after each area tuple's
// label, "0,value" then "V".
std::map<std::string, std::vector<double>> DifRows(const std::string& dif) {
  std::map<std::string, std::vector<double>> rows;
  std::istringstream lines(dif);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line.substr(0, line.find('\r')));
  for (size_t i = 0; i + 3 < all.size(); ++i) {
    if (all[i] != "BOT" || all[i + 2].front() != '"' || all[i + 2] == "\"Geos:\"") continue;
    std::vector<double>& values = rows[all[i + 2].substr(1, all[i + 2].size() - 2)];
    for (size_t at = i + 3; at + 1 < all.size() && all[at + 1] == "V"; at += 2)
      values.push_back(std::stod(all[at].substr(2)));
  }
  return rows;
}

// Through the worksheet, as a user would: two states and every income group retrieved,
// displayed both ways and scrolled to the far corner, its decimals and width changed, and
// written in four formats that all hold the source's figures.
TEST(DemoData, WorksheetOfTwoStatesWrittenInEveryFormat) {
  TempDir out;
  auto file = [&](const char* key, const char* name) {
    return std::string(key) + out.path() + name + "<Enter>";
  };
  TestProgram t("e" + kDemo + "<Enter>" +
                "<Space><Space>"                            // the product and message files
                "<Enter><Down><Enter>"                      // INC
                "<Enter><Down><Enter>"                      // Households
                "C<Enter><Ins><Enter><Enter>"               // every income group
                "G01<Enter><Space>56<Enter><Space><Enter>"  // Alabama and Wyoming
                "W"                                         // into the worksheet
                "D<Enter><End><End><Esc>"                   // shown as it opens
                "DR<End><End><Esc>"                         // and the other way
                "OD2C12<Enter><Esc>"                        // decimals 2, width 12
                "W" +
                file("D", "WS.DIF") + file("C", "WSC.PRN") + file("W", "WS.WK1") +
                file("B", "WSD.DBF") + "<Esc><Esc>Y<Esc><Esc>");
  EXPECT_EQ(RunTbx(t.program, ""), 0) << ScreenText(t.screen());
  EXPECT_TRUE(t.backend.finished()) << ScreenText(t.screen());
  EXPECT_EQ(t.program.state.decimals, 2);
  EXPECT_EQ(t.program.state.columnWidth, 12);

  DatabaseProbe households(kDemo, "INC", 2);
  std::map<std::string, std::vector<double>> expected;
  for (const char* fips : {"01", "56"})
    for (int group = 1; group <= 11; ++group)
      expected[fips].push_back(households.Cell(households.Ordinal(fips), {group}));
  const SourceRecord alabama = Excerpt("income.json").front();
  EXPECT_EQ(expected["01"][ItemOf("INCGRP.EC", "$50,000 to $74,999") - 1],
            std::round(alabama.Number("pct") * alabama.Number("total")));
  EXPECT_EQ(DifRows(ReadWholeFile(out.path() + "WS.DIF")), expected);

  std::istringstream comma(ReadWholeFile(out.path() + "WSC.PRN"));
  std::string line;
  std::getline(comma, line);
  for (const char* fips : {"01", "56"}) {
    ASSERT_TRUE(std::getline(comma, line));
    std::string want = "\"" + std::string(fips) + "\"";
    for (double value : expected[fips]) want += ", " + std::to_string(std::lround(value));
    EXPECT_EQ(line, want + "\r");
  }
  if (MissingReader()) return;
  const Rows sheet = ReadBack(out.path() + "WS.WK1");  // few areas: they are the columns
  ASSERT_EQ(sheet.size(), 12u);
  const Rows table = ReadBack(out.path() + "WSD.DBF", "codepage 437");
  ASSERT_EQ(table.size(), 3u);
  for (int group = 1; group <= 11; ++group) {
    EXPECT_EQ(std::stod(sheet[group][1]), expected["01"][group - 1]);
    EXPECT_EQ(std::stod(sheet[group][2]), expected["56"][group - 1]);
    EXPECT_EQ(std::stod(table[1][group]), expected["01"][group - 1]);
    EXPECT_EQ(std::stod(table[2][group]), expected["56"][group - 1]);
  }
}

// The numbers of a comma-delimited line after its quoted code.
std::vector<double> CommaValues(const std::string& line) {
  std::vector<double> values;
  std::istringstream fields(line.substr(line.find(',') + 1));
  for (std::string field; std::getline(fields, field, ',');) values.push_back(std::stod(field));
  return values;
}

// The worksheet's operations in one run: a share computed from two columns, the rows ranked by
// it, a new area of both states, the sheet as percentages of that area and back again, then
// written as a comma-delimited file.
TEST(DemoData, WorksheetOperationsFromComputedColumnToUndo) {
  TempDir out;
  const int group = ItemOf("INCGRP.EC", "$50,000 to $74,999");
  std::string pickGroup;
  for (int k = 1; k < group; ++k) pickGroup += "<Down>";
  TestProgram t("e" + kDemo + "<Enter>" +
                "<Space><Space>"        // the product and message files
                "<Enter><Down><Enter>"  // INC
                "<Enter><Down><Enter>"  // Households
                "C<Enter><Space>" +
                pickGroup.substr(6) + "<Space><Enter><Enter>" +
                "G01<Enter><Space>56<Enter><Space><Enter>"       // Alabama and Wyoming
                "W"                                              // into the worksheet
                "MC<End><Ins>#2/#1*100<Enter><Enter>"            // the share, as a third column
                "<End><Up><F2><Esc>"                             // the rows ranked by it
                "G<End><Down><Ins>ZZ<Enter>Both<Enter>**+<Esc>"  // a new area of every area
                "OA<End><Enter>"                                 // % of the new area
                "<Down><Down><Down><Down><Enter><Esc><Esc>"      // and undone
                "WC" +
                out.path() + "OPS.PRN<Enter><Esc><Esc>Y<Esc><Esc>");
  EXPECT_EQ(RunTbx(t.program, ""), 0) << ScreenText(t.screen());
  EXPECT_TRUE(t.backend.finished()) << ScreenText(t.screen());

  DatabaseProbe households(kDemo, "INC", 2);
  std::map<std::string, std::vector<double>> source;
  for (const char* fips : {"01", "56"}) {
    const int32_t state = households.Ordinal(fips);
    const double total = households.Cell(state, {1}), inGroup = households.Cell(state, {group});
    source[fips] = {total, inGroup, inGroup / total * 100};
  }
  // ranked by the share: the smaller first
  const bool alabamaFirst = source["01"][2] < source["56"][2];
  const std::vector<std::string> order = {alabamaFirst ? "01" : "56", alabamaFirst ? "56" : "01"};
  std::istringstream file(ReadWholeFile(out.path() + "OPS.PRN"));
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "\"Geos:\",#1,#2,#3\r");
  std::vector<double> both(3, 0);
  for (const std::string& fips : order) {
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_TRUE(line.starts_with("\"" + fips + "\"")) << line;
    const std::vector<double> values = CommaValues(line);
    ASSERT_EQ(values.size(), 3u) << line;
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(values[c], source[fips][c], 1e-6 * source[fips][c]) << fips << " " << c;
      both[c] += source[fips][c];
    }
  }
  ASSERT_TRUE(std::getline(file, line));
  EXPECT_TRUE(line.starts_with("\"ZZ\"")) << line;
  const std::vector<double> values = CommaValues(line);
  ASSERT_EQ(values.size(), 3u) << line;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(values[c], both[c], 1e-6 * both[c]) << c;
  EXPECT_FALSE(std::getline(file, line));
}

// A file of the open database typed at the output prompt, in any letter case or reached by
// its default extension, is refused before it is opened: written over, INC.DAT would be read
// back as zeros. The run goes over a copy of the demo data, so that a fault harms no original.
TEST(DemoData, AnOutputNamedLikeTheDatabasesFileIsRefused) {
  const struct {
    const char* format;  // the output menu's key
    const char* answer;
    const char* file;
  } cases[] = {{"C", "inc.dat", "INC.DAT"}, {"L", "inc", "INC.LOC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    TempDir data;
    std::filesystem::copy(kDemo, data.path());
    TestProgram t("e" + data.path() +
                  "<Enter>"                            // language and data path
                  "<Space><Space>"                     // the product and message files
                  "<Enter><Down><Enter>"               // Select a Database: INC
                  "<Enter><Down><Enter>"               // Select a Table: Households
                  "C<Enter><Space><Enter><Enter>"      // the first income group
                  "G01<Enter><Space><Enter><Enter>" +  // one state, then the output menu
                  c.format +
                  data.path() + c.answer + "<Enter>");
    EXPECT_THROW(RunTbx(t.program, ""), ScriptEnded) << "the output menu waits with the message";
    EXPECT_NE(ScreenText(t.screen()).find("This file belongs to the database"), std::string::npos)
        << ScreenText(t.screen());
    EXPECT_EQ(ReadWholeFile(data.path() + c.file), ReadWholeFile(kDemo + c.file));
  }
}

TEST(DemoData, GapminderIndicatorsAreTheSourceFigures) {
  const std::map<std::string, std::string> codes = {{"France", "FRA"}, {"Japan", "JPN"}};
  for (const SourceRecord& r : Excerpt("gapminder.json")) {
    SCOPED_TRACE(r.fields.at("country") + " " + r.fields.at("year"));
    DatabaseProbe probe(kDemo, "GAP");
    const int32_t country = probe.Ordinal(codes.at(r.fields.at("country")));
    ASSERT_GT(country, 0);
    EXPECT_EQ(probe.Name(country), r.fields.at("country"));
    const int year = ItemOf("GAPYR.EC", r.fields.at("year"));
    EXPECT_EQ(probe.Cell(country, {year, ItemOf("GAPIND.EC", "Population")}), r.Number("pop"));
    EXPECT_EQ(probe.Cell(country, {year, ItemOf("GAPIND.EC", "Life expectancy at birth (years)")}),
              r.Number("life_expect"));
    EXPECT_EQ(probe.Cell(country, {year, ItemOf("GAPIND.EC", "Fertility (children per woman)")}),
              r.Number("fertility"));
  }
}

TEST(DemoData, ZipCodesCarryTheirPlaceAndLocation) {
  DatabaseProbe probe(kDemo, "ZIP");
  EXPECT_EQ(probe.p().definition.areaCount, 42049);
  const std::string links = ReadWholeFile(kDemo + "ZIP.GI"),
                    names = ReadWholeFile(kDemo + "ZIP.GN");
  const std::string levels = ReadWholeFile(kDemo + "ZIP.GT");  // "h,w" then the labels
  const int width = std::stoi(levels.substr(levels.find(',') + 1));
  auto container = [&](int32_t ordinal, int level) {
    const size_t at = (static_cast<size_t>(ordinal) - 1) * 4 + 2 * level;
    const int record = static_cast<uint8_t>(links[at]) | static_cast<uint8_t>(links[at + 1]) << 8;
    std::string name = names.substr(static_cast<size_t>(record - 1) * width, width);
    return name.erase(name.find_last_not_of(' ') + 1);
  };
  for (const SourceRecord& r : Excerpt("zipcodes.csv")) {
    SCOPED_TRACE(r.fields.at("zip_code"));
    const int32_t zip = probe.Ordinal(r.fields.at("zip_code"));
    ASSERT_GT(zip, 0);
    EXPECT_EQ(probe.Name(zip), r.fields.at("city"));
    EXPECT_EQ(container(zip, 1), r.fields.at("county") + ", " + r.fields.at("state"));
    EXPECT_NEAR(probe.Cell(zip, {1}), r.Number("latitude"), 1e-9);
    EXPECT_NEAR(probe.Cell(zip, {2}), r.Number("longitude"), 1e-9);
  }
}

TEST(DemoData, PopulationByYearAgeAndSexIsTheSourceFigure) {
  DatabaseProbe probe(kDemo, "POP");
  ASSERT_EQ(probe.Ordinal("US"), 1);
  for (const SourceRecord& r : Excerpt("population.json")) {
    const int age = std::stoi(r.fields.at("age"));
    const std::string label = std::to_string(age) + " to " + std::to_string(age + 4) + " years";
    EXPECT_EQ(probe.Cell(1, {ItemOf("POPYR.EC", r.fields.at("year")), ItemOf("POPAGE.EC", label),
                             ItemOf("POPSEX.EC", r.fields.at("sex") == "1" ? "Male" : "Female")}),
              r.Number("people"));
  }
}

}  // namespace
}  // namespace tbx

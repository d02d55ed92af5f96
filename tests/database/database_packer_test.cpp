/*
 * Packs small CSV inputs into a database and checks the result from the outside. A test edits the
 * fixture's map of input files and calls Pack, which writes them to one temporary directory and
 * packs into another; the database is then read back cell by cell through a probe, or its files
 * are compared byte by byte. Expected values are worked out from the same CSV text by a small
 * parser kept here. The choice of cell type is also tested directly, and refusals are checked by
 * their message and by an output directory that stays empty.
 */
#include "database/database_packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program_state.h"
#include "database/data_file_writer.h"
#include "database/definition.h"
#include "database/geography_files.h"
#include "machine/cp437.h"
#include "support/database_probe.h"
#include "support/fixture_builder.h"

namespace tbx {
namespace {

// A small database: three areas listed out of code order, two hierarchy levels, a table of
// two dimensions (one value not available, one not given, decimals, a negative value) and a
// table whose values need a double.
const char* kDescription =
    "# a test database\n"
    "database,TST,\"Test, packed\",Base d'essai\n"
    "level,Province,Province\n"
    "level,Region,Région\n"
    "areas,areas.csv\n"
    "dimension,AG,ages.csv,Age,Groupe d'âge\n"
    "dimension,SX,sexes.csv,Sex,Sexe\n"
    "table,T1,people.csv,0.5,People,Personnes,AG,SX\n"
    "table,T2,rates.csv,1,Rates,Taux,SX\n";

// Packing sorts by code, so 10, 24 and 35 become ordinals 1, 2 and 3 although 35 is listed first.
// The empty region of 24 gives the hierarchy a gap.
const char* kAreas =
    "code,name,province,region\n"
    "35,ontario,Ontario,Central\n"
    "24,Québec,\"Québec\",\n"
    "10,Newfoundland,Newfoundland,Atlantic\n";

// The last French label holds a comma and so must be quoted here; the packed label file is
// expected to hold it without the quotes.
const char* kAges =
    "item,english,french\n1,Under 15,Moins de 15 ans\n2,15 to 64,15 à 64 ans\n"
    "3,65 and over,\"65 ans, et plus\"\n";
// Two sexes and the three ages above make six cells per area in T1 and two in T2.
const char* kSexes = "item,english,french\n1,Male,Hommes\n2,Female,Femmes\n";

// Area 24 leaves out age 3 of sex 2: not given, so not available.
const char* kPeople =
    "area,age,sex,people\n"
    "35,1,1,100\n35,1,2,101.5\n35,2,1,-3\n35,2,2,\n35,3,1,0\n35,3,2,70000\n"
    "24,1,1,1\n24,1,2,2\n24,2,1,3\n24,2,2,4\n24,3,1,5\n"
    "10,1,1,0\n10,1,2,0\n10,2,1,0\n10,2,2,0\n10,3,1,0\n10,3,2,0\n";
// 1e300 is beyond single precision. Area 24 has no row for sex 2 and area 10 none for sex 1, so a
// gap is tried at either end of an area.
const char* kRates = "area,sex,rate\n35,1,43.88\n35,2,0.25\n24,1,1e300\n10,2,-7\n";

// Input and output are kept apart so that a refused pack can be checked by the output directory
// being empty.
struct Fixture {
  TempDir in;
  TempDir out;
  // Keyed by file name, so a test replaces one input by assigning to its entry and keeps the rest.
  // Changes must come before Pack, which writes the whole map.
  std::map<std::string, std::string> files = {{"TST.txt", kDescription}, {"areas.csv", kAreas},
                                              {"ages.csv", kAges},       {"sexes.csv", kSexes},
                                              {"people.csv", kPeople},   {"rates.csv", kRates}};

  // Returns the outcome unchecked, because the refusal tests need the message of a pack that
  // failed.
  PackOutcome Pack() {
    for (const auto& [name, text] : files) WriteTextFile(in.path(), name, text);
    return PackDatabase(in.path() + "TST.txt", out.path());
  }
};

// The values a long-format CSV gives, by area code and cell index (first dimension slowest).
std::map<std::pair<std::string, int>, double> CsvValues(const std::string& text, int levels,
                                                        const std::vector<int>& sizes) {
  std::map<std::pair<std::string, int>, double> values;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    // Splits at every comma without regard to quotes, which is enough for tables that hold codes
    // and numbers.
    for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
    if (line.back() == ',') fields.push_back("");
    // Turns the item numbers, which count from 1, into one cell index. With sizes 3 and 2, items 3
    // and 2 give 0 * 3 + 2 = 2, then 2 * 2 + 1 = 5, the last of six cells.
    int k = 0;
    for (int level = 0; level < levels; ++level)
      k = k * sizes[level] + std::stoi(fields[1 + level]) - 1;
    values[{fields[0], k}] = fields.back().empty() ? NA : std::stod(fields.back());
  }
  return values;
}

// Goes through the whole grid of areas and cells rather than the CSV rows, so that cells the CSV
// leaves out are checked too. A failed ASSERT in here ends this function, not the calling test.
void ExpectEveryCell(DatabaseProbe& probe, const std::string& csv, const std::vector<int>& sizes) {
  auto values = CsvValues(csv, static_cast<int>(sizes.size()), sizes);
  int cells = 1;
  for (int size : sizes) cells *= size;
  for (const char* code : {"10", "24", "35"}) {
    int32_t ordinal = probe.Ordinal(code);
    ASSERT_GT(ordinal, 0) << code;
    for (int k = 0; k < cells; ++k) {
      std::vector<int> items;
      // Undoes the index of CsvValues from the fastest dimension up, inserting at the front to
      // restore the order. With sizes 3 and 2, index 5 gives 5 % 2 + 1 = 2 with 2 left over, then
      // 2 % 3 + 1 = 3, hence items 3 and 2.
      for (int rest = k, level = static_cast<int>(sizes.size()) - 1; level >= 0; --level) {
        items.insert(items.begin(), rest % sizes[level] + 1);
        rest /= sizes[level];
      }
      auto given = values.find({code, k});
      // A cell with no row and a cell with an empty value are both expected to read as NA.
      double expected = given == values.end() ? NA : given->second;
      double got = probe.Cell(ordinal, items);
      SCOPED_TRACE(testing::Message() << "area " << code << " cell " << k + 1);
      if (expected == NA) {
        EXPECT_EQ(got, NA);
      } else {
        // The tolerance is relative, so it suits -7 as well as 1e300. For an expected 0 it is 0
        // too, and zeros must come back exactly.
        EXPECT_NEAR(got, expected, std::abs(expected) * 1e-12);
      }
    }
  }
}

TEST(DatabasePacker, EveryCellReadsBackAsTheCsvGaveIt) {
  Fixture f;
  PackOutcome outcome = f.Pack();
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(outcome.database.storageMode, 1);
  DatabaseProbe people(f.out.path(), "TST", 1);
  EXPECT_EQ(people.p().definition.formatVersion, 9103);
  EXPECT_EQ(people.p().definition.databaseTitle, "Test, packed");
  // Sizes follow the order of the dimensions on the table's line: AG with 3 items, then SX with 2.
  ExpectEveryCell(people, kPeople, {3, 2});
  EXPECT_EQ(people.CellType(people.Ordinal("10")), 0) << "an area of zeros is stored without data";
  // A missing whole-number cell holds the number that the scale turns into -32768, here -32768 /
  // 0.5 = -65536. That is too low for two bytes, so area 24 takes three although its largest
  // value, 5, is stored as 10.
  EXPECT_EQ(people.CellType(people.Ordinal("24")), 3)
      << "at scale 0.5 the stored values fit a byte, but NA is stored as -65536";
  DatabaseProbe rates(f.out.path(), "TST", 2);
  ExpectEveryCell(rates, kRates, {2});
  // 43.88 is no whole number at scale 1 and has no exact single-precision form, which leaves
  // double precision.
  EXPECT_EQ(rates.CellType(rates.Ordinal("35")), -8);
}

// The .GI file holds two 16-bit numbers per area, low byte first: 1 and 2 for area 10, 3 and 0 for
// area 24, 4 and 5 for area 35. They number the records of the .GN file, and 0 marks a level the
// area lacks.
TEST(DatabasePacker, CodeAndNameFilesAndHierarchy) {
  Fixture f;
  ASSERT_TRUE(f.Pack().ok);
  DatabaseProbe probe(f.out.path(), "TST");
  EXPECT_EQ(probe.Code(1), "10");
  EXPECT_EQ(probe.Code(3), "35");
  EXPECT_EQ(probe.Name(2), Cp437("Québec"));
  // Name order is that of the upper-cased names: Newfoundland, ontario, Québec.
  std::vector<int32_t> byName;
  // Without the upper-casing ontario would come last, since lower-case letters have higher byte
  // values than upper-case ones.
  for (int32_t r = 1; r <= 3; ++r) byName.push_back(ReadNameRecord(DataOf(probe.p()), r).ordinal);
  EXPECT_EQ(byName, (std::vector<int32_t>{1, 3, 2}));
  // Binary mode keeps CR LF and the bytes above 127 as they are in the file.
  auto read = [&](const char* ext) {
    std::ifstream in(f.out.path() + "TST" + ext, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The 12 on the first line equals the record length of the .GN file checked below, and the
  // length of Newfoundland, the longest name.
  EXPECT_EQ(read(".GT"), Cp437("2,12\r\n\"Province\",\"Province\"\r\n\"Region\",\"Région\"\r\n"));
  // Records in order of first appearance, in code order: Newfoundland, Atlantic, Québec,
  // Ontario, Central; Québec has no region.
  EXPECT_EQ(read(".GI"), std::string("\1\0\2\0\3\0\0\0\4\0\5\0", 12));
  // Record n begins at (n - 1) * 12, so record 2 is at byte 12; a shorter name is filled up with
  // blanks.
  EXPECT_EQ(read(".GN").substr(12, 12), "Atlantic    ");
  std::ifstream ages(f.out.path() + "TSTAG.FC", std::ios::binary);
  std::string french(std::istreambuf_iterator<char>(ages), {});
  EXPECT_EQ(french, Cp437("Moins de 15 ans\r\n15 à 64 ans\r\n65 ans, et plus\r\n"));
}

TEST(DatabasePacker, RunsOfZerosChooseStorageModeTwo) {
  Fixture f;
  // There are no level lines here, so the areas file has no columns beyond code and name.
  f.files["TST.txt"] =
      "database,TST,T,T\nareas,areas.csv\ndimension,AG,ages.csv,Age,Age\n"
      "table,T1,people.csv,1,People,Personnes,AG\n";
  f.files["areas.csv"] = "code,name\n10,a\n24,b\n35,c\n";
  f.files["ages.csv"] = "item,english,french\n";
  std::string people = "area,age,people\n";
  for (int item = 1; item <= 40; ++item) {
    f.files["ages.csv"] += std::to_string(item) + ",a,b\n";
    // Area 35 is zero except at items 20 and 40, which makes two runs of 19 zeros; area 24 repeats
    // 1, 2, 0 and has no run longer than one. The rows of the two areas alternate, so packing
    // cannot count on an area's rows being together.
    people += "35," + std::to_string(item) + "," + (item % 20 == 0 ? "7" : "0") + "\n";
    people += "24," + std::to_string(item) + "," + std::to_string(item % 3) + "\n";
  }
  f.files["people.csv"] = people;
  PackOutcome outcome = f.Pack();
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(outcome.database.storageMode, 2);
  DatabaseProbe probe(f.out.path(), "TST");
  EXPECT_EQ(probe.p().definition.storageMode, 2);
  std::vector<int> sizes{40};
  auto values = CsvValues(people, 1, sizes);
  for (const char* code : {"24", "35"})
    for (int item = 1; item <= 40; ++item)
      EXPECT_EQ(probe.Cell(probe.Ordinal(code), {item}), (values[{code, item - 1}]))
          << code << " item " << item;
  EXPECT_EQ(probe.Cell(probe.Ordinal("10"), {1}), NA) << "an area without values";
}

// Types 1 to 4 are whole numbers of that many bytes, -4 and -8 are single and double precision,
// and 0 is for values that are all zero.
TEST(DatabasePacker, NarrowestCellType) {
  const double na = NA;
  struct Case {
    // In a whole-number cell at scale 1, -32768 means NA. A real -32768 therefore has to move on
    // to single precision, while -32767 still fits two bytes.
    std::vector<double> values;
    // A value is stored divided by the scale: 10.2 and 12.7 at 0.1 become 102 and 127, which fit
    // one byte, and 40.922326 at 0.000001 becomes 40922326, which needs four.
    double scale;
    int type;
  } cases[] = {
      {{0, 0}, 1, 0},    {{1, -128, 127}, 1, 1}, {{128}, 1, 2},          {{na, 1}, 1, 2},
      {{-32768}, 1, -4}, {{-32767}, 1, 2},       {{8388607}, 1, 3},      {{1e9}, 1, 4},
      {{0.5}, 1, -4},    {{43.88}, 1, -8},       {{10.2, 12.7}, 0.1, 1}, {{40.922326}, 0.000001, 4},
      {{na}, 0.3, -4},  // no whole number times 0.3 is -32768 exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values[0] << " scale " << c.scale);
    EXPECT_EQ(NarrowestCellType(c.values, c.scale), c.type);
  }
  EXPECT_FALSE(NarrowestCellType({static_cast<double>(na) * 2}, 2).has_value())
      << "a value whose stored number is NA's own cannot be told apart from NA";
}

// Each refusal names the file and line, and the output directory stays empty.
TEST(DatabasePacker, RefusesBadInputAndWritesNothing) {
  std::string tooManyAreas = "code,name,province,region\n";
  for (int n = 1; n <= 65536; ++n) tooManyAreas += std::to_string(n) + ",x,,\n";
  const std::string longLabel(76, 'x');
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    std::string message;  // after the input directory
  } cases[] = {
      {"unknown area", "rates.csv", "area,sex,rate\n35,1,1\n99,1,2\n",
       "rates.csv:3: unknown area code 99"},
      {"duplicate cell", "people.csv", "area,age,sex,people\n35,1,1,1\n24,1,1,1\n35,1,1,2\n",
       "people.csv:4: a duplicate cell (also line 2)"},
      {"label too long", "sexes.csv", "item,english,french\n1,Male,Hommes\n2," + longLabel + ",F\n",
       "sexes.csv:3: the English label \"" + longLabel + "\" is longer than 75 characters"},
      {"too many areas", "areas.csv", tooManyAreas, "areas.csv:65537: more than 65535 areas"},
      {"duplicate area", "areas.csv", "code,name,province,region\n10,a,,\n20,b,,\n10,c,,\n",
       "areas.csv:4: area code 10 is listed twice (also line 2)"},
      {"item out of range", "rates.csv", "area,sex,rate\n35,3,1\n",
       "rates.csv:2: item number 3 is not one of 1 to 2"},
      {"not a number", "rates.csv", "area,sex,rate\n35,1,abc\n",
       "rates.csv:2: the value \"abc\" is not a number"},
      {"unknown dimension", "TST.txt",
       "database,TST,a,b\nlevel,P,P\nlevel,R,R\nareas,areas.csv\n"
       "table,T1,rates.csv,1,a,b,XX\n",
       "TST.txt:5: unknown dimension XX"},
      {"long level label", "TST.txt", "database,TST,a,b\nlevel,Subdivisions,b\n",
       "TST.txt:2: the English level label \"Subdivisions\" is longer than 10 characters"},
      {"missing file", "TST.txt", "database,TST,a,b\nareas,nowhere.csv\n",
       "TST.txt:2: cannot read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets new directories, so neither a replaced input nor a written file carries over
    // to the next.
    Fixture f;
    f.files[c.file] = c.text;
    PackOutcome outcome = f.Pack();
    EXPECT_FALSE(outcome.ok);
    // Compared only up to the expected length, because a message may go on, as after "cannot read
    // ".
    EXPECT_EQ(outcome.message.substr(0, f.in.path().size() + c.message.size()),
              f.in.path() + c.message);
    // The rates.csv cases fail in the second table, so nothing of the first may be left behind
    // either.
    EXPECT_TRUE(std::filesystem::is_empty(f.out.path())) << "something was written";
  }
}

}  // namespace
}  // namespace tbx

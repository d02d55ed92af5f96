// Writes the seed corpora of the fuzz targets from the test fixtures: small, well-formed
// databases, help files, lists and console fonts, each in the part layout its target splits
// inputs into.
// Usage: tbx-fuzz-seeds <corpus directory>; one subdirectory per target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "support/data_file_builder.h"
#include "support/fixture_builder.h"
#include "support/psf_fonts.h"
#include "ui/help_file.h"

namespace tbx {
namespace {

std::string corpusRoot;

// Numbers must differ within a target: a seed with the same number replaces the earlier file, as a
// second run of the tool does.
void Seed(const std::string& target, int number, const std::string& bytes) {
  const std::string dir = corpusRoot + "/" + target;
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/seed-" + std::to_string(number), std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, which JoinParts still gives a place, so
// the parts after it keep theirs.
std::string ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cell counts follow from the dimensions: T1 crosses the second and the first, 4 x 3 = 12
// cells, and T2 takes the first alone, 3 cells.
FixtureDatabase DimensionDatabase(int version) {
  FixtureDatabase db;
  db.formatVersion = version;
  db.dimensions = {{"SX", 3, "Sex", "Sexe"}, {"AG", 4, "Age", "Age"}};
  db.tables = {{"T1", 12, 0, {2, 1}, "Population", "Population", 1},
               {"T2", 3, 0, {1}, "Persons", "Personnes", 0.1}};
  return db;
}

// Tables without dimensions, four cells each. Only version 9105 gives T2 a third value of 4, equal
// to T1's cell count; other versions give 0.
FixtureDatabase FlatDatabase(int version, int storageMode) {
  FixtureDatabase db;
  db.formatVersion = version;
  db.storageMode = storageMode;
  db.nameWidth = 12;
  db.tables = {{"T1", 4, 0, {}, "One", "Un", 1}, {"T2", 4, version == 9105 ? 4 : 0, {}, "Two",
                                                  "Deux", 1}};
  return db;
}

std::string Lines(const std::string& namePart, int count, bool english) {
  std::string text;
  for (int item = 1; item <= count; ++item)
    text += FixtureItemText(namePart, item, english) + "\r\n";
  return text;
}

// The first seven seeds hold one definition each, so the target writes A.DEF alone; the last fills
// all three names and gives the catalogue scan several files.
void DefinitionSeeds() {
  int n = 0;
  for (int version : {9101, 9103, 9104, 9105, 8601, 8603, 8605})
    Seed("definition", ++n, JoinParts({DefinitionText(FlatDatabase(version, 0))}, 3));
  Seed("definition", ++n,
       JoinParts({DefinitionText(DimensionDatabase(9101)), DefinitionText(FlatDatabase(9102, 1)),
                  DefinitionText(FlatDatabase(8602, 0))},
                 3));
}

void DescriptorSeeds() {
  const FixtureDatabase dims = DimensionDatabase(9103);
  // One text serves every file, so each dimension reads its own count of lines from it.
  Seed("descriptor", 1,
       JoinParts({DefinitionText(dims), Lines("TSAG", 4, true), Lines("TSAG", 4, false)}, 3));
  const FixtureDatabase flat = FlatDatabase(8603, 0);
  // The French text has three lines for tables of four cells, so reading item 4 in French goes
  // past the end of the list.
  Seed("descriptor", 2,
       JoinParts({DefinitionText(flat), Lines("TS", 4, true), Lines("TS", 3, false)}, 3));
}

// Each area has one pair for each of FlatDatabase's two tables. The codes ascend but the names do
// not, and the lower-case "alberta" sorts first without regard to case but last by byte value. The
// closing lists differ in length, and one starts with 0.
const std::vector<FixtureArea> kAreas = {
    {"10000", "Ontario", {{1, 2}, {9, -3}}, {1, 2}},
    {"20000", "alberta", {{21, -1}, {0, 0}}, {1}},
    {"30000", "Manitoba", {{41, 4}, {33, 1}}, {0, 2}},
};

void GeographySeeds() {
  const FixtureHierarchy hierarchy{12, {{"Region", "Région"}, {"Country", "Pays"}},
                                   {"West", "Canada"}};
  int n = 0;
  for (int version : {9103, 9105, 8603}) {
    // A new directory for each version, so that ReadBack cannot pick up a file left by the version
    // before.
    TempDir dir;
    FixtureDatabase db = FlatDatabase(version, 1);
    WriteIndexedGeography(dir.path(), db, kAreas);
    WriteHierarchyFiles(dir.path(), db.dbCode, hierarchy, kAreas);
    std::vector<std::string> parts = {DefinitionText(db)};
    // The target names these parts by their place, so this order must match its own list of
    // extensions.
    for (const char* extension : {".GEO", ".LOC", ".GT", ".GI", ".GN"})
      parts.push_back(ReadBack(dir.path() + db.dbCode + extension));
    Seed("geography", ++n, JoinParts(parts, 6));
  }
  // The text form needs only the .GEO part; the other four are left out and the target writes no
  // files for them.
  const FixtureDatabase text = FlatDatabase(9101, 0);
  Seed("geography", ++n, JoinParts({DefinitionText(text), GeoListText(text, kAreas)}, 6));
}

// Header bytes as the target reads them: mode, widthCode, flags (signed, combined, tables),
// areas, then per table the cells, offset and scale choice, then the cells asked out of order.
std::string CellHeader(int mode, int widthCode, int flags, int cells) {
  // Flags below 4 mean one table, so the definition takes seven bytes. The other seven go to the
  // first area read, each multiplied by 3: the 5 asks for cell 15, past a block of six. Later
  // areas find the header used up and get 0.
  return {static_cast<char>(mode), static_cast<char>(widthCode), static_cast<char>(flags), 3,
          static_cast<char>(cells), 0, 0, 1, 2, 5, 3, 0, 1, 2};
}

// Three areas, codes of two characters, each with a pointer to its block and a cell type.
std::string CodeFile(const std::vector<int32_t>& positions, int cellType) {
  // Nine bytes an area: the code, its ordinal in two bytes, the position in four and the type in
  // one, low bytes first. The first area at position 300 is "A0", 1, 0, 44, 1, 0, 0, type.
  std::string file;
  for (size_t i = 0; i < positions.size(); ++i) {
    file += "A" + std::to_string(i) + std::string{static_cast<char>(i + 1), 0};
    const int32_t p = positions[i];
    file += std::string{static_cast<char>(p), static_cast<char>(p >> 8),
                        static_cast<char>(p >> 16), static_cast<char>(p >> 24),
                        static_cast<char>(cellType)};
  }
  return file;
}

void CellReaderSeeds() {
  const std::vector<std::vector<double>> areas = {{0, 0, 3, 0, 5, 6}, {1, 2, 3, 4, 5, 6},
                                                  {0, 0, 0, 0, 0, 7}};
  int n = 0;
  for (int mode : {1, 2, 3}) {
    for (int type : {2, -4, -8}) {
      DataFileBuilder data;
      std::vector<int32_t> positions;
      // Append returns where the block went, and that goes into the code file, so the pointers and
      // the data agree. All blocks must be appended before the parts are joined.
      for (const auto& cells : areas) positions.push_back(data.Append(AreaBlock(mode, cells, type)));
      Seed("cell_reader", ++n,
           JoinParts({CellHeader(mode, 2, 1, 6), CodeFile(positions, type), data.bytes}, 3));
    }
  }
  std::string fixed;  // mode 0: blocks by ordinal, widthCode the type; text cells too
  for (const auto& cells : areas)
    for (double value : cells) fixed += EncodeCell(value, 2);
  // In mode 0 the target finds a block by the area's ordinal and ignores the pointer, so the
  // positions can all be 0.
  Seed("cell_reader", ++n, JoinParts({CellHeader(0, 2, 0, 6), CodeFile({0, 0, 0}, 0), fixed}, 3));
  Seed("cell_reader", ++n,
       JoinParts({CellHeader(0, 4, 0, 3), CodeFile({0, 0, 0}, 0), "  12 -1.5 3E2 .25  7D1 x9"},
                 3));
}

// The topics differ in what they lack: fewer French lines than English, no French lines, no lines
// at all. The target takes its input as one file, so no lengths are added.
void HelpSeeds() {
  const std::vector<HelpTopic> topics = {
      {"Main menu", "Menu principal", {"Line one", "Line two", "Line three"}, {"Ligne un"}},
      {"Areas", "Régions", {"Select areas"}, {}},
      {"Empty", "Vide", {}, {}}};
  Seed("help", 1, BuildHelpFile(topics));
  Seed("help", 2, BuildHelpFile({topics[0]}));
}

void AreaChooserSeeds() {
  // The target runs its first script on the first part and its second on the second, so each seed
  // gives the full list to one of them. In seed 1 the entries lead from L1.LST to L3.LST and on to
  // L4.LST, which is not written.
  const std::string first =
      "*Canada\r\n:L1.LST Eastern provinces\r\n\" see also\"\r\n%L2.LST WESTMAP Western\r\n"
      "\r\n@CODES.TXT My areas\r\n*end\r\n";
  const std::string level = "*East\r\n@A.TXT Ontario\r\n:L3.LST More\r\n";
  Seed("area_chooser", 1, JoinParts({first, "", level, "@B.TXT West\r\n", ":L4.LST\r\n"}, 6));
  Seed("area_chooser", 2, JoinParts({"", first, level}, 6));
}

void CodeFileSeeds() {
  // 9999 begins none of the target's area codes, and the empty line stands between two codes that
  // exist. Without a second part there is no region list.
  Seed("code_file", 1, JoinParts({"3501\r\n9999\r\n\r\nK0A001\r\n"}, 2));
  Seed("code_file", 2, JoinParts({"35*\r\n-3501\r\n35??01\r\nabc12\r\n"}, 2));
  // The region list names CODES.TXT, the file the target makes of the first part.
  Seed("code_file", 3, JoinParts({"3502\r\n", "*Regions\r\n@CODES.TXT My areas\r\n"}, 2));
}

void TextCellSeeds() {
  int n = 0;
  // Among these are an exponent written with d, blanks inside a number, a value beyond the range
  // of a double, and two texts without a digit.
  for (const char* text : {" 12.5", "-1.5E+03", "1d-2", "  - 7 . 5 e 1", "1E999", ".", "+"})
    Seed("text_cell", ++n, text);
}

void ConsoleFontSeeds() {
  Seed("console_font", 1, Psf1Font());
  Seed("console_font", 2, Psf2Font());
}

}  // namespace
}  // namespace tbx

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  tbx::corpusRoot = argv[1];
  tbx::DefinitionSeeds();
  tbx::DescriptorSeeds();
  tbx::GeographySeeds();
  tbx::CellReaderSeeds();
  tbx::HelpSeeds();
  tbx::AreaChooserSeeds();
  tbx::CodeFileSeeds();
  tbx::ConsoleFontSeeds();
  tbx::TextCellSeeds();
  return 0;
}

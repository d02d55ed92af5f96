#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "formats/accents.h"
#include "formats/lotus_records.h"
#include "formats/selection_output.h"
#include "machine/cp437.h"
#include "support/binary_output.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

int Word(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                    << 8);
}

std::string Hex(const std::string& bytes) {
  std::string text;
  char pair[4];
  for (unsigned char b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X ", b);
    text += pair;
  }
  return text;
}

// One record of the file in words: "label 0,0 'Geos:", "integer 2,1 -32767",
// "number 2,1 81 12.5", "end". Anything a reader would stumble on (a length that disagrees
// with the body, a label without its zero byte, a cell whose format byte does not go with its
// kind) shows in the text.
std::string Describe(int opcode, const std::string& body) {
  const auto cell = [&] {
    return std::to_string(Word(body, 1)) + "," + std::to_string(Word(body, 3)) + " ";
  };
  char text[80];
  switch (opcode) {
    case 0:
      std::snprintf(text, sizeof text, "begin %04X", Word(body, 0) & 0xFFFF);
      return body.size() == 2 ? text : "bad begin";
    case 6:
      if (body.size() != 8 || Word(body, 0) != 0 || Word(body, 2) != 0) return "bad range";
      return "range " + std::to_string(Word(body, 4)) + "," + std::to_string(Word(body, 6));
    case 15:
      if (static_cast<uint8_t>(body[0]) != 0xFF || body.back() != '\0') return "bad label";
      return "label " + cell() + body.substr(5, body.size() - 6);
    case 13:
      if (body.size() != 7 || static_cast<uint8_t>(body[0]) != 0x80) return "bad integer";
      return "integer " + cell() + std::to_string(Word(body, 5));
    case 14: {
      if (body.size() != 13) return "bad number";
      double value;
      std::memcpy(&value, body.data() + 5, 8);
      // The shortest text that reads back as the stored double: 2.6 only for the double
      // nearest 2.6.
      char shortest[32];
      *std::to_chars(shortest, shortest + sizeof shortest - 1, value).ptr = '\0';
      std::snprintf(text, sizeof text, "%02X %s", static_cast<uint8_t>(body[0]), shortest);
      return "number " + cell() + text;
    }
    case 1:
      return body.empty() ? "end" : "bad end";
  }
  return "opcode " + std::to_string(opcode);
}

std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> records;
  size_t at = 0;
  while (at + 4 <= bytes.size()) {
    const size_t length = static_cast<uint16_t>(Word(bytes, at + 2));
    if (at + 4 + length > bytes.size()) break;
    records.push_back(Describe(Word(bytes, at), bytes.substr(at + 4, length)));
    at += 4 + length;
  }
  if (at != bytes.size()) records.push_back("trailing bytes: " + Hex(bytes.substr(at)));
  return records;
}

// Three characteristics of a flat table over two areas.
struct LotusFixture {
  TempDir dir;
  TestProgram t{""};
  Program& p = t.program;

  LotusFixture(const std::vector<FixtureArea>& areas,
               const std::vector<std::vector<double>>& blocks) {
    WriteWriterDatabase(p, dir, WriterDatabase({}, 3), areas, blocks);
    MarkCharacteristics(p, {1, 2, 3});
    MarkAllAreas(p, static_cast<int>(areas.size()));
  }
};

const std::vector<FixtureArea> kTwoAreas = {{"A001", "Zinc", {}, {}}, {"A002", "Iron", {}, {}}};

// The first area holds whole numbers only, so decimals stays 0 for the second one's
// fractions: they show no places, and are stored as they are all the same.
TEST(LotusWriter, SheetOfAreasAsRowsInRecordOrder) {
  LotusFixture f(kTwoAreas, {{40000, -32767, 12}, {7.9, NA, -2.61}});
  const WrittenFiles w = RunBinaryWriter(f.p, f.dir, "OUT.WK1", FormatWriter(kLotusFormat), false);
  EXPECT_TRUE(w.completed) << f.p.state.messageLine;
  EXPECT_EQ(f.p.state.decimals, 0);
  EXPECT_EQ(Records(w.output), (std::vector<std::string>{
                                   "begin 0406",
                                   "range 4,2",
                                   "label 0,0 'Geos:",
                                   "label 2,0 \"TS item 1",
                                   "label 3,0 \"TS item 2",
                                   "label 4,0 \"TS item 3",
                                   "label 0,1 'A001",
                                   "label 1,1 '- Zinc",
                                   "number 2,1 80 40000",
                                   "integer 3,1 -32767",
                                   "integer 4,1 12",
                                   "label 0,2 'A002",
                                   "label 1,2 '- Iron",
                                   "number 2,2 80 7.9",
                                   "number 3,2 FF -inf",
                                   "number 4,2 80 -2.61",
                                   "end",
                               }))
      << Hex(w.output);
}

// A fraction in the first area sets one decimal, which the cells show; numbers keep every
// place they have, and whole numbers beyond 32767 either way are numbers too.
TEST(LotusWriter, NumbersKeepTheirValueWithTheDecimalsOfTheRunShown) {
  LotusFixture f({{"A001", "Zinc", {}, {}}, {"A002", "Iron", {}, {}}, {"A003", "Lead", {}, {}}},
                 {{12.5, 2.678, -2.61}, {12, 32768, -32768}, {-12.0, 0.05, 32767}});
  const WrittenFiles w = RunBinaryWriter(f.p, f.dir, "OUT.WK1", FormatWriter(kLotusFormat), false);
  EXPECT_EQ(f.p.state.decimals, 1);
  const std::vector<std::string> records = Records(w.output);
  const std::vector<std::string> values = {
      "number 2,1 81 12.5", "number 3,1 81 2.678", "number 4,1 81 -2.61",
      "integer 2,2 12",     "number 3,2 81 32768", "number 4,2 81 -32768",
      "integer 2,3 -12",    "number 3,3 81 0.05",  "integer 4,3 32767",
  };
  for (const std::string& value : values)
    EXPECT_NE(std::find(records.begin(), records.end(), value), records.end()) << value;
}

TEST(LotusWriter, RecordBytes) {
  EXPECT_EQ(Hex(LotusLabel(0, 0, "'Geos:")), "0F 00 0C 00 FF 00 00 00 00 27 47 65 6F 73 3A 00 ");
  EXPECT_EQ(Hex(LotusValue(2, 1, NA, 1)), "0E 00 0D 00 FF 02 00 01 00 00 00 00 00 00 00 F0 FF ");
  EXPECT_EQ(Hex(LotusValue(3, 1, -32767, 1)), "0D 00 07 00 80 03 00 01 00 01 80 ");
  // Beyond 15 places the format byte would name another format: it shows the most it can.
  EXPECT_EQ(Hex(LotusValue(2, 1, 0.5, 20)), "0E 00 0D 00 8F 02 00 01 00 00 00 00 00 00 00 E0 3F ");
  EXPECT_EQ(Hex(LotusBeginning(kWksVersion)), "00 00 02 00 04 04 ");
  EXPECT_EQ(Hex(LotusRange(4, 2)), "06 00 08 00 00 00 00 00 04 00 02 00 ");
  EXPECT_EQ(Hex(LotusEnd()), "01 00 00 00 ");
}

// Only ".WKS" in capitals asks for release 1A; the driver appends ".WK1" to a bare name, and
// a bare name is taken for the newer release too.
TEST(LotusWriter, VersionFromTheFileName) {
  const struct {
    const char* name;
    const char* begin;
  } cases[] = {
      {"OUT.WKS", "begin 0404"},
      {"OUT.WK1", "begin 0406"},
      {"out.wks", "begin 0406"},
      {"OUT", "begin 0406"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LotusFixture f(kTwoAreas, {{1, 2, 3}, {4, 5, 6}});
    const WrittenFiles w = RunBinaryWriter(f.p, f.dir, c.name, FormatWriter(kLotusFormat), false);
    const std::vector<std::string> records = Records(w.output);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), c.begin);
    EXPECT_EQ(records.back(), "end");
  }
}

// 1-2-3 reads its labels in ISO 8859-1: the characteristic labels and the names are
// converted, the codes written as stored. Name order puts Montréal before Zinc.
TEST(LotusWriter, AccentsConvertedInLabelsAndNamesNotInCodes) {
  LotusFixture f({{"A002", "Zinc", {}, {}}, {Cp437("É001"), Cp437("Montréal"), {}, {}}},
                 {{1, 2, 3}, {4, 5, 6}});
  WriteTextFile(f.dir.path(), "TS.EC", Cp437("Été\r\nTS item 2\r\nTS item 3\r\n"));
  const WrittenFiles w =
      RunBinaryWriter(f.p, f.dir, "OUT.WK1", FormatWriter(kLotusFormat), false, true);
  const std::vector<std::string> records = Records(w.output);
  ASSERT_GE(records.size(), 12u) << Hex(w.output);
  EXPECT_EQ(records[3], "label 2,0 \"\xC9t\xE9");
  EXPECT_EQ(records[6], "label 0,1 '" + Cp437("É001"));
  EXPECT_EQ(records[7],
            "label 1,1 '- Montr\xE9"
            "al");
  EXPECT_EQ(records[11], "label 0,2 'A002");
}

// Every character that code page 437 shares with Latin-1 is written as Latin-1 has it, and the
// join of the labels' parts as the middle dot it is drawn as; the others (boxes, Greek, the
// peseta) stay as they are.
TEST(LotusWriter, LabelCharactersInTheirLatin1Bytes) {
  const struct {
    const char* text;
    std::string latin1;
  } cases[] = {
      {"Zürich Öl Ärger Ñandú Åsa",
       "Z\xFCrich \xD6l \xC4rger \xD1"
       "and\xFA \xC5sa"},
      {"Age total ∙ Male", "Age total \xB7 Male"},
      {"£ ¥ ¢ ½ ° ± ß æ ÿ « » ¿", "\xA3 \xA5 \xA2 \xBD \xB0 \xB1 \xDF \xE6 \xFF \xAB \xBB \xBF"},
      {"╬ α ≈ ₧", Cp437("╬ α ≈ ₧")},
  };
  for (const auto& c : cases) {
    std::string text = Cp437(c.text);
    EXPECT_EQ(ConvertAccents(text), c.latin1) << c.text;
  }
}

// A release-1A sheet has 2048 rows, the first the header's: more areas than the 2047 below it
// are refused once the name asks for that release, before anything is written. The newer
// release takes them.
TEST(LotusWriter, OlderReleaseRefusesMoreAreasThanItHasRows) {
  const struct {
    const char* name;
    bool written;
  } cases[] = {{"OUT.WKS", false}, {"OUT.WK1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FixtureArea> areas;
    for (int n = 1; n <= 2048; ++n) areas.push_back({std::to_string(1000 + n), "Name", {}, {}});
    LotusFixture f(areas, std::vector<std::vector<double>>(2048, {1, 2, 3}));
    RunReport report;
    const WrittenFiles w = RunBinaryWriter(f.p, f.dir, c.name,
                                           StoppedAt(FormatWriter(kLotusFormat), 0, report), false);
    EXPECT_EQ(w.completed, c.written);
    EXPECT_EQ(w.output.empty(), !c.written);
    EXPECT_EQ(report.rowsWritten, c.written ? 2048 : 0);
    EXPECT_EQ(f.p.state.messageLine, c.written ? "" : "Selection exceeds maximum allowable size");
  }
}

}  // namespace
}  // namespace tbx

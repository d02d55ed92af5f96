/*
 * Scans temporary folders of small definition files and checks the catalogue that comes back, or
 * the error when nothing usable is found. WriteDatabase makes the files, ScanPath runs the scan
 * and turns its result into a Scan, and the tests compare entries by position and text. The format
 * version in a file decides whether it is listed and how it is marked, while the interface
 * language picks the title and the message.
 */
#include "database/catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "machine/cp437.h"
#include "support/fixture_builder.h"

namespace tbx {
namespace {

void WriteDatabase(const TempDir& dir, const std::string& name, int version,
                   const std::string& titleEn, const std::string& titleFr) {
  FixtureDatabase db;
  db.formatVersion = version;
  db.defName = name;
  db.titleEn = titleEn;
  db.titleFr = titleFr;
  db.tables = {{"T1", 4, 0, {}, "Table", "Tableau", 1}};
  WriteDefinitionFile(dir.path(), db);
}

struct Scan {
  bool found = false;
  DatabaseCatalogue catalogue;
  std::string message;  // in the interface language; "" when databases were found
};

// Runs one scan over a catalogue that already holds a leftover entry, so an old list must be wiped
// even when the scan fails. File 5 must be closed afterwards on both outcomes.
Scan ScanPath(const std::string& dataPath, bool uiEnglish) {
  DosFiles files;
  Scan scan;
  scan.catalogue.entries[1] = "stale";
  const Result<void> scanned = ScanDataPath(files, dataPath, uiEnglish, scan.catalogue);
  scan.found = scanned.ok();
  if (!scanned.ok()) {
    EXPECT_EQ(scanned.error().code, ErrorCode::kNoDataOnPath);
    scan.message = scanned.error().In(uiEnglish);
  }
  EXPECT_FALSE(IsOpen(files, 5));
  return scan;
}

// The callers pad the name to nine characters, so the marker stands tenth and the title starts at
// the eleventh.
std::string Entry(const std::string& paddedName, char marker, const std::string& title) {
  return paddedName + marker + title;
}

TEST(Catalogue, AcceptsKnownVersionsInDirectoryOrderWithTitlesOfTheInterface) {
  TempDir dir;
  WriteDatabase(dir, "CENSUS", 9103, "Census of population", Cp437("Recensement de la population"));
  WriteDatabase(dir, "FUTURE", 9106, "Too new", "Trop neuf");
  WriteDatabase(dir, "LABOUR", 8601, "Labour force", Cp437("Population active"));
  // Ten letters exceed the eight of a DOS base name, so this file is left out although version
  // 9101 is accepted.
  WriteDatabase(dir, "LONGERNAME", 9101, "Cannot be reopened", "Introuvable");
  // Titles of 70 characters come back cut to 64.
  WriteDatabase(dir, "TRADE", 8604, std::string(70, 'E'), std::string(70, 'F'));
  WriteTextFile(dir.path(), "NOTES.TXT", "9101\r\n");

  struct Case {
    bool uiEnglish;
    std::vector<std::string> entries;
  } cases[] = {
      {true,
       {Entry("CENSUS   ", ' ', "Census of population"),
        Entry("LABOUR   ", kOldFormatMarker, "Labour force"),
        Entry("TRADE    ", kOldFormatMarker, std::string(64, 'E'))}},
      {false,
       {Entry("CENSUS   ", ' ', Cp437("Recensement de la population")),
        Entry("LABOUR   ", kOldFormatMarker, Cp437("Population active")),
        Entry("TRADE    ", kOldFormatMarker, std::string(64, 'F'))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uiEnglish);
    Scan scan = ScanPath(dir.path(), c.uiEnglish);
    EXPECT_TRUE(scan.found);
    ASSERT_EQ(scan.catalogue.count, 3);
    // Slot 0 stays empty and entries start at 1, which leaves room for the 32 files a scan
    // examines.
    ASSERT_EQ(scan.catalogue.entries.size(), 33u);
    EXPECT_EQ(scan.catalogue.entries[0], "");
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(scan.catalogue.entries[k], c.entries[k - 1]);
    EXPECT_EQ(scan.catalogue.entries[4], "");
    EXPECT_EQ(CatalogueEntryName(scan.catalogue.entries[2]), "LABOUR");
  }
}

TEST(Catalogue, ExaminesOnlyTheFirst32Files) {
  TempDir dir;
  // Of these 33 files, DB00 has an unknown version but still uses up one of the 32 examined, so
  // DB01 to DB31 give 31 entries with no gap and DB32 is not reached.
  for (int k = 0; k <= 32; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "DB%02d", k);
    WriteDatabase(dir, name, k == 0 ? 9106 : 9101, name, name);
  }
  Scan scan = ScanPath(dir.path(), true);
  EXPECT_TRUE(scan.found);
  ASSERT_EQ(scan.catalogue.count, 31);
  EXPECT_EQ(CatalogueEntryName(scan.catalogue.entries[1]), "DB01");
  EXPECT_EQ(CatalogueEntryName(scan.catalogue.entries[31]), "DB31");
}

TEST(Catalogue, ReportsAPathWithoutUsableData) {
  TempDir onlyNewer;
  WriteDatabase(onlyNewer, "NEXT", 9106, "Next", "Suivant");
  WriteDatabase(onlyNewer, "LATER", 9106, "Later", "Plus tard");
  TempDir empty;
  WriteTextFile(empty.path(), "README.TXT", "none\r\n");

  // The message tells definitions of no known version from none at all.
  struct Case {
    // A missing folder gives the same message as one without definitions, ending in the path just
    // as it was passed.
    std::string dataPath;
    bool uiEnglish;
    std::string message;
  } cases[] = {
      {onlyNewer.path(), true, "No data compatible with this software on specified path"},
      {onlyNewer.path(), false, Cp437("Aucune donnée compatible avec ce logiciel n'a été trouvée")},
      {empty.path(), true, "No data on specified path " + empty.path()},
      {empty.path(), false, Cp437("Aucune donnée n'a été trouvée sur ") + empty.path()},
      {empty.path() + "missing/", true, "No data on specified path " + empty.path() + "missing/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Scan scan = ScanPath(c.dataPath, c.uiEnglish);
    EXPECT_FALSE(scan.found);
    EXPECT_EQ(scan.message, c.message);
    EXPECT_EQ(scan.catalogue.count, 0);
    EXPECT_EQ(scan.catalogue.entries[1], "");
  }
}

}  // namespace
}  // namespace tbx

/*
 * Runs a session's operations by passing its one SessionContext, s_, to the free functions that
 * hold the rules. Names and table numbers are resolved first, so an unknown one returns an error
 * before anything changes. The work itself goes through Guarded, which turns a FatalError thrown
 * while files are read into an ordinary error result. The usual order is data path, database,
 * table, then marks, since each step works on records the step before has filled.
 */
#include "session/session.h"

#include "database/catalogue.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "session/area_list_marks.h"
#include "session/characteristic_list.h"
#include "session/data_path.h"
#include "session/list_text.h"
#include "session/open_database.h"

namespace tbx {
namespace {

// Gives the table's number, or 0 for none; tables count from 1. Text that reads as a whole number
// is taken only as a number: with 4 tables, "7" gives 0 and no code is tried.
int TableNumber(const DatabaseDefinition& d, const std::string& wanted) {
  if (int number = 0; WholeNumber(wanted, number))
    return number >= 1 && number <= d.tableCount ? number : 0;
  for (int t = 1; t <= d.tableCount; ++t)
    if (UpperAscii(Trimmed(d.tables[t].tableCode)) == UpperAscii(wanted)) return t;
  return 0;
}

}  // namespace

Result<void> Session::OpenDataPath(const std::string& dir) {
  return Guarded([&] {
    // Set before the call because the scan takes the path from the state.
    s_.state.dataPath = CombineDataPath("", "", dir);
    // The tbx:: is needed: inside the class the bare name finds the member, which hides the free
    // function.
    return tbx::OpenDataPath(s_);
  });
}

Result<int> Session::FindDatabase(const std::string& name) const {
  const std::string wanted = UpperAscii(name);
  // Entries are numbered from 1, which leaves 0 free to mean no database in activeDatabaseIndex.
  for (int k = 1; k <= s_.catalogue.count; ++k)
    if (UpperAscii(CatalogueEntryName(s_.catalogue.entries[k])) == wanted) return k;
  return Failure(ErrorCode::kDatabaseNotFound,
                 "No such database: ", "Base de données inconnue: ", name);
}

Result<void> Session::OpenDatabase(int entry) {
  return Guarded([&]() -> Result<void> {
    tbx::OpenDatabase(s_, entry);
    return {};
  });
}

Result<void> Session::ChooseDatabase(const std::string& name) {
  const Result<int> entry = FindDatabase(name);
  if (!entry.ok()) return entry.error();
  return Guarded([&]() -> Result<void> {
    tbx::ChooseDatabase(s_, entry.value());
    return {};
  });
}

Result<void> Session::ChooseTable(const std::string& numberOrCode) {
  const int table = TableNumber(s_.definition, numberOrCode);
  if (table == 0)
    return Failure(ErrorCode::kTableNotFound, "No such table: ", "Tableau inconnu: ", numberOrCode);
  return Guarded([&]() -> Result<void> {
    tbx::ChooseTable(s_, table);
    return {};
  });
}

Result<void> Session::SetTextLanguage(bool english) {
  if (s_.state.textEnglish == english) return {};
  return Guarded([&] {
    // Must come before RereadTexts, which reads the definition in the language the state holds.
    s_.state.textEnglish = english;
    return RereadTexts(s_);
  });
}

Result<void> Session::MarkCharacteristics(std::string_view marks) {
  return Guarded([&] { return MarkCharacteristicList(DataOf(s_), marks); });
}

Result<void> Session::MarkAreas(std::string_view marks) {
  return Guarded([&] { return MarkAreaList(DataOf(s_), marks); });
}

Result<void> Session::MarkAreaEntry(const std::string& entry) {
  return Guarded([&] { return tbx::MarkAreaEntry(DataOf(s_), entry); });
}

Result<void> Session::MarkAreasFromCodeFile(const std::string& name) {
  return Guarded([&] { return tbx::MarkAreasFromCodeFile(DataOf(s_), name); });
}

Result<void> Session::MarkAllAreas() {
  return Guarded([&] { return tbx::MarkAllAreas(DataOf(s_)); });
}

Result<void> Session::MarkAreasWithin(const std::string& containingName, int level) {
  return Guarded([&] { return tbx::MarkAreasWithin(DataOf(s_), containingName, level); });
}

Result<DatabaseDescription> Session::Describe(const std::string& numberOrCode, bool withAreas) {
  // Checked first because CloseDatabase leaves the old definition's records in place, so they
  // cannot tell whether a database is open.
  if (s_.state.activeDatabase.empty())
    return Failure(ErrorCode::kDatabaseNotFound, "No database chosen", "Aucune base choisie");
  std::vector<int> tables;
  if (numberOrCode.empty()) {
    for (int t = 1; t <= s_.definition.tableCount; ++t) tables.push_back(t);
  } else if (const int table = TableNumber(s_.definition, numberOrCode); table != 0) {
    tables.push_back(table);
  } else {
    return Failure(ErrorCode::kTableNotFound, "No such table: ", "Tableau inconnu: ", numberOrCode);
  }
  return Guarded([&]() -> Result<DatabaseDescription> {
    return DescribeDatabase(s_, tables, withAreas);
  });
}

SelectionCounts Session::Counts() const {
  return {s_.selection.geoSelectedCount, s_.selection.charSelectedCount};
}

}  // namespace tbx

/*
 * Drives one session for the Python module, turning UTF-8 arguments into CP437 and the session's
 * texts back into UTF-8. Results pass through Checked, which throws a failure in the interface
 * language. The public methods here lock the mutex for their whole run, since they share the same
 * records; Checked takes no lock, so they can call it while holding theirs.
 */
#include "python/python_session.h"

#include <algorithm>

#include "database/catalogue.h"
#include "machine/cp437.h"
#include "session/list_text.h"

namespace tbx {
namespace {

std::string Text(const std::string& cp437) { return Cp437ToUtf8(Trimmed(cp437)); }

}  // namespace

SessionFailure::SessionFailure(const Error& error, bool uiEnglish, bool writing)
    : std::runtime_error(Cp437ToUtf8(error.In(uiEnglish))),
      code(error.code),
      english(Cp437ToUtf8(error.english)),
      french(Cp437ToUtf8(error.french)),
      uiEnglish(uiEnglish),
      writing(writing) {}

PythonSession::PythonSession(const std::string& dataPath, bool english) {
  // Set before the data path is opened, so that a failure to open it is already worded in the
  // chosen language.
  records_.state.uiEnglish = english;
  records_.state.textEnglish = english;
  Checked(session_.OpenDataPath(Cp437(dataPath)));
}

void PythonSession::Checked(const Result<void>& result) const {
  if (!result.ok()) throw SessionFailure(result.error(), records_.state.uiEnglish);
}

std::vector<DatabaseInfo> PythonSession::Databases() {
  const std::lock_guard lock(mutex_);
  std::vector<DatabaseInfo> databases;
  for (int entry = 1; entry <= records_.catalogue.count; ++entry) {
    const std::string& listed = records_.catalogue.entries[entry];
    // The title starts at position 10; the min keeps substr from throwing on a shorter entry,
    // which gets an empty title.
    DatabaseInfo& db = databases.emplace_back(
        DatabaseInfo{Text(CatalogueEntryName(listed)), Text(listed.substr(std::min<size_t>(listed.size(), 10))), {}, {}});
    if (Result<void> opened = session_.OpenDatabase(entry); !opened.ok()) {
      db.failure.emplace(opened.error(), records_.state.uiEnglish);
      // Keeps the catalogue's title and an empty table list, then goes on with the next entry.
      continue;
    }
    const DatabaseDefinition& d = records_.definition;
    db.title = Text(d.databaseTitle);
    for (int t = 1; t <= d.tableCount; ++t)
      db.tables.push_back({t, Text(d.tables[t].tableCode), Text(d.tables[t].tableTitle)});
  }
  return databases;
}

int PythonSession::FindDatabase(const std::string& name) {
  const std::lock_guard lock(mutex_);
  return Checked(session_.FindDatabase(Cp437(name)));
}

int PythonSession::ChooseTable(const std::string& database, const std::string& table) {
  const std::lock_guard lock(mutex_);
  Checked(session_.ChooseDatabase(Cp437(database)));
  Checked(session_.ChooseTable(Cp437(table)));
  return records_.state.activeTable;
}

void PythonSession::Mark(const std::string& characteristics, const std::string& areas) {
  const std::lock_guard lock(mutex_);
  Checked(session_.MarkCharacteristics(Cp437(characteristics)));
  Checked(session_.MarkAreas(Cp437(areas)));
}

SelectionCounts PythonSession::Counts() {
  const std::lock_guard lock(mutex_);
  return session_.Counts();
}

}  // namespace tbx

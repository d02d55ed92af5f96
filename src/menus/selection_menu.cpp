// Menu codes 10 and 11: the choice of a database from the catalogue and of one of its tables.
#include <vector>

#include "menus/menu_actions.h"
#include "machine/cp437.h"
#include "session/open_database.h"
#include "ui/help_topics.h"
#include "ui/pick_list.h"

namespace tbx {
namespace {

constexpr int16_t kDatabaseCodeColumns = 8;

// The entry to start a single-choice list on: the active one, or the first when none is.
int16_t StartEntry(int active) {
  return active > 0 ? static_cast<int16_t>(active) : -1;
}

int16_t ChooseOne(Program& p, const std::vector<std::string>& items, int count, int16_t codeColumns,
                  const char* titleEnglish, const char* titleFrench, int active) {
  const std::string english = Cp437(titleEnglish), french = Cp437(titleFrench);
  return PickList(UiOf(p), {&items, nullptr, static_cast<int16_t>(count), 1, codeColumns, english,
                            french, StartEntry(active)});
}

}  // namespace

void SelectDatabase(Program& p) {
  p.state.helpContext = help::kDatabaseList;
  int16_t entry =
      ChooseOne(p, p.catalogue.entries, p.catalogue.count, kDatabaseCodeColumns,
                "Select a database", "Choisir une base de données", p.state.activeDatabaseIndex);
  ChooseDatabase(SessionOf(p), entry);
}

void SelectTable(Program& p) {
  p.state.helpContext = help::kTableList;
  const DatabaseDefinition& d = p.definition;
  std::vector<std::string> titles(d.tableCount + 1);
  for (int t = 1; t <= d.tableCount; ++t) titles[t] = d.tables[t].tableTitle;
  int16_t table = ChooseOne(p, titles, d.tableCount, 0, "Select a Table", "Choisir un tableau",
                            p.state.activeTable);
  ChooseTable(SessionOf(p), table);
}

}  // namespace tbx

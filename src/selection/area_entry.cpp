/*
 * Parses one entry, paints a notice if the lookup has wildcards to work through, then looks it up
 * in the view's records and signals a miss.
 */
#include "selection/area_entry.h"

#include <utility>

#include "machine/speaker.h"

namespace tbx {
namespace {

constexpr int kNotFoundTone = 100;
constexpr int kWorkingCol = 15;

void NothingFound(AreaListView& v) {
  Program& p = v.program;
  if (v.fileInput)
    p.state.messageLine = Tr(p.state, kSomeAreasNotFound);
  else
    Sound(p.machine, kNotFoundTone, 1);
}

void ShowWorking(AreaListView& v) {
  // With lastRow 19 this is screen row 24, with 22 it is row 27: the row that also echoes the
  // typed text.
  WriteAt(v.program.machine.screen, v.lastRow + 5, kWorkingCol,
          Tr(v.program.state, " Working... ", " Un instant "), MakeAttr(28, 1));
}

}  // namespace

EntryOutcome ProcessAreaEntry(AreaListView& v, std::string text) {
  const AreaEntry entry = ParseAreaEntry(v.program.definition, std::move(text), v.fileInput);
  if (entry.HasWildcards()) ShowWorking(v);
  const EntryOutcome outcome = LookUpAreaEntry(v.records, entry);
  if (!outcome.found) NothingFound(v);
  return outcome;
}

}  // namespace tbx

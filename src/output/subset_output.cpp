/*
 * Turns the user's answer into a subset run. A cancelled or printer answer ends it early with a
 * message; otherwise the base and then its files are checked before RunOutput calls WriteSubset.
 * Questions about existing files are settled by then, so the run itself replaces them.
 */
#include "output/subset_output.h"

#include "database/subset_writer.h"
#include "output/output_file.h"
#include "output/output_menu.h"
#include "output_run/subset_copy.h"
#include "retrieval/extraction.h"

namespace tbx {

void WriteSubsetDatabase(Program& p) {
  ProgramState& s = p.state;
  const std::string answer = AskOutputAnswer(p, false);
  if (IsCancelledAnswer(answer)) {
    s.messageLine.assign(1, ' ');
    return;
  }
  if (answer == "*") {
    s.messageLine = PrinterRefused().In(s.uiEnglish);
    return;
  }
  const std::string base = SubsetBase(answer);
  const SessionContext records = SessionOf(p);
  // The files are checked only for an accepted base, so nobody is asked about replacing files for
  // a refused one.
  Result<void> free = BaseAccepted(records, base);
  if (free.ok())
    free = CheckOutputFiles(records, SubsetFileNames(records, base), ExistingFiles::Ask,
                            AskReplace(p));
  if (ShownOpenResult(s, free) != kOutputOpened) return;
  OutputRun run;
  run.format = kSubsetFormat;
  run.fileName = base;
  // The subset's files are in place or gone when the run ends: what is left is its message.
  RunOutput(p, run, [&] { return WriteSubset(records, base, run, ExistingFiles::Replace); });
}

}  // namespace tbx

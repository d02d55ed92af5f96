/*
 * Runs the worksheet's construction between the showing and the removal of a progress notice, and
 * turns its outcome into the integer codes callers compare.
 */
#include "worksheet/worksheet_builder.h"

#include "core/program.h"
#include "ui/progress_notice.h"

namespace tbx {
namespace {

constexpr int kNoticeRow = 12, kNoticeCol = 22;

int ResultOf(const Result<WorksheetNote>& built) {
  if (built.ok()) return kWorksheetBuilt;
  if (built.error().code == ErrorCode::kSelectionTooLarge) return kTooManyCells;
  if (built.error().code == ErrorCode::kOutOfLabelSpace) return kNoDescriptorSpace;
  // Every error code but the two tested above ends here.
  return kNoWorksheetData;
}

}  // namespace

int BuildWorksheet(Program& p) {
  ProgramState& s = p.state;
  ProgressNoticeState notice;
  ProgressNotice(p.machine, s, notice, kNoticeRow, kNoticeCol, kProgressShow);
  const Result<WorksheetNote> built =
      ConstructWorksheet(SessionOf(p), p.worksheet, [&](int percent) {
        ProgressNotice(p.machine, s, notice, kNoticeRow, kNoticeCol, percent);
      });
  if (!built.ok())
    s.messageLine = built.error().In(s.uiEnglish);
  else if (built.value())
    s.messageLine = built.value()->In(s.uiEnglish);
  // Success and failure both pass through here, so the notice does not outlive the build.
  ProgressNotice(p.machine, s, notice, kNoticeRow, kNoticeCol, kProgressRemove);
  p.worksheet.justBuilt = built.ok();
  return ResultOf(built);
}

}  // namespace tbx

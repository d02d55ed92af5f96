// The Output to File menu and the run it starts for a format: size limits, the file, the
// geographic order, the progress notice, the writer, and the message that says how it went.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/program.h"
#include "formats/selection_output.h"
#include "output/output_file.h"
#include "output_run/output_run.h"
#include "ui/popup_menu.h"

namespace tbx {

// The menu, shown again after every output until item 0 or Esc; it starts on the format used
// last (Print Image the first time). A selection too large for the chosen format leaves the
// menu with the size message before any file is named.
void OutputMenu(Program& program);

// One output of the selection in a format, by the output menu's codes (the mapping data and
// the subset database take their own ways: mapping_output.h, subset_output.h). Names and opens
// the files, asks for the geographic order, runs the writer and ends the run as ShowRunEnd
// does; messageLine is left empty on success, " " when the user gave up before anything was
// written, and otherwise says what went wrong or how far the run went.
void WriteSelection(Program& program, int format);

// The files of a run in run.format named and opened, as WriteSelection opens them: the package
// asked for first (Stata or SPSS), then the output file (asking before an existing file is
// replaced), then the label file of a format that has one, and run.fileName and toPrinter set.
// false when the user gave up or a file could not be opened: nothing is left open and
// messageLine says why (" " when there is nothing to say).
bool AskRunFiles(Program& program, OutputRun& run);

// A run into the files already open: the progress notice shown while write runs, with the run's
// progress and Esc poll, then the end of the run shown as ShowRunEnd shows it.
void RunOutput(Program& program, OutputRun& run, const std::function<Result<bool>()>& write);

// Ends a run (EndOutputRun of output_run/output_run.h) and shows how it went: messageLine the
// error or the note it returned, or left as it was for a run that wrote all. Returns whether
// the files were put in place.
bool ShowRunEnd(Program& program, const OutputRun& run, const Result<bool>& written);

// The item either output menu opens on: the format used last in either, or Print Image
// before any; otherItem, the menu's own Other formats item, when that format was one of the
// Other formats menu.
int16_t LastOutputItem(const ProgramState& state, int16_t otherItem);

// The last item of either output menu, after the formats of the disc's time: the formats of
// today's tools are in a menu of its own.
constexpr BilingualText kOtherFormatsItem{"Other formats...", "Autres formats..."};

// The Other formats menu, opened from item `item` of a menu at `place`: it stands just above
// that item, clear of the status panel below the menus, and starts on the format chosen in it
// last. Returns that format's code and remembers it; nothing when the menu is left with its
// first item or Esc.
std::optional<int> AskOtherFormat(Program& program, const MenuPlace& place, int item);

// What an output menu shows after a run: messageLine without its trailing blanks, or, when
// the run left it empty, "    Output completed    ".
void SettleOutputMessage(ProgramState& state);

}  // namespace tbx

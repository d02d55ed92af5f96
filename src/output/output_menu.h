// The Output to File menu and the run it starts for a format: size limits, the file, the
// geographic order, the progress notice, the writer, and the message that says how it went.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/program.h"
#include "formats/selection_output.h"
#include "output/output_file.h"
#include "ui/popup_menu.h"

namespace tbx {

// The menu, shown again after every output until item 0 or Esc; it starts on the format used
// last (Print Image the first time). A selection too large for the chosen format leaves the
// menu with the size message before any file is named.
void OutputMenu(Program& program);

// One output of the selection in a format, by the output menu's codes (the mapping data and
// the subset database take their own ways: mapping_output.h, subset_writer.h). Names and opens
// the files, asks for the geographic order, runs the writer and ends the run as EndOutputRun
// does; messageLine is left empty on
// success, " " when the user gave up before anything was written, and otherwise says what
// went wrong or how far the run went.
void WriteSelection(Program& program, int format);

// The sink of a format over the selection, writing to files.
TableSink SelectionSink(Program& program, int format, OutputRun& run, const SinkFiles& files);

// The sink of a format over the selection extracted into the output file (and label file)
// already open, with the run's order, progress and Esc poll. Returns false when the run was
// stopped by Esc or could not start (messageLine then says why, e.g. the data file could not
// be opened, or a .WKS name for more areas than the older release holds), and fills the run's
// rowsWritten and cellsPastEnd.
bool RunWriter(Program& program, int format, OutputRun& run);

// The files of a run in run.format named and opened, as WriteSelection opens them: the package
// asked for first (Stata or SPSS), then the output file, then the label file of a format that
// has one, and run.fileName and toPrinter set. false when the user gave up or a file could not
// be opened: nothing is left open and messageLine says why (" " when there is nothing to say).
bool AskRunFiles(Program& program, OutputRun& run);

// The second half of AskRunFiles, from the answer given ("*" or a file name): the output file
// opened as OpenOutputFile opens it, under the extension run.fileName holds on entry, then the
// label file of a format that has one; run.fileName and toPrinter set. Returns kOutputOpened,
// or what the open that failed returned: nothing is then left open and messageLine says why.
int OpenRunFiles(Program& program, OutputRun& run, const std::string& answer,
                 ExistingFiles existing);

// A run into the files already open: the progress notice shown while write runs, with the run's
// progress and Esc poll, then the end of the run as EndOutputRun makes it.
void RunOutput(Program& program, OutputRun& run, const std::function<bool()>& write);

// Ends a run into the output file and label file the writer had open, completed or not.
// A run completed, or stopped by Esc after it wrote an area (the writer leaves a valid file),
// puts its files in place of any files of their names, together with their provenance record
// when one is asked for (all of them or none); a run stopped before its first area, or that
// could not start, removes them, and the files of those names stay as they were. messageLine
// then says how it went, unless the writer already said why it could not start: a write or
// close failure, or a record that cannot be written (and then nothing is put in place), the
// areas an interrupted run wrote, the cells a data file cut short read as 0, " " for a run
// stopped at once, or nothing for a completed run. Returns whether the files were put in
// place.
bool EndOutputRun(Program& program, const OutputRun& run, bool completed);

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

// The files of an output run, named and opened: the refusals (a folder, a link to nothing, a
// file of the databases, the printer for a binary file), an existing file replaced only when
// the user says so or was never to be asked, and the output and label files opened as
// replacements until the run commits them. Each returns what went wrong as an error.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contexts.h"
#include "core/result.h"
#include "formats/selection_output.h"

namespace tbx {

// Whether an output asks before it replaces an existing file, or was told to replace it (a
// command line names its output file).
enum class ExistingFiles { Ask, Replace };

// The question that an output which asks puts to the user: whether to replace the files.
using ReplaceQuestion = std::function<bool()>;

// The refusals of an output about to write names: a folder or a link that leads to nothing
// (kCannotOpenFile); a file of the data path's databases (kOutputFileRefused); an existing
// file the user does not replace (kCancelled).
Result<void> CheckOutputFiles(const SessionContext& records, const std::vector<std::string>& names,
                              ExistingFiles existing, const ReplaceQuestion& replace);

// Opens the output file of an answer ("*" the printer on printerPort, or a file name that gets
// the extension name holds on entry as NameWithExtension adds it) as fileNumber, a replacement
// until the run commits it; name is then the name opened. An empty answer, or the Esc that
// cancelled it, is kCancelled; "*" for a binary file kPrinterRefused; withLabelFile refuses a
// name whose label file would be the output file itself ("RESULT.TXT": the labels would
// overwrite the values); then CheckOutputFiles on the output and label files; a file the
// system does not open is kCannotOpenFile, "Error opening output file".
Result<void> OpenOutputFile(const SessionContext& records, int fileNumber, std::string answer,
                            std::string& name, bool withLabelFile, ExistingFiles existing,
                            const ReplaceQuestion& replace);

// Opens the label file of outputName as kLabelFile, a replacement until the run commits it.
Result<void> OpenLabelFile(DosFiles& files, std::string_view outputName);

// The files of a run in run.format, from the answer given: the output file opened as
// OpenOutputFile opens it, under the extension run.fileName holds on entry, then the label
// file of a format that has one; run.fileName and toPrinter set. On failure nothing is left
// open.
Result<void> OpenRunFiles(const SessionContext& records, OutputRun& run, const std::string& answer,
                          ExistingFiles existing, const ReplaceQuestion& replace);

// Closes the run's files, removing those not put in place: a run given up leaves the files of
// their names as they were.
void DiscardOutputFiles(DosFiles& files);

// Whether an answer to a file-name prompt names nothing: empty, or the Esc that cancelled it.
bool IsCancelledAnswer(std::string_view answer);

// The errors of the outputs' files: "Error opening output file", "Error writing output file",
// the printer refused to a format that cannot go there, and a run given up (a blank).
Error OpenError();
Error WriteError();
Error PrinterRefused();
Error Cancelled();

}  // namespace tbx

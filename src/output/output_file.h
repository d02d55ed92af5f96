// Naming and opening the file an output goes to: the prompt, the printer, the default
// extension, and the companion label file of the formats that keep their labels apart.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"

namespace tbx {

constexpr int kOutputOpened = 0;
constexpr int kOutputCancelled = -1;
constexpr int kPrinterRefused = -2;
constexpr int kDatabaseFileRefused = -3;

// The extension a format's file gets when the name typed has none (".LOC" or ".LIE" by the
// interface language for the code list); "" for the subset database.
std::string DefaultExtension(const ProgramState& state, int format);

// The files written byte by byte (WKS, WK1, DBF, and the workbook, Stata, SPSS and SQLite
// files), which never go to the printer.
bool IsBinaryExtension(std::string_view extension);

// Comma-delimited and DBF keep their labels in a label file beside the output.
bool HasLabelFile(int format);

// Whether two names are the same but for the case of their letters, as DOS compares them.
bool SameDosName(std::string_view a, std::string_view b);

// The file an answer to the file-name prompt names: the answer with the extension added when
// its file name has no "." and the answer names a plain file or nothing yet; as typed when it
// names something else (a device, a FIFO, a folder, a link that leads nowhere), which is that
// thing itself.
std::string NameWithExtension(const std::string& answer, std::string_view extension);

// The label file of an output: the output name up to and including the first "." of its
// file name, then "TXT"; a file name without "." is replaced by "TXT" in the same folder.
// Only the file name is looked at, so a point in a folder name ("D:\V1.2\OUT") cannot send
// the labels to another folder.
std::string LabelFileName(std::string_view outputName);

// Asks for the output file and opens it as fileNumber, a replacement (see OpenReplacement)
// until the run commits it. name holds the default extension on entry and the name opened on
// success. Returns kOutputOpened; kOutputCancelled for an empty answer or an existing file
// not to be replaced (messageLine " ", which shows nothing); kPrinterRefused for "*" with a
// binary format; kDatabaseFileRefused for a file of the databases on the data path; or the
// open error, with messageLine saying so. "*" is the printer on printerPort; a name gets the
// extension as NameWithExtension adds it. Binary formats get a file open for binary writing.
// Before anything is opened, withLabelFile refuses a name whose label file would be the output
// file itself ("RESULT.TXT": the labels would overwrite the values), CheckOutputFiles refuses
// what cannot be written (a folder, a link to nothing) and a file of the data path's databases
// (the output or the label file): written over, the open database would read what the output
// wrote. When the output or the label file exists already, the user is
// asked whether to replace it; the printer never is.
int AskOutputFile(Program& program, int fileNumber, std::string& name, bool withLabelFile = false);

// Whether an output asks before it replaces an existing file, or was told to replace it (a
// command line names its output file).
enum class ExistingFiles { Ask, Replace };

// The second half of AskOutputFile, from the answer given ("*" or a file name): the same
// refusals (an answer that names nothing included), the existing files asked about or not,
// the file opened and name set as there.
int OpenOutputFile(Program& program, int fileNumber, std::string answer, std::string& name,
                   bool withLabelFile, ExistingFiles existing);

// The file-name prompt of AskOutputFile alone, offering the printer or not: the answer trimmed
// (27s alone when cancelled), nothing checked or opened.
std::string AskOutputAnswer(Program& program, bool offerPrinter);

// Whether an answer to a file-name prompt names nothing: empty, or the Esc that cancelled it.
bool IsCancelledAnswer(std::string_view answer);

// The refusals of AskOutputFile for files an output is about to write: 0 when they may be;
// an open error for a folder or a link that leads to nothing; kDatabaseFileRefused for a file
// of the data path's databases; kOutputCancelled when one exists and the user does not
// replace it (existing Ask). messageLine says so.
int CheckOutputFiles(Program& program, const std::vector<std::string>& names,
                     ExistingFiles existing);

// Opens the label file of outputName as kLabelFile, a replacement until the run commits it;
// returns 0 or the open error, with messageLine saying so.
int OpenLabelFile(Program& program, std::string_view outputName);

// The file name leads to, as the file system sees it (a link taken for the file it leads to),
// when it is or would be in the data path's folder, however that folder is spelt ("./", a
// link, another letter case); nothing otherwise.
std::optional<std::filesystem::path> FileInDataFolder(const ProgramState& state,
                                                      const std::string& name);

// The messages of the outputs' files, in the interface language: "Error opening output file",
// "Error writing output file", and the printer refused to a format that cannot go there.
std::string OpenErrorMessage(const ProgramState& state);
std::string WriteErrorMessage(const ProgramState& state);
std::string PrinterRefusedMessage(const ProgramState& state);

}  // namespace tbx

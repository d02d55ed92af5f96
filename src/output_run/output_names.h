// The names of an output's files: the extension a format's file gets, the label file beside
// it, and where a name leads on this machine.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/program_state.h"

namespace tbx {

// The extension a format's file gets when the name typed has none (".LOC" or ".LIE" by the
// interface language for the code list); "" for the subset database.
std::string DefaultExtension(const ProgramState& state, int format);

// The files written byte by byte (WKS, WK1, DBF, and the workbook, Stata, SPSS, SQLite and
// Parquet files), which never go to the printer; the extension in any case.
bool IsBinaryExtension(std::string_view extension);

// Whether a format's file is text that can go to the standard output, as a stream read in
// order: DIF, comma-delimited (without its label file), the code list, the print image,
// JSON-stat and the CSV for data tools. The others are written byte by byte, put in place
// whole, or go to the mapping program.
bool GoesToStandardOutput(int format);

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

// The file name leads to, as the file system sees it (a link taken for the file it leads to),
// when it is or would be in the data path's folder, however that folder is spelt ("./", a
// link, another letter case); nothing otherwise.
std::optional<std::filesystem::path> FileInDataFolder(const ProgramState& state,
                                                      const std::string& name);

}  // namespace tbx

// The selection written to a file for Python: the formats by the command line's names, each
// with the extension its files are named with today, and the write through the session's
// output run, one at a time in the process.
#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "formats/lotus_records.h"
#include "machine/cp437.h"
#include "machine/dos_path.h"
#include "output_run/output_names.h"
#include "python/python_session.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

struct WriteFormat {
  std::string_view name;
  int format = 0;
  // Given to a name without one, and the one a file of the format is found by; "" the
  // output menu's default (the code list's by the interface language, none for a subset).
  std::string_view extension;
  // The name's extension chooses between the variants of the format (WKS or WK1, Stata or
  // SPSS), so a name with another one is refused rather than written as the other.
  bool extensionChooses = false;
};

constexpr std::array kWriteFormats = {
    WriteFormat{"dif", kDifFormat, ".dif"},
    WriteFormat{"csv", kCsvFormat, ".csv"},
    WriteFormat{"comma", kCommaFormat, ""},  // named only: .csv is the CSV for data tools
    WriteFormat{"wks", kLotusFormat, ".WKS", true},  // the older release only in capitals
    WriteFormat{"wk1", kLotusFormat, ".wk1", true},
    WriteFormat{"loc", kCodeListFormat, ""},
    WriteFormat{"prn", kPrintImageFormat, ".prn"},
    WriteFormat{"dbf", kDbfFormat, ".dbf"},
    WriteFormat{"graph", kGraphFormat, ""},
    WriteFormat{"map", kMapFormat, ""},
    WriteFormat{"subset", kSubsetFormat, ""},
    WriteFormat{"xlsx", kXlsxFormat, ".xlsx"},
    WriteFormat{"dta", kStatsFormat, ".dta", true},
    WriteFormat{"sav", kStatsFormat, ".sav", true},
    WriteFormat{"sqlite", kSqliteFormat, ".sqlite"},
    WriteFormat{"jsonstat", kJsonStatFormat, ".json"},
    WriteFormat{"parquet", kParquetFormat, ".parquet"},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower;
}

std::string_view ExtensionOf(std::string_view path) {
  const size_t point = path.rfind('.');
  if (point == std::string_view::npos || point < FileNamePart(path)) return "";
  return path.substr(point);
}

// The entry of a name, or of the path's extension for "".
const WriteFormat& FindWriteFormat(const std::string& name, const std::string& path,
                                   bool uiEnglish) {
  const std::string_view extension = ExtensionOf(path);
  const auto found = std::ranges::find_if(kWriteFormats, [&](const WriteFormat& f) {
    return name.empty() ? !f.extension.empty() && SameDosName(f.extension, extension)
                        : Lower(name) == f.name;
  });
  if (found != kWriteFormats.end()) return *found;
  std::string names;
  for (const WriteFormat& f : kWriteFormats) names += (names.empty() ? "" : ", ") + std::string(f.name);
  if (name.empty())
    throw std::invalid_argument(
        (uiEnglish ? "No format is written to files ending in \"" + std::string(extension) +
                         "\": give one of "
                   : "Aucun format ne s'écrit dans les fichiers finissant par \"" +
                         std::string(extension) + "\": donnez l'un de ") +
        names);
  throw std::invalid_argument((uiEnglish ? "Unknown format " : "Format inconnu ") + name + " (" +
                              names + ")");
}

// Whether the variant the name's extension chooses is the format's own.
bool ExtensionFits(const WriteFormat& format, std::string_view name) {
  if (!format.extensionChooses) return true;
  if (format.format == kLotusFormat)
    return (LotusVersion(name) == kWksVersion) == (format.extension == ".WKS");
  return SameDosName(ExtensionOf(name), format.extension);
}

// The output files are one process's at a time: their replacements in progress are kept
// by file number where a signal can reach them.
std::mutex& OutputFilesLock() {
  static std::mutex lock;
  return lock;
}

// An error opening the output says which name it was.
Error NamingTheFile(Error error, const std::string& name) {
  if (error.code == ErrorCode::kCannotOpenFile || error.code == ErrorCode::kOutputFileRefused ||
      error.code == ErrorCode::kPrinterRefused) {
    error.english += ": " + name;
    error.french += ": " + name;
  }
  return error;
}

}  // namespace

std::vector<std::string> OutputFormatNames() {
  std::vector<std::string> names;
  for (const WriteFormat& f : kWriteFormats) names.emplace_back(f.name);
  return names;
}

std::string OutputFormatExtension(const std::string& name) {
  const WriteFormat& format = FindWriteFormat(name, "", true);
  if (!format.extension.empty()) return std::string(format.extension);
  return Lower(DefaultExtension(ProgramState{}, format.format));
}

WriteDone PythonSession::Write(const WriteRequest& request) {
  const std::lock_guard lock(mutex_);
  ProgramState& s = records_.state;
  const WriteFormat& format = FindWriteFormat(request.format, request.path, s.uiEnglish);
  const std::string extension =
      format.extension.empty() ? DefaultExtension(s, format.format) : std::string(format.extension);
  const std::string name = format.format == kSubsetFormat
                               ? Cp437(request.path)
                               : NameWithExtension(Cp437(request.path), extension);
  if (!ExtensionFits(format, name))
    throw std::invalid_argument(
        (s.uiEnglish ? "The file name's extension must be " : "L'extension du fichier doit être ") +
        std::string(format.extension));
  s.writeProvenance = request.provenance;
  s.utf8Text = request.utf8Text;
  records_.files.utf8Text = request.utf8Text;
  const std::lock_guard files(OutputFilesLock());
  OutputRequest output;
  output.format = format.format;
  output.name = name;
  output.extension = extension;
  output.nameOrder = request.nameOrder;
  const Result<OutputDone> done = session_.WriteOutput(output);
  if (!done.ok()) throw SessionFailure(NamingTheFile(done.error(), name), s.uiEnglish, true);
  const OutputDone& d = done.value();
  return {Cp437ToUtf8(d.fileName), d.rowsWritten, d.note ? Cp437ToUtf8(d.note->In(s.uiEnglish)) : ""};
}

}  // namespace tbx

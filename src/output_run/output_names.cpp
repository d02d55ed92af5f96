/*
 * Decides what an output's files are called and what follows from a name or format. An answer
 * gains its format's default extension through NameWithExtension, and the label file's name is
 * then cut from that finished name, so the extension must come first. Extensions are compared
 * without regard to case, and no function here creates or opens a file.
 */
#include "output_run/output_names.h"

#include <algorithm>
#include <cctype>

#include "machine/dos_path.h"
#include "retrieval/extraction.h"

namespace tbx {

namespace fs = std::filesystem;

std::optional<fs::path> FileInDataFolder(const ProgramState& s, const std::string& name) {
  std::error_code ec;
  // Resolves links and accepts a file that does not exist yet, so a new output's name can be
  // tested too.
  const fs::path file = fs::weakly_canonical(ResolveHostPath(name), ec);
  const std::string dataFolder = ResolveHostPath(s.dataPath);
  // Compares the folders themselves, not their spelling; an empty data path means the current
  // folder, and a folder that cannot be examined gives nothing.
  if (ec || !fs::equivalent(file.parent_path(), dataFolder.empty() ? "." : dataFolder, ec))
    return std::nullopt;
  return file;
}

std::string DefaultExtension(const ProgramState& s, int format) {
  switch (format) {
    case kDifFormat:
      return ".DIF";
    case kCommaFormat:
    case kPrintImageFormat:
      return ".PRN";
    case kLotusFormat:
      return ".WK1";
    case kCodeListFormat:
      return s.uiEnglish ? ".LOC" : ".LIE";
    case kDbfFormat:
      return ".DBF";
    case kGraphFormat:
    case kMapFormat:
      return ".DAT";
    case kXlsxFormat:  // the formats of today, in the letters their users' tools write
      return ".xlsx";
    case kStatsFormat:
      return ".dta";
    case kSqliteFormat:
      return ".sqlite";
    case kJsonStatFormat:
      return ".json";
    case kParquetFormat:
      return ".parquet";
    case kCsvFormat:
      return ".csv";
    default:
      return "";
  }
}

bool SameDosName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

bool GoesToStandardOutput(int format) {
  constexpr int kStreamed[] = {kDifFormat,        kCommaFormat,    kCodeListFormat,
                               kPrintImageFormat, kJsonStatFormat, kCsvFormat};
  return std::ranges::find(kStreamed, format) != std::end(kStreamed);
}

bool HasLabelFile(int format) {
  return format == kCommaFormat || format == kDbfFormat;
}

bool IsBinaryExtension(std::string_view extension) {
  constexpr std::string_view kBinary[] = {".WKS", ".WK1",    ".DBF",    ".XLSX",
                                          ".DTA", ".SAV",    ".SQLITE", ".PARQUET"};
  return std::ranges::any_of(kBinary, [&](std::string_view b) { return SameDosName(b, extension); });
}

std::string NameWithExtension(const std::string& answer, std::string_view extension) {
  if (answer.find('.', FileNamePart(answer)) != std::string::npos) return answer;
  std::error_code ec;
  const fs::path path = ResolveHostPath(answer);
  // The link itself is examined, so one that leads nowhere counts as named and keeps its bare name
  // for UnwritableName to refuse, as a folder does. A regular file RESULT still becomes
  // RESULT.PRN.
  const bool named = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
  if (named && !fs::is_regular_file(fs::status(path, ec))) return answer;
  return answer + std::string(extension);
}

std::string LabelFileName(std::string_view outputName) {
  const size_t start = FileNamePart(outputName);
  // Cuts at the first point after the folders: A.B.PRN gives A.TXT.
  const size_t point = outputName.find('.', start);
  const size_t kept = point == std::string_view::npos ? start : point + 1;
  return std::string(outputName.substr(0, kept)) + "TXT";
}

}  // namespace tbx

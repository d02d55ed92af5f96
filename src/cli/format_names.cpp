#include "cli/format_names.h"

#include <algorithm>
#include <array>

#include "formats/lotus_records.h"
#include "machine/dos_path.h"
#include "output_run/output_names.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

// One line per format. A format whose variants the extension chooses names its own; the others
// take the output menu's default extension (none for the subset, whose name is a base).
constexpr std::array kFormatNames = {
    FormatName{"dif", kDifFormat, "", false},
    // "csv" named the comma-delimited file before the CSV for data tools was written; the
    // comma-delimited file, which Linux users call .CSV too, is "comma" since.
    FormatName{"csv", kCsvFormat, "", false},
    FormatName{"comma", kCommaFormat, "", false, ".CSV"},
    FormatName{
        .name = "wks", .format = kLotusFormat, .extension = ".WKS", .extensionChooses = true},
    FormatName{
        .name = "wk1", .format = kLotusFormat, .extension = ".WK1", .extensionChooses = true},
    FormatName{"loc", kCodeListFormat, "", false},
    FormatName{"prn", kPrintImageFormat, "", false},
    FormatName{"dbf", kDbfFormat, "", false},
    FormatName{"graph", kGraphFormat, "", false},
    FormatName{"map", kMapFormat, "", false},
    FormatName{"subset", kSubsetFormat, "", false},
    FormatName{"xlsx", kXlsxFormat, "", false},
    FormatName{
        .name = "dta", .format = kStatsFormat, .extension = ".dta", .extensionChooses = true},
    FormatName{
        .name = "sav", .format = kStatsFormat, .extension = ".sav", .extensionChooses = true},
    FormatName{"sqlite", kSqliteFormat, "", false},
    FormatName{"jsonstat", kJsonStatFormat, "", false},
    FormatName{"parquet", kParquetFormat, "", false},
};

// The extensions that say which format a file holds; the others say nothing of it.
constexpr std::array<std::string_view, 11> kTellingExtensions = {
    ".DIF", ".WKS", ".WK1", ".DBF", ".XLSX", ".DTA", ".SAV", ".SQLITE", ".JSON", ".PARQUET", ".CSV"};

}  // namespace

const FormatName* FindFormatName(std::string_view name) {
  const auto it = std::ranges::find_if(
      kFormatNames, [&](const FormatName& f) { return SameDosName(f.name, name); });
  return it == kFormatNames.end() ? nullptr : &*it;
}

std::vector<std::string_view> FormatNames() {
  std::vector<std::string_view> names;
  for (const FormatName& f : kFormatNames) names.push_back(f.name);
  return names;
}

std::string StreamedFormatNames() {
  std::string names;
  for (const FormatName& f : kFormatNames)
    if (GoesToStandardOutput(f.format)) names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names;
}

std::string OwnExtension(const ProgramState& s, const FormatName& format) {
  return format.extension.empty() ? DefaultExtension(s, format.format)
                                  : std::string(format.extension);
}

bool ExtensionFits(const FormatName& format, std::string_view fileName) {
  if (!format.extensionChooses) return true;
  // The Lotus writer takes the older release only for ".WKS" in capitals.
  if (format.format == kLotusFormat)
    return (LotusVersion(fileName) == kWksVersion) == (format.extension == ".WKS");
  const size_t point = fileName.rfind('.');
  return point == std::string_view::npos || point < FileNamePart(fileName) ||
         SameDosName(fileName.substr(point), format.extension);
}

std::string_view ForeignExtension(const ProgramState& s, const FormatName& format,
                                  std::string_view fileName) {
  const size_t point = fileName.rfind('.');
  if (point == std::string_view::npos || point < FileNamePart(fileName)) return "";
  const std::string_view extension = fileName.substr(point);
  const bool telling = std::ranges::any_of(
      kTellingExtensions, [&](std::string_view e) { return SameDosName(e, extension); });
  const bool own = SameDosName(extension, OwnExtension(s, format)) ||
                   (!format.alsoOwns.empty() && SameDosName(extension, format.alsoOwns));
  return telling && !own ? extension : "";
}

std::string_view FormatOfExtension(const ProgramState& s, std::string_view extension) {
  const auto it = std::ranges::find_if(kFormatNames, [&](const FormatName& f) {
    return SameDosName(OwnExtension(s, f), extension) || SameDosName(f.alsoOwns, extension);
  });
  return it == kFormatNames.end() ? "" : it->name;
}

}  // namespace tbx

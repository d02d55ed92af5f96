#include "output_run/output_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "database/catalogue.h"
#include "formats/text_columns.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "machine/dos_path.h"
#include "machine/fatal.h"
#include "output_run/output_names.h"

namespace tbx {
namespace {

namespace fs = std::filesystem;

// The extensions of the files a database's readers open, each file named after the database.
constexpr std::array<std::string_view, 11> kDatabaseExtensions = {
    ".DEF", ".EC", ".FC", ".ENG", ".FRE", ".GEO", ".LOC", ".GT", ".GI", ".GN", ".DAT"};

// The files an output named answer writes: the output itself unless it is the printer, and
// the label file of a format that has one.
std::vector<std::string> WrittenFiles(const std::string& answer, bool toPrinter,
                                      bool withLabelFile) {
  std::vector<std::string> names;
  if (!toPrinter) names.push_back(answer);
  if (withLabelFile) names.push_back(LabelFileName(answer));
  return names;
}

// Whether a file name (upper case) is one the program reads from the data path: a product
// file, or a file named after one of the databases (the definition file's name, or the active
// database's code, which its descriptor, geography and data files begin with) with the
// extension of a file its readers open.
bool IsDatabaseFileName(const SessionContext& r, const std::string& file) {
  const size_t point = file.find('.');
  if (point == std::string::npos) return false;
  const std::string base = file.substr(0, point);
  if (base == "PRODUCT" || base == "TBXMSG") return true;
  if (std::ranges::find(kDatabaseExtensions, file.substr(point)) == kDatabaseExtensions.end())
    return false;
  std::vector<std::string> databases = {r.definition.dbCode};
  for (int k = 1; k <= r.catalogue.count; ++k)
    databases.push_back(CatalogueEntryName(r.catalogue.entries[k]));
  return std::ranges::any_of(databases, [&](const std::string& database) {
    return !database.empty() && file.starts_with(UpperAscii(Cp437ToUtf8(database)));
  });
}

// Whether name is, or would be, a file of the data path's databases.
bool IsDatabaseFile(const SessionContext& r, const std::string& name) {
  const std::optional<fs::path> file = FileInDataFolder(r.state, name);
  return file && IsDatabaseFileName(r, UpperAscii(file->filename().string()));
}

// Whether name is a file that an output would replace, found as the program opens it.
bool IsExistingFile(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(ResolveHostPath(name), ec);
}

// What a name that an output cannot be written to is, as the file system finds it: a folder,
// or a link that leads to nothing (written over, the link would become a file); nothing
// otherwise.
std::optional<Error> UnwritableName(const std::string& name) {
  std::error_code ec;
  const fs::path path = ResolveHostPath(name);
  if (fs::is_directory(path, ec))
    return Failure(ErrorCode::kCannotOpenFile, "This is a folder, not a file",
                   "C'est un dossier, pas un fichier");
  if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(fs::status(path, ec)))
    return Failure(ErrorCode::kCannotOpenFile, "The link points to nothing",
                   "Le lien ne mène nulle part");
  return std::nullopt;
}

}  // namespace

Error OpenError() {
  return Failure(ErrorCode::kCannotOpenFile, "Error opening output file",
                 "Erreur d'ouverture du fichier");
}

Error WriteError() {
  return Failure(ErrorCode::kWriteError, "Error writing output file",
                 "Erreur d'écriture du fichier");
}

Error PrinterRefused() {
  return Failure(ErrorCode::kPrinterRefused, "PRINTER is not a valid file name here",
                 "L'imprimante ne peut être utilisée ici");
}

Error Cancelled() {
  return {ErrorCode::kCancelled, " ", " "};
}

Result<void> CheckOutputFiles(const SessionContext& r, const std::vector<std::string>& names,
                              ExistingFiles existing, const ReplaceQuestion& replace) {
  for (const std::string& name : names)
    if (std::optional<Error> what = UnwritableName(name)) return std::move(*what);
  if (std::ranges::any_of(names, [&](const std::string& n) { return IsDatabaseFile(r, n); }))
    return Failure(ErrorCode::kOutputFileRefused, "This file belongs to the database",
                   "Ce fichier fait partie de la base de données");
  if (existing == ExistingFiles::Ask && std::ranges::any_of(names, IsExistingFile) &&
      !(replace && replace()))
    return Cancelled();
  return {};
}

bool IsCancelledAnswer(std::string_view answer) {
  return answer.find_first_not_of('\x1b') == std::string_view::npos;
}

Result<void> OpenOutputFile(const SessionContext& r, int fileNumber, std::string answer,
                            std::string& name, bool withLabelFile, ExistingFiles existing,
                            const ReplaceQuestion& replace) {
  if (IsCancelledAnswer(answer)) return Cancelled();
  const bool binary = IsBinaryExtension(name);
  const bool toPrinter = answer == "*";
  if (toPrinter) {
    if (binary) return PrinterRefused();
    answer = "LPT" + std::to_string(r.state.printerPort);
  } else {
    answer = NameWithExtension(answer, name);
  }
  if (withLabelFile && SameDosName(LabelFileName(answer), answer)) return OpenError();
  if (Result<void> checked =
          CheckOutputFiles(r, WrittenFiles(answer, toPrinter, withLabelFile), existing, replace);
      !checked.ok())
    return checked;
  if (OpenReplacement(r.files, answer, fileNumber, binary ? FileMode::Binary : FileMode::Output))
    return OpenError();
  name = answer;
  return {};
}

Result<void> OpenLabelFile(DosFiles& files, std::string_view outputName) {
  if (OpenReplacement(files, LabelFileName(outputName), kLabelFile, FileMode::Output))
    return OpenError();
  return {};
}

Result<void> OpenRunFiles(const SessionContext& r, OutputRun& run, const std::string& answer,
                          ExistingFiles existing, const ReplaceQuestion& replace) {
  const bool labelled = HasLabelFile(run.format);
  if (Result<void> opened = OpenOutputFile(r, kOutputFile, answer, run.fileName, labelled,
                                           existing, replace);
      !opened.ok())
    return opened;
  run.toPrinter = r.files.slots[kOutputFile]->printer > 0;
  Result<void> labels = labelled ? OpenLabelFile(r.files, run.fileName) : Result<void>{};
  if (!labels.ok()) DiscardOutputFiles(r.files);
  return labels;
}

void DiscardOutputFiles(DosFiles& files) {
  CloseFile(files, kOutputFile);
  CloseFile(files, kLabelFile);
  CloseFile(files, kRecordFile);
}

}  // namespace tbx

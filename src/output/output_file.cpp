#include "output/output_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "database/catalogue.h"
#include "formats/selection_output.h"
#include "formats/text_columns.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "machine/dos_path.h"
#include "machine/fatal.h"
#include "retrieval/extraction.h"
#include "ui/help_topics.h"
#include "ui/prompt_box.h"

namespace tbx {
namespace {

namespace fs = std::filesystem;

constexpr int kAnswerLength = 30;  // the field's width; a longer path scrolls in it

// The extensions of the files a database's readers open, each file named after the database.
constexpr std::array<std::string_view, 11> kDatabaseExtensions = {
    ".DEF", ".EC", ".FC", ".ENG", ".FRE", ".GEO", ".LOC", ".GT", ".GI", ".GN", ".DAT"};

std::string AskName(Program& p, bool binary) {
  const std::string english =
      std::string("Output file name: ") + (binary ? "" : "(or * for printer): ");
  const std::string french =
      Cp437("Nom du fichier de sortie: ") + (binary ? "" : Cp437("(ou * pour l'imprimante): "));
  PromptRequest request{.promptEnglish = english,
                        .promptFrench = french,
                        .row = 15,
                        .col = -1,
                        .colour = 127,
                        .maxLength = kAnswerLength,
                        .capacity = kPathAnswerLength};
  return Trimmed(PromptBox(p.machine, p.state, request));
}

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
bool IsDatabaseFileName(const Program& p, const std::string& file) {
  const size_t point = file.find('.');
  if (point == std::string::npos) return false;
  const std::string base = file.substr(0, point);
  if (base == "PRODUCT" || base == "TBXMSG") return true;
  if (std::ranges::find(kDatabaseExtensions, file.substr(point)) == kDatabaseExtensions.end())
    return false;
  std::vector<std::string> databases = {p.definition.dbCode};
  for (int k = 1; k <= p.catalogue.count; ++k)
    databases.push_back(CatalogueEntryName(p.catalogue.entries[k]));
  return std::ranges::any_of(databases, [&](const std::string& database) {
    return !database.empty() && file.starts_with(UpperAscii(Cp437ToUtf8(database)));
  });
}

// Whether name is, or would be, a file of the data path's databases.
bool IsDatabaseFile(const Program& p, const std::string& name) {
  const std::optional<fs::path> file = FileInDataFolder(p.state, name);
  return file && IsDatabaseFileName(p, UpperAscii(file->filename().string()));
}

// Whether name is a file that an output would replace, found as the program opens it.
bool IsExistingFile(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(ResolveHostPath(name), ec);
}

// What a name that an output cannot be written to is, as the file system finds it: a folder,
// or a link that leads to nothing (written over, the link would become a file); nothing
// otherwise.
std::optional<BilingualText> UnwritableName(const std::string& name) {
  std::error_code ec;
  const fs::path path = ResolveHostPath(name);
  if (fs::is_directory(path, ec))
    return BilingualText{"This is a folder, not a file", "C'est un dossier, pas un fichier"};
  if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(fs::status(path, ec)))
    return BilingualText{"The link points to nothing", "Le lien ne mène nulle part"};
  return std::nullopt;
}

bool ReplaceConfirmed(Program& p) {
  const std::string key = PromptBox(p.machine, p.state,
                                    {.promptEnglish = "File exists.  Replace? Y/N? ",
                                     .promptFrench = "Le fichier existe.  Remplacer? O/N? ",
                                     .row = 15,
                                     .col = -1,
                                     .colour = 127,
                                     .maxLength = 1,
                                     .helpTopic = help::kReplaceFile});
  return key == "Y" || key == "O";
}

// 0 when the files of an output named answer may be written; otherwise why not, with
// messageLine set.
int WriteRefusal(Program& p, const std::string& answer, bool toPrinter, bool withLabelFile,
                 ExistingFiles existing) {
  ProgramState& s = p.state;
  if (withLabelFile && SameDosName(LabelFileName(answer), answer)) {
    s.messageLine = OpenErrorMessage(s);
    return failure::kBadFileName;
  }
  return CheckOutputFiles(p, WrittenFiles(answer, toPrinter, withLabelFile), existing);
}

}  // namespace

int CheckOutputFiles(Program& p, const std::vector<std::string>& names, ExistingFiles existing) {
  ProgramState& s = p.state;
  for (const std::string& name : names)
    if (const std::optional<BilingualText> what = UnwritableName(name)) {
      s.messageLine = Tr(s, *what);
      return failure::kPathFileAccessError;
    }
  if (std::ranges::any_of(names, [&](const std::string& n) { return IsDatabaseFile(p, n); })) {
    s.messageLine =
        Tr(s, "This file belongs to the database", "Ce fichier fait partie de la base de données");
    return kDatabaseFileRefused;
  }
  if (existing == ExistingFiles::Ask && std::ranges::any_of(names, IsExistingFile) &&
      !ReplaceConfirmed(p)) {
    s.messageLine = " ";
    return kOutputCancelled;
  }
  return 0;
}

std::string AskOutputAnswer(Program& p, bool offerPrinter) {
  p.state.helpContext = help::kOutputFileName;
  return AskName(p, !offerPrinter);
}

bool IsCancelledAnswer(std::string_view answer) {
  return answer.find_first_not_of('\x1b') == std::string_view::npos;
}

std::optional<fs::path> FileInDataFolder(const ProgramState& s, const std::string& name) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(ResolveHostPath(name), ec);
  const std::string dataFolder = ResolveHostPath(s.dataPath);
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

bool HasLabelFile(int format) {
  return format == kCommaFormat || format == kDbfFormat;
}

bool IsBinaryExtension(std::string_view extension) {
  constexpr std::string_view kBinary[] = {".WKS", ".WK1", ".DBF",   ".XLSX",
                                          ".DTA", ".SAV", ".SQLITE"};
  return std::ranges::any_of(kBinary,
                             [extension](std::string_view b) { return SameDosName(b, extension); });
}

std::string NameWithExtension(const std::string& answer, std::string_view extension) {
  if (answer.find('.', FileNamePart(answer)) != std::string::npos) return answer;
  std::error_code ec;
  const fs::path path = ResolveHostPath(answer);
  const bool named = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
  if (named && !fs::is_regular_file(fs::status(path, ec))) return answer;
  return answer + std::string(extension);
}

std::string LabelFileName(std::string_view outputName) {
  const size_t start = FileNamePart(outputName);
  const size_t point = outputName.find('.', start);
  const size_t kept = point == std::string_view::npos ? start : point + 1;
  return std::string(outputName.substr(0, kept)) + "TXT";
}

std::string OpenErrorMessage(const ProgramState& s) {
  return Tr(s, "Error opening output file", "Erreur d'ouverture du fichier");
}

std::string WriteErrorMessage(const ProgramState& s) {
  return Tr(s, "Error writing output file", "Erreur d'écriture du fichier");
}

std::string PrinterRefusedMessage(const ProgramState& s) {
  return Tr(s, "PRINTER is not a valid file name here", "L'imprimante ne peut être utilisée ici");
}

int AskOutputFile(Program& p, int fileNumber, std::string& name, bool withLabelFile) {
  return OpenOutputFile(p, fileNumber, AskOutputAnswer(p, !IsBinaryExtension(name)), name,
                        withLabelFile, ExistingFiles::Ask);
}

int OpenOutputFile(Program& p, int fileNumber, std::string answer, std::string& name,
                   bool withLabelFile, ExistingFiles existing) {
  ProgramState& s = p.state;
  if (IsCancelledAnswer(answer)) {
    s.messageLine = " ";
    return kOutputCancelled;
  }
  const bool binary = IsBinaryExtension(name);
  const bool toPrinter = answer == "*";
  if (toPrinter) {
    if (binary) {
      s.messageLine = PrinterRefusedMessage(s);
      return kPrinterRefused;
    }
    answer = "LPT" + std::to_string(s.printerPort);
  } else {
    answer = NameWithExtension(answer, name);
  }
  if (int refusal = WriteRefusal(p, answer, toPrinter, withLabelFile, existing)) return refusal;
  const int err = OpenReplacement(p.machine.files, answer, fileNumber,
                                  binary ? FileMode::Binary : FileMode::Output);
  if (err != 0) {
    s.messageLine = OpenErrorMessage(s);
    return err;
  }
  name = answer;
  return kOutputOpened;
}

int OpenLabelFile(Program& p, std::string_view outputName) {
  const int err =
      OpenReplacement(p.machine.files, LabelFileName(outputName), kLabelFile, FileMode::Output);
  if (err != 0) p.state.messageLine = OpenErrorMessage(p.state);
  return err;
}

}  // namespace tbx

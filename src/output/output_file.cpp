#include "output/output_file.h"

#include <algorithm>
#include <cctype>

#include "output/selection_output.h"
#include "output/text_columns.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/fatal.h"
#include "retrieval/extraction.h"
#include "ui/prompt_box.h"

namespace tbx {
namespace {

constexpr int kFileNameHelp = 13;
constexpr int kAnswerLength = 30;

bool SameDosName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

bool HasExtension(std::string_view name) {
  return name.find('.', FileNamePart(name)) != std::string_view::npos;
}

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
                        .maxLength = kAnswerLength};
  return Trimmed(PromptBox(p.machine, p.state, request));
}

// Opens the name for output; a binary format's file is then opened again for binary
// writing, now that it exists and is empty.
int OpenOutput(DosFiles& files, const std::string& name, int number, bool binary) {
  int err = OpenChecked(files, name, number, 1);
  if (err == 0 && binary) {
    CloseFile(files, number);
    err = OpenFile(files, name, number, FileMode::Binary);
  }
  return err;
}

}  // namespace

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
    default:
      return "";
  }
}

bool IsBinaryExtension(std::string_view extension) {
  return extension == ".WKS" || extension == ".WK1" || extension == ".DBF";
}

size_t FileNamePart(std::string_view name) {
  const size_t separator = name.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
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

int AskOutputFile(Program& p, int fileNumber, std::string& name, bool withLabelFile) {
  ProgramState& s = p.state;
  const bool binary = IsBinaryExtension(name);
  s.helpContext = kFileNameHelp;
  std::string answer = AskName(p, binary);
  if (answer.find_first_not_of('\x1b') == std::string::npos) {
    s.messageLine = " ";
    return kOutputCancelled;
  }
  if (answer == "*") {
    if (binary) {
      s.messageLine =
          Tr(s, "PRINTER is not a valid file name here", "L'imprimante ne peut être utilisée ici");
      return kPrinterRefused;
    }
    answer = "LPT" + std::to_string(s.printerPort);
  } else if (!HasExtension(answer)) {
    answer += name;
  }
  int err = withLabelFile && SameDosName(LabelFileName(answer), answer)
                ? failure::kBadFileName
                : OpenOutput(p.machine.files, answer, fileNumber, binary);
  if (err != 0) {
    CloseFile(p.machine.files, fileNumber);
    s.messageLine = OpenErrorMessage(s);
    return err;
  }
  name = answer;
  return kOutputOpened;
}

int OpenLabelFile(Program& p, std::string_view outputName) {
  const int err = OpenChecked(p.machine.files, LabelFileName(outputName), kLabelFile, 1);
  if (err != 0) p.state.messageLine = OpenErrorMessage(p.state);
  return err;
}

}  // namespace tbx

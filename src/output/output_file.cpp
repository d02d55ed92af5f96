#include "output/output_file.h"

#include "formats/text_columns.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "ui/help_topics.h"
#include "ui/prompt_box.h"

namespace tbx {
namespace {

constexpr int kAnswerLength = 30;  // the field's width; a longer path scrolls in it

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

}  // namespace

ReplaceQuestion AskReplace(Program& p) {
  return [&p] {
    const std::string key = PromptBox(p.machine, p.state,
                                      {.promptEnglish = "File exists.  Replace? Y/N? ",
                                       .promptFrench = "Le fichier existe.  Remplacer? O/N? ",
                                       .row = 15,
                                       .col = -1,
                                       .colour = 127,
                                       .maxLength = 1,
                                       .helpTopic = help::kReplaceFile});
    return key == "Y" || key == "O";
  };
}

std::string AskOutputAnswer(Program& p, bool offerPrinter) {
  p.state.helpContext = help::kOutputFileName;
  return AskName(p, !offerPrinter);
}

int ShownOpenResult(ProgramState& s, const Result<void>& opened) {
  if (opened.ok()) return kOutputOpened;
  s.messageLine = opened.error().In(s.uiEnglish);
  switch (opened.error().code) {
    case ErrorCode::kCancelled:
      return kOutputCancelled;
    case ErrorCode::kPrinterRefused:
      return kPrinterRefused;
    case ErrorCode::kOutputFileRefused:
      return kDatabaseFileRefused;
    default:
      return failure::kPathFileAccessError;
  }
}

int AskOutputFile(Program& p, int fileNumber, std::string& name, bool withLabelFile) {
  const std::string answer = AskOutputAnswer(p, !IsBinaryExtension(name));
  return ShownOpenResult(p.state, OpenOutputFile(SessionOf(p), fileNumber, answer, name,
                                                 withLabelFile, ExistingFiles::Ask, AskReplace(p)));
}

}  // namespace tbx

#include "selection/code_file_input.h"

#include "platform/cp437.h"
#include "platform/speaker.h"
#include "selection/geography_selection.h"
#include "ui/area_chooser.h"
#include "ui/help_topics.h"
#include "ui/prompt_box.h"

namespace tbx {
namespace {

constexpr int kNoListTone = 600;
constexpr int kMessageTone = 100;
constexpr int kNameLength = 40;
constexpr int kPromptColour = 14;

std::string AskFileName(AreaListView& v) {
  Program& p = v.program;
  const std::string english = Cp437("Name of file containing Geo Codes ==> ");
  const std::string french = Cp437("Nom du fichier contenant les codes géographiques ==> ");
  std::string answer = PromptBox(p.machine, p.state,
                                 {.promptEnglish = english,
                                  .promptFrench = french,
                                  .row = v.lastRow + 5,
                                  .col = 1,
                                  .colour = kPromptColour,
                                  .maxLength = kNameLength,
                                  .capacity = kPathAnswerLength,
                                  .helpTopic = help::kCodeFileName});
  return answer == std::string(1, static_cast<char>(kEsc)) ? "" : answer;
}

}  // namespace

void StartCodeFileInput(AreaListView& v) {
  Program& p = v.program;
  Machine& m = p.machine;
  AreaChoice choice = AreaChooser(UiOf(p), p.areaChooser,
                                  p.state.uiEnglish ? "MVWGEO.E" : "MVWGEO.F", kCodeInputFile);
  if (choice.fileName.empty()) {
    Sound(m, kNoListTone, 1);
    choice = AreaChooser(UiOf(p), p.areaChooser, "MVWGEO.LST", kCodeInputFile);
  }
  std::string name = choice.fileName;
  if (!name.empty())
    UnmarkAllAreas(p);
  else
    name = AskFileName(v);
  if (!name.empty() && OpenChecked(m.files, name, kCodeInputFile, 0) == 0) v.fileInput = true;
}

std::optional<std::string> NextCodeLine(Program& p) {
  DosFiles& files = p.machine.files;
  while (!AtEndOfFile(files, kCodeInputFile)) {
    std::string line = LineInput(files, kCodeInputFile);
    // A blank line names no area; taken as a code it would only report a failure.
    if (line.find_first_not_of(' ') != std::string::npos) return line;
  }
  CloseFile(files, kCodeInputFile);
  if (!p.state.messageLine.empty()) Sound(p.machine, kMessageTone, 1);
  return std::nullopt;
}

}  // namespace tbx

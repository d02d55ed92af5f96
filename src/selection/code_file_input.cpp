/*
 * Turns a file of codes into a queue of lines held by the view. StartCodeFileInput settles on a
 * name and loads the whole file into codeLines; while fileInput is on, the list's loop takes one
 * line per pass from NextCodeLine instead of waiting for a key. When the lines run out, the queue
 * is reset and the keyboard takes over again.
 */
#include "selection/code_file_input.h"

#include <utility>
#include <vector>

#include "machine/cp437.h"
#include "machine/speaker.h"
#include "session/area_marking.h"
#include "session/code_file.h"
#include "ui/help_topics.h"
#include "ui/area_chooser.h"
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
  // Esc comes back as a one-character answer; as an empty name it makes the caller load nothing.
  return answer == std::string(1, static_cast<char>(kEsc)) ? "" : answer;
}

// Reads the file of codes of a DOS name whole, for the view's file input, which goes on when
// the file is loaded.
void LoadCodeFile(AreaListView& v, const std::string& name) {
  Program& p = v.program;
  Result<std::vector<std::string>> codes = ReadCodeFile(p.definition, name);
  if (!codes.ok()) {
    if (codes.error().code == ErrorCode::kCannotOpenFile) return;  // nothing said
    p.state.messageLine = codes.error().In(p.state.uiEnglish);
    Sound(p.machine, kMessageTone, 1);
    return;
  }
  // Reached only after a successful read, so a failure leaves fileInput off and the list goes on
  // taking keys.
  v.codeLines = std::move(codes.value());
  v.nextCodeLine = 0;
  v.fileInput = true;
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
  // The marks go before the file is read, so they are gone even if loading then fails.
  if (!name.empty())
    UnmarkAllAreas(DataOf(p));
  else
    name = AskFileName(v);
  if (!name.empty()) LoadCodeFile(v, name);
}

std::optional<std::string> NextCodeLine(AreaListView& v) {
  if (v.nextCodeLine < v.codeLines.size()) return v.codeLines[v.nextCodeLine++];
  v.codeLines.clear();
  v.nextCodeLine = 0;
  v.fileInput = false;
  // Codes not found during the load leave their message without a sound, so one tone here covers
  // them all.
  if (!v.program.state.messageLine.empty()) Sound(v.program.machine, kMessageTone, 1);
  return std::nullopt;
}

}  // namespace tbx

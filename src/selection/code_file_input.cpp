#include "selection/code_file_input.h"

#include <algorithm>
#include <vector>

#include "host/bounded_file.h"
#include "machine/cp437.h"
#include "machine/dos_path.h"
#include "machine/speaker.h"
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

// The lines of a text, ended by CR LF, LF or CR as a line of a sequential file is.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The characters of a line compared with a code: all but trailing blanks, the "-" of the
// unmark form and the "*" of the prefix form.
size_t CodeLength(const std::string& line) {
  const size_t kept = line.find_last_not_of(' ') + 1;  // 0 for a blank line
  return kept - (line.starts_with('-') ? 1 : 0) - (line.find('*') < kept ? 1 : 0);
}

std::string LongLineMessage(const ProgramState& s, size_t line, const std::string& name,
                            size_t width) {
  const std::string number = std::to_string(line), chars = std::to_string(width);
  if (s.uiEnglish)
    return "Line " + number + " of " + name + " is longer than a code (" + chars + " characters)";
  return "La ligne " + number + " de " + name + Cp437(" dépasse la longueur d'un code (") + chars +
         Cp437(" caractères)");
}

CodeFileLoad Refuse(Program& p, CodeFileLoad why, const std::string& message) {
  p.state.messageLine = message;
  Sound(p.machine, kMessageTone, 1);
  return why;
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
  if (!name.empty()) LoadCodeFile(v, name);
}

CodeFileLoad LoadCodeFile(AreaListView& v, const std::string& name) {
  Program& p = v.program;
  const std::string path = ResolveHostPath(name);
  const BoundedFile file = path.empty() ? BoundedFile{} : ReadBoundedFile(path, kScriptSizeLimit);
  if (file.outcome == FileReadOutcome::kCannotOpen) return CodeFileLoad::kNotOpened;
  if (file.outcome != FileReadOutcome::kRead)
    return Refuse(p, CodeFileLoad::kUnreadable,
                  name + " " + FileReadProblem(file.outcome, kScriptSizeLimit, p.state.uiEnglish));
  std::vector<std::string> lines = Lines(file.text);
  const size_t width = static_cast<size_t>(std::max<int>(p.definition.codeWidth, 0));
  for (size_t n = 0; n < lines.size(); ++n)
    if (CodeLength(lines[n]) > width)
      return Refuse(p, CodeFileLoad::kLineTooLong, LongLineMessage(p.state, n + 1, name, width));
  v.codeLines = std::move(lines);
  v.nextCodeLine = 0;
  v.fileInput = true;
  return CodeFileLoad::kLoaded;
}

std::optional<std::string> NextCodeLine(AreaListView& v) {
  while (v.nextCodeLine < v.codeLines.size()) {
    const std::string& line = v.codeLines[v.nextCodeLine++];
    // A blank line names no area; taken as a code it would only report a failure.
    if (line.find_first_not_of(' ') != std::string::npos) return line;
  }
  v.codeLines.clear();
  v.nextCodeLine = 0;
  v.fileInput = false;
  if (!v.program.state.messageLine.empty()) Sound(v.program.machine, kMessageTone, 1);
  return std::nullopt;
}

}  // namespace tbx

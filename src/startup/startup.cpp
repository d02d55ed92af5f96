#include "startup/startup.h"

#include <cstdlib>
#include <string>

#include "machine/cp437.h"
#include "machine/fatal.h"
#include "machine/keyboard.h"
#include "machine/screen_mode.h"
#include "menus/data_path_prompt.h"
#include "menus/main_menu.h"
#include "session/open_database.h"
#include "startup/title_screen.h"
#include "ui/help_viewer.h"
#include "ui/palette.h"
#include "ui/text_file_viewer.h"

namespace tbx {
namespace {

constexpr int kLanguageTimeoutSeconds = 10;

// The title screen in the graphics mode found, else a cleared text screen; then the banner's
// colours: in mode 12 a deeper blue than the title's.
void ShowTitle(Program& p) {
  Machine& m = p.machine;
  const int mode = p.state.screenMode;
  if (mode > 0) {
    TitleScreen(m, mode, 15, 4, 1);
  } else {
    SetScreenModeChecked(m, 0);
    SetColour(m.screen, 7, 0);
    ClearScreen(m.screen);
  }
  if (mode == 12) {
    SetPaletteEntry(m.graphics, 0, {0, 0, 42});
    SetColour(m.screen, 7);
  }
  if (mode == 9) SetColour(m.screen, 7, 1);
}

// Written over the title screen, or on the cleared text screen.
void ShowBanner(Program& p) {
  TextScreen& screen = p.machine.screen;
  const bool coloured = palette::ShowsColours(p.state.screenMode);
  auto part = [&](const char* text, int colour) {
    if (coloured) SetColour(screen, colour);
    Print(screen, text);
  };
  Locate(screen, 4, 40);
  part("TBX", 15);
  part((std::string(" version ") + kProgramVersion).c_str(), 7);
  EndLine(screen);
  Locate(screen, 5, 40);
  part("Utilitaire ", 7);
  part("ORIOLE", 15);
  part(" Utility", 7);
}

// The key that answered the prompt, or "" when the wait ran out.
Key WaitForLanguageKey(Machine& m) {
  return WaitForKey(m, kEnter, kLanguageTimeoutSeconds * 1000).key;
}

void SetLanguage(ProgramState& s, char key) {
  s.uiEnglish = !(key == 'F' || key == 'f');
  s.textEnglish = s.uiEnglish;
}

// A data path without databases ends the program, its message on the screen and left for
// after the terminal is given back.
void OpenStartingDataPath(Program& p) {
  SetScreenModeChecked(p.machine, 0);
  SetColour(p.machine.screen, 7, 0);
  ClearScreen(p.machine.screen);
  const Result<void> opened = OpenDataPath(SessionOf(p));
  p.state.messageLine.clear();  // nothing the prompt left (no help there) waits for a menu
  if (opened.ok()) return;
  const std::string& message = opened.error().In(p.state.uiEnglish);
  SetColour(p.machine.screen, 12, 0);
  PrintLine(p.machine.screen, message);
  SetColour(p.machine.screen, 7, 0);
  throw FatalError{0, message};
}

// TBX_ENCODING=utf-8 (or utf8, in any case) has the text outputs written in UTF-8.
bool Utf8Requested(const char* setting) {
  const std::string value = UpperAscii(setting ? setting : "");
  return value == "UTF-8" || value == "UTF8";
}

}  // namespace

int ProbeScreenMode(Machine& m, bool noVga) {
  for (int mode : {12, 9, 2}) {
    if (mode == 12 && noVga) continue;
    if (SetScreenModeChecked(m, mode) == 0) return mode;
  }
  return 0;
}

bool AskLanguage(Program& p) {
  TextScreen& screen = p.machine.screen;
  const bool coloured = palette::ShowsColours(p.state.screenMode);
  const int row = p.state.screenMode == 12 ? 24 : 20;
  Locate(screen, row, 12);
  if (coloured) SetColour(screen, 14);
  Print(screen, Cp437("English / Français? E/F?  "));
  ShowCursor(screen, true);
  Key key = WaitForLanguageKey(p.machine);
  ShowCursor(screen, false);
  if (key == CharKey(kEsc)) return false;
  bool printable = key.size() == 1 && static_cast<uint8_t>(key[0]) >= 32;
  SetLanguage(p.state, printable ? key[0] : 'E');
  if (coloured) SetColour(screen, 7);
  // no key, Enter, or a key with nothing to show echoes the English it stands for
  PrintLine(screen, printable ? key : "E");
  Locate(screen, screen.cursorRow, 12);
  return true;
}

StartupResult StartUp(Program& p, std::string_view commandTail) {
  Machine& m = p.machine;
  InstallHelpKey(UiOf(p));
  p.state.printerPort = 1;
  if (const char* preset = std::getenv("TBX_DATA_DIR")) p.state.presetDataDir = preset;
  if (const char* provenance = std::getenv("TBX_PROVENANCE"))
    p.state.writeProvenance = std::string_view(provenance) == "1";
  // The environment's choice, unless the command line has already made it.
  p.state.utf8Text = p.state.utf8Text || Utf8Requested(std::getenv("TBX_ENCODING"));
  p.state.mousePresent = ResetMouse(m);
  CommandTail tail = ParseCommandTail(commandTail);
  p.state.screenMode = static_cast<int16_t>(ProbeScreenMode(m, tail.noVga));
  if (tail.languageSwitch) {
    p.state.languageOnCommandLine = true;
    SetLanguage(p.state, tail.languageKey);
    SetScreenModeChecked(m, 0);
    ClearScreen(m.screen);
  } else {
    ShowTitle(p);
    ShowBanner(p);
    if (!AskLanguage(p)) return StartupResult::Quit;
  }
  AskDataPath(p);
  OpenStartingDataPath(p);
  ClearScreen(m.screen);
  ShowProductFile(UiOf(p), TextFileEnd::WaitForKey);
  ShowTextFile(UiOf(p), TextFileEnd::WaitForKey, p.state.dataPath + kMessageFile);
  return StartupResult::Continue;
}

int RunTbx(Program& p, std::string_view commandTail) {
  switch (StartUp(p, commandTail)) {
    case StartupResult::Quit:
      return 0;
    case StartupResult::Continue:
      break;
  }
  p.machine.files.utf8Text = p.state.utf8Text;  // as the environment and command line left it
  RunMainMenu(p);
  return 0;
}

}  // namespace tbx

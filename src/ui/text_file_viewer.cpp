/*
 * Shows a text file page by page on the 25-row screen, the product description and the message
 * file included. The public functions choose the name, the ending and whether F1 gives help;
 * ShowPages then opens the file, prints it line by line and stops at Pause after each full page. A
 * file that cannot be opened yields false before a page is drawn.
 */
#include "ui/text_file_viewer.h"

#include <string_view>

#include "core/file_numbers.h"
#include "machine/dos_path.h"
#include "machine/keyboard.h"
#include "machine/keys.h"
#include "ui/help_viewer.h"
#include "ui/palette.h"

namespace tbx {
namespace {

constexpr int kFirstTextRow = 2;
constexpr int kLastTextRow = 23;
constexpr size_t kShownWidth = 78;

// The name without its drive and folders.
std::string_view FileName(std::string_view name) {
  return name.substr(FileNamePart(name));
}

// Only the file name itself decides: a folder such as D:\CD.1\ or ~/.local/ still gets the
// language's extension on the name inside it.
bool HasExtension(const std::string& name) {
  return FileName(name).find('.') != std::string_view::npos;
}

void SetShownColour(const UiContext& ui, int foreground, int background) {
  if (palette::ShowsColours(ui.state.screenMode))
    SetColour(ui.machine.screen, foreground, background);
}

void StartPage(const UiContext& ui, int background) {
  SetShownColour(ui, 7, background);
  ClearScreen(ui.machine.screen);
  EndLine(ui.machine.screen);
}

// Pages that take F1 for help say so on the pause line.
enum class HelpKey { None, Offered };

void Pause(const UiContext& ui, HelpKey help) {
  TextScreen& screen = ui.machine.screen;
  Locate(screen, 25, 1);
  SetShownColour(ui, 10, 0);
  Print(screen, Tr(ui.state, "Press any key to continue", "Presser une touche pour continuer"));
  if (help == HelpKey::Offered) Print(screen, Tr(ui.state, "   F1 = Help", "   F1 = Aide"));
  // The key is read before help is tested, so a page without help takes F1 like any other key;
  // with help, F1 shows it and the wait goes on.
  while (ReadKey(ui.machine, kEnter).key == ExtendedKey(scan::kF1) && help == HelpKey::Offered)
    ShowHelp(ui);
  SetShownColour(ui, 7, 0);
}

bool ShowPages(const UiContext& ui, TextFileEnd end, const std::string& name, HelpKey help) {
  DosFiles& files = ui.machine.files;
  if (OpenChecked(files, TextFileName(name, ui.state.uiEnglish), kWorkFile, 0) != 0) return false;
  TextScreen& screen = ui.machine.screen;
  // only the first page of the product description stands on blue
  StartPage(ui, FileName(name).find(kProductFile) != std::string_view::npos ? 1 : 0);
  int row = kFirstTextRow;
  while (!AtEndOfFile(files, kWorkFile)) {
    // Two blanks of margin and 78 characters make 80 columns; the rest of a longer line is
    // dropped.
    PrintLine(screen, "  " + LineInput(files, kWorkFile).substr(0, kShownWidth));
    if (++row > kLastTextRow) {
      row = kFirstTextRow;
      Pause(ui, help);
      StartPage(ui, 0);
    }
  }
  CloseFile(files, kWorkFile);
  if (end == TextFileEnd::WaitForKey) {
    Pause(ui, help);
    ClearScreen(screen);
    return true;
  }
  // With no final wait the last page stays up: only the pause row is blanked, and the cursor is
  // left on row 24.
  ClearRows(screen, 25, 25, palette::kPlain);
  Locate(screen, 24, 1);
  return true;
}

}  // namespace

std::string TextFileName(const std::string& name, bool uiEnglish) {
  // NOTES becomes NOTES.E or NOTES.F, while NOTES.TXT is kept as given.
  if (HasExtension(name)) return name;
  return name + (uiEnglish ? ".E" : ".F");
}

bool ShowTextFile(const UiContext& ui, TextFileEnd end, const std::string& name) {
  return ShowPages(ui, end, name, HelpKey::None);
}

bool ShowProductFile(const UiContext& ui, TextFileEnd end) {
  return ShowTextFile(ui, end, ui.state.dataPath + kProductFile);
}

bool ShowProductPages(const UiContext& ui) {
  // The calls stay separate because joining them with || would skip the message file once the
  // product file had been shown.
  const bool product =
      ShowPages(ui, TextFileEnd::WaitForKey, ui.state.dataPath + kProductFile, HelpKey::Offered);
  const bool message =
      ShowPages(ui, TextFileEnd::WaitForKey, ui.state.dataPath + kMessageFile, HelpKey::Offered);
  return product || message;
}

}  // namespace tbx

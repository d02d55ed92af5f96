#include "ui/popup_menu.h"

#include <malloc.h>

#include <algorithm>
#include <fstream>

#include "machine/keyboard.h"
#include "machine/speaker.h"
#include "ui/box.h"
#include "ui/help_viewer.h"
#include "ui/palette.h"

namespace tbx {
namespace {

constexpr int kMessageRow = 25;
constexpr uint8_t kHotLetterColour = 14;

struct MenuBox {
  const std::vector<std::string>& items;
  std::string_view hotLetters;
  int row;
  int col;
  int width;       // inner width, between the two side lines
  int background;  // of the box; a monochrome run uses grey
  uint8_t boxAttr;
};

char Upper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = Upper(ch);
  return upper;
}

int LastItem(const MenuBox& box) {
  return static_cast<int>(box.items.size()) - 1;
}

// The column of item k's hot letter, or 0 when the item shows none.
int HotLetterColumn(const MenuBox& box, int k) {
  if (k >= static_cast<int>(box.hotLetters.size())) return 0;
  size_t p = box.items[k].find(box.hotLetters[k]);
  return p == std::string::npos ? 0 : box.col + 1 + static_cast<int>(p);
}

void DrawItem(TextScreen& screen, const MenuBox& box, int k, bool highlighted) {
  const int row = box.row + 1 + k;
  std::string line = box.items[k];
  line.resize(box.width, ' ');
  WriteAt(screen, row, box.col + 1, line, highlighted ? palette::kHighlight : box.boxAttr);
  if (int col = HotLetterColumn(box, k))
    PaintAttr(screen, row, col, col, MakeAttr(kHotLetterColour, highlighted ? 0 : box.background));
}

void DrawMenuBox(TextScreen& screen, const MenuBox& box, std::string_view title) {
  DrawBox(screen, {.top = box.row,
                   .left = box.col,
                   .width = box.width,
                   .height = LastItem(box) + 1,
                   .attr = box.boxAttr});
  DrawBoxTitle(screen, box.row, box.col + (box.width - static_cast<int>(title.size())) / 2, title,
               kDoubleJoins, box.boxAttr, box.boxAttr);
  for (int k = 0; k <= LastItem(box); ++k) DrawItem(screen, box, k, false);
}

void ClearMessageRow(TextScreen& screen) {
  WriteAt(screen, kMessageRow, 1, std::string(79, ' '), palette::kPlain);
}

// A message that starts in capitals or blanks reads as news and stands still; one that starts
// in lower case asks the user to do something first, and blinks.
uint8_t MessageAttr(const std::string& message) {
  std::string lead = message.substr(0, 4);
  return lead == UpperCased(lead) ? MakeAttr(4, 3) : MakeAttr(20, 3);
}

void DrawMessage(TextScreen& screen, const std::string& message) {
  ClearMessageRow(screen);
  int col = std::max(1, 40 - static_cast<int>(message.size()) / 2);
  WriteAt(screen, kMessageRow, col, message, MessageAttr(message));
}

// The figure after a "Name:" line of /proc/meminfo (kilobytes), or 0 when it cannot be read.
long MemInfoKilobytes(const std::string& name) {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with(name + ":")) return std::stol(line.substr(name.size() + 1));
  return 0;
}

// Two free-memory figures for the curious: the bytes the heap holds free for new strings,
// and the memory the system still has available, in kilobytes so the figure fits the row.
void ShowMemoryFigures(TextScreen& screen) {
  const std::string figures[] = {
      "Strsp = " + std::to_string(mallinfo2().fordblks),
      "Fresp = " + std::to_string(MemInfoKilobytes("MemAvailable")),
  };
  for (int i = 0; i < 2; ++i) {
    Locate(screen, 2 + i, 64);
    PrintLine(screen, figures[i]);
  }
}

// The item whose hot letter the key is, or -1.
int HotLetterItem(const MenuBox& box, const Key& key) {
  size_t p = UpperCased(box.hotLetters).find(Upper(key[0]));
  return p != std::string::npos && static_cast<int>(p) <= LastItem(box) ? static_cast<int>(p) : -1;
}

MenuBox LayOut(const UiContext& ui, const MenuTexts& menu, const MenuPlace& place) {
  int width = static_cast<int>(menu.title.size()) + 2;
  for (const std::string& item : menu.items) width = std::max(width, static_cast<int>(item.size()));
  const int background = palette::IsMonochrome(ui.state.screenMode) ? 7 : place.background;
  return {menu.items, menu.hotLetters,        place.row, place.col, width,
          background, MakeAttr(0, background)};
}

}  // namespace

MenuTexts InLanguage(const ProgramState& state, const MenuDescription& menu) {
  MenuTexts texts{Tr(state, menu.title), Tr(state, menu.hotLetters), {}};
  for (const BilingualText& item : menu.items) texts.items.push_back(Tr(state, item));
  return texts;
}

PopupMenuResult PopupMenu(const UiContext& ui, const MenuDescription& menu,
                          const MenuPlace& place) {
  return PopupMenu(ui, InLanguage(ui.state, menu), place, ui.state.messageLine);
}

PopupMenuResult PopupMenu(const UiContext& ui, const MenuTexts& menu, const MenuPlace& place,
                          std::string& message) {
  TextScreen& screen = ui.machine.screen;
  ShowCursor(screen, false);
  const int16_t screenTopic = ui.state.helpContext;
  if (place.helpTopic != 0) ui.state.helpContext = place.helpTopic;
  const MenuBox box = LayOut(ui, menu, place);
  DrawMenuBox(screen, box, menu.title);
  // Only the message shown here goes with the first key: one that help leaves while the menu
  // is open (no help file, no topic) is for the next menu's message row.
  bool messageShown = !message.empty();
  if (messageShown) {
    DrawMessage(screen, message);
    Sound(ui.machine, 100, 1);
  }
  int highlighted = place.current > LastItem(box) || place.current < 0 ? 0 : place.current;
  DrawItem(screen, box, highlighted, true);
  auto moveTo = [&](int item) {
    DrawItem(screen, box, highlighted, false);
    highlighted = item;
    DrawItem(screen, box, highlighted, true);
  };
  PopupMenuResult result;
  while (true) {
    Key key = ReadKey(ui.machine, kEnter).key;
    if (messageShown) {
      ClearMessageRow(screen);
      message.clear();
      messageShown = false;
    }
    if (!IsExtended(key)) {
      if (key == CharKey(kEnter) || key == CharKey(' ') || key == CharKey(kEsc)) {
        result.escaped = key == CharKey(kEsc);
        result.chosen = static_cast<int16_t>(highlighted);
        break;
      }
      if (int item = HotLetterItem(box, key); item >= 0) {
        moveTo(item);
        result.chosen = static_cast<int16_t>(item);
        break;
      }
      continue;
    }
    const uint8_t s = ScanCode(key);
    if (s == scan::kF1 || s == scan::kAltH) ShowHelp(ui);  // Alt+H goes on below
    if (s == scan::kAltD) {
      ShowMemoryFigures(screen);
    } else if (s == scan::kDown && highlighted < LastItem(box)) {
      moveTo(highlighted + 1);
    } else if (s == scan::kUp && highlighted > 0) {
      moveTo(highlighted - 1);
    } else if ((s == scan::kLeft || s == scan::kRight || s <= scan::kAltM) && place.row <= 2) {
      result.lastKey = key;
      break;
    }
  }
  ShowCursor(screen, true);
  ui.state.helpContext = screenTopic;
  return result;
}

}  // namespace tbx

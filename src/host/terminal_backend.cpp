#include "host/terminal_backend.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>

#include "host/block_picture.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "machine/fatal.h"
#include "host/sixel.h"

namespace tbx {
namespace {

constexpr const char* kMouseOn = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
constexpr int kUnitsPerCell = 8;
constexpr int kTerminalPauseMs = 1;
constexpr int kAnswerWaitMs = 300;  // for the device attributes

// What the signal handlers need, set up before any of them can run. Handlers only write these
// bytes, modes and files back or raise a flag; everything else happens in the input loop.
volatile sig_atomic_t terminalTaken = 0;
// While the terminal is ours, standard error (a library's complaint) goes to a file of its
// own rather than over the screen, and is written out when the terminal is given back.
volatile sig_atomic_t heldStderr = -1;   // that file; -1 while standard error is the shell's
volatile sig_atomic_t shellStderr = -1;  // the shell's standard error meanwhile
volatile sig_atomic_t resizePending = 0;
volatile sig_atomic_t stopPending = 0;      // Ctrl+Z
volatile sig_atomic_t continuePending = 0;  // continued after a stop
termios shellModes;
char resetText[512];
size_t resetLength = 0;
TerminalBackend* liveBackend = nullptr;  // for the atexit hook

void WriteAll(const char* text, size_t length, int fd = STDOUT_FILENO) {
  while (length > 0) {
    ssize_t n = write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void WriteAll(const std::string& text) {
  WriteAll(text.data(), text.size());
}

extern "C" void OnResize(int) {
  resizePending = 1;
}

extern "C" void OnStop(int) {
  stopPending = 1;
}

extern "C" void OnContinue(int) {
  continuePending = 1;
}

// The signals the input loop follows, each by its flag.
struct LoopSignal {
  int sig;
  void (*handler)(int);
};
constexpr LoopSignal kLoopSignals[] = {
    {SIGWINCH, OnResize}, {SIGTSTP, OnStop}, {SIGCONT, OnContinue}};

bool LoopSignalPending() {
  return resizePending || stopPending || continuePending;
}

// Standard error goes to a file of its own; without one it stays as it is.
void HoldStderr() {
  const int held = memfd_create("tbx-stderr", MFD_CLOEXEC);
  const int shell = held < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (shell < 0 || dup2(held, STDERR_FILENO) < 0) {
    if (held >= 0) close(held);
    if (shell >= 0) close(shell);
    return;
  }
  shellStderr = shell;
  heldStderr = held;
}

// Standard error back as the shell had it, with what it was given meanwhile. Safe in a signal
// handler.
void ReleaseStderr() {
  const int held = heldStderr;
  if (held < 0) return;
  heldStderr = -1;
  dup2(shellStderr, STDERR_FILENO);
  close(shellStderr);
  char chunk[512];
  lseek(held, 0, SEEK_SET);
  for (ssize_t n; (n = read(held, chunk, sizeof chunk)) > 0;)
    WriteAll(chunk, static_cast<size_t>(n), STDERR_FILENO);
  close(held);
}

// Before a signal ends the program: the terminal as the shell had it, then standard error.
void GiveBackOnSignal() {
  if (terminalTaken) {
    WriteAll(resetText, resetLength);
    tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
  }
  ReleaseStderr();
}

// SA_RESTART: a resize or a stop in the middle of a write to a slow print command, or of the
// wait for it to end, must not fail that write. The wait for input uses ppoll, which a signal
// still interrupts, so a resize or Ctrl+Z is seen at once.
void SetHandler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void InstallSignalHandlers() {
  RemoveReplacementsOnSignal(GiveBackOnSignal);
  for (const LoopSignal& s : kLoopSignals) SetHandler(s.sig, s.handler);
}

// A signal that ends the program still removes the pending replacements.
void RemoveSignalHandlers() {
  RemoveReplacementsOnSignal();
  for (const LoopSignal& s : kLoopSignals) SetHandler(s.sig, SIG_DFL);
}

// Stops the way Ctrl+Z stops a program that does not catch it, and returns once continued
// (at once in an orphaned process group, which the system does not stop).
void StopProcess() {
  SetHandler(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  SetHandler(SIGTSTP, OnStop);
}

// A capability of the terminal that is a string; nullptr when the terminal has none.
const char* StringCapability(const char* name) {
  const char* text = tigetstr(name);
  return text == reinterpret_cast<const char*>(-1) ? nullptr : text;
}

void AppendCapability(std::string& out, const char* name) {
  if (const char* text = StringCapability(name)) out += text;
}

// A terminal that cannot move its cursor (TERM=dumb) would show every screen on one line.
bool CanPlaceCursor() {
  return StringCapability("cup") != nullptr;
}

// The bytes that put the terminal back as the shell had it: mouse reports off, attributes
// reset, cursor shown, main screen back.
void PrepareResetText() {
  std::string text = kMouseOff;
  AppendCapability(text, "sgr0");
  AppendCapability(text, "cnorm");
  AppendCapability(text, "rmcup");
  resetLength = std::min(text.size(), sizeof resetText);
  std::memcpy(resetText, text.data(), resetLength);
}

// Ctrl+S and Ctrl+Q are keys here, not flow control.
void DisableFlowControl() {
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~(IXON | IXOFF);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

// CGA colours are blue 1, green 2, red 4; curses has red 1, green 2, blue 4.
short CursesColour(int cga) {
  return static_cast<short>((cga & 8) | (cga & 2) | ((cga & 1) << 2) | ((cga & 4) >> 2));
}

bool SixteenColours() {
  return COLORS >= 16 && COLOR_PAIRS > 16 * 8;
}

// One pair per foreground and background; on 8-colour terminals bright foregrounds share the
// pair of their dark colour and black on black is pair 0, the default colours.
short PairNumber(int fg, int bg) {
  if (SixteenColours()) return static_cast<short>(1 + fg + 16 * bg);
  return static_cast<short>((fg & 7) + 8 * bg);
}

void InitColourPairs() {
  if (!has_colors() || start_color() == ERR) return;
  if (!SixteenColours()) assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  int foregrounds = SixteenColours() ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < foregrounds; ++fg)
      if (short pair = PairNumber(fg, bg); pair > 0 && pair < COLOR_PAIRS)
        init_pair(pair, CursesColour(fg), CursesColour(bg));
}

// What the terminal shows for each CP437 byte: its glyph where the locale's character set has
// one for it, else its ASCII stand-in (a locale such as C has no frames and no accents: written
// anyway, they would not be drawn at all).
std::array<wchar_t, 256> shownGlyphs{};

void ChooseGlyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    const auto glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(byte)));
    char encoded[MB_LEN_MAX];
    std::mbstate_t state{};
    const bool shown = std::wcrtomb(encoded, glyph, &state) != static_cast<size_t>(-1);
    shownGlyphs[byte] = shown ? glyph : Cp437ToAscii(static_cast<uint8_t>(byte));
  }
  shownGlyphs[0] = shownGlyphs[255] = L' ';
}

void DrawCell(int row, int col, Cell cell) {
  int fg = cell.attr & 15;
  int bg = (cell.attr >> 4) & 7;
  attr_t attrs = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
  short pair = 0;
  if (has_colors()) {
    pair = PairNumber(fg, bg);
    if (fg >= 8 && !SixteenColours()) attrs |= A_BOLD;
  } else {
    if (fg >= 8) attrs |= A_BOLD;
    if (bg != 0) attrs |= A_REVERSE;
  }
  wchar_t text[2] = {shownGlyphs[cell.ch], 0};
  cchar_t shown;
  setcchar(&shown, text, attrs, pair, nullptr);
  mvadd_wch(row, col, &shown);  // the bottom-right cell reports an error yet is drawn
}

// The colours of the text screen nearest a palette colour, among the first eight or all
// sixteen.
int NearestTextColour(Rgb6 c, int count) {
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < count; ++i) {
    const Rgb6 d = DefaultColour(i);
    const int distance = (c.red - d.red) * (c.red - d.red) +
                         (c.green - d.green) * (c.green - d.green) +
                         (c.blue - d.blue) * (c.blue - d.blue);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// A 256-colour terminal shows a colour of the text screen as the text screen does, and any
// other from its colour cube.
short RichColour(Rgb6 c) {
  const int text = NearestTextColour(c, 16);
  if (DefaultColour(text) == c) return CursesColour(text);
  auto level = [](uint8_t sixBits) {
    constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
    const int v = sixBits * 255 / 63;
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
    return best;
  };
  return static_cast<short>(16 + 36 * level(c.red) + 6 * level(c.green) + level(c.blue));
}

// The colours of a character written straight to the terminal, as its pair would give them
// (rich: the picture has pairs of its own colours).
std::string TextColours(PictureCell cell, bool rich) {
  if (rich)
    return "\033[38;5;" + std::to_string(RichColour(cell.foreground)) + ";48;5;" +
           std::to_string(RichColour(cell.background)) + "m";
  const int fg = CursesColour(NearestTextColour(cell.foreground, 16));
  const int bg = CursesColour(NearestTextColour(cell.background, 8));
  return "\033[" + std::to_string(fg < 8 ? 30 + fg : 90 + fg - 8) + ";" + std::to_string(40 + bg) +
         "m";
}

// The line editor shows insert mode as a taller cursor (two scan lines against one).
void PlaceCursor(const TextScreen& s) {
  if (!s.cursorVisible) {
    curs_set(0);
    return;
  }
  move(s.cursorRow - 1, s.cursorCol - 1);
  curs_set(s.cursorStop > s.cursorStart ? 2 : 1);
}

void RingBell(Speaker& speaker) {
  if (speaker.log.size() > speaker.announced && !std::getenv("TBX_QUIET")) beep();
  speaker.announced = speaker.log.size();
}

bool TerminalTooSmall(int rows) {
  return LINES < rows || COLS < kScreenColumns;
}

int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits for a byte on stdin, a signal of the loop or the time-out (negative: no limit). Those
// signals are held off between the check of their flags and the wait, so none slips through
// unseen. Returns > 0 when bytes are waiting, 0 on time-out or signal.
int WaitForBytes(int timeoutMs) {
  sigset_t loop, before;
  sigemptyset(&loop);
  for (const LoopSignal& s : kLoopSignals) sigaddset(&loop, s.sig);
  sigprocmask(SIG_BLOCK, &loop, &before);
  int ready = 0;
  if (!LoopSignalPending()) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    sigset_t during = before;
    for (const LoopSignal& s : kLoopSignals) sigdelset(&during, s.sig);
    ready = ppoll(&fd, 1, timeoutMs < 0 ? nullptr : &limit, &during);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return ready > 0 ? ready : 0;
}

void GiveTerminalBack() {
  if (!terminalTaken) return;
  WriteAll(kMouseOff, std::strlen(kMouseOff));
  curs_set(1);
  endwin();
  terminalTaken = 0;
  ReleaseStderr();
}

void GiveBackAtExit() {
  if (liveBackend) liveBackend->Suspend();
}

}  // namespace

TerminalBackend::TerminalBackend() {
  std::setlocale(LC_ALL, "");
  ChooseGlyphs();
  tcgetattr(STDIN_FILENO, &shellModes);
  InstallSignalHandlers();  // before ncurses starts, so it keeps these rather than its own
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen || !CanPlaceCursor()) {
    if (screen) {
      endwin();
      delscreen(screen);
    }
    RemoveSignalHandlers();
    throw UnusableTerminal{};
  }
  cbreak();  // not raw: Ctrl+C still interrupts
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // sequences are decoded here, from the raw bytes
  DisableFlowControl();
  InitColourPairs();
  PrepareResetText();
  static bool hooked = false;
  if (!hooked) std::atexit(GiveBackAtExit);
  hooked = true;
  liveBackend = this;
  HoldStderr();
  terminalTaken = 1;
  active = true;
  sixels = AskForSixels();
  if (HasMouse()) WriteAll(kMouseOn, std::strlen(kMouseOn));
}

// A terminal that answers the device attributes says whether it draws sixels. The answer is
// waited for a moment, keys typed meanwhile kept; one that comes later is taken out of the
// input when it comes.
bool TerminalBackend::AskForSixels() {
  const SixelSetting setting = SixelSettingOf(std::getenv("TBX_SIXEL"));
  if (setting != SixelSetting::kAsk) return setting == SixelSetting::kOn;
  WriteAll(std::string(kDeviceAttributesRequest));
  std::string bytes;
  const int64_t deadline = MonotonicMs() + kAnswerWaitMs;
  while (!AnswerComplete(bytes) && MonotonicMs() < deadline) {
    if (WaitForBytes(static_cast<int>(deadline - MonotonicMs())) <= 0) continue;
    char chunk[256];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) bytes.append(chunk, static_cast<size_t>(n));
  }
  const std::string answer = TakeAnswer(bytes);
  answerPending = answer.empty();
  for (const TerminalEvent& e : DecodeTerminalInput(decoder, bytes)) queued.push_back(e);
  return AnswerHasSixel(answer);
}

TerminalBackend::~TerminalBackend() {
  Suspend();
  liveBackend = nullptr;
  RemoveSignalHandlers();
}

namespace {

// A graphics screen takes the rows of its mode's text grid.
int RowsShown(const Machine& m) {
  return m.videoMode != 0 ? m.graphics.textRows : m.screen.rows;
}

}  // namespace

void TerminalBackend::Present(Machine& m) {
  if (!active) return;
  FollowSignals();
  while (TerminalTooSmall(RowsShown(m))) WaitForBiggerTerminal(RowsShown(m));
  bool pictureDrawn = false;
  std::vector<PictureCell> picture;
  if (m.videoMode != 0) {
    picture = BlockPicture(m.graphics);
    pictureDrawn = DrawPicture(picture);
  } else {
    DrawScreen(m.screen);
  }
  PlaceCursor(m.screen);
  refresh();
  if (sixels && pictureDrawn) DrawSixels(m.graphics, picture);
  RingBell(m.speaker);
  pictures.Record(m.videoMode, m.graphics);
}

void TerminalBackend::FollowSignals() {
  FollowJobControl();
  if (resizePending) FollowTerminalSize();
}

// Ctrl+Z gives the terminal back as on exit and stops the program. Continued, after that or
// after a stop from elsewhere (the shell has had the terminal meanwhile, its modes and its
// screen), the program takes the terminal again and paints the whole screen.
void TerminalBackend::FollowJobControl() {
  if (!stopPending && !continuePending) return;
  bool stop = stopPending;
  stopPending = 0;
  Suspend();
  if (stop) StopProcess();
  continuePending = 0;
  Resume();
}

void TerminalBackend::FollowTerminalSize() {
  resizePending = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  shadowRows = 0;
  pictureShadow.clear();
  clearok(curscr, TRUE);
}

// Asks the terminal once to grow, then says what is needed until the user makes it so.
// Keys typed meanwhile are thrown away: their screen cannot be seen.
void TerminalBackend::WaitForBiggerTerminal(int rows) {
  if (!askedToGrow) {
    askedToGrow = true;
    refresh();
    WriteAll("\033[8;" + std::to_string(rows) + ";80t");
  }
  std::string notice =
      "The terminal must be at least 80 columns by " + std::to_string(rows) + " rows";
  erase();
  mvaddstr(0, 0, notice.c_str());
  curs_set(0);
  refresh();
  shadowRows = 0;
  pictureShadow.clear();
  while (!LoopSignalPending()) {
    if (WaitForBytes(-1) > 0) ReadInput();
  }
  queued.clear();
  FollowSignals();
}

void TerminalBackend::DrawScreen(const TextScreen& s) {
  bool full = shadowRows != s.rows;
  pictureShadow.clear();
  if (full) erase();
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < kScreenColumns; ++col) {
      size_t i = static_cast<size_t>(row * kScreenColumns + col);
      if (!full && shadow[i] == s.cells[i]) continue;
      DrawCell(row, col, s.cells[i]);
      shadow[i] = s.cells[i];
    }
  shadowRows = s.rows;
}

// A screen drawn whole makes its colour pairs afresh, and so does one that might find too few
// left: a palette of sixteen colours needs at most 256.
bool TerminalBackend::DrawPicture(const std::vector<PictureCell>& cells) {
  const int pairsLeft =
      std::min(COLOR_PAIRS, 32767) - kFirstPicturePair - static_cast<int>(picturePairs.size());
  const bool full =
      pictureShadow.size() != cells.size() || (RichPictureColours() && pairsLeft < 256);
  if (full) {
    erase();
    pictureShadow.assign(cells.size(), PictureCell{});
    picturePairs.clear();
  }
  shadowRows = 0;  // the text screen is drawn whole when it comes back
  bool drawn = full;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!full && pictureShadow[i] == cells[i]) continue;
    DrawPictureCell(static_cast<int>(i) / kScreenColumns, static_cast<int>(i) % kScreenColumns,
                    cells[i]);
    pictureShadow[i] = cells[i];
    drawn = true;
  }
  return drawn;
}

// Over the block characters ncurses has drawn, the pixels themselves, scaled to the cells'
// size where the terminal tells it, and the text written again on top. The image goes to the
// top-left corner without scrolling the screen; the cursor and colours are put back for
// ncurses.
void TerminalBackend::DrawSixels(const Framebuffer& fb, const std::vector<PictureCell>& cells) {
  winsize size{};
  int width = fb.width, height = fb.height;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
      size.ws_col > 0 && size.ws_row > 0) {
    width = size.ws_xpixel * kScreenColumns / size.ws_col;
    height = size.ws_ypixel * fb.textRows / size.ws_row;
  }
  std::string out = "\0337\033[?80h" + SixelImage(fb, width, height) + "\033[?80l";
  const bool rich = RichPictureColours();
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i].text) continue;
    out += "\033[" + std::to_string(i / kScreenColumns + 1) + ";" +
           std::to_string(i % kScreenColumns + 1) + "H" + TextColours(cells[i], rich);
    AppendUtf8(out, cells[i].glyph);
  }
  WriteAll(out + "\033[0m\0338");
}

// With 256 colours each pair of colours the picture uses gets a pair of its own. With fewer,
// the colours of the text screen's pairs stand in; a bright background, which those pairs
// lack, is shown by the block's other half where the glyph has one.
void TerminalBackend::DrawPictureCell(int row, int col, PictureCell cell) {
  short pair = 0;
  attr_t attrs = A_NORMAL;
  if (RichPictureColours()) {
    pair = PicturePair(RichColour(cell.foreground), RichColour(cell.background));
  } else if (has_colors()) {
    int fg = NearestTextColour(cell.foreground, 16);
    int bg = NearestTextColour(cell.background, 16);
    const int mask = QuadrantMask(cell.glyph);
    if (bg >= 8 && fg < 8 && mask >= 0) {
      std::swap(fg, bg);
      cell.glyph = QuadrantGlyph(15 - mask);
    }
    pair = PairNumber(fg, bg & 7);
    if (fg >= 8 && !SixteenColours()) attrs |= A_BOLD;
  } else if (const int mask = QuadrantMask(cell.glyph); mask >= 0 && cell.background != Rgb6{}) {
    cell.glyph = QuadrantGlyph(15 - mask);  // no colours: what is lit is drawn
  }
  wchar_t text[2] = {static_cast<wchar_t>(cell.glyph), 0};
  cchar_t shown;
  setcchar(&shown, text, attrs, pair, nullptr);
  mvadd_wch(row, col, &shown);
}

bool TerminalBackend::RichPictureColours() const {
  return has_colors() && COLORS >= 256 && COLOR_PAIRS > kFirstPicturePair + 256;
}

// Pairs are made as the picture needs them.
short TerminalBackend::PicturePair(short fg, short bg) {
  const auto key = std::make_pair(fg, bg);
  if (auto found = picturePairs.find(key); found != picturePairs.end()) return found->second;
  const short pair = static_cast<short>(kFirstPicturePair + picturePairs.size());
  init_pair(pair, fg, bg);
  picturePairs.emplace(key, pair);
  return pair;
}

void TerminalBackend::WaitForInput(Machine& m, int timeoutMs) {
  if (!active) return;
  int64_t deadline = timeoutMs < 0 ? -1 : MonotonicMs() + timeoutMs;
  while (queued.empty()) {
    int64_t left = deadline < 0 ? -1 : std::max<int64_t>(0, deadline - MonotonicMs());
    bool partial = NeedsMoreInput(decoder);
    int slice =
        partial && (left < 0 || left > kEscapeDelayMs) ? kEscapeDelayMs : static_cast<int>(left);
    if (WaitForBytes(slice) > 0) {
      ReadInput();
    } else if (LoopSignalPending()) {
      Present(m);
    } else if (partial) {
      for (const TerminalEvent& e : FlushTerminalInput(decoder)) queued.push_back(e);
    }
    if (deadline >= 0 && MonotonicMs() >= deadline && !NeedsMoreInput(decoder)) break;
  }
  ApplyQueuedInput(m);
}

// A terminal that has gone away cannot be read again: that ends the program.
void TerminalBackend::ReadInput() {
  char bytes[512];
  ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) Fatal(failure::kDeviceIoError);
  std::string input(bytes, static_cast<size_t>(n));
  if (answerPending) {
    const std::string answer = TakeAnswer(input);
    answerPending = answer.empty();
    sixels = sixels || AnswerHasSixel(answer);
  }
  for (const TerminalEvent& e : DecodeTerminalInput(decoder, input)) queued.push_back(e);
}

// Keys all go to the machine; mouse reports one at a time, so that the program sees a press
// and its release as two states. Wheel steps are arrow keys.
void TerminalBackend::ApplyQueuedInput(Machine& m) {
  bool reported = false;
  while (!queued.empty()) {
    const TerminalEvent& e = queued.front();
    if (e.isMouse && e.mouse.wheel) {
      m.keys.push_back({ExtendedKey(e.mouse.wheel < 0 ? scan::kUp : scan::kDown), 0});
    } else if (e.isMouse) {
      if (reported) break;
      ApplyMouseReport(m, e.mouse);
      reported = true;
    } else {
      m.keys.push_back(e.key);
    }
    queued.pop_front();
  }
}

// The driver position moves by 8 units per cell the pointer has crossed since the last
// report; where it stands is the program's business (it puts it back itself).
void TerminalBackend::ApplyMouseReport(Machine& m, const MouseReport& report) {
  if (haveMousePosition) {
    m.mouse.x += (report.col - lastMouseCol) * kUnitsPerCell;
    m.mouse.y += (report.row - lastMouseRow) * kUnitsPerCell;
  }
  haveMousePosition = true;
  lastMouseCol = report.col;
  lastMouseRow = report.row;
  m.mouse.buttons = report.buttons;
}

// The terminal has queued the mouse reports before the program polls, so a pause need not
// wait for the pointer: it waits a moment, enough that a polling loop does not spin, but an
// output run that polls for Esc before every area is not held to fifty areas a second.
void TerminalBackend::Pause(Machine& m, int milliseconds) {
  WaitForInput(m, std::min(milliseconds, kTerminalPauseMs));
}

int64_t TerminalBackend::NowMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return seconds * 1000 + now.tv_nsec / 1000000;
}

// The graphics modes are drawn in block characters, which need a UTF-8 terminal. Every screen
// waits for a terminal of 25 rows (asking it to grow), so the 25-row modes need no more rows
// than the terminal has once the program runs; the 30-row mode needs them now.
bool TerminalBackend::SupportsMode(int mode) {
  const bool blocks = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const int colours = has_colors() ? COLORS : 0;
  switch (mode) {
    case 0:
      return true;
    case 2:
      return blocks;
    case 9:
      return blocks && colours >= 8;
    case 12:
      return blocks && LINES >= 30 && colours >= 16;
    default:
      return false;
  }
}

// The Linux console sends no mouse reports without gpm, and a dumb terminal none at all.
bool TerminalBackend::HasMouse() {
  const char* term = std::getenv("TERM");
  if (std::getenv("TBX_NOMOUSE") || !term) return false;
  return std::strcmp(term, "dumb") != 0 && std::strcmp(term, "linux") != 0;
}

void TerminalBackend::Suspend() {
  if (!active) return;
  GiveTerminalBack();
  active = false;
}

void TerminalBackend::Resume() {
  if (active) return;
  HoldStderr();
  refresh();  // the first refresh after endwin puts the program's modes back
  terminalTaken = 1;
  active = true;
  if (HasMouse()) WriteAll(kMouseOn, std::strlen(kMouseOn));
  FollowTerminalSize();
}

}  // namespace tbx

// The machine presented on a real terminal through ncursesw: video memory drawn as Unicode
// cells in the terminal's colours (in ASCII stand-ins where the locale's character set lacks a
// glyph: frames in + - |, letters without their accents), keys and mouse reports decoded from the
// raw bytes the terminal sends. The terminal is given back on every way out of the program and
// while the program is stopped (Ctrl+Z); what standard error is given while the program has it
// waits in a file of its own and is written out then, so that nothing is written over the screen.
#pragma once
#include <array>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "host/block_picture.h"
#include "machine/machine.h"
#include "host/png_picture.h"
#include "host/terminal_input.h"

namespace tbx {

// Thrown when ncurses cannot drive the terminal that TERM names, or it cannot move its cursor
// (TERM=dumb), or TERM is unset; nothing on the terminal has been changed.
struct UnusableTerminal {};

class TerminalBackend : public Backend {
 public:
  // Takes the terminal on stdin/stdout; throws UnusableTerminal when it cannot.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(Machine& machine) override;
  void WaitForInput(Machine& machine, int timeoutMs) override;
  void Pause(Machine& machine, int milliseconds) override;
  int64_t NowMs() override;
  bool SupportsMode(int mode) override;
  bool HasMouse() override;
  void Suspend() override;
  void Resume() override;
  bool HasTerminal() override { return true; }

 private:
  void FollowSignals();
  void FollowJobControl();
  void FollowTerminalSize();
  void WaitForBiggerTerminal(int rows);
  void DrawScreen(const TextScreen& screen);
  bool AskForSixels();
  // Returns whether any cell was drawn.
  bool DrawPicture(const std::vector<PictureCell>& cells);
  void DrawSixels(const Framebuffer& fb, const std::vector<PictureCell>& cells);
  void DrawPictureCell(int row, int col, PictureCell cell);
  bool RichPictureColours() const;
  short PicturePair(short foreground, short background);
  void ReadInput();
  void ApplyQueuedInput(Machine& machine);
  void ApplyMouseReport(Machine& machine, const MouseReport& report);

  bool active = false;  // the terminal is ours (not suspended)
  bool askedToGrow = false;
  std::array<Cell, kMaxScreenRows * kScreenColumns> shadow{};  // what the terminal shows
  int shadowRows = 0;                                          // 0: nothing drawn yet
  std::vector<PictureCell> pictureShadow;  // the graphics screen shown; empty: none
  // Colour pairs of the pictures, after the text screen's.
  static constexpr int kFirstPicturePair = 1 + 16 * 8;
  std::map<std::pair<short, short>, short> picturePairs;
  PictureRecorder pictures = PictureRecorder::FromEnvironment();
  bool sixels = false;         // the terminal draws the pixels themselves
  bool answerPending = false;  // the device attributes were asked for and are still to come
  TerminalDecoder decoder;
  std::deque<TerminalEvent> queued;  // decoded, not yet handed to the machine
  bool haveMousePosition = false;
  int lastMouseCol = 0;
  int lastMouseRow = 0;
};

}  // namespace tbx

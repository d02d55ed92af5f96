#include "host/terminal_input.h"

#include <utility>

#include "machine/cp437.h"

namespace tbx {
namespace {

// Returned by the decoders when the sequence at the front needs more bytes.
constexpr size_t kIncomplete = 0;
// No key sequence is this long; a run of parameters past it is noise and is dropped.
constexpr size_t kLongestSequence = 32;

TerminalEvent KeyOf(const Key& key, uint8_t modifiers) {
  TerminalEvent event;
  event.key = {key, modifiers};
  return event;
}

// The modifier parameter of xterm sequences: m - 1 holds shift 1, alt 2, ctrl 4 (meta 8,
// taken as alt).
uint8_t XtermModifiers(int m) {
  int bits = m > 1 ? m - 1 : 0;
  uint8_t flags = 0;
  if (bits & 1) flags |= kFlagLeftShift;
  if (bits & (2 | 8)) flags |= kFlagAlt;
  if (bits & 4) flags |= kFlagCtrl;
  return flags;
}

uint8_t CtrlScan(uint8_t scanCode) {
  switch (scanCode) {
    case scan::kLeft:
      return scan::kCtrlLeft;
    case scan::kRight:
      return scan::kCtrlRight;
    case scan::kHome:
      return scan::kCtrlHome;
    case scan::kEnd:
      return scan::kCtrlEnd;
    case scan::kPgUp:
      return scan::kCtrlPgUp;
    case scan::kPgDn:
      return scan::kCtrlPgDn;
    default:
      return scanCode;
  }
}

// An extended key struck with modifiers, given the scan code the PC keyboard sends for that
// combination; the modifiers also travel as flag bits.
TerminalEvent ExtendedEvent(uint8_t scanCode, uint8_t flags) {
  uint8_t code = scanCode;
  if (code >= scan::kF1 && code <= scan::kF10) {
    int index = code - scan::kF1;
    if (flags & kFlagAlt)
      code = scan::kAltF1 + index;
    else if (flags & kFlagCtrl)
      code = scan::kCtrlF1 + index;
    else if (flags & kFlagLeftShift)
      code = scan::kShiftF1 + index;
  } else if (flags & kFlagCtrl) {
    code = CtrlScan(code);
  }
  return KeyOf(ExtendedKey(code), flags);
}

// Keys named by the final letter of CSI and SS3 sequences.
uint8_t LetterScan(char final) {
  static constexpr std::pair<char, uint8_t> kLetters[] = {
      {'A', scan::kUp},   {'B', scan::kDown}, {'C', scan::kRight}, {'D', scan::kLeft},
      {'H', scan::kHome}, {'F', scan::kEnd},  {'P', scan::kF1},    {'Q', scan::kF2},
      {'R', scan::kF3},   {'S', scan::kF4}};
  for (auto [letter, code] : kLetters)
    if (letter == final) return code;
  return 0;
}

// Keys named by the number of "CSI n ~" (xterm, vt220, Linux console).
uint8_t TildeScan(int n) {
  static constexpr std::pair<int, uint8_t> kNumbers[] = {
      {1, scan::kHome}, {2, scan::kIns},  {3, scan::kDel},  {4, scan::kEnd},  {5, scan::kPgUp},
      {6, scan::kPgDn}, {7, scan::kHome}, {8, scan::kEnd},  {11, scan::kF1},  {12, scan::kF2},
      {13, scan::kF3},  {14, scan::kF4},  {15, scan::kF5},  {17, scan::kF6},  {18, scan::kF7},
      {19, scan::kF8},  {20, scan::kF9},  {21, scan::kF10}, {23, scan::kF11}, {24, scan::kF12}};
  for (auto [number, code] : kNumbers)
    if (number == n) return code;
  return 0;
}

// rxvt marks modifiers by the final byte in place of "~".
uint8_t RxvtModifiers(char final) {
  switch (final) {
    case '^':
      return kFlagCtrl;
    case '$':
      return kFlagLeftShift;
    case '@':
      return kFlagCtrl | kFlagLeftShift;
    default:
      return 0;
  }
}

bool PlainParameters(std::string_view text) {
  return text.find_first_not_of("0123456789;") == std::string_view::npos;
}

// "1;5" → {1, 5}; false when the text holds anything but digits and semicolons.
bool ParseNumbers(std::string_view text, std::vector<int>& numbers) {
  numbers.clear();
  if (!PlainParameters(text)) return false;
  if (text.empty()) return true;
  numbers.push_back(0);
  for (char ch : text) {
    if (ch == ';')
      numbers.push_back(0);
    else
      numbers.back() = numbers.back() * 10 + (ch - '0');
  }
  return true;
}

bool IsParameterByte(char ch) {
  return ch >= 0x30 && ch <= 0x3F;
}
bool IsFinalByte(char ch) {
  return ch >= 0x40 && ch <= 0x7E;
}

// One mouse report in either encoding. The button code holds the button in bits 0-1
// (3: none/released), motion in bit 5 and the wheel in bit 6.
void DecodeMouse(TerminalDecoder& d, int code, int col, int row, bool released,
                 std::vector<TerminalEvent>& out) {
  int button = code & 3;
  int bit = button == 0 ? 1 : button == 2 ? 2 : 0;
  TerminalEvent event;
  event.isMouse = true;
  if (code & 64) {
    if (button > 1) return;  // sideways wheel
    event.mouse.wheel = button == 0 ? -1 : 1;
  } else if (button == 3) {
    d.mouseButtons = 0;
  } else if (released) {
    d.mouseButtons &= ~bit;
  } else {
    d.mouseButtons |= bit;
  }
  event.mouse.buttons = d.mouseButtons;
  event.mouse.col = col;
  event.mouse.row = row;
  out.push_back(event);
}

void DecodeSgrMouse(TerminalDecoder& d, std::string_view params, char final,
                    std::vector<TerminalEvent>& out) {
  std::vector<int> n;
  if ((final == 'M' || final == 'm') && ParseNumbers(params.substr(1), n) && n.size() == 3)
    DecodeMouse(d, n[0], n[1], n[2], final == 'm', out);
}

// ESC [ M b x y, each byte offset by 32.
size_t DecodeX10Mouse(TerminalDecoder& d, std::string_view b, std::vector<TerminalEvent>& out) {
  if (b.size() < 6) return kIncomplete;
  auto at = [&](int i) { return static_cast<uint8_t>(b[i]) - 32; };
  DecodeMouse(d, at(3), at(4), at(5), false, out);
  return 6;
}

// The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
size_t DecodeLinuxFunctionKey(std::string_view b, std::vector<TerminalEvent>& out) {
  if (b.size() < 4) return kIncomplete;
  if (b[3] >= 'A' && b[3] <= 'E') out.push_back(ExtendedEvent(scan::kF1 + (b[3] - 'A'), 0));
  return 4;
}

void InterpretCsi(TerminalDecoder& d, std::string_view params, char final,
                  std::vector<TerminalEvent>& out) {
  if (!params.empty() && params[0] == '<') return DecodeSgrMouse(d, params, final, out);
  std::vector<int> n;
  if (!ParseNumbers(params, n)) return;
  int modifierParam = n.size() > 1 ? n[1] : 1;
  if (final == '~' || RxvtModifiers(final)) {
    uint8_t code = n.empty() ? 0 : TildeScan(n[0]);
    uint8_t flags = final == '~' ? XtermModifiers(modifierParam) : RxvtModifiers(final);
    if (code) out.push_back(ExtendedEvent(code, flags));
  } else if (final == 'Z') {
    out.push_back(KeyOf(ExtendedKey(scan::kShiftTab), kFlagLeftShift));
  } else if (final >= 'a' && final <= 'd' && n.empty()) {  // rxvt Shift+arrows
    out.push_back(ExtendedEvent(LetterScan(final - 'a' + 'A'), kFlagLeftShift));
  } else if (uint8_t code = LetterScan(final); code && n.size() <= 2) {
    out.push_back(ExtendedEvent(code, XtermModifiers(modifierParam)));
  }
}

size_t DecodeCsi(TerminalDecoder& d, std::string_view b, std::vector<TerminalEvent>& out) {
  if (b.size() < 3) return kIncomplete;
  if (b[2] == '[') return DecodeLinuxFunctionKey(b, out);
  if (b[2] == 'M') return DecodeX10Mouse(d, b, out);
  size_t end = 2;
  while (end < b.size() && IsParameterByte(b[end])) ++end;
  std::string_view params = b.substr(2, end - 2);
  bool rxvtShift = end < b.size() && b[end] == '$' && PlainParameters(params);
  if (!rxvtShift)
    while (end < b.size() && b[end] >= 0x20 && b[end] <= 0x2F) ++end;
  if (end == b.size()) return b.size() >= kLongestSequence ? end : kIncomplete;
  if (!rxvtShift && !IsFinalByte(b[end])) return end;  // broken off: drop what came
  InterpretCsi(d, params, b[end], out);
  return end + 1;
}

size_t DecodeSs3(std::string_view b, std::vector<TerminalEvent>& out) {
  size_t end = 2;
  while (end < b.size() && IsParameterByte(b[end])) ++end;
  if (end == b.size()) return b.size() >= kLongestSequence ? end : kIncomplete;
  if (!IsFinalByte(b[end])) return end;
  char final = b[end];
  std::vector<int> n;
  if (!ParseNumbers(b.substr(2, end - 2), n)) return end + 1;
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl+arrows
    out.push_back(ExtendedEvent(LetterScan(final - 'a' + 'A'), kFlagCtrl));
  } else if (uint8_t code = LetterScan(final)) {
    out.push_back(ExtendedEvent(code, XtermModifiers(n.empty() ? 1 : n.back())));
  }
  return end + 1;
}

size_t DecodeEscape(TerminalDecoder& d, std::string_view b, std::vector<TerminalEvent>& out) {
  if (b.size() < 2) return kIncomplete;
  if (b[1] == '[') return DecodeCsi(d, b, out);
  if (b[1] == 'O') return DecodeSs3(b, out);
  if (uint8_t alt = AltScanCode(b[1])) {
    out.push_back(KeyOf(ExtendedKey(alt), kFlagAlt));
    return 2;
  }
  // ESC before anything else was the Esc key; what follows is decoded on its own.
  out.push_back(KeyOf(CharKey(kEsc), 0));
  return 1;
}

void DecodeControl(uint8_t ch, std::vector<TerminalEvent>& out) {
  switch (ch) {
    case 13:
    case 10:
      return out.push_back(KeyOf(CharKey(kEnter), 0));
    case 8:
    case 127:
      return out.push_back(KeyOf(CharKey(kBackspace), 0));
    case 9:
      return out.push_back(KeyOf(CharKey(kTab), 0));
    case 0:
      return;  // Ctrl+Space has no character
    default:
      return out.push_back(KeyOf(CharKey(ch), kFlagCtrl));
  }
}

// A multi-byte UTF-8 character becomes its CP437 byte; one the code page lacks is dropped,
// and so is a byte that cannot start a character.
size_t DecodeUtf8(std::string_view b, std::vector<TerminalEvent>& out) {
  auto lead = static_cast<uint8_t>(b[0]);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0) return 1;
  char32_t cp = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i == b.size()) return kIncomplete;
    auto next = static_cast<uint8_t>(b[i]);
    if ((next & 0xC0) != 0x80) return i;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (uint8_t ch = UnicodeToCp437(cp)) out.push_back(KeyOf(CharKey(ch), 0));
  return length;
}

size_t DecodeOne(TerminalDecoder& d, std::string_view b, std::vector<TerminalEvent>& out) {
  auto ch = static_cast<uint8_t>(b[0]);
  if (ch == kEsc) return DecodeEscape(d, b, out);
  if (ch < 32 || ch == 127) {
    DecodeControl(ch, out);
    return 1;
  }
  if (ch < 128) {
    out.push_back(KeyOf(CharKey(ch), 0));
    return 1;
  }
  return DecodeUtf8(b, out);
}

}  // namespace

std::vector<TerminalEvent> DecodeTerminalInput(TerminalDecoder& d, std::string_view bytes) {
  std::vector<TerminalEvent> out;
  d.pending.append(bytes);
  std::string_view rest = d.pending;
  while (!rest.empty()) {
    size_t used = DecodeOne(d, rest, out);
    if (used == kIncomplete) break;
    rest.remove_prefix(used);
  }
  d.pending = std::string(rest);
  return out;
}

std::vector<TerminalEvent> FlushTerminalInput(TerminalDecoder& d) {
  std::vector<TerminalEvent> out;
  const std::string& p = d.pending;
  if (p.size() == 1 && p[0] == static_cast<char>(kEsc))
    out.push_back(KeyOf(CharKey(kEsc), 0));
  else if (uint8_t alt = p.size() == 2 && p[0] == static_cast<char>(kEsc) ? AltScanCode(p[1]) : 0)
    out.push_back(KeyOf(ExtendedKey(alt), kFlagAlt));
  d.pending.clear();
  return out;
}

}  // namespace tbx

/*
 * Turns script text into a list of events, and keys back into script text. ParseKeyScript gathers
 * plain characters and offers each bracketed body first to NamedKey, then to Directive.
 * KeyScriptToken goes the other way through a table made by running the parser itself over the
 * named forms, so both directions agree on what a form means. The name tables and the token table
 * are built once, on first use.
 */
#include "host/key_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "machine/cp437.h"

namespace tbx {
namespace {

const std::map<std::string, uint8_t>& ExtendedNames() {
  static const std::map<std::string, uint8_t> names = {
      {"Up", scan::kUp},     {"Down", scan::kDown}, {"Left", scan::kLeft}, {"Right", scan::kRight},
      {"Home", scan::kHome}, {"End", scan::kEnd},   {"PgUp", scan::kPgUp}, {"PgDn", scan::kPgDn},
      {"Ins", scan::kIns},   {"Del", scan::kDel},   {"F11", scan::kF11},   {"F12", scan::kF12}};
  return names;
}

const std::map<std::string, uint8_t>& CharNames() {
  static const std::map<std::string, uint8_t> names = {{"Enter", kEnter}, {"Esc", kEsc},
                                                       {"Tab", kTab},     {"BS", kBackspace},
                                                       {"Space", ' '},    {"lt", '<'}};
  return names;
}

// F1..F10 as 0..9, else -1.
int FunctionKeyIndex(const std::string& name) {
  if (name.size() < 2 || name[0] != 'F') return -1;
  int n = std::atoi(name.c_str() + 1);
  // Comparing with the number written out again refuses "F01" and "F1x", which atoi also reads as
  // 1. F11 and F12 give -1 here and are found in ExtendedNames.
  return n >= 1 && n <= 10 && name == "F" + std::to_string(n) ? n - 1 : -1;
}

// Sets only the key and leaves out.modifiers as it was, so ShiftedKey can set its flag first and
// then fall back on this lookup.
bool PlainKey(const std::string& name, KeyEvent& out) {
  if (auto it = CharNames().find(name); it != CharNames().end())
    return out.key = CharKey(it->second), true;
  if (auto it = ExtendedNames().find(name); it != ExtendedNames().end())
    return out.key = ExtendedKey(it->second), true;
  if (int f = FunctionKeyIndex(name); f >= 0) return out.key = ExtendedKey(scan::kF1 + f), true;
  return false;
}

bool ShiftedKey(const std::string& name, KeyEvent& out) {
  out.modifiers = kFlagLeftShift;
  if (name == "Tab") return out.key = ExtendedKey(scan::kShiftTab), true;
  if (int f = FunctionKeyIndex(name); f >= 0)
    return out.key = ExtendedKey(scan::kShiftF1 + f), true;
  // <S-a> becomes "A" with the shift flag, while <S-1> stays "1". The cast matters because toupper
  // is undefined for a negative char.
  if (name.size() == 1)
    return out.key = CharKey(std::toupper(static_cast<unsigned char>(name[0]))), true;
  return PlainKey(name, out);
}

bool CtrlKey(const std::string& name, KeyEvent& out) {
  static const std::map<std::string, uint8_t> names = {
      {"Left", scan::kCtrlLeft}, {"Right", scan::kCtrlRight}, {"Home", scan::kCtrlHome},
      {"End", scan::kCtrlEnd},   {"PgUp", scan::kCtrlPgUp},   {"PgDn", scan::kCtrlPgDn}};
  out.modifiers = kFlagCtrl;
  if (auto it = names.find(name); it != names.end()) return out.key = ExtendedKey(it->second), true;
  if (int f = FunctionKeyIndex(name); f >= 0) return out.key = ExtendedKey(scan::kCtrlF1 + f), true;
  // The low five bits give the control character for either case: "c" is 99 and "C" is 67, and
  // both give 3.
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
    return out.key = CharKey(name[0] & 31), true;
  return false;
}

bool AltKey(const std::string& name, KeyEvent& out) {
  out.modifiers = kFlagAlt;
  if (int f = FunctionKeyIndex(name); f >= 0) return out.key = ExtendedKey(scan::kAltF1 + f), true;
  // A code of 0 stands for no such key and refuses the form.
  uint8_t code = name.size() == 1 ? AltScanCode(name[0]) : 0;
  if (code) out.key = ExtendedKey(code);
  return code != 0;
}

bool NamedKey(const std::string& name, KeyEvent& out) {
  // Something must follow the dash, so <S-> is looked up as a plain name and refused. Prefixes do
  // not combine: <C-S-Left> asks CtrlKey for "S-Left", which it does not know.
  if (name.size() > 2 && name[1] == '-') {
    std::string base = name.substr(2);
    switch (name[0]) {
      case 'S':
        return ShiftedKey(base, out);
      case 'C':
        return CtrlKey(base, out);
      case 'A':
        return AltKey(base, out);
      default:
        return false;
    }
  }
  return PlainKey(name, out);
}

// A count of 1 or more, in decimal digits only.
bool PositiveCount(const std::string& text, int& count) {
  // Nine digits at most keep the value within an int, so atoi cannot overflow.
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit))
    return false;
  count = std::atoi(text.c_str());
  return count >= 1;
}

// Adds the events of a body that is not a key; on false the caller records the error. Only a body
// that passes its checks reaches the push at the end.
bool Directive(const std::string& body, KeyScript& script) {
  std::istringstream in(body);
  std::string word;
  in >> word;
  ScriptEvent e;
  if (word == "Wait") {
    double amount = 0;
    std::string unit;
    in >> amount >> unit;
    // The unit is required: <Wait 10> leaves it empty and is refused.
    if (unit != "s" && unit != "ms") return false;
    e.kind = ScriptEvent::Kind::Wait;
    e.milliseconds = static_cast<int>(unit == "s" ? amount * 1000 : amount);
  } else if (word == "Mouse") {
    e.kind = ScriptEvent::Kind::Mouse;
    if (!(in >> e.dx >> e.dy >> e.buttons)) return false;
  } else if (word == "Click" || word == "RClick" || word == "BothClick") {
    e.kind = ScriptEvent::Kind::Mouse;
    e.buttons = word == "Click" ? 1 : word == "RClick" ? 2 : 3;
    // The press is added here and the release by the push at the end, so one <Click> is two events
    // and takes two calls to play.
    script.events.push_back(e);
    e.buttons = 0;
  } else if (word == "Mode") {
    // Sets a value for the whole script and adds no event, so a later <Mode> replaces an earlier
    // one from the start of the session.
    return static_cast<bool>(in >> script.bestMode);
  } else if (word == "Interrupt") {
    e.kind = ScriptEvent::Kind::Interrupt;
    std::string count;
    // Without a count, poll keeps its default of 1; a count of 0 is refused.
    if (in >> count && !PositiveCount(count, e.poll)) return false;
  } else {
    return false;
  }
  script.events.push_back(e);
  return true;
}

// Wait 250ms, Wait 10s: allow the number and unit to be written together.
std::string SplitUnit(std::string body) {
  if (body.starts_with("Wait ")) {
    // The search starts after "Wait ". In "Wait 250ms" it stops at the "m", index 8, and the body
    // becomes "Wait 250 ms".
    size_t unit = body.find_first_not_of("0123456789.", 5);
    if (unit != std::string::npos && body[unit] != ' ') body.insert(unit, " ");
  }
  return body;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  KeyScript script;
  std::string typed;
  // Typed text is kept as UTF-8 until a bracket or the end, because a character may take several
  // bytes and must be converted whole. Each CP437 character then becomes one key event.
  auto flushTyped = [&] {
    for (char ch : Cp437(typed))
      script.events.push_back({ScriptEvent::Kind::Key, {CharKey(ch), 0}});
    typed.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    bool lineStart = i == 0 || text[i - 1] == '\n';
    if (lineStart && ch == '#') {
      // Leaves i on the line break, so the next character counts as a line start and a second
      // comment line is seen too.
      i = text.find('\n', i);
      if (i == std::string_view::npos) break;
      continue;
    }
    if (ch == '\n' || ch == '\r') continue;
    if (ch != '<') {
      typed += ch;
      continue;
    }
    // Text before the bracket must become events first, or the special key would overtake it.
    flushTyped();
    size_t close = text.find('>', i);
    std::string body(text.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1));
    KeyEvent key;
    if (close == std::string_view::npos) {
      script.error = "unclosed <";
      break;
    }
    // Directive is tried only when no key matches. Only the first error is kept, and parsing goes
    // on, so events after an unknown name are still added.
    if (NamedKey(body, key))
      script.events.push_back({ScriptEvent::Kind::Key, key});
    else if (!Directive(SplitUnit(body), script) && script.error.empty())
      script.error = "unknown key <" + body + ">";
    i = close;
  }
  flushTyped();
  return script;
}

namespace {

struct TokenKey {
  Key key;
  uint8_t modifiers;
  // Orders by key, then by modifiers, so that a map can hold the same key once for each set of
  // modifiers.
  bool operator<(const TokenKey& o) const {
    return key != o.key ? key < o.key : modifiers < o.modifiers;
  }
};

// Every named form the parser reads, by the key it reads it as: the first form found for a key
// and its modifiers, and for the key alone.
struct TokenTable {
  std::map<TokenKey, std::string> exact;
  std::map<Key, std::string> anyModifiers;
};

const TokenTable& Tokens() {
  static const TokenTable table = [] {
    std::vector<std::string> names = {"Enter", "Esc",  "Tab",  "BS",    "Space", "lt",
                                      "Up",    "Down", "Left", "Right", "Home",  "End",
                                      "PgUp",  "PgDn", "Ins",  "Del"};
    for (int f = 1; f <= 12; ++f) names.push_back("F" + std::to_string(f));
    for (char ch = 'a'; ch <= 'z'; ++ch) names.emplace_back(1, ch);
    for (char ch = '0'; ch <= '9'; ++ch) names.emplace_back(1, ch);
    TokenTable t;
    // The order decides which form wins, since emplace keeps the first entry. <Enter> and
    // <S-Enter> give the same key, so anyModifiers holds <Enter>, while exact holds both.
    for (const char* prefix : {"", "S-", "C-", "A-"}) {
      for (const std::string& name : names) {
        const std::string token = "<" + std::string(prefix) + name + ">";
        const KeyScript parsed = ParseKeyScript(token);
        // Combinations the parser refuses, such as <a> or <C-Enter>, are left out of the table.
        if (!parsed.error.empty() || parsed.events.size() != 1) continue;
        const KeyEvent& e = parsed.events[0].key;
        t.exact.emplace(TokenKey{e.key, e.modifiers}, token);
        t.anyModifiers.emplace(e.key, token);
      }
    }
    return t;
  }();
  return table;
}

bool IsText(const Key& key) {
  // A key that is not exactly one character counts as 0 and so is not text. "<" is left out
  // because it would open a token; it has to be written <lt>.
  const uint8_t ch = key.size() == 1 ? static_cast<uint8_t>(key[0]) : 0;
  return (ch >= ' ' && ch < 127 && ch != '<') || ch >= 128;
}

}  // namespace

std::string KeyScriptToken(const KeyEvent& e) {
  const TokenTable& t = Tokens();
  // The order runs from the closest match to the loosest: "A" with left shift comes out as <S-a>,
  // but "!" with left shift has no form and comes out as plain "!". A "#" is also given plain, so
  // the caller must keep it from starting a line.
  if (IsText(e.key) && e.modifiers == 0) return Cp437ToUtf8(e.key);
  if (auto it = t.exact.find({e.key, e.modifiers}); it != t.exact.end()) return it->second;
  if (IsText(e.key)) return Cp437ToUtf8(e.key);
  if (auto it = t.anyModifiers.find(e.key); it != t.anyModifiers.end()) return it->second;
  return Cp437ToUtf8(e.key);
}

std::string InterruptToken(int poll) {
  return poll == 1 ? "<Interrupt>" : "<Interrupt " + std::to_string(poll) + ">";
}

}  // namespace tbx

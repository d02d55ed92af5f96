#include "selection/area_entry.h"

#include <algorithm>

#include "machine/cp437.h"
#include "machine/speaker.h"
#include "selection/geography_selection.h"

namespace tbx {
namespace {

constexpr char kWildcard = '%';
constexpr size_t kCodeKeyLength = 16;  // keys are padded at least this far before the cut
constexpr size_t kNameKeyLength = 60;
constexpr int kNotFoundTone = 100;
constexpr int kWorkingCol = 15;

std::string Left(const std::string& text, size_t length) {
  return text.substr(0, std::min(length, text.size()));
}

// The numeric value of one character as a number's text: a digit's value, else 0.
int DigitValue(const std::string& text, size_t at) {
  return at < text.size() && text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : 0;
}

std::string PaddedKey(const std::string& text, size_t least, int width) {
  std::string key = text;
  if (key.size() < least) key.resize(least, '\0');
  return UpperAscii(Left(key, static_cast<size_t>(std::max(width, 0))));
}

struct Lookup {
  AreaListView& view;
  int order = kCodeOrder;
  std::string key{};
  size_t length = 0;         // L: the characters of the entry compared
  size_t firstWildcard = 0;  // F
  bool unmark = false;
  bool star = false;  // a prefix, or a code of the file of codes: every match is marked
  bool starFirst = false;
};

// The key of record n: the code, or the upper-cased name.
ListRecord KeyRecord(Lookup& l, int32_t n) {
  ListRecord record = ReadListRecord(l.view, l.order, n);
  if (l.order == kNameOrder) record.text = UpperAscii(std::move(record.text));
  return record;
}

bool SameStart(const std::string& a, const std::string& b, size_t length) {
  return Left(a, length) == Left(b, length);
}

// Every position of the key but a wildcard holds the probe's character (a position past
// the end of both counts as equal).
bool MatchesWildcards(const Lookup& l, const std::string& probe) {
  for (size_t i = 0; i < l.length; ++i) {
    const bool inKey = i < l.key.size(), inProbe = i < probe.size();
    if (inKey && l.key[i] == kWildcard) continue;
    if (inKey != inProbe || (inKey && l.key[i] != probe[i])) return false;
  }
  return true;
}

// The first record whose first L characters are not below the key's, or the last record.
int32_t FindPosition(Lookup& l, std::string& probe) {
  const int32_t n = AreaCountOf(l.view);
  int32_t lo = 1, hi = n, pos = 0;
  probe.assign(l.key.size(), ' ');
  while (lo < hi && probe != l.key) {
    const int32_t p = lo + (hi - lo) / 2;
    probe = KeyRecord(l, p).text;
    if (probe < l.key) {
      lo = p + 1;
      pos = lo;
    } else {
      hi = p - 1;
      pos = hi;
    }
  }
  if (pos < 1 || l.starFirst) pos = 1;
  probe = KeyRecord(l, pos).text;
  if (Left(probe, l.length) < Left(l.key, l.length) && pos < n) probe = KeyRecord(l, ++pos).text;
  return pos;
}

// Marks (or unmarks) the areas of the records from pos on while their first `compared`
// characters equal the key's, those that pass `accept`; returns how many passed.
template <typename Accept>
int32_t Walk(Lookup& l, int32_t pos, size_t compared, Accept accept) {
  Program& p = l.view.program;
  int32_t passed = 0;
  for (int32_t n = pos; n <= AreaCountOf(l.view); ++n) {
    const ListRecord record = KeyRecord(l, n);
    if (!SameStart(record.text, l.key, compared)) break;
    if (!accept(record.text)) continue;
    ++passed;
    const int32_t area = AreaOfRecord(l.order, n, record);
    if (l.unmark)
      UnmarkArea(p, area);
    else
      MarkArea(p, area);
  }
  return passed;
}

void NothingFound(Lookup& l) {
  Program& p = l.view.program;
  if (l.view.fileInput)
    p.state.messageLine = Tr(p.state, "Some of the requested areas were not found",
                             "Certaines des régions demandées n'existent pas");
  else
    Sound(p.machine, kNotFoundTone, 1);
}

void ShowWorking(AreaListView& v) {
  WriteAt(v.program.machine.screen, v.lastRow + 5, kWorkingCol,
          Tr(v.program.state, " Working... ", " Un instant "), MakeAttr(28, 1));
}

}  // namespace

EntryKey ChooseEntryKey(const Program& p, const std::string& t, int firstWildcard, bool fromFile) {
  const DatabaseDefinition& d = p.definition;
  if (firstWildcard <= 2) return {kCodeOrder, t};
  // A code file written by this program holds codes like K0A or ABC12, which do not start
  // with a digit: loaded codes are always looked up as codes.
  const bool looksLikeCode = t[0] == '0' || DigitValue(t, 0) + DigitValue(t, 1) != 0;
  if (fromFile || looksLikeCode) return {kCodeOrder, PaddedKey(t, kCodeKeyLength, d.codeWidth)};
  return {kNameOrder, PaddedKey(t, kNameKeyLength, d.nameWidth)};
}

EntryOutcome ProcessAreaEntry(AreaListView& v, std::string t) {
  Lookup l{.view = v};
  l.unmark = !t.empty() && t[0] == '-';
  if (l.unmark) t.erase(0, 1);
  if (const size_t star = t.find('*'); star != std::string::npos) {
    t.resize(star);
    l.star = true;
    l.starFirst = star == 0;
  } else if (v.fileInput) {
    // A line of the file is a whole code, padded as the code file holds it, and always marks.
    t.resize(std::max<size_t>(t.size(), std::max<int>(v.program.definition.codeWidth, 0)), ' ');
    l.star = true;
  }
  l.length = t.size();
  std::replace(t.begin(), t.end(), '?', kWildcard);
  l.firstWildcard = std::min(t.find(kWildcard), t.size());
  EntryKey chosen = ChooseEntryKey(v.program, t, static_cast<int>(l.firstWildcard), v.fileInput);
  l.order = chosen.order;
  l.key = std::move(chosen.key);
  const bool wildcards = l.firstWildcard < l.length;
  if (wildcards) ShowWorking(v);
  if (AreaCountOf(v) < 1) {
    NothingFound(l);
    return {l.order, 1};
  }
  std::string probe;
  const int32_t pos = FindPosition(l, probe);
  if (SameStart(probe, l.key, l.length)) {
    if (l.unmark || l.star) Walk(l, pos, l.length, [](const std::string&) { return true; });
  } else if (!SameStart(probe, l.key, l.firstWildcard) ||
             // a wildcard entry that the records starting like it all fail has found nothing
             // either, and says so the same way
             Walk(l, pos, l.firstWildcard,
                  [&l](const std::string& r) { return MatchesWildcards(l, r); }) == 0) {
    NothingFound(l);
  }
  return {l.order, pos};
}

}  // namespace tbx

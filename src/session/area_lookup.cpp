#include "session/area_lookup.h"

#include <algorithm>

#include "machine/cp437.h"
#include "session/area_marking.h"

namespace tbx {
namespace {

constexpr char kWildcard = '%';
constexpr size_t kCodeKeyLength = 16;  // keys are padded at least this far before the cut
constexpr size_t kNameKeyLength = 60;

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
  AreaRecords& records;
  const AreaEntry& entry;
};

// The key of record n: the code, or the upper-cased name.
ListRecord KeyRecord(Lookup& l, int32_t n) {
  ListRecord record = ReadListRecord(l.records, l.entry.order, n);
  if (l.entry.order == kNameOrder) record.text = UpperAscii(std::move(record.text));
  return record;
}

bool SameStart(const std::string& a, const std::string& b, size_t length) {
  return Left(a, length) == Left(b, length);
}

// Every position of the key but a wildcard holds the probe's character (a position past
// the end of both counts as equal).
bool MatchesWildcards(const AreaEntry& e, const std::string& probe) {
  for (size_t i = 0; i < e.length; ++i) {
    const bool inKey = i < e.key.size(), inProbe = i < probe.size();
    if (inKey && e.key[i] == kWildcard) continue;
    if (inKey != inProbe || (inKey && e.key[i] != probe[i])) return false;
  }
  return true;
}

// The first record whose first L characters are not below the key's, or the last record.
int32_t FindPosition(Lookup& l, std::string& probe) {
  const AreaEntry& e = l.entry;
  const int32_t n = AreaCount(l.records);
  int32_t lo = 1, hi = n, pos = 0;
  probe.assign(e.key.size(), ' ');
  while (lo < hi && probe != e.key) {
    const int32_t p = lo + (hi - lo) / 2;
    probe = KeyRecord(l, p).text;
    if (probe < e.key) {
      lo = p + 1;
      pos = lo;
    } else {
      hi = p - 1;
      pos = hi;
    }
  }
  if (pos < 1 || e.starFirst) pos = 1;
  probe = KeyRecord(l, pos).text;
  if (Left(probe, e.length) < Left(e.key, e.length) && pos < n) probe = KeyRecord(l, ++pos).text;
  return pos;
}

// Marks (or unmarks) the areas of the records from pos on while their first `compared`
// characters equal the key's, those that pass `accept`; returns how many passed.
template <typename Accept>
int32_t Walk(Lookup& l, int32_t pos, size_t compared, Accept accept) {
  int32_t passed = 0;
  for (int32_t n = pos; n <= AreaCount(l.records); ++n) {
    const ListRecord record = KeyRecord(l, n);
    if (!SameStart(record.text, l.entry.key, compared)) break;
    if (!accept(record.text)) continue;
    ++passed;
    const int32_t area = AreaOfRecord(l.entry.order, n, record);
    if (l.entry.unmark)
      UnmarkArea(l.records.data, area);
    else
      MarkArea(l.records.data, area);
  }
  return passed;
}

}  // namespace

EntryKey ChooseEntryKey(const DatabaseDefinition& d, const std::string& t, int firstWildcard,
                        bool fromFile) {
  if (firstWildcard <= 2) return {kCodeOrder, t};
  // A code file written by this program holds codes like K0A or ABC12, which do not start
  // with a digit: loaded codes are always looked up as codes.
  const bool looksLikeCode = t[0] == '0' || DigitValue(t, 0) + DigitValue(t, 1) != 0;
  if (fromFile || looksLikeCode) return {kCodeOrder, PaddedKey(t, kCodeKeyLength, d.codeWidth)};
  return {kNameOrder, PaddedKey(t, kNameKeyLength, d.nameWidth)};
}

AreaEntry ParseAreaEntry(const DatabaseDefinition& d, std::string t, bool fromFile) {
  AreaEntry e;
  e.unmark = !t.empty() && t[0] == '-';
  if (e.unmark) t.erase(0, 1);
  if (const size_t star = t.find('*'); star != std::string::npos) {
    t.resize(star);
    e.star = true;
    e.starFirst = star == 0;
  } else if (fromFile) {
    // A line of the file is a whole code, padded as the code file holds it, and always marks.
    t.resize(std::max<size_t>(t.size(), std::max<int>(d.codeWidth, 0)), ' ');
    e.star = true;
  }
  e.length = t.size();
  std::replace(t.begin(), t.end(), '?', kWildcard);
  e.firstWildcard = std::min(t.find(kWildcard), t.size());
  EntryKey chosen = ChooseEntryKey(d, t, static_cast<int>(e.firstWildcard), fromFile);
  e.order = chosen.order;
  e.key = std::move(chosen.key);
  return e;
}

EntryOutcome LookUpAreaEntry(AreaRecords& records, const AreaEntry& e) {
  if (AreaCount(records) < 1) return {e.order, 1, false};
  Lookup l{records, e};
  std::string probe;
  const int32_t pos = FindPosition(l, probe);
  bool found = true;
  if (SameStart(probe, e.key, e.length)) {
    if (e.unmark || e.star) Walk(l, pos, e.length, [](const std::string&) { return true; });
  } else {
    // a wildcard entry that the records starting like it all fail has found nothing either
    found = SameStart(probe, e.key, e.firstWildcard) &&
            Walk(l, pos, e.firstWildcard,
                 [&e](const std::string& r) { return MatchesWildcards(e, r); }) > 0;
  }
  return {e.order, pos, found};
}

}  // namespace tbx

// The JSON-stat 2.0 dataset, in UTF-8. The values are written as they come, so the array can
// hold millions of cells without the table being kept: the value array goes first, and the
// id, size and dimensions follow it, once the areas written are known (all of them, or those
// written before Esc stopped the run). The area dimension comes first, slowest, with the
// areas' codes as its category ids; then the table's dimensions in the order the cells run.
// The source is the database, the notes name the table and the language and say that a null
// is a value not available; no status is given.
// The members stand as a JSON library that keeps its objects by key writes them (each object's
// members in the order of their names), the values between the members known before the rows
// and the others. The areas wait for their dimension as their own bytes, end to end, so a run
// takes little more memory than the text of its areas' codes and names.
#include "formats/jsonstat_writer.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "machine/cp437.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

using Json = nlohmann::json;  // objects by key, as the file writes its members

const std::string kAreaId = "area";
// The whole numbers below this have at most 15 digits, each held exactly by a double.
constexpr double kExactWhole = 1e15;

std::string JsonText(std::string_view utf8) {
  return Json(utf8).dump();
}

// The FNV-1a hash of a text in lower case.
uint64_t LowerHash(std::string_view text) {
  uint64_t hash = 14695981039346656037u;
  for (const char ch : text)
    hash = (hash ^ static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(ch)))) *
           1099511628211u;
  return hash;
}

bool SameLetterCaseAside(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The areas written, in order: each one's id (its code, made unique) and label, in UTF-8, end
// to end in one text; and a table of the ids by their hash, to tell an id already taken.
class AreaIndex {
 public:
  void Add(const std::string& code, const std::string& label) {
    const std::string id =
        UniqueName(code, [this](const std::string& candidate) { return Taken(candidate); });
    starts_.push_back(texts_.size());
    texts_ += id;
    starts_.push_back(texts_.size());
    texts_ += label;
    if (2 * Count() > slots_.size()) Rehash(std::bit_ceil(std::max<size_t>(64, 4 * Count())));
    slots_[SlotOf(id)] = static_cast<uint32_t>(Count());
  }
  void Reserve(int32_t areas) { starts_.reserve(2 * static_cast<size_t>(std::max(areas, 0))); }
  size_t Count() const { return starts_.size() / 2; }
  std::string_view Id(size_t area) const { return Text(2 * area); }
  std::string_view Label(size_t area) const { return Text(2 * area + 1); }

 private:
  std::string_view Text(size_t k) const {
    const size_t end = k + 1 < starts_.size() ? starts_[k + 1] : texts_.size();
    return std::string_view(texts_).substr(starts_[k], end - starts_[k]);
  }
  // The slot of the id, or the empty one where it would go.
  size_t SlotOf(std::string_view id) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = LowerHash(id) & mask;
    while (slots_[slot] != 0 && !SameLetterCaseAside(Id(slots_[slot] - 1), id))
      slot = (slot + 1) & mask;
    return slot;
  }
  bool Taken(std::string_view id) const { return !slots_.empty() && slots_[SlotOf(id)] != 0; }
  void Rehash(size_t size) {
    slots_.assign(size, 0);
    for (size_t area = 0; area + 1 < Count(); ++area)
      slots_[SlotOf(Id(area))] = static_cast<uint32_t>(area + 1);
  }

  std::string texts_;
  std::vector<size_t> starts_;   // id k at starts_[2k], its label at starts_[2k + 1]
  std::vector<uint32_t> slots_;  // area + 1 in the slot of its id's hash, 0 for none; 2^n
};

struct JsonStatFile {
  OutputStream* out = nullptr;
  SinkNotes notes;
  int codeWidth = 0;
  bool first = true;    // no value written yet
  std::string pending;  // the current row's values, written once the row is whole
  AreaIndex areas;
};

void Put(JsonStatFile& f, std::string_view text) {
  f.out->Write(text);
}

// What a reader is told beside the label: the table, the language of the texts, what a null
// is, and where the product description says the figures come from.
Json Note(const SinkNotes& n) {
  Json note = Json::array(
      {NotesText(n, "Table ", "Tableau ") + Cp437ToUtf8(n.tableCode) + NotesText(n, ": ", " : ") +
           Cp437ToUtf8(n.tableTitle),
       NotesText(n, "Language of the texts: English", "Langue des textes : français"),
       NotesText(n, "A value of null is not available.", "Une valeur null n'est pas disponible.")});
  if (!n.productSource.empty())
    note.push_back("Source" + NotesText(n, ": ", " : ") + Cp437ToUtf8(n.productSource));
  return note;
}

void Start(JsonStatFile& f, const SinkSetup& setup) {
  f.notes = setup.notes;
  f.codeWidth = setup.codeWidth;
  f.areas.Reserve(setup.rows);
  const Json head{{"version", "2.0"},
                  {"class", "dataset"},
                  {"label", Cp437ToUtf8(setup.title)},
                  {"source", Cp437ToUtf8(f.notes.databaseTitle)},
                  {"note", Note(f.notes)},
                  {"updated", f.notes.date}};
  const std::string text = head.dump();
  Put(f, text.substr(0, text.size() - 1) + ",\"value\":[");
}

void FlushRow(JsonStatFile& f) {
  Put(f, f.pending);
  f.pending.clear();
}

void StartRow(JsonStatFile& f, const std::string& label) {
  FlushRow(f);
  const AreaParts area = SplitAreaLabel(label, f.codeWidth);
  f.areas.Add(Cp437ToUtf8(area.code), Cp437ToUtf8(area.name.empty() ? area.code : area.name));
}

// The number of decimal digits of n.
int DigitCount(uint64_t n) {
  int count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

// A whole value's digits, where they are what std::to_chars writes for it: the plain form,
// unless the E form is shorter (1e+06). nullptr when they are not.
char* PutWhole(char* at, char* end, double value) {
  if (std::abs(value) >= kExactWhole || std::trunc(value) != value ||
      (value == 0 && std::signbit(value)))
    return nullptr;
  const auto whole = static_cast<int64_t>(value);
  uint64_t magnitude = whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
  const int digits = DigitCount(magnitude);
  int significant = digits;
  for (; magnitude != 0 && magnitude % 10 == 0; magnitude /= 10) --significant;
  const int exponentForm = significant + (significant > 1 ? 1 : 0) + 2 +
                           std::max(2, DigitCount(static_cast<uint64_t>(digits - 1)));
  if (exponentForm < digits) return nullptr;
  return std::to_chars(at, end, whole).ptr;
}

// A value of one or two places, as std::to_chars writes it ("12.5", "-0.05"): the value is
// the double nearest to hundredths/100, so these digits, at most 15, read back as it and no
// shorter ones do, and the E form is never shorter. nullptr for any other value.
char* PutHundredths(char* at, char* end, double value) {
  const double hundredths = std::nearbyint(value * 100);
  if (std::abs(hundredths) >= kExactWhole || hundredths / 100 != value) return nullptr;
  const auto magnitude = static_cast<uint64_t>(std::abs(hundredths));
  if (magnitude % 100 == 0) return nullptr;  // a whole value
  if (hundredths < 0) *at++ = '-';
  at = std::to_chars(at, end, magnitude / 100).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + magnitude % 100 / 10);
  if (magnitude % 10 != 0) *at++ = static_cast<char>('0' + magnitude % 10);
  return at;
}

void AddValue(JsonStatFile& f, double value) {
  if (!f.first) f.pending += ',';
  f.first = false;
  if (IsMissingValue(value)) {
    f.pending += "null";
    return;
  }
  char text[32];
  char* const end = text + sizeof text;
  char* at = PutWhole(text, end, value);
  if (at == nullptr) at = PutHundredths(text, end, value);
  if (at == nullptr) at = std::to_chars(text, end, value).ptr;
  f.pending.append(text, at);
}

Json Category(const NotesDimension& d) {
  Json index = Json::array();
  Json labels = Json::object();
  for (size_t i = 0; i < d.itemLabels.size(); ++i) {
    const std::string id = std::to_string(d.itemNumbers.at(i));
    index.push_back(id);
    labels[id] = Cp437ToUtf8(d.itemLabels[i]);
  }
  return {{"label", Cp437ToUtf8(d.name)}, {"category", {{"index", index}, {"label", labels}}}};
}

// The area dimension, written from the index: the ids in the order written, the labels by id.
void PutAreaDimension(JsonStatFile& f) {
  const AreaIndex& a = f.areas;
  Put(f, "{\"category\":{\"index\":[");
  for (size_t area = 0; area < a.Count(); ++area)
    Put(f, (area > 0 ? "," : "") + JsonText(a.Id(area)));
  Put(f, "],\"label\":{");
  std::vector<uint32_t> byId(a.Count());
  std::iota(byId.begin(), byId.end(), 0);
  std::ranges::sort(byId, [&a](uint32_t x, uint32_t y) { return a.Id(x) < a.Id(y); });
  for (size_t k = 0; k < byId.size(); ++k)
    Put(f, (k > 0 ? "," : "") + JsonText(a.Id(byId[k])) + ":" + JsonText(a.Label(byId[k])));
  Put(f, "}},\"label\":" +
             JsonText(NotesText(f.notes, "Geographic area", "Lieu géographique")) + "}");
}

// Everything after the values: what they are the cells of.
void Finish(JsonStatFile& f) {
  FlushRow(f);
  const SinkNotes& n = f.notes;
  std::vector<std::string> ids{kAreaId};
  std::unordered_set<std::string> taken{kAreaId};
  Json size = Json::array({f.areas.Count()});
  Json dimension{{kAreaId, nullptr}};  // in its place among the others, written from the index
  for (const NotesDimension& d : n.dimensions) {
    ids.push_back(UniqueName(Cp437ToUtf8(d.code), taken));
    dimension[ids.back()] = Category(d);
    size.push_back(d.itemLabels.size());
  }
  Put(f, "],\"dimension\":{");
  bool firstDimension = true;
  for (const auto& [id, value] : dimension.items()) {
    Put(f, (firstDimension ? "" : ",") + JsonText(id) + ":");
    firstDimension = false;
    if (id == kAreaId)
      PutAreaDimension(f);
    else
      Put(f, value.dump());
  }
  const Json tail{{"id", ids},
                  {"size", size},
                  {"role", {{"geo", Json::array({kAreaId})}}},
                  {"extension",
                   {{"database", Cp437ToUtf8(n.databaseCode)},
                    {"databaseTitle", Cp437ToUtf8(n.databaseTitle)},
                    {"product", Cp437ToUtf8(n.productTitle)},
                    {"table", Cp437ToUtf8(n.tableCode)}}}};
  Put(f, "}," + tail.dump().substr(1) + "\n");
}

}  // namespace

TableSink JsonStatSink(const SinkFiles& files) {
  const auto file = std::make_shared<JsonStatFile>();
  file->out = files.output;
  TableSink sink;
  sink.format = kJsonStatFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.column = [](const std::string&) {};  // the labels come with the notes
  sink.beforeRows = [file](const SinkSetup& setup) { Start(*file, setup); };
  sink.row = [file](const std::string& label) { StartRow(*file, label); };
  sink.cell = [file](double value, const std::string&) { AddValue(*file, value); };
  sink.end = [file] { Finish(*file); };
  sink.stopped = [file] { Finish(*file); };
  return sink;
}

}  // namespace tbx

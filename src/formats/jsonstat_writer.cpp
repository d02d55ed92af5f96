// The JSON-stat 2.0 dataset, in UTF-8. The values are written as they come, so the array can
// hold millions of cells without the table being kept: the value array goes first, and the
// id, size and dimensions follow it, once the areas written are known (all of them, or those
// written before Esc stopped the run). The area dimension comes first, slowest, with the
// areas' codes as its category ids; then the table's dimensions in the order the cells run.
#include "formats/jsonstat_writer.h"

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "machine/cp437.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

using Json = nlohmann::json;  // objects by key: an area's label is found in log time

const std::string kAreaId = "area";

std::string ValueText(double value) {
  if (IsMissingValue(value)) return "null";
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

struct JsonStatFile {
  OutputStream* out = nullptr;
  SinkNotes notes;
  int codeWidth = 0;
  bool first = true;    // no value written yet
  std::string pending;  // the current row's values, written once the row is whole
  Json areaIndex = Json::array();
  Json areaLabels = Json::object();
  std::unordered_set<std::string> areaIds;  // taken, so that each id is one area's
};

void Put(JsonStatFile& f, const std::string& text) {
  f.out->Write(text);
}

void Start(JsonStatFile& f, const SinkSetup& setup) {
  f.notes = setup.notes;
  f.codeWidth = setup.codeWidth;
  const Json head{{"version", "2.0"},
                  {"class", "dataset"},
                  {"label", Cp437ToUtf8(setup.title)},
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
  const std::string id = UniqueName(Cp437ToUtf8(area.code), f.areaIds);
  f.areaIndex.push_back(id);
  f.areaLabels[id] = Cp437ToUtf8(area.name.empty() ? area.code : area.name);
}

void AddValue(JsonStatFile& f, double value) {
  if (!f.first) f.pending += ',';
  f.first = false;
  f.pending += ValueText(value);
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

// Everything after the values: what they are the cells of.
void Finish(JsonStatFile& f) {
  FlushRow(f);
  const SinkNotes& n = f.notes;
  std::vector<std::string> ids{kAreaId};
  std::unordered_set<std::string> taken{kAreaId};
  Json size = Json::array({f.areaIndex.size()});
  Json dimension = Json::object();
  dimension[kAreaId] = {{"label", NotesText(n, "Geographic area", "Lieu géographique")},
                        {"category", {{"index", f.areaIndex}, {"label", f.areaLabels}}}};
  for (const NotesDimension& d : n.dimensions) {
    ids.push_back(UniqueName(Cp437ToUtf8(d.code), taken));
    dimension[ids.back()] = Category(d);
    size.push_back(d.itemLabels.size());
  }
  Json tail{{"id", ids},
                  {"size", size},
                  {"role", {{"geo", Json::array({kAreaId})}}},
                  {"dimension", dimension},
                  {"extension",
                   {{"database", Cp437ToUtf8(n.databaseCode)},
                    {"databaseTitle", Cp437ToUtf8(n.databaseTitle)},
                    {"product", Cp437ToUtf8(n.productTitle)},
                    {"table", Cp437ToUtf8(n.tableCode)}}}};
  if (!n.productSource.empty()) tail["note"] = Json::array({Cp437ToUtf8(n.productSource)});
  Put(f, "]," + tail.dump().substr(1) + "\n");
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

// The graph and map data files that the mapping program reads: a header naming the kind of
// display and its titles, then a line per area of its identifier and values in fixed columns,
// then the trailer.
#include "formats/mapping_data.h"

#include <algorithm>
#include <memory>

#include "core/not_available.h"
#include "formats/text_columns.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "retrieval/number_text.h"

namespace tbx {
namespace {

constexpr char kGraphHeader[] = " GY02000000000000000000NNNNNNNNNNNN0015110203040506070809000A";
constexpr char kMapHeader[] = " MY";
constexpr char kTrailer[] = "$$EOT$$";
constexpr size_t kTitleWidth = 55;
constexpr int kGraphLabelWidth = 17;
constexpr int kGraphIdWidth = 15, kMapIdWidth = 20;
constexpr int kGraphValueWidth = 14, kMapValueWidth = 12;
// The worksheet's fixed pictures. Its graph picture is cut to the graph's 14 positions, those
// of "Null" and of the selection's values, so that the columns of a file line up.
constexpr char kWorksheetGraphPicture[] = "############.#";
constexpr char kWorksheetMapPicture[] = "##########.#";
constexpr char kPictureLead[] = "########";

std::string Last(const std::string& text, size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

// The worksheet's row label is "code - name": the area is named by what follows the first "-".
std::string WorksheetAreaName(const std::string& label) {
  const size_t dash = label.find('-');
  if (dash == std::string::npos) return label;
  const size_t name = label.find_first_not_of(' ', dash + 1);
  return name == std::string::npos ? "" : label.substr(name);
}

struct MappingLines {
  OutputStream* out;
  bool graph;
  bool worksheet;
  std::string valueTitle, geographyTitle, legendTitle;
  std::string mapFileName;
  int32_t columns = 0;
  size_t codeWidth = 0;
  std::vector<std::string> labels{};  // those charted
  std::string picture{};
  std::string line{};  // the row being written
  int cellsInLine = 0;
  bool lineOpen = false;

  size_t Charted() const { return graph ? kGraphColumns : 1; }
  void Line(std::string_view text) const {
    out->Write(text);
    out->Write("\r\n");
  }
  void EndRow() {
    if (lineOpen) Line(line);
    lineOpen = false;
  }
  void Start(const SinkSetup& setup) {
    columns = setup.columns;
    codeWidth = static_cast<size_t>(setup.codeWidth);
    Line(graph ? kGraphHeader : kMapHeader);
    Line(worksheet ? "" : setup.title.substr(0, std::min(kTitleWidth, setup.title.size())));
    if (!graph) return;
    Line(valueTitle);
    Line(geographyTitle);
  }
  void Header(const SinkSetup& setup) {
    const std::string first = labels.empty() ? "" : labels[0].substr(0, kTitleWidth);
    const int width = graph ? kGraphValueWidth : kMapValueWidth;
    picture = worksheet ? (graph ? kWorksheetGraphPicture : kWorksheetMapPicture)
                        : Last(kPictureLead + setup.numbers.picture, static_cast<size_t>(width));
    if (!graph) {
      Line(first);
      Line(legendTitle);
      Line(mapFileName);
      return;
    }
    Line(!worksheet && columns == 1 ? first : " ");
    std::string names;
    for (const std::string& label : labels) names += FixedWidth(label, kGraphLabelWidth);
    Line(names);
  }
  void Row(const std::string& label) {
    EndRow();
    const std::string id = worksheet ? WorksheetAreaName(label) : label.substr(0, codeWidth);
    line = FixedWidth(id, graph ? kGraphIdWidth : kMapIdWidth);
    cellsInLine = 0;
    lineOpen = true;
  }
  void Cell(double value) {
    if (static_cast<size_t>(cellsInLine++) >= Charted()) return;
    const int width = graph ? kGraphValueWidth : kMapValueWidth;
    // Not available is "Null" in every file: a map that showed it as 0 would show a value.
    line += value == NA ? RightAligned("Null", width) : PictureText(value, picture);
  }
  void End() {
    EndRow();
    Line(kTrailer);
  }
};

}  // namespace

bool IsMapFileName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '"' || static_cast<unsigned char>(c) < ' ' || c == '\x7f';
  });
}

std::string BadMapFileNameMessage(const ProgramState& s) {
  return Tr(s, "A map file name holds no quote or control character",
            "Nom de carte invalide: ni guillemet ni caractère de contrôle");
}

TableSink MappingSink(const SinkFiles& files, const ProgramState& s, int format,
                      MappingSource source, const std::string& mapFileName) {
  const auto lines = std::make_shared<MappingLines>(
      MappingLines{.out = files.output,
                   .graph = format == kGraphFormat,
                   .worksheet = source == MappingSource::Worksheet,
                   .valueTitle = Tr(s, "Value", "Valeur"),
                   .geographyTitle = Tr(s, "Geography", "Géographie"),
                   .legendTitle = Tr(s, "Legend", "Légende"),
                   .mapFileName = mapFileName});
  TableSink sink;
  sink.format = format;
  sink.headerStyle = LabelStyle::Full;
  sink.start = [lines](const SinkSetup& setup) { lines->Start(setup); };
  sink.column = [lines](const std::string& label) {
    if (lines->labels.size() < lines->Charted()) lines->labels.push_back(label);
  };
  sink.beforeRows = [lines](const SinkSetup& setup) { lines->Header(setup); };
  sink.row = [lines](const std::string& label) { lines->Row(label); };
  sink.cell = [lines](double value, const std::string&) { lines->Cell(value); };
  // Stopped by Esc, the file still ends as the mapping program reads it, with the areas written.
  sink.end = [lines] { lines->End(); };
  sink.stopped = [lines] { lines->End(); };
  return sink;
}

}  // namespace tbx

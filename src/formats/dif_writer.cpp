// The Data Interchange Format output of the selection: a header section naming the table and
// its size, then one tuple per area (a label and a value per characteristic) after a header
// tuple of characteristic labels. One item per line. In code order a row's label is its code
// alone, even where the source's label holds the name too (a text geography's line).
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "core/not_available.h"
#include "formats/accents.h"
#include "formats/selection_output.h"
#include "formats/text_columns.h"
#include "retrieval/extraction.h"
#include "retrieval/number_text.h"

namespace tbx {
namespace {

constexpr char kLineEnd[] = "\r\n";

struct DifLines {
  SinkFiles files;
  size_t codeWidth = 0;
  bool codesOnly = true;  // a row is labelled by its code alone, else by its whole label
  int64_t tuplesAt = 0;   // where the header's count of tuples lies in the file
  size_t tuplesWidth = 0;
  int32_t tuplesWritten = 0;  // the header tuple and the areas' so far
  void Line(std::string_view text) {
    files.output->Write(text);
    files.output->Write(kLineEnd);
  }
  void TupleStart() {
    Line("-1,0");
    Line("BOT");
    ++tuplesWritten;
  }
  void Label(std::string_view text) {
    Line("1,0");
    WriteOutputText(*files.output, files.utf8Text, QuotedText(text));
    files.output->Write(kLineEnd);
  }
};

// TABLE, VECTORS, TUPLES and DATA, each with its pair and its (empty or title) string, written
// at once with the place of the tuples' count kept, in the bytes of the file's encoding.
void WriteHeaderSection(DifLines& dif, std::string_view title, int32_t columns, int32_t rows) {
  const auto item = [](std::string_view topic, std::string_view number, std::string_view text) {
    return std::string(topic) + kLineEnd + "0," + std::string(number) + kLineEnd +
           QuotedText(text) + kLineEnd;
  };
  const std::string before = item("TABLE", "1", OutputEncoded(dif.files.utf8Text, title)) +
                             item("VECTORS", std::to_string(columns), "");
  const std::string tuples = item("TUPLES", std::to_string(rows), "");
  dif.tuplesAt = static_cast<int64_t>(before.size() + tuples.find(',') + 1);
  dif.tuplesWidth = std::to_string(rows).size();
  const std::string header = before + tuples + item("DATA", "0", "");
  dif.files.output->Write(header);
}

// A value's pair and its V line, or the pair and the NA line of one that is not available.
constexpr std::string_view kNotAvailableItem = "0,0\r\nNA\r\n";
constexpr std::string_view kValueStart = "0,";
constexpr std::string_view kValueEnd = "\r\nV\r\n";
constexpr size_t kItemRoom = kValueStart.size() + kNumberTextRoom + kValueEnd.size();

char* Put(char* at, std::string_view text) {
  return std::copy(text.begin(), text.end(), at);
}

char* PutItem(char* at, double value) {
  if (value == NA) return Put(at, kNotAvailableItem);
  return Put(WriteFileNumberText(Put(at, kValueStart), value, false), kValueEnd);
}

void WriteEnd(DifLines& dif) {
  dif.Line("-1,0");
  dif.Line("EOD");
}

// A run stopped by Esc still leaves a file the readers take whole: the end follows the last
// tuple and the header counts the tuples there are, in the digits it gave the count it
// announced (leading zeros, so that nothing after it moves). A printed file cannot be gone
// back over: it keeps the count it announced.
void CloseShortFile(DifLines& dif) {
  WriteEnd(dif);
  if (!dif.files.output->CanRewrite()) return;
  std::string count = std::to_string(dif.tuplesWritten);
  count.insert(0, dif.tuplesWidth - std::min(dif.tuplesWidth, count.size()), '0');
  dif.files.output->Rewrite(dif.tuplesAt, count);
}

}  // namespace

TableSink DifSink(const SinkFiles& files) {
  const auto dif = std::make_shared<DifLines>(DifLines{files});
  TableSink sink;
  sink.format = kDifFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.start = [dif](const SinkSetup& setup) {
    dif->codeWidth = static_cast<size_t>(setup.codeWidth);
    dif->codesOnly = setup.order == kCodesOnly;
    WriteHeaderSection(*dif, setup.title, setup.columns + 1, setup.rows + 1);
    dif->TupleStart();
    dif->Label("Geos:");
  };
  sink.column = [dif](const std::string& label) { dif->Label(label); };
  sink.row = [dif](const std::string& label) {
    dif->TupleStart();
    dif->Label(dif->codesOnly ? std::string_view(label).substr(0, dif->codeWidth) : label);
  };
  sink.cells = [dif](const double* values, int count) {
    dif->files.output->PutEach(count, kItemRoom,
                               [values](char* at, int i) { return PutItem(at, values[i]); });
  };
  sink.end = [dif] { WriteEnd(*dif); };
  sink.stopped = [dif] { CloseShortFile(*dif); };
  return sink;
}

}  // namespace tbx

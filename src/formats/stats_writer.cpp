// ReadStat writes the file from its own descriptions of the variables, a row at a time, through a
// callback that hands its bytes to the output stream (of a replacement until the run commits it).
// It needs the number of observations before the first row; a run that ends short of it (Esc, or
// fewer marked areas than the count said) is closed here instead: the count is set to the rows
// written and, in a Stata file, the map of the sections that follow the data is set to where they
// now stand, so the file holds exactly the areas written.
#include "formats/stats_writer.h"

#include <readstat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/data_file_writer.h"
#include "formats/sink_notes.h"
#include "formats/text_columns.h"
#include "formats/variable_names.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "retrieval/extraction.h"
#include "retrieval/number_text.h"

namespace tbx {
namespace {

using Package = StatsPackage;

// What each package holds: Stata counts the characters of its labels (80 at most), SPSS the
// bytes (255 of a variable label, 64 of the file label). A string variable is as wide as the
// longest of its values in UTF-8, up to Stata's widest fixed string.
struct LabelRoom {
  size_t chars;
  size_t bytes;
};
constexpr LabelRoom kStataLabel{80, 320}, kSpssLabel{255, 255}, kSpssFileLabel{64, 64};
constexpr size_t kMaxStringBytes = 2045;  // a Stata str2045

// SPSS shows a number in a format of at most 40 positions and 16 places: F (plain) where the
// values fit it, else E with as many digits as the values have. A column of whole values that
// a Stata long holds is an integer column: a long in Stata, F without places in SPSS.
constexpr int kSpssWidest = 40, kSpssMostPlaces = 16, kSpssNarrowest = 8;
constexpr int kSpssExponentRoom = 8;  // the sign, the first digit, the point and "E+000"
constexpr double kLeastLong = -2147483647, kMostLong = 2147483620;
constexpr size_t kSpssDocumentLine = 80;  // the bytes of a line of an SPSS file's documents

// What a column's values take, measured before the file begins: the room of the widest (for
// SPSS's format) and whether every one is a whole number that a long holds (at least one value
// given).
struct ColumnRoom {
  NumberRoom room;
  bool valued = false;
  bool whole = true;
  bool Integer() const { return valued && whole; }
};

// The end of a Stata file after its data, when ReadStat does not write it: no long strings,
// no value labels.
constexpr std::string_view kStataDataEnd = "</data>";
constexpr std::string_view kStataSectionsAfterData[] = {
    "<strls></strls>", "<value_labels></value_labels>", "</stata_dta>"};
constexpr int kStataMapEntries = 14;
constexpr int kStataStrlsEntry = 10;      // the map's entry of the first section after the data
constexpr int64_t kSpssCaseCountAt = 80;  // the file header's number of cases

struct WriterFree {
  void operator()(readstat_writer_t* writer) const { readstat_writer_free(writer); }
};

struct StatsFile {
  OutputStream* out = nullptr;
  Package package = Package::Stata;
  std::unique_ptr<readstat_writer_t, WriterFree> writer;
  std::string title;
  std::vector<std::string> labels;  // of the columns, in CP437
  size_t codeWidth = 0;
  size_t codeBytes = 1, nameBytes = 1;  // the longest code and name, in UTF-8
  std::vector<ColumnRoom> columnRooms;  // what each column's values take, measured first
  int32_t rowsAnnounced = 0;            // the number of observations the file starts with
  std::vector<readstat_variable_t*> variables;  // code, name, then the values
  size_t nextVariable = 0;
  int32_t rowsEnded = 0;
  bool failed = false;
  // Where the counts stand in the bytes written, found as ReadStat writes them.
  int64_t written = 0;
  std::string lastTag;          // the previous write, when it was a short one (a Stata tag)
  int64_t observationsAt = -1;  // Stata's <N>, or SPSS's record of the number of cases
  int64_t mapAt = -1;           // Stata's map of the sections
};

// A failure of ReadStat, or of the package's limits, fails the output file as a failed write
// does: the run then says so and puts nothing in place.
void Fail(StatsFile& f) {
  f.failed = true;
  f.out->Fail(failure::kDeviceIoError);
}

bool Check(StatsFile& f, readstat_error_t error) {
  if (error != READSTAT_OK) Fail(f);
  return error == READSTAT_OK;
}

uint64_t WordAt(std::string_view bytes, size_t index, size_t size) {
  uint64_t value = 0;
  for (size_t i = size; i-- > 0;)
    value = value << 8 | static_cast<uint8_t>(bytes[index * size + i]);
  return value;
}

// ReadStat writes each tag of a Stata file, and each record head of an SPSS file, by itself,
// so the counts a short file must change are found by what was written just before them.
void NoteCounts(StatsFile& f, std::string_view bytes) {
  if (f.package == Package::Stata) {
    if (f.observationsAt < 0 && f.lastTag == "<N>" && bytes.size() == 8)
      f.observationsAt = f.written;
    if (f.mapAt < 0 && f.lastTag == "<map>" && bytes.size() == 8 * kStataMapEntries &&
        WordAt(bytes, 1, 8) == static_cast<uint64_t>(f.written) - 5)
      f.mapAt = f.written;
  } else if (f.observationsAt < 0 && bytes.size() == 16) {
    // The extension record of the number of cases: type 7, subtype 16, two 8-byte words, the
    // second of them the count.
    const std::array<uint64_t, 4> head{WordAt(bytes, 0, 4), WordAt(bytes, 1, 4),
                                       WordAt(bytes, 2, 4), WordAt(bytes, 3, 4)};
    if (head == std::array<uint64_t, 4>{7, 16, 8, 2}) f.observationsAt = f.written + 16 + 8;
  }
  f.lastTag = bytes.size() <= 8 ? std::string(bytes) : "";
}

ssize_t WriteBytes(const void* data, size_t length, void* context) {
  StatsFile& f = *static_cast<StatsFile*>(context);
  const std::string_view bytes(static_cast<const char*>(data), length);
  NoteCounts(f, bytes);
  f.out->Write(bytes);
  if (f.out->Error() != 0) return 0;
  f.written += static_cast<int64_t>(length);
  return static_cast<ssize_t>(length);
}

// A label of the program's (CP437) as the package keeps it: UTF-8, cut to the package's room.
std::string PackageText(const std::string& cp437, LabelRoom room) {
  return Utf8Prefix(Cp437ToUtf8(WithoutTrailingBlanks(cp437)), room.chars, room.bytes);
}

// A row's code and name, each as the file holds it.
AreaParts StoredArea(const std::string& label, size_t codeWidth) {
  const AreaParts area = SplitAreaLabel(label, static_cast<int>(codeWidth));
  return {Cp437ToUtf8(area.code), Cp437ToUtf8(area.name)};
}

void MeasureArea(StatsFile& f, const std::string& label) {
  const AreaParts area = StoredArea(label, f.codeWidth);
  f.codeBytes = std::max(f.codeBytes, area.code.size());
  f.nameBytes = std::max(f.nameBytes, area.name.size());
}

void MeasureValue(StatsFile& f, int column, double value) {
  if (IsMissingValue(value)) return;
  if (f.columnRooms.size() <= static_cast<size_t>(column)) f.columnRooms.resize(column + 1);
  ColumnRoom& c = f.columnRooms[column];
  if (f.package == Package::Spss) {  // the room of its format
    NumberRoom& room = c.room;
    const NumberRoom needs = NumberRoomOf(value);
    room = {std::max(room.wholeWidth, needs.wholeWidth), std::max(room.places, needs.places),
            std::max(room.digits, needs.digits)};
  }
  c.valued = true;
  c.whole = c.whole && value == std::trunc(value) && value >= kLeastLong && value <= kMostLong;
}

// Every place of a column's values shown, and at least the run's decimals but in an integer
// column.
std::string SpssFormat(const ColumnRoom& column, int decimals) {
  const NumberRoom& room = column.room;
  const int places =
      column.Integer() ? 0 : std::max(room.places, std::clamp(decimals, 0, kSpssMostPlaces));
  const int width = std::max(room.wholeWidth, 1) + (places > 0 ? places + 1 : 0);
  if (places <= kSpssMostPlaces && width <= kSpssWidest)
    return "F" + std::to_string(std::max(width, kSpssNarrowest)) + "." + std::to_string(places);
  const int digits = std::clamp(room.digits, 1, kSpssMostPlaces + 1);
  return "E" + std::to_string(digits - 1 + kSpssExponentRoom + 1) + "." +
         std::to_string(digits - 1);
}

readstat_variable_t* AddString(StatsFile& f, const char* name, size_t width,
                               const std::string& label) {
  readstat_variable_t* v = readstat_add_variable(f.writer.get(), name, READSTAT_TYPE_STRING, width);
  readstat_variable_set_label(v, label.c_str());
  return v;
}

// A text in lines of at most an SPSS document's line, each cut after a blank where it has one,
// the later ones indented.
std::vector<std::string> DocumentLines(const std::string& utf8) {
  std::vector<std::string> lines;
  for (std::string rest = utf8;;) {
    const std::string indent(lines.empty() ? 0 : 2, ' ');
    const size_t room = kSpssDocumentLine - indent.size();
    if (rest.size() <= room) {
      lines.push_back(indent + rest);
      return lines;
    }
    std::string part = Utf8Prefix(rest, SIZE_MAX, room);
    const size_t blank = part.rfind(' ');
    if (blank != std::string::npos && blank > 0) part.resize(blank + 1);
    rest.erase(0, part.size());
    lines.push_back(indent + WithoutTrailingBlanks(part));
  }
}

// Where the file comes from, a note each in Stata, in document lines in SPSS: the notes of
// the table but the number of its areas, which the file's own count of observations states.
void AddSourceNotes(StatsFile& f, const SinkNotes& notes) {
  for (const NotesLine& line : NotesLines(notes, notes.areaCount)) {
    if (line.key == "areas") continue;
    const std::string text = line.label + NotesText(notes, ": ", " : ") + line.value;
    if (f.package == Package::Stata)
      readstat_add_note(f.writer.get(), text.c_str());
    else
      for (const std::string& part : DocumentLines(text))
        readstat_add_note(f.writer.get(), part.c_str());
  }
}

// A value column: a long (Stata) for an integer column, else a double, shown in SPSS with
// every place of its values.
readstat_variable_t* AddValueColumn(StatsFile& f, const std::string& name, size_t column,
                                    int decimals) {
  const ColumnRoom room = column < f.columnRooms.size() ? f.columnRooms[column] : ColumnRoom{};
  const bool stataLong = f.package == Package::Stata && room.Integer();
  readstat_variable_t* v = readstat_add_variable(
      f.writer.get(), name.c_str(), stataLong ? READSTAT_TYPE_INT32 : READSTAT_TYPE_DOUBLE, 0);
  readstat_variable_set_measure(v, READSTAT_MEASURE_SCALE);
  if (f.package == Package::Spss)
    readstat_variable_set_format(v, SpssFormat(room, decimals).c_str());
  return v;
}

// The variables, then the start of the file with the number of observations it will hold.
void BeginFile(StatsFile& f, const SinkSetup& setup) {
  readstat_writer_t* w = f.writer.get();
  const bool stata = f.package == Package::Stata;
  const LabelRoom label = stata ? kStataLabel : kSpssLabel;
  const LabelRoom fileLabel = stata ? kStataLabel : kSpssFileLabel;
  const SinkNotes& n = setup.notes;
  readstat_set_data_writer(w, WriteBytes);
  readstat_writer_set_file_timestamp(w, setup.startedAt);
  readstat_writer_set_file_label(w, PackageText(f.title, fileLabel).c_str());
  const std::string codeLabel = NotesText(n, "Geographic area code", "Code du lieu géographique");
  const std::string nameLabel = NotesText(n, "Geographic area name", "Nom du lieu géographique");
  f.variables.push_back(AddString(f, "code", std::min(f.codeBytes, kMaxStringBytes), codeLabel));
  f.variables.push_back(AddString(f, "name", std::min(f.nameBytes, kMaxStringBytes), nameLabel));
  AddSourceNotes(f, n);
  const std::vector<std::string> names =
      VariableNames(f.labels, stata ? kStataNameLength : kSpssNameLength);
  for (size_t i = 0; i < f.labels.size(); ++i) {
    readstat_variable_t* v = AddValueColumn(f, names[i], i, setup.numbers.decimals);
    const std::string full = PackageText(f.labels[i], {SIZE_MAX, SIZE_MAX});
    const std::string kept = PackageText(f.labels[i], label);
    readstat_variable_set_label(v, kept.c_str());
    // Stata keeps a note of any length: the whole of a label cut short goes into one.
    if (kept != full && stata) readstat_add_note(w, (names[i] + ": " + full).c_str());
    f.variables.push_back(v);
  }
  if (!stata) {
    if (static_cast<int32_t>(f.labels.size()) > kMaxSpssColumns) return Fail(f);
    readstat_writer_set_compression(w, READSTAT_COMPRESS_NONE);
    Check(f, readstat_begin_writing_sav(w, &f, setup.rows));
  } else {
    readstat_writer_set_file_format_version(w, 118);
    Check(f, readstat_begin_writing_dta(w, &f, setup.rows));
  }
  if (!f.failed) Check(f, readstat_validate_metadata(w));
}

void Insert(StatsFile& f, const std::string& utf8) {
  readstat_variable_t* v = f.variables[f.nextVariable++];
  const std::string text = Utf8Prefix(utf8, SIZE_MAX, readstat_variable_get_storage_width(v));
  Check(f, readstat_insert_string_value(f.writer.get(), v, text.c_str()));
}

void EndRowWhenFull(StatsFile& f) {
  if (f.nextVariable < f.variables.size()) return;
  if (Check(f, readstat_end_row(f.writer.get()))) ++f.rowsEnded;
}

void BeginRow(StatsFile& f, const std::string& label) {
  if (f.failed || !Check(f, readstat_begin_row(f.writer.get()))) return;
  f.nextVariable = 0;
  const AreaParts area = StoredArea(label, f.codeWidth);
  Insert(f, area.code);
  Insert(f, area.name);
  EndRowWhenFull(f);
}

void AddValue(StatsFile& f, double value) {
  if (f.failed || f.nextVariable >= f.variables.size()) return;
  readstat_variable_t* v = f.variables[f.nextVariable++];
  readstat_writer_t* w = f.writer.get();
  if (IsMissingValue(value))
    Check(f, readstat_insert_missing_value(w, v));
  else if (readstat_variable_get_type(v) == READSTAT_TYPE_INT32)
    Check(f, readstat_insert_int32_value(w, v, static_cast<int32_t>(value)));
  else
    Check(f, readstat_insert_double_value(w, v, value));
  EndRowWhenFull(f);
}

void Patch(StatsFile& f, int64_t at, uint64_t value, int size) {
  const std::string bytes = LittleEndianBytes(value, size);
  if (at < 0) return Fail(f);
  f.out->Rewrite(at, bytes);
  if (f.out->Error() != 0) Fail(f);
}

// A file of fewer rows than its header announced: the sections after the data where they now
// stand, and the count of the rows written.
void CloseShortFile(StatsFile& f) {
  if (f.failed || f.written == 0) return;  // nothing written: the run leaves no file
  if (f.package == Package::Spss) {
    Patch(f, kSpssCaseCountAt, static_cast<uint32_t>(f.rowsEnded), 4);
    Patch(f, f.observationsAt, static_cast<uint64_t>(f.rowsEnded), 8);
    return;
  }
  if (WriteBytes(kStataDataEnd.data(), kStataDataEnd.size(), &f) == 0) return Fail(f);
  std::string offsets;
  for (std::string_view section : kStataSectionsAfterData) {
    offsets += LittleEndianBytes(static_cast<uint64_t>(f.written), 8);
    if (WriteBytes(section.data(), section.size(), &f) == 0) return Fail(f);
  }
  offsets += LittleEndianBytes(static_cast<uint64_t>(f.written), 8);  // the end of the file
  if (f.mapAt < 0) return Fail(f);
  f.out->Rewrite(f.mapAt + 8 * kStataStrlsEntry, offsets);
  if (f.out->Error() != 0) return Fail(f);
  Patch(f, f.observationsAt, static_cast<uint64_t>(f.rowsEnded), 8);
}

// Fewer marked areas than the count said: the rows there are, or a file of none.
void EndFile(StatsFile& f) {
  if (f.failed) return;
  if (f.rowsEnded > 0 && f.rowsEnded < f.rowsAnnounced) return CloseShortFile(f);
  if (f.rowsEnded == 0) f.writer->row_count = 0;  // nothing written yet: the header says so
  Check(f, readstat_end_writing(f.writer.get()));
}

}  // namespace

StatsPackage StatsPackageOf(std::string_view fileName) {
  const std::string upper = UpperAscii(std::string(fileName));
  return upper.ends_with(".SAV") ? Package::Spss : Package::Stata;
}

TableSink StatsSink(const SinkFiles& files, StatsPackage package) {
  const auto file = std::make_shared<StatsFile>();
  file->out = files.output;
  file->package = package;
  file->writer.reset(readstat_writer_init());
  TableSink sink;
  sink.format = kStatsFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.start = [file](const SinkSetup& setup) {
    file->title = setup.title;
    file->codeWidth = static_cast<size_t>(std::max(setup.codeWidth, 0));
    file->rowsAnnounced = setup.rows;
  };
  sink.column = [file](const std::string& label) { file->labels.push_back(label); };
  // The string variables' widths, the value columns' types and SPSS's formats are in the
  // header: the rows are measured first.
  sink.measureRow = [file](const std::string& label) { MeasureArea(*file, label); };
  sink.measure = [file](int column, double value) { MeasureValue(*file, column, value); };
  sink.beforeRows = [file](const SinkSetup& setup) { BeginFile(*file, setup); };
  sink.row = [file](const std::string& label) { BeginRow(*file, label); };
  sink.cell = [file](double value, const std::string&) { AddValue(*file, value); };
  sink.end = [file] { EndFile(*file); };
  sink.stopped = [file] { CloseShortFile(*file); };
  return sink;
}

}  // namespace tbx

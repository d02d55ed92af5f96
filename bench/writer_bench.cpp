// Every output format of a table written whole by the program's own command line, beside a
// floor: the bytes of the comma-delimited file, of the DIF file and of the dBASE table, made the
// fastest way there is (below). The table has 65,535 areas of 255 cells (2 % not available, whole numbers and values
// of one and two places). Each run is a process of its own, the format's paired with its
// floor's, five pairs of them: for each format, the median of its seconds (in the program and
// in the system for it), of its ratio to its floor (the comma-delimited floor for the formats
// that have none of their own) and the peak of the memory the whole process held (ru_maxrss).
// The floors' bytes are checked against the program's files first: a difference fails the run.
// Lotus sheets hold 8191 areas and 254 value columns at most: they are written for the first
// 8,000 areas and 240 characteristics, the largest sheet of the table the program writes in a
// round number, and their ratio is one of cells a second.
//
// tbx_bench --benchmark_filter=Writer/dbf runs one format alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/not_available.h"
#include "formats/dbf_records.h"
#include "support/child_usage.h"
#include "support/large_table.h"
#include "support/test_program.h"

namespace tbx {
namespace {

constexpr int kAreas = 65535;
constexpr int kCells = 255;
constexpr int kLotusAreas = 8000;
constexpr int kLotusCells = 240;
constexpr int kPairedRuns = 5;
constexpr char kRunTime[] = "1718445600";  // SOURCE_DATE_EPOCH: the dBASE header's date

// The table's database, written once for every format.
struct BenchTable {
  TempDir dir;
  std::vector<FixtureArea> areas = LargeTableAreas(kAreas);
  std::vector<std::string> labels;  // the characteristics', in column order
  std::string title;
};

const BenchTable& Table() {
  static const auto table = [] {
    auto t = std::make_unique<BenchTable>();
    {
      TestProgram writer("");
      WriteLargeTable(writer.program, t->dir, kAreas, kCells);
    }
    const FixtureDatabase db = LargeTableDatabase(kCells);
    for (int k = 1; k <= kCells; ++k)
      t->labels.push_back(FixtureItemText(db.dbCode + db.dimensions[0].code, k, true));
    t->title = db.tables[0].titleEn;
    return t;
  }();
  return *table;
}

std::string DataPath() {
  return Table().dir.path() + "TS.DAT";
}

// The floors. The table's data file holds each area's cells as doubles, the areas one after
// another; its values are whole or of at most two places, which the floors take as known. A
// floor reads the file a stretch of areas at a time into one buffer and makes its bytes in
// another, handed to the system whenever it fills: the fastest way, with no more memory than
// those two buffers, whose pages are made once.

constexpr int kAreasAtOnce = 256;
constexpr size_t kOutputBuffer = size_t{1} << 20;
// Room for any area's bytes: every cell's are shorter than this, and so are its label's.
constexpr size_t kCellRoom = 32;
constexpr size_t kAreaRoom = kCells * kCellRoom + 64;

// The data file's areas a stretch at a time; what could not be read is zeros, which the
// comparison with the program's file tells.
class FloorInput {
 public:
  explicit FloorInput(const std::string& path)
      : file_(std::fopen(path.c_str(), "rb")),
        cells_(std::make_unique_for_overwrite<double[]>(size_t{kAreasAtOnce} * kCells)) {}
  ~FloorInput() {
    if (file_ != nullptr) std::fclose(file_);
  }
  // The cells of area n (from 1), areas being asked in order.
  const double* Area(int n) {
    const int slot = (n - 1) % kAreasAtOnce;
    if (slot == 0) {
      const size_t count = size_t{kAreasAtOnce} * kCells;
      const size_t read =
          file_ != nullptr ? std::fread(cells_.get(), sizeof(double), count, file_) : 0;
      std::fill(cells_.get() + read, cells_.get() + count, 0.0);
    }
    return cells_.get() + size_t{kCells} * slot;
  }

 private:
  std::FILE* file_;
  std::unique_ptr<double[]> cells_;
};

// Bytes made in place, handed to the file whenever fewer than room are left.
class FloorOutput {
 public:
  explicit FloorOutput(const std::string& path)
      : file_(std::fopen(path.c_str(), "wb")),
        buffer_(std::make_unique_for_overwrite<char[]>(kOutputBuffer)),
        at_(buffer_.get()) {}
  char* Room(size_t room) {
    if (at_ + room > buffer_.get() + kOutputBuffer) Hand();
    return at_;
  }
  void Made(char* end) { at_ = end; }
  // 0 once every byte is in the file.
  int Close() {
    Hand();
    const bool closed = file_ != nullptr && std::fclose(file_) == 0;
    return closed && !failed_ ? 0 : 1;
  }

 private:
  void Hand() {
    const size_t size = static_cast<size_t>(at_ - buffer_.get());
    failed_ = failed_ || file_ == nullptr || std::fwrite(buffer_.get(), 1, size, file_) != size;
    at_ = buffer_.get();
  }
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  char* at_;
  bool failed_ = false;
};

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

char* PutQuoted(char* at, std::string_view text) {
  *at++ = '"';
  at = Put(at, text);
  *at++ = '"';
  return at;
}

char* PutWhole(char* at, uint64_t number) {
  return std::to_chars(at, at + 24, number).ptr;
}

int64_t Hundredths(double value) {
  const double scaled = value * 100;
  return static_cast<int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
}

uint64_t Magnitude(int64_t number) {
  return number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
}

// A value of at most two places as the text files show it: "12", "12.5", ".05", "-3.25".
char* PutValue(char* at, double value) {
  const int64_t hundredths = Hundredths(value);
  if (hundredths < 0) *at++ = '-';
  const uint64_t magnitude = Magnitude(hundredths);
  const uint64_t whole = magnitude / 100, part = magnitude % 100;
  if (whole != 0 || part == 0) at = PutWhole(at, whole);
  if (part == 0) return at;
  *at++ = '.';
  *at++ = static_cast<char>('0' + part / 10);
  if (part % 10 != 0) *at++ = static_cast<char>('0' + part % 10);
  return at;
}

int WriteCommaFloor(const std::string& path) {
  const BenchTable& table = Table();
  FloorInput in(DataPath());
  FloorOutput out(path);
  char* at = Put(out.Room(kAreaRoom), "Geos:");
  for (int k = 1; k <= kCells; ++k) at = PutWhole(Put(at, ",#"), static_cast<uint64_t>(k));
  out.Made(Put(at, "\r\n"));
  for (int n = 1; n <= kAreas; ++n) {
    const double* cells = in.Area(n);
    at = PutQuoted(out.Room(kAreaRoom), table.areas[n - 1].code);
    for (int k = 0; k < kCells; ++k) {
      if (cells[k] == NA) {
        at = Put(at, ",\"@NA\"");
        continue;
      }
      *at++ = ',';
      at = PutValue(at, cells[k]);
    }
    out.Made(Put(at, "\r\n"));
  }
  return out.Close();
}

char* PutDifLabel(char* at, std::string_view label) {
  return Put(PutQuoted(Put(at, "1,0\r\n"), label), "\r\n");
}

void PutDifHeader(FloorOutput& out, const BenchTable& table) {
  char* at = PutQuoted(Put(out.Room(kAreaRoom), "TABLE\r\n0,1\r\n"), table.title);
  at = PutWhole(Put(at, "\r\nVECTORS\r\n0,"), kCells + 1);
  at = PutWhole(Put(at, "\r\n\"\"\r\nTUPLES\r\n0,"), kAreas + 1);
  at = Put(at, "\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n");
  out.Made(PutDifLabel(at, "Geos:"));
  for (const std::string& label : table.labels) out.Made(PutDifLabel(out.Room(kAreaRoom), label));
}

int WriteDifFloor(const std::string& path) {
  const BenchTable& table = Table();
  FloorInput in(DataPath());
  FloorOutput out(path);
  PutDifHeader(out, table);
  for (int n = 1; n <= kAreas; ++n) {
    const double* cells = in.Area(n);
    char* at = PutDifLabel(Put(out.Room(kAreaRoom), "-1,0\r\nBOT\r\n"), table.areas[n - 1].code);
    for (int k = 0; k < kCells; ++k)
      at = cells[k] == NA ? Put(at, "0,0\r\nNA\r\n")
                          : Put(PutValue(Put(at, "0,"), cells[k]), "\r\nV\r\n");
    out.Made(at);
  }
  out.Made(Put(out.Room(kAreaRoom), "-1,0\r\nEOD\r\n"));
  return out.Close();
}

// The column width the program opens this table with, the least width of its fields.
constexpr int kDbfLeastWidth = 10;

// The numeric fields' shape, from a first pass over the values: the widest sign and whole part,
// the most places, and the program's least width.
struct DbfFloorShape {
  int width = 0;
  int places = 0;
};

DbfFloorShape MeasureDbfFloor() {
  FloorInput in(DataPath());
  int wholeWidth = 1, places = 0;
  for (int n = 1; n <= kAreas; ++n) {
    const double* cells = in.Area(n);
    for (int k = 0; k < kCells; ++k) {
      if (cells[k] == NA) continue;
      const int64_t hundredths = Hundredths(cells[k]);
      const uint64_t part = Magnitude(hundredths) % 100;
      places = std::max(places, part == 0 ? 0 : part % 10 == 0 ? 1 : 2);
      int digits = 1;
      for (uint64_t whole = Magnitude(hundredths) / 100; whole >= 10; whole /= 10) ++digits;
      wholeWidth = std::max(wholeWidth, digits + (hundredths < 0 ? 1 : 0));
    }
  }
  return {std::max(wholeWidth + (places > 0 ? places + 1 : 0), kDbfLeastWidth), places};
}

// A value right-aligned in its field, written from the field's end: its places, its point, its
// whole part (0 for a fraction) and its sign, blanks before them.
char* PutDbfValue(char* at, double value, const DbfFloorShape& shape) {
  char* end = at + shape.width;
  if (value == NA) {
    std::memset(at, ' ', static_cast<size_t>(shape.width));
    return end;
  }
  const int64_t hundredths = Hundredths(value);
  uint64_t magnitude = Magnitude(hundredths);
  char* p = end;
  if (shape.places > 0) {
    if (shape.places == 1) magnitude /= 10;
    for (int i = 0; i < shape.places; ++i, magnitude /= 10)
      *--p = static_cast<char>('0' + magnitude % 10);
    *--p = '.';
  } else {
    magnitude /= 100;
  }
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (hundredths < 0) *--p = '-';
  std::memset(at, ' ', static_cast<size_t>(p - at));
  return end;
}

int WriteDbfFloor(const std::string& path) {
  const BenchTable& table = Table();
  const DbfFloorShape shape = MeasureDbfFloor();
  const int recordLength = 1 + kLargeTableCodeWidth + kCells * shape.width;
  std::string header =
      DbfHeader(DbfDateOf(std::stoll(kRunTime)), kAreas, kCells + 1, recordLength) +
      DbfDescriptor("GEOGRAPHY", 'C', kLargeTableCodeWidth, 0);
  for (int k = 1; k <= kCells; ++k)
    header += DbfDescriptor(DbfFieldName(k), 'N', shape.width, shape.places);
  header += kDbfDescriptorsEnd;
  FloorInput in(DataPath());
  FloorOutput out(path);
  out.Made(Put(out.Room(header.size()), header));
  for (int n = 1; n <= kAreas; ++n) {
    const double* cells = in.Area(n);
    char* at = out.Room(static_cast<size_t>(recordLength));
    *at++ = kDbfLiveRecord;
    at = Put(at, table.areas[n - 1].code);
    for (int k = 0; k < kCells; ++k) at = PutDbfValue(at, cells[k], shape);
    out.Made(at);
  }
  char* at = out.Room(1);
  *at++ = kDbfFileEnd;
  out.Made(at);
  return out.Close();
}

struct Floor {
  const char* label;
  int (*write)(const std::string& path);
};

enum FloorIndex { kCommaFloor, kDifFloor, kDbfFloor };
constexpr Floor kFloors[] = {
    {"comma", WriteCommaFloor}, {"dif", WriteDifFloor}, {"dbf", WriteDbfFloor}};

struct Format {
  const char* name;  // the command line's
  const char* file;
  FloorIndex floor;    // the one its ratio is to
  bool floorsBytes;    // whether that floor makes this format's bytes
  bool sheet = false;  // a Lotus sheet, of kLotusAreas and kLotusCells
};

// Every format of a table (the code list and the mapping outputs write no table).
constexpr Format kFormats[] = {
    {"comma", "OUT.PRN", kCommaFloor, true},      {"dif", "OUT.DIF", kDifFloor, true},
    {"prn", "OUT.PRN", kCommaFloor, false},       {"wk1", "OUT.WK1", kCommaFloor, false, true},
    {"dbf", "OUT.DBF", kDbfFloor, true},          {"xlsx", "OUT.xlsx", kCommaFloor, false},
    {"dta", "OUT.dta", kCommaFloor, false},       {"sav", "OUT.sav", kCommaFloor, false},
    {"sqlite", "OUT.sqlite", kCommaFloor, false}, {"jsonstat", "OUT.json", kCommaFloor, false},
    {"csv", "OUT.csv", kCommaFloor, false},       {"parquet", "OUT.parquet", kCommaFloor, false},
};

double Cells(const Format& f) {
  return f.sheet ? double{kLotusAreas} * kLotusCells : double{kAreas} * kCells;
}

// The Lotus sheet's areas, 00001 to 08000, marked by their codes' patterns.
constexpr char kLotusAreaMarks[] = "0*,-08*,-09*,08000";
static_assert(kLotusAreas == 8000);

// The program's run of the format, into folder.
ChildUsage WriteFormat(const Format& f, const std::string& folder) {
  const BenchTable& table = Table();
  return RunProgram(TBX_BINARY,
                    {"export", "--data", table.dir.path(), "--db", "test", "--table", "1",
                     "--chars", f.sheet ? "1:1-" + std::to_string(kLotusCells) : "all", "--areas",
                     f.sheet ? kLotusAreaMarks : "all", "--format", f.name, "--out", f.file},
                    folder, kRunTime);
}

ChildUsage WriteFloor(const Floor& floor, const std::string& folder) {
  return RunInChild([&] { return floor.write(folder + "FLOOR.TXT"); });
}

void EmptyFolder(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    std::filesystem::remove_all(entry.path());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PrintHeading() {
  static bool printed = false;
  if (printed) return;
  printed = true;
  std::printf("%-10s %9s %10s %9s %9s  (median of %d paired runs; %d areas x %d cells)\n", "format",
              "seconds", "Mcells/s", "x floor", "peak MB", kPairedRuns, kAreas, kCells);
}

void BM_Writer(benchmark::State& state, const Format& f) {
  const Floor& floor = kFloors[f.floor];
  TempDir out;
  Table();
  if (f.floorsBytes) {
    const bool written =
        WriteFormat(f, out.path()).status == 0 && WriteFloor(floor, out.path()).status == 0;
    if (!written || ReadWholeFile(out.path() + f.file) != ReadWholeFile(out.path() + "FLOOR.TXT"))
      return state.SkipWithError((std::string(f.name) + ": the floor's bytes differ").c_str());
    EmptyFolder(out.path());
  }
  for (auto _ : state) {
    std::vector<double> seconds, ratios;
    long peak = 0;
    for (int run = 0; run < kPairedRuns; ++run) {
      const ChildUsage floorRun = WriteFloor(floor, out.path());
      const ChildUsage formatRun = WriteFormat(f, out.path());
      EmptyFolder(out.path());
      if (floorRun.status != 0 || formatRun.status != 0)
        return state.SkipWithError((std::string(f.name) + ": not written").c_str());
      seconds.push_back(formatRun.seconds);
      const double floorPerCell = floorRun.seconds / (double{kAreas} * kCells);
      ratios.push_back(formatRun.seconds / Cells(f) / floorPerCell);
      peak = std::max(peak, formatRun.peakKilobytes);
    }
    const double ratio = Median(ratios), megabytes = static_cast<double>(peak) / 1024;
    PrintHeading();
    std::printf("%-10s %9.3f %10.1f %9.2f %9.1f  (to the %s floor%s)\n", f.name, Median(seconds),
                Cells(f) / Median(seconds) / 1e6, ratio, megabytes, floor.label,
                f.sheet ? "; 8,000 areas x 240 cells" : "");
    state.counters["x_floor"] = ratio;
    state.counters["peak_MB"] = megabytes;
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const Format& f : kFormats)
    benchmark::RegisterBenchmark((std::string("Writer/") + f.name).c_str(), BM_Writer, f)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
}  // namespace tbx

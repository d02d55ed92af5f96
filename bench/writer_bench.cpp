// The output formats written whole, as the output menu writes them, over a table of 10,000 areas
// of 255 cells (2 % not available, whole numbers and values of one and two places), beside a
// floor: the bytes of the comma-delimited file, and of the DIF file, made the fastest way there
// is, from the data file read once into memory, into one buffer and one write. The floors' bytes
// are checked against the writers' files first: a difference fails the run. For each format:
// million cells a second, the ratio to its floor (the comma-delimited floor for the formats that
// have none of their own) and the memory the write took above what the program held before it.
// Lotus sheets hold 8191 areas and 254 value columns at most: they are written for the first
// 8,000 areas and 240 characteristics, the largest sheet of the table the program writes in a
// round number.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/not_available.h"
#include "output/output_menu.h"
#include "host/headless_backend.h"
#include "host/key_script.h"
#include "retrieval/extraction.h"
#include "support/extraction_fixture.h"
#include "support/working_directory.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

constexpr int kAreas = 10000;
constexpr int kCells = 255;
constexpr int kLotusAreas = 8000;
constexpr int kLotusCells = 240;

// Cell k of area n: 2 % not available, the rest in thirds whole, of one place and of two.
double CellValue(int n, int k) {
  const uint32_t h = static_cast<uint32_t>(n) * 2654435761u ^ static_cast<uint32_t>(k) * 40503u;
  if (h % 50 == 0) return NA;
  const double magnitude = static_cast<double>(h % 1000003);
  switch (h / 50 % 3) {
    case 0:
      return magnitude;
    case 1:
      return magnitude / 10;
    default:
      return magnitude / 100;
  }
}

std::vector<FixtureArea> Areas() {
  std::vector<FixtureArea> areas;
  for (int n = 1; n <= kAreas; ++n) {
    char code[16], name[24];
    std::snprintf(code, sizeof code, "%05d", n);
    std::snprintf(name, sizeof name, "Area %05d", n);
    areas.push_back({code, name, {}, {}});
  }
  return areas;
}

// One table of a dimension of kCells characteristics, its data file TS.DAT.
FixtureDatabase TableDatabase() {
  FixtureDatabase db = WriterDatabase({{"D1", kCells, "Item", "Article"}});
  db.codeWidthParts = {5, 0, 0};
  return db;
}

// The table written to dir, open in program with its first `cells` characteristics and
// `areas` areas marked.
void OpenTable(Program& program, const TempDir& dir, int areas, int cells) {
  const FixtureDatabase db = TableDatabase();
  std::vector<std::vector<double>> blocks(kAreas, std::vector<double>(kCells));
  for (int n = 1; n <= kAreas; ++n)
    for (int k = 1; k <= kCells; ++k) blocks[n - 1][k - 1] = CellValue(n, k);
  WriteWriterDatabase(program, dir, db, Areas(), blocks);
  std::vector<int> items;
  for (int k = 1; k <= cells; ++k) items.push_back(k);
  MarkLevelItems(program, 1, items);
  MarkAllAreas(program, areas);
}

// The process's resident memory in kB, now ("VmRSS") or at its peak ("VmHWM").
long MemoryKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return 0;
}

// What a piece of work costs: its seconds and the memory it took above what was held before.
struct Cost {
  double seconds = 0;
  double megabytes = 0;
};

// The process's own time, in the program and in the system for it: a machine busy with other
// work slows the clock on the wall, not this.
double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

template <typename Work>
Cost Measure(Work work) {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const long before = MemoryKb("VmRSS");
  const double start = ProcessSeconds();
  work();
  return {ProcessSeconds() - start, static_cast<double>(MemoryKb("VmHWM") - before) / 1024};
}

// The best of three runs.
template <typename Work>
Cost Best(Work work) {
  Cost fastest = Measure(work);
  for (int run = 2; run <= 3; ++run) {
    const Cost next = Measure(work);
    if (next.seconds < fastest.seconds) fastest = next;
  }
  return fastest;
}

// The floors. The table's data file holds each area's cells as doubles, the areas one after
// another; its values are whole or of at most two places, which the floors take as known.

struct FloorTable {
  std::vector<FixtureArea> areas = Areas();
  std::vector<std::string> labels;  // the characteristics', in column order
  std::string title;
};

FloorTable TableText() {
  const FixtureDatabase db = TableDatabase();
  FloorTable table;
  for (int k = 1; k <= kCells; ++k)
    table.labels.push_back(FixtureItemText(db.dbCode + db.dimensions[0].code, k, true));
  table.title = db.tables[0].titleEn;
  return table;
}

// The whole file, or as much of it as could be read: the comparison with the writer's file
// tells a short read.
std::unique_ptr<char[]> ReadData(const std::string& path) {
  const size_t size = std::filesystem::file_size(path);
  auto data = std::make_unique_for_overwrite<char[]>(size);
  std::FILE* in = std::fopen(path.c_str(), "rb");
  const size_t read = in != nullptr ? std::fread(data.get(), 1, size, in) : 0;
  std::memset(data.get() + read, 0, size - read);
  if (in != nullptr) std::fclose(in);
  return data;
}

double Cell(const char* data, int n, int k) {
  double value;
  std::memcpy(&value, data + sizeof value * ((n - 1) * size_t{kCells} + (k - 1)), sizeof value);
  return value;
}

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

// A value of at most two places as the writers show it: "12", "12.5", ".05", "-3.25".
char* PutValue(char* at, double value) {
  const double scaled = value * 100;
  const int64_t hundredths = static_cast<int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
  if (hundredths < 0) *at++ = '-';
  const uint64_t magnitude =
      hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  const uint64_t whole = magnitude / 100, part = magnitude % 100;
  if (whole != 0 || part == 0) at = PutWhole(at, whole);
  if (part == 0) return at;
  *at++ = '.';
  *at++ = static_cast<char>('0' + part / 10);
  if (part % 10 != 0) *at++ = static_cast<char>('0' + part % 10);
  return at;
}

// Room for the whole file: every cell's text is shorter than this, and so is every line beside
// the cells'.
constexpr size_t kCellRoom = 32;
constexpr size_t kLineRoom = 64;

// The bytes from start to at written to path in one write.
void WriteBuffer(const std::string& path, const char* start, const char* at) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;  // the comparison with the writer's file tells it
  std::fwrite(start, 1, static_cast<size_t>(at - start), out);
  std::fclose(out);
}

void WriteCommaFloor(const FloorTable& table, const std::string& dataPath,
                     const std::string& path) {
  const auto data = ReadData(dataPath);
  const auto buffer =
      std::make_unique_for_overwrite<char[]>((kAreas + 1) * (kCells * kCellRoom + kLineRoom));
  char* at = Put(buffer.get(), "Geos:");
  for (int k = 1; k <= kCells; ++k) at = PutWhole(Put(at, ",#"), static_cast<uint64_t>(k));
  at = Put(at, "\r\n");
  for (int n = 1; n <= kAreas; ++n) {
    at = PutQuoted(at, table.areas[n - 1].code);
    for (int k = 1; k <= kCells; ++k) {
      const double value = Cell(data.get(), n, k);
      if (value == NA) {
        at = Put(at, ",\"@NA\"");
        continue;
      }
      *at++ = ',';
      at = PutValue(at, value);
    }
    at = Put(at, "\r\n");
  }
  WriteBuffer(path, buffer.get(), at);
}

char* PutDifLabel(char* at, std::string_view label) {
  return Put(PutQuoted(Put(at, "1,0\r\n"), label), "\r\n");
}

char* PutDifHeader(char* at, const FloorTable& table) {
  at = PutQuoted(Put(at, "TABLE\r\n0,1\r\n"), table.title);
  at = PutWhole(Put(at, "\r\nVECTORS\r\n0,"), kCells + 1);
  at = PutWhole(Put(at, "\r\n\"\"\r\nTUPLES\r\n0,"), kAreas + 1);
  at = Put(at, "\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n");
  at = PutDifLabel(at, "Geos:");
  for (const std::string& label : table.labels) at = PutDifLabel(at, label);
  return at;
}

void WriteDifFloor(const FloorTable& table, const std::string& dataPath, const std::string& path) {
  const auto data = ReadData(dataPath);
  const auto buffer =
      std::make_unique_for_overwrite<char[]>((kAreas + 2) * (kCells * kCellRoom + kLineRoom));
  char* at = PutDifHeader(buffer.get(), table);
  for (int n = 1; n <= kAreas; ++n) {
    at = PutDifLabel(Put(at, "-1,0\r\nBOT\r\n"), table.areas[n - 1].code);
    for (int k = 1; k <= kCells; ++k) {
      const double value = Cell(data.get(), n, k);
      at =
          value == NA ? Put(at, "0,0\r\nNA\r\n") : Put(PutValue(Put(at, "0,"), value), "\r\nV\r\n");
    }
  }
  at = Put(at, "-1,0\r\nEOD\r\n");
  WriteBuffer(path, buffer.get(), at);
}

// One output as the output menu makes it: the selection's size checked, then the run, the name
// typed and the code order. The file is left in place.
bool WriteFormat(Program& program, int format, const std::string& name) {
  if (!WithinSizeLimits(program.selection, format).ok()) return false;
  HeadlessBackend keys(ParseKeyScript(name + "<Enter><Enter>"));
  program.machine.backend = &keys;
  WriteSelection(program, format);
  program.machine.backend = nullptr;
  return program.state.messageLine.empty();
}

void RemoveOutput(const std::string& name) {
  std::remove(name.c_str());
  std::remove("OUT.TXT");
}

struct Floor {
  const char* label;
  void (*write)(const FloorTable&, const std::string& dataPath, const std::string& path);
};

enum FloorIndex { kCommaFloor, kDifFloor };
constexpr Floor kFloors[] = {{"comma floor", WriteCommaFloor}, {"dif floor", WriteDifFloor}};

struct Format {
  const char* label;
  int format;
  const char* name;
  int areas;
  int cells;
  FloorIndex floor;  // the one its ratio is to
  bool floorsBytes;  // whether that floor makes this format's bytes
};

constexpr Format kFormats[] = {
    {"comma", kCommaFormat, "OUT.PRN", kAreas, kCells, kCommaFloor, true},
    {"dif", kDifFormat, "OUT.DIF", kAreas, kCells, kDifFloor, true},
    {"print", kPrintImageFormat, "OUT.PRN", kAreas, kCells, kCommaFloor, false},
    {"wk1", kLotusFormat, "OUT.WK1", kLotusAreas, kLotusCells, kCommaFloor, false},
    {"dbf", kDbfFormat, "OUT.DBF", kAreas, kCells, kCommaFloor, false},
};

// Whether the floor's file holds the bytes of the format's own.
bool FloorMatches(Program& program, const Format& f, const FloorTable& table) {
  const bool written = WriteFormat(program, f.format, f.name);
  kFloors[f.floor].write(table, "TS.DAT", "FLOOR.TXT");
  const bool same = written && ReadWholeFile(f.name) == ReadWholeFile("FLOOR.TXT");
  RemoveOutput(f.name);
  std::remove("FLOOR.TXT");
  return same;
}

// The floors and every format, the best of three runs of each, in one session.
void BM_Writers(benchmark::State& state) {
  TempDir dir;
  const ChangedDirectory inDir(dir.path());
  if (!inDir.entered()) return state.SkipWithError("no scratch directory");
  auto program = std::make_unique<Program>();
  auto lotusProgram = std::make_unique<Program>();
  OpenTable(*program, dir, kAreas, kCells);
  OpenTable(*lotusProgram, dir, kLotusAreas, kLotusCells);
  const FloorTable table = TableText();
  for (const Format& f : kFormats)
    if (f.floorsBytes && !FloorMatches(*program, f, table))
      return state.SkipWithError((std::string(f.label) + ": the floor's bytes differ").c_str());
  for (auto _ : state) {
    std::printf("%-12s %10s %9s %9s\n", "format", "Mcells/s", "x floor", "peak MB");
    double floorRate[std::size(kFloors)] = {};
    for (size_t i = 0; i < std::size(kFloors); ++i) {
      const Cost cost = Best([&] {
        kFloors[i].write(table, "TS.DAT", "FLOOR.TXT");
        std::remove("FLOOR.TXT");
      });
      floorRate[i] = kAreas * double{kCells} / cost.seconds / 1e6;
      std::printf("%-12s %10.1f %9s %9.1f\n", kFloors[i].label, floorRate[i], "1.0",
                  cost.megabytes);
    }
    for (const Format& f : kFormats) {
      Program& p = f.areas == kAreas ? *program : *lotusProgram;
      bool written = true;
      const Cost cost = Best([&] {
        written = WriteFormat(p, f.format, f.name) && written;
        RemoveOutput(f.name);
      });
      if (!written)
        return state.SkipWithError(
            (std::string(f.label) + " not written:" + p.state.messageLine).c_str());
      const double rate = f.areas * static_cast<double>(f.cells) / cost.seconds / 1e6;
      const double ratio = floorRate[f.floor] / rate;
      std::printf("%-12s %10.1f %9.2f %9.1f  (to the %s)\n", f.label, rate, ratio, cost.megabytes,
                  kFloors[f.floor].label);
      state.counters[std::string(f.label) + "_x_floor"] = ratio;
    }
  }
}
BENCHMARK(BM_Writers)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tbx

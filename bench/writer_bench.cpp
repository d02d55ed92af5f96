// The output formats written whole, as the output menu writes them, over a table of 10,000 areas
// of 255 cells (2 % not available, whole numbers and values of one and two places), beside a
// floor: the same count of numbers turned into text by std::to_chars and written to a file, the
// least any text format can cost. For each format: million cells a second, the ratio to the
// floor (the aim: within 2, comma-delimited and DIF within 1.5) and the memory the write took
// above what the program held before it (the aim: under 16 MB, whatever the table's size).
// Lotus sheets hold 8191 areas at most: they are written for the first 8,000.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "output/output_menu.h"
#include "platform/headless_backend.h"
#include "platform/key_script.h"
#include "retrieval/extraction.h"
#include "support/extraction_fixture.h"
#include "support/working_directory.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

constexpr int kAreas = 10000;
constexpr int kCells = 255;
constexpr int kLotusAreas = 8000;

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

// The table written to dir, open in program with every cell and `areas` areas marked.
void OpenTable(Program& program, const TempDir& dir, int areas) {
  FixtureDatabase db = WriterDatabase({{"D1", kCells, "Item", "Article"}});
  db.codeWidthParts = {5, 0, 0};
  std::vector<std::vector<double>> blocks(kAreas, std::vector<double>(kCells));
  for (int n = 1; n <= kAreas; ++n)
    for (int k = 1; k <= kCells; ++k) blocks[n - 1][k - 1] = CellValue(n, k);
  WriteWriterDatabase(program, dir, db, Areas(), blocks);
  std::vector<int> items;
  for (int k = 1; k <= kCells; ++k) items.push_back(k);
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

// The numbers of the table as text after commas, a line per area, into a file.
void WriteFloor(const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::vector<char> buffer(1 << 16);
  std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
  char line[kCells * 32];
  for (int n = 1; n <= kAreas; ++n) {
    char* at = line;
    for (int k = 1; k <= kCells; ++k) {
      *at++ = ',';
      at = std::to_chars(at, line + sizeof line, CellValue(n, k)).ptr;
    }
    *at++ = '\r';
    *at++ = '\n';
    std::fwrite(line, 1, static_cast<size_t>(at - line), out);
  }
  std::fclose(out);
}

// One output through the output menu's run: the name typed, then the code order.
bool WriteFormat(Program& program, int format, const std::string& name) {
  HeadlessBackend keys(ParseKeyScript(name + "<Enter><Enter>"));
  program.machine.backend = &keys;
  WriteSelection(program, format);
  program.machine.backend = nullptr;
  std::remove(name.c_str());
  std::remove("OUT.TXT");
  return program.state.messageLine.empty();
}

struct Format {
  const char* label;
  int format;
  const char* name;
  int areas;
};

constexpr Format kFormats[] = {
    {"comma", kCommaFormat, "OUT.PRN", kAreas},      {"dif", kDifFormat, "OUT.DIF", kAreas},
    {"print", kPrintImageFormat, "OUT.PRN", kAreas}, {"wk1", kLotusFormat, "OUT.WK1", kLotusAreas},
    {"dbf", kDbfFormat, "OUT.DBF", kAreas},
};

// The best of three runs of each, the floor's among them, in one session.
void BM_Writers(benchmark::State& state) {
  TempDir dir;
  const ChangedDirectory inDir(dir.path());
  if (!inDir.entered()) return state.SkipWithError("no scratch directory");
  auto program = std::make_unique<Program>();
  auto lotusProgram = std::make_unique<Program>();
  OpenTable(*program, dir, kAreas);
  OpenTable(*lotusProgram, dir, kLotusAreas);
  const auto best = [](auto work) {
    Cost fastest = Measure(work);
    for (int run = 2; run <= 3; ++run) {
      const Cost next = Measure(work);
      if (next.seconds < fastest.seconds) fastest = next;
    }
    return fastest;
  };
  for (auto _ : state) {
    const Cost floor = best([] {
      WriteFloor("FLOOR.TXT");
      std::remove("FLOOR.TXT");
    });
    const double floorRate = kAreas * double{kCells} / floor.seconds / 1e6;
    std::printf("%-8s %10s %9s %9s\n", "format", "Mcells/s", "x floor", "peak MB");
    std::printf("%-8s %10.1f %9s %9.1f\n", "floor", floorRate, "1.0", floor.megabytes);
    for (const Format& f : kFormats) {
      Program& p = f.areas == kAreas ? *program : *lotusProgram;
      bool written = true;
      const Cost cost = best([&] { written = WriteFormat(p, f.format, f.name) && written; });
      if (!written) state.SkipWithError(f.label);
      const double rate = f.areas * double{kCells} / cost.seconds / 1e6;
      std::printf("%-8s %10.1f %9.2f %9.1f\n", f.label, rate, floorRate / rate, cost.megabytes);
      state.counters[std::string(f.label) + "_x_floor"] = floorRate / rate;
    }
  }
}
BENCHMARK(BM_Writers)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tbx

// The cost of each key of the indexed area list on a geography of 65,535 areas, in records
// read from the code and name files (counter "reads/key") and in time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "selection/area_entry.h"
#include "selection/indexed_area_list.h"
#include "support/area_list_fixture.h"

namespace tbx {
namespace {

constexpr int kAreas = 65535;

// One fixture for every benchmark: writing the files is the slow part.
AreaListFixture& Fixture() {
  static std::unique_ptr<AreaListFixture> fixture =
      std::make_unique<AreaListFixture>("", NumberedListAreas(kAreas));
  return *fixture;
}

// A view of its own for each benchmark, drawn from the top in code order.
std::unique_ptr<AreaListView> FreshView() {
  AreaListFixture& f = Fixture();
  f.program().geography.listOrder = kCodeOrder;
  auto view = std::make_unique<AreaListView>(AreaListView{.program = f.program()});
  OpenAreaList(*view);
  return view;
}

// Presses a key per iteration; when `atEnd` says the key could go no further, `reset` puts
// the view back, untimed and uncounted.
template <typename AtEnd, typename Reset>
void RunKey(benchmark::State& state, const Key& key, AtEnd atEnd, Reset reset) {
  std::unique_ptr<AreaListView> view = FreshView();
  AreaListView& v = *view;
  reset(v);
  int64_t reads = 0;
  for (auto _ : state) {
    const int64_t before = v.records.reads;
    HandleAreaListKey(v, key);
    reads += v.records.reads - before;
    if (atEnd(v)) {
      state.PauseTiming();
      reset(v);
      state.ResumeTiming();
    }
  }
  state.counters["reads/key"] =
      benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}

void Press(AreaListView& v, uint8_t scanCode, int times = 1) {
  for (int i = 0; i < times; ++i) HandleAreaListKey(v, ExtendedKey(scanCode));
}

// Down with the cursor on the last window row: a one-line scroll.
void BM_ScrollDown(benchmark::State& state) {
  RunKey(
      state, ExtendedKey(scan::kDown),
      [](const AreaListView& v) { return CursorEntry(v.window) >= kAreas; },
      [](AreaListView& v) {
        Press(v, scan::kHome);
        Press(v, scan::kDown, v.lastRow);
      });
}
BENCHMARK(BM_ScrollDown);

// Down inside the window: the codes on the screen are re-coloured, nothing is read.
void BM_MoveWithinWindow(benchmark::State& state) {
  RunKey(
      state, ExtendedKey(scan::kDown),
      [](const AreaListView& v) { return v.window.cursor == v.lastRow; },
      [](AreaListView& v) { Press(v, scan::kHome); });
}
BENCHMARK(BM_MoveWithinWindow);

// PgDn: a whole window, each file read once per row.
void BM_PageDown(benchmark::State& state) {
  RunKey(
      state, ExtendedKey(scan::kPgDn),
      [](const AreaListView& v) { return v.window.top >= kAreas - v.lastRow; },
      [](AreaListView& v) { Press(v, scan::kHome); });
}
BENCHMARK(BM_PageDown);

// TAB: the window redrawn in the other order.
void BM_SwitchOrder(benchmark::State& state) {
  RunKey(
      state, CharKey(kTab), [](const AreaListView&) { return false; }, [](AreaListView&) {});
}
BENCHMARK(BM_SwitchOrder);

// A typed code and Enter: the binary search, then the window at the area found. The typing
// reads nothing; the count is for the whole entry.
void BM_TypedCode(benchmark::State& state) {
  std::unique_ptr<AreaListView> view = FreshView();
  AreaListView& v = *view;
  int64_t reads = 0;
  int32_t n = 1;
  for (auto _ : state) {
    const int64_t before = v.records.reads;
    n = n % kAreas + 7919;  // wander over the list
    for (char ch : std::to_string(100000 + n)) HandleAreaListKey(v, CharKey(ch));
    HandleAreaListKey(v, CharKey(kEnter));
    reads += v.records.reads - before;
  }
  state.counters["reads/key"] =
      benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TypedCode);

}  // namespace
}  // namespace tbx

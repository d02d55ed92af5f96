#include "selection/area_entry.h"

#include <gtest/gtest.h>

#include <set>

#include "database/area_marks.h"
#include "selection/geography_selection.h"
#include "session/area_marking.h"
#include "support/area_list_fixture.h"
#include "support/screen_expect.h"

namespace tbx {
namespace {

std::set<int32_t> MarkedAreas(const Program& p) {
  std::set<int32_t> marked;
  for (int32_t n = 1; n <= p.state.activeAreaCount; ++n)
    if (TestAreaMark(p.selection.areaMarks, n)) marked.insert(n);
  return marked;
}

int TonesOf(const Machine& m, int frequency) {
  int count = 0;
  for (const Tone& tone : m.speaker.log) count += tone.frequency == frequency ? 1 : 0;
  return count;
}

struct EntryCase {
  std::vector<std::string> entries;  // typed one after the other
  int order;
  int32_t position;  // of the last entry
  std::set<int32_t> marked;
};

TEST(AreaEntry, TypedEntriesFindAndMark) {
  const EntryCase cases[] = {
      // two characters: a code-order search with the text as typed; it only moves the window
      {{"35"}, kCodeOrder, 1, {}},
      {{"35*"}, kCodeOrder, 1, {1, 2, 3, 4, 5, 6, 7}},
      {{"35*", "-35*"}, kCodeOrder, 1, {}},
      {{"*"}, kCodeOrder, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {{"*", "-*"}, kCodeOrder, 1, {}},
      {{"*", "-350*"}, kCodeOrder, 1, {6, 7, 8, 9, 10}},
      // 35 in places 1-2 and 01 in places 5-6, whatever stands between
      {{"35??01"}, kCodeOrder, 1, {2, 5, 6, 7}},
      // not starting like a code: names beginning with TOR, in name order
      {{"tor*"}, kNameOrder, 7, {1, 2, 5}},
      {{"350102"}, kCodeOrder, 3, {}},
      {{"ottawa"}, kNameOrder, 6, {}},
  };
  for (const EntryCase& c : cases) {
    std::string what;
    for (const std::string& e : c.entries) what += e + " ";
    SCOPED_TRACE(what);
    AreaListFixture f("");
    EntryOutcome outcome;
    for (const std::string& e : c.entries) outcome = ProcessAreaEntry(f.view, e);
    EXPECT_EQ(outcome.order, c.order);
    EXPECT_EQ(outcome.position, c.position);
    EXPECT_EQ(MarkedAreas(f.program()), c.marked);
    EXPECT_EQ(f.program().selection.geoSelectedCount, static_cast<int32_t>(c.marked.size()));
    EXPECT_EQ(TonesOf(f.program().machine, 100), 0);
  }
}

TEST(AreaEntry, MarkingWidensTheBoundsAndUnmarkingKeepsThem) {
  AreaListFixture f("");
  ProcessAreaEntry(f.view, "3502*");
  ProcessAreaEntry(f.view, "36*");
  ProcessAreaEntry(f.view, "-*");
  EXPECT_EQ(f.program().selection.geoSelectedCount, 0);
  EXPECT_EQ(f.program().selection.firstMarkedArea, 4);
  EXPECT_EQ(f.program().selection.lastMarkedArea, 8);
}

TEST(AreaEntry, TypedEntryThatMatchesNothingBeeps) {
  for (const char* entry : {"99*", "35??77", "zz*"}) {
    SCOPED_TRACE(entry);
    AreaListFixture f("");
    ProcessAreaEntry(f.view, entry);
    EXPECT_EQ(TonesOf(f.program().machine, 100), 1);
    EXPECT_EQ(f.program().state.messageLine, "");
    EXPECT_EQ(f.program().selection.geoSelectedCount, 0);
  }
}

TEST(AreaEntry, LinesOfAFileOfCodesAreExactCodes) {
  AreaListFixture f("");
  Program& p = f.program();
  MarkArea(DataOf(p), 4);  // 3502
  f.view.fileInput = true;
  // 3501 is padded to the code width, so it names area 1 only, not 350101 and 350102
  ProcessAreaEntry(f.view, "3501");
  ProcessAreaEntry(f.view, "-3502");
  EXPECT_EQ(MarkedAreas(p), (std::set<int32_t>{1}));
  EXPECT_EQ(p.selection.geoSelectedCount, 1);
}

TEST(AreaEntry, LoadedCodesThatDoNotStartWithADigitAreStillCodes) {
  // Read by the rule for typed entries, K0A001 and ABC12 would be looked up as names (their
  // first two characters are no digits) and reported as not found, so a list of codes this
  // program wrote would not load back.
  AreaListFixture f("");
  f.view.fileInput = true;
  EXPECT_EQ(ProcessAreaEntry(f.view, "K0A001").order, kCodeOrder);
  EXPECT_EQ(ProcessAreaEntry(f.view, "ABC12").order, kCodeOrder);
  EXPECT_EQ(MarkedAreas(f.program()), (std::set<int32_t>{9, 10}));
  EXPECT_EQ(f.program().state.messageLine, "");
}

TEST(AreaEntry, LoadedCodeNotFoundIsReportedNotBeeped) {
  AreaListFixture f("");
  f.view.fileInput = true;
  ProcessAreaEntry(f.view, "9999");
  ProcessAreaEntry(f.view, "3501");
  EXPECT_EQ(f.program().state.messageLine, "Some of the requested areas were not found");
  EXPECT_EQ(TonesOf(f.program().machine, 100), 0);
  EXPECT_EQ(MarkedAreas(f.program()), (std::set<int32_t>{1}));
}

TEST(AreaEntry, WildcardsShowThatTheyAreWorking) {
  AreaListFixture f("");
  ProcessAreaEntry(f.view, "35??01");
  EXPECT_EQ(RowText(f.t.screen(), 24, 15, 26), " Working... ");
  EXPECT_TRUE(AttrIs(f.t.screen(), 24, 15, 26, {12, 1, true}));
}

}  // namespace
}  // namespace tbx

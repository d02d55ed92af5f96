// TBX used from C++ with no screen: a data path opened, a table chosen and marked, and the
// selection written to a comma-delimited file. This is the whole of what a program of its own
// needs; every step returns an error with its message in both languages when it cannot go on.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_fixture.h"
#include "retrieval/extraction.h"
#include "session/session.h"
#include "session/session_records.h"

namespace tbx {
namespace {

// Writes "<out>TABLE.PRN" (and its labels) from a table of the data path; "" when all went well,
// else what went wrong.
std::string WriteTable(const std::string& dataPath, const std::string& out) {
  SessionRecords records;
  Session session(records.Context());
  for (const Result<void> step :
       {session.OpenDataPath(dataPath), session.ChooseDatabase("TEST"), session.ChooseTable("1"),
        session.MarkCharacteristics("1:1,3;2:*"), session.MarkAreas("35*")})
    if (!step.ok()) return step.error().english;
  const Result<OutputDone> done =
      session.WriteOutput({.format = kCommaFormat, .name = out + "TABLE.PRN"});
  if (!done.ok()) return done.error().english;
  return done.value().note ? done.value().note->english : "";
}

TEST(SessionExample, OpensMarksAndWrites) {
  TempDir data, out;
  WriteCliDatabase(data);
  EXPECT_EQ(WriteTable(data.path(), out.path()), "");
  EXPECT_EQ(ReadWholeFile(out.path() + "TABLE.PRN").substr(0, 10), "Geos:,#1,#");
  EXPECT_EQ(WriteTable(data.path() + "NONE/", out.path()).substr(0, 25),
            "No data on specified path");
}

}  // namespace
}  // namespace tbx

// The time an output run starts at, read once for the whole run: every file of the run states
// this one (the date of a dBASE header, the day in the notes of a workbook, an SQLite database
// or a JSON-stat file, the time in a Stata or SPSS header, a workbook's properties and a
// provenance record), so that no two of them disagree when the clock turns during the run.
#pragma once
#include <ctime>
#include <string>

namespace tbx {

// The system clock; SOURCE_DATE_EPOCH instead when it holds a whole number of seconds since
// 1970, as tools that make reproducible files take it: a run given the same time and the same
// selection writes the same bytes.
std::time_t RunClock();

// The day of a time on the local calendar, YYYY-MM-DD.
std::string LocalDay(std::time_t time);

}  // namespace tbx

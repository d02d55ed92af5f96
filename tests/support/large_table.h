// A large table for the measures of speed and memory: areas with five-digit codes ("00001",
// ...) and names ("Area 00001"), one dimension of characteristics, and values that are 2 % not
// available and otherwise in thirds whole, of one place and of two, up to a million.
#pragma once
#include <string>
#include <vector>

#include "core/program.h"
#include "support/fixture_builder.h"

namespace tbx {

constexpr int kLargeTableCodeWidth = 5;

// The value of characteristic k (from 1) of area n (from 1).
double LargeTableValue(int n, int k);

std::vector<FixtureArea> LargeTableAreas(int areas);

// The database "test" of one table of `cells` characteristics, unwritten.
FixtureDatabase LargeTableDatabase(int cells);

// Writes the database with the values of its first `areas` areas to dir (its data file
// TS.DAT holds each area's cells as doubles, the areas one after another), and opens it in
// program with its table active.
void WriteLargeTable(Program& program, const TempDir& dir, int areas, int cells);

}  // namespace tbx

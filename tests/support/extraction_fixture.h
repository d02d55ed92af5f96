// A database opened as the Select steps leave it, with items and areas marked, for the tests
// of the extraction passes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/program.h"
#include "retrieval/extraction.h"
#include "support/fixture_builder.h"

namespace tbx {

// Writes db (definition and the descriptor files of its dimensions), opens it and makes
// table `table` active.
void OpenFixtureDatabase(Program& program, const TempDir& dir, const FixtureDatabase& db,
                         int table = 1);

// Marks items of a level as the level step does, recording the level as taken up next, and
// recounts the selection.
void MarkLevelItems(Program& program, int level, const std::vector<int>& items);

// Marks characteristics of a flat table and counts them.
void MarkCharacteristics(Program& program, const std::vector<int>& items);

// Marks areas by ordinal in the form the geography uses, with the count and bounds.
void MarkAreas(Program& program, const std::vector<int32_t>& ordinals);

// Refused: the data file or the geography could not be read; the error goes to messageLine,
// as a screen shows it.
enum class ExtractionOutcome { Completed, Escaped, Refused };

// The passes as an output runs them, for tests of the extraction alone: header (when the
// writer has one), pre-scan and number format, then the main pass.
ExtractionOutcome ExtractSelection(const DataContext& data, const ExtractionRequest& request);

// count areas with codes "A001".. and names "Name 001".., so that name order is code order;
// no pointers.
std::vector<FixtureArea> SequentialAreas(int count);

}  // namespace tbx

/*
 * Describes tables of the active database in both languages, whichever text language is in force.
 * DescribeDatabase makes each table active in turn, and the helpers read what that leaves in the
 * shared state: the levels, the cell and area counts and the table code. Dimensions numbers the
 * items first, then PutItemTexts fills in their texts, and Geography adds the areas last.
 */
#include "session/table_description.h"

#include <algorithm>

#include "database/area_hierarchy.h"
#include "database/descriptor_files.h"
#include "database/geography_files.h"
#include "formats/sink_notes.h"
#include "machine/cp437.h"
#include "session/area_marking.h"
#include "session/area_records.h"
#include "session/characteristic_marks.h"
#include "session/open_database.h"

namespace tbx {
namespace {

TextInBoth BothOf(const Titles& titles) {
  return {Trimmed(titles.english), Trimmed(titles.french)};
}

// The items' texts of a level (of a flat table's list, level 0) in both languages.
void PutItemTexts(const DataContext& data, int level, DescribedDimension& dimension) {
  const std::vector<std::string> english = DescriptorFileLines(data, level, true);
  const std::vector<std::string> french = DescriptorFileLines(data, level, false);
  for (DescribedItem& item : dimension.items) {
    const size_t line = static_cast<size_t>(item.number) - 1;
    if (line < english.size()) item.text.english = Trimmed(english[line]);
    if (line < french.size()) item.text.french = Trimmed(french[line]);
  }
}

// The table's dimensions, numbered, with their codes and item numbers.
std::vector<DescribedDimension> Dimensions(const SessionContext& s, bool flat) {
  const SelectionState& sel = s.selection;
  std::vector<DescribedDimension> dimensions;
  if (flat) {
    // A flat table has no dimensions, so its single list is presented as one, numbered 1 and
    // without a code.
    DescribedDimension d{1, "", {"Characteristic", Cp437("Caractéristique")}, {}};
    for (int k = 1; k <= UpperMarkIndex(sel); ++k) d.items.push_back({k, {}});
    return {d};
  }
  for (int level = 1; level <= sel.levelCount; ++level) {
    // Goes through levelDimension because levels are the table's own order: a table made of
    // dimensions 2 and 5 has dimension 5 as level 2.
    const DimensionDef& dimension = s.definition.dimensions[sel.levelDimension[level]];
    DescribedDimension d{
        level, Trimmed(dimension.dimensionCode), BothOf(dimension.dimensionTitles), {}};
    for (int k = 1; k <= LevelItemLimit(sel, level); ++k) d.items.push_back({k, {}});
    dimensions.push_back(std::move(d));
  }
  return dimensions;
}

std::vector<DescribedArea> IndexedAreas(const DataContext& data) {
  AreaRecords records{data};
  std::vector<DescribedArea> areas;
  for (int32_t n = 1; n <= AreaCount(records); ++n) {
    const ListRecord code = ReadListRecord(records, kCodeOrder, n);
    // The link of a code record is the number of its name in the name-ordered list: code record 1
    // with link 7 takes its name from name record 7. The areas so come out in code order.
    areas.push_back(
        {Trimmed(code.text), Trimmed(ReadListRecord(records, kNameOrder, code.link).text)});
  }
  return areas;
}

std::vector<DescribedArea> TextAreas(const DataContext& data) {
  std::vector<DescribedArea> areas;
  const std::vector<std::string> lines = ReadTextAreaList(data);
  // Areas start at entry 1; entry 0 is not described.
  for (size_t n = 1; n < lines.size(); ++n) {
    const AreaParts parts = SplitAreaLabel(lines[n], data.definition.codeWidth);
    areas.push_back({Trimmed(parts.code), Trimmed(parts.name)});
  }
  return areas;
}

DescribedGeography Geography(const SessionContext& s, bool withAreas) {
  const DataContext data = DataOf(s);
  DescribedGeography g;
  g.textForm = s.definition.textGeography;
  g.areaCount = std::max<int32_t>(s.state.activeAreaCount, 0);
  // A geography that does not open is no error here: the table is still described, with its form
  // and area count but no levels or areas. MissingCodeFile is asked only once the opening has
  // succeeded.
  if (!OpenGeography(data, GeographyBase(data), s.state.activeTableCode).ok() ||
      MissingCodeFile(data))
    return g;
  // the levels of a hierarchy F6 can show: its label, link and name files all there
  const std::string& base = s.geography.codeFileBase;
  if (!g.textForm && OpenAreaHierarchy(s.files, s.geography, base, s.state.uiEnglish)) {
    const std::vector<HierarchyLevel> levels = ReadHierarchyLevels(s.files, base);
    for (size_t l = 1; l < levels.size(); ++l)
      g.levels.push_back({Trimmed(levels[l].english), Trimmed(levels[l].french)});
  }
  if (withAreas) g.areas = g.textForm ? TextAreas(data) : IndexedAreas(data);
  return g;
}

}  // namespace

DatabaseDescription DescribeDatabase(const SessionContext& s, const std::vector<int>& tables,
                                     bool withAreas) {
  const DatabaseDefinition& d = s.definition;
  DatabaseDescription db{
      Trimmed(s.state.activeDatabase), Trimmed(d.dbCode), BothOf(d.databaseTitles), {}};
  for (const int t : tables) {
    // Has to come before the rest of the loop, which reads the counts and levels of the active
    // table.
    ChooseTable(s, t);
    DescribedTable table;
    table.number = t;
    table.code = Trimmed(d.tables[t].tableCode);
    table.title = BothOf(d.tables[t].tableTitles);
    // Taken from the state, not the definition, because ActivateTable swaps the counts of a
    // transposed database: there this is the definition's areaCount.
    table.cellsPerArea = s.state.activeCellsPerArea;
    table.flat = d.dimensionCount == 0;
    table.dimensions = Dimensions(s, table.flat);
    for (DescribedDimension& dimension : table.dimensions)
      PutItemTexts(DataOf(s), table.flat ? 0 : dimension.number, dimension);
    table.geography = Geography(s, withAreas);
    db.tables.push_back(std::move(table));
  }
  return db;
}

}  // namespace tbx

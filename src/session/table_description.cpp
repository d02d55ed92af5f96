#include "session/table_description.h"

#include <algorithm>

#include "database/area_hierarchy.h"
#include "database/geography_files.h"
#include "formats/sink_notes.h"
#include "machine/cp437.h"
#include "session/area_marking.h"
#include "session/area_records.h"
#include "session/characteristic_marks.h"
#include "session/open_database.h"

namespace tbx {
namespace {

// The text of one language, the other's kept.
void Put(TextInBoth& text, bool english, const std::string& cp437) {
  (english ? text.english : text.french) = Trimmed(cp437);
}

// The items of a level (of a flat table's list, level 0) in the text language in force.
std::vector<std::string> ItemTexts(const DataContext& data, int level) {
  if (level > 0) return ReadLevelItems(data, level);
  Result<std::vector<std::string>> flat = ReadFlatDescriptions(data);
  return flat.ok() ? flat.value() : std::vector<std::string>(1);
}

// The table's titles and items in the text language in force.
void PutTexts(const SessionContext& s, DescribedTable& table, bool english) {
  const DatabaseDefinition& d = s.definition;
  Put(table.title, english, d.tables[table.number].tableTitle);
  for (DescribedDimension& dimension : table.dimensions) {
    const int level = table.flat ? 0 : dimension.number;
    if (!table.flat)
      Put(dimension.title, english, d.dimensions[s.selection.levelDimension[level]].dimensionTitle);
    const std::vector<std::string> texts = ItemTexts(DataOf(s), level);
    for (DescribedItem& item : dimension.items)
      if (static_cast<size_t>(item.number) < texts.size())
        Put(item.text, english, texts[item.number]);
  }
}

// The table's dimensions, numbered, with their codes and item numbers.
std::vector<DescribedDimension> Dimensions(const SessionContext& s, bool flat) {
  const SelectionState& sel = s.selection;
  std::vector<DescribedDimension> dimensions;
  if (flat) {
    DescribedDimension d{1, "", {"Characteristic", Cp437("Caractéristique")}, {}};
    for (int k = 1; k <= UpperMarkIndex(sel); ++k) d.items.push_back({k, {}});
    return {d};
  }
  for (int level = 1; level <= sel.levelCount; ++level) {
    DescribedDimension d{
        level, Trimmed(s.definition.dimensions[sel.levelDimension[level]].dimensionCode), {}, {}};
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
    areas.push_back(
        {Trimmed(code.text), Trimmed(ReadListRecord(records, kNameOrder, code.link).text)});
  }
  return areas;
}

std::vector<DescribedArea> TextAreas(const DataContext& data) {
  std::vector<DescribedArea> areas;
  const std::vector<std::string> lines = ReadTextAreaList(data);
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
  const bool textEnglish = s.state.textEnglish;
  DatabaseDescription db{Trimmed(s.state.activeDatabase), Trimmed(s.definition.dbCode), {}, {}};
  for (const int t : tables) {
    ChooseTable(s, t);
    DescribedTable table;
    table.number = t;
    table.code = Trimmed(s.definition.tables[t].tableCode);
    table.cellsPerArea = s.state.activeCellsPerArea;
    table.flat = s.definition.dimensionCount == 0;
    table.dimensions = Dimensions(s, table.flat);
    for (const bool english : {true, false}) {
      s.state.textEnglish = english;
      static_cast<void>(RereadTexts(s));  // a list missing in one language leaves its texts ""
      Put(db.title, english, s.definition.databaseTitle);
      PutTexts(s, table, english);
    }
    table.geography = Geography(s, withAreas);
    db.tables.push_back(std::move(table));
  }
  s.state.textEnglish = textEnglish;
  static_cast<void>(RereadTexts(s));
  return db;
}

}  // namespace tbx

/*
 * Builds a definition's text in memory, in the order ReadDefinition takes the items back.
 * DefinitionFileText writes the header, then the dimension records, then the table records, and
 * DefinitionLine assembles each line. Values are written as given, unchecked.
 */
#include "database/definition_writer.h"

#include <charconv>

namespace tbx {
namespace {

using Items = std::vector<std::string>;

std::string TableRecordLine(bool withDimensions, const TableRecord& table) {
  Items items{DefinitionString(table.code), DefinitionNumber(table.cellsPerArea)};
  // Once the database has dimensions, the reader expects a count in every table record, so a table
  // without any still writes 0.
  if (withDimensions) {
    items.push_back(DefinitionNumber(static_cast<double>(table.dimensions.size())));
    for (int number : table.dimensions) items.push_back(DefinitionNumber(number));
  }
  items.push_back(DefinitionString(table.titleEn));
  items.push_back(DefinitionString(table.titleFr));
  items.push_back(DefinitionNumber(table.scaleFactor));
  return DefinitionLine(items);
}

}  // namespace

std::string DefinitionNumber(double value) {
  char text[32];
  // to_chars adds no terminating zero, so its end pointer bounds the text; it picks the shorter
  // notation, giving 9103 but 1e+05 for 100000.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string DefinitionString(const std::string& text) {
  return "\"" + text + "\"";
}

std::string DefinitionLine(const std::vector<std::string>& items) {
  std::string line;
  // An empty line marks the first item; quoted strings hold at least their quotes, so even an
  // empty title keeps its comma.
  for (const std::string& item : items) line += (line.empty() ? "" : ",") + item;
  return line + "\r\n";
}

std::string DimensionRecordLine(const DimensionRecord& dimension) {
  return DefinitionLine({DefinitionString(dimension.code), DefinitionNumber(dimension.itemCount),
                         DefinitionString(dimension.titleEn),
                         DefinitionString(dimension.titleFr)});
}

std::string DefinitionFileText(const DefinitionRecord& d) {
  // Both counts are the vectors' sizes, so they match the records written below.
  std::string text = DefinitionLine(
      {DefinitionNumber(d.formatVersion), DefinitionNumber(d.codeWidth),
       DefinitionNumber(d.nameWidth), DefinitionNumber(static_cast<double>(d.areaCount)),
       DefinitionNumber(static_cast<double>(d.tables.size())),
       DefinitionNumber(static_cast<double>(d.dimensions.size())),
       DefinitionNumber(d.storageMode), DefinitionNumber(d.widthCode)});
  text += DefinitionLine({DefinitionString(d.dbCode), DefinitionString(d.titleEn),
                          DefinitionString(d.titleFr)});
  for (const DimensionRecord& dimension : d.dimensions) text += DimensionRecordLine(dimension);
  for (const TableRecord& table : d.tables) text += TableRecordLine(!d.dimensions.empty(), table);
  return text;
}

}  // namespace tbx

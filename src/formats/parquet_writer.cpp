// The Parquet file, written as the rows come: the magic number, then each row group once it
// holds kParquetRowGroupRows rows (every column's chunk in turn), then, after the last row, the
// footer (the schema, the row groups' column chunks with their offsets, sizes and statistics,
// and the key-value metadata), its length and the magic number again. Esc ends the file the
// same way, with the areas written whole.
//
// The key-value metadata, UTF-8:
//   database_code, database_title_en, database_title_fr, product
//   source     where the product description says the figures come from, when there is one
//   table_code, table_title_en, table_title_fr, data_path
//   language   "en" or "fr", the language of the labels and of the titles in the selection
//   selection  JSON: {"areas": the areas written, "order": "code", "name" or "worksheet",
//              "dimensions": [{"code", "title", "items": [the item numbers selected]}]}
//   date       the day of the run, YYYY-MM-DD
#include "formats/parquet_writer.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/program_state.h"
#include "formats/long_layout.h"
#include "formats/parquet_chunks.h"
#include "formats/thrift_compact.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

constexpr char kMagic[] = "PAR1";
constexpr int32_t kFormatVersion = 2;
constexpr int32_t kRequired = 0;
constexpr int32_t kOptional = 1;
constexpr int32_t kUtf8 = 0;  // the converted type of a string column

struct ParquetFile {
  OutputStream* out = nullptr;
  SinkNotes notes;
  int codeWidth = 0;
  std::vector<std::string> names;  // of the columns, in order
  std::vector<ParquetColumn> columns;
  std::optional<LongCells> cells;  // the current cell's place, once the notes are known
  std::string areaCode, areaName;
  int64_t offset = 0;  // the bytes written
  int32_t groupRows = 0;
  int64_t rows = 0;  // in the row groups written
  int32_t areas = 0;
  std::string rowGroups;  // the footer's RowGroup structs, encoded as each group is written
  size_t rowGroupCount = 0;

  ParquetColumn& Cell() { return columns[columns.size() - 2]; }
  ParquetColumn& Value() { return columns.back(); }
};

void Put(ParquetFile& f, std::string_view bytes) {
  f.out->Write(bytes);
  f.offset += static_cast<int64_t>(bytes.size());
}

void AddColumn(ParquetFile& f, std::string name, ParquetType type, bool nullable) {
  f.names.push_back(std::move(name));
  f.columns.emplace_back(type, nullable);
}

void Start(ParquetFile& f, const SinkSetup& setup) {
  f.notes = setup.notes;
  f.codeWidth = setup.codeWidth;
  AddColumn(f, "area_code", ParquetType::kByteArray, false);
  AddColumn(f, "area_name", ParquetType::kByteArray, false);
  for (const std::string& name : DimensionColumnNames(f.notes)) {
    AddColumn(f, name, ParquetType::kInt32, false);
    AddColumn(f, name + "_label", ParquetType::kByteArray, false);
  }
  AddColumn(f, "cell", ParquetType::kInt32, true);
  AddColumn(f, "value", ParquetType::kDouble, true);
  f.cells.emplace(f.notes);
  Put(f, kMagic);
}

void WriteRowGroup(ParquetFile& f) {
  if (f.groupRows == 0) return;
  ThriftWriter group;  // RowGroup
  group.BeginList(1, ThriftType::kStruct, f.columns.size());
  const int64_t start = f.offset;
  int64_t uncompressed = 0;
  for (size_t c = 0; c < f.columns.size(); ++c) {
    const ChunkRecord chunk = f.columns[c].WriteChunk(*f.out, f.offset);
    f.offset += chunk.compressedSize;
    uncompressed += chunk.uncompressedSize;
    WriteChunkMetaData(group, f.names[c], f.columns[c].Type(), chunk);
  }
  group.I64(2, uncompressed);
  group.I64(3, f.groupRows);
  group.I64(5, start);
  group.I64(6, f.offset - start);
  group.End();
  f.rowGroups += group.Bytes();
  ++f.rowGroupCount;
  f.rows += f.groupRows;
  f.groupRows = 0;
}

void StartRow(ParquetFile& f, const std::string& label) {
  const AreaParts area = SplitAreaLabel(label, f.codeWidth);
  f.areaCode = Cp437ToUtf8(area.code);
  f.areaName = Cp437ToUtf8(area.name);
  f.cells->StartRow();
  ++f.areas;
}

void AddCell(ParquetFile& f, double value) {
  f.columns[0].AddString(f.areaCode);
  f.columns[1].AddString(f.areaName);
  const LongCells& at = *f.cells;
  for (size_t d = 0; d < at.Dimensions(); ++d) {
    f.columns[2 + 2 * d].AddInt32(at.ItemNumber(d));
    f.columns[3 + 2 * d].AddString(at.ItemLabel(d));
  }
  if (at.Cell() > 0)
    f.Cell().AddInt32(at.Cell());
  else
    f.Cell().AddNull();
  if (IsMissingValue(value))
    f.Value().AddNull();
  else
    f.Value().AddDouble(value);
  f.cells->Next();
  if (++f.groupRows == kParquetRowGroupRows) WriteRowGroup(f);
}

void WriteSchema(const ParquetFile& f, ThriftWriter& meta) {
  meta.BeginList(2, ThriftType::kStruct, f.columns.size() + 1);
  meta.BeginElement();  // the root, of which every column is a field
  meta.Binary(4, "schema");
  meta.I32(5, static_cast<int32_t>(f.columns.size()));
  meta.End();
  for (size_t c = 0; c < f.columns.size(); ++c) {
    const ParquetColumn& column = f.columns[c];
    meta.BeginElement();
    meta.I32(1, static_cast<int32_t>(column.Type()));
    meta.I32(3, column.Nullable() ? kOptional : kRequired);
    meta.Binary(4, f.names[c]);
    if (column.Type() == ParquetType::kByteArray) {
      meta.I32(6, kUtf8);
      meta.BeginStruct(10);  // LogicalType
      meta.BeginStruct(1);   // STRING
      meta.End();
      meta.End();
    }
    meta.End();
  }
}

std::string SelectionText(const ParquetFile& f) {
  static constexpr const char* kOrders[] = {"code", "name", "worksheet"};
  nlohmann::json dimensions = nlohmann::json::array();
  for (const NotesDimension& d : f.notes.dimensions)
    dimensions.push_back(
        {{"code", Cp437ToUtf8(d.code)}, {"title", Cp437ToUtf8(d.name)}, {"items", d.itemNumbers}});
  return nlohmann::json{{"areas", f.areas},
                        {"order", kOrders[static_cast<int>(f.notes.order)]},
                        {"dimensions", dimensions}}
      .dump();
}

std::vector<std::pair<std::string, std::string>> KeyValues(const ParquetFile& f) {
  const SinkNotes& n = f.notes;
  std::vector<std::pair<std::string, std::string>> pairs{
      {"database_code", Cp437ToUtf8(n.databaseCode)},
      {"database_title_en", Cp437ToUtf8(n.databaseTitles.english)},
      {"database_title_fr", Cp437ToUtf8(n.databaseTitles.french)},
      {"product", Cp437ToUtf8(n.productTitle)},
      {"table_code", Cp437ToUtf8(n.tableCode)},
      {"table_title_en", Cp437ToUtf8(n.tableTitles.english)},
      {"table_title_fr", Cp437ToUtf8(n.tableTitles.french)},
      {"data_path", Cp437ToUtf8(n.dataPath)},
      {"language", n.textEnglish ? "en" : "fr"},
      {"selection", SelectionText(f)},
      {"date", n.date}};
  if (!n.productSource.empty())
    pairs.insert(pairs.begin() + 4, {"source", Cp437ToUtf8(n.productSource)});
  return pairs;
}

void WriteKeyValues(const ParquetFile& f, ThriftWriter& meta) {
  const auto pairs = KeyValues(f);
  meta.BeginList(5, ThriftType::kStruct, pairs.size());
  for (const auto& [key, value] : pairs) {
    meta.BeginElement();
    meta.Binary(1, key);
    meta.Binary(2, value);
    meta.End();
  }
}

// FileMetaData, then its length and the magic number that end the file.
void WriteFooter(ParquetFile& f) {
  ThriftWriter meta;
  meta.I32(1, kFormatVersion);
  WriteSchema(f, meta);
  meta.I64(3, f.rows);
  meta.BeginList(4, ThriftType::kStruct, f.rowGroupCount);
  meta.RawElements(f.rowGroups);
  WriteKeyValues(f, meta);
  meta.Binary(6, std::string("TBX version ") + kProgramVersion);
  // Every column's statistics are ordered as its type orders its values.
  meta.BeginList(7, ThriftType::kStruct, f.columns.size());
  for (size_t c = 0; c < f.columns.size(); ++c) {
    meta.BeginElement();  // ColumnOrder
    meta.BeginStruct(1);  // TYPE_ORDER
    meta.End();
    meta.End();
  }
  meta.End();
  Put(f, meta.Bytes());
  std::string length;
  AppendLittleEndian(length, meta.Bytes().size(), 4);
  Put(f, length);
  Put(f, kMagic);
}

void Finish(ParquetFile& f) {
  WriteRowGroup(f);
  WriteFooter(f);
}

}  // namespace

TableSink ParquetSink(const SinkFiles& files) {
  const auto file = std::make_shared<ParquetFile>();
  file->out = files.output;
  TableSink sink;
  sink.format = kParquetFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.column = [](const std::string&) {};  // the labels come with the notes
  sink.beforeRows = [file](const SinkSetup& setup) { Start(*file, setup); };
  sink.row = [file](const std::string& label) { StartRow(*file, label); };
  sink.cell = [file](double value, const std::string&) { AddCell(*file, value); };
  sink.end = [file] { Finish(*file); };
  sink.stopped = [file] { Finish(*file); };
  return sink;
}

}  // namespace tbx

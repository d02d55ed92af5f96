#include "output_run/provenance.h"

#include <ctime>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/file_numbers.h"
#include "database/descriptor_files.h"
#include "formats/sink_notes.h"
#include "formats/text_columns.h"
#include "host/sha256.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "machine/dos_path.h"
#include "output_run/output_names.h"
#include "retrieval/area_batch.h"
#include "retrieval/cell_odometer.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kRecordSuffix[] = ".provenance.json";

// The database's files a run may have read stay open under their numbers between uses.
struct InputFile {
  int first;
  int last;
  const char* role;
};
constexpr InputFile kInputFiles[] = {{kFlatDescriptorFile, kFlatDescriptorFile, "descriptor"},
                                     {kCodeFile, kNameFile, "geography"},
                                     {kDataFile, kDataFile, "data"},
                                     {kFirstLevelFile, kLastLevelFile, "descriptor"},
                                     {kHierarchyTextFile, kHierarchyNameFile, "hierarchy"}};

namespace fs = std::filesystem;

std::string Absolute(const std::string& hostPath) {
  std::error_code ec;
  const fs::path path = fs::absolute(hostPath, ec);
  return ec ? hostPath : path.lexically_normal().string();
}

// A path as the system follows it (links resolved), so that ".." in a path made from it goes
// where the system takes it.
fs::path Real(const std::string& hostPath) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(hostPath, ec);
  return ec ? fs::path(Absolute(hostPath)) : real;
}

// The file a file open under a number is, or will be once put in place.
const std::string& PlacedPath(const DosFile& file) {
  return file.finalPath.empty() ? file.path : file.finalPath;
}

// A file of the run: its digest taken from the bytes at readPath, its path the one it has (or
// will have once put in place), relative to the record's folder so that the two can move
// together, and absolute as it was then, for a record moved without it.
Json FileEntry(const char* role, const std::string& path, const std::string& readPath,
               const fs::path& recordFolder) {
  const std::optional<std::string> digest = Sha256OfFile(readPath);
  const fs::path relative = Real(path).lexically_relative(recordFolder);
  Json entry{{"role", role},
             {"path", relative.empty() ? Absolute(path) : relative.string()},
             {"absolutePath", Absolute(path)}};
  entry["sha256"] = digest ? Json(*digest) : Json(nullptr);
  return entry;
}

Json FileEntry(const char* role, const std::string& hostPath, const fs::path& recordFolder) {
  return FileEntry(role, hostPath, hostPath, recordFolder);
}

// The output or label file open under number, as the record names it.
void AddOutputEntry(Json& outputs, const DosFiles& files, int number, const char* role,
                    const fs::path& recordFolder) {
  const DosFile* file = files.slots[number].get();
  if (file) outputs.push_back(FileEntry(role, PlacedPath(*file), file->path, recordFolder));
}

// The definition file (read when the database was opened, then closed) and every database
// file open now.
Json Inputs(const SessionContext& p, const fs::path& recordFolder) {
  const ProgramState& s = p.state;
  Json inputs = Json::array();
  inputs.push_back(FileEntry("definition", ResolveHostPath(s.dataPath + s.activeDatabase + ".DEF"),
                             recordFolder));
  for (const InputFile& kind : kInputFiles)
    for (int n = kind.first; n <= kind.last; ++n) {
      const DosFile* file = p.files.slots[n].get();
      if (file && file->printer < 0 && !file->path.empty())
        inputs.push_back(FileEntry(kind.role, file->path, recordFolder));
    }
  return inputs;
}

std::string Utf8(const std::string& cp437) {
  return Cp437ToUtf8(Trimmed(cp437));
}

// The marked items of each dimension in the order the cells run (the dimension taken up first
// turning slowest), each with its label when its descriptor file is open.
Json Dimensions(const SessionContext& p) {
  const DataContext data = DataOf(p);
  const bool flat = p.definition.dimensionCount == 0;
  const CellOdometer cells = NewCellOdometer(p.selection, flat);
  Json dimensions = Json::array();
  for (int k = 1; k <= PositionCount(cells); ++k) {
    const int level = cells.level[k];
    const int file = flat ? kFlatDescriptorFile : LevelFileNumber(level);
    Json dimension;
    if (!flat) {
      const int d = p.selection.levelDimension[level];
      dimension["title"] = Utf8(p.definition.dimensions[d].dimensionTitle);
    } else {
      dimension["title"] = "characteristic";
    }
    Json items = Json::array();
    for (int16_t item : cells.items[k]) {
      Json entry{{"item", item}};
      if (IsOpen(p.files, file))
        if (const auto line = ReadDescriptorLine(data, file, item)) entry["label"] = Utf8(*line);
      items.push_back(entry);
    }
    dimension["items"] = items;
    dimensions.push_back(dimension);
  }
  return dimensions;
}

// The marked areas' codes in code order.
Json AreaCodes(const SessionContext& p) {
  Json codes = Json::array();
  if (!IsOpen(p.files, kCodeFile)) return codes;
  const DataContext data = DataOf(p);
  const size_t codeWidth = static_cast<size_t>(std::max<int>(p.definition.codeWidth, 0));
  AreaBatch batch;
  bool firstBatch = true;
  while (static_cast<int32_t>(codes.size()) < p.selection.geoSelectedCount &&
         LoadAreaBatch(data, firstBatch, kCodesOnly, kAreaBatchSize, batch) > 0)
    for (const AreaEntry& area : batch.entries)
      codes.push_back(Utf8(area.areaLabel.substr(0, codeWidth)));
  return codes;
}

// The format by its number; the statistics packages' file by its extension.
std::string FormatName(int format, const std::string& fileName) {
  constexpr const char* kNames[] = {"",
                                    "DIF",
                                    "comma-delimited",
                                    "Lotus 1-2-3",
                                    "geographic code list",
                                    "print image",
                                    "dBASE III",
                                    "graph data",
                                    "map data",
                                    "subset database",
                                    "Excel workbook",
                                    "Stata",
                                    "SQLite",
                                    "JSON-stat",
                                    "Parquet"};
  if (format == kStatsFormat && UpperAscii(fileName).ends_with(".SAV")) return "SPSS";
  if (format == kCsvFormat) return "CSV";
  return format > 0 && format < static_cast<int>(std::size(kNames)) ? kNames[format] : "";
}

std::string UtcTime(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

Json Record(const SessionContext& p, const OutputRun& run, bool completed, const fs::path& recordFolder) {
  const ProgramState& s = p.state;
  Json outputs = Json::array();
  AddOutputEntry(outputs, p.files, kOutputFile, "output", recordFolder);
  AddOutputEntry(outputs, p.files, kLabelFile, "labels", recordFolder);
  Json record{{"program", "TBX"},
              {"version", kProgramVersion},
              {"date", UtcTime(run.startedAt)},
              {"dataPath", Cp437ToUtf8(s.dataPath)},
              {"database",
               {{"name", Utf8(s.activeDatabase)},
                {"code", Utf8(p.definition.dbCode)},
                {"title", Utf8(s.databaseTitle)}}},
              {"table",
               {{"number", s.activeTable},
                {"code", Utf8(s.activeTableCode)},
                {"title", Utf8(s.activeTableTitle)}}},
              {"textLanguage", s.textEnglish ? "en" : "fr"},
              {"source", Cp437ToUtf8(ProductSource(s))},
              {"selection",
               {{"dimensions", Dimensions(p)},
                {"areas", AreaCodes(p)},
                {"order", run.nameOrder ? "name" : "code"}}},
              {"output",
               {{"file", Cp437ToUtf8(run.fileName)},
                {"format", FormatName(run.format, run.fileName)},
                {"options", {{"decimals", s.decimals}, {"columnWidth", s.columnWidth}}},
                {"complete", completed},
                {"areasWritten", run.rowsWritten}}},
              {"inputs", Inputs(p, recordFolder)},
              {"outputs", outputs}};
  return record;
}

// A record as JSON text (invalid UTF-8 in a database's text replaced), indented or not.
std::string Text(const Json& record, int indent) {
  return record.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Error RecordFailure() {
  return Failure(ErrorCode::kWriteError, "Error writing provenance record",
                 "Erreur d'écriture de la provenance");
}

}  // namespace

std::string RecordDigest(nlohmann::json record) {
  record.erase(kRecordDigestKey);
  return Sha256Of(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

Result<void> WriteProvenanceRecord(const SessionContext& p, const OutputRun& run, bool completed) {
  DosFiles& files = p.files;
  if (!p.state.writeProvenance || run.toPrinter || !IsOpen(files, kOutputFile)) return {};
  const std::string name = run.fileName + kRecordSuffix;
  if (OpenReplacement(files, name, kRecordFile, FileMode::Binary) != 0) return RecordFailure();
  const fs::path folder = Real(PlacedPath(*files.slots[kRecordFile])).parent_path();
  Json record = Record(p, run, completed, folder);
  record[kRecordDigestKey] = RecordDigest(nlohmann::json::parse(Text(record, -1), nullptr, false));
  if (const int err = WriteText(files, kRecordFile, Text(record, 2) + "\n"); err != 0) {
    CloseFile(files, kRecordFile);
    return RecordFailure();
  }
  return {};
}

}  // namespace tbx

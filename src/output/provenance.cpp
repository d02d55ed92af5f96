/*
 * Builds a JSON record of an output run and, separately, checks such a record against the files on
 * disk. Writing goes through Record, which gathers the session's state, the marked items and
 * areas, and a digest for each file concerned, reading labels and codes through the database files
 * still open. The text then goes to kRecordFile as a replacement. Verification uses none of that
 * state: it parses the record, collects its paths and digests, and hashes the files again. Both
 * directions share the entry layout of "path" and "sha256", so a change to one needs the other
 * changed too.
 */
#include "output/provenance.h"

#include <ctime>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/file_numbers.h"
#include "database/descriptor_files.h"
#include "output/output_file.h"
#include "output/text_columns.h"
#include "platform/bounded_file.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/sha256.h"
#include "retrieval/area_batch.h"
#include "retrieval/cell_odometer.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

using Json = nlohmann::ordered_json;

// Added after the whole file name, extension included: "T.DTA" gets "T.DTA.provenance.json", so
// outputs that differ only in extension keep separate records.
constexpr char kRecordSuffix[] = ".provenance.json";

// The database's files a run may have read stay open under their numbers between uses.
struct InputFile {
  // Both ends of the range are included; a single file has first equal to last.
  int first;
  int last;
  const char* role;
};
// The order here is the order of the record's inputs after the definition. A role may stand in
// more than one row.
constexpr InputFile kInputFiles[] = {{kFlatDescriptorFile, kFlatDescriptorFile, "descriptor"},
                                     {kCodeFile, kNameFile, "geography"},
                                     {kDataFile, kDataFile, "data"},
                                     {kFirstLevelFile, kLastLevelFile, "descriptor"},
                                     {kHierarchyTextFile, kHierarchyNameFile, "hierarchy"}};

// Normalising works on the text alone, so it also serves a path where no file stands yet; symbolic
// links are not resolved. When the current folder cannot be had, the path is recorded as given.
std::string Absolute(const std::string& hostPath) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(hostPath, ec);
  return ec ? hostPath : path.lexically_normal().string();
}

// A file of the run: its digest taken from the bytes at readPath, its path the one it has
// (or will have once put in place).
Json FileEntry(const char* role, const std::string& path, const std::string& readPath) {
  // A file that cannot be read still gets its entry, with a null digest, so one unreadable file
  // does not stop the record.
  const std::optional<std::string> digest = Sha256OfFile(readPath);
  Json entry{{"role", role}, {"path", Absolute(path)}};
  entry["sha256"] = digest ? Json(*digest) : Json(nullptr);
  return entry;
}

Json FileEntry(const char* role, const std::string& hostPath) {
  return FileEntry(role, hostPath, hostPath);
}

// The output or label file open under number, as the record names it.
void AddOutputEntry(Json& outputs, const DosFiles& files, int number, const char* role) {
  // An empty slot adds nothing, so a run without a label file simply has no "labels" entry. The
  // digest comes from path, where the bytes are now, while finalPath is recorded when there is
  // one.
  const DosFile* file = files.slots[number].get();
  if (!file) return;
  outputs.push_back(
      FileEntry(role, file->finalPath.empty() ? file->path : file->finalPath, file->path));
}

// The definition file (read when the database was opened, then closed) and every database
// file open now.
Json Inputs(const Program& p) {
  const ProgramState& s = p.state;
  Json inputs = Json::array();
  // Named from the data path and database name, as no open slot leads to it.
  inputs.push_back(
      FileEntry("definition", ResolveHostPath(s.dataPath + s.activeDatabase + ".DEF")));
  for (const InputFile& kind : kInputFiles)
    for (int n = kind.first; n <= kind.last; ++n) {
      // Slots that are closed, stand for a printer or have no path are passed over: there is no
      // file to hash.
      const DosFile* file = p.machine.files.slots[n].get();
      if (file && file->printer < 0 && !file->path.empty())
        inputs.push_back(FileEntry(kind.role, file->path));
    }
  return inputs;
}

std::string Utf8(const std::string& cp437) {
  return Cp437ToUtf8(Trimmed(cp437));
}

// The marked items of each dimension in the order the cells run (the dimension taken up first
// turning slowest), each with its label when its descriptor file is open.
Json Dimensions(Program& p) {
  // Positions count from 1. A flat table has no dimension titles or levels to look up, so it takes
  // the fixed title "characteristic" and the flat descriptor file; otherwise the position's level
  // gives both the dimension and the file number.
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
      // The item number is recorded even when no label can be read, so the selection stays
      // complete.
      Json entry{{"item", item}};
      if (IsOpen(p.machine.files, file))
        if (const auto line = ReadDescriptorLine(data, file, item)) entry["label"] = Utf8(*line);
      items.push_back(entry);
    }
    dimension["items"] = items;
    dimensions.push_back(dimension);
  }
  return dimensions;
}

// The marked areas' codes in code order.
Json AreaCodes(Program& p) {
  Json codes = Json::array();
  if (!IsOpen(p.machine.files, kCodeFile)) return codes;
  const DataContext data = DataOf(p);
  // A negative width is raised to 0 before the cast; cast as it is, it would become a huge size_t
  // and substr would take the whole label.
  const size_t codeWidth = static_cast<size_t>(std::max<int>(p.definition.codeWidth, 0));
  AreaBatch batch;
  bool firstBatch = true;
  // The count is tested first, so no batch is loaded once all marked areas are listed; an empty
  // batch also ends the loop. The list follows geoSelectedCount, not the rows written, so after a
  // stopped run it can be longer than "areasWritten".
  while (static_cast<int32_t>(codes.size()) < p.state.geoSelectedCount &&
         LoadAreaBatch(data, firstBatch, kCodesOnly, kAreaBatchSize, batch) > 0)
    for (const AreaEntry& area : batch.entries)
      codes.push_back(Utf8(area.areaLabel.substr(0, codeWidth)));
  return codes;
}

// The format by its number; the statistics packages' file by its extension.
std::string FormatName(int format, const std::string& fileName) {
  // Indexed by format number, so a new format's name must stand at its own code: 9 is the subset
  // database.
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
                                    "JSON-stat"};
  // The test ignores case: "x.sav" is compared as "X.SAV".
  if (format == kStatsFormat && UpperAscii(fileName).ends_with(".SAV")) return "SPSS";
  // Numbers outside 1 to 13 give an empty name instead of reading past the table.
  return format > 0 && format < static_cast<int>(std::size(kNames)) ? kNames[format] : "";
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The JSON type keeps keys in the order they are inserted, so the layout below is the layout of
// the file. Text from the database is converted to UTF-8, which JSON requires.
Json Record(Program& p, const OutputRun& run, bool completed) {
  const ProgramState& s = p.state;
  Json outputs = Json::array();
  AddOutputEntry(outputs, p.machine.files, kOutputFile, "output");
  AddOutputEntry(outputs, p.machine.files, kLabelFile, "labels");
  Json record{{"program", "TBX"},
              {"version", kProgramVersion},
              {"date", UtcNow()},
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
              {"inputs", Inputs(p)},
              {"outputs", outputs}};
  return record;
}

// A file a record names, as verify checks it.
struct RecordedFile {
  std::string path;
  std::string sha256;  // "" when the record has none (the file could not be read then)
};

// Only lower-case hexadecimal passes, since digests are later compared as plain strings, where
// case would count.
bool IsDigest(const Json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The problem with one entry of a list ("" none), or the file it names put into files.
std::string RecordedEntry(const Json& entry, const std::string& where,
                          std::vector<RecordedFile>& files) {
  // The type checks come before get_ref, which throws when the value is not a string.
  if (!entry.is_object()) return where + " is not an object";
  const auto path = entry.find("path");
  if (path == entry.end()) return where + " has no path";
  if (!path->is_string()) return where + ".path is not a string";
  const std::string& text = path->get_ref<const std::string&>();
  if (text.empty()) return where + ".path is empty";
  // System calls end a path at its first NUL, so a longer recorded path could otherwise lead to a
  // different file than the one printed.
  if (text.find('\0') != std::string::npos) return where + ".path holds a NUL character";
  const auto digest = entry.find("sha256");
  // A missing digest is an error, but an explicit null is accepted and becomes "".
  if (digest == entry.end() || (!digest->is_null() && !IsDigest(*digest)))
    return where + ".sha256 is neither a SHA-256 digest nor null";
  files.push_back({text, digest->is_null() ? "" : digest->get<std::string>()});
  return "";
}

// The files a record names, inputs then outputs; what is wrong with it when it is not a
// record of at least one output.
std::string RecordedFiles(const std::string& text, std::vector<RecordedFile>& files) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  const Json record = Json::parse(text, nullptr, false);
  if (record.is_discarded() || !record.is_object()) return "is not a JSON object";
  for (const char* list : {"inputs", "outputs"}) {
    const auto entries = record.find(list);
    if (entries == record.end() || !entries->is_array())
      return std::string("has no list of ") + list;
    // An empty list of inputs is accepted; an empty list of outputs is not.
    if (entries->empty() && std::string_view(list) == "outputs") return "names no output";
    for (size_t k = 0; k < entries->size(); ++k) {
      // Indexes count from 0, so a message can read "outputs[1].path is empty".
      const std::string where = std::string(list) + "[" + std::to_string(k) + "]";
      if (std::string problem = RecordedEntry((*entries)[k], where, files); !problem.empty())
        return problem;
    }
  }
  return "";
}

// A message already set is kept, as it may tell more; the number is handed back so that callers
// can return it directly.
int ReportFailure(ProgramState& s, int err) {
  if (s.messageLine.empty())
    s.messageLine = Tr(s, "Error writing provenance record", "Erreur d'écriture de la provenance");
  return err;
}

}  // namespace

int WriteProvenanceRecord(Program& p, const OutputRun& run, bool completed) {
  DosFiles& files = p.machine.files;
  if (!p.state.writeProvenance || run.toPrinter || !IsOpen(files, kOutputFile)) return 0;
  // Bytes that are not valid UTF-8 are replaced in the text; by default dump would throw on them.
  const std::string text =
      Record(p, run, completed).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  const std::string name = run.fileName + kRecordSuffix;
  if (const int err = OpenReplacement(files, name, kRecordFile, FileMode::Binary); err != 0)
    return ReportFailure(p.state, err);
  // On failure the record's slot is closed here; on success it stays open for the commit with the
  // output.
  if (const int err = WriteText(files, kRecordFile, text); err != 0) {
    CloseFile(files, kRecordFile);
    return ReportFailure(p.state, err);
  }
  return 0;
}

int VerifyProvenance(const std::string& recordPath, std::ostream& out) {
  const BoundedFile file = ReadBoundedFile(recordPath, kRecordSizeLimit);
  if (file.outcome != FileReadOutcome::kRead) {
    out << "the provenance record " << recordPath << " "
        << FileReadProblem(file.outcome, kRecordSizeLimit, true) << "\n";
    return 2;
  }
  std::vector<RecordedFile> files;
  // The whole record is checked before any file is hashed, so a malformed one prints no verdicts.
  if (const std::string problem = RecordedFiles(file.text, files); !problem.empty()) {
    out << "the provenance record " << recordPath << " " << problem << "\n";
    return 2;
  }
  int status = 0;
  for (const RecordedFile& recorded : files) {
    const std::optional<std::string> digest = Sha256OfFile(recorded.path);
    // "MISSING" also covers a file that is there but cannot be read. A null digest was stored as
    // "", which equals no real digest, so such a file shows "CHANGED" once it can be read.
    const char* verdict = !digest ? "MISSING" : *digest == recorded.sha256 ? "OK" : "CHANGED";
    // One mismatch settles the status at 1, but the loop goes on so that each file gets its line.
    if (!digest || *digest != recorded.sha256) status = 1;
    out << verdict << "  " << recorded.path << "\n";
  }
  return status;
}

}  // namespace tbx

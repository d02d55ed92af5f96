// The check of a provenance record (tbx verify): the record's own digest, then every file it
// names, looked for beside the record and then where it was when the record was written.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "output_run/provenance.h"
#include "host/bounded_file.h"
#include "host/sha256.h"

namespace tbx {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Far beyond any record's nesting (six levels), and shallow enough for anything to walk.
constexpr int kMaxDepth = 64;

// A file a record names, as verify checks it.
struct RecordedFile {
  std::string path;          // from the record's folder, or absolute (a record of before)
  std::string absolutePath;  // "" when the record has none
  std::string sha256;        // "" when the record has none (the file could not be read then)
};

// A record as read, or what keeps it from being one: a member given twice in one object (which
// readers take differently, the first or the last) or a nesting beyond any record's.
struct ParsedRecord {
  Json record;
  std::string problem;  // "" none
};

ParsedRecord ParseRecord(const std::string& text) {
  std::vector<std::set<std::string>> members;  // those of each object open, the innermost last
  std::string problem;
  const Json::parser_callback_t note = [&](int depth, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxDepth &&
        problem.empty())
      problem = "is nested deeper than " + std::to_string(kMaxDepth) + " levels";
    if (event == Event::object_start) members.emplace_back();
    if (event == Event::object_end) members.pop_back();
    if (event == Event::key && !members.back().insert(parsed.get<std::string>()).second &&
        problem.empty())
      problem = "gives a member twice in one object";
    return true;
  };
  Json record = Json::parse(text, note, false);
  if (record.is_discarded() || !record.is_object()) return {Json(), "is not a JSON object"};
  return {std::move(record), problem};
}

bool IsDigest(const Json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The problem with the path an entry gives under key ("" none), or the path put into path; an
// entry without the key has a problem only when the key is required.
std::string PathProblem(const Json& entry, const std::string& key, const std::string& where,
                        bool required, std::string& path) {
  const auto member = entry.find(key);
  if (member == entry.end()) return required ? where + " has no " + key : "";
  const std::string name = where + "." + key;
  if (!member->is_string()) return name + " is not a string";
  const std::string& text = member->get_ref<const std::string&>();
  if (text.empty()) return name + " is empty";
  if (text.find('\0') != std::string::npos) return name + " holds a NUL character";
  path = text;
  return "";
}

// The problem with one entry of a list ("" none), or the file it names put into files.
std::string RecordedEntry(const Json& entry, const std::string& where,
                          std::vector<RecordedFile>& files) {
  if (!entry.is_object()) return where + " is not an object";
  RecordedFile file;
  if (std::string problem = PathProblem(entry, "path", where, true, file.path); !problem.empty())
    return problem;
  if (std::string problem = PathProblem(entry, "absolutePath", where, false, file.absolutePath);
      !problem.empty())
    return problem;
  if (!file.absolutePath.empty() && !file.absolutePath.starts_with('/'))
    return where + ".absolutePath is not absolute";
  const auto digest = entry.find("sha256");
  if (digest == entry.end() || (!digest->is_null() && !IsDigest(*digest)))
    return where + ".sha256 is neither a SHA-256 digest nor null";
  if (!digest->is_null()) file.sha256 = digest->get<std::string>();
  files.push_back(file);
  return "";
}

// The files a record names, inputs then outputs; what is wrong with it when it is not a
// record of at least one output.
std::string RecordedFiles(const Json& record, std::vector<RecordedFile>& files) {
  const auto digest = record.find(kRecordDigestKey);
  if (digest != record.end() && !IsDigest(*digest))
    return std::string(kRecordDigestKey) + " is not a SHA-256 digest";
  for (const char* list : {"inputs", "outputs"}) {
    const auto entries = record.find(list);
    if (entries == record.end() || !entries->is_array())
      return std::string("has no list of ") + list;
    if (entries->empty() && std::string_view(list) == "outputs") return "names no output";
    for (size_t k = 0; k < entries->size(); ++k) {
      const std::string where = std::string(list) + "[" + std::to_string(k) + "]";
      if (std::string problem = RecordedEntry((*entries)[k], where, files); !problem.empty())
        return problem;
    }
  }
  return "";
}

// The record's own line: 1 when it was edited after it was written, 0 otherwise.
int CheckRecord(const Json& record, const std::string& recordPath, std::ostream& out) {
  const auto digest = record.find(kRecordDigestKey);
  if (digest == record.end()) {
    out << "NOTE  " << recordPath
        << " has no digest of its own (a record of an earlier version): its files are "
           "checked, but nothing shows that the record itself was not edited\n";
    return 0;
  }
  if (*digest == RecordDigest(record)) {
    out << "OK  " << recordPath << " (the record itself)\n";
    return 0;
  }
  out << "CHANGED  " << recordPath
      << " (the record itself was edited after it was written: what it says of the run "
         "cannot be trusted)\n";
  return 1;
}

// The folder the record's relative paths start from: its real one, links followed, as the
// writer took it.
fs::path RecordFolder(const std::string& recordPath) {
  std::error_code ec;
  const fs::path real = fs::canonical(recordPath, ec);
  return (ec ? fs::absolute(recordPath, ec) : real).parent_path();
}

// One file's line: 1 when it differs from its digest or is missing, 0 when it matches. A file
// is looked for at its absolute path of the time only when none stands beside the record.
int CheckFile(const RecordedFile& recorded, const fs::path& recordFolder, std::ostream& out) {
  std::string shown = (recordFolder / recorded.path).lexically_normal().string();
  std::optional<std::string> digest = Sha256OfFile(shown);
  if (!digest && !recorded.absolutePath.empty() && recorded.absolutePath != shown) {
    digest = Sha256OfFile(recorded.absolutePath);
    shown = digest ? recorded.absolutePath + " (by its absolute path)"
                   : shown + " (nor at " + recorded.absolutePath + ")";
  }
  const bool same = digest && *digest == recorded.sha256;
  out << (!digest ? "MISSING" : same ? "OK" : "CHANGED") << "  " << shown << "\n";
  return same ? 0 : 1;
}

}  // namespace

int VerifyProvenance(const std::string& recordPath, std::ostream& out) {
  const BoundedFile file = ReadBoundedFile(recordPath, kRecordSizeLimit);
  if (file.outcome != FileReadOutcome::kRead) {
    out << "the provenance record " << recordPath << " "
        << FileReadProblem(file.outcome, kRecordSizeLimit, true) << "\n";
    return 2;
  }
  const ParsedRecord parsed = ParseRecord(file.text);
  std::vector<RecordedFile> files;
  std::string problem = parsed.problem;
  if (problem.empty()) problem = RecordedFiles(parsed.record, files);
  if (!problem.empty()) {
    out << "the provenance record " << recordPath << " " << problem << "\n";
    return 2;
  }
  int status = CheckRecord(parsed.record, recordPath, out);
  const fs::path folder = RecordFolder(recordPath);
  for (const RecordedFile& recorded : files) status |= CheckFile(recorded, folder, out);
  return status;
}

}  // namespace tbx

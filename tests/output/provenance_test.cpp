// The provenance record beside each file written: what it names, its digests against the real
// sha256sum, the check that finds a file changed since, and the runs that leave no record.
#include "output_run/provenance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "output/output_menu.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "host/sha256.h"
#include "retrieval/extraction.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

using Json = nlohmann::json;

// Levels A and B, items 2 of A and both of B marked, over the areas 0022 and A002 of three,
// and a run of the output menu's prompts (the script follows the data path: file names in it
// are relative to nothing the program knows, so they begin with it).
struct ProvenanceRun {
  TempDir dir;
  TestProgram t;
  Program& p = t.program;

  explicit ProvenanceRun(const std::string& keysInDir, bool provenance = true)
      : t(Script(dir, keysInDir)) {
    const FixtureDatabase db = WriterDatabase(
        {{"A", 2, "Dimension A", "Dimension A"}, {"B", 2, "Dimension B", "Dimension B"}});
    WriteWriterDatabase(
        p, dir, db,
        {{"0022", "Ottawa", {}, {}}, {"0100", "Paris", {}, {}}, {"A002", "Oslo", {}, {}}},
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    MarkLevelItems(p, 1, {2});
    MarkLevelItems(p, 2, {1, 2});
    MarkAreas(p, {1, 3});
    p.state.writeProvenance = provenance;
  }

  // "{dir}" in the keys stands for the scratch directory.
  static std::string Script(const TempDir& dir, std::string keys) {
    for (size_t at; (at = keys.find("{dir}")) != std::string::npos;)
      keys.replace(at, 5, dir.path());
    return keys;
  }

  std::string Path(const std::string& name) const { return dir.path() + name; }

  // The path verify gives a file of the directory: from its real folder, links followed.
  std::string Real(const std::string& name) const {
    return std::filesystem::canonical(dir.path()).string() + "/" + name;
  }

  std::vector<std::string> Records() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().string().ends_with(".provenance.json"))
        names.push_back(entry.path().filename().string());
    return names;
  }

  Json Record(const std::string& output) const {
    return Json::parse(ReadWholeFile(Path(output + ".provenance.json")), nullptr, false);
  }
};

// The digest sha256sum gives of a file.
std::string Sha256sum(const std::string& path) {
  return CommandOutput("sha256sum '" + path + "'").value_or("").substr(0, 64);
}

const std::string kCommaRun = "{dir}OUT.PRN<Enter><Enter>";

TEST(Provenance, RecordNamesTheRunAndTheDigestsOfItsFiles) {
  ProvenanceRun run(kCommaRun);
  WriteSelection(run.p, kCommaFormat);
  ASSERT_EQ(run.p.state.messageLine, "");
  ASSERT_EQ(run.Records(), std::vector<std::string>{"OUT.PRN.provenance.json"});
  const Json record = run.Record("OUT.PRN");
  ASSERT_TRUE(record.is_object()) << ReadWholeFile(run.Path("OUT.PRN.provenance.json"));
  EXPECT_EQ(record["program"], "TBX");
  EXPECT_EQ(record["version"], kProgramVersion);
  EXPECT_EQ(record["dataPath"], run.dir.path());
  EXPECT_EQ(record["database"]["code"], "TS");
  EXPECT_EQ(record["table"]["number"], 1);
  EXPECT_EQ(record["table"]["title"], "Writer table");
  EXPECT_EQ(record["textLanguage"], "en");
  const Json expected = Json::parse(R"([
      {"title": "Dimension A", "items": [{"item": 2, "label": "TSA item 2"}]},
      {"title": "Dimension B",
       "items": [{"item": 1, "label": "TSB item 1"}, {"item": 2, "label": "TSB item 2"}]}])");
  EXPECT_EQ(record["selection"]["dimensions"], expected);
  EXPECT_EQ(record["selection"]["areas"], Json::parse(R"(["0022", "A002"])"));
  EXPECT_EQ(record["selection"]["order"], "code");
  EXPECT_EQ(record["output"]["format"], "comma-delimited");
  EXPECT_EQ(record["output"]["complete"], true);

  // Every file stands beside the record: its path from there is its name.
  std::vector<std::string> roles;
  for (const char* list : {"inputs", "outputs"})
    for (const Json& file : record[list]) {
      const std::string absolute = file["absolutePath"];
      SCOPED_TRACE(absolute);
      EXPECT_TRUE(absolute.starts_with(run.dir.path()));
      EXPECT_EQ(file["path"], std::filesystem::path(absolute).filename().string());
      EXPECT_EQ(file["sha256"], Sha256sum(absolute));
      roles.push_back(file["role"]);
    }
  for (const char* role : {"definition", "descriptor", "geography", "data", "output", "labels"})
    EXPECT_NE(std::find(roles.begin(), roles.end(), role), roles.end()) << role;

  // The record's own digest, as Python computes it from the record's text.
  const std::string python =
      "python3 -c 'import hashlib, json, sys\n"
      "r = json.load(open(sys.argv[1], encoding=\"utf-8\")); r.pop(\"recordSha256\")\n"
      "text = json.dumps(r, sort_keys=True, separators=(\",\", \":\"), ensure_ascii=False)\n"
      "print(hashlib.sha256(text.encode()).hexdigest())' ";
  EXPECT_EQ(record["recordSha256"],
            CommandOutput(python + run.Path("OUT.PRN.provenance.json")).value_or("").substr(0, 64));
}

// The check reads the record alone: every file matching, then the data file with one byte
// changed named as such, a file gone named as missing, and a record it cannot read.
TEST(Provenance, VerifyNamesTheFilesThatChanged) {
  ProvenanceRun run(kCommaRun);
  WriteSelection(run.p, kCommaFormat);
  CloseFiles(run.p.machine.files, 1, kMaxFileNumber);
  const std::string record = run.Path("OUT.PRN.provenance.json");
  std::ostringstream same;
  EXPECT_EQ(VerifyProvenance(record, same), 0) << same.str();
  EXPECT_EQ(same.str().find("CHANGED"), std::string::npos) << same.str();

  std::string data = ReadWholeFile(run.Path("TS.DAT"));
  data[data.size() / 2] ^= 1;
  WriteTextFile(run.dir.path(), "TS.DAT", data);
  std::filesystem::remove(run.Path("OUT.TXT"));
  std::ostringstream changed;
  EXPECT_EQ(VerifyProvenance(record, changed), 1);
  const std::string report = changed.str();
  EXPECT_NE(report.find("CHANGED  " + run.Real("TS.DAT") + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("MISSING  " + run.Real("OUT.TXT") + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("OK  " + run.Real("OUT.PRN") + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("OK  " + run.Real("TEST.DEF") + "\n"), std::string::npos) << report;

  WriteTextFile(run.dir.path(), "BAD.json", "{\"inputs\": [");
  std::ostringstream unreadable;
  EXPECT_EQ(VerifyProvenance(run.Path("BAD.json"), unreadable), 2);
  EXPECT_EQ(VerifyProvenance(run.Path("NONE.json"), unreadable), 2);
  WriteTextFile(run.dir.path(), "EMPTY.json", "{}");
  EXPECT_EQ(VerifyProvenance(run.Path("EMPTY.json"), unreadable), 2);
}

// A record names its files from its own folder: with the whole folder moved, every file is
// found from the record's new place; an output and its record moved together elsewhere still
// verify, the database left where it was found at its absolute path; a file found in
// neither place is missing.
TEST(Provenance, ARecordMovedWithItsFilesStillVerifies) {
  ProvenanceRun run("{dir}out/OUT.PRN<Enter><Enter><Wait 1ms><Wait 1ms>");
  std::filesystem::create_directory(run.Path("out"));
  WriteSelection(run.p, kCommaFormat);
  CloseFiles(run.p.machine.files, 1, kMaxFileNumber);
  const auto verify = [](const std::string& record, int status) {
    std::ostringstream out;
    EXPECT_EQ(VerifyProvenance(record, out), status) << out.str();
    return out.str();
  };
  TempDir elsewhere;
  const std::string tree = elsewhere.path() + "tree/";
  std::filesystem::rename(run.dir.path(), tree);
  const std::string real = std::filesystem::canonical(tree).string() + "/";
  const std::string whole = verify(tree + "out/OUT.PRN.provenance.json", 0);
  std::filesystem::rename(tree, run.dir.path());
  EXPECT_NE(whole.find("OK  " + real + "TS.DAT\n"), std::string::npos) << whole;
  EXPECT_NE(whole.find("OK  " + real + "out/OUT.PRN\n"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("absolute path"), std::string::npos) << whole;

  const std::string to = elsewhere.path() + "to/";
  std::filesystem::create_directory(to);
  for (const char* name : {"OUT.PRN", "OUT.TXT", "OUT.PRN.provenance.json"})
    std::filesystem::rename(run.Path("out/") + name, to + name);
  const std::string there = std::filesystem::canonical(elsewhere.path()).string() + "/";
  const std::string moved = verify(to + "OUT.PRN.provenance.json", 0);
  for (const std::string& line : {"OK  " + there + "to/OUT.PRN\n", "OK  " + there + "to/OUT.TXT\n",
                                  "OK  " + run.Real("TS.DAT") + " (by its absolute path)\n"})
    EXPECT_NE(moved.find(line), std::string::npos) << moved;

  std::filesystem::remove(run.Path("TS.DAT"));
  const std::string gone = verify(to + "OUT.PRN.provenance.json", 1);
  EXPECT_NE(gone.find("MISSING  " + there + "TS.DAT (nor at " + run.Path("TS.DAT") + ")\n"),
            std::string::npos)
      << gone;
}

// The record's own content is covered by its digest: a title, a label or an area changed is
// told as an edit of the record, its files still checked; the same record written otherwise
// (other spacing, its members in another order) is the same record. A member given twice,
// which readers take differently, is refused. A record without a digest, as they were written
// before records had one, is checked as before, with a note that it cannot show it was not
// edited.
TEST(Provenance, VerifyTellsAnEditedRecord) {
  ProvenanceRun run(kCommaRun);
  WriteSelection(run.p, kCommaFormat);
  CloseFiles(run.p.machine.files, 1, kMaxFileNumber);
  const std::string path = run.Path("OUT.PRN.provenance.json");
  const std::string original = ReadWholeFile(path);
  const Json record = run.Record("OUT.PRN");
  const auto edited = [&](const std::function<void(Json&)>& edit) {
    Json copy = record;
    edit(copy);
    return copy.dump(2);
  };
  const std::string before = edited([](Json& r) {
    r.erase("recordSha256");
    for (const char* list : {"inputs", "outputs"})
      for (Json& file : r[list]) {
        file["path"] = file["absolutePath"];
        file.erase("absolutePath");
      }
  });
  const std::string same = "OK  " + path + " (the record itself)\n";
  const std::string changed = "CHANGED  " + path + " (the record itself was edited after it";
  const struct {
    const char* what;
    std::string text;
    int status;
    std::string said;
  } cases[] = {
      {"as written", original, 0, same},
      {"written otherwise", record.dump(4), 0, same},
      {"a title changed", edited([](Json& r) { r["table"]["title"] = "Another table"; }), 1,
       changed},
      {"a label changed",
       edited([](Json& r) { r["selection"]["dimensions"][0]["items"][0]["label"] = "TSA 1"; }), 1,
       changed},
      {"an area dropped", edited([](Json& r) { r["selection"]["areas"].erase(1); }), 1, changed},
      {"a member given twice", "{\"program\": \"forged\"," + original.substr(1), 2,
       "the provenance record " + path + " gives a member twice in one object"},
      {"a record of before", before, 0, "NOTE  " + path + " has no digest of its own"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTextFile(run.dir.path(), "OUT.PRN.provenance.json", c.text);
    std::ostringstream out;
    EXPECT_EQ(VerifyProvenance(path, out), c.status) << out.str();
    EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
    if (c.status < 2) {
      EXPECT_NE(out.str().find("OK  " + run.Real("OUT.PRN") + "\n"), std::string::npos)
          << out.str();
    }
  }
}

// Records no run writes: each is refused as unreadable (2) with what is wrong with it, and
// never aborts nor verifies a file it does not name. The well-formed one first, to show that
// the others differ from it only where they say.
TEST(Provenance, VerifyRefusesEveryMalformedRecord) {
  TempDir dir;
  WriteTextFile(dir.path(), "A.TXT", "the output");
  const std::string file = dir.path() + "A.TXT";
  const std::string digest = *Sha256OfFile(file);
  const auto entry = [&](const std::string& path, const std::string& sha) {
    return "{\"role\": \"output\", \"path\": " + path + ", \"sha256\": " + sha + "}";
  };
  const std::string good = entry("\"" + file + "\"", "\"" + digest + "\"");
  const auto record = [](const std::string& inputs, const std::string& outputs) {
    return "{\"inputs\": " + inputs + ", \"outputs\": " + outputs + "}";
  };
  std::filesystem::create_directory(dir.path() + "FOLDER.json");
  ASSERT_EQ(mkfifo((dir.path() + "FIFO.json").c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string text;  // "" the record is the file named
    std::string name;
    int status;
    std::string said;
  } cases[] = {
      {"well formed", record("[]", "[" + good + "]"), "", 0, "OK  " + file},
      {"a number as a path", record("[]", "[" + entry("12345", "null") + "]"), "", 2,
       "outputs[0].path is not a string"},
      {"a NUL in the path",
       record("[]", "[" + entry("\"" + file + "\\u0000.gone\"", "\"" + digest + "\"") + "]"), "", 2,
       "outputs[0].path holds a NUL character"},
      {"an empty path", record("[" + entry("\"\"", "null") + "]", "[" + good + "]"), "", 2,
       "inputs[0].path is empty"},
      {"no path", record("[]", "[{\"sha256\": null}]"), "", 2, "outputs[0] has no path"},
      {"a number as a digest", record("[]", "[" + entry("\"" + file + "\"", "7") + "]"), "", 2,
       "outputs[0].sha256 is neither a SHA-256 digest nor null"},
      {"no digest", record("[]", "[{\"path\": \"" + file + "\"}]"), "", 2,
       "outputs[0].sha256 is neither"},
      {"an entry not an object", record("[]", "[\"" + file + "\"]"), "", 2,
       "outputs[0] is not an object"},
      {"no inputs and no outputs", record("[]", "[]"), "", 2, "names no output"},
      {"a record digest that is none",
       "{\"recordSha256\": \"abc\", \"inputs\": [], \"outputs\": [" + good + "]}", "", 2,
       "recordSha256 is not a SHA-256 digest"},
      {"a relative absolute path",
       record("[]", "[{\"path\": \"A.TXT\", \"absolutePath\": \"A.TXT\", \"sha256\": null}]"), "",
       2, "outputs[0].absolutePath is not absolute"},
      {"a number as an absolute path",
       record("[]", "[{\"path\": \"A.TXT\", \"absolutePath\": 7, \"sha256\": null}]"), "", 2,
       "outputs[0].absolutePath is not a string"},
      {"nested too deep",
       "{\"selection\": " + std::string(65, '[') + std::string(65, ']') + ", " +
           record("[]", "[" + good + "]").substr(1),
       "", 2, "is nested deeper than 64 levels"},

      {"inputs not a list", record("{}", "[" + good + "]"), "", 2, "has no list of inputs"},
      {"no outputs", "{\"inputs\": []}", "", 2, "has no list of outputs"},
      {"a list, not an object", "[" + good + "]", "", 2, "is not a JSON object"},
      {"nested without end", std::string(100000, '['), "", 2, "is not a JSON object"},
      {"larger than 1 MiB", record("[]", "[" + good + "]") + std::string(1 << 20, ' '), "", 2,
       "is larger than 1 MiB"},
      {"a folder", "", "FOLDER.json", 2, "is not a regular file"},
      {"a FIFO no one writes", "", "FIFO.json", 2, "is not a regular file"},
      {"a device without end", "", "/dev/zero", 2, "is not a regular file"},
      {"no such file", "", "NONE.json", 2, "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = c.name.starts_with('/') ? c.name : dir.path() + c.name;
    if (c.name.empty()) {
      path = dir.path() + "R.json";
      WriteTextFile(dir.path(), "R.json", c.text);
    }
    std::ostringstream out;
    EXPECT_EQ(VerifyProvenance(path, out), c.status) << out.str();
    EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
    if (c.status == 2) {
      EXPECT_EQ(out.str().find("OK"), std::string::npos) << out.str();
    }
  }
}

// A run given up at a prompt, one that cannot read its data, one stopped before its first
// area and one without the setting leave no record; neither does the printer.
TEST(Provenance, NoRecordForARunThatFailsOrIsCancelled) {
  const struct {
    const char* what;
    std::string keys;
    int format;
    bool dataGone;
    bool provenance;
  } cases[] = {
      {"empty name", "<Enter>", kCommaFormat, false, true},
      {"Esc at the order menu", "{dir}OUT.PRN<Enter><Esc>", kCommaFormat, false, true},
      {"Esc at the package menu", "<Esc>", kStatsFormat, false, true},
      {"no data file", kCommaRun, kCommaFormat, true, true},
      {"no setting", kCommaRun, kCommaFormat, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProvenanceRun run(c.keys, c.provenance);
    if (c.dataGone) {
      CloseFile(run.p.machine.files, kDataFile);
      std::filesystem::remove(run.Path("TS.DAT"));
    }
    WriteSelection(run.p, c.format);
    EXPECT_TRUE(run.Records().empty());
    EXPECT_EQ(std::filesystem::exists(run.Path("OUT.PRN")), !c.provenance)
        << "written all the same";
  }
}

// A record that cannot be written (its name is a folder's) is said in the interface language,
// and the output goes with it: the files the run was to replace stay as they were, or absent,
// and nothing is left beside the record's name.
TEST(Provenance, ARecordThatCannotBeWrittenLeavesNoOutput) {
  const struct {
    bool english;
    const char* message;
    const char* before;  // OUT.PRN and OUT.TXT before the run; nullptr for none
  } cases[] = {{true, "Error writing provenance record", "old"},
               {false, "Erreur d'écriture de la provenance", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ProvenanceRun run(c.before ? "{dir}OUT.PRN<Enter>Y<Enter>" : kCommaRun);
    std::filesystem::create_directory(run.Path("OUT.PRN.provenance.json"));
    for (const char* name : {"OUT.PRN", "OUT.TXT"})
      if (c.before) WriteTextFile(run.dir.path(), name, c.before);
    run.p.state.uiEnglish = c.english;
    WriteSelection(run.p, kCommaFormat);
    EXPECT_EQ(run.p.state.messageLine, Cp437(c.message));
    for (const char* name : {"OUT.PRN", "OUT.TXT"}) {
      EXPECT_EQ(std::filesystem::exists(run.Path(name)), c.before != nullptr) << name;
      if (c.before) {
        EXPECT_EQ(ReadWholeFile(run.Path(name)), c.before) << name;
      }
    }
    EXPECT_TRUE(std::filesystem::is_empty(run.Path("OUT.PRN.provenance.json")));
    for (const auto& entry : std::filesystem::directory_iterator(run.dir.path()))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

// Esc after an area keeps a file of the areas before it: its record says how far it went.
TEST(Provenance, AnInterruptedRunsRecordSaysSo) {
  ProvenanceRun run("");
  DosFiles& files = run.p.machine.files;
  ASSERT_EQ(OpenReplacement(files, run.Path("OUT.DIF"), kOutputFile, FileMode::Output), 0);
  WriteText(files, kOutputFile, "the first area");
  OutputRun output;
  output.fileName = run.Path("OUT.DIF");
  output.rowsToWrite = 2;
  output.rowsWritten = 1;
  ShowRunEnd(run.p, output, false);
  const Json record = run.Record("OUT.DIF");
  EXPECT_EQ(record["output"]["complete"], false);
  EXPECT_EQ(record["output"]["areasWritten"], 1);
  EXPECT_EQ(record["outputs"][0]["sha256"], Sha256sum(run.Path("OUT.DIF")));
}

}  // namespace
}  // namespace tbx

// The database the command-line tests export from, and a run of the tbx binary.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "support/data_file_builder.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {

// Six areas of six-character codes, a table of two dimensions (age 3 items, sex 2), and
// values that tell every cell of every area apart.
inline std::vector<FixtureArea> CliAreas() {
  return {{"3501", "Toronto", {}, {}},  {"350101", "Tor Bay", {}, {}},
          {"3502", "Hamilton", {}, {}}, {"350201", "Ancaster", {}, {}},
          {"3503", "Kingston", {}, {}}, {"3601", "Winnipeg", {}, {}}};
}

// Writes the database and opens it in program, its table active.
inline void WriteCliDatabase(Program& program, const TempDir& dir) {
  // The definition holds code page 437, as a disc's does.
  FixtureDatabase db =
      WriterDatabase({{"AG", 3, "Age", Cp437("Groupe d'âge")}, {"SX", 2, "Sex", "Sexe"}});
  db.codeWidthParts = {6, 0, 0};
  const std::vector<FixtureArea> areas = CliAreas();
  std::vector<std::vector<double>> blocks;
  for (size_t n = 0; n < areas.size(); ++n) {
    std::vector<double> block;
    for (int cell = 1; cell <= 6; ++cell) block.push_back((n + 1) * 100 + cell * 1.5);
    blocks.push_back(block);
  }
  WriteWriterDatabase(program, dir, db, areas, blocks);
}

// The same database alone, for runs of the binary.
inline void WriteCliDatabase(const TempDir& dir) {
  TestProgram writer("");
  WriteCliDatabase(writer.program, dir);
}

// A flat table of two characteristics over a text geography of three areas, with its data;
// the database as written.
inline FixtureDatabase WriteFlatCliDatabase(const TempDir& dir) {
  FixtureDatabase db;
  db.formatVersion = 9101;
  db.tables = {{"T1", 2, 0, {}, "Flat table", "Tableau simple"}};
  WriteDefinitionFile(dir.path(), db);
  WriteDescriptorFiles(dir.path(), db, "TS", 2);
  WriteGeoListFile(
      dir.path(), db,
      {{"10000", "Ontario", {}, {}}, {"20000", "Yukon", {}, {}}, {"30000", "Alberta", {}, {}}});
  std::string cells;
  for (int n = 1; n <= 6; ++n) cells += EncodeCell(n * 11, 2);
  WriteTextFile(dir.path(), "TS.DAT", cells);
  return db;
}

// Every file of a folder by name, with what it holds.
inline std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
  return files;
}

struct CliRun {
  int status = -1;
  std::string out, err;
};

// tbx with the arguments (each quoted by the caller where it must be), run in folder.
inline CliRun RunCli(const std::string& folder, const std::string& arguments) {
  const std::string command =
      "cd '" + folder + "' && '" TBX_BINARY "' " + arguments + " > cli.out 2> cli.err";
  const int raw = std::system(command.c_str());
  CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(folder + "cli.out"),
           ReadWholeFile(folder + "cli.err")};
  std::remove((folder + "cli.out").c_str());
  std::remove((folder + "cli.err").c_str());
  return r;
}

}  // namespace tbx

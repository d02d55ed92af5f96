// tbx-help-compiler SOURCE_DIR OUTPUT_FILE
//
// Builds the help file TBX.HLP from its bilingual sources (see ui/help_source.h for their
// layout). Every mistake found is reported with its file and line, and nothing is written
// unless the whole source is sound.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/help_file.h"
#include "ui/help_source.h"

namespace {

// Writes beside the target and renames, so a failed build never leaves half a help file.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::string partial = path + ".part";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  std::error_code error;
  if (out) std::filesystem::rename(partial, path, error);
  if (out && !error) return true;
  std::filesystem::remove(partial, error);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tbx-help-compiler SOURCE_DIR OUTPUT_FILE\n");
    return 2;
  }
  tbx::HelpSources sources = tbx::ReadHelpSources(argv[1]);
  if (tbx::HelpRecordCount(sources.topics) > tbx::kHelpLastRecord)
    sources.errors.push_back(std::string(argv[1]) + ": more lines than record numbers of " +
                             "four digits can reach");
  for (const std::string& error : sources.errors) std::fprintf(stderr, "%s\n", error.c_str());
  if (!sources.errors.empty()) return 1;
  if (!WriteWhole(argv[2], tbx::BuildHelpFile(sources.topics))) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}

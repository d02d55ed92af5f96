#include "cli/cli_program.h"

#include <charconv>

#include "database/catalogue.h"
#include "menus/data_path_prompt.h"
#include "menus/open_database.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"

namespace tbx {

CliProgram::CliProgram(const CliSettings& settings) {
  program.machine.backend = &backend;
  ProgramState& s = program.state;
  s.uiEnglish = settings.uiEnglish;
  s.textEnglish = settings.textEnglish;
  s.utf8Text = settings.utf8Text;
  program.machine.files.utf8Text = settings.utf8Text;
  s.writeProvenance = settings.provenance;
  s.dataPath = CombineDataPath("", "", Cp437(settings.dataDir));
}

CliStatus ReadCatalogue(Program& p) {
  if (OpenDataPath(p) != 0) return {kExitOpenError, p.state.messageLine};
  return {};
}

int FindDatabase(const Program& p, const std::string& name) {
  const std::string wanted = UpperAscii(Cp437(name));
  for (int k = 1; k <= p.catalogue.count; ++k)
    if (UpperAscii(CatalogueEntryName(p.catalogue.entries[k])) == wanted) return k;
  return 0;
}

CliStatus FatalStatus(const Program& p, int code) {
  std::string message = FatalReport(code);
  if (!p.farewell.empty()) message = p.farewell + ": " + message;
  return {kExitFatal, message};
}

CliStatus CliFailure(const Program& p, int code, const char* english, const char* french,
                     const std::string& what) {
  return {code, Tr(p.state, english, french) + what};
}

std::string Translated(const ProgramState& s, const std::string& english,
                       const std::string& french) {
  return Tr(s, english.c_str(), french.c_str());
}

bool WholeNumber(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace tbx

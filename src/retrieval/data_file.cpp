#include "retrieval/data_file.h"

#include "core/program_state.h"
#include "platform/cp437.h"

namespace tbx {

std::string DataFileName(DosFiles& files, const std::string& dataPath, const std::string& dbCode,
                         const std::string& tableCode) {
  std::string perTable = dataPath + dbCode + tableCode + ".DAT";
  if (OpenChecked(files, perTable, kDataFile, 0) == 0) {
    CloseFile(files, kDataFile);
    return perTable;
  }
  return dataPath + dbCode + ".DAT";
}

bool OpenDataFile(DosFiles& files, ProgramState& state, const std::string& dbCode) {
  if (IsOpen(files, kDataFile)) return true;
  std::string name = DataFileName(files, state.dataPath, dbCode, state.activeTableCode);
  if (OpenFile(files, name, kDataFile, FileMode::Binary) == 0) return true;
  // On a read-only medium a missing data file cannot be mended; say which one and stop.
  state.messageLine =
      Tr(state, "Unable to open data file ", "Impossible d'ouvrir le fichier de données ") + name;
  return false;
}

std::string ShortDataFileMessage(const DosFiles& files, const ProgramState& state,
                                 int64_t cellsPastEnd) {
  const std::string path = IsOpen(files, kDataFile) ? files.slots[kDataFile]->name : "";
  const std::string name = path.substr(path.find_last_of("\\/:") + 1);
  const std::string cells = std::to_string(cellsPastEnd);
  return state.uiEnglish
             ? "Data file " + name + " is shorter than the table needs: " + cells +
                   " cells read as 0"
             : Cp437("Le fichier de données ") + name + Cp437(" est plus court que le tableau: ") +
                   cells + Cp437(" cases lues comme 0");
}

}  // namespace tbx

// The program-wide state every screen reads and writes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tbx {

struct ProgramState {
  int16_t screenMode = 0;  // best graphics mode accepted at start-up: 12, 9, 2 or 0
  bool uiEnglish = true;
  bool textEnglish = true;  // language of texts read from the data files
  // What the screens show on their message line; written only by the screens, which show the
  // errors the work beneath them returns (for now the output code writes it too).
  std::string messageLine;
  int16_t helpContext = 0;
  std::string dataPath;  // ends in "\", "/" or ":" once set; "" is the current directory
  std::string presetDataDir;
  int16_t printerPort = 1;
  bool languageOnCommandLine = false;
  bool mousePresent = false;
  std::string activeDatabase;
  std::string databaseTitle;
  int16_t activeDatabaseIndex = 0;
  int16_t activeTable = 0;
  std::string activeTableTitle;
  std::string activeTableCode;
  int32_t activeAreaCount = 0;
  int32_t activeCellsPerArea = 0;
  int16_t decimals = 0;
  int16_t columnWidth = 0;
  int16_t stubWidth = 0;
  std::array<int16_t, 5> menuBarLastItem{};  // entries 1..4
  // The item last chosen in either output menu (Output to File, Worksheet to File); 0 before
  // the first, when the menus start on Print Image; kOtherFormatChosen when it was a format of
  // the Other formats menu, whose own item last chosen is lastOtherFormat (0 before any).
  int16_t lastOutputFormat = 0;
  int16_t lastOtherFormat = 0;
  bool utf8Text = false;  // text outputs in UTF-8 rather than code page 437 (TBX_ENCODING)
  // Every file written gets a provenance record beside it (TBX_PROVENANCE=1, --provenance).
  bool writeProvenance = false;
};

constexpr int16_t kOtherFormatChosen = -1;

// The program's release, as the start-up banner and the provenance records give it.
constexpr char kProgramVersion[] = "1.13";

// A text of the program in both languages, as UTF-8 source text.
struct BilingualText {
  const char* english = "";
  const char* french = "";
};

// The text of the interface language, in CP437.
std::string Tr(const ProgramState& state, const char* english, const char* french);
std::string Tr(const ProgramState& state, const BilingualText& text);

// "<what> is not available in this version", for an item whose screens are still to come.
std::string NotAvailableMessage(const ProgramState& state, const BilingualText& what);

}  // namespace tbx

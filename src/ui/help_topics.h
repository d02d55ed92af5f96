// The help topics: one per menu, prompt and list that waits for keys, each the value
// helpContext takes while that screen is open. TBX.HLP holds every one of them in both
// languages; its sources are data/help/NN-name.en.txt and NN-name.fr.txt, NN the number here.
#pragma once
#include <cstdint>

namespace tbx::help {

constexpr int16_t kNone = 0;  // the prompts of start-up, before the first menu
constexpr int16_t kSelectionMenu = 1;
constexpr int16_t kDatabaseList = 2;
constexpr int16_t kTableList = 3;
constexpr int16_t kDimensionMenu = 4;
constexpr int16_t kCharacteristicList = 5;
constexpr int16_t kGeographyList = 6;  // the text form's list
constexpr int16_t kIndexedGeography = 7;
constexpr int16_t kOutputMenu = 8;
constexpr int16_t kWorksheetMenu = 9;
constexpr int16_t kWorksheetDisplay = 10;
constexpr int16_t kGeographyManipulation = 11;
constexpr int16_t kCharacteristicManipulation = 12;
constexpr int16_t kOutputFileName = 13;
constexpr int16_t kMultipleCharacteristics = 14;  // the worksheet's data for MAPVIEWER
constexpr int16_t kGlobalOperations = 15;
constexpr int16_t kRetrievalMenu = 16;
constexpr int16_t kExitMenu = 17;
constexpr int16_t kConfigurationMenu = 18;
constexpr int16_t kDataPath = 19;
constexpr int16_t kPrinterPort = 20;
constexpr int16_t kTextLanguage = 21;
constexpr int16_t kGeographicOrder = 22;
constexpr int16_t kOtherFormats = 23;
constexpr int16_t kStatisticsPackage = 24;
constexpr int16_t kReplaceFile = 25;
constexpr int16_t kWorksheetToFile = 26;
constexpr int16_t kEraseWorksheet = 27;
constexpr int16_t kManipulationMenu = 28;
constexpr int16_t kWorksheetOptions = 29;
constexpr int16_t kDecimals = 30;
constexpr int16_t kColumnWidth = 31;
constexpr int16_t kStubWidth = 32;
constexpr int16_t kOrientation = 33;
constexpr int16_t kChartMapMenu = 34;
constexpr int16_t kDisplayType = 35;
constexpr int16_t kMapFileName = 36;
constexpr int16_t kReplacementValue = 37;
constexpr int16_t kComputedDescription = 38;
constexpr int16_t kCodeFileName = 39;
constexpr int16_t kProductInformation = 40;  // the product pages, from the Exit menu
constexpr int16_t kCsvLayout = 41;

constexpr int kTopicCount = 41;

}  // namespace tbx::help

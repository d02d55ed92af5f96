// The actions the main menu dispatches to, one per menu code.
#pragma once
#include "core/program.h"

namespace tbx {

// The numbers are the codes kActions maps to these functions; a new action needs an entry there as
// well as a menu item.
void SelectDatabase(Program& program);         // 10
void SelectTable(Program& program);            // 11
void SelectCharacteristics(Program& program);  // 12
void SelectGeography(Program& program);        // 13
void OutputToFile(Program& program);           // 20
void RetrieveIntoWorksheet(Program& program);  // 21
void ChartMapSelectedData(Program& program);   // 22
// Called by the main loop itself, not through kActions, so Dispatch and its checks are passed by.
void ShellToDos(Program& program);             // 32
void ShowProductInformation(Program& program);  // 33
void ChangeDataPath(Program& program);         // 40
void ChoosePrinterPort(Program& program);      // 41
void ChooseTextLanguage(Program& program);     // 42

}  // namespace tbx

// The text files a data disc may carry for the user (the product description, a message
// file), shown full screen a page at a time.
#pragma once
#include <string>

#include "core/contexts.h"

namespace tbx {

// What happens after the last page: wait for a key and clear the screen, or leave the text
// on the screen (the program is ending).
enum class TextFileEnd { WaitForKey = 2, LeaveOnScreen = -2 };

// The name with ".E" or ".F" (by the interface language) appended, unless the file name
// already has an extension.
std::string TextFileName(const std::string& name, bool uiEnglish);

// Pages the file of the interface language: 22 lines to a page, each cut to 78 characters,
// with "Press any key to continue" between pages. A file that cannot be opened is skipped:
// the screen stays as it was. Returns whether the file was shown.
bool ShowTextFile(const UiContext& ui, TextFileEnd end, const std::string& name);

// The product description and the message file a data path may hold.
constexpr const char* kProductFile = "PRODUCT";
constexpr const char* kMessageFile = "TBXMSG";

// The product description of the data path in force.
bool ShowProductFile(const UiContext& ui, TextFileEnd end);

// The product description and the message file of the data path in force, as start-up shows
// them, each pause also taking F1 for the help of the screen (helpContext) and saying so.
// Returns whether either was shown.
bool ShowProductPages(const UiContext& ui);

}  // namespace tbx

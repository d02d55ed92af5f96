// What the geography files and the hierarchy pop-up keep between visits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/file_numbers.h"

namespace tbx {

constexpr int kCodeOrder = kCodeFile;  // list orders are named by the file they follow
constexpr int kNameOrder = kNameFile;

struct GeographyState {
  int listOrder = kCodeOrder;
  // The base the code file (or the text list) was found under, and whether that was the
  // per-table name, whose records carry a single pointer group. The hierarchy files go with it.
  std::string codeFileBase;
  bool perTableCodeFile = false;
  // The hierarchy files last opened (files 20-22): their base, whether they are missing,
  // the number of levels h, the width w of a containing area's name and the level labels
  // (indices 1..h) in the interface language.
  std::string hierarchyBase;
  bool hierarchyMissing = true;
  int16_t hierarchyLevels = 0;
  int16_t hierarchyNameWidth = 0;
  std::vector<std::string> hierarchyLabels;
};

}  // namespace tbx

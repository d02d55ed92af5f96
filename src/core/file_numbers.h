// The file numbers, fixed per use across the program, so that each file stays open under
// its number between uses and is rewound instead of opened again.
#pragma once

namespace tbx {

constexpr int kFlatDescriptorFile = 1;  // characteristics of a table without dimensions
constexpr int kCodeFile = 2;            // the code file, or the text list of areas
constexpr int kNameFile = 3;            // the name file of an indexed geography
constexpr int kDataFile = 4;            // the active table's data file
constexpr int kWorkFile = 5;            // short-lived: definitions, lists, codes, an output
constexpr int kOutputFile = kWorkFile;
constexpr int kLabelFile = 6;        // the label file of an output
constexpr int kRecordFile = 7;       // the provenance record of an output
constexpr int kHelpFile = 9;         // open from the first F1 to the end of the run
constexpr int kFirstLevelFile = 11;  // the descriptor file of level L is 10 + L
constexpr int kLastLevelFile = 19;
constexpr int kHierarchyTextFile = 20;
constexpr int kHierarchyLinkFile = 21;
constexpr int kHierarchyNameFile = 22;

constexpr int LevelFileNumber(int level) {
  return kFirstLevelFile - 1 + level;
}

}  // namespace tbx

#include "database/area_hierarchy.h"

#include <vector>

#include "platform/fatal.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "startup/program.h"

namespace tbx {
namespace {

constexpr int kNoHierarchyTone = 80;
constexpr int kNoContainingAreaTone = 100;
constexpr int kReadSequentially = 0;

struct BoxLine {
  std::string label;
  std::string name;
};

int16_t Bounded(int16_t value, int most) {
  if (value < 0 || value > most) Fatal(failure::kSubscriptOutOfRange);
  return value;
}

void ReadHierarchyText(Program& p) {
  DosFiles& files = p.machine.files;
  GeographyState& g = p.geography;
  g.hierarchyLevels = Bounded(InputInt16(files, kHierarchyTextFile), kMaxHierarchyLevels);
  g.hierarchyNameWidth = Bounded(InputInt16(files, kHierarchyTextFile), kMaxHierarchyNameWidth);
  g.hierarchyLabels.assign(g.hierarchyLevels + 1, "");
  for (int level = 1; level <= g.hierarchyLevels; ++level) {
    std::string english = InputString(files, kHierarchyTextFile);
    std::string french = InputString(files, kHierarchyTextFile);
    g.hierarchyLabels[level] =
        (p.state.uiEnglish ? english : french).substr(0, kHierarchyLabelWidth);
  }
  CloseFile(files, kHierarchyTextFile);
}

void OpenHierarchy(Program& p, const std::string& base) {
  DosFiles& files = p.machine.files;
  GeographyState& g = p.geography;
  g.hierarchyMissing = true;
  CloseFiles(files, kHierarchyTextFile, kHierarchyNameFile);
  g.hierarchyBase = base;
  if (OpenChecked(files, base + ".GT", kHierarchyTextFile, kReadSequentially) != 0) return;
  ReadHierarchyText(p);
  // The link and name files are as optional as the labels: without both there is nothing to
  // show, which is the same as having no hierarchy.
  if (OpenFile(files, base + ".GI", kHierarchyLinkFile, FileMode::Binary) != 0 ||
      OpenFile(files, base + ".GN", kHierarchyNameFile, FileMode::Binary) != 0) {
    CloseFiles(files, kHierarchyLinkFile, kHierarchyNameFile);
    return;
  }
  g.hierarchyMissing = false;
}

bool NeedsOpening(const Program& p, const std::string& base) {
  const DosFiles& files = p.machine.files;
  return base != p.geography.hierarchyBase ||
         (!p.geography.hierarchyMissing &&
          (!IsOpen(files, kHierarchyLinkFile) || !IsOpen(files, kHierarchyNameFile)));
}

std::string ContainingAreaName(Program& p, int16_t record) {
  const int width = p.geography.hierarchyNameWidth;
  std::string name(width, '\0');
  size_t got = ReadBytesAt(p.machine.files, kHierarchyNameFile, int64_t{record - 1} * width,
                           name.data(), name.size());
  for (size_t i = got; i < name.size(); ++i) name[i] = ' ';
  return name;
}

// The containing areas of an area, in level order. Only a positive link names a record of the
// name file; zero means none and a negative link is treated the same, so that the box holds
// exactly the rows it was placed for.
std::vector<BoxLine> ContainingAreas(Program& p, int32_t ordinal) {
  const GeographyState& g = p.geography;
  const int recordLength = 2 * g.hierarchyLevels;
  std::vector<BoxLine> lines;
  if (ordinal < 1 || recordLength == 0) return lines;
  std::string links(recordLength, '\0');
  ReadBytesAt(p.machine.files, kHierarchyLinkFile, int64_t{ordinal - 1} * recordLength,
              links.data(), links.size());
  for (int level = 1; level <= g.hierarchyLevels; ++level) {
    auto link = static_cast<int16_t>(static_cast<uint8_t>(links[2 * level - 2]) |
                                     static_cast<uint8_t>(links[2 * level - 1]) << 8);
    if (link > 0) lines.push_back({g.hierarchyLabels[level], ContainingAreaName(p, link)});
  }
  return lines;
}

// Colours are set on EGA and VGA only; other displays keep the colour in force.
uint8_t BoxAttr(const Program& p, int foreground, int background) {
  return p.state.screenMode > 2 ? MakeAttr(foreground, background) : CurrentAttr(p.machine.screen);
}

void DrawBox(Program& p, const HierarchyBoxPlace& place, const std::vector<BoxLine>& lines) {
  TextScreen& screen = p.machine.screen;
  const int width = p.geography.hierarchyNameWidth;
  const uint8_t frame = BoxAttr(p, 14, 7);
  const uint8_t text = BoxAttr(p, 0, 7);
  const std::string rule(width + 12, '\xC4');
  int row = place.top;
  WriteAt(screen, row++, place.left, "\xDA" + rule + "\xBF", frame);
  for (const BoxLine& line : lines) {
    std::string label = line.label;
    label.resize(kHierarchyLabelWidth, ' ');
    WriteAt(screen, row, place.left, "\xB3 ", frame);
    WriteAt(screen, row, place.left + 2, label + line.name + " ", text);
    WriteAt(screen, row++, place.left + 13 + width, "\xB3", frame);
  }
  WriteAt(screen, row, place.left, "\xC0" + rule + "\xD9", frame);
}

}  // namespace

HierarchyBoxPlace PlaceHierarchyBox(int position, int shown, int nameWidth) {
  HierarchyBoxPlace place;
  const int row = position % 100;
  place.lastRow = position / 100 + 6;
  place.left = 35 - nameWidth / 2;
  place.top = row + shown + 4 < place.lastRow ? row + 3 : row - shown;
  return place;
}

void ShowAreaHierarchy(Program& p, const std::string& base, int position, int32_t ordinal) {
  Machine& m = p.machine;
  if (NeedsOpening(p, base)) OpenHierarchy(p, base);
  if (p.geography.hierarchyMissing) {
    Sound(m, kNoHierarchyTone, 1);
    return;
  }
  std::vector<BoxLine> lines = ContainingAreas(p, ordinal);
  if (lines.empty()) {
    Sound(m, kNoContainingAreaTone, 1);
    return;
  }
  const HierarchyBoxPlace place =
      PlaceHierarchyBox(position, static_cast<int>(lines.size()), p.geography.hierarchyNameWidth);
  std::vector<Cell> saved = SaveScreenRows(m.screen, 1, place.lastRow);
  DrawBox(p, place, lines);
  ReadKey(m, kEnter);
  RestoreScreenRows(m.screen, 1, saved);
}

}  // namespace tbx

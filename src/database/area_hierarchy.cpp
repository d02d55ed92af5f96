/*
 * Opens a base's three hierarchy files and looks up the larger areas that contain an area.
 * OpenAreaHierarchy must come first: it fills the name width, level count, labels and
 * hierarchyMissing in the GeographyState, which HierarchyNames and ContainingAreas then rely on.
 * An ordinal picks a fixed-length record of links, and each positive link picks a fixed-length
 * record of the name file. ReadHierarchyLevels works without that state and reads only the labels.
 */
#include "database/area_hierarchy.h"

#include "core/file_numbers.h"
#include "machine/fatal.h"

namespace tbx {
namespace {

constexpr int kReadSequentially = 0;

int16_t Bounded(int16_t value, int most) {
  if (value < 0 || value > most) Fatal(failure::kSubscriptOutOfRange);
  return value;
}

// The open ".GT" file read whole and closed: the name width and the level labels.
std::vector<HierarchyLevel> ReadLevelLabels(DosFiles& files, int16_t& nameWidth) {
  const int16_t levels = Bounded(InputInt16(files, kHierarchyTextFile), kMaxHierarchyLevels);
  nameWidth = Bounded(InputInt16(files, kHierarchyTextFile), kMaxHierarchyNameWidth);
  // Element 0 stays empty so that a level is its own index: 3 levels give 4 elements, and
  // ReadHierarchyText gets the count back as size() - 1.
  std::vector<HierarchyLevel> labels(levels + 1);
  for (int level = 1; level <= levels; ++level) {
    labels[level].english = InputString(files, kHierarchyTextFile).substr(0, kHierarchyLabelWidth);
    labels[level].french = InputString(files, kHierarchyTextFile).substr(0, kHierarchyLabelWidth);
  }
  CloseFile(files, kHierarchyTextFile);
  return labels;
}

void ReadHierarchyText(DosFiles& files, GeographyState& g, bool uiEnglish) {
  const std::vector<HierarchyLevel> labels = ReadLevelLabels(files, g.hierarchyNameWidth);
  g.hierarchyLevels = static_cast<int16_t>(labels.size() - 1);
  g.hierarchyLabels.assign(labels.size(), "");
  for (size_t level = 1; level < labels.size(); ++level)
    g.hierarchyLabels[level] = uiEnglish ? labels[level].english : labels[level].french;
}

void OpenHierarchy(DosFiles& files, GeographyState& g, const std::string& base, bool uiEnglish) {
  // Stays true through both early returns; together with the base recorded below, it lets
  // NeedsOpening skip a base already found to have no hierarchy.
  g.hierarchyMissing = true;
  CloseFiles(files, kHierarchyTextFile, kHierarchyNameFile);
  g.hierarchyBase = base;
  if (OpenChecked(files, base + ".GT", kHierarchyTextFile, kReadSequentially) != 0) return;
  ReadHierarchyText(files, g, uiEnglish);
  // The link and name files are as optional as the labels: without both there is nothing to
  // show, which is the same as having no hierarchy.
  if (OpenFile(files, base + ".GI", kHierarchyLinkFile, FileMode::Binary) != 0 ||
      OpenFile(files, base + ".GN", kHierarchyNameFile, FileMode::Binary) != 0) {
    // The link file may be open when the name file fails, so both numbers are released.
    CloseFiles(files, kHierarchyLinkFile, kHierarchyNameFile);
    return;
  }
  g.hierarchyMissing = false;
}

bool NeedsOpening(const DosFiles& files, const GeographyState& g, const std::string& base) {
  return base != g.hierarchyBase || (!g.hierarchyMissing && (!IsOpen(files, kHierarchyLinkFile) ||
                                                             !IsOpen(files, kHierarchyNameFile)));
}

std::string ContainingAreaName(DosFiles& files, const GeographyState& g, int16_t record) {
  const int width = g.hierarchyNameWidth;
  std::string name(width, '\0');
  // Records count from 1: with width 20, record 3 starts at byte 40.
  size_t got =
      ReadBytesAt(files, kHierarchyNameFile, int64_t{record - 1} * width, name.data(), name.size());
  // A short read is filled up with blanks so that the name keeps exactly width characters.
  for (size_t i = got; i < name.size(); ++i) name[i] = ' ';
  return name;
}

}  // namespace

bool OpenAreaHierarchy(DosFiles& files, GeographyState& geography, const std::string& base,
                       bool uiEnglish) {
  if (NeedsOpening(files, geography, base)) OpenHierarchy(files, geography, base, uiEnglish);
  return !geography.hierarchyMissing;
}

std::vector<HierarchyLevel> ReadHierarchyLevels(DosFiles& files, const std::string& base) {
  if (OpenChecked(files, base + ".GT", kHierarchyTextFile, kReadSequentially) != 0) return {};
  int16_t nameWidth = 0;
  return ReadLevelLabels(files, nameWidth);
}

std::vector<std::string> HierarchyNames(DosFiles& files, const GeographyState& g) {
  std::vector<std::string> names;
  const int width = g.hierarchyNameWidth;
  if (g.hierarchyMissing || width <= 0) return names;
  // The division drops an incomplete last record: 65 bytes of width 20 give 3 names.
  const int64_t records = FileLength(files, kHierarchyNameFile) / width;
  for (int64_t r = 1; r <= records && r <= INT16_MAX; ++r)
    names.push_back(ContainingAreaName(files, g, static_cast<int16_t>(r)));
  return names;
}

// Only a positive link names a record of the name file; zero means none and a negative link is
// treated the same, so that the box holds exactly the rows it was placed for.
std::vector<HierarchyLine> ContainingAreas(DosFiles& files, const GeographyState& g,
                                           int32_t ordinal) {
  const int recordLength = 2 * g.hierarchyLevels;
  std::vector<HierarchyLine> lines;
  if (ordinal < 1 || recordLength == 0) return lines;
  // Zero bytes mean no link, so levels that the read does not reach, as past the end of the file,
  // give no line.
  std::string links(recordLength, '\0');
  ReadBytesAt(files, kHierarchyLinkFile, int64_t{ordinal - 1} * recordLength, links.data(),
              links.size());
  for (int level = 1; level <= g.hierarchyLevels; ++level) {
    // Low byte first, each taken unsigned so that a byte over 127 cannot spread its sign over the
    // other: 0x2C 0x01 gives 300, while 0xFF 0xFF gives -1 and is passed over.
    auto link = static_cast<int16_t>(static_cast<uint8_t>(links[2 * level - 2]) |
                                     static_cast<uint8_t>(links[2 * level - 1]) << 8);
    if (link > 0)
      lines.push_back({level, g.hierarchyLabels[level], ContainingAreaName(files, g, link)});
  }
  return lines;
}

}  // namespace tbx

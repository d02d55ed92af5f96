#include "ui/box.h"

#include <algorithm>

namespace tbx {
namespace {

// One frame line: its two ends and, where the divider runs, the join between them.
std::string FrameLine(const Box& b, char left, char fill, char join, char right) {
  std::string line(1, left);
  line.append(b.width, fill);
  line.push_back(right);
  if (b.divider > 0 && b.divider <= b.width) line[b.divider] = join;
  return line;
}

}  // namespace

std::string BoxRule(int n) {
  return std::string(std::max(n, 0), box::kHorizontal);
}

void DrawBox(TextScreen& screen, const Box& b) {
  using namespace box;
  WriteAt(screen, b.top, b.left, FrameLine(b, kTopLeft, kHorizontal, kTopTee, kTopRight), b.attr);
  const std::string inside = FrameLine(b, kVertical, ' ', kVertical, kVertical);
  for (int row = b.top + 1; row <= b.top + b.height; ++row)
    WriteAt(screen, row, b.left, inside, b.attr);
  WriteAt(screen, b.top + b.height + 1, b.left,
          FrameLine(b, kBottomLeft, kHorizontal, kBottomTee, kBottomRight), b.attr);
}

void DrawBoxTitle(TextScreen& screen, int row, int col, std::string_view text, BoxJoins joins,
                  uint8_t joinAttr, uint8_t textAttr) {
  WriteAt(screen, row, col, std::string(1, joins.left), joinAttr);
  WriteAt(screen, row, col + 1, text, textAttr);
  WriteAt(screen, row, col + 1 + static_cast<int>(text.size()), std::string(1, joins.right),
          joinAttr);
}

}  // namespace tbx

/*
 * Draws frames by composing each screen line as one string and writing it in a single attribute.
 * Single and double frames take the same path and differ only in the table of characters handed to
 * it. Titles are written separately, over a frame line already drawn, so the frame has to come
 * first.
 */
#include "ui/box.h"

#include <algorithm>

namespace tbx {
namespace {

struct FrameCharacters {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical, topTee, bottomTee;
};

constexpr FrameCharacters kSingleFrame{box::kTopLeft,     box::kTopRight,   box::kBottomLeft,
                                       box::kBottomRight, box::kHorizontal, box::kVertical,
                                       box::kTopTee,      box::kBottomTee};
constexpr FrameCharacters kDoubleFrame{
    box::kDoubleTopLeft,    box::kDoubleTopRight, box::kDoubleBottomLeft, box::kDoubleBottomRight,
    box::kDoubleHorizontal, box::kDoubleVertical, box::kDoubleTopTee,     box::kDoubleBottomTee};

// One frame line: its two ends and, where the divider runs, the join between them.
std::string FrameLine(const Box& b, char left, char fill, char join, char right) {
  std::string line(1, left);
  line.append(b.width, fill);
  line.push_back(right);
  // The left end sits at index 0, so inner column n is index n: with width 10 and divider 4 the
  // string has 12 characters and the fifth becomes the join. A divider of 0 or beyond the width
  // leaves the line unbroken.
  if (b.divider > 0 && b.divider <= b.width) line[b.divider] = join;
  return line;
}

void DrawFrame(TextScreen& screen, const Box& b, const FrameCharacters& f) {
  WriteAt(screen, b.top, b.left, FrameLine(b, f.topLeft, f.horizontal, f.topTee, f.topRight),
          b.attr);
  const std::string inside = FrameLine(b, f.vertical, ' ', f.vertical, f.vertical);
  for (int row = b.top + 1; row <= b.top + b.height; ++row)
    WriteAt(screen, row, b.left, inside, b.attr);
  WriteAt(screen, b.top + b.height + 1, b.left,
          FrameLine(b, f.bottomLeft, f.horizontal, f.bottomTee, f.bottomRight), b.attr);
}

}  // namespace

std::string BoxRule(int n) {
  // A negative n gives an empty string; unclamped it would turn into a huge unsigned length.
  return std::string(std::max(n, 0), box::kHorizontal);
}

void DrawBox(TextScreen& screen, const Box& b) {
  DrawFrame(screen, b, kSingleFrame);
}

void DrawDoubleBox(TextScreen& screen, const Box& b) {
  DrawFrame(screen, b, kDoubleFrame);
}

void DrawBoxTitle(TextScreen& screen, int row, int col, std::string_view text, BoxJoins joins,
                  uint8_t joinAttr, uint8_t textAttr) {
  WriteAt(screen, row, col, std::string(1, joins.left), joinAttr);
  WriteAt(screen, row, col + 1, text, textAttr);
  WriteAt(screen, row, col + 1 + static_cast<int>(text.size()), std::string(1, joins.right),
          joinAttr);
}

}  // namespace tbx

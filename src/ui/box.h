// Boxes drawn with the code page 437 line characters: the frame of every menu, list, prompt
// and pop-up, and the joins that set a title or a key legend into a frame line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/text_screen.h"

namespace tbx {

namespace box {
constexpr char kTopLeft = '\xDA';      // ┌
constexpr char kTopRight = '\xBF';     // ┐
constexpr char kBottomLeft = '\xC0';   // └
constexpr char kBottomRight = '\xD9';  // ┘
constexpr char kHorizontal = '\xC4';   // ─
constexpr char kVertical = '\xB3';     // │
constexpr char kTopTee = '\xC2';       // ┬ where a divider leaves the top line
constexpr char kBottomTee = '\xC1';    // ┴ and meets the bottom one

// The same in double lines.
constexpr char kDoubleTopLeft = '\xC9';      // ╔
constexpr char kDoubleTopRight = '\xBB';     // ╗
constexpr char kDoubleBottomLeft = '\xC8';   // ╚
constexpr char kDoubleBottomRight = '\xBC';  // ╝
constexpr char kDoubleHorizontal = '\xCD';   // ═
constexpr char kDoubleVertical = '\xBA';     // ║
constexpr char kDoubleTopTee = '\xCB';       // ╦
constexpr char kDoubleBottomTee = '\xCA';    // ╩
}  // namespace box

// The two characters either side of a text set into a frame line.
struct BoxJoins {
  char left;
  char right;
};
constexpr BoxJoins kSingleJoins{'\xB4', '\xC3'};  // ┤title├
constexpr BoxJoins kDoubleJoins{'\xB6', '\xC7'};  // ╢title╟

struct Box {
  int top = 1;     // row of the top line
  int left = 1;    // column of the left line
  int width = 0;   // inner columns, between the side lines
  int height = 0;  // inner rows, between the top and bottom lines
  uint8_t attr = MakeAttr(7, 0);  // grey on black
  int divider = 0;  // inner column (from 1) of a vertical line down the box; 0 for none
};

// A line of n horizontal box characters.
std::string BoxRule(int n);

// The frame with its inside blanked, all in the box's attribute.
void DrawBox(TextScreen& screen, const Box& box);
// The same frame in double lines.
void DrawDoubleBox(TextScreen& screen, const Box& box);

// The text between the two joins, the first join at col: the joins in joinAttr, the text in
// textAttr.
void DrawBoxTitle(TextScreen& screen, int row, int col, std::string_view text, BoxJoins joins,
                  uint8_t joinAttr, uint8_t textAttr);

}  // namespace tbx

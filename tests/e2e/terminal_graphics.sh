#!/usr/bin/env bash
# The graphics screens in a real terminal: the title screen and a worksheet's bar chart drawn
# in block characters in their colours under tmux, the text screen back as it was after the
# chart, and a PNG picture of each graphics screen in TBX_PICTURES.
# usage: terminal_graphics.sh TBX SOURCE_DIR
set -u

tbx=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
session=graphics
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"

# The demo data without its product and message files, which would wait for keys.
cp -r "$source_dir/data/demo" "$work/demo"
rm -f "$work"/demo/PRODUCT.* "$work"/demo/TBXMSG.*
mkdir "$work/pictures"

# Line n (from 1) of the screen with its colour sequences, which carry on from line to line;
# trailing blanks are kept, as they may hold the first change of colour.
capture_colours() { lastPane=$(tm capture-pane -N -e -p -t "$session" 2>/dev/null); }
coloured_line() {
  capture_colours
  sed -n "$1p" <<<"$lastPane"
}
line_holds() { [[ $(coloured_line "$1") == *"$2"* ]]; }
expect_line() {
  eventually line_holds "$1" "$2" || fail "expected line $1 to hold $(printf '%q' "$2")"
}
# Line n of the screen's text.
row_holds() {
  capture
  [[ $(sed -n "$1p" <<<"$lastPane") == *"$2"* ]]
}
expect_row() { eventually row_holds "$1" "$2" || fail "expected row $1 to hold \"$2\""; }

# Mode 12 on a terminal of 30 rows: the emblem's grey frame on the title's blue, the name in
# white on the two rows of the wordmark, the prompt over the picture.
tbxEnv="TBX_PICTURES=$work/pictures"
start_tbx 30
expect_text "English / Fran"
expect_text "Meridane"
esc=$'\e'
expect_line 2 "${esc}[37m▗▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▖"
expect_line 1 "${esc}[44m"
expect_line 28 "${esc}[97mMeridane"
expect_row 4 "TBX version 1.13"

# Into the worksheet: Alabama and Wyoming by income group, geography as columns.
tm send-keys -t "$session" e
expect_text "Drive and Path for data?"
tm send-keys -t "$session" -l "$work/demo/"
tm send-keys -t "$session" Enter
expect_gone "Meridane"
tm send-keys -t "$session" Enter Down Enter
tm send-keys -t "$session" Enter Down Enter
tm send-keys -t "$session" C Enter IC Enter Enter
tm send-keys -t "$session" G 0 1 Enter Space 5 6 Enter Space Enter
tm send-keys -t "$session" W D Enter
expect_text "01 - Alabama"
tm send-keys -t "$session" S-Right
capture
grid=$lastPane

# Alabama's chart: the axis labels, the cyan bars, and the first bar's value and label once
# the cursor stands on it.
tm send-keys -t "$session" Space
expect_text "to identify bars,   Esc to get back to worksheet"
expect_text "01- Alabama"
expect_row 4 "      2M  ▛"
expect_line 10 "${esc}[46m"
expect_row 27 "        0  ▝▄▄▄▄▄▟"
tm send-keys -t "$session" Right
expect_row 29 "     1.8M  All households"

# Esc: the worksheet as it was.
tm send-keys -t "$session" Escape
expect_gone "to identify bars"
expect_text "\$200,000 or more"
capture
[[ $lastPane == "$grid" ]] || fail "the worksheet came back changed"

# A picture of the title and of each state of the chart, at the mode's size.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
[[ -f $work/pictures/tbx-0001.png ]] || fail "no picture of the title screen"
[[ $(png_size "$work/pictures/tbx-0001.png") == 640x480 ]] ||
  fail "title picture is $(png_size "$work/pictures/tbx-0001.png")"
count=$(find "$work/pictures" -name 'tbx-*.png' | wc -l)
((count >= 3)) || fail "$count pictures, expected the title's and the chart's two"

# Sixels forced on a terminal that does not draw them: the image is sent (tmux passes on
# what the program writes), and the picture in blocks and the prompts stay as they were,
# nothing of the image showing as text.
tbxEnv="TBX_SIXEL=on"
start_tbx 30
tm pipe-pane -o -t "$session" "cat >>'$work/sent'"
expect_text "Meridane"
tm resize-window -t "$session" -x 80 -y 31  # drawn again whole, now that the pipe is there
tm resize-window -t "$session" -x 80 -y 30
sent_image() { grep -qaF $'\eP0;1q"1;1;' "$work/sent" 2>/dev/null; }
eventually sent_image || fail "no sixel image was sent"
tm send-keys -t "$session" e
expect_text "Drive and Path for data?"
expect_row 2 "   ▗▄▄▄▄"
lacks "q\"1;1;" || fail "the sixel image shows as text"

echo "terminal graphics test passed"

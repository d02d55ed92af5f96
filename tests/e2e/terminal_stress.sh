#!/usr/bin/env bash
# The program in a real terminal under stress: tmux resizes the window on every kind of screen
# (to a bigger size, to a size too small, and back), pastes thousands of keys at once into
# the fields that take typed text, and ends the program with SIGTERM and SIGHUP in the middle
# of an output run. The screen must come back whole, no pasted key may be lost, the terminal
# must be given back, and a cut-short output must hold only what a full run begins with.
# usage: terminal_stress.sh TBX SOURCE_DIR
set -u

tbx=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
session=stress
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
source "$(dirname "${BASH_SOURCE[0]}")/zip_print_run.sh"
mkdir "$work/out"

# Every ZIP code with both characteristics, written as a print image in code order to the
# answer of the file name prompt. ZIP is the last database of the pick list.
zip_output_keys() {
  printf '%s' "Edemo<Enter><Space><Space><Enter><End><Enter><Enter>*<Enter><Enter>C<Ins><Enter><Enter>P$1<Enter><Enter>"
}

# The files a whole run writes, made without a terminal from the same keys.
headless_run() {
  zip_output_keys "$1" >"$work/keys"
  (cd "$work" && env ${2:+TBX_LPT1="$2"} "$tbx" --keys keys >/dev/null 2>&1)
  [[ $? == 3 ]] || fail "the headless run of $1 did not end at the output menu"
}
headless_run out/FULL.PRN
headless_run '*' "$work/print.sh printed-full 0"
[[ -s $work/out/FULL.PRN && -s $work/printed-full ]] || fail "the headless runs wrote nothing"

# Whether file $1 is a non-empty strict beginning of file $2.
expect_prefix() {
  local size
  size=$(stat -c %s "$1")
  ((size > 0)) || fail "$1 is empty"
  ((size < $(stat -c %s "$2"))) || fail "$1 is not shorter than a full run"
  cmp -s -n "$size" "$1" "$2" || fail "$1 is not the beginning of a full run's file"
}

pane_size() { tm display-message -p -t "$session" '#{pane_width}x#{pane_height}'; }

# The first 25 rows of the screen last captured, each cut to 80 columns (a bigger window shows
# the screen in its top left corner, blank beyond).
screen_80x25() { head -n 25 <<<"$lastPane" | cut -c 1-80 | sed 's/ *$//'; }

# Whether the screen reads as $1 in a window of size $2, blank beyond its first 25 rows.
screen_is() {
  [[ $(pane_size) == "$2" ]] || return 1
  capture
  [[ $(screen_80x25) == "$1" && -z $(tail -n +26 <<<"$lastPane" | tr -d ' \n') ]]
}
expect_screen() {
  eventually screen_is "$1" "$2" || fail "the screen did not come back whole at $2 ($3)"
}

# Bigger, too small, back: the screen comes back whole each time the window is big enough.
resize_cycle() {
  local before
  capture
  before=$(screen_80x25)
  [[ -n $before ]] || fail "nothing on the screen before resizing ($1)"
  tm resize-window -t "$session" -x 100 -y 30
  expect_screen "$before" 100x30 "$1"
  tm resize-window -t "$session" -x 70 -y 20
  expect_text "The terminal must be at least 80 columns by 25 rows"
  tm resize-window -t "$session" -x 80 -y 25
  expect_screen "$before" 80x25 "$1"
}

# The screen line holding the data path prompt, trailing blanks dropped.
prompt_line() {
  capture
  grep -F "Drive and Path for data?" <<<"$lastPane" | sed 's/ *$//'
}

# Pastes the text in one burst through a tmux buffer.
paste_text() {
  printf '%s' "$1" >"$work/paste"
  tm load-buffer -b burst "$work/paste"
  tm paste-buffer -d -b burst -t "$session"
}

# $1 repeated $2 times.
repeat() {
  local out="" i
  for ((i = 0; i < $2; ++i)); do out+=$1; done
  printf '%s' "$out"
}

# Thousands of keys that type and take back words, then $1: only $1 may be left if no key
# was lost. Accented letters and the 512-byte reads of the terminal split some of them.
burst_ending_in() {
  local word=$'Montr\xc3\xa9al-x' rubout
  rubout=$(repeat $'\x7f' 10)
  repeat "$word$rubout" 300
  printf '%s' "$1"
}

# ---- one session: resizes and bursts on every screen -------------------------------------
tbxEnv="TBX_LPT1='$work/print.sh printed-resize 0.02'"
start_tbx 25
tm set-option -t "$session" remain-on-exit on  # what the program leaves is read at its end
expect_text "English / Fran"
tm send-keys -t "$session" E
expect_text "Drive and Path for data?"

# The data path prompt (a prompt box with a 40-column field that scrolls a long path).
resize_cycle "prompt box"
long=$(repeat "abcdefghij" 300)
paste_text "$long"
expect_text "Drive and Path for data? ${long:2961:39}"
[[ $(prompt_line) == *"? ${long:2961:39}" ]] || fail "the field does not show the end of the path"
tm send-keys -t "$session" Escape
expect_gone "abcdefghij"
paste_text "$(burst_ending_in demo)"
waitSeconds=20 expect_text "Drive and Path for data? demo"
[[ $(prompt_line) == *"Drive and Path for data? demo" ]] || fail "the prompt holds more than demo"
tm send-keys -t "$session" Enter
pass_product_pages
expect_text "Selection Menu"
tm send-keys -t "$session" Enter

# The pick list of databases, whose search text takes 60 characters.
expect_text "Select a database"
resize_cycle "pick list"
paste_text "$long"
expect_text "==> ${long:0:60}_"
tm send-keys -t "$session" Escape
expect_gone "abcdefghij"
paste_text "$(burst_ending_in 'zip codes')"
waitSeconds=20 expect_text "==> zip codes_"
tm send-keys -t "$session" Enter
expect_text "==>"
expect_gone "zip codes_"
tm send-keys -t "$session" Enter

# The Selection menu, then help over it.
expect_text "Active database:            ZIP"
expect_text "Selection Menu"
resize_cycle "menu"
tm send-keys -t "$session" F1
expect_text "Selection Menu├"
resize_cycle "help window"
tm send-keys -t "$session" Escape
expect_gone "Selection Menu├"

# The indexed list of every ZIP code: all of them marked.
tm send-keys -t "$session" G
expect_text "Holtsville"
resize_cycle "indexed area list"
tm send-keys -t "$session" -l '*'
tm send-keys -t "$session" Enter
expect_text "# Selected: 42049"
resize_cycle "indexed area list, all marked"
tm send-keys -t "$session" Enter
tm send-keys -t "$session" C
expect_text "Select Characteristics"
tm send-keys -t "$session" Insert Enter
expect_text "Retrieval Menu"

# An output run, resized while its progress notice shows; Esc then cuts it short. A file is
# written faster than the screen can be looked at, so the run goes to a slow printer.
tm send-keys -t "$session" Enter P
expect_text "Output file name:"
tm send-keys -t "$session" -l '*'
tm send-keys -t "$session" Enter Enter
expect_text "Working..."
resize_cycle "output progress"
tm send-keys -t "$session" Escape
waitSeconds=30 expect_text "Output interrupted: "
expect_prefix "$work/printed-resize" "$work/printed-full"

# Esc leads to the Exit menu on "Exit this program".
tm send-keys -t "$session" Escape Escape
expect_text "Exit Menu"
tm send-keys -t "$session" Enter
expect_exit 0
expect_terminal_restored
# The exit's product page stays on the terminal for the user to read.
expect_text "TBX DEMONSTRATION DATA"
tm kill-session -t "$session"

# ---- ended by a signal while an output runs -----------------------------------------------
# A file is written whole before a signal could be sent, so the run goes to the slow printer;
# what it has printed must be the beginning of a full run.
tbxEnv="TBX_LPT1='$work/print.sh printed-term 0.02'"
start_zip_output '*'
wait_for_bytes "$work/printed-term" 5000
kill -TERM "$(tbx_pid)"
expect_exit $((128 + 15))
expect_terminal_restored
expect_prefix "$work/printed-term" "$work/printed-full"

# To the printer, through a print command slower than the program: the pipe fills and the
# program waits on it when the hangup comes.
tbxEnv="TBX_LPT1='$work/print.sh printed 0.02'"
start_zip_output '*'
wait_for_bytes "$work/printed" 5000
kill -HUP "$(tbx_pid)"
expect_exit $((128 + 1))
expect_terminal_restored
waitSeconds=30 eventually test -f "$work/printed.done" ||
  fail "the print command did not end after the hangup"
expect_prefix "$work/printed" "$work/printed-full"

echo "terminal stress test passed"

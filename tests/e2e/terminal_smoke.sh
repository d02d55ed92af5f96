#!/usr/bin/env bash
# The program in a real terminal: tmux runs it, sends keys and reads the screen back.
# Checks the size notice, the start-up prompts, the menus by keyboard and mouse, help, a clean
# exit and that the terminal is given back (also on SIGTERM, on SIGABRT and after a fatal error).
# usage: terminal_smoke.sh TBX [SOURCE_DIR]
# The database is written here, so the source tree is not needed.
set -u

tbx=$(realpath "$1")
work=$(mktemp -d)
session=smoke
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"

# A database of one table: the definition file alone is enough for the catalogue.
printf '9101,7,30,3,1,0,1,2\r\n"SMK","Smoke test data","Donn\x82es d'"'"'essai"\r\n' \
  >"$work/SMOKE.DEF"
printf '"T1",4,"Table one","Tableau un",1\r\n' >>"$work/SMOKE.DEF"

# A whole short session, starting in a terminal one row short.
start_tbx 24
expect_text "The terminal must be at least 80 columns by 25 rows"
tm resize-window -t "$session" -x 80 -y 25
expect_text "English / Fran"
tm send-keys -t "$session" E
expect_text "Drive and Path for data?"
tm send-keys -t "$session" Enter
expect_text "Smoke test data"
expect_text "Selection Menu"
tm send-keys -t "$session" M-r
expect_text "Retrieval Menu"
tm send-keys -t "$session" M-s
expect_text "Selection Menu"
# the right button is Esc, which opens the Exit menu on "Exit this program"
tm send-keys -t "$session" -l $'\e[<2;10;10M'
tm send-keys -t "$session" -l $'\e[<2;10;10m'
expect_text "Exit Menu"
tm send-keys -t "$session" Up F1
expect_text "Exit Menu├"
tm send-keys -t "$session" Escape
expect_gone "Exit Menu├"
# back down to "Exit this program", chosen with the left button
tm send-keys -t "$session" Down
tm send-keys -t "$session" -l $'\e[<0;10;10M'
tm send-keys -t "$session" -l $'\e[<0;10;10m'
expect_exit 0
expect_terminal_restored

# Killed while it waits at the language prompt, or aborted (as an uncaught exception ends it);
# what its standard error was given meanwhile is not lost.
for signal in TERM ABRT; do
  start_tbx 25
  expect_text "English / Fran"
  echo "complaint before SIG$signal" >>"/proc/$(<"$work/pid")/fd/2"
  kill -"$signal" "$(<"$work/pid")"
  expect_exit $((128 + $(kill -l "$signal")))
  expect_terminal_restored
  grep -qF "complaint before SIG$signal" "$work/stderr" || fail "standard error lost on SIG$signal"
done

# A definition that breaks its layout ends with the error report on a terminal given back.
printf '9101,7,30,3,1,0,1,2\r\n"SMK","Smoke test data","Essai"\r\n"T1",many\r\n' >"$work/SMOKE.DEF"
start_tbx 25
expect_text "English / Fran"
tm send-keys -t "$session" E
expect_text "Drive and Path for data?"
tm send-keys -t "$session" Enter
expect_exit 1
grep -qF "Error 13 occurred" "$work/stderr" || fail "no error report: $(cat "$work/stderr")"
expect_terminal_restored

echo "terminal smoke test passed"

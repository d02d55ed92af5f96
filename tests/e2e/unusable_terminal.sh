#!/usr/bin/env bash
# A terminal type that ncurses cannot drive, one that cannot move its cursor (dumb, where every
# screen would come out on one line), or none at all: the program says so on standard error
# and ends with status 1, leaving the terminal's modes as they were.
# usage: unusable_terminal.sh TBX
set -u

tbx=$(realpath "$1")
work=$(mktemp -d)
session=unusable
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"

for tbxTerm in "" no-such-terminal dumb; do
  start_tbx 25
  expect_exit 1
  want="TBX cannot use this terminal (TERM=$tbxTerm): set TERM to the terminal's type"
  [[ $(<"$work/stderr") == "$want" ]] ||
    fail "TERM=$tbxTerm: standard error was \"$(<"$work/stderr")\", expected \"$want\""
  expect_terminal_unchanged
done

echo "unusable terminal test passed"

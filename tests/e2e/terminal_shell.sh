#!/usr/bin/env bash
# Shell to Dos in a real terminal: the banner, a shell that has the terminal (it echoes what is
# typed and runs it), and after "exit" the program back on the same database and table, its
# screen painted whole, and the terminal given back at the end.
# usage: terminal_shell.sh TBX
set -u

tbx=$(realpath "$1")
work=$(mktemp -d)
session=shell
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"

# A database of one table: the definition file alone is enough for the catalogue.
printf '9101,7,30,3,1,0,1,2\r\n"SHL","Shell test data","Essai du shell"\r\n' >"$work/SHELL.DEF"
printf '"T1",4,"Table one","Tableau un",1\r\n' >>"$work/SHELL.DEF"

status_panel() {
  capture
  sed -n '20,23p' <<<"$lastPane"
}

tbxEnv="COMSPEC=/bin/sh"
start_tbx 25
expect_text "English / Fran"
tm send-keys -t "$session" E
expect_text "Drive and Path for data?"
tm send-keys -t "$session" Enter
expect_text "Selection Menu"
expect_text "Active table:                #1       Table one"
before=$(status_panel)

tm send-keys -t "$session" M-e
expect_text "Exit Menu"
tm send-keys -t "$session" S
expect_text "Shelling to DOS - type EXIT to return to TBX"
expect_gone "Exit Menu"
tm send-keys -t "$session" -l 'echo inside-$((6 * 7))'
tm send-keys -t "$session" Enter
expect_text "inside-42"
tm send-keys -t "$session" -l exit
tm send-keys -t "$session" Enter

expect_text "Exit Menu"
expect_gone "Shelling to DOS"
expect_gone "inside-42"
[[ $(status_panel) == "$before" ]] || fail "the status panel changed across the shell"

# and the program still answers, then ends as usual
tm send-keys -t "$session" M-s
expect_text "Selection Menu"
tm send-keys -t "$session" Escape
expect_text "Exit Menu"
tm send-keys -t "$session" Enter
expect_exit 0
expect_terminal_restored

echo "terminal shell test passed"

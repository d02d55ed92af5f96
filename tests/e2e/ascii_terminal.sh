#!/usr/bin/env bash
# A locale whose character set is ASCII (LANG=C, LC_ALL=C): the frames are drawn in + - | and
# the accented letters without their accents, rather than left out ("Slection", no frames).
# usage: ascii_terminal.sh TBX
set -u

tbx=$(realpath "$1")
work=$(mktemp -d)
session=ascii
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"

# A database of one table, its French title accented (code page 437's é).
printf '9101,7,30,3,1,0,1,2\r\n"ACC","Accents","Donn\x82es d'"'"'\x82t\x82"\r\n' >"$work/ACC.DEF"
printf '"T1",4,"Table one","Tableau un",1\r\n' >>"$work/ACC.DEF"

tbxEnv="LANG=C LC_ALL=C"
start_tbx 25
expect_text "English / Francais? E/F?"
tm send-keys -t "$session" f
expect_text "Unite et repertoire contenant les donnees?"
tm send-keys -t "$session" Enter
expect_text "   Selection    Extraction    Quitter    Configuration"
expect_text "+Menu des choix+"
expect_text "|Choix d'une base de donnees  |"
expect_text "Donnees d'ete"
capture
if LC_ALL=C grep -q '[^ -~]' <<<"$lastPane"; then
  fail "characters other than ASCII on the screen"
fi
kill -TERM "$(tbx_pid)"
expect_exit $((128 + 15))

echo "ascii terminal test passed"

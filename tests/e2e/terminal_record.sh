#!/usr/bin/env bash
# A session at a real terminal recorded with --record, then replayed with --keys in another
# folder. During an output run to the printer the user types the DIF format and a file name
# for the menu after the run, then Esc: the replay prints the same areas (the run stops at
# the same look for Esc), writes the same DIF file from the keys typed ahead, and ends on the
# same screen.
# usage: terminal_record.sh TBX SOURCE_DIR
set -u

tbx=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
session=record
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
source "$(dirname "${BASH_SOURCE[0]}")/zip_print_run.sh"

tbxEnv="TBX_LPT1='$work/print.sh printed 0.01'"
tbxArgs="--record rec.txt --dump-screen screen.txt"
start_zip_output '*'
wait_for_bytes "$work/printed" 5000
tm send-keys -t "$session" -l DOUT
tm send-keys -t "$session" Escape
expect_text "(or * for printer): OUT"
tm send-keys -t "$session" Enter Enter
waitSeconds=30 expect_text "Output completed"
tm send-keys -t "$session" Escape Escape
expect_text "Exit Menu"
tm send-keys -t "$session" Enter
expect_exit 0
waitSeconds=60 eventually test -f "$work/printed.done" || fail "the print command did not end"
grep -q "<Interrupt" "$work/rec.txt" || fail "no <Interrupt> recorded: $(cat "$work/rec.txt")"
[[ $(wc -l <"$work/OUT.DIF") -gt 42049 ]] || fail "OUT.DIF does not hold every area"

mkdir "$work/replay"
cp -r "$work/demo" "$work/replay/"
(cd "$work/replay" && TBX_LPT1="cat >printed" "$tbx" --keys ../rec.txt --dump-screen screen.txt \
  >/dev/null 2>&1)
status=$?
[[ $status == 0 ]] || fail "the replay ended with status $status"
for file in printed OUT.DIF screen.txt; do
  cmp -s "$work/$file" "$work/replay/$file" || fail "the replay's $file differs from the session's"
done
echo "terminal record test passed"

#!/usr/bin/env bash
# The demo's short session (tools/demo/smoke.keys) without a terminal: up to the Main Menu the
# program waits there when the keys run out (status 3); the whole script leaves it by the Exit
# Menu, normally, with the product page on the screen.
set -euo pipefail
tbx="$1"
source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; cat "$work/screen.txt" 2>/dev/null; exit 1; }
cd "$source_dir/data/demo"

sed '/^<Esc><Enter>$/d' "$source_dir/tools/demo/smoke.keys" >"$work/to-menu.keys"
status=0
"$tbx" --keys "$work/to-menu.keys" --dump-screen "$work/screen.txt" || status=$?
[ "$status" -eq 3 ] || fail "the session up to the Main Menu ended with status $status"
grep -q "Selection Menu" "$work/screen.txt" || fail "the Main Menu is not on the screen"
grep -q "Active database: *GAP" "$work/screen.txt" || fail "the status panel shows no database"

"$tbx" --keys "$source_dir/tools/demo/smoke.keys" --dump-screen "$work/screen.txt" ||
  fail "the whole session ended with status $?"
grep -q "TBX DEMONSTRATION DATA" "$work/screen.txt" || fail "the product page is not on the screen"
echo "demo session checked"

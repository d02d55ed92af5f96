#!/usr/bin/env bash
# An output FIFO whose reader goes away once the program has it open: the run's writes fail
# as on a full disk ("Error writing output file") rather than the program ending by SIGPIPE
# with the terminal left raw and mouse reports on; the program goes on, and gives the terminal
# back when it ends.
# usage: broken_pipe.sh TBX SOURCE_DIR
set -u

tbx=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
session=broken-pipe
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"

# The demo data without its product and message files, which would wait for keys.
cp -r "$source_dir/data/demo" "$work/demo"
rm -f "$work"/demo/PRODUCT.* "$work"/demo/TBXMSG.*
mkfifo "$work/OUT.DIF"

start_tbx 25
expect_text "English / Fran"
# The reader, opened once tmux runs so that it is this shell's alone: opened read and write
# first, the FIFO has a writer and the reader's open does not wait.
exec 3<>"$work/OUT.DIF" 4<"$work/OUT.DIF" 3>&-

# One income group in one state, then the Output to File menu.
tm send-keys -t "$session" e
expect_text "Drive and Path for data?"
tm send-keys -t "$session" -l "$work/demo/"
tm send-keys -t "$session" Enter
expect_text "Select a Database"
tm send-keys -t "$session" Enter Down Enter
tm send-keys -t "$session" Enter Down Enter
tm send-keys -t "$session" C Enter Space Enter Enter
tm send-keys -t "$session" G 0 1 Enter Space Enter Enter
expect_text "Output to File"
tm send-keys -t "$session" D
expect_text "Output file name:"
tm send-keys -t "$session" -l "OUT.DIF"
tm send-keys -t "$session" Enter
expect_text "Geographic order"

# The program has the FIFO open: its reader goes, then the run starts.
holds_fifo() { find "/proc/$(tbx_pid)/fd" -lname "$work/OUT.DIF" | grep -q .; }
eventually holds_fifo || fail "the program did not open the FIFO"
exec 4<&-
tm send-keys -t "$session" Enter
expect_text "Error writing output file"

# Back to the Exit menu, on "Exit this program".
for _ in 1 2 3 4; do
  shows "Exit Menu" && break
  tm send-keys -t "$session" Escape
  sleep 0.5
done
expect_text "Exit Menu"
tm send-keys -t "$session" Enter
expect_exit 0
expect_terminal_restored
[[ -p "$work/OUT.DIF" ]] || fail "the FIFO was replaced"

echo "broken pipe test passed"

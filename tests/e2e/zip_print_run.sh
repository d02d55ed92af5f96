# The output run the terminal scripts act on while it goes: every ZIP code of the demo data
# with both characteristics, printed through a print command slower than the program. Source
# this file after tmux_helpers.sh, with source_dir (the source tree) set; it copies the demo
# data to $work/demo and writes the print command.
# shellcheck shell=bash

mkdir "$work/demo"
cp "$source_dir"/data/demo/* "$work/demo/"

# A print command that copies what it is given to the file named by its first argument, a
# little at a time (its second argument: seconds between chunks), and leaves NAME.done last.
# It outlives the hangup of the terminal it was started from, as a spooler would.
cat >"$work/print.sh" <<'EOF'
#!/bin/sh
trap '' HUP
perl -e '$| = 1; while (read(STDIN, $b, 256)) { print $b; select(undef, undef, undef, $ARGV[0]) }' "$2" >"$1"
touch "$1.done"
EOF
chmod +x "$work/print.sh"

# The demo data's product and message pages, each passed with a key.
pass_product_pages() {
  expect_text "TBX DEMONSTRATION DATA"
  tm send-keys -t "$session" Space
  expect_text "SOURCES AND LICENCES"
  tm send-keys -t "$session" Space
}

# Types the keys of the run in the terminal, waiting for each screen: the print image of every
# ZIP code (the last database of the pick list) in code order, to the answer $1 of the file
# name prompt.
start_zip_output() {
  start_tbx 25
  expect_text "English / Fran"
  tm send-keys -t "$session" E
  expect_text "Drive and Path for data?"
  tm send-keys -t "$session" -l demo
  tm send-keys -t "$session" Enter
  pass_product_pages
  expect_text "Selection Menu"
  tm send-keys -t "$session" Enter
  expect_text "Select a database"
  tm send-keys -t "$session" End Enter
  expect_text "Selection Menu"
  tm send-keys -t "$session" Enter
  expect_text "Holtsville"
  tm send-keys -t "$session" -l '*'
  tm send-keys -t "$session" Enter
  expect_text "# Selected: 42049"
  tm send-keys -t "$session" Enter C
  expect_text "Select Characteristics"
  tm send-keys -t "$session" Insert Enter
  expect_text "Retrieval Menu"
  tm send-keys -t "$session" Enter P
  expect_text "Output file name:"
  tm send-keys -t "$session" -l "$1"
  tm send-keys -t "$session" Enter Enter
  expect_text "Working..."
}

# Waits until file $1 holds more than $2 bytes.
holds_more_than() { [[ -f $1 ]] && (($(stat -c %s "$1") > $2)); }
wait_for_bytes() {
  waitSeconds=20 eventually holds_more_than "$1" "$2" || fail "$1 did not grow past $2 bytes"
}

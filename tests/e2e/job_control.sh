#!/usr/bin/env bash
# Ctrl+Z in a shell with job control: the program gives the terminal back as it does on exit
# (mouse reports off, the shell's screen) and stops; fg brings its whole screen back, with the
# mouse and the keys working again. What reaches its standard error while it has the screen
# (a library's complaint) is held back and shown on the shell's screen, once the terminal is
# given back at the stop or at the end.
# usage: job_control.sh TBX
set -u

tbx=$(realpath "$1")
work=$(mktemp -d)
session=job-control
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"

sockets+=("$work/tmux")
tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "env TERM=tmux-256color TBX_QUIET=1 LANG=C.UTF-8 PS1='shell> ' bash --norc --noprofile -i"
expect_text "shell>"
tm send-keys -t "$session" -l "sh -c 'echo \$\$ >pid; exec \"$tbx\"'"
tm send-keys -t "$session" Enter
expect_text "E/F?"  # the end of the last line drawn
expect_pane_format "#{mouse_any_flag}#{mouse_sgr_flag}#{alternate_on}" 111
capture
running=$lastPane
# the way a library writes to it, from outside: appended to the program's standard error
complain() { echo "$1" >>"/proc/$(tbx_pid)/fd/2"; }
complain "complaint before the stop"

tm send-keys -t "$session" C-z
# the shell's prompt on the last line written
prompt_shown() { capture; [[ $(grep . <<<"$lastPane" | tail -n 1) == "shell>" ]]; }
expect_text "Stopped"
eventually prompt_shown || fail "no shell prompt after Ctrl+Z"
expect_pane_format "#{mouse_any_flag}#{mouse_sgr_flag}#{alternate_on}" 000
[[ $(ps -o stat= -p "$(tbx_pid)") == T* ]] || fail "the program is not stopped"
expect_text "complaint before the stop"

tm send-keys -t "$session" fg Enter
expect_pane_format "#{mouse_any_flag}#{mouse_sgr_flag}#{alternate_on}" 111
shows_running() { capture; [[ $lastPane == "$running" ]]; }
eventually shows_running || fail "the screen did not come back whole"
complain "complaint after the stop"

# The keys reach the program again: with no data here, the data path ends it.
tm send-keys -t "$session" E
expect_text "Drive and Path for data?"
tm send-keys -t "$session" Enter
eventually prompt_shown || fail "no shell prompt after the program"
tm send-keys -t "$session" 'echo "ended $?."' Enter
expect_text "ended 1."
expect_text "complaint after the stop"
expect_pane_format "#{mouse_any_flag}#{mouse_sgr_flag}#{alternate_on}" 000

echo "job control test passed"

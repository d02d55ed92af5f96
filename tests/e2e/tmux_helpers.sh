# Helpers for the scripts that run the program in a real terminal under tmux. Source this
# file after setting tbx (the program), work (a scratch directory, where the program starts)
# and session (the tmux session name). Everything is removed when the script ends.
# shellcheck shell=bash

command -v tmux >/dev/null || { echo "FAIL: tmux is not installed (tools/setup.sh installs it)"; exit 1; }

sockets=()  # one private tmux server per run: a server that is ending refuses a new session
lastPane=""

tm() { tmux -S "${sockets[-1]}" "$@"; }

cleanup() {
  for socket in "${sockets[@]}"; do tmux -S "$socket" kill-server 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
unset TMUX

fail() {
  echo "FAIL: $1"
  echo "---- last screen ----"
  printf '%s\n' "$lastPane"
  echo "---------------------"
  exit 1
}

# Starts the program in a detached 80-column terminal of the given height. The inner shell
# leaves the program's pid; the outer one records the terminal modes before, how the program
# ended and the modes after.
# Settings in tbxEnv (e.g. "TBX_LPT1=...") are added to the program's environment; tbxTerm,
# when set, is its TERM instead of tmux-256color ("" for none at all); tbxArgs are its
# arguments.
start_tbx() {
  rm -f "$work/status" "$work/stty.before" "$work/stty" "$work/pid"
  sockets+=("$work/tmux-${#sockets[@]}")
  local term="TERM=${tbxTerm-tmux-256color}"
  [[ $term == TERM= ]] && term="-u TERM"
  tm -f /dev/null new-session -d -s "$session" -x 80 -y "$1" -c "$work" \
    "stty -a >stty.before; env $term TBX_QUIET=1 LANG=C.UTF-8 ${tbxEnv:-} PATH=\"$(dirname "$tbx"):\$PATH\" sh -c 'echo \$\$ >pid; exec \"$tbx\" ${tbxArgs:-} 2>stderr';
     echo \$? >status.tmp; stty -a >stty; mv status.tmp status"
}

# The pid of the running program, once the inner shell has left it.
tbx_pid() {
  eventually test -s "$work/pid"
  cat "$work/pid"
}

capture() { lastPane=$(tm capture-pane -p -t "$session" 2>/dev/null); }

# Runs a check until it passes, for up to 10 seconds (or waitSeconds); false if it never does.
eventually() {
  local deadline=$((SECONDS + ${waitSeconds:-10}))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

shows() { capture; grep -qF -- "$1" <<<"$lastPane"; }
lacks() { ! shows "$1"; }
expect_text() { eventually shows "$1" || fail "expected \"$1\" to be present on the screen"; }
expect_gone() { eventually lacks "$1" || fail "expected \"$1\" to be absent on the screen"; }

# A tmux format of the pane, e.g. "#{mouse_any_flag}": the terminal modes the program left set.
pane_format() { tm display-message -p -t "$session" "$1"; }
pane_format_is() { [[ $(pane_format "$1") == "$2" ]]; }
expect_pane_format() {
  eventually pane_format_is "$1" "$2" || fail "$1 is $(pane_format "$1"), expected $2"
}

expect_exit() {
  eventually test -f "$work/status" || fail "the program did not end"
  local status
  status=$(<"$work/status")
  [[ $status == "$1" ]] || fail "exit status $status, expected $1"
}

expect_terminal_unchanged() {
  cmp -s "$work/stty.before" "$work/stty" ||
    fail "terminal modes changed: $(diff "$work/stty.before" "$work/stty")"
}

expect_terminal_restored() {
  grep -Eq '(^| )icanon( |$)' "$work/stty" || fail "icanon left off: $(cat "$work/stty")"
  grep -Eq '(^| )echo( |$)' "$work/stty" || fail "echo left off: $(cat "$work/stty")"
}

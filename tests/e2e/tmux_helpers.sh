# Helpers for the scripts that run the program in a real terminal under tmux. Source this
# file after setting tbx (the program), work (a scratch directory, where the program starts)
# and session (the tmux session name). Everything is removed when the script ends.
# shellcheck shell=bash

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
# leaves the program's pid; the outer one records how it ended and the terminal modes after.
# Settings in tbxEnv (e.g. "TBX_LPT1=...") are added to the program's environment.
start_tbx() {
  rm -f "$work/status" "$work/stty" "$work/pid"
  sockets+=("$work/tmux-${#sockets[@]}")
  tm -f /dev/null new-session -d -s "$session" -x 80 -y "$1" -c "$work" \
    "env TERM=tmux-256color TBX_QUIET=1 LANG=C.UTF-8 ${tbxEnv:-} PATH=\"$(dirname "$tbx"):\$PATH\" sh -c 'echo \$\$ >pid; exec \"$tbx\" 2>stderr';
     echo \$? >status.tmp; stty -a >stty; mv status.tmp status"
}

# The pid of the running program, once the inner shell has left it.
tbx_pid() {
  local deadline=$((SECONDS + 10))
  while [[ ! -s $work/pid ]] && ((SECONDS < deadline)); do sleep 0.1; done
  cat "$work/pid"
}

capture() { lastPane=$(tm capture-pane -p -t "$session" 2>/dev/null); }

# Waits up to 10 seconds (or waitSeconds) for a text to be on the screen (present) or to
# leave it (absent).
wait_for_text() {
  local want=$1 text=$2 deadline=$((SECONDS + ${waitSeconds:-10}))
  while ((SECONDS < deadline)); do
    capture
    if grep -qF -- "$text" <<<"$lastPane"; then [[ $want == present ]] && return 0
    else [[ $want == absent ]] && return 0; fi
    sleep 0.1
  done
  fail "expected \"$text\" to be $want on the screen"
}
expect_text() { wait_for_text present "$1"; }
expect_gone() { wait_for_text absent "$1"; }

expect_exit() {
  local deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    [[ -f $work/status ]] && break
    sleep 0.1
  done
  [[ -f $work/status ]] || fail "the program did not end"
  local status
  status=$(<"$work/status")
  [[ $status == "$1" ]] || fail "exit status $status, expected $1"
}

expect_terminal_restored() {
  grep -Eq '(^| )icanon( |$)' "$work/stty" || fail "icanon left off: $(cat "$work/stty")"
  grep -Eq '(^| )echo( |$)' "$work/stty" || fail "echo left off: $(cat "$work/stty")"
}

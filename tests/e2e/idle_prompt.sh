#!/usr/bin/env bash
# The program left waiting at the language prompt in a real terminal, with and without a
# mouse, must sleep: over about two seconds of wall time it may use a tenth of them at most
# in processor time (read from /proc, user and system together).
# usage: idle_prompt.sh TBX
set -u

tbx=$(realpath "$1")
work=$(mktemp -d)
session=idle
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"

ticks_per_second=$(getconf CLK_TCK)

# Processor time of process $1 so far, in clock ticks.
cpu_ticks() {
  local stat fields
  stat=$(<"/proc/$1/stat") || fail "process $1 is gone"
  read -r -a fields <<<"${stat##*) }"  # fields from the third on: the name may hold blanks
  echo $((fields[11] + fields[12]))    # utime and stime, the 14th and 15th
}

for mouse in with without; do
  tbxEnv=$([[ $mouse == without ]] && echo TBX_NOMOUSE=1)
  start_tbx 25
  expect_text "English / Fran"
  pid=$(tbx_pid)
  before=$(cpu_ticks "$pid")
  wallBefore=$(date +%s%N)
  sleep 2
  after=$(cpu_ticks "$pid")
  wallNs=$(($(date +%s%N) - wallBefore))
  cpuNs=$(((after - before) * 1000000000 / ticks_per_second))
  echo "$mouse a mouse: ${cpuNs} ns of processor time in ${wallNs} ns"
  ((cpuNs * 10 <= wallNs)) || fail "the language prompt $mouse a mouse keeps the processor busy"
  kill -TERM "$pid"
  expect_exit $((128 + 15))
done

echo "idle prompt test passed"

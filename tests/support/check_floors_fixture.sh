#!/usr/bin/env bash
# The floor check (its path the first argument) over a tree that breaks each of its rules: it
# must fail, naming every fault of the tree and nothing else.
set -uo pipefail
fixture="$(cd "$(dirname "$0")" && pwd)/floors_fixture"
if out="$(bash "$1" "$fixture")"; then
  echo "the check passed a tree that breaks its rules:"
  echo "$out"
  exit 1
fi
diff <(sort <<<"$out") <(sort "$fixture/faults.txt")

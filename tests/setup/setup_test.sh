#!/usr/bin/env bash
# The set-up step on the machine the tests run on, which it has completed: nothing left to
# install, the README's package lists the step's own, and a bad argument refused.
set -euo pipefail
cd "$1"
fail() { echo "FAIL: $1"; exit 1; }

pending=$(bash tools/setup.sh --dry-run) || fail "--dry-run failed"
[ -z "$pending" ] || fail "--dry-run on a complete machine would install: $pending"

# The README names the packages in two lines, for make run and for make test; together they
# are the step's list, in its order, and the first is the run profile's.
readme_list() { grep -E "^- for \`make $1\`" README.md | grep -oE '`[^`]+`' | tr -d '`' | tail -n +2; }
[ "$(readme_list run)" = "$(bash tools/setup.sh run --list)" ] ||
  fail "the README's packages for make run differ from tools/setup.sh run --list"
[ "$( (readme_list run; readme_list test))" = "$(bash tools/setup.sh --list)" ] ||
  fail "the README's packages differ from tools/setup.sh --list"

if bash tools/setup.sh --bogus 2>/dev/null; then fail "an unknown argument was accepted"; fi
echo "set-up step checked"

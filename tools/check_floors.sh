#!/usr/bin/env bash
# Fails when a source folder includes a header of a folder on its own floor or above it, when
# a folder that must take narrow arguments (the readers, the session, the formats, the screen
# kit) includes the whole program, when a folder that works without a screen includes a screen
# folder, or when a file outside the screen folders writes the message line. The floors are
# read from the table of docs/architecture.md, and the narrow folders from its rule that they
# "never include `core/program.h`", so the document and the check cannot drift.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
doc="$root/docs/architecture.md"

declare -A floor
while IFS='|' read -r _ number folders _; do
  number="${number// /}"
  [[ "$number" =~ ^[0-9]+$ ]] || continue
  for folder in $(grep -o '`[a-z_]*/`' <<<"$folders" | tr -d '`/'); do floor[$folder]=$number; done
done <"$doc"
[ "${#floor[@]}" -gt 0 ] || { echo "no floors found in $doc"; exit 1; }

mapfile -t narrow < <(grep -m1 'never include `core/program.h`' "$doc" | grep -o '`[a-z_]*/`' | tr -d '`/')
screenless=(cli python session)
screens=(ui selection output menus worksheet startup)
faults=0
for folder in $(printf '%s\n' "${!floor[@]}" | sort); do
  for file in "$root/src/$folder"/*.h "$root/src/$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r included; do
      target="${included%%/*}"
      [ "$target" = "$folder" ] && continue
      if [ -z "${floor[$target]+set}" ]; then
        echo "${file#"$root"/}: includes $included, of a folder on no floor"
        faults=$((faults + 1))
      elif [ "${floor[$target]}" -ge "${floor[$folder]}" ]; then
        echo "${file#"$root"/}: includes $included (floor ${floor[$target]}) from floor ${floor[$folder]}"
        faults=$((faults + 1))
      fi
      if [ "$included" = "core/program.h" ] && [[ " ${narrow[*]} " == *" $folder "* ]]; then
        echo "${file#"$root"/}: includes core/program.h; $folder/ takes narrow arguments"
        faults=$((faults + 1))
      fi
      if [[ " ${screens[*]} " == *" $target "* && " ${screenless[*]} " == *" $folder "* ]]; then
        echo "${file#"$root"/}: includes $included, of a screen folder; $folder/ works without one"
        faults=$((faults + 1))
      fi
    done < <(sed -n 's/^#include "\([a-z_]*\/[^"]*\)".*/\1/p' "$file")
  done
done
for dir in "$root"/src/*/; do
  name="$(basename "$dir")"
  [ -n "${floor[$name]+set}" ] || { echo "src/$name/ stands on no floor"; faults=$((faults + 1)); }
done

# The message line is the screens': the work beneath them returns its errors as values.
messageWriters=("${screens[@]}")
assigns='messageLine[[:space:]]*(=[^=]|\+=)|messageLine\.(clear|assign|append|erase|insert|replace|swap|resize|push_back|pop_back)[[:space:]]*\(|exchange\([^,]*messageLine[[:space:]]*,'
for dir in "$root"/src/*/; do
  name="$(basename "$dir")"
  [[ " ${messageWriters[*]} " == *" $name "* ]] && continue
  for file in "$dir"*.h "$dir"*.cpp; do
    [ -e "$file" ] || continue
    while IFS=: read -r line _; do
      echo "${file#"$root"/}:$line: assigns messageLine; only a screen writes it"
      faults=$((faults + 1))
    done < <(grep -nE "$assigns" "$file" || true)
  done
done
[ "$faults" -eq 0 ] && echo "every include keeps to the floors, and only the screens write the message line"
exit $((faults > 0))

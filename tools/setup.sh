#!/usr/bin/env bash
# Installs what this machine lacks to build and run TBX (`run`) or also to test it (`test`, the
# default): the Debian packages below, each checked by a file or command it provides, and the
# pinned readers of tests/readers from the npm registry. A complete machine costs a few file
# tests and installs nothing.
#   tools/setup.sh [run|test] [--list | --dry-run]
#     --list     prints the packages checked, one a line
#     --dry-run  prints the packages (and the npm readers) that would be installed
set -euo pipefail
cd "$(dirname "$0")/.."

profile=test
mode=install
for arg in "$@"; do
  case "$arg" in
    run | test) profile=$arg ;;
    --list) mode=list ;;
    --dry-run) mode=dry-run ;;
    -h | --help)
      sed -n '2,8s/^# \{0,1\}//p' "$0"
      exit 0
      ;;
    *)
      echo "setup: unknown argument '$arg' (run, test, --list, --dry-run)" >&2
      exit 2
      ;;
  esac
done

# package   what shows it is there (a command on PATH, or a file or folder; * matches)
build_packages="
g++                  cmd:g++
make                 cmd:make
cmake                cmd:cmake
pkg-config           cmd:pkg-config
libncurses-dev       file:/usr/include/ncursesw/curses.h
libreadstat-dev      file:/usr/include/readstat.h
libxlsxwriter-dev    file:/usr/include/xlsxwriter.h
libsqlite3-dev       file:/usr/include/sqlite3.h
libzstd-dev          file:/usr/include/zstd.h
nlohmann-json3-dev   file:/usr/include/nlohmann/json.hpp
libpng-dev           file:/usr/include/png.h
nettle-dev           file:/usr/include/nettle/sha2.h
console-setup-linux  file:/usr/share/consolefonts/Uni2-VGA16.psf.gz
libcli11-dev         file:/usr/include/CLI/CLI.hpp
libgtest-dev         file:/usr/include/gtest/gtest.h
python3-dev          file:/usr/include/python3.*/Python.h
pybind11-dev         file:/usr/include/pybind11/pybind11.h
"
test_packages="
libbenchmark-dev     file:/usr/include/benchmark/benchmark.h
tmux                 cmd:tmux
procps               cmd:ps
dpkg-dev             cmd:dpkg-shlibdeps
dbview               cmd:dbview
sqlite3              cmd:sqlite3
pspp                 cmd:pspp
python3-pandas       dir:/usr/lib/python3/dist-packages/pandas
python3-openpyxl     dir:/usr/lib/python3/dist-packages/openpyxl
python3-pytest       dir:/usr/lib/python3/dist-packages/pytest
python3-distributed  dir:/usr/lib/python3/dist-packages/distributed
nodejs               cmd:node
npm                  cmd:npm
clang                cmd:clang++
libclang-rt-14-dev   file:/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a
"
packages=$build_packages
[ "$profile" = test ] && packages+=$test_packages

present() {
  case "$1" in
    cmd:*) command -v "${1#cmd:}" >/dev/null ;;
    file:* | dir:*) compgen -G "${1#*:}" >/dev/null ;;
  esac
}

if [ "$mode" = list ]; then
  awk 'NF { print $1 }' <<<"$packages"
  exit 0
fi

missing=()
while read -r package probe; do
  [ -n "$package" ] || continue
  present "$probe" || missing+=("$package")
done <<<"$packages"

# The readers are pinned in tests/readers/package.json; each must be installed at its version.
readers_stale() {
  local name version
  while read -r name version; do
    grep -qs "\"version\": \"$version\"" "tests/readers/node_modules/$name/package.json" || return 0
  done < <(sed -n 's/^ *"\([^"]*\)": "\([0-9][^"]*\)",\{0,1\}$/\1 \2/p' tests/readers/package.json)
  return 1
}
need_readers=false
[ "$profile" = test ] && readers_stale && need_readers=true

if [ "$mode" = dry-run ]; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  if $need_readers; then echo "npm: tests/readers"; fi
  exit 0
fi

stop() {
  echo "setup: $1" >&2
  echo "setup: install them, then run make again:" >&2
  echo "    $2" >&2
  exit 1
}

if [ ${#missing[@]} -gt 0 ]; then
  command="apt-get update && apt-get install -y ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
      stop "these packages are missing and installing them needs root: ${missing[*]}" \
        "su -c '$command'   (as root)"
    sudo=sudo
  fi
  echo "setup: installing ${missing[*]}"
  { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"; } ||
    stop "could not install ${missing[*]}" "${sudo:+sudo }sh -c '$command'"
fi

if $need_readers; then
  echo "setup: installing the pinned readers of tests/readers"
  npm ci --prefix tests/readers --no-audit --no-fund ||
    stop "could not install the npm readers of tests/readers" "npm ci --prefix tests/readers"
fi

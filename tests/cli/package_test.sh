#!/usr/bin/env bash
# The Debian package: built with CPack from a build tree, its dependencies read, unpacked into
# a scratch root with dpkg -x, and run from there: the version, the help file found beside the
# installed tree, and the installed demo data read by the program and by the Python package.
# Fails where the Debian tools are missing.
set -euo pipefail
build="$1"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (tools/setup.sh installs dpkg-dev)"
    exit 1
  fi
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log") ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=("$scratch"/out/tbx_*.deb)
[ -f "${deb[0]}" ] || { echo "no tbx_*.deb was built"; exit 1; }
dpkg-deb --field "${deb[0]}" Package Version Depends
# the libraries found by dpkg-shlibdeps, and the console fonts of the graphics screens' words
depends="$(dpkg-deb --field "${deb[0]}" Depends)"
for package in console-setup-linux libpng16; do
  [[ $depends == *"$package"* ]] || { echo "the package does not depend on $package"; exit 1; }
done
root="$scratch/root"
dpkg -x "${deb[0]}" "$root"
for file in usr/bin/tbx usr/bin/tbx-pack usr/share/tbx/TBX.HLP usr/share/man/man1/tbx.1 \
  usr/share/tbx/demo/INC.DEF usr/lib/python3/dist-packages/tbx/__init__.py; do
  [ -e "$root/$file" ] || { echo "missing from the package: $file"; exit 1; }
done
tbx="$root/usr/bin/tbx"
version="$("$tbx" --version)"
[[ "$version" =~ ^tbx\ [0-9] ]] || { echo "unexpected version: $version"; exit 1; }
"$tbx" --data "$root/usr/share/tbx/demo" list | grep -q '^INC ' ||
  { echo "the installed demo data lists no INC"; exit 1; }
cd "$scratch"
"$tbx" export --data "$root/usr/share/tbx/demo" --db INC --table 2 --chars all --areas 01 \
  --format comma --out states
grep -q '^"01",' states.PRN || { echo "the export holds no row of area 01"; cat states.PRN; exit 1; }
# The Python package, from Debian's place for every Python 3's modules.
PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 -c "
import tbx
frame = tbx.open('$root/usr/share/tbx/demo').database('INC').table(2).select('1:1', '01').to_pandas()
assert list(frame.index) == ['01'] and frame.iloc[0, 0] > 0, frame" ||
  { echo "the installed Python package does not read the demo data"; exit 1; }
# The help file beside the installed tree: F1 at the main menu (after the demo data's two
# text screens) shows its topic.
printf 'e%s/<Enter><Enter><Enter><F1>' "$root/usr/share/tbx/demo" >keys.txt
env -u TBX_DATA_DIR PATH=/usr/bin:/bin "$tbx" --keys keys.txt --dump-screen screen.txt \
  >/dev/null 2>&1 || true
grep -q "Selection Menu├" screen.txt || { echo "no help topic shown:"; cat screen.txt; exit 1; }
echo "package $(basename "${deb[0]}"): installed tree runs"

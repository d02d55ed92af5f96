#!/bin/sh
# Regenerates the demo databases in data/demo from the public data sets of the npm package
# vega-datasets, at a pinned version so the result is the same on every machine.
#
#   tools/demo/build_demo.sh [TBX_PACK]
#
# TBX_PACK is the packer to use (default build/tbx-pack; build it with `make`). Needs node
# and npm, and the network for the one npm install.
set -eu

VEGA_DATASETS_VERSION=3.3.1

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
pack=${1:-$root/build/tbx-pack}
demo=$root/data/demo

[ -x "$pack" ] || { echo "build_demo.sh: no packer at $pack (run make first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

npm install --prefix "$work/npm" --no-save --no-audit --no-fund --silent \
  "vega-datasets@$VEGA_DATASETS_VERSION"
vega=$work/npm/node_modules/vega-datasets/data

# Everything this script made last time goes first, so nothing stale stays behind.
mkdir -p "$demo"
for db in INC GAP ZIP POP; do rm -f "$demo/$db"*; done
rm -f "$demo"/*.LST "$demo"/MVWGEO.* "$demo"/REGIONS.* "$demo"/ZIPSTATE.* \
  "$demo"/PRODUCT.* "$demo"/TBXMSG.*

node "$here/convert_vega.js" "$vega" "$work/pack" "$demo"
for db in INC GAP ZIP POP; do "$pack" "$work/pack/$db/$db.txt" "$demo"; done

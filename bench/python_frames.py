"""Selection.to_pandas on a table of 10,000 areas x 255 cells against pandas.read_csv of the
same table's comma-delimited file (UTF-8, headed by its labels): the best time of a few runs
of each, and the memory each takes at its peak beside the frame's memory_usage(deep=True).
Each measure runs in a process of its own, whose peak resident memory is reset before it.

    PYTHONPATH=build/python TBX_BUILD=build /usr/bin/python3 bench/python_frames.py
"""

import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "python"))
from packing import BUILD, pack_large  # noqa: E402

AREAS, CELLS, RUNS = 10_000, 255, 5

MEASURE = """
import json, sys, time
import pandas as pd
import tbx

def memory(key):
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) * 1024 for line in status if line.startswith(key))

kind, data, csv, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
table = tbx.open(data).database("BIG").table(1)
selection = table.select()
if kind == "read_csv":
    make = lambda rows=None: pd.read_csv(csv, dtype={"Code": str}, index_col="Code", nrows=rows)
else:
    first = table.select(areas="00000")
    make = lambda rows=None: (first if rows else selection).to_pandas(layout=kind)
make(rows=1)  # what the first call loads once
with open("/proc/self/clear_refs", "w") as refs:
    refs.write("5")  # the peak resident memory starts again from here
before = memory("VmRSS:")
frame = make()
peak = memory("VmHWM:") - before
best = float("inf")
for _ in range(runs):
    began = time.perf_counter()
    make()
    best = min(best, time.perf_counter() - began)
print(json.dumps({"seconds": best, "peak": peak,
                  "frame": int(frame.memory_usage(deep=True).sum()), "shape": frame.shape}))
"""


def measure(kind, data, csv):
    done = subprocess.run([sys.executable, "-c", MEASURE, kind, str(data), str(csv), str(RUNS)],
                          capture_output=True, text=True, check=True)
    return json.loads(done.stdout)


def main():
    with tempfile.TemporaryDirectory() as scratch:
        data = pack_large(Path(scratch) / "data", AREAS, CELLS)
        csv = Path(scratch) / "big.csv"
        subprocess.run([str(BUILD / "tbx"), "export", "--data", data, "--db", "BIG",
                        "--table", "1", "--chars", "all", "--areas", "all", "--format", "comma",
                        "--out", csv, "--encoding", "utf-8"], check=True)
        print(f"to_pandas against pandas.read_csv, {AREAS} areas x {CELLS} cells "
              f"({csv.stat().st_size / 1e6:.1f} MB of CSV), best of {RUNS}:")
        results = {kind: measure(kind, data, csv) for kind in ("wide", "long", "read_csv")}
    baseline = results["read_csv"]["seconds"]
    for kind, r in results.items():
        print(f"  {kind:9} {r['seconds'] * 1e3:8.1f} ms  {baseline / r['seconds']:5.1f}x read_csv"
              f"  peak {r['peak'] / 1e6:7.1f} MB = {r['peak'] / r['frame']:4.2f}x the frame's "
              f"{r['frame'] / 1e6:.1f} MB  {tuple(r['shape'])}")


if __name__ == "__main__":
    os.environ.setdefault("TBX_BUILD", str(BUILD))
    main()

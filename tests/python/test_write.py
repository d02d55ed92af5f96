"""Selection.write writes what the command line writes, byte for byte, through the same
writers; and reads in threads run side by side, the GIL released."""

import threading
import time

import pytest

import tbx
from conftest import DEMO, export, run_tbx

# format, the file's name, the command line's switches beyond the format
FORMATS = [
    ("csv", "cells.csv", ()),
    ("comma", "cells.prn", ()),
    ("comma", "cells.prn", ("--encoding", "utf-8")),
    ("dif", "cells.dif", ()),
    ("dbf", "cells.dbf", ()),
    ("wk1", "cells.wk1", ()),
    ("wks", "cells.WKS", ()),
    ("prn", "cells.prn", ("--order", "name")),
    ("xlsx", "cells.xlsx", ()),
    ("sqlite", "cells.sqlite", ()),
    ("jsonstat", "cells.json", ()),
    ("dta", "cells.dta", ()),
    ("sav", "cells.sav", ()),
]


@pytest.mark.parametrize("fmt, name, switches", FORMATS,
                         ids=[f"{f[0]}{'-' if f[2] else ''}{'-'.join(f[2])}" for f in FORMATS])
def test_write_is_the_command_lines_export(tmp_path, monkeypatch, fmt, name, switches):
    monkeypatch.setenv("SOURCE_DATE_EPOCH", "1700000000")
    (tmp_path / "cli").mkdir()
    (tmp_path / "py").mkdir()
    export(DEMO, "INC", "2", "1:1-4,11", "0*,4*", fmt, tmp_path / "cli" / name, *switches)
    options = dict(zip(switches[::2], switches[1::2]))
    selection = tbx.open(DEMO).database("INC").table(2).select("1:1-4,11", "0*,4*")
    done = selection.write(tmp_path / "py" / name, format=fmt,
                           encoding=options.get("--encoding", "cp437"),
                           order=options.get("--order", "code"))
    assert done.path == str(tmp_path / "py" / name)
    assert done.areas == 16 and done.note == ""
    written = sorted(p.name for p in (tmp_path / "py").iterdir())
    assert written == sorted(p.name for p in (tmp_path / "cli").iterdir())
    for file in written:
        assert (tmp_path / "py" / file).read_bytes() == (tmp_path / "cli" / file).read_bytes()


def test_the_format_comes_from_the_extension_and_replaces_the_file(tmp_path):
    selection = tbx.open(DEMO).database("GAP").table(1).select("1:1;2:2", "A*")
    target = tmp_path / "gap.dif"
    target.write_text("old")
    selection.write(target)
    assert target.read_bytes().startswith(b"TABLE")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["gap.dif"]


def test_provenance_is_written_and_verifies(tmp_path):
    selection = tbx.open(DEMO).database("ZIP").table("LL").select("all", "010*")
    selection.write(tmp_path / "zip.csv", provenance=True)
    assert (tmp_path / "zip.csv.provenance.json").exists()
    run_tbx("verify", tmp_path / "zip.csv.provenance.json")
    selection.write(tmp_path / "plain.csv")
    assert not (tmp_path / "plain.csv.provenance.json").exists()


def test_a_short_data_file_is_read_with_a_warning(tmp_path):
    from packing import copy_database
    copy_database(DEMO, "INC", tmp_path)
    data = tmp_path / "INC.DAT"
    data.write_bytes(data.read_bytes()[:300])
    selection = tbx.open(tmp_path).database("INC").table(2).select()
    with pytest.warns(tbx.DataWarning, match="INC.DAT is shorter"):
        frame = selection.to_pandas()
    assert (frame.iloc[-1] == 0).all()


def test_two_reads_in_threads_run_side_by_side(large):
    table = tbx.open(large).database("BIG").table(1)
    selections = [table.select(), table.select()]
    spans, ticks, reading = [None, None], [], threading.Event()
    start = threading.Barrier(3)

    def read(k):
        start.wait()
        begun = time.perf_counter()
        selections[k].to_pandas()
        spans[k] = (begun, time.perf_counter())

    def tick():
        # Python code that runs only while no read holds the GIL
        start.wait()
        while not reading.is_set():
            ticks.append(time.perf_counter())
            time.sleep(0.0005)

    threads = [threading.Thread(target=read, args=(k,)) for k in (0, 1)]
    ticker = threading.Thread(target=tick)
    for t in threads + [ticker]:
        t.start()
    for t in threads:
        t.join()
    reading.set()
    ticker.join()
    both_from = max(s[0] for s in spans)
    both_until = min(s[1] for s in spans)
    assert both_from < both_until, f"the reads did not overlap: {spans}"
    during = [t for t in ticks if both_from < t < both_until]
    assert len(during) >= 10, f"{len(during)} ticks while both reads ran"

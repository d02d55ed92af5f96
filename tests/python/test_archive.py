"""convert_archive on a LocalCluster of 4 workers: every table of several data paths written
to its partition, each file the one `tbx export --all` writes of it, and the tables that
cannot be written listed with their errors while the others are written."""

import os

import pytest
from distributed import Client, LocalCluster

import tbx
from conftest import DEMO, damage, run_tbx
from packing import copy_database


# One time for every file of these runs, the workers' and the command line's, so that the
# files that state when they were written can be compared byte for byte.
os.environ["SOURCE_DATE_EPOCH"] = "1718445600"


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                      dashboard_address=":0") as cluster, Client(cluster) as client:
        yield client


@pytest.fixture(scope="module")
def shelf(tmp_path_factory):
    """The demo data; a disc of copies of INC and GAP under other codes, and of ZIP under its
    own (a code taken already); a disc of a copy of INC whose geography is damaged."""
    root = tmp_path_factory.mktemp("shelf")
    copies = root / "copies"
    copy_database(DEMO, "INC", copies, "IN2")
    copy_database(DEMO, "GAP", copies, "GA2")
    copy_database(DEMO, "ZIP", copies)
    bad = copy_database(DEMO, "INC", root / "bad", "BAD")
    damage(bad, "BAD.GEO")
    return [DEMO, copies, bad]


def tables_of(shelf):
    return {(db.code, t.code) for path in shelf for db in tbx.open(path).databases
            for t in db.tables}


# format, its partitions' extension, the tables too large for it, and the exit status of
# the command line's --all over the demo data
FORMATS = [("dif", ".dif", set(), 0), ("comma", ".prn", {("POP", "T1")}, 7),
           ("csv", ".csv", set(), 0), ("parquet", ".parquet", set(), 0)]
# the extension of the command line's single files, which --all names as the menus do
SINGLE_EXTENSIONS = {"dif": ".DIF", "comma": ".PRN", "csv": ".csv"}


def single_file(folder, fmt, db, table):
    """The command line's file of a table in the folder of its --all."""
    if fmt == "parquet":
        return folder / f"database={db}" / f"table={table}" / "part-0.parquet"
    return folder / f"{db}_{table}{SINGLE_EXTENSIONS[fmt]}"


@pytest.mark.parametrize("fmt, extension, too_large, status", FORMATS)
def test_every_table_is_written_to_its_partition(client, shelf, tmp_path, fmt, extension,
                                                 too_large, status):
    out = tmp_path / "dataset"
    result = tbx.convert_archive(shelf, out, format=fmt, client=client)
    failed = {(f.database, f.table): f for f in result.failed}
    assert set(failed) == {("BAD", "T1"), ("BAD", "T2"), ("ZIP", None)} | too_large
    assert failed["BAD", "T1"].code == "DAMAGED_DATABASE"
    assert "BAD.GEO" in failed["BAD", "T1"].message
    assert failed["ZIP", None].data_path == str(shelf[1])
    for key in too_large:
        assert failed[key].code == "SELECTION_TOO_LARGE"
    written = {(w.database, w.table): w for w in result.written}
    assert set(written) == tables_of(shelf) - {("BAD", "T1"), ("BAD", "T2")} - too_large
    files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file())
    labels = [".TXT"] if fmt == "comma" else []
    assert files == sorted(f"database={db}/table={t}/part-0{e}" for db, t in written
                           for e in [extension] + labels)
    # each partition is the command line's file of the table
    # (a file states the data path it came from: the copies' go to a folder of their own, and
    # ZIP was written from the demo, whose code its copy found taken)
    run_tbx("export", "--all", "--data", DEMO, "--format", fmt, "--out", tmp_path / "all",
            status=status)
    run_tbx("export", "--all", "--data", shelf[1], "--format", fmt, "--out", tmp_path / "copies")
    demo = {db.code for db in tbx.open(DEMO).databases}
    for (db, table), w in written.items():
        assert w.path == str(out / f"database={db}" / f"table={table}" / f"part-0{extension}")
        assert w.areas > 0
        single = single_file(tmp_path / ("all" if db in demo else "copies"), fmt, db, table)
        assert open(w.path, "rb").read() == single.read_bytes(), (db, table)


def test_a_local_cluster_is_started_when_no_client_is_given(tmp_path):
    result = tbx.convert_archive(DEMO, tmp_path, format="dif", workers=2)
    assert not result.failed
    assert len(result.written) == 5
    assert (tmp_path / "database=INC" / "table=T2" / "part-0.dif").exists()


def test_a_format_not_written_is_refused_before_any_task(tmp_path):
    with pytest.raises(ValueError, match="Unknown format"):
        tbx.convert_archive(DEMO, tmp_path, format="nosuch")
    assert not any(tmp_path.iterdir())

"""A whole archive of data paths (a shelf of discs) converted into one partitioned dataset on
Dask: one task per table, each writing its own partition
``OUT/database=CODE/table=CODE/part-0.EXT`` through :meth:`tbx.Selection.write`, so that the
file is written beside its name and put in place only when complete: a failed or repeated
task never leaves a half file."""

import os
from dataclasses import dataclass, field
from urllib.parse import quote

from . import _tbx


@dataclass(frozen=True)
class ConvertedTable:
    """A table written: where it came from and the partition file it is in."""
    data_path: str
    database: str
    table: str
    path: str
    areas: int


@dataclass(frozen=True)
class FailedTable:
    """A table (or, with table None, a data path or a database) that was not written, with
    the error's code (a tbx.ErrorCode name, or the exception's type) and message."""
    data_path: str
    database: str
    table: str
    code: str
    message: str


@dataclass
class ArchiveResult:
    """What convert_archive wrote and what failed: the tables written, and the data paths,
    databases and tables that were not, each with its error."""
    written: list = field(default_factory=list)
    failed: list = field(default_factory=list)


_DUPLICATE = ("the database code is taken by the same code on an earlier data path",
              "le code de la base est déjà celui d'une base d'un chemin de données précédent")


def _partition_part(name, value):
    """A folder of the partition: name=value, the value escaped as Hive escapes it."""
    return f"{name}={quote(value, safe='')}"


def _failure(error):
    code = getattr(error, "code", None)
    return (code.name if code is not None else type(error).__name__), str(error)


def _table_jobs(data_paths, out, extension, language, result):
    """The tables of every data path, each with its partition file; the data paths and
    databases that cannot be read, and codes already taken, go to result.failed."""
    import tbx

    jobs, taken = [], set()
    for data_path in data_paths:
        try:
            databases = tbx.open(data_path, language).databases
        except tbx.Error as error:
            result.failed.append(FailedTable(data_path, None, None, *_failure(error)))
            continue
        for database in databases:
            if database.code.upper() in taken:
                message = _DUPLICATE[0 if language == "en" else 1]
                result.failed.append(FailedTable(data_path, database.code, None, "DUPLICATE",
                                                 message))
                continue
            taken.add(database.code.upper())
            try:
                tables = database.tables
            except tbx.Error as error:
                result.failed.append(FailedTable(data_path, database.code, None,
                                                 *_failure(error)))
                continue
            for table in tables:
                code = table.code or str(table.number)
                path = os.path.join(out, _partition_part("database", database.code),
                                    _partition_part("table", code), "part-0" + extension)
                jobs.append((data_path, database.code, table.number, code, path))
    return jobs


def _write_table(data_path, language, database, table, path, format):
    """One task: the table's every cell of every area written to its partition file."""
    import tbx

    try:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        selection = tbx.open(data_path, language).database(database).table(table).select()
        return {"areas": selection.write(path, format=format).areas}
    except (tbx.Error, OSError, ValueError) as error:
        code, message = _failure(error)
        return {"code": code, "message": message}


def _local_client(workers):
    from distributed import Client, LocalCluster

    cluster = LocalCluster(n_workers=workers or os.cpu_count() or 1, threads_per_worker=1,
                           processes=True, dashboard_address=":0")
    return Client(cluster), cluster


def convert_archive(data_paths, out, format="parquet", client=None, language="en",
                    workers=None):
    """Every table of every database of ``data_paths`` (one data path or a list) written
    into the folder ``out`` as one dataset: ``out/database=CODE/table=CODE/part-0.EXT``, in
    ``format`` (a name of tbx.FORMATS), every characteristic of every area.

    One task per table runs on the Dask distributed ``client``; with none, on a LocalCluster
    of ``workers`` processes (the machine's processors by default) closed at the end. On a
    cluster of several machines, give a client of its scheduler
    (``distributed.Client("tcp://scheduler:8786")``), and data paths and an ``out`` that
    every worker reaches at the same names (a shared folder). A database code found on two
    data paths is written from the first.

    Returns an ArchiveResult: the tables written, and those that failed with their error
    (a damaged database's among them) while the others were written.
    """
    if isinstance(data_paths, (str, os.PathLike)):
        data_paths = [data_paths]
    data_paths = [os.fspath(p) for p in data_paths]
    out = os.fspath(out)
    extension = _tbx.format_extension(format)
    result = ArchiveResult()
    jobs = _table_jobs(data_paths, out, extension, language, result)
    cluster = None
    if client is None:
        client, cluster = _local_client(workers)
    try:
        futures = client.map(_write_table, *zip(*[(j[0], language, j[1], j[2], j[4], format)
                                                  for j in jobs]), pure=False) if jobs else []
        _collect(jobs, futures, result)
    finally:
        if cluster is not None:
            client.close()
            cluster.close()
    return result


def _collect(jobs, futures, result):
    from distributed import wait

    wait(futures)
    for (data_path, database, _, table, path), future in zip(jobs, futures):
        if future.status == "finished":
            done = future.result()
            if "areas" in done:
                result.written.append(ConvertedTable(data_path, database, table, path,
                                                     done["areas"]))
                continue
            code, message = done["code"], done["message"]
        else:
            code, message = _failure(future.exception())
        result.failed.append(FailedTable(data_path, database, table, code, message))

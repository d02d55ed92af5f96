"""TBX from Python: the databases of a data path, their tables marked as on the command line,
read into pandas data frames or written to files by TBX's own writers.

    >>> import tbx
    >>> data = tbx.open("/usr/share/tbx/demo")
    >>> table = data.database("INC").table("T2")
    >>> frame = table.select(chars="1:1-3", areas="0*").to_pandas()

Every failure raises a :class:`tbx.Error` (see :mod:`tbx.errors`). A whole archive of data
paths is converted, one task per table, by :func:`tbx.convert_archive`.
"""

import os
import warnings
from dataclasses import dataclass, field

from . import _tbx
from .errors import (DamagedDatabase, DataWarning, Error, FileError, NothingSelected, NotFound,
                     OutputError, SelectionTooLarge)
from .frames import long_frame, wide_frame

ErrorCode = _tbx.ErrorCode

#: The formats :meth:`Selection.write` takes, by the command line's names.
FORMATS = tuple(_tbx.format_names())

__all__ = ["open", "convert_archive", "DataPath", "Database", "Table", "Dimension", "Item",
           "Area", "Selection", "WrittenFile", "FORMATS", "ErrorCode", "Error", "NotFound",
           "NothingSelected", "DamagedDatabase", "SelectionTooLarge", "FileError",
           "OutputError", "DataWarning"]

_LANGUAGES = {"en": True, "fr": False}
_ORDERS = {"code": False, "name": True}
_ENCODINGS = {"cp437": False, "utf-8": True}


def _choice(value, choices, what):
    try:
        return choices[value.lower()]
    except (KeyError, AttributeError):
        raise ValueError(f"{what} must be one of {', '.join(choices)}, not {value!r}") from None


def open(path, language="en"):
    """The data path at ``path`` (a folder of databases), its texts and messages in
    ``language``: "en" or "fr". Raises NotFound when it holds no database."""
    return DataPath(os.fspath(path), language)


@dataclass(frozen=True)
class Item:
    """An item of a dimension (or a characteristic of a table without dimensions)."""
    number: int
    label: str


@dataclass(frozen=True)
class Dimension:
    """A dimension of a table, by its code ("characteristic" for a table without
    dimensions), its title and its items."""
    code: str
    title: str
    items: list = field(repr=False)


@dataclass(frozen=True)
class Area:
    """An area of a table's geography: its code as stored (leading zeros kept) and name."""
    code: str
    name: str


@dataclass(frozen=True)
class WrittenFile:
    """What :meth:`Selection.write` wrote: the file's name, the areas written, and what the
    run said of it ("" for nothing)."""
    path: str
    areas: int
    note: str


def _dimensions(records):
    return [Dimension(d["code"], d["title"], [Item(n, label) for n, label in d["items"]])
            for d in records]


class DataPath:
    """A folder of databases, opened by :func:`tbx.open`."""

    def __init__(self, path, language="en"):
        self.path = path
        self.language = language
        self._english = _choice(language, _LANGUAGES, "language")
        self._session = _tbx.Session(path, self._english)
        self._databases = [Database(self, record) for record in self._session.databases()]

    @property
    def databases(self):
        """The databases of the data path, in the catalogue's order."""
        return list(self._databases)

    def database(self, code):
        """The database of a code, in any letter case. Raises NotFound."""
        return self._databases[self._session.find_database(code) - 1]

    def _new_session(self):
        return _tbx.Session(self.path, self._english)

    def __repr__(self):
        return f"tbx.DataPath({self.path!r}, language={self.language!r})"


class Database:
    """A database of a data path: its code, title and tables."""

    def __init__(self, data_path, record):
        self.data_path = data_path
        self.code = record["code"]
        self.title = record["title"]
        self._error = record["error"]
        self._tables = [Table(self, *t) for t in record["tables"]]

    @property
    def tables(self):
        """The tables of the database. Raises the error that kept its definition from being
        read (DamagedDatabase)."""
        if self._error is not None:
            raise self._error
        return list(self._tables)

    def table(self, key):
        """The table of a number (from 1) or a code, in any letter case. Raises NotFound."""
        if self._error is not None:
            raise self._error
        return self._tables[self.data_path._session.choose_table(self.code, str(key)) - 1]

    def __repr__(self):
        return f"tbx.Database({self.code!r}, {self.title!r})"


class Table:
    """A table of a database: its number, code and title, its dimensions with their items and
    its areas. :meth:`select` marks what to read or write."""

    def __init__(self, database, number, code, title):
        self.database = database
        self.number = number
        self.code = code
        self.title = title
        self._contents = None

    def _all(self):
        if self._contents is None:
            self._contents = self.select()._session.contents()
        return self._contents

    @property
    def dimensions(self):
        """The dimensions of the table, in the table's order, each with every item."""
        return _dimensions(self._all()[0])

    @property
    def areas(self):
        """The areas of the table's geography, in code order."""
        return [Area(code, name) for code, name in self._all()[1]]

    def select(self, chars="all", areas="all"):
        """The cells of the marked characteristics of the marked areas, as the command line's
        --chars and --areas mark them.

        chars: "all"; or per dimension number its items, joined by ";": "1:2,5;2:*" (a
        table without dimensions takes the items alone: "1-3,7"); or a dict of dimension
        number or code to "*" or item numbers ({"YR": [1, 2], "SEX": "*"}); a dimension left
        out takes all its items, after the others in the order of the cells.

        areas: "all"; or entries joined by commas, or a list of them: a code ("3501"), a
        prefix ("35*"), wildcards ("35??01"), names ("tor*"), "-" first to unmark, "@FILE"
        a file of codes.

        Raises NotFound for an item or area the table has not, NothingSelected when nothing
        is left marked.
        """
        return Selection(self, _chars_text(self, chars), _areas_text(areas))

    def __repr__(self):
        return f"tbx.Table({self.database.code!r}, {self.code!r}, {self.title!r})"


def _items_text(items):
    if isinstance(items, str):
        return items
    return ",".join(str(int(item)) for item in items)


def _chars_text(table, chars):
    if isinstance(chars, str):
        return chars
    if not isinstance(chars, dict):
        return _items_text(chars)
    numbers = {d.code.lower(): k for k, d in enumerate(table.dimensions, start=1)}
    parts = []
    for key, items in chars.items():
        number = numbers.get(key.lower(), key) if isinstance(key, str) else key
        parts.append(f"{number}:{_items_text(items)}")
    return ";".join(parts)


def _areas_text(areas):
    return areas if isinstance(areas, str) else ",".join(areas)


class Selection:
    """The marked cells of a table, with a session of their own: read them into a data
    frame (:meth:`to_pandas`) or write them to a file (:meth:`write`). A selection may be used
    from several threads; each reads with the GIL released."""

    def __init__(self, table, chars, areas):
        self.table = table
        #: The marks as the command line takes them: (chars, areas).
        self.marks = (chars, areas)
        self._session = table.database.data_path._new_session()
        self._session.choose_table(table.database.code, str(table.number))
        self._session.mark(chars, areas)

    @property
    def counts(self):
        """(areas, cells per area) marked."""
        return self._session.counts()

    @property
    def dimensions(self):
        """The dimensions of the marked cells in the order they run, with the marked items."""
        return _dimensions(self._session.contents()[0])

    @property
    def areas(self):
        """The marked areas, in code order."""
        return [Area(code, name) for code, name in self._session.contents()[1]]

    def to_pandas(self, layout="wide", order="code"):
        """The cells as a pandas.DataFrame; "not available" is NaN in float64 columns.

        layout "wide": one row per area, indexed by the area code (a string); one column per
        characteristic named by its full label, as the comma-delimited file's label file
        names them.
        layout "long": one row per area and characteristic, with the columns area_code,
        area_name, per dimension its item number (named by the dimension's code) and its label
        (the code and "_label"), cell (the table's own cell number) and value; the text
        columns are categoricals.
        order: "code" or "name", the order of the areas.
        """
        make = _choice(layout, {"wide": wide_frame, "long": long_frame}, "layout")
        cells = self._session.read_cells(_choice(order, _ORDERS, "order"))
        if cells["note"]:
            warnings.warn(cells["note"], DataWarning, stacklevel=2)
        return make(cells)

    def write(self, path, format=None, provenance=False, encoding="cp437", order="code"):
        """Writes the selection to ``path`` with the command line's writers: the same bytes as
        ``tbx export``. format: one of tbx.FORMATS, or None for the one the path's extension
        names (.csv, .dif, .xlsx...); a path without an extension gets the format's. An
        existing file is replaced once the new one is complete; a file of the data path's
        databases never is. provenance writes ``path.provenance.json`` beside it; encoding
        "utf-8" writes the text formats in UTF-8 (the comma-delimited file then headed by its
        labels). Returns a WrittenFile; raises OutputError when the file cannot be written.
        """
        done = self._session.write(os.fspath(path), format or "", bool(provenance),
                                   _choice(encoding, _ENCODINGS, "encoding"),
                                   _choice(order, _ORDERS, "order"))
        if done["note"]:
            warnings.warn(done["note"], DataWarning, stacklevel=2)
        return WrittenFile(done["file"], done["areas"], done["note"])

    def __repr__(self):
        return (f"tbx.Selection({self.table.database.code!r}, {self.table.code!r}, "
                f"chars={self.marks[0]!r}, areas={self.marks[1]!r})")


from .archive import ArchiveResult, ConvertedTable, FailedTable, convert_archive  # noqa: E402

__all__ += ["ArchiveResult", "ConvertedTable", "FailedTable"]

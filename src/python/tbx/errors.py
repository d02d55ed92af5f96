"""The exceptions of tbx.

Every failure of TBX raises an :class:`Error`: ``error.code`` says what it is about (a
:class:`tbx.ErrorCode`), ``str(error)`` is its message in the interface language chosen by
:func:`tbx.open`, and ``error.english`` and ``error.french`` give it in each language.
"""


class Error(Exception):
    """A failure of TBX, with its code and its message in both languages."""

    def __init__(self, code, english, french, english_wanted=True):
        self.code = code
        self.english = english
        self.french = french
        self.english_wanted = english_wanted
        super().__init__(english if english_wanted else french)

    @property
    def message(self):
        """The message in the interface language."""
        return self.args[0]

    def __reduce__(self):
        return (type(self), (self.code, self.english, self.french, self.english_wanted))


class NotFound(Error, LookupError):
    """No database on the data path, or no database, table, characteristic or area of the
    name or marks given."""


class NothingSelected(Error, ValueError):
    """The marks leave no characteristic or no area marked."""


class DamagedDatabase(Error):
    """A file of the database cannot be read as the database describes it."""


class SelectionTooLarge(Error):
    """The selection holds more than the format (or the worksheet) can."""


class FileError(Error):
    """A file the work needs (a file of codes, a data file) is missing or cannot be read."""


class OutputError(FileError):
    """The output cannot be written: not opened, refused (a file of the databases), or a
    write that failed. No file is left in its place, and a file it would have replaced stays
    as it was."""


class DataWarning(UserWarning):
    """What a run says of data it read all the same: cells of a data file cut short read as 0,
    or a list of labels that is missing."""


_CLASSES = {
    "NO_DATA_ON_PATH": NotFound,
    "DATABASE_NOT_FOUND": NotFound,
    "TABLE_NOT_FOUND": NotFound,
    "ITEM_NOT_FOUND": NotFound,
    "AREA_NOT_FOUND": NotFound,
    "NOTHING_SELECTED": NothingSelected,
    "DAMAGED_DATABASE": DamagedDatabase,
    "SELECTION_TOO_LARGE": SelectionTooLarge,
    "OUT_OF_LABEL_SPACE": SelectionTooLarge,
    "CODE_LINE_TOO_LONG": FileError,
    "CANNOT_OPEN_FILE": FileError,
    "UNREADABLE_FILE": FileError,
    "WRITE_ERROR": OutputError,
    "OUTPUT_LOCKED": OutputError,
    "PRINTER_REFUSED": OutputError,
    "OUTPUT_FILE_REFUSED": OutputError,
    "CANCELLED": OutputError,
    "INTERRUPTED": OutputError,
    "SHORT_DATA_FILE": DamagedDatabase,
}

# A file that cannot be opened while an output is written is the output's.
_OUTPUT_CLASSES = {FileError: OutputError}


def session_error(code, english, french, english_wanted, writing=False):
    """The exception of a session's failure (the extension module raises it)."""
    cls = _CLASSES.get(code.name, Error)
    if writing:
        cls = _OUTPUT_CLASSES.get(cls, cls)
    return cls(code, english, french, english_wanted)

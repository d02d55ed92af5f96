"""Every failure raised as the exception of its code, with its message in the interface
language and in both."""

import pickle

import pytest

import tbx
from conftest import DEMO


def demo(language="en"):
    return tbx.open(DEMO, language)


# what fails, the exception, its code, a word of the French message
CASES = [
    ("no data path", lambda tmp: tbx.open(tmp / "none", "fr"), tbx.NotFound, "NO_DATA_ON_PATH",
     "Aucune donnée"),
    ("database", lambda tmp: demo("fr").database("NOPE"), tbx.NotFound, "DATABASE_NOT_FOUND",
     "Base de données inconnue"),
    ("table", lambda tmp: demo("fr").database("INC").table("T9"), tbx.NotFound,
     "TABLE_NOT_FOUND", "Tableau inconnu"),
    ("characteristic", lambda tmp: demo("fr").database("INC").table(2).select("1:12"),
     tbx.NotFound, "ITEM_NOT_FOUND", "Caractéristique inconnue"),
    ("dimension", lambda tmp: demo("fr").database("INC").table(2).select("2:1"),
     tbx.NotFound, "ITEM_NOT_FOUND", "Caractéristique inconnue"),
    ("area", lambda tmp: demo("fr").database("INC").table(2).select(areas="99"), tbx.NotFound,
     "AREA_NOT_FOUND", "Lieu géographique inconnu"),
    ("nothing left", lambda tmp: demo("fr").database("INC").table(2).select(areas="01,-01"),
     tbx.NothingSelected, "NOTHING_SELECTED", ""),
    ("too large", lambda tmp: demo("fr").database("POP").table(1).select().write(
        tmp / "a.prn", format="comma"), tbx.SelectionTooLarge, "SELECTION_TOO_LARGE", "trop grand"),
    ("file of codes", lambda tmp: demo("fr").database("INC").table(2).select(
        areas=f"@{tmp}/none.txt"), tbx.FileError, "CANNOT_OPEN_FILE", ""),
    ("output folder", lambda tmp: demo("fr").database("INC").table(2).select().write(
        tmp / "none" / "a.csv"), tbx.OutputError, "CANNOT_OPEN_FILE", "none/a.csv"),
    ("a database's file", lambda tmp: demo("fr").database("INC").table(2).select().write(
        DEMO / "INC.DAT", format="csv"), tbx.OutputError, "OUTPUT_FILE_REFUSED", "INC.DAT"),
]


@pytest.mark.parametrize("what, fails, exception, code, french", CASES,
                         ids=[c[0] for c in CASES])
def test_each_failure_raises_its_exception(tmp_path, what, fails, exception, code, french):
    with pytest.raises(exception) as raised:
        fails(tmp_path)
    error = raised.value
    assert isinstance(error, tbx.Error)
    assert error.code == getattr(tbx.ErrorCode, code)
    assert str(error) == error.message == error.french
    assert french in error.french
    assert error.english and (error.english != error.french or not french)
    copy = pickle.loads(pickle.dumps(error))  # as a Dask task returns it
    assert (type(copy), copy.code, str(copy)) == (type(error), error.code, str(error))


def test_messages_are_in_english_unless_french_is_chosen():
    with pytest.raises(tbx.NotFound, match="^No such table: T9$"):
        demo().database("INC").table("T9")


def test_a_damaged_database_raises_where_its_damage_is_read(damaged):
    data = tbx.open(damaged)  # the other databases of the data path still open
    with pytest.raises(tbx.DamagedDatabase, match="GAP.DEF"):
        data.database("GAP").tables
    with pytest.raises(tbx.DamagedDatabase, match="INC.GEO") as raised:
        data.database("INC").table(2).select()
    assert raised.value.code == tbx.ErrorCode.DAMAGED_DATABASE


def test_a_failed_write_leaves_the_file_it_would_replace(tmp_path):
    existing = tmp_path / "a.prn"
    existing.write_text("kept")
    with pytest.raises(tbx.SelectionTooLarge):
        demo().database("POP").table(1).select().write(existing, format="comma")
    assert existing.read_text() == "kept"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["a.prn"]


def test_bad_arguments_are_value_errors():
    selection = demo().database("INC").table(2).select("1:1", "01")
    for call in (lambda: selection.to_pandas(layout="tall"),
                 lambda: selection.write("a.txt"),
                 lambda: selection.write("a.wk1", format="wks"),
                 lambda: selection.write("a.csv", format="parquet-like"),
                 lambda: tbx.open(DEMO, language="de")):
        with pytest.raises(ValueError):
            call()

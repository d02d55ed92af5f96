"""The data frames of a selection against the comma-delimited file the command line writes of
the same selection: the values, N/A, the codes with their leading zeros and the labels, in
both languages, in either layout."""

import numpy as np
import pandas as pd
import pytest

import tbx
from conftest import DEMO, export, read_comma_file

# data path (None: the demo), database, table, chars, areas, language
CASES = [
    (None, "GAP", "T1", "all", "all", "en"),
    (None, "INC", "2", "1:1-4,11", "0*", "fr"),
    (None, "ZIP", "LL", "all", "010*,-01002", "en"),
    (None, "POP", "1", "1:1,2;3:*", "all", "en"),
    ("cases", "CAS", "T1", "all", "all", "fr"),
    ("cases", "CAS", "T1", "2:2;1:1,3", "0*,2", "en"),
    ("cases", "CAS", "T2", "all", "all", "en"),
    ("cases", "LST", "L1", "1,3", "all", "fr"),
]


@pytest.fixture(params=CASES, ids=lambda c: "-".join(c[1:4] + (c[5],)))
def case(request, cases, tmp_path):
    where, db, table, chars, areas, language = request.param
    data = DEMO if where is None else cases
    csv = export(data, db, table, chars, areas, "comma", tmp_path / "cells.csv", "--encoding",
                 "utf-8", "--text-lang", language, "--lang", language)
    selection = tbx.open(data, language).database(db).table(table).select(chars, areas)
    return selection, read_comma_file(csv)


def test_wide_frame_is_the_comma_file(case):
    selection, expected = case
    frame = selection.to_pandas()
    assert frame.index.name == "area_code"
    assert list(frame.index) == list(expected.index)
    assert list(frame.columns) == list(expected.columns)
    assert all(frame.dtypes == np.float64)
    np.testing.assert_allclose(frame.to_numpy(), expected.to_numpy(dtype=np.float64),
                               rtol=1e-13, equal_nan=True)


def test_long_frame_holds_the_same_cells_labelled_by_dimension(case):
    selection, expected = case
    long = selection.to_pandas(layout="long")
    dimensions = selection.dimensions
    names = [d.code for d in dimensions]
    assert list(long.columns) == (["area_code", "area_name"] +
                                  [c for n in names for c in (n, n + "_label")] +
                                  ["cell", "value"])
    assert long["value"].dtype == np.float64 and long["cell"].dtype == np.int32
    areas, cells = selection.counts
    assert len(long) == areas * cells
    assert list(long["area_code"].astype(str)[::cells]) == list(expected.index)
    assert [a.code for a in selection.areas] == list(expected.index)
    names_of = {a.code: a.name for a in selection.table.areas}
    assert all(long["area_name"].astype(str) == long["area_code"].astype(str).map(names_of))
    # each characteristic's labels, joined as a full label joins them, head its column
    joined = long[[n + "_label" for n in names]].astype(str).agg(" ∙ ".join, axis=1)
    assert list(joined[:cells]) == list(expected.columns)
    for d, name in zip(dimensions, names):
        numbers = {item.label: item.number for item in d.items}
        assert all(long[name] == long[name + "_label"].astype(str).map(numbers))
    np.testing.assert_allclose(long["value"].to_numpy(), expected.to_numpy().reshape(-1),
                               rtol=1e-13, equal_nan=True)


def test_cell_is_the_tables_own_cell_number(cases):
    # POP's cells run year, age, sex; marked year, sex, age they come in another order
    long = tbx.open(DEMO).database("POP").table(1).select("1:1,2;3:*").to_pandas("long")
    assert list(long.columns[2:8]) == ["YR", "YR_label", "SEX", "SEX_label", "AGE", "AGE_label"]
    assert list(long["cell"]) == list((long["YR"] - 1) * 38 + (long["AGE"] - 1) * 2 + long["SEX"])
    flat = tbx.open(cases).database("LST").table(1).select("1,3").to_pandas("long")
    assert list(flat["characteristic"]) == [1, 3, 1, 3]
    assert list(flat["cell"]) == [1, 3, 1, 3]


def test_not_available_is_nan_and_codes_keep_their_zeros(cases):
    frame = tbx.open(cases).database("CAS").table("T1").select().to_pandas()
    assert list(frame.index) == ["007", "010", "0100", "2"]
    assert np.isnan(frame.loc["007", "15 to 64 ∙ Men"])        # an empty value
    assert np.isnan(frame.loc["010", "65 and over ∙ Women"])   # a cell listed nowhere
    assert frame.loc["0100", "Under 15 ∙ Men"] == -7
    share = tbx.open(cases, "fr").database("CAS").table("T2").select().to_pandas()
    assert list(share.columns) == ["Hommes", "Femmes"]
    assert share.loc["007", "Hommes"] == pytest.approx(48.5)


def test_the_table_lists_its_dimensions_items_and_areas(cases):
    table = tbx.open(cases, "fr").database("cas").table("t1")
    assert [(d.code, d.title, len(d.items)) for d in table.dimensions] == [
        ("AGE", "Groupe d'âge", 3), ("SX", "Sexe", 2)]
    assert table.dimensions[0].items[1] == tbx.Item(2, "De 15 à 64 ans")
    assert table.areas[:3] == [tbx.Area("007", "Montréal"), tbx.Area("010", "Québec"),
                               tbx.Area("0100", "Trois-Rivières")]
    flat = tbx.open(cases).database("LST").table(1)
    assert [(d.code, [i.label for i in d.items]) for d in flat.dimensions] == [
        ("characteristic", ["Owned", "Rented", "Band housing"])]


def test_marks_as_a_dict_and_a_list_are_the_command_lines():
    table = tbx.open(DEMO).database("POP").table(1)
    by_text = table.select("1:1,2;3:*", "all").to_pandas()
    by_dict = table.select({"YR": [1, 2], 3: "*"}, ["all"]).to_pandas()
    pd.testing.assert_frame_equal(by_text, by_dict)


def test_the_data_path_lists_its_databases_and_tables():
    data = tbx.open(DEMO)
    assert [db.code for db in data.databases] == ["GAP", "INC", "POP", "ZIP"]
    inc = data.database("inc")
    assert inc.title == "U.S. households by income group, ACS 2013 (3-year)"
    assert [(t.number, t.code, t.title) for t in inc.tables] == [
        (1, "T1", "Share of households (%)"), (2, "T2", "Households")]
    assert tbx.open(DEMO, language="fr").database("INC").table(2).title == "Ménages"

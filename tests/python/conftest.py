"""What the tests of the tbx package share: the build's programs (TBX_BUILD names the build
folder, as ctest sets it), the demo data, data paths packed with tbx-pack for the cases the
demo lacks, and the command line's exports to compare with."""

import subprocess

import pandas as pd
import pytest

from packing import BUILD, ROOT, copy_database, pack, pack_large

DEMO = ROOT / "data" / "demo"
TBX = BUILD / "tbx"


def run_tbx(*args, status=0):
    """The command line, which must end with that exit status."""
    done = subprocess.run([str(TBX), *map(str, args)], capture_output=True, text=True)
    assert done.returncode == status, f"tbx {' '.join(map(str, args))}: {done.stderr}"
    return done.stdout


def export(data, db, table, chars, areas, fmt, out, *extra):
    run_tbx("export", "--data", data, "--db", db, "--table", table, "--chars", chars,
            "--areas", areas, "--format", fmt, "--out", out, *extra)
    return out


def read_comma_file(path):
    """A UTF-8 comma-delimited export, headed by its labels: the codes as text, N/A as NaN."""
    frame = pd.read_csv(path, dtype={"Code": str}, na_values=["@NA"], keep_default_na=False,
                        encoding="utf-8", index_col="Code")
    frame.index = frame.index.str.rstrip()
    return frame


# Codes with leading zeros, accented names, N/A cells (an empty value, and a cell listed
# nowhere) and accented labels in French.
CASES_DESCRIPTION = """database,CAS,Cases of the tests,Cas des essais
areas,areas.csv
dimension,AGE,ages.csv,Age group,Groupe d'âge
dimension,SX,sexes.csv,Sex,Sexe
table,T1,people.csv,1,People,Personnes,AGE,SX
table,T2,share.csv,0.1,Share,Part,SX
"""
CASES_FILES = {
    "areas.csv": "code,name\n007,Montréal\n010,Québec\n0100,Trois-Rivières\n2,Lévis\n",
    "ages.csv": "item,english,french\n1,Under 15,Moins de 15 ans\n2,15 to 64,De 15 à 64 ans\n"
                "3,65 and over,65 ans et plus\n",
    "sexes.csv": "item,english,french\n1,Men,Hommes\n2,Women,Femmes\n",
    "people.csv": "area,age,sex,people\n"
                  "007,1,1,81000\n007,1,2,77500\n007,2,1,\n007,2,2,120\n007,3,1,5\n007,3,2,6\n"
                  "010,1,1,1\n010,1,2,2\n010,2,1,3\n010,2,2,4\n010,3,1,5\n"
                  "0100,1,1,-7\n0100,2,2,1000000\n"
                  "2,1,1,0\n2,3,2,42\n",
    "share.csv": "area,sex,share\n007,1,48.5\n007,2,51.5\n010,1,50.2\n010,2,\n0100,1,0.1\n",
}
FLAT_DESCRIPTION = """database,LST,A list of characteristics,Une liste de caractéristiques
areas,areas.csv
list,L1,values.csv,1,Dwellings,Logements,items.csv
"""
FLAT_FILES = {
    "areas.csv": "code,name\n01,Terre-Neuve-et-Labrador\n02,Nouvelle-Écosse\n",
    "items.csv": "item,english,french\n1,Owned,Possédés\n2,Rented,Loués\n3,Band housing,"
                 "Logements de bande\n",
    "values.csv": "area,item,value\n01,1,35000\n01,2,\n01,3,12\n02,1,250000\n02,2,90000\n",
}


@pytest.fixture(scope="session")
def cases(tmp_path_factory):
    """A data path of two packed databases: CAS (dimensions) and LST (a flat list)."""
    folder = tmp_path_factory.mktemp("cases")
    pack(folder, CASES_DESCRIPTION, CASES_FILES)
    pack(folder, FLAT_DESCRIPTION, FLAT_FILES)
    return folder


def damage(folder, name):
    """A database file of folder cut to its first 100 bytes."""
    path = folder / name
    path.write_bytes(path.read_bytes()[:100])


@pytest.fixture(scope="session")
def damaged(tmp_path_factory):
    """A data path of INC with its geography cut short (its definition reads), and of GAP
    with its definition cut short."""
    folder = tmp_path_factory.mktemp("damaged")
    copy_database(DEMO, "INC", folder)
    copy_database(DEMO, "GAP", folder)
    damage(folder, "INC.GEO")
    damage(folder, "GAP.DEF")
    return folder


@pytest.fixture(scope="session")
def large(tmp_path_factory):
    """A data path of one table of 8,000 areas by 255 cells, long enough to read that two
    reads in threads are seen side by side."""
    return pack_large(tmp_path_factory.mktemp("large"), areas=8000, cells=255)

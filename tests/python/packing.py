"""Databases made for the tests and the benchmark: packed by the build's tbx-pack, or copied
from another data path under a code of their own."""

import os
import shutil
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("TBX_BUILD", ROOT / "build"))
TBX_PACK = BUILD / "tbx-pack"


def pack(folder, description, files):
    """A database packed by tbx-pack into folder from its description and CSV files."""
    source = folder / "source"
    source.mkdir(parents=True, exist_ok=True)
    (source / "description.txt").write_text(description, encoding="utf-8")
    for name, text in files.items():
        (source / name).write_text(text, encoding="utf-8")
    done = subprocess.run([str(TBX_PACK), str(source / "description.txt"), str(folder)],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    shutil.rmtree(source)
    return folder


def copy_database(source, code, folder, new_code=None):
    """The files of a database copied into folder, under another code when one is given."""
    folder.mkdir(parents=True, exist_ok=True)
    new_code = new_code or code
    for path in source.iterdir():
        if path.name.upper().startswith(code):
            shutil.copy(path, folder / (new_code + path.name[len(code):]))
    definition = folder / f"{new_code}.DEF"
    lines = definition.read_bytes().split(b"\n")
    lines[1] = lines[1].replace(f'"{code}"'.encode(), f'"{new_code}"'.encode(), 1)
    definition.write_bytes(b"\n".join(lines))
    return folder


def pack_large(folder, areas, cells):
    """One table BIG T1 of areas by cells, every cell a whole number, the codes of five
    digits."""
    values = "".join(f"{a:05d},{c},{(a * cells + c) % 100003}\n"
                     for a in range(areas) for c in range(1, cells + 1))
    return pack(folder, "database,BIG,Large table,Grand tableau\nareas,areas.csv\n"
                        "dimension,C,items.csv,Cell,Case\ntable,T1,values.csv,1,Values,Valeurs,C\n",
                {"areas.csv": "code,name\n" + "".join(f"{a:05d},Area {a}\n" for a in range(areas)),
                 "items.csv": "item,english,french\n" + "".join(
                     f"{c},Item {c},Article {c}\n" for c in range(1, cells + 1)),
                 "values.csv": "area,item,value\n" + values})

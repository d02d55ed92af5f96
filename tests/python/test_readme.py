"""The README's example of the package, run on the demo data as it stands there."""

import re

from conftest import DEMO, ROOT


def test_the_readme_example_runs(tmp_path, monkeypatch):
    readme = (ROOT / "README.md").read_text(encoding="utf-8")
    section = readme[readme.index("## Using TBX from Python"):]
    example = re.search(r"```python\n(.*?)```", section, re.S).group(1)
    monkeypatch.chdir(tmp_path)
    names = {}
    exec(example.replace('"data/demo"', repr(str(DEMO))), names)
    assert list(names["wide"].index) == ["02", "04", "05", "06", "08", "09"]
    assert list(names["long"].columns) == ["area_code", "area_name", "GRP", "GRP_label", "cell",
                                           "value"]
    assert (tmp_path / "households.xlsx").exists()

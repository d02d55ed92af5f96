"""The data frames of a selection, made from the cells the extension module read: the values
in one float64 buffer of the final size, given to pandas as it is, and every text column of
the long layout a categorical whose codes are tiled out of one code per area or per
characteristic, so that no cell becomes a Python object."""

import numpy as np
import pandas as pd

def wide_frame(cells):
    """One row per area (the area code as a string index), one column per characteristic
    named by its full label."""
    index = pd.Index([code for code, _ in cells["areas"]], dtype=object, name="area_code")
    return pd.DataFrame(cells["values"], index=index, columns=list(cells["labels"]), copy=False)


def _codes_dtype(categories):
    """The integer type pandas keeps a categorical's codes in for that many categories."""
    for dtype in (np.int8, np.int16, np.int32):
        if categories < np.iinfo(dtype).max:
            return dtype
    return np.int64


def _categorical(texts, expand):
    """A categorical of the texts (one per area or per characteristic), each expanded by
    expand (np.repeat or np.tile) into its rows."""
    codes, categories = pd.factorize(np.asarray(texts, dtype=object))
    small = codes.astype(_codes_dtype(len(categories)), copy=False)
    return pd.Categorical.from_codes(expand(small), categories=pd.Index(categories, dtype=object))


def long_frame(cells):
    """One row per area and characteristic: area_code, area_name, an item-number column and a
    label column per dimension (in the order the cells run), cell (the table's own cell
    number) and value."""
    areas = len(cells["areas"])
    per_area = cells["values"].shape[1]
    dimensions = cells["dimensions"]

    def per_row(array):
        return np.repeat(array, per_area)

    def per_cell(array):
        return np.tile(array, areas)

    columns = {
        "area_code": _categorical([code for code, _ in cells["areas"]], per_row),
        "area_name": _categorical([name for _, name in cells["areas"]], per_row),
    }
    sizes = [len(d["items"]) for d in dimensions]
    position = np.arange(per_area)
    for k, dimension in enumerate(dimensions):
        name = dimension["column"]  # the dimension's code, with "_dim" where it is taken
        item = position // int(np.prod(sizes[k + 1:], dtype=np.int64)) % sizes[k]
        numbers = np.array([number for number, _ in dimension["items"]], dtype=np.int32)
        labels = [label for _, label in dimension["items"]]
        columns[name] = per_cell(numbers[item])
        columns[name + "_label"] = _categorical([labels[i] for i in item], per_cell)
    columns["cell"] = per_cell(cells["cells"])
    columns["value"] = cells["values"].reshape(-1)
    return pd.DataFrame(columns, copy=False)

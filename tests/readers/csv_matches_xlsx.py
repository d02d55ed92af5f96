#!/usr/bin/env python3
"""Reads the CSV for data tools with pandas's defaults and the workbook of the same selection
with pandas (its header row found by its "Code"), and says whether they hold the same table:
the same column labels after the code and name, the same codes (as text), names and values,
blank cells in the same places. Prints "same", or what differs and exits 1.
Usage: python3 csv_matches_xlsx.py FILE.csv FILE.xlsx"""
import sys

import pandas


def workbook(path):
    raw = pandas.read_excel(path, sheet_name=0, header=None)
    header = next(i for i, row in raw.iterrows() if row[0] == "Code")
    return pandas.read_excel(path, sheet_name=0, header=header)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: python3 csv_matches_xlsx.py FILE.csv FILE.xlsx\n")
        return 2
    csv = pandas.read_csv(sys.argv[1])
    book = workbook(sys.argv[2])
    if list(csv.columns[:2]) != ["code", "name"]:
        print("the CSV's first columns are", list(csv.columns[:2]))
        return 1
    book.columns = ["code", "name"] + list(book.columns[2:])
    # a code of digits alone reads as a number from the CSV, and is text in the workbook
    csv["code"] = csv["code"].astype(str)
    book["code"] = book["code"].astype(str)
    try:
        pandas.testing.assert_frame_equal(csv, book, check_dtype=False, check_exact=True)
    except AssertionError as difference:
        print(difference)
        print(csv.to_string())
        print(book.to_string())
        return 1
    print("same")
    return 0


if __name__ == "__main__":
    sys.exit(main())

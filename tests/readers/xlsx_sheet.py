#!/usr/bin/env python3
"""Prints one sheet of a workbook as CSV lines, read by openpyxl: an outside reader for the
workbooks the program writes.
  sheets,NAME...             the workbook's sheets, in order
  document,TITLE,SUBJECT     the workbook's properties
  freeze,CELL                the sheet's frozen panes ("" for none)
  filter,RANGE               the sheet's autofilter ("" for none)
  width,WIDTH...             the widths of columns A, B, ... up to the last one used
  row,CELL...                each row: n:NUMBER, s:TEXT, or "" for an empty cell
  style,CELL...              each row again: b when bold, then | and the number format
Usage: python3 xlsx_sheet.py FILE SHEET_NUMBER (from 1)"""
import csv
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def typed(value):
    if value is None:
        return ""
    if isinstance(value, (int, float)):
        return "n:" + repr(float(value))
    return "s:" + str(value)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: python3 xlsx_sheet.py FILE SHEET_NUMBER\n")
        return 2
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book.worksheets[int(sys.argv[2]) - 1]
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["sheets"] + book.sheetnames)
    out.writerow(["document", book.properties.title or "", book.properties.subject or ""])
    out.writerow(["freeze", sheet.freeze_panes or ""])
    out.writerow(["filter", sheet.auto_filter.ref or ""])
    out.writerow(["width"] + [sheet.column_dimensions[get_column_letter(c)].width
                              for c in range(1, sheet.max_column + 1)])
    for row in sheet.iter_rows():
        out.writerow(["row"] + [typed(cell.value) for cell in row])
    for row in sheet.iter_rows():
        out.writerow(["style"] + [("b" if cell.font.b else "") + "|" + cell.number_format
                                  for cell in row])
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes a bank from its CSV source as a teacher would in Python.

    write-bank.py python3-dbf|pyshp grammar|types|antonyms IN.csv OUT.dbf

python3-dbf writes dBase III in CP1252 (language driver 0x03), a long
explanation as a memo field; pyshp writes UTF-8 and names no code page, and
cuts a text at its field's width.
"""
import csv
import os
import sys

writer, kind, source, out = sys.argv[1:5]
with open(source, encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f))
header, rows = rows[0], rows[1:]


def column(name):
    return [r[header.index(name)] for r in rows]


def number(v):
    return int(v) if v else None


def flag(v):
    return v == "True"


def text(v):
    return v


# Each kind's fields in the order written: (name, dbf type, width, conversion).
LAYOUTS = {
    "grammar": [("NUMBER_SET", "N", 6, number), ("SENTENCE", "C", 254, text), ("CORRECT", "L", 1, flag),
                ("ERROR_TYPE", "C", 80, text), ("LINK", "N", 6, number)],
    "types": [("TYPE", "C", 80, text), ("EXPLAIN", "M" if writer == "python3-dbf" else "C", 254, text),
              ("NOTE", "C", 254, text)],
    "antonyms": [("REC_NUM", "N", 6, number), ("WORD", "C", 50, text), ("ANTONYM", "C", 50, text)],
}
layout = LAYOUTS[kind]
values = list(zip(*[[convert(v) for v in column(name)] for name, _, _, convert in layout]))

if writer == "python3-dbf":
    import dbf

    fields = "; ".join(f"{n} M" if t == "M" else (f"{n} L" if t == "L" else f"{n} {t}({w}{',0' if t == 'N' else ''})")
                     for n, t, w, _ in layout)
    table = dbf.Table(out, fields, dbf_type="db3", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    for v in values:
        table.append(v)
    table.close()
elif writer == "pyshp":
    import shapefile

    target = os.path.splitext(out)[0]
    w = shapefile.Writer(target, shapeType=shapefile.NULL, encoding="utf-8")
    for name, t, width, _ in layout:
        w.field(name, t, 1 if t == "L" else width, 0)
    for v in values:
        w.null()
        w.record(*v)
    w.close()
    for ext in (".shp", ".shx"):
        os.remove(target + ext)
else:
    sys.exit(f"unknown writer {writer}")

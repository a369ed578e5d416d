#!/usr/bin/env python3
"""Cross-checks the bank files against two independent dBase libraries.

  crosscheck.py read FILE.dbf   print FILE.dbf as CSV, read with dbfread
  crosscheck.py write DIR       write foreign-*.dbf with the dbf module, and
                                beside each the CSV its records should dump as

Values are written as lexiquant-bank dump writes them: texts without trailing
blanks, plain decimal numbers, True/False (empty when unset), dates as
YYYY-MM-DD, LF line ends.
"""
import csv
import datetime
import decimal
import io
import os
import sys
import warnings

warnings.simplefilter("ignore")


def text(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "True" if value else "False"
    if isinstance(value, (int, float, decimal.Decimal)):
        d = decimal.Decimal(str(value)).normalize()
        s = format(d, "f")
        return "0" if s in ("-0", "0") else s
    if isinstance(value, datetime.date):
        return value.isoformat()
    return str(value).rstrip(" \0")


def csv_text(header, rows):
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(header)
    for row in rows:
        w.writerow([text(v) for v in row])
    return out.getvalue()


def read(path):
    import dbfread
    table = dbfread.DBF(path, char_decode_errors="strict")
    rows = [[rec[name] for name in table.field_names] for rec in table]
    sys.stdout.write(csv_text(table.field_names, rows))


def write(folder):
    import dbf
    layout = "NAME C(12); NUM N(5,0); PRICE N(8,2); FLAG L; BORN D"
    records = [
        ("M\u00fcller", 17, 3.5, True, datetime.date(1999, 12, 31)),
        ("gone", 1, 1.0, False, None),  # deleted below
        ("zero", 0, -2.25, None, None),
        ("\u00e9t\u00e9", 99999, 0.0, False, datetime.date(2024, 2, 29)),
    ]
    for page in ("cp437", "cp850", "cp1252"):
        path = os.path.join(folder, "foreign-%s.dbf" % page)
        if os.path.exists(path):
            os.remove(path)
        table = dbf.Table(path, layout, dbf_type="db3", codepage=page)
        table.open(dbf.READ_WRITE)
        for r in records:
            table.append(r)
        dbf.delete(table[1])
        table.close()
        # What the writer itself reads back is what a dump must show.
        table = dbf.Table(path)
        table.open(dbf.READ_ONLY)
        names = [n.upper() for n in dbf.field_names(table)]
        rows = [list(rec) for rec in table if not dbf.is_deleted(rec)]
        table.close()
        with open(path[:-4] + ".csv", "w", encoding="utf-8", newline="") as f:
            f.write(csv_text(names, rows))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "read":
        read(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "write":
        write(sys.argv[2])
    else:
        sys.exit(__doc__)

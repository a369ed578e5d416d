#!/usr/bin/env bash
# Writes the banks in this folder with the tools teachers have: LibreOffice
# headless (Calc's "Save as dBase"), GDAL's ogr2ogr and Debian's python3-dbf,
# each from one of the CSV sources here. The results are committed, because
# LibreOffice takes seconds per file; tst_writers reads every one and
# expected.txt says what each must give. Run it from anywhere:
#   bash tests/tools/writers/make-fixtures.sh
# Needs: libreoffice-calc-nogui libreoffice-base-drivers gdal-bin python3-dbf
set -euo pipefail
cd "$(dirname "$0")"
python=${PYTHON:-/usr/bin/python3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -f -- lo-*.dbf ogr-*.dbf ogr-*.cpg py-*.dbf

# LibreOffice: CSV in as UTF-8 (76), then "Save as dBase". By default it
# writes UTF-8 and leaves the language driver byte at 0. Column formats 2
# (text) keep an empty LINK empty: as a number it would be written 0.
# $1 source, $2 output, $3 the dBase filter's character set ("" = default),
# $4 the CSV column formats
lo() {
  local src=$1 out=$2 charset=$3 columns=$4
  local filter=dBase
  [ -n "$charset" ] && filter="dBase:$charset"
  HOME="$work/home" soffice --headless --norestore --infilter="CSV:44,34,76,1,$columns" \
    --convert-to "dbf:$filter" --outdir "$work/lo" "$src" >/dev/null 2>&1
  mv "$work/lo/${src%.csv}.dbf" "$out"
}
lo grammar.csv lo-grammar.dbf "" "5/2"
lo grammar-moved.csv lo-grammar-moved.dbf "" "2/2"
lo types.csv lo-types.dbf "" ""
lo antonyms.csv lo-antonyms.dbf "" ""
# Western Europe (Windows-1252): still driver 0, so nothing names the page.
lo grammar.csv lo-grammar-1252.dbf ANSI "5/2"

# ogr2ogr: every column text of 80 characters in ISO-8859-1 (driver 0x57)
# unless told to guess types; -lco ENCODING=UTF-8 writes a .cpg file.
# $1 source, $2 output name without .dbf, then ogr2ogr's options
ogr() {
  local src=$1 out=$2
  shift 2
  rm -rf "$work/ogr"
  ogr2ogr -f "ESRI Shapefile" "$@" "$work/ogr" "$src"
  local base=${src%.csv}
  mv "$work/ogr/$base.dbf" "$out.dbf"
  if [ -f "$work/ogr/$base.cpg" ]; then mv "$work/ogr/$base.cpg" "$out.cpg"; fi
}
ogr grammar.csv ogr-grammar
ogr grammar.csv ogr-grammar-typed -oo AUTODETECT_TYPE=YES -lco ENCODING=UTF-8
ogr grammar-moved.csv ogr-grammar-moved-typed -oo AUTODETECT_TYPE=YES
ogr types.csv ogr-types
ogr antonyms.csv ogr-antonyms -oo AUTODETECT_TYPE=YES -lco ENCODING=UTF-8

# python3-dbf: the layout as the script names it, in CP1252 (driver 0x03).
"$python" - <<'PY'
import csv, dbf

def write(src, out, layout, convert):
    with open(src, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    table = dbf.Table(out, layout, dbf_type="db3", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    for row in rows[1:]:
        table.append(tuple(c(v) for c, v in zip(convert, row)))
    table.close()

num = lambda v: int(v) if v else None
flag = lambda v: v == "True"
text = lambda v: v
write("grammar.csv", "py-grammar.dbf",
      "NUMBER_SET N(6,0); SENTENCE C(254); CORRECT L; ERROR_TYPE C(80); LINK N(6,0)",
      [num, text, flag, text, num])
write("grammar-moved.csv", "py-grammar-moved.dbf",
      "ID N(6,0); LINK N(6,0); SENTENCE C(254); TYPE C(80); CORRECT L; NUMBER_SET N(6,0)",
      [num, num, text, text, flag, num])
write("types.csv", "py-types.dbf", "TYPE C(80); NOTE C(254); EXPLAIN C(254)", [text, text, text])
write("antonyms.csv", "py-antonyms.dbf", "rec_num N(6,0); word C(60); antonym C(60)", [num, text, text])
PY
ls -l -- *.dbf *.cpg

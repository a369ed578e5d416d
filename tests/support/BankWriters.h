#pragma once
// Banks written by the programs teachers have, run here for real: LibreOffice
// headless, GDAL's ogr2ogr, python3-dbf and pyshp.
#include <QString>
#include <QStringList>

namespace lqtest {

// The writers, by the names the tests use:
//   lo-utf8        soffice --convert-to dbf:dBase:UTF8 (a long text as a memo)
//   lo-ansi        soffice --convert-to dbf:dBase:ANSI, with a .cpg naming 1252
//   lo-ansi-nocpg  the same without the .cpg
//   ogr-utf8       ogr2ogr -oo AUTODETECT_TYPE=YES -lco ENCODING=UTF-8
//   ogr-cp1252     ogr2ogr -oo AUTODETECT_TYPE=YES -lco ENCODING=CP1252
//   ogr-default    ogr2ogr -oo AUTODETECT_TYPE=YES (its ISO-8859-1)
//   python3-dbf    dBase III in CP1252, a long explanation as a memo
//   pyshp          UTF-8, no code page named
// Why `writer` cannot run here ("ogr2ogr is not installed"), or empty.
QString WriterMissing(const QString& writer);

// Writes the three tables of a bank, from the CSV sources grammar.csv,
// types.csv and antonyms.csv of `sources` (each "<prefix>-<kind>.csv"), into
// `out` under the names the program opens: TESTFILE.dbf, TYPE.dbf and
// Ant.dbf, each with the .dbt or .cpg file the writer made beside it, named
// in another case as a teacher's renaming leaves it (testfile.cpg, Type.dbt).
// Empty on success, else what went wrong.
QString WriteBank(const QString& writer, const QString& sources, const QString& prefix, const QString& out);

} // namespace lqtest

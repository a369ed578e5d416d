#pragma once
// CSV as the programs that read it see it: a plain RFC 4180 reader, and
// LibreOffice Calc itself, headless.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lqtest {

// The records of a CSV text (commas, double quotes, CRLF or LF).
QList<QStringList> ParseCsv(const QByteArray& csv);

// One cell as Calc read it.
struct SheetCell {
  QString text;    // as shown
  QString formula; // empty unless Calc made the cell a formula
  QString type;    // Calc's value type: "string", "float", ...
};

// Whether LibreOffice (soffice) is installed.
bool HaveSpreadsheet();

// The CSV file (UTF-8, commas, double quotes) as Calc opens it, with its
// import's own default of evaluating formulas, in a profile of its own.
// Empty, with `fault` set, when Calc did not run.
QList<QList<SheetCell>> OpenInSpreadsheet(const QString& csvPath, QString* fault);

} // namespace lqtest

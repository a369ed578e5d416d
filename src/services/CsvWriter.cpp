/*
 * Builds CSV text one field at a time: CsvLine matches values to kinds by position, and CsvField
 * first disarms formulas, then quotes where needed.
 */
#include "services/CsvWriter.h"

#include <QRegularExpression>

namespace lq {

namespace {

bool plainNumber(const QString& s) {
  // Accepts -3.5 and 1e-7, but not +5 or .5, so a Number cell holding +5 is treated as text.
  static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
  return number.match(s).hasMatch();
}

bool startsFormula(const QString& s) {
  if (s.isEmpty())
    return false;
  const QChar c = s[0];
  return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') ||
         c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

} // namespace

QString CsvField(const QString& value, CsvCell kind) {
  QString s = value;
  // Done before quoting, so the apostrophe lands inside the quotes: =A1,B1 becomes "'=A1,B1". A -3
  // stays bare as Number and becomes '-3 as Text.
  if (startsFormula(s) && !(kind == CsvCell::Number && plainNumber(s)))
    s.prepend(QLatin1Char('\''));
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
      !s.contains(QLatin1Char('\r')))
    return s;
  // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too.
  s.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

QString CsvLine(const QStringList& values, const std::vector<CsvCell>& kinds) {
  QString line;
  for (qsizetype i = 0; i < values.size(); ++i) {
    if (i)
      line += QLatin1Char(',');
    line += CsvField(values[i], size_t(i) < kinds.size() ? kinds[size_t(i)] : CsvCell::Text);
  }
  return line;
}

} // namespace lq

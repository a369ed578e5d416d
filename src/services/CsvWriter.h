#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// The one CSV writer of the program and its tools: fields quoted as
// RFC 4180 asks, and text that a spreadsheet would run as a formula kept
// as text.
namespace lq {

// What a column holds, which decides how its cells are written.
enum class CsvCell {
  Text,   // words from a bank or a file, never read as a formula
  Number, // a figure the program wrote: as it is, a minus sign too
};

// One field. Text beginning with = + - @, a tab or a carriage return gets
// a leading apostrophe, as OWASP advises, so that no spreadsheet runs it;
// a Number cell that is not a plain number is text.
QString CsvField(const QString& value, CsvCell kind = CsvCell::Text);

// The fields joined by commas, without the line's end; a field without a
// kind is text.
QString CsvLine(const QStringList& values, const std::vector<CsvCell>& kinds = {});

} // namespace lq

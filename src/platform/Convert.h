#pragma once
#include <QString>

#include <stdexcept>

namespace lq {

class ConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Leading blanks skipped, then an optional sign and decimal digits, or "$" and
// hexadecimal digits. Anything else (empty, trailing blanks, out of range)
// throws ConvertError with "'TEXT' is not a valid integer value".
qint32 StrToInt(const QString& text);
// The same, for a 16-bit integer: a value out of its range throws too.
qint16 StrToInt16(const QString& text);

// Right-aligned in `width` characters, never cut: (7, 2) gives " 7".
QString IntToStrWidth(qint64 value, int width);

} // namespace lq

/*
 * Parses text into 32-bit and 16-bit integers, throwing ConvertError for whatever does not fit the
 * grammar or the range, and pads numbers to a width. The 16-bit parser goes through the 32-bit one
 * and narrows after a range check of its own.
 */
#include "platform/Convert.h"

namespace lq {

qint32 StrToInt(const QString& text) {
  auto fail = [&text]() -> qint32 {
    throw ConvertError(("'" + text + "' is not a valid integer value").toStdString());
  };
  int i = 0;
  const int n = int(text.size());
  while (i < n && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const bool hex = i < n && text[i] == '$';
  if (hex)
    ++i;
  // A lone sign or "$" fails here, as empty text does.
  if (i == n)
    return fail();
  quint64 value = 0;
  // Hexadecimal may fill all 32 bits ("$FFFFFFFF" is -1); decimal must fit.
  const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  for (; i < n; ++i) {
    const QChar c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c.unicode() - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c.unicode() - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c.unicode() - 'A' + 10;
    else
      return fail();
    value = value * (hex ? 16 : 10) + quint64(digit);
    // Tested after each digit, so the 64-bit value cannot wrap, however long the text.
    if (value > limit)
      return fail();
  }
  // The bits become signed before the minus applies: "-$FFFFFFFF" gives 1.
  const qint64 v = hex ? qint64(qint32(quint32(value))) : qint64(value);
  return qint32(negative ? -v : v);
}

qint16 StrToInt16(const QString& text) {
  const qint32 v = StrToInt(text);
  if (v < -32768 || v > 32767)
    throw ConvertError(("'" + text + "' is not a valid integer value").toStdString());
  return qint16(v);
}

QString IntToStrWidth(qint64 value, int width) {
  return QString::number(value).rightJustified(width, ' ', false);
}

} // namespace lq

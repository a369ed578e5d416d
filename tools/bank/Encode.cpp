/*
 * Turns UTF-8 text into CP1252, one byte for each character, and throws a BankError for malformed
 * input or a character that CP1252 lacks.
 */
#include "bank/Kinds.h"

#include "bank/Csv.h"

#include <cstdio>

namespace lq::bank {

std::string ToCp1252(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const long c = dbf::NextUtf8(utf8, pos);
    // Tested before the cast below, which would turn a negative result into a large code.
    if (c < 0)
      throw BankError("the text is not valid UTF-8");
    const int b = dbf::Encode(dbf::CodePage::Cp1252, static_cast<char32_t>(c));
    if (b < 0) {
      std::string shown;
      dbf::AppendUtf8(shown, static_cast<char32_t>(c));
      char code[24];
      std::snprintf(code, sizeof code, "U+%04lX", c);
      throw BankError("the character " + shown + " (" + code + ") cannot be written in CP1252");
    }
    out.push_back(static_cast<char>(b));
  }
  return out;
}

} // namespace lq::bank

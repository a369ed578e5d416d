/*
 * Holds the fixed list of banks the tool can build, with lookups by name, and the tests on keys
 * and characters that cell values must pass. The names, roles and widths in the list decide how a
 * cell is checked and stored.
 */
#include "bank/Kinds.h"

#include "bank/Csv.h"

#include <cstdio>

namespace lq::bank {

const std::vector<Kind>& Kinds() {
  // Built on the first call and never changed, so the pointers FindKind returns stay valid.
  static const std::vector<Kind> kinds = {
      {"grammar",
       "TESTFILE.dbf",
       {{"NUMBER_SET", Role::Key, 6, true},
        {"SENTENCE", Role::Text, 254, true},
        {"CORRECT", Role::Flag, 1, true},
        {"ERROR_TYPE", Role::Text, 80, false},
        {"LINK", Role::Link, 6, false}},
       639},
      {"types",
       "TYPE.dbf",
       {{"TYPE", Role::TextKey, 80, true}, {"EXPLAIN", Role::Text, 254, true}, {"NOTE", Role::Text, 254, false}},
       -1},
      {"antonyms",
       "Ant.dbf",
       {{"WORD", Role::Text, 60, false}, {"ANTONYM", Role::Text, 60, false}, {"REC_NUM", Role::Key, 6, true}},
       281},
      {"synonyms",
       "Syn.dbf",
       {{"WORD", Role::Text, 60, false}, {"SYNONYM", Role::Text, 60, false}, {"REC_NUM", Role::Key, 6, true}},
       346},
  };
  return kinds;
}

// The name must match exactly, letter case included; an unknown one gives null.
const Kind* FindKind(std::string_view name) {
  for (const Kind& k : Kinds())
    if (name == k.name)
      return &k;
  return nullptr;
}

std::string KindNames() {
  std::string out;
  for (const Kind& k : Kinds())
    out += (out.empty() ? "" : ", ") + std::string(k.name);
  return out;
}

// Gives -1 for a text that is not a plain key, a value no digits can produce. At most nine digits
// keep v within a 32-bit long. "0" is a key, "07" is not.
long PlainKey(std::string_view text) {
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
    return -1;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return -1;
    // "407" goes 4, 40, 407.
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string ToCp1252(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const long c = dbf::NextUtf8(utf8, pos);
    if (c < 0)
      throw BankError("the text is not valid UTF-8");
    const int b = dbf::Encode(dbf::CodePage::Cp1252, static_cast<char32_t>(c));
    // CP1252 has no "ł", for instance, so the message shows it with its code, U+0142.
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

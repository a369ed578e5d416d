#pragma once
#include "services/dbf/Dbf.h"
#include "services/dbf/Layout.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lq::bank {

// A fault in an input or a bank, already worded for the person who wrote it.
class BankError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class Role {
  Key,      // the plain decimal key: numeric field
  TextKey,  // a text key: character field
  Text,     // character field
  Flag,     // logical field
  Link,     // a plain decimal key of the same table, or empty
  KeyPart,  // character field; the key is every KeyPart column together
  KeyList,  // plain decimal keys of the same table separated by blanks, or empty
};

struct Column {
  const char* name; // the dBase field name and the CSV column name
  Role role;
  std::size_t width;
  bool required; // build refuses an empty value
  // A column a CSV may leave out; the table then has no such field.
  bool optional = false;
};

struct Kind {
  const char* name;
  const char* table; // the file the program opens
  std::vector<Column> columns;
};

const std::vector<Kind>& Kinds();
// The fields the program looks for in a bank of this kind.
const dbf::Shape& ShapeOf(const Kind& kind);
const Kind* FindKind(std::string_view name);
// The parts of speech a word list's POS may name.
bool IsPartOfSpeech(std::string_view text);
std::string KindNames(); // "grammar, types, antonyms, synonyms, gloss"

// The whole number that a plain decimal key text stands for ("0", "17", no
// sign, blanks or leading zeros), or -1.
long PlainKey(std::string_view text);

// Among five choices, an antonym that is its word with a negating affix put
// on or taken off (possible/impossible, unlock/lock), or that shares a stem
// with it through -ful and -less (careful/careless), is found by its spelling
// alone. The affix ("im-", "un-", "-ful/-less"), or empty when there is none.
// Letters compare without regard to case.
std::string NegatingAffix(std::string_view word, std::string_view answer);

} // namespace lq::bank

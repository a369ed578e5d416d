#pragma once
#include "services/dbf/Dbf.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lq::dbf {

// What a bank's field must hold, and so which field types can hold it.
enum class Need {
  Key,     // the record key, a whole number: numeric, float or character
  TextKey, // a text key: character
  Text,    // character
  Flag,    // true or false: logical, or a one-character character or numeric
           // field holding T/F, Y/N or 1/0
  Link,    // a key of the same table, or empty: numeric, float or character
  KeyList, // keys of the same table, separated by blanks or commas: character,
           // or numeric for a single key
};

struct Slot {
  // The names the field may carry, matched without regard to case; the
  // first is the one messages use.
  std::vector<std::string_view> names;
  Need need;
  // A field a bank may leave out: found by name only, never by its place.
  bool optional = false;
};

// The fields of one kind of bank, in the order the program addresses them
// (its positions 0, 1, 2 ...).
struct Shape {
  const char* what;  // "sentence bank", as messages name the table
  std::vector<Slot> fields;
};

const Shape& SentenceShape(); // TESTFILE: NUMBER_SET, SENTENCE, CORRECT, ERROR_TYPE, LINK
const Shape& TypeShape();     // TYPE: TYPE, EXPLAIN, NOTE
const Shape& AntonymShape();  // Ant.dbf: WORD, ANTONYM, REC_NUM [, AVOID, POS]
const Shape& SynonymShape();  // Syn.dbf: WORD, SYNONYM, REC_NUM [, AVOID, POS]
const Shape& GlossShape();    // Gloss.dbf: WORD, PARTNER, POS, DEFINITION, EXAMPLE (only WORD and DEFINITION needed)

// The word lists' optional fields, by their place in the shape.
inline constexpr std::size_t kAvoidSlot = 3; // keys never offered beside this record
inline constexpr std::size_t kPosSlot = 4;   // part of speech: n, v, adj or adv

// Where each field of a shape is in one file, checked when the file opens.
// A field is found by name, in any order, extra fields ignored. A field that
// no column names is taken from its place in the shape's order, as the
// program has always read it, unless another field's name claims that
// column; keys are found by name only. The kinds are checked, and so is every
// value of a flag kept in a character or numeric field. Any misfit is a
// DatabaseError naming the field (and the row) and what to do.
class Layout {
public:
  Layout(const File& file, const Shape& shape);

  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

  std::size_t size() const { return fields_.size(); }
  // False for an optional field the file does not have; it reads empty.
  bool Has(std::size_t slot) const { return fields_.at(slot) != kAbsent; }
  // The file's field for the shape's position `slot`.
  std::size_t FieldOf(std::size_t slot) const { return fields_.at(slot); }
  Need NeedOf(std::size_t slot) const { return shape_->fields.at(slot).need; }

  // The value as text; a flag reads "True", "False" or "" (unset); an absent
  // field "".
  std::string Text(const File& file, std::size_t record, std::size_t slot) const;
  // A flag's value; unset reads false. Throws for a field that is no flag.
  bool Flag(const File& file, std::size_t record, std::size_t slot) const;

private:
  const Shape* shape_;
  std::vector<std::size_t> fields_;
};

// The keys of a key list ("12 40", "12, 40"), or nothing when a part is no
// plain decimal key. An empty text is an empty list.
std::optional<std::vector<long>> ParseKeyList(std::string_view text);

// "NUMBER_SET, SENTENCE, CORRECT, ERROR_TYPE, LINK"; optional fields are
// not named.
std::string FieldList(const Shape& shape);

} // namespace lq::dbf

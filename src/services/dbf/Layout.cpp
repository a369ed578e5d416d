/*
 * Matches the columns a caller needs to the fields a dBase table has, so that values can later be
 * asked for by slot number. A shape lists its slots in order, each with the names it accepts, the
 * kind of value it needs and whether it may be missing. The Layout constructor settles a field or
 * kAbsent for every slot, then checks the types and the stored flags, and throws through
 * File::Fail at the first fault. Text and Flag read through that mapping; they are handed the File
 * on each call, so it must have the fields the Layout was built from.
 */
#include "services/dbf/Layout.h"

#include <optional>

namespace lq::dbf {

namespace {

// Unset and Invalid stay apart because a blank flag is accepted when a table opens, while an
// unknown character stops it.
enum class Truth { Unset, False, True, Invalid };

// A flag kept in a one-character character or numeric field.
Truth ReadFlagChar(char c) {
  switch (c) {
  case 'T': case 't': case 'Y': case 'y': case '1': return Truth::True;
  case 'F': case 'f': case 'N': case 'n': case '0': return Truth::False;
  case ' ': case '\0': return Truth::Unset;
  default: return Truth::Invalid;
  }
}

bool IsFlagChar(const Field& f) {
  return f.length == 1 && (f.type == FieldType::Character || f.type == FieldType::Numeric);
}

// Judges the field's type and, for a flag, its length, not its contents: a character field passes
// as a Key whatever text it holds.
bool Fits(const Field& f, Need need) {
  switch (need) {
  case Need::Key:
  case Need::Link:
    return f.type == FieldType::Numeric || f.type == FieldType::Float || f.type == FieldType::Character;
  case Need::KeyList:
    return f.type == FieldType::Numeric || f.type == FieldType::Character;
  case Need::TextKey:
    return f.type == FieldType::Character;
  case Need::Text:
    return f.type == FieldType::Character || f.type == FieldType::Memo;
  case Need::Flag:
    return f.type == FieldType::Logical || IsFlagChar(f);
  }
  return false;
}

// Ends the sentence "it must be ..." in the constructor's message, hence the leading article.
const char* Wanted(Need need) {
  switch (need) {
  case Need::Key:
  case Need::Link: return "a number or text field holding whole numbers";
  case Need::TextKey: return "a text (character) field";
  case Need::Text: return "a text (character or memo) field";
  case Need::Flag: return "a logical (Boolean) field, or a one-character field holding T or F";
  case Need::KeyList: return "a text (character) field holding keys separated by blanks";
  }
  return "";
}

std::string Described(const Field& f) {
  std::string out = std::string("a ") + TypeName(f.type) + " field";
  if (f.type == FieldType::Character)
    out += " of " + Count(f.length, "character");
  return out;
}

std::string Shown(char c) {
  // Where char is signed, a byte above 0x7F would be negative and index before the digits; as
  // unsigned, 0xE9 picks digits[14] and digits[9] and shows as "byte 0xE9". A blank is shown in
  // hex too.
  const unsigned char b = static_cast<unsigned char>(c);
  if (b > 0x20 && b < 0x7F)
    return std::string("'") + c + "'";
  static const char digits[] = "0123456789ABCDEF";
  return std::string("byte 0x") + digits[b >> 4] + digits[b & 15];
}

} // namespace

// A slot's place here is both the number callers pass and the column tried when its name is not
// found, so reordering changes both. The static lives until the program ends, which lets a Layout
// keep a pointer to it.
const Shape& SentenceShape() {
  static const Shape shape{"sentence bank",
                           {{{"NUMBER_SET"}, Need::Key},
                            {{"SENTENCE"}, Need::Text},
                            {{"CORRECT"}, Need::Flag},
                            {{"ERROR_TYPE", "TYPE"}, Need::Text},
                            {{"LINK"}, Need::Link}}};
  return shape;
}

const Shape& TypeShape() {
  static const Shape shape{"error-type table",
                           {{{"TYPE"}, Need::TextKey}, {{"EXPLAIN"}, Need::Text}, {{"NOTE"}, Need::Text}}};
  return shape;
}

const Shape& AntonymShape() {
  static const Shape shape{"antonym list",
                           {{{"WORD"}, Need::Text},
                            {{"ANTONYM"}, Need::Text},
                            {{"REC_NUM"}, Need::Key},
                            {{"AVOID"}, Need::KeyList, true},
                            {{"POS"}, Need::Text, true}}};
  return shape;
}

const Shape& SynonymShape() {
  static const Shape shape{"synonym list",
                           {{{"WORD"}, Need::Text},
                            {{"SYNONYM"}, Need::Text},
                            {{"REC_NUM"}, Need::Key},
                            {{"AVOID"}, Need::KeyList, true},
                            {{"POS"}, Need::Text, true}}};
  return shape;
}

// No slot here is a key, so both required ones can be found by place: without a DEFINITION field,
// the fourth column is tried.
const Shape& GlossShape() {
  static const Shape shape{"glossary",
                           {{{"WORD"}, Need::Text},
                            {{"PARTNER"}, Need::Text, true},
                            {{"POS"}, Need::Text, true},
                            {{"DEFINITION"}, Need::Text},
                            {{"EXAMPLE"}, Need::Text, true}}};
  return shape;
}

std::string FieldList(const Shape& shape) {
  std::string out;
  for (const Slot& s : shape.fields)
    if (!s.optional)
      out += (out.empty() ? "" : ", ") + std::string(s.names.front());
  return out;
}

// Keys keep their order and duplicates. Blank text gives an empty list, while one malformed part
// gives nothing at all: "12, 7" yields 12 and 7, "12, x" yields nullopt.
std::optional<std::vector<long>> ParseKeyList(std::string_view text) {
  std::vector<long> keys;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == ',') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != ',')
      ++i;
    const std::string_view part = text.substr(start, i - start);
    // Nine digits reach at most 999,999,999, which fits even a 32-bit long, so the sum below
    // cannot overflow. "0" passes, "07" does not.
    if (part.size() > 9 || (part.size() > 1 && part[0] == '0'))
      return std::nullopt;
    long v = 0;
    for (char c : part) {
      if (c < '0' || c > '9')
        return std::nullopt;
      v = v * 10 + (c - '0');
    }
    keys.push_back(v);
  }
  return keys;
}

Layout::Layout(const File& file, const Shape& shape) : shape_(&shape) {
  const std::vector<Field>& fields = file.fields();
  const std::size_t n = shape.fields.size();
  std::vector<std::optional<std::size_t>> found(n);
  std::vector<bool> claimed(fields.size(), false);
  // Names are matched for all slots before any place is tried; otherwise a slot without its name
  // could take a column that a later slot names. A claimed field never serves two slots.
  for (std::size_t s = 0; s < n; ++s)
    for (std::string_view name : shape.fields[s].names)
      if (const std::optional<std::size_t> f = file.FindField(name); f && !claimed[*f]) {
        found[s] = f;
        claimed[*f] = true;
        break;
      }
  for (std::size_t s = 0; s < n; ++s) {
    if (found[s] || shape.fields[s].optional)
      continue;
    const Slot& slot = shape.fields[s];
    const bool key = slot.need == Need::Key || slot.need == Need::TextKey;
    // A key must be found by name. Other slots may fall back on their place: in a sentence bank
    // whose second column is called PHRASE, slot 1 takes field 1.
    if (!key && s < fields.size() && !claimed[s]) {
      found[s] = s;
      claimed[s] = true;
      continue;
    }
    const std::string name(slot.names.front());
    file.Fail("no field " + name + "; a " + shape.what + " needs the fields " + FieldList(shape) +
              ", in any order and case (other fields are ignored): name the column " + name);
  }

  fields_.reserve(n);
  for (std::size_t s = 0; s < n; ++s) {
    if (!found[s]) {
      // Absent slots still get an entry, so one slot number indexes both fields_ and the shape's
      // list.
      fields_.push_back(kAbsent);
      continue;
    }
    const Field& f = fields[*found[s]];
    const Need need = shape.fields[s].need;
    if (!Fits(f, need))
      file.Fail("field " + f.name + " is " + Described(f) + "; it must be " + Wanted(need) +
                ": change the column's type, or build the table from CSV with lexiquant-bank build");
    fields_.push_back(*found[s]);
  }

  // A flag kept as a character: every value must read as one, before the
  // learner answers a question that would be scored against it.
  for (std::size_t s = 0; s < n; ++s) {
    // Has comes first because kAbsent is no index into the fields.
    if (!Has(s) || shape.fields[s].need != Need::Flag || fields[fields_[s]].type == FieldType::Logical)
      continue;
    const Field& f = fields[fields_[s]];
    for (std::size_t r = 0; r < file.size(); ++r) {
      const std::string_view raw = file.Raw(r, fields_[s]);
      // Fits admitted only fields of length 1 here, so raw[0] exists.
      if (ReadFlagChar(raw[0]) == Truth::Invalid)
        file.Fail("row " + std::to_string(file.Row(r)) + " (record " + std::to_string(file.FileRecordNumber(r)) +
                  "), field " + f.name + ": " + Shown(raw[0]) +
                  " is not a logical value; write T or F (Y or N, 1 or 0 serve too)");
    }
  }
}

// Gives a character flag the same words as a logical field, so 'y' and '1' both read "True" and a
// blank reads "". An absent slot reads as empty text.
std::string Layout::Text(const File& file, std::size_t record, std::size_t slot) const {
  if (!Has(slot))
    return std::string();
  const std::size_t field = FieldOf(slot);
  if (shape_->fields[slot].need != Need::Flag || file.fields()[field].type == FieldType::Logical)
    return file.Text(record, field);
  switch (ReadFlagChar(file.Raw(record, field)[0])) {
  case Truth::True: return "True";
  case Truth::False: return "False";
  default: return std::string();
  }
}

// Absent and unset both read false; Text tells an unset flag from a false one. On a slot that is
// not a flag, File::Logical throws unless the field is logical.
bool Layout::Flag(const File& file, std::size_t record, std::size_t slot) const {
  if (!Has(slot))
    return false;
  const std::size_t field = FieldOf(slot);
  if (shape_->fields[slot].need != Need::Flag || file.fields()[field].type == FieldType::Logical)
    return file.Logical(record, field);
  return ReadFlagChar(file.Raw(record, field)[0]) == Truth::True;
}

} // namespace lq::dbf

// Signs that the program a teacher wrote a table with failed silently: a
// text it cut at its field's width, a `?` it put for a character it could
// not store, a logical column it stored as one value throughout.
#include "services/bankcheck/Warnings.h"

#include "services/dbf/CodePage.h"
#include "services/dbf/Layout.h"

#include <optional>

namespace lq::bank {

namespace {

// Widths at which writers cut a longer text: dBase's widest, ogr2ogr's and
// pyshp's defaults. LibreOffice makes each field as wide as its longest text,
// so a full field of any other width is no sign of a cut.
bool CutWidth(std::size_t width) { return width == 254 || width == 80 || width == 50; }

bool IsLetter(long c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0; }
bool IsWordChar(long c) { return IsLetter(c) || (c >= '0' && c <= '9'); }
bool OpensQuote(long c) { return c == ' ' || c == '(' || c == '[' || c == '"' || c == '\''; }
bool ClosesQuote(long c) {
  return c == ' ' || c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == ')' || c == ']';
}

// The text's characters, or nothing for text that is not UTF-8.
std::optional<std::vector<long>> Characters(const std::string& text) {
  std::vector<long> out;
  for (std::size_t pos = 0; pos < text.size();) {
    const long c = dbf::NextUtf8(text, pos);
    if (c < 0)
      return std::nullopt;
    out.push_back(c);
  }
  return out;
}

std::string Utf8(const std::vector<long>& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i)
    dbf::AppendUtf8(out, static_cast<char32_t>(chars[i]));
  return out;
}

// The word (between blanks) around position `at`, shortened to a few dozen
// characters.
std::string WordAround(const std::vector<long>& chars, std::size_t at, std::size_t until) {
  std::size_t from = at, to = until + 1;
  while (from > 0 && chars[from - 1] != ' ' && at - from < 20)
    --from;
  while (to < chars.size() && chars[to] != ' ' && to - until < 20)
    ++to;
  return Utf8(chars, from, to);
}

// Where a `?` most likely stands for a character that had no byte: between
// two letters ("caf?s"), at both ends of a quoted stretch ("?word?"), or
// between blanks before a word in lower case ("2015 ? and").
// The word it is in, or nothing.
std::optional<std::string> LostCharacter(const std::vector<long>& c) {
  const std::size_t n = c.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (c[i] != '?')
      continue;
    if (i > 0 && i + 1 < n && IsLetter(c[i - 1]) && IsLetter(c[i + 1]))
      return WordAround(c, i, i);
    // A dash between blanks: "2015 ? and", where a question would go on
    // with a capital.
    if (i > 0 && i + 2 < n && c[i - 1] == ' ' && c[i + 1] == ' ' &&
        ((c[i + 2] >= 'a' && c[i + 2] <= 'z') || (c[i + 2] >= '0' && c[i + 2] <= '9')))
      return WordAround(c, i > 1 ? i - 2 : i, i + 2);
    if ((i == 0 || OpensQuote(c[i - 1])) && i + 1 < n && IsWordChar(c[i + 1])) {
      std::size_t j = i + 1;
      while (j < n && c[j] != '?' && j - i < 60)
        ++j;
      if (j < n && c[j] == '?' && c[j - 1] != ' ' && (j + 1 == n || ClosesQuote(c[j + 1])))
        return Utf8(c, i, j + 1);
    }
  }
  return std::nullopt;
}

} // namespace

void WriterWarnings(const dbf::File& file, const dbf::Shape& shape, std::vector<std::string>& warnings) {
  std::optional<dbf::Layout> layout;
  try {
    layout.emplace(file, shape);
  } catch (const DatabaseError&) {
    return; // a fault the check reports already
  }
  const auto at = [&](std::size_t r, const dbf::Field& f) {
    return file.name() + ": row " + std::to_string(file.Row(r)) + ", column " + f.name + ": warning: ";
  };
  const bool utf8 = file.codePage() == dbf::CodePage::Utf8;
  for (std::size_t s = 0; s < layout->size(); ++s) {
    if (!layout->Has(s))
      continue;
    const dbf::Field& f = file.fields()[layout->FieldOf(s)];
    const dbf::Need need = layout->NeedOf(s);
    if (need == dbf::Need::Flag) {
      std::size_t trues = 0;
      for (std::size_t r = 0; r < file.size(); ++r)
        trues += layout->Flag(file, r, s);
      if (file.size() < 2 || (trues != 0 && trues != file.size()))
        continue;
      const bool all = trues != 0;
      warnings.push_back(file.name() + ": rows " + std::to_string(file.Row(0)) + " to " +
                         std::to_string(file.Row(file.size() - 1)) + ", column " + f.name + ": warning: every value is " +
                         (all ? "true" : "false") + ", so every sentence would be scored " +
                         (all ? "Correct" : "Incorrect") +
                         "; a writer given the texts 'T' and 'F' may store them all as one value: set the column "
                         "again as true and false values, and check again");
      continue;
    }
    if (need != dbf::Need::Text && need != dbf::Need::TextKey)
      continue;
    for (std::size_t r = 0; r < file.size(); ++r) {
      if (f.type == dbf::FieldType::Character && CutWidth(f.length)) {
        // A writer that cuts UTF-8 between characters leaves up to 3 bytes,
        // too few for the one that did not fit.
        const std::string_view raw = file.Raw(r, layout->FieldOf(s));
        const std::size_t kept = raw.find_last_not_of(std::string_view(" \0", 2));
        const std::size_t left = kept == std::string_view::npos ? raw.size() : raw.size() - 1 - kept;
        if (left == 0 || (utf8 && left <= 3 && kept != std::string_view::npos))
          warnings.push_back(at(r, f) + "the text fills its field of " + std::to_string(f.length) + " bytes " +
                             (left == 0 ? std::string("to the last byte")
                                        : "but for " + dbf::Count(left, "byte") + ", too few for one more character") +
                             ", as a writer leaves a longer text it cut; compare it with its source, and if it was "
                             "cut, save the table from LibreOffice as UTF-8 (which keeps a longer text whole, as a "
                             "memo) or build it with lexiquant-bank build");
      }
      const std::optional<std::vector<long>> chars = Characters(layout->Text(file, r, s));
      if (!chars)
        continue;
      if (const std::optional<std::string> word = LostCharacter(*chars))
        warnings.push_back(at(r, f) + "the '?' in '" + *word +
                           "' most likely stands for a character the writer could not store (ogr2ogr writes "
                           "ISO-8859-1 unless told otherwise, which has no curly quotes or dashes); write the table "
                           "again as UTF-8 (ogr2ogr -lco ENCODING=UTF-8) and check it again");
    }
  }
}

} // namespace lq::bank

/*
 * Turns a CSV text into a dBase table in memory, and a table back into CSV. Building matches the
 * header to the kind's columns, then checks and converts the rows cell by cell, and only then
 * picks the field types, since these depend on the longest stored text. The finished bytes are
 * parsed again and compared with the values expected from the CSV. The first fault found ends the
 * build with a BankError. The two dumps go the other way and write a header row, then the records,
 * through CsvLine.
 */
#include "bank/Bank.h"

#include "bank/Writer.h"

#include <algorithm>
#include <map>
#include <optional>

namespace lq::bank {

namespace {

// Folds only a to z, byte by byte, so UTF-8 sequences pass unchanged: "a" and "A" become equal,
// while "é" and "É" stay different.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ColumnList(const Kind& kind) {
  std::string out;
  for (const Column& c : kind.columns)
    out += (out.empty() ? "" : ", ") + std::string(c.name) + (c.optional ? " (optional)" : "");
  return out;
}

// "WORD and PARTNER": the columns that make a key together.
std::string KeyPartNames(const Kind& kind) {
  std::string out;
  for (const Column& c : kind.columns)
    if (c.role == Role::KeyPart)
      out += (out.empty() ? "" : " and ") + std::string(c.name);
  return out;
}

// A text value in its stored form, or the reason it cannot be stored.
std::string StoredText(const Column& col, const std::string& value) {
  // NextUtf8 moves pos past the character it reads, so the loop has no step of its own.
  for (std::size_t pos = 0; pos < value.size();) {
    const long c = dbf::NextUtf8(value, pos);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
      throw BankError("a control character (line break, tab ...) cannot be stored");
  }
  if (!value.empty() && value.back() == ' ')
    throw BankError("the value ends in a blank, which the table would drop");
  // CP1252 takes one byte for each character, so the sizes below count characters as well as
  // bytes.
  std::string stored = ToCp1252(value);
  // A column of width 254 may become a memo, so kLongestMemo is its limit and not 254. Other
  // columns are held to their width: ERROR_TYPE, 80 wide, takes 80 characters and refuses 81.
  if (col.width == kWidestText && stored.size() > dbf::kLongestMemo)
    throw BankError(std::to_string(stored.size()) + " characters; a text holds at most " +
                    std::to_string(dbf::kLongestMemo));
  if (col.width != kWidestText && stored.size() > col.width)
    throw BankError(std::to_string(stored.size()) + " characters; the field holds at most " +
                    std::to_string(col.width));
  return stored;
}

// Returns the digits as written. PlainKey refuses an empty text, so a caller that allows an empty
// cell must test for it first, as the Link case does. For a width of 6, "0" and "123456" pass,
// "007" and "1234567" do not.
std::string StoredKey(const Column& col, const std::string& value) {
  if (PlainKey(value) < 0 || value.size() > col.width)
    throw BankError("'" + value + "' is not a key: write a whole number of at most " + std::to_string(col.width) +
                    " digits, without sign, blanks or leading zeros");
  return value;
}

// The parsed numbers serve only as a check; the list is stored as it was written, under the same
// limits as other text.
std::string StoredKeyList(const Column& col, const std::string& value) {
  const std::optional<std::vector<long>> keys = dbf::ParseKeyList(value);
  if (!keys)
    throw BankError("'" + value + "' is not a list of keys: write whole numbers separated by blanks (\"12 40\")");
  return StoredText(col, value);
}

// Letter case is ignored. An empty cell gives an empty stored value, neither T nor F; a required
// column has refused it before this call.
std::string StoredFlag(const std::string& value) {
  const std::string v = Upper(value);
  if (v == "TRUE" || v == "T" || v == "YES" || v == "Y")
    return "T";
  if (v == "FALSE" || v == "F" || v == "NO" || v == "N")
    return "F";
  if (v.empty())
    return "";
  throw BankError("'" + value + "' is not a logical value: write True or False");
}

} // namespace

BuiltBank BuildBank(const Kind& kind, std::string_view csv, const std::string& csvName,
                    const std::string& memoName) {
  const std::vector<CsvRow> rows = ParseCsv(csv, csvName);
  if (rows.empty())
    throw BankError(csvName + ": the file is empty; its first row must name the columns " + ColumnList(kind));

  // Columns by name, in any order, each exactly once; the optional ones
  // may be left out.
  const CsvRow& header = rows.front();
  const auto headerFault = [&](const std::string& what) {
    throw BankError(csvName + ":" + std::to_string(header.line) + ": " + what);
  };
  // where[c] is the header cell that fills kind column c, and SIZE_MAX marks a column not found.
  // For the types kind, the header "note,TYPE,EXPLAIN" gives 1, 2, 0.
  std::vector<std::size_t> where(kind.columns.size(), SIZE_MAX);
  for (std::size_t h = 0; h < header.cells.size(); ++h) {
    // Only the header's side is raised to capitals, so the names in the kind must already be in
    // capitals to match.
    const std::string name = Upper(header.cells[h]);
    const auto col = std::find_if(kind.columns.begin(), kind.columns.end(),
                                  [&](const Column& c) { return name == c.name; });
    if (col == kind.columns.end())
      headerFault("unknown column '" + header.cells[h] + "'; the " + kind.name + " kind has " + ColumnList(kind));
    std::size_t& slot = where[col - kind.columns.begin()];
    if (slot != SIZE_MAX)
      headerFault("the column " + std::string(col->name) + " appears twice");
    slot = h;
  }
  for (std::size_t c = 0; c < kind.columns.size(); ++c)
    if (where[c] == SIZE_MAX && !kind.columns[c].optional)
      headerFault("no column " + std::string(kind.columns[c].name) + "; the " + kind.name + " kind needs " +
                  ColumnList(kind));

  std::vector<std::vector<std::string>> records;
  std::vector<std::vector<std::string>> expected; // each value as the table must deliver it
  std::vector<std::size_t> lines;
  std::map<std::string, std::size_t> keyLines;
  std::map<std::vector<std::string>, std::size_t> partKeyLines;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const std::string at = csvName + ":" + std::to_string(row.line) + ": ";
    // Checked before a cell is read, because where holds positions in the header and a shorter row
    // would be indexed past its end.
    if (row.cells.size() != header.cells.size())
      throw BankError(at + std::to_string(row.cells.size()) + " values, but the header names " +
                      std::to_string(header.cells.size()) + " columns");
    std::vector<std::string> record;
    std::vector<std::string> texts;
    // Walks the kind's columns, not the CSV's, so record and texts come out in the kind's order
    // without the left-out columns. The field list below must skip the same ones to keep the
    // indexes in step.
    for (std::size_t c = 0; c < kind.columns.size(); ++c) {
      if (where[c] == SIZE_MAX)
        continue;
      const Column& col = kind.columns[c];
      const std::string& value = row.cells[where[c]];
      try {
        if (value.empty() && col.required)
          throw BankError("empty; this column needs a value");
        // stored goes into the table, text is what reading it must give back. A flag "yes" is
        // stored as "T" and expected as "True"; an "é" is one byte in stored and two in text.
        std::string stored;
        std::string text = value;
        switch (col.role) {
        case Role::Key:
          stored = StoredKey(col, value);
          break;
        case Role::Link:
          stored = value.empty() ? value : StoredKey(col, value);
          break;
        case Role::TextKey:
        case Role::Text:
        case Role::KeyPart:
          stored = StoredText(col, value);
          break;
        case Role::KeyList:
          stored = StoredKeyList(col, value);
          break;
        case Role::Flag:
          stored = StoredFlag(value);
          text = stored == "T" ? "True" : (stored == "F" ? "False" : "");
          break;
        }
        if (col.role == Role::Key || col.role == Role::TextKey) {
          // Keeps the line of the first use for the message. Comparing texts is enough for numeric
          // keys, since StoredKey lets no leading zeros through and a number has one spelling.
          // Text keys differ by letter case: "Noun" and "noun" are two keys.
          const auto [it, fresh] = keyLines.try_emplace(value, row.line);
          if (!fresh)
            throw BankError("the key " + value + " is already used on line " + std::to_string(it->second));
        }
        record.push_back(std::move(stored));
        texts.push_back(std::move(text));
      } catch (const BankError& e) {
        // Puts the place before the fault, so the checks above need not know it: "types.csv:3:
        // TYPE: empty; this column needs a value".
        throw BankError(at + col.name + ": " + e.what());
      }
    }
    // The parts count as one key. A part whose column was left out stands as an empty text, and
    // the case of a to z is ignored, so "Go" with "to" equals "GO" with "TO".
    std::vector<std::string> parts;
    for (std::size_t c = 0; c < kind.columns.size(); ++c)
      if (kind.columns[c].role == Role::KeyPart)
        parts.push_back(Upper(where[c] == SIZE_MAX ? std::string() : row.cells[where[c]]));
    if (!parts.empty()) {
      const auto [it, fresh] = partKeyLines.try_emplace(parts, row.line);
      if (!fresh)
        throw BankError(at + KeyPartNames(kind) + ": the same as on line " + std::to_string(it->second) +
                        "; only the first would ever be shown");
    }
    records.push_back(std::move(record));
    expected.push_back(std::move(texts));
    // Kept beside records and expected under the same index, since a line cannot be worked out
    // from it: empty lines are skipped and a quoted value may span several.
    lines.push_back(row.line);
  }

  // The table holds the columns the CSV has, in the kind's order.
  std::vector<FieldSpec> fields;
  std::vector<const Column*> written;
  for (std::size_t c = 0; c < kind.columns.size(); ++c) {
    if (where[c] == SIZE_MAX)
      continue;
    const Column& col = kind.columns[c];
    // The place of this column in each record, taken before the column is added to written.
    const std::size_t at = written.size();
    written.push_back(&col);
    char type = col.role == Role::Flag ? 'L' : (col.role == Role::Key || col.role == Role::Link ? 'N' : 'C');
    std::size_t width = col.role == Role::Flag ? 1 : col.width;
    // One text over 254 bytes makes the whole column a memo. Width 10 is the size of a dBase memo
    // field, which holds a block number in the .dbt and not the text.
    if (type == 'C' && std::any_of(records.begin(), records.end(),
                                   [&](const std::vector<std::string>& r) { return r[at].size() > kWidestText; }))
      type = 'M', width = 10;
    fields.push_back({col.name, type, width});
  }
  BuiltBank built;
  built.table = WriteDbf(fields, records, dbf::DriverOfCodePage(dbf::CodePage::Cp1252), BuildDate(), &built.memo);
  const std::string& bytes = built.table;

  // Read it back as the program will, so a bank that builds is a bank that reads.
  std::optional<dbf::MemoFile> memo;
  // Empty memo bytes mean that no text had to leave the table, so it is parsed without a memo
  // file.
  if (!built.memo.empty())
    memo = dbf::MemoFile{memoName, built.memo};
  const dbf::File back = dbf::File::Parse(bytes, csvName, dbf::CodePage::Ascii, std::move(memo));
  // Row and column numbers agree on both sides because WriteDbf was given the fields and records
  // in this order.
  for (std::size_t r = 0; r < expected.size(); ++r)
    for (std::size_t c = 0; c < expected[r].size(); ++c)
      if (back.Text(r, c) != expected[r][c])
        throw BankError(csvName + ":" + std::to_string(lines[r]) + ": " + written[c]->name + ": reads back as '" +
                        back.Text(r, c) + "' instead of '" + expected[r][c] + "'");
  return built;
}

// Follows the file's own field names and order, with no kind involved; DumpBank is the one that
// looks through a kind.
std::string DumpCsv(const dbf::File& file) {
  std::vector<std::string> cells;
  for (const dbf::Field& f : file.fields())
    cells.push_back(f.name);
  std::string out = CsvLine(cells) + "\n";
  for (std::size_t r = 0; r < file.size(); ++r) {
    cells.clear();
    for (std::size_t c = 0; c < file.fields().size(); ++c)
      cells.push_back(file.Text(r, c));
    out += CsvLine(cells) + "\n";
  }
  return out;
}

} // namespace lq::bank

namespace lq::bank {

// The layout ties each place s of the kind's shape to a field of the file. It is built before the
// first line is written, so a misfit throws without any output.
std::string DumpBank(const dbf::File& file, const Kind& kind) {
  const dbf::Shape& shape = ShapeOf(kind);
  const dbf::Layout layout(file, shape);
  std::vector<std::string> cells;
  // The header and the rows must apply the same Has test, or values would shift under the wrong
  // name. The first of a field's names is written, whichever one the file uses.
  for (std::size_t s = 0; s < layout.size(); ++s)
    if (layout.Has(s))
      cells.emplace_back(shape.fields[s].names.front());
  std::string out = CsvLine(cells) + "\n";
  for (std::size_t r = 0; r < file.size(); ++r) {
    cells.clear();
    for (std::size_t s = 0; s < layout.size(); ++s)
      if (layout.Has(s))
        cells.push_back(layout.Text(file, r, s));
    out += CsvLine(cells) + "\n";
  }
  return out;
}

} // namespace lq::bank

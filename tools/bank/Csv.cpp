/*
 * Splits CSV text into rows of cells and joins cells into CSV lines. ParseCsv goes over the text
 * twice, first to prove it valid UTF-8 and then to cut it up. In the second pass the position i
 * and the line count move together, so messages and rows carry the right line.
 */
#include "bank/Csv.h"

#include "services/dbf/CodePage.h"

namespace lq::bank {

namespace {

[[noreturn]] void Fault(const std::string& name, std::size_t line, const std::string& what) {
  throw BankError(name + ":" + std::to_string(line) + ": " + what);
}

} // namespace

std::vector<CsvRow> ParseCsv(std::string_view text, const std::string& name) {
  // Left in place, the mark would become part of the first column's name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);

  // UTF-8 first, so that every later message can quote the text safely.
  std::size_t line = 1;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == '\n')
      ++line;
    if (dbf::NextUtf8(text, pos) < 0)
      Fault(name, line, "the text is not valid UTF-8");
  }

  std::vector<CsvRow> rows;
  std::size_t i = 0;
  line = 1;
  // The end of the text counts as a line end, so the last row needs no line break. A carriage
  // return counts only with a line feed after it.
  const auto atLineEnd = [&](std::size_t at) {
    return at >= text.size() || text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
  };
  const auto skipLineEnd = [&]() {
    if (i < text.size() && text[i] == '\r')
      ++i;
    if (i < text.size() && text[i] == '\n')
      ++i;
    ++line;
  };
  while (i < text.size()) {
    if (atLineEnd(i)) {
      skipLineEnd();
      continue;
    }
    CsvRow row{line, {}};
    for (;;) {
      std::string cell;
      if (i < text.size() && text[i] == '"') {
        // By the time a missing closing quote is noticed, line has run on to the end of the text;
        // the message should point to where the value began.
        const std::size_t opened = line;
        ++i;
        for (;;) {
          if (i >= text.size())
            Fault(name, opened, "a quoted value is not closed");
          const char c = text[i++];
          if (c == '"') {
            // Two quotes in a row stand for one and the value goes on; a single quote ends it.
            if (i < text.size() && text[i] == '"') {
              cell += '"';
              ++i;
              continue;
            }
            break;
          }
          // Keeps the numbers of later rows right when a value spans lines.
          if (c == '\n')
            ++line;
          cell += c;
        }
        if (!atLineEnd(i) && text[i] != ',')
          Fault(name, line, "text follows the closing quote of a value");
      } else {
        while (!atLineEnd(i) && text[i] != ',') {
          if (text[i] == '"')
            Fault(name, line, "a quote inside a value that does not begin with one");
          if (text[i] == '\r')
            Fault(name, line, "a carriage return without a line feed");
          cell += text[i++];
        }
      }
      row.cells.push_back(std::move(cell));
      // A comma promises another cell, even at a line end or the end of the text: a,b, gives three
      // cells, the last one empty.
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    rows.push_back(std::move(row));
    if (i < text.size())
      skipLineEnd();
  }
  return rows;
}

std::string CsvLine(const std::vector<std::string>& cells) {
  std::string out;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c)
      out += ',';
    const std::string& v = cells[c];
    // Quotes are needed only when the value holds a character that ParseCsv would read as
    // structure.
    if (v.find_first_of(",\"\r\n") == std::string::npos) {
      out += v;
      continue;
    }
    out += '"';
    for (char ch : v) {
      if (ch == '"')
        out += '"';
      out += ch;
    }
    out += '"';
  }
  return out;
}

} // namespace lq::bank

#pragma once
#include "services/bankcheck/Kinds.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lq::bank {

struct CsvRow {
  std::size_t line; // where the row starts, from 1
  std::vector<std::string> cells;
};

// RFC 4180: comma-separated, values optionally in double quotes with "" for
// a quote; CRLF or LF line ends; a quoted value may span lines. The text must
// be UTF-8 (a leading byte-order mark is skipped). Empty lines are skipped.
// Faults are BankError "<name>:<line>: <what>".
std::vector<CsvRow> ParseCsv(std::string_view text, const std::string& name);

// One CSV line (without its line end), quoting only the values that need it.
std::string CsvLine(const std::vector<std::string>& cells);

} // namespace lq::bank

#pragma once
#include "bank/Csv.h"
#include "services/dbf/Dbf.h"
#include "bank/Kinds.h"
#include "bank/Thesaurus.h"
#include "services/bankcheck/Check.h"

#include <string>
#include <string_view>
#include <vector>

namespace lq::bank {

// A column of dBase's widest text (254 bytes) holds a longer text as a memo
// field, whose texts go into a .dbt file beside the table.
constexpr std::size_t kWidestText = 254;

struct BuiltBank {
  std::string table;
  std::string memo; // the .dbt file's bytes; empty when no text is longer than 254 bytes
};

// The bank that `csv` describes, in CP1252. Every fault is a BankError
// "<csvName>:<line>: <column>: <what>". The result has been read back and
// compared value for value before it is returned; `memoName` names the .dbt
// file in the messages of that reading.
BuiltBank BuildBank(const Kind& kind, std::string_view csv, const std::string& csvName,
                    const std::string& memoName = "the .dbt file");

// The table as CSV: a header row of the field names, then each record that
// is not deleted, every value as the table delivers it as text.
std::string DumpCsv(const dbf::File& file);
// The bank as the program reads it: the kind's fields under their names, in
// the program's order, wherever the file keeps them, flags as True/False.
// Throws the DatabaseError the program would show for a misfit.
std::string DumpBank(const dbf::File& file, const Kind& kind);

} // namespace lq::bank

#pragma once
#include "bank/Csv.h"
#include "services/dbf/Dbf.h"
#include "bank/Kinds.h"
#include "bank/Thesaurus.h"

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

// What check finds in banks of `kind`, each "<file>: key <key>: <what>" or
// "<file>: <what>". Faults break what the program relies on; warnings are
// records an author should look at again, and fail nothing.
struct CheckReport {
  std::vector<std::string> faults;
  std::vector<std::string> warnings;
};

// Grammar takes the sentence bank and the error-type table; the other kinds
// one table each. With a thesaurus, a word list's check also warns of every
// other record's answer that it gives as an antonym (or a synonym) of a
// record's word, unless AVOID keeps the two apart.
CheckReport CheckBanks(const Kind& kind, const std::vector<const dbf::File*>& files,
                       const Thesaurus* thesaurus = nullptr);

// The table as CSV: a header row of the field names, then each record that
// is not deleted, every value as the table delivers it as text.
std::string DumpCsv(const dbf::File& file);
// The bank as the program reads it: the kind's fields under their names, in
// the program's order, wherever the file keeps them, flags as True/False.
// Throws the DatabaseError the program would show for a misfit.
std::string DumpBank(const dbf::File& file, const Kind& kind);

} // namespace lq::bank

#pragma once
#include "bank/Csv.h"
#include "services/dbf/Dbf.h"
#include "bank/Kinds.h"

#include <string>
#include <string_view>
#include <vector>

namespace lq::bank {

// The bytes of the bank that `csv` describes, in CP1252. Every fault is a
// BankError "<csvName>:<line>: <column>: <what>". The result has been read
// back and compared value for value before it is returned.
std::string BuildBank(const Kind& kind, std::string_view csv, const std::string& csvName);

// The faults of banks of `kind`, each "<file>: key <key>: <what>" or
// "<file>: <what>". Grammar takes the sentence bank and the error-type table;
// the other kinds one table each.
std::vector<std::string> CheckBanks(const Kind& kind, const std::vector<const dbf::File*>& files);

// The table as CSV: a header row of the field names, then each record that
// is not deleted, every value as the table delivers it as text.
std::string DumpCsv(const dbf::File& file);

} // namespace lq::bank

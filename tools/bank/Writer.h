#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lq::bank {

struct FieldSpec {
  std::string name; // at most 10 ASCII characters
  char type;        // 'C', 'N', 'L' or 'M'
  std::size_t length;
};

struct Date {
  int year, month, day;
};

// The bytes of a dBase III table whose cells are already in the file's code
// page: character cells are padded with blanks, numeric cells aligned right,
// logical cells are one of "T", "F" or "" (unset). A table without memo
// fields is version 0x03. Memo cells are texts: they go into `memo`, the
// bytes of its .dbt file (blocks of 512, each text ended by 0x1A 0x1A), and
// the table, version 0x83, holds their block numbers.
std::string WriteDbf(const std::vector<FieldSpec>& fields, const std::vector<std::vector<std::string>>& records,
                     std::uint8_t languageDriver, Date updated, std::string* memo = nullptr);

// SOURCE_DATE_EPOCH when set, so that a rebuilt bank is the same file;
// otherwise today (UTC).
Date BuildDate();

} // namespace lq::bank

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lq::bank {

struct FieldSpec {
  std::string name; // at most 10 ASCII characters
  char type;        // 'C', 'N' or 'L'
  std::size_t length;
};

struct Date {
  int year, month, day;
};

// The bytes of a dBase III table (version 0x03, no memo) whose cells are
// already in the file's code page: character cells are padded with blanks,
// numeric cells aligned right, logical cells are one of "T", "F" or "" (unset).
std::string WriteDbf(const std::vector<FieldSpec>& fields, const std::vector<std::vector<std::string>>& records,
                     std::uint8_t languageDriver, Date updated);

// SOURCE_DATE_EPOCH when set, so that a rebuilt bank is the same file;
// otherwise today (UTC).
Date BuildDate();

} // namespace lq::bank

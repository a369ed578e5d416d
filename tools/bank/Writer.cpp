/*
 * Builds a dBase III table, and the contents of its memo file when a field is of type 'M', as byte
 * strings in memory. WriteDbf works out the header and record lengths, fills in the header at
 * fixed offsets, then appends the records, each cell fitted to its field. Memo texts are appended
 * as the records go by, and the memo's own header is completed last, when its size is known.
 * BuildDate gives a date in the form the table header takes.
 */
#include "bank/Writer.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace lq::bank {

namespace {

// Least significant byte first, whatever the machine's order: 513 in two bytes is 0x01 0x02. It
// overwrites, so `out` must already reach at + bytes.
void PutLe(std::string& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string WriteDbf(const std::vector<FieldSpec>& fields, const std::vector<std::vector<std::string>>& records,
                     std::uint8_t languageDriver, Date updated, std::string* memo) {
  constexpr std::size_t kBlock = 512;
  bool memos = false;
  for (const FieldSpec& f : fields)
    memos = memos || f.type == 'M';
  if (memos && !memo)
    throw std::logic_error("a memo field needs its .dbt file");
  // Block 0 is kept for the memo's header, so the first text starts at block 1. Whatever the
  // caller had in `memo` is dropped.
  if (memos)
    memo->assign(kBlock, '\0');
  // The 1 is the deletion mark in front of each record's cells.
  std::size_t recordLength = 1;
  for (const FieldSpec& f : fields)
    recordLength += f.length;
  // The last byte is the 0x0D that ends the field list: five fields give 32 + 160 + 1 = 193.
  const std::size_t headerLength = 32 + 32 * fields.size() + 1;
  if (headerLength > 0xFFFF || recordLength > 0xFFFF || records.size() > 0xFFFFFFFFu)
    throw std::logic_error("table too large for the dBase format");

  std::string out(headerLength, '\0');
  out[0] = memos ? static_cast<char>(0x83) : 0x03;
  out[1] = static_cast<char>(updated.year - 1900);
  out[2] = static_cast<char>(updated.month);
  out[3] = static_cast<char>(updated.day);
  PutLe(out, 4, static_cast<std::uint32_t>(records.size()), 4);
  PutLe(out, 8, static_cast<std::uint32_t>(headerLength), 2);
  PutLe(out, 10, static_cast<std::uint32_t>(recordLength), 2);
  out[29] = static_cast<char>(languageDriver);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& f = fields[i];
    if (f.name.empty() || f.name.size() > 10 || f.length == 0 || f.length > 254)
      throw std::logic_error("bad field " + f.name);
    const std::size_t d = 32 + 32 * i;
    out.replace(d, f.name.size(), f.name);
    out[d + 11] = f.type;
    out[d + 16] = static_cast<char>(f.length);
  }
  out[headerLength - 1] = 0x0D;

  out.reserve(headerLength + records.size() * recordLength + 1);
  for (const std::vector<std::string>& record : records) {
    if (record.size() != fields.size())
      throw std::logic_error("record does not match the fields");
    out += ' ';
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const FieldSpec& f = fields[i];
      const std::string& cell = record[i];
      if (f.type == 'M') {
        if (cell.empty()) {
          out += std::string(f.length, ' ');
          continue;
        }
        // The memo's size is a whole number of blocks here, so the quotient is the block where
        // this text will start.
        const std::string block = std::to_string(memo->size() / kBlock);
        out += std::string(f.length - block.size(), ' ') + block;
        *memo += cell;
        *memo += "\x1A\x1A";
        // Rounds up to a full block: 512 + 700 + 2 = 1214 bytes become 1536, and the next text
        // starts at block 3.
        memo->resize((memo->size() + kBlock - 1) / kBlock * kBlock, '\0');
        continue;
      }
      if (cell.size() > f.length)
        throw std::logic_error("cell too long for field " + f.name);
      const std::string pad(f.length - cell.size(), ' ');
      if (f.type == 'N')
        out += pad + cell;
      else if (f.type == 'L')
        out += cell.empty() ? std::string("?") : cell;
      else
        out += cell + pad;
    }
  }
  out += '\x1A';
  if (memos) {
    PutLe(*memo, 0, static_cast<std::uint32_t>(memo->size() / kBlock), 4); // the next free block
    (*memo)[16] = 0x03;
  }
  return out;
}

Date BuildDate() {
  std::time_t now = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
    now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &now);
#else
  gmtime_r(&now, &tm);
#endif
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

} // namespace lq::bank

// Memo fields: the record holds a block number, the text is in the .dbt
// file beside the table. dBase III ends a text with 0x1A (two, as a rule) and
// counts in blocks of 512 bytes; dBase IV starts each text with FF FF 08 00
// and its length, and names its block size in the file's header.
#include "services/dbf/Dbf.h"

#include <algorithm>
#include <cstring>

namespace lq::dbf {

namespace {

constexpr std::size_t kMemoHeader = 512;
constexpr std::size_t kChunk = 512;
constexpr unsigned char kMemoEnd = 0x1A;
constexpr std::uint16_t kNoEnd = 0xFFFF;

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Where the first end mark at or after `from` is, searched no further than
// `to`: each 512-byte chunk's first end mark is known beforehand, so a text
// is found in at most one chunk's scan and a bounded number of steps, however
// many records name the same block.
std::size_t FindEnd(const std::string& memo, const std::vector<std::uint16_t>& firstEnd, std::size_t from,
                    std::size_t to) {
  std::size_t chunk = from / kChunk;
  const std::size_t chunkEnd = std::min(to, (chunk + 1) * kChunk);
  if (const void* hit = std::memchr(memo.data() + from, kMemoEnd, chunkEnd - from))
    return static_cast<std::size_t>(static_cast<const char*>(hit) - memo.data());
  for (++chunk; chunk * kChunk < to; ++chunk)
    if (firstEnd[chunk] != kNoEnd)
      return std::min(to, chunk * kChunk + firstEnd[chunk]);
  return to;
}

} // namespace

void File::FailMemo(std::size_t fileRecord, const Field& field, const std::string& what) const {
  Fail("row " + std::to_string(fileRecord + 2) + " (record " + std::to_string(fileRecord + 1) + "), field " +
       field.name + ": " + what);
}

std::string_view File::MemoText(std::size_t fileRecord, const Field& field) const {
  const auto [at, length] = memoTexts_.at(fileRecord * memoFields_ + field.memo);
  return std::string_view(memo_).substr(at, length);
}

void File::LoadMemos(std::optional<MemoFile> memo) {
  const Field* first = nullptr;
  for (const Field& f : fields_)
    if (f.type == FieldType::Memo && !first)
      first = &f;
  if (!memo)
    Fail("field " + first->name + " is a memo field, whose texts are kept in a .dbt file of the same name beside "
         "the table, but there is none; copy the .dbt file that was saved with the table beside it");
  memo_ = std::move(memo->bytes);
  memoName_ = std::move(memo->name);
  const std::string of = " in the memo file " + memoName_;
  const std::string again = "; copy the .dbf and .dbt files again as they were saved together, or save the table "
                            "again";
  if (memo_.size() < kMemoHeader)
    Fail("the memo file " + memoName_ + " has " + Count(memo_.size(), "byte") +
         ", fewer than its 512-byte header" + again);
  if (memo_.size() > kLargestTable)
    Fail("the memo file " + memoName_ + " has more than 64 MiB, far more than a question bank holds");

  // dBase IV names its block size; dBase III's is 512.
  std::size_t blockSize = 512;
  if (version() == 0x8B && Le(memo_, 20, 2) != 0)
    blockSize = Le(memo_, 20, 2);

  std::vector<std::uint16_t> firstEnd((memo_.size() + kChunk - 1) / kChunk, kNoEnd);
  for (std::size_t c = 0; c < firstEnd.size(); ++c) {
    const std::size_t start = c * kChunk;
    const std::size_t n = std::min(kChunk, memo_.size() - start);
    if (const void* hit = std::memchr(memo_.data() + start, kMemoEnd, n))
      firstEnd[c] = static_cast<std::uint16_t>(static_cast<const char*>(hit) - (memo_.data() + start));
  }

  std::uint64_t total = 0;
  memoTexts_.assign(std::size_t{recordCount_} * memoFields_, {0, 0});
  for (std::uint32_t r = 0; r < recordCount_; ++r) {
    const std::size_t start = headerLength_ + std::size_t{r} * recordLength_;
    if (byte(start) == '*')
      continue;
    for (const Field& field : fields_) {
      if (field.type != FieldType::Memo)
        continue;
      const std::string_view stored(bytes_.data() + start + 1 + field.offset, field.length);
      const std::size_t digitsFrom = stored.find_first_not_of(std::string_view(" \0", 2));
      if (digitsFrom == std::string_view::npos)
        continue; // no text
      const std::string_view digits =
          stored.substr(digitsFrom, stored.find_last_not_of(std::string_view(" \0", 2)) + 1 - digitsFrom);
      if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        FailMemo(r, field, "'" + std::string(digits) + "' is not the number of a block" + of +
                               "; the table is damaged" + again);
      std::uint64_t block = 0;
      for (char c : digits)
        block = block * 10 + static_cast<unsigned>(c - '0');
      if (block == 0)
        continue;
      const std::uint64_t at = block * blockSize;
      if (at < kMemoHeader || at >= memo_.size())
        FailMemo(r, field, "its text would be at block " + std::to_string(block) + of + ", which has only " +
                               Count(static_cast<std::size_t>(memo_.size() / blockSize), "block") + again);
      std::size_t from = static_cast<std::size_t>(at), end;
      if (memo_.compare(from, 4, "\xFF\xFF\x08\x00", 4) == 0) {
        const std::uint64_t length = from + 8 <= memo_.size() ? Le(memo_, from + 4, 4) : 0;
        if (length < 8 || from + length > memo_.size())
          FailMemo(r, field, "its text at block " + std::to_string(block) + of + " runs past the end of the file" +
                                 again);
        if (length - 8 > kLongestMemo)
          FailMemo(r, field, "its text at block " + std::to_string(block) + of + " has " +
                                 std::to_string(length - 8) + " bytes, more than the 65536 a text may have");
        end = FindEnd(memo_, firstEnd, from + 8, static_cast<std::size_t>(from + length));
        from += 8;
      } else {
        const std::size_t limit = std::min(memo_.size(), from + kLongestMemo + 1);
        end = FindEnd(memo_, firstEnd, from, limit);
        if (end == memo_.size())
          FailMemo(r, field, "its text at block " + std::to_string(block) + of +
                                 " has no end mark (0x1A) before the end of the file" + again);
        if (end - from > kLongestMemo)
          FailMemo(r, field, "its text at block " + std::to_string(block) + of +
                                 " is longer than the 65536 bytes a text may have");
      }
      // Every text a table delivers together stays within what a bank holds.
      total += end - from;
      if (total > kLargestTable)
        FailMemo(r, field, "the memo texts" + of + " add up to more than 64 MiB, far more than a question bank "
                           "holds");
      memoTexts_[std::size_t{r} * memoFields_ + field.memo] = {static_cast<std::uint32_t>(from),
                                                               static_cast<std::uint32_t>(end - from)};
    }
  }
}

} // namespace lq::dbf

#pragma once
// Writes small dBase files byte by byte, good or deliberately broken, for the
// reader's tests. Independent of the bank tool's writer, so that a fault the
// two shared would still show.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lqtest {

struct FixField {
  std::string name;
  char type;
  int length;
  int decimals = 0;
};

struct Fixture {
  std::uint8_t version = 0x03;
  std::uint8_t driver = 0x03; // CP1252
  std::vector<FixField> fields;
  // Each record: deleted?, and its cells as stored (padded by Bytes()).
  std::vector<std::pair<bool, std::vector<std::string>>> records;
  bool endMarker = true;
  // Header values that disagree with the rest, for broken files.
  std::optional<std::uint32_t> recordCount;
  std::optional<std::uint16_t> headerLength;
  std::optional<std::uint16_t> recordLength;

  Fixture() = default;
  explicit Fixture(std::vector<FixField> f) : fields(std::move(f)) {}

  Fixture& Add(std::vector<std::string> cells, bool deleted = false) {
    records.emplace_back(deleted, std::move(cells));
    return *this;
  }

  int RecordLength() const {
    int n = 1;
    for (const FixField& f : fields)
      n += f.length;
    return n;
  }
  int HeaderLength() const { return 32 + 32 * static_cast<int>(fields.size()) + 1; }

  std::string Bytes() const {
    std::string out(static_cast<std::size_t>(HeaderLength()), '\0');
    const auto put = [&](std::size_t at, std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    out[0] = static_cast<char>(version);
    out[1] = 99, out[2] = 12, out[3] = 31;
    put(4, recordCount.value_or(static_cast<std::uint32_t>(records.size())), 4);
    put(8, headerLength.value_or(static_cast<std::uint16_t>(HeaderLength())), 2);
    put(10, recordLength.value_or(static_cast<std::uint16_t>(RecordLength())), 2);
    out[29] = static_cast<char>(driver);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::size_t d = 32 + 32 * i;
      out.replace(d, fields[i].name.size(), fields[i].name);
      out[d + 11] = fields[i].type;
      out[d + 16] = static_cast<char>(fields[i].length);
      out[d + 17] = static_cast<char>(fields[i].decimals);
    }
    out[out.size() - 1] = 0x0D;
    for (const auto& [deleted, cells] : records) {
      out += deleted ? '*' : ' ';
      for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string cell = i < cells.size() ? cells[i] : std::string();
        const std::size_t width = static_cast<std::size_t>(fields[i].length);
        if (cell.size() < width) {
          const std::string pad(width - cell.size(), ' ');
          cell = (fields[i].type == 'N' || fields[i].type == 'F') ? pad + cell : cell + pad;
        }
        out += cell.substr(0, width);
      }
    }
    if (endMarker)
      out += '\x1A';
    return out;
  }
};

} // namespace lqtest

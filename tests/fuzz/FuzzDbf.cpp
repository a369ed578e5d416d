#include "FuzzDbf.h"

#include "services/dbf/Dbf.h"
#include "services/dbf/Layout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace {

void Expect(bool ok) {
  if (!ok)
    std::abort();
}

bool ValidUtf8(const std::string& s) {
  // The loop has no step of its own: NextUtf8 moves pos on, and a negative result marks a
  // malformed sequence.
  for (std::size_t pos = 0; pos < s.size();)
    if (lq::dbf::NextUtf8(s, pos) < 0)
      return false;
  return true;
}

// The bytes as a file that Read takes them from, header first.
class Memory final : public lq::dbf::File::Source {
public:
  explicit Memory(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::size_t Read(char* to, std::size_t n) override {
    const std::size_t got = std::min(n, bytes_.size() - at_);
    std::memcpy(to, bytes_.data() + at_, got);
    at_ += got;
    return got;
  }

private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::string Verdict(const std::function<void()>& open) {
  try {
    open();
  } catch (const lq::DatabaseError& e) {
    return e.what();
  }
  return {};
}

} // namespace

int FuzzDbfInput(const std::uint8_t* data, std::size_t size) {
  using namespace lq::dbf;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Read from a file, the header first, refuses what Parse refuses, in the same words.
  Memory file(bytes);
  Expect(Verdict([&] { File::Parse(bytes, "fuzz.dbf"); }) ==
         Verdict([&] { File::Read(file, "fuzz.dbf", [] { return CodePage::Ascii; }); }));
  try {
    const File f = File::Parse(bytes, "fuzz.dbf");
    const std::size_t fields = f.fields().size();
    Expect(fields > 0);
    for (std::size_t r = 0; r < f.size(); ++r) {
      for (std::size_t c = 0; c < fields; ++c) {
        const std::string text = f.Text(r, c);
        Expect(ValidUtf8(text));
        Expect(f.Raw(r, c).size() == f.fields()[c].length);
        switch (f.fields()[c].type) {
        case FieldType::Memo: // needs its .dbt, which Parse was not given
          Expect(false);
          break;
        case FieldType::Character:
          Expect(text.empty() || (text.back() != ' ' && text.back() != '\0'));
          break;
        case FieldType::Logical:
          Expect(text.empty() || text == "True" || text == "False");
          Expect(f.Logical(r, c) == (text == "True"));
          break;
        case FieldType::Numeric:
        case FieldType::Float:
          // The plain form is its own plain form.
          Expect(CanonicalNumber(text) == text);
          break;
        case FieldType::Date:
          Expect(text.empty() || text.size() == 10);
          break;
        }
      }
    }
    // Each bank shape either fits, and then reads every record, or refuses
    // with this file's message.
    for (const Shape* shape : {&SentenceShape(), &TypeShape(), &AntonymShape(), &SynonymShape()}) {
      try {
        const Layout layout(f, *shape);
        Expect(layout.size() == shape->fields.size());
        for (std::size_t r = 0; r < f.size(); ++r)
          for (std::size_t s = 0; s < layout.size(); ++s) {
            const std::string text = layout.Text(f, r, s);
            Expect(ValidUtf8(text));
            if (shape->fields[s].need == Need::Flag) {
              Expect(text.empty() || text == "True" || text == "False");
              Expect(layout.Flag(f, r, s) == (text == "True"));
            }
          }
      } catch (const lq::DatabaseError& e) {
        Expect(std::string(e.what()).rfind("fuzz.dbf: ", 0) == 0);
      }
    }
    for (std::size_t c = 0; c < fields; ++c) {
      const Index index(f, c);
      Expect(index.First().has_value() == (f.size() > 0));
      for (std::size_t r = 0; r < f.size(); ++r) {
        const std::optional<std::size_t> found = index.Find(f.Text(r, c));
        // The first record of a key in file order is the one found.
        Expect(found && *found <= r && f.Text(*found, c) == f.Text(r, c));
      }
    }
  } catch (const lq::DatabaseError& e) {
    Expect(std::string(e.what()).rfind("fuzz.dbf: ", 0) == 0);
  }
  // The input as the .dbt of a table whose memos name blocks 1 to 3, in the
  // dBase III and the dBase IV layout.
  for (const char version : {'\x83', '\x8B'}) {
    std::string table(32 + 32 + 1, '\0');
    table[0] = version;
    table[4] = 3;                   // records
    table[8] = 65;                  // header length
    table[10] = 11;                 // record length
    table.replace(32, 4, "TEXT");
    table[32 + 11] = 'M';
    table[32 + 16] = 10;
    table[64] = '\x0D';
    for (const char* block : {"         1", "         2", "0000000003"})
      table += std::string(" ") + block;
    try {
      const File m = File::Parse(table, "fuzz.dbf", CodePage::Ascii, MemoFile{"fuzz.dbt", bytes});
      Expect(m.size() == 3);
      for (std::size_t r = 0; r < 3; ++r) {
        Expect(ValidUtf8(m.Text(r, 0)));
        Expect(m.Raw(r, 0).size() <= kLongestMemo && m.Raw(r, 0).find('\x1A') == std::string_view::npos);
      }
    } catch (const lq::DatabaseError& e) {
      Expect(std::string(e.what()).rfind("fuzz.dbf: ", 0) == 0);
    }
  }
  // A table with memo fields, the input itself standing in as its .dbt:
  // every block number is followed, or refused, within the bounds.
  try {
    const File m = File::Parse(bytes, "fuzz.dbf", CodePage::Ascii, MemoFile{"fuzz.dbt", bytes});
    for (std::size_t r = 0; r < m.size(); ++r)
      for (std::size_t c = 0; c < m.fields().size(); ++c) {
        Expect(ValidUtf8(m.Text(r, c)));
        if (m.fields()[c].type == FieldType::Memo)
          Expect(m.Raw(r, c).size() <= kLongestMemo && m.Raw(r, c).find('\x1A') == std::string_view::npos);
      }
  } catch (const lq::DatabaseError& e) {
    Expect(std::string(e.what()).rfind("fuzz.dbf: ", 0) == 0);
  }
  return 0;
}

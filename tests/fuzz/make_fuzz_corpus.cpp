// Writes the fuzzer's seed corpus: small good tables of every field type and
// code page, and one broken table for each fault the reader names.
//   make_fuzz_corpus DIR
#include "services/tables/DbfFixture.h"
#include "bank/Bank.h"

#include <cstdio>
#include <fstream>
#include <string>

using lqtest::Fixture;

namespace {

// A failed open sets the stream's fail state, the write then does nothing, and the result is
// false.
bool Save(const std::string& dir, const std::string& name, const std::string& bytes) {
  std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The field widths add up to 31 bytes, which with the leading flag byte makes records of 32. KEY
// fills bytes 1 to 4 of a record and WORD starts at byte 5; the patches in main rely on these
// offsets.
Fixture Mixed(std::uint8_t driver, const std::string& accented) {
  Fixture f({{"KEY", 'N', 4}, {"WORD", 'C', 10}, {"PRICE", 'F', 8, 2}, {"OK", 'L', 1}, {"WHEN", 'D', 8}});
  f.driver = driver;
  f.Add({"0", accented, "3.50", "T", "19991231"});
  f.Add({"7", "gone", "1", "F", ""}, true);
  f.Add({"12", "  lead", "-0.25", "?", "00000000"});
  f.Add({"12", "dup", "1.5E+02", "n", "20240229"});
  return f;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_corpus DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  using lq::bank::BuildBank;
  using lq::bank::FindKind;
  bool ok = true;
  ok &= Save(dir, "good-grammar.dbf",
             BuildBank(*FindKind("grammar"),
                       "NUMBER_SET,SENTENCE,CORRECT,ERROR_TYPE,LINK\n0,He go.,False,Agreement,640\n"
                       "640,He goes.,True,Agreement,\n1,\"Caf\xC3\xA9, \"\"s\"\"\",True,,\n",
                       "seed").table);
  ok &= Save(dir, "good-types.dbf",
             BuildBank(*FindKind("types"), "TYPE,EXPLAIN,NOTE\nAgreement,Verb and subject agree.,he goes\n", "seed").table);
  ok &= Save(dir, "good-antonyms.dbf",
             BuildBank(*FindKind("antonyms"), "WORD,ANTONYM,REC_NUM\nhot,cold,0\nup,down,1\n,-,2\n", "seed").table);
  ok &= Save(dir, "good-cp437.dbf", Mixed(0x01, "caf\x82 \x9B").Bytes());
  ok &= Save(dir, "good-cp850.dbf", Mixed(0x02, "\x9B\xB5\xD0").Bytes());
  ok &= Save(dir, "good-cp1252.dbf", Mixed(0x03, "\x80 caf\xE9").Bytes());
  ok &= Save(dir, "good-ascii.dbf", Mixed(0x00, "plain").Bytes());
  {
    Fixture f = Mixed(0x57, "x");
    f.version = 0x8B;
    f.endMarker = false;
    ok &= Save(dir, "good-dbase4-no-marker.dbf", f.Bytes());
  }

  const std::string good = Mixed(0x03, "word").Bytes();
  const Fixture base = Mixed(0x03, "word");
  const auto patched = [&](std::size_t at, char v) {
    std::string b = good;
    b[at] = v;
    return b;
  };
  ok &= Save(dir, "bad-truncated-header.dbf", good.substr(0, 20));
  ok &= Save(dir, "bad-truncated-records.dbf", good.substr(0, good.size() - 9));
  ok &= Save(dir, "bad-version.dbf", patched(0, 0x30));
  ok &= Save(dir, "bad-terminator.dbf", patched(static_cast<std::size_t>(base.HeaderLength() - 1), ' '));
  {
    Fixture f = base;
    f.headerLength = static_cast<std::uint16_t>(f.HeaderLength() + 32);
    ok &= Save(dir, "bad-header-length.dbf", f.Bytes());
  }
  {
    Fixture f = base;
    f.recordLength = static_cast<std::uint16_t>(f.RecordLength() - 2);
    ok &= Save(dir, "bad-record-length.dbf", f.Bytes());
  }
  {
    Fixture f = base;
    f.recordCount = 9;
    ok &= Save(dir, "bad-record-count.dbf", f.Bytes());
  }
  ok &= Save(dir, "bad-number.dbf", patched(static_cast<std::size_t>(base.HeaderLength() + 2), 'x'));
  ok &= Save(dir, "bad-cp1252-hole.dbf", patched(static_cast<std::size_t>(base.HeaderLength() + 5), '\x81'));
  return ok ? 0 : 1;
}

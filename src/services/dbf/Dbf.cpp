/*
 * Checks a dBase III or IV table held whole in memory, then reads values out of it. File::Parse
 * takes over the bytes and runs the checks in a fixed order: header and field descriptors, the
 * bytes after the last record, then memos, code page and records. Each step relies on sizes and
 * offsets the earlier ones have proved, and the first fault throws a DatabaseError. Afterwards
 * Raw, AppendText and Logical find a record through live_, which lists the records not marked
 * deleted, and convert its stored bytes on request. Index builds a lookup over one field from the
 * text AppendText gives.
 */
#include "services/dbf/Dbf.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lq::dbf {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kTerminator = 0x0D;
constexpr unsigned char kEndOfFile = 0x1A;

// Folds A to Z only, whatever the locale. The sizes are compared first because std::equal takes
// its length from a alone and would read past the end of a shorter b.
bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Hex(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", value & 0xFFu);
  return buf;
}

std::string Quoted(std::string_view bytes) {
  // Only for messages: the offending text, with anything unprintable escaped.
  std::string out = "'";
  for (unsigned char c : bytes) {
    // The backslash is escaped as well, so a \x1A in a message always means a byte and never four
    // characters that stood in the file.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out + "'";
}

unsigned ReadLe16(const std::string& b, std::size_t at) {
  // Low byte first: 0x61 0x00 reads as 97. The casts to unsigned char keep a byte of 0x80 or more
  // from being extended as a negative number. The caller must know that both bytes exist.
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t ReadLe32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  // Starts at the highest byte and shifts it up, so the result does not depend on the byte order
  // of the machine.
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

bool KnownVersion(unsigned char v) {
  // dBase III and IV without memo (0x03), dBase III with memo (0x83), dBase IV with memo (0x8B).
  return v == 0x03 || v == 0x83 || v == 0x8B;
}

// Eight bytes at a time: most text in a bank is plain ASCII.
bool AllAscii(std::string_view s) {
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    // memcpy because the text may start at any address, where reading it through a 64-bit pointer
    // would not be allowed. The mask tests the top bit of all eight bytes at once; the loop below
    // takes the last seven or fewer.
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull)
      return false;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) & 0x80)
      return false;
  return true;
}

bool IsBlank(unsigned char c) { return c == ' ' || c == '\0'; }

// Gives a view into the same bytes, so nothing is copied and the result lives only as long as they
// do. Text of blanks and NULs alone becomes empty.
std::string_view TrimTrailing(std::string_view s) {
  while (!s.empty() && IsBlank(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimTrailing(s);
  while (!s.empty() && IsBlank(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blank, or an 8-digit date with a plausible month and day; all zeros is blank.
bool ValidDate(std::string_view d, bool* blank) {
  *blank = std::all_of(d.begin(), d.end(), [](char c) { return c == ' ' || c == '\0'; }) ||
           d == "00000000";
  // Every caller gets blank set, whether the date is good or not, and a blank date counts as
  // valid. AppendText therefore has to ask for both.
  if (*blank)
    return true;
  if (d.size() != 8 || !std::all_of(d.begin(), d.end(), IsDigit))
    return false;
  const int month = (d[4] - '0') * 10 + (d[5] - '0');
  const int day = (d[6] - '0') * 10 + (d[7] - '0');
  // The day is not measured against its month: 20230230 passes, 20231301 and 20230100 do not.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

enum class Truth { Unset, False, True, Invalid };

Truth ReadLogical(unsigned char c) {
  switch (c) {
  case 'T': case 't': case 'Y': case 'y': return Truth::True;
  case 'F': case 'f': case 'N': case 'n': return Truth::False;
  // An unset value is valid, unlike any other character not listed here. Logical reads it as
  // false, while AppendText gives it no text.
  case '?': case ' ': case '\0': return Truth::Unset;
  default: return Truth::Invalid;
  }
}

struct Limits {
  std::size_t least, most;
};

// ParseDescriptors holds each field to these bounds, and later code leans on them: a logical field
// has a first byte to read, and a date that is not blank has the eight characters AppendText cuts
// it into. A type outside the enumeration would get 0 to 0, which refuses every real length.
Limits LengthLimits(FieldType t) {
  switch (t) {
  case FieldType::Character: return {1, 254};
  case FieldType::Numeric:
  case FieldType::Float: return {1, 20};
  case FieldType::Logical: return {1, 1};
  case FieldType::Date: return {8, 8};
  case FieldType::Memo: return {10, 10};
  }
  return {0, 0};
}

// A stored number taken apart: [sign] digits [. digits] [E [sign] digits].
struct Number {
  bool negative = false;
  std::string_view intPart, fracPart;
  bool hasExponent = false;
  bool negativeExponent = false;
  std::string_view exponent;
};

// False when the text is not a number; `blank` for an empty field, which
// other writers fill with asterisks.
bool ParseNumber(std::string_view stored, Number& n, bool& blank) {
  // The parts set in n are views into the stored text, so n must not outlive it. Callers pass a
  // fresh Number, as the flags are set only where a sign or an exponent is found.
  const std::string_view s = Trim(stored);
  blank = std::all_of(s.begin(), s.end(), [](char c) { return c == '*' || c == ' ' || c == '\0'; });
  if (blank)
    return true;
  // s has at least one character here, because an empty one counted as blank above. "-12.50" gives
  // negative, intPart "12" and fracPart "50".
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-')
    n.negative = s[i++] == '-';
  const std::size_t intStart = i;
  while (i < s.size() && IsDigit(s[i]))
    ++i;
  n.intPart = s.substr(intStart, i - intStart);
  if (i < s.size() && s[i] == '.') {
    const std::size_t fracStart = ++i;
    while (i < s.size() && IsDigit(s[i]))
      ++i;
    n.fracPart = s.substr(fracStart, i - fracStart);
  }
  // One side of the point may be missing, so ".5" and "5." are numbers, but a lone "." or "-" is
  // not.
  if (n.intPart.empty() && n.fracPart.empty())
    return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    n.hasExponent = true;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
      n.negativeExponent = s[i++] == '-';
    const std::size_t expStart = i;
    while (i < s.size() && IsDigit(s[i]))
      ++i;
    n.exponent = s.substr(expStart, i - expStart);
    if (n.exponent.empty())
      return false;
  }
  // Anything left over makes the text no number, so "1 2" and "12a" are refused although they
  // begin with digits.
  return i == s.size();
}

// Numbers written in different ways get one text: "007.50" becomes "7.5" and "-0.00" becomes "0".
// Index and CompareNumbers depend on this form. n is passed by value, so trimming its views leaves
// the caller's copy alone.
void AppendCanonical(Number n, std::string& out) {
  while (!n.intPart.empty() && n.intPart.front() == '0')
    n.intPart.remove_prefix(1);
  while (!n.fracPart.empty() && n.fracPart.back() == '0')
    n.fracPart.remove_suffix(1);
  if (n.negative && !(n.intPart.empty() && n.fracPart.empty()))
    out += '-';
  out += n.intPart.empty() ? std::string_view("0") : n.intPart;
  if (!n.fracPart.empty()) {
    out += '.';
    out += n.fracPart;
  }
  // The exponent is tidied but not applied: "1.5E+03" becomes "1.5E3", not "1500", so the two
  // remain different texts.
  if (n.hasExponent) {
    while (n.exponent.size() > 1 && n.exponent.front() == '0')
      n.exponent.remove_prefix(1);
    out += 'E';
    if (n.negativeExponent && n.exponent != "0")
      out += '-';
    out += n.exponent;
  }
}

// What to do about a file whose structure is broken.
constexpr const char* kDamagedHint =
    "; the file is damaged or is not a dBase table: save it again as dBase, or build it from CSV with "
    "lexiquant-bank build";
constexpr const char* kCodePageHint =
    "; save the table with a code page (UTF-8, or Western Europe Windows-1252), or build it from CSV with "
    "lexiquant-bank build";
// LibreOffice names no code page whatever it writes; only UTF-8 can then be
// told from the bytes.
constexpr const char* kNoCodePageHint =
    "; save it as UTF-8 (in LibreOffice: character set Unicode (UTF-8)), put a .cpg file naming its code page "
    "beside it, or build it from CSV with lexiquant-bank build";

// The character a byte would be in CP1252, for a message about a file that
// names no code page: "0xE9 (\"é\" in CP1252)".
std::string ByteShown(unsigned char b) {
  std::string out = Hex(b);
  const char32_t c = Decode(CodePage::Cp1252, b);
  // Bytes from 0x80 to 0x9F are shown in hex alone, even those that have a character in CP1252.
  if (b >= 0xA0 && c != 0) {
    out += " (\"";
    AppendUtf8(out, c);
    out += "\" in CP1252)";
  }
  return out;
}

} // namespace

std::string Count(std::size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

bool EndMarksOnly(std::string_view bytes) {
  // True for no bytes at all, so a file may stop right after its last record.
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) == kEndOfFile || IsBlank(c); });
}

bool ValidUtf8(std::string_view text) {
  // Plain ASCII is valid UTF-8, so the quick test settles most text. Otherwise the loop relies on
  // NextUtf8 moving pos past each character it accepts.
  if (AllAscii(text))
    return true;
  for (std::size_t pos = 0; pos < text.size();)
    if (NextUtf8(text, pos) < 0)
      return false;
  return true;
}

const char* TypeName(FieldType t) {
  switch (t) {
  case FieldType::Character: return "character";
  case FieldType::Numeric: return "numeric";
  case FieldType::Float: return "float";
  case FieldType::Logical: return "logical";
  case FieldType::Date: return "date";
  case FieldType::Memo: return "memo";
  }
  return "?";
}

bool EqualNoCase(std::string_view a, std::string_view b) { return EqualNoCaseAscii(a, b); }

std::optional<std::string> CanonicalNumber(std::string_view stored) {
  Number n;
  bool blank;
  if (!ParseNumber(stored, n, blank))
    return std::nullopt;
  // An empty field gives an empty string, which is not the same as nullopt for text that is no
  // number.
  std::string out;
  if (!blank)
    AppendCanonical(n, out);
  return out;
}

// Both texts must be in the form CanonicalNumber gives: without leading zeros the longer whole
// part is the larger one, and "-0" cannot occur. An empty text comes before every number, and two
// empty ones are equal.
int CompareNumbers(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty())
    return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
  // Digits cannot be compared place by place once an exponent moves the point, so both become
  // doubles. Numbers that differ only beyond a double's precision then count as equal.
  if (a.find('E') != std::string_view::npos || b.find('E') != std::string_view::npos) {
    const double x = std::strtod(std::string(a).c_str(), nullptr);
    const double y = std::strtod(std::string(b).c_str(), nullptr);
    return x < y ? -1 : (y < x ? 1 : 0);
  }
  const bool negA = a.front() == '-';
  const bool negB = b.front() == '-';
  if (negA != negB)
    return negA ? -1 : 1;
  // From here on only sizes are compared, and the result is turned round at the end: for -2 and
  // -10 the magnitude gives -1, so the answer is 1.
  if (negA) {
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  // find gives npos when there is no point, and min turns that into the whole length. The position
  // is thus the number of whole digits: 1 for "9" and 2 for "10", so 9 is less.
  const std::size_t dotA = std::min(a.find('.'), a.size());
  const std::size_t dotB = std::min(b.find('.'), b.size());
  int magnitude;
  if (dotA != dotB) {
    magnitude = dotA < dotB ? -1 : 1;
  } else {
    const int c = a.substr(0, dotA).compare(b.substr(0, dotB));
    if (c != 0) {
      magnitude = c < 0 ? -1 : 1;
    } else {
      const std::string_view fa = dotA < a.size() ? a.substr(dotA + 1) : std::string_view();
      const std::string_view fb = dotB < b.size() ? b.substr(dotB + 1) : std::string_view();
      // Fractions compare as text from the left: "25" comes before "3", as .25 is less than .3. A
      // shorter one that begins the longer is less, which holds because trailing zeros are gone.
      const int f = fa.compare(fb);
      magnitude = f < 0 ? -1 : (f > 0 ? 1 : 0);
    }
  }
  return negA ? -magnitude : magnitude;
}

void File::Fail(const std::string& what) const { throw DatabaseError(name_, what); }

void File::FailDamaged(const std::string& what) const { Fail(what + kDamagedHint); }

File File::Parse(std::string bytes, std::string displayName, CodePage cpg, std::optional<MemoFile> memo) {
  File f;
  f.name_ = std::move(displayName);
  f.bytes_ = std::move(bytes);
  // The bytes must be in place first, as the checks read them from bytes_. A fault leaves by
  // exception, so no caller gets a File that failed a check.
  f.Validate(cpg, std::move(memo));
  return f;
}

void File::Validate(CodePage cpg, std::optional<MemoFile> memo) {
  ValidateHeader(bytes_.size());
  // ValidateHeader has proved that RecordsEnd() lies within the bytes; without that, substr would
  // throw std::out_of_range instead of a DatabaseError.
  const std::string_view rest = std::string_view(bytes_).substr(static_cast<std::size_t>(RecordsEnd()));
  ValidateTail(rest.size(), EndMarksOnly(rest));
  // The lambda moves the memo file out, so it can be called only once; ValidateRecords calls it at
  // most once, and only for a table with memo fields.
  ValidateRecords(cpg, [&] { return std::move(memo); });
}

// The count is widened before multiplying, as a product of 32-bit values could wrap round. With a
// header of 97 bytes, 10 records of 20 bytes end at 297.
std::uint64_t File::RecordsEnd() const { return headerLength_ + std::uint64_t{recordCount_} * recordLength_; }

void File::ValidateHeader(std::uint64_t size) {
  // These tests go from the least bytes needed to the most: byte 0 may be read once the file is
  // not empty, and byte 15 and the lengths once all 32 are there.
  if (size == 0)
    FailDamaged("the file is empty");
  if (!KnownVersion(byte(0)))
    FailDamaged("unknown version byte " + Hex(byte(0)) + ": not a dBase III or IV table");
  if (size < kHeaderSize)
    FailDamaged("the file ends inside the header (" + Count(static_cast<std::size_t>(size), "byte") +
                "; the header alone takes 32)");
  if (byte(15) != 0)
    Fail("the table is encrypted; save it again without a password");

  headerLength_ = ReadLe16(bytes_, 8);
  recordLength_ = ReadLe16(bytes_, 10);
  recordCount_ = ReadLe32(bytes_, 4);
  // 32 is refused too, since at least one more byte must follow for the terminator. A header of 33
  // gets past this and is refused later for having no fields.
  if (headerLength_ <= kHeaderSize)
    FailDamaged("the header length " + std::to_string(headerLength_) + " leaves no room for field descriptors");
  // Must come before ParseDescriptors, which reads up to headerLength_ without looking at the size
  // of the file.
  if (headerLength_ > size)
    FailDamaged("the header length " + std::to_string(headerLength_) + " runs past the end of the file (" +
         std::to_string(size) + " bytes)");
  ParseDescriptors();

  // 64-bit arithmetic: 2^32 records of 2^16 bytes cannot overflow it.
  const std::uint64_t need = RecordsEnd();
  if (need > size)
    FailDamaged("the record count " + std::to_string(recordCount_) + " needs " + std::to_string(need) +
                " bytes, but the file has only " + std::to_string(size));
  static_assert(kLargestTable == std::size_t{64} << 20, "the messages name the limit");
  // Here the records do fit in the file, so the header agrees with it and only the amount is
  // refused. The test after it catches small tables followed by a great many other bytes.
  if (need > kLargestTable)
    Fail("the header counts " + std::to_string(recordCount_) + " records of " + std::to_string(recordLength_) +
         " bytes, " + std::to_string(need - headerLength_) + " bytes in all, far more than a question bank holds "
         "(at most 64 MiB); the file is damaged or is not a question bank");
  if (size > kLargestTable)
    FailDamaged("the file has " + std::to_string(size) + " bytes, but the header and its " +
                Count(recordCount_, "record") + " take only " + std::to_string(need) +
                ", and a question bank is at most 64 MiB");
}

void File::ValidateTail(std::uint64_t count, bool endMarks) const {
  // Writers end the records with 0x1A, with blanks or NULs, or with nothing.
  if (!endMarks)
    FailDamaged((count == 1 ? std::string("1 byte that is not an end mark follows")
                            : std::to_string(count) + " bytes that are not end marks follow") +
                " the " + Count(recordCount_, "record") + " the header counts");
}

void File::FailChanged(std::uint64_t size, std::uint64_t endedAt) const {
  // endedAt is how many bytes could be read. Below size, the file shrank; otherwise it grew. With
  // 500 bytes at opening, 300 reports the end after 300, and 500 reports that more followed.
  Fail("the file changed while it was read: it had " + Count(static_cast<std::size_t>(size), "byte") +
       " when it was opened, " +
       (endedAt < size ? "but ended after " + std::to_string(endedAt) : std::string("and then more")) +
       "; read it again once nothing is writing to it");
}

void File::ValidateRecords(CodePage cpg, const std::function<std::optional<MemoFile>()>& memo) {
  // Memo texts come first because TextIsUtf8 and ValidateRecord both read them through MemoText.
  if (memoFields_ > 0)
    LoadMemos(memo ? memo() : std::nullopt);
  // The header's code page, else the .cpg file's; a file that names none
  // and holds text beyond ASCII is read as UTF-8 when all of it is UTF-8.
  codePage_ = CodePageOfDriver(languageDriver());
  if (codePage_ == CodePage::Ascii)
    codePage_ = cpg;
  if (codePage_ == CodePage::Ascii && TextIsUtf8(recordCount_))
    codePage_ = CodePage::Utf8;

  // b is an int because an unsigned char could never reach 256 and the loop would not end. For
  // UTF-8 all bytes pass, since ValidateRecord checks whole sequences there; for Ascii only those
  // below 0x80 do.
  for (int b = 0; b < 256; ++b)
    validByte_[b] = b < 0x80 || Decode(codePage_, static_cast<unsigned char>(b)) != 0 || codePage_ == CodePage::Utf8;
  live_.reserve(recordCount_);
  for (std::uint32_t r = 0; r < recordCount_; ++r) {
    const unsigned char flag = byte(headerLength_ + std::size_t{r} * recordLength_);
    // A deleted record is passed over without a look at its fields, so faulty text in it does not
    // fail the table.
    if (flag == '*')
      continue;
    if (flag != ' ')
      FailDamaged("row " + std::to_string(r + 2) + " (record " + std::to_string(r + 1) + "): bad deletion flag " +
                  Hex(flag));
    ValidateRecord(r);
    // Stores the record's place in the file, while Raw and its callers count live records only. If
    // the second of three is deleted, live_ holds 0 and 2, and record 1 means the third.
    live_.push_back(r);
  }
}

void File::ParseDescriptors() {
  std::size_t at = kHeaderSize;
  std::size_t offset = 0;
  for (;;) {
    // Tested before byte(at) is read, so the search for the terminator never leaves the header.
    if (at >= headerLength_)
      FailDamaged("no field descriptor terminator (0x0D) within the header length of " +
           std::to_string(headerLength_) + " bytes");
    if (byte(at) == kTerminator)
      break;
    const std::string which = "field descriptor " + std::to_string(fields_.size() + 1);
    if (at + kDescriptorSize > headerLength_)
      FailDamaged("no field descriptor terminator (0x0D): " + which + " would run past the header length of " +
           std::to_string(headerLength_) + " bytes");

    const char* d = bytes_.data() + at;
    // The name takes the first 11 bytes of a descriptor and must end with a NUL inside them, so it
    // has 10 characters at most. The type follows at byte 11, the length at 16 and the decimal
    // places at 17.
    const void* nul = std::memchr(d, '\0', 11);
    if (!nul)
      FailDamaged(which + ": the field name is not terminated");
    Field field;
    field.name.assign(d, static_cast<const char*>(nul));
    if (field.name.empty())
      FailDamaged(which + ": the field name is empty");
    if (!std::all_of(field.name.begin(), field.name.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
      Fail(which + ": the field name " + Quoted(field.name) + " is not plain ASCII; rename the column");
    const std::string named = "field " + field.name;
    // The new field is not in fields_ yet, so a match is always an earlier one. FindField gives
    // the first match and could never reach a second field of the same name.
    if (FindField(field.name))
      Fail("two fields are named " + field.name + " (names are matched without regard to case); rename one");

    const unsigned char type = static_cast<unsigned char>(d[11]);
    switch (type) {
    case 'C': case 'N': case 'F': case 'L': case 'D':
      // The cast needs each enumerator to have its type letter as its value.
      field.type = static_cast<FieldType>(type);
      break;
    case 'M':
      field.type = FieldType::Memo;
      // Memo fields are numbered among themselves from 0, and the final count tells
      // ValidateRecords whether memos are needed at all.
      field.memo = memoFields_++;
      break;
    default:
      Fail(named + ": unsupported field type " +
           (type > 0x20 && type < 0x7F ? "'" + std::string(1, static_cast<char>(type)) + "'" : Hex(type)) +
           "; make it a text, memo, number, logical or date field");
    }
    field.length = static_cast<unsigned char>(d[16]);
    field.decimals = static_cast<unsigned char>(d[17]);
    const Limits lim = LengthLimits(field.type);
    if (field.length < lim.least || field.length > lim.most)
      FailDamaged(named + ": length " + std::to_string(field.length) + " is not allowed for a " +
           TypeName(field.type) + " field (" + std::to_string(lim.least) +
           (lim.least == lim.most ? "" : " to " + std::to_string(lim.most)) + ")");
    const bool numeric = field.type == FieldType::Numeric || field.type == FieldType::Float;
    // A number needs fewer decimal places than its length, so 2 places in a length of 5 pass and 5
    // places do not. Other types must have none.
    if (numeric ? field.decimals >= field.length && field.decimals != 0 : field.decimals != 0)
      FailDamaged(named + ": " + std::to_string(field.decimals) + " decimal places do not fit a " +
           TypeName(field.type) + " field of length " + std::to_string(field.length));
    // Offsets count from the first field, without the deletion flag, so every reader adds 1 for
    // that byte. Fields of 6 and 10 bytes get offsets 0 and 6, and the record length must be 17.
    field.offset = offset;
    offset += field.length;
    if (1 + offset > recordLength_)
      FailDamaged(named + " (at " + std::to_string(1 + field.offset) + ", length " + std::to_string(field.length) +
           ") runs past the record length of " + std::to_string(recordLength_));
    fields_.push_back(std::move(field));
    at += kDescriptorSize;
  }
  if (fields_.empty())
    FailDamaged("the table has no fields");
  // at stands on the terminator, and the header must end right after it. Two descriptors end at 32
  // + 64 = 96, so the header length must be 97.
  if (at + 1 != headerLength_)
    FailDamaged("the header length " + std::to_string(headerLength_) + " disagrees with the " +
         std::to_string(fields_.size()) + " field descriptors, which end at byte " + std::to_string(at + 1));
  if (1 + offset != recordLength_)
    FailDamaged("the record length " + std::to_string(recordLength_) + " disagrees with the field descriptors, "
         "whose fields take " + std::to_string(1 + offset) + " bytes with the deletion flag");
}

bool File::TextIsUtf8(std::uint32_t recordCount) const {
  bool beyondAscii = false;
  // Walks the stored records itself, as live_ is filled only after the code page is known.
  for (std::uint32_t r = 0; r < recordCount; ++r) {
    const std::size_t start = headerLength_ + std::size_t{r} * recordLength_;
    if (byte(start) == '*')
      continue;
    for (const Field& field : fields_) {
      if (field.type != FieldType::Character && field.type != FieldType::Memo)
        continue;
      const std::string_view value = TrimTrailing(field.type == FieldType::Memo
                                                      ? MemoText(r, field)
                                                      : std::string_view(bytes_).substr(start + 1 + field.offset, field.length));
      if (AllAscii(value))
        continue;
      if (!ValidUtf8(value))
        return false;
      beyondAscii = true;
    }
  }
  // A table of pure ASCII gives false and stays Ascii, which reads the same text.
  return beyondAscii;
}

void File::ValidateRecord(std::size_t number) {
  // The 1 steps over the deletion flag, which ValidateRecords has already checked.
  const char* record = bytes_.data() + headerLength_ + number * recordLength_ + 1;
  for (const Field& field : fields_) {
    const std::string_view value =
        field.type == FieldType::Memo ? MemoText(number, field) : std::string_view(record + field.offset, field.length);
    const auto fault = [&](const std::string& what) {
      // The first record in the file is reported as row 2 and record 1. Deleted records are
      // counted as well, so the numbers match places in the file.
      Fail("row " + std::to_string(number + 2) + " (record " + std::to_string(number + 1) + "), field " +
           field.name + ": " + what);
    };
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
      if (AllAscii(value))
        break;
      // When TextIsUtf8 chose UTF-8, it has already checked every text that comes here, so this
      // fault is left for a code page taken from the .cpg file.
      if (codePage_ == CodePage::Utf8) {
        if (!ValidUtf8(TrimTrailing(value)))
          fault("the text is not valid UTF-8, which the .cpg file beside the table names; save the table as "
                "UTF-8 again, or build it from CSV with lexiquant-bank build");
        break;
      }
      // A file that names no code page: the first text that is not UTF-8.
      if (codePage_ == CodePage::Ascii && languageDriver() == 0 && ValidUtf8(TrimTrailing(value)))
        break;
      // Stops at the first byte without a character in the code page. A table that skipped a UTF-8
      // text just above still fails, because it stays Ascii only when TextIsUtf8 met a text that
      // is not UTF-8, and the records lead to that one.
      for (unsigned char c : value) {
        if (validByte_[c])
          continue;
        if (codePage_ != CodePage::Ascii)
          fault("byte " + Hex(c) + " is not a " + CodePageName(codePage_) + " character" + kCodePageHint);
        if (languageDriver() == 0)
          fault("byte " + ByteShown(c) + " is not ASCII, the text is not UTF-8, and the file names no code "
                "page (language driver 0x00)" + kNoCodePageHint);
        fault("byte " + ByteShown(c) + " is not ASCII, and language driver " + Hex(languageDriver()) +
              " names a code page this reader does not decode" + kCodePageHint);
      }
      break;
    case FieldType::Numeric:
    case FieldType::Float: {
      Number n;
      bool blank;
      if (!ParseNumber(value, n, blank))
        fault(Quoted(value) + " is not a number; write digits only (or leave the cell empty)");
      break;
    }
    case FieldType::Logical:
      if (ReadLogical(static_cast<unsigned char>(value[0])) == Truth::Invalid)
        fault(Quoted(value) + " is not a logical value; write T or F");
      break;
    case FieldType::Date: {
      bool blank;
      if (!ValidDate(value, &blank))
        fault(Quoted(value) + " is not a date (YYYYMMDD)");
      break;
    }
    }
  }
}

std::optional<std::size_t> File::FindField(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (EqualNoCase(fields_[i].name, name))
      return i;
  return std::nullopt;
}

std::string_view File::Raw(std::size_t record, std::size_t field) const {
  // at() throws std::out_of_range for a field or record that does not exist. The result keeps its
  // padding and points into the file's own storage, so it must not outlive the File.
  const Field& f = fields_.at(field);
  if (f.type == FieldType::Memo)
    return MemoText(live_.at(record), f);
  const std::size_t start = headerLength_ + std::size_t{live_.at(record)} * recordLength_ + 1 + f.offset;
  return std::string_view(bytes_).substr(start, f.length);
}

std::string File::Text(std::size_t record, std::size_t field) const {
  std::string out;
  AppendText(record, field, out);
  return out;
}

// Adds to out without clearing it, which lets Index put all its keys into one buffer. Blank
// numbers, blank dates and unset logical values add nothing.
void File::AppendText(std::size_t record, std::size_t field, std::string& out) const {
  const std::string_view raw = Raw(record, field);
  // The index needs no check here, as Raw has thrown already if it was out of range.
  switch (fields_[field].type) {
  case FieldType::Character:
  case FieldType::Memo:
    if (codePage_ == CodePage::Utf8) {
      out += TrimTrailing(raw);
      return;
    }
    // Every byte has a character here: ValidateRecord refused the others, and an Ascii table has
    // none above 0x7F.
    for (unsigned char c : TrimTrailing(raw)) {
      if (c < 0x80)
        out.push_back(static_cast<char>(c));
      else
        AppendUtf8(out, Decode(codePage_, c));
    }
    return;
  case FieldType::Numeric:
  case FieldType::Float: {
    Number n;
    bool blank;
    if (ParseNumber(raw, n, blank) && !blank)
      AppendCanonical(n, out);
    return;
  }
  case FieldType::Logical:
    switch (ReadLogical(static_cast<unsigned char>(raw[0]))) {
    case Truth::True: out += "True"; return;
    case Truth::False: out += "False"; return;
    default: return;
    }
  case FieldType::Date: {
    bool blank;
    if (!ValidDate(raw, &blank) || blank)
      return;
    // The parts are year, month and day: 20240131 becomes 2024-01-31.
    out.append(raw.substr(0, 4)).append("-").append(raw.substr(4, 2)).append("-").append(raw.substr(6, 2));
    return;
  }
  }
}

bool File::Logical(std::size_t record, std::size_t field) const {
  const Field& f = fields_.at(field);
  // A wrong field type throws, so that the first letter of a text such as "Yes" cannot pass for a
  // truth value.
  if (f.type != FieldType::Logical)
    Fail("field " + f.name + " is a " + TypeName(f.type) + " field, not a logical one");
  return ReadLogical(static_cast<unsigned char>(Raw(record, field)[0])) == Truth::True;
}

Index::Index(const File& file, std::size_t field) : field_(field) {
  const Field& f = file.fields().at(field);
  const bool numeric = f.type == FieldType::Numeric || f.type == FieldType::Float;
  const std::size_t n = file.size();

  // Every key's text side by side in one buffer, complete before the lookup
  // takes views into it.
  offsets_.reserve(n + 1);
  offsets_.push_back(0);
  // Only a first guess at the space, with 16 bytes at most for each key; the buffer still grows
  // for longer ones.
  keys_.reserve(n * std::min<std::size_t>(f.length, 16));
  for (std::size_t r = 0; r < n; ++r) {
    file.AppendText(r, field, keys_);
    // Each entry is where the next key starts, so there is one more offset than records. Keys "7"
    // and "12" give offsets 0, 1 and 3, and Key(1) is the two bytes from 1.
    offsets_.push_back(static_cast<std::uint32_t>(keys_.size()));
  }

  records_.reserve(n);
  for (std::size_t r = 0; r < n; ++r) {
    const std::string_view key = Key(r);
    records_.try_emplace(key, static_cast<std::uint32_t>(r)); // a duplicate: the first in file order stays
    // first_ ends as the record with the least key, not the first in the file, and stays empty for
    // a table without records. On equal keys the earlier record is kept.
    if (!first_) {
      first_ = r;
    } else {
      // Numbers compare by value, so 9 comes before 10, and an empty number before both. Other
      // types compare by their stored bytes without trailing padding, not by the converted text.
      const bool before = numeric ? CompareNumbers(key, Key(*first_)) < 0
                                  : TrimTrailing(file.Raw(r, field)) < TrimTrailing(file.Raw(*first_, field));
      if (before)
        first_ = r;
    }
  }
}

std::string_view Index::Key(std::size_t record) const {
  return std::string_view(keys_).substr(offsets_[record], offsets_[record + 1] - offsets_[record]);
}

std::optional<std::size_t> Index::Find(std::string_view text) const {
  // The text must be written as AppendText writes it: "7" finds a number stored as "007", but
  // "007" finds nothing. The result counts live records, as Raw expects.
  const auto it = records_.find(text);
  if (it == records_.end())
    return std::nullopt;
  return it->second;
}

} // namespace lq::dbf

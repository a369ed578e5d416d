// The dBase reader on good and broken files, byte by byte.
#include "services/dbf/Dbf.h"
#include "services/tables/DbfFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

using lq::DatabaseError;
using lq::dbf::File;
using lqtest::FixField;
using lqtest::Fixture;

// Lets std::string serve as a column type in the data-driven tests. File images need it because it
// keeps NULs and bytes above 0x7F exactly as they are stored.
Q_DECLARE_METATYPE(std::string)

namespace {

// One field, one record holding `cell`.
std::string OneCell(FixField field, std::string cell, std::uint8_t driver = 0x03) {
  // The cell is padded to the field's width by Bytes(), so callers pass only the part that
  // matters: "abc" in a field of 10 is stored as "abc" and seven blanks, while a numeric "0" of
  // width 6 gets five blanks before it.
  Fixture f({field});
  f.driver = driver;
  f.Add({std::move(cell)});
  return f.Bytes();
}

// The table most tests start from. Its header takes 32 + 4 * 32 + 1 = 161 bytes and each record 1
// + 4 + 8 + 1 + 8 = 22, so with two records and the end mark the file has 206 bytes. Several
// expected messages and cut positions below rest on these numbers, so changing a field here
// changes them too.
Fixture Sample() {
  Fixture f({{"KEY", 'N', 4}, {"WORD", 'C', 8}, {"OK", 'L', 1}, {"WHEN", 'D', 8}});
  f.Add({"0", "zero", "T", "20240229"}).Add({"17", "seven", "F", ""});
  return f;
}

// Takes the bytes by value, so the caller's good image stays unchanged and can be patched again
// for the next row. `at` must lie inside the string.
std::string Patched(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// A file's bytes as Read takes them: `bytes`, then zeros up to `length`,
// while the file system says the file has `size` bytes.
class Scripted final : public File::Source {
public:
  // `length` is where the data really ends and `size` is what is claimed; they are separate so
  // that a test can make them disagree. Neither has to match the number of bytes given.
  Scripted(std::string bytes, std::uint64_t length, std::uint64_t size)
      : bytes_(std::move(bytes)), length_(length), size_(size) {}
  std::uint64_t size() const override { return size_; }
  std::size_t Read(char* to, std::size_t n) override {
    // at_ grows only by what is handed out here and so never passes length_; the unsigned
    // subtraction therefore cannot wrap. Once at_ reaches length_ this gives 0, which is the end
    // of the file.
    const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(n, length_ - at_));
    // The zeros are made up as they are asked for, so a file of 2 GiB costs no memory beyond the
    // few real bytes.
    for (std::size_t i = 0; i < got; ++i, ++at_)
      to[i] = at_ < bytes_.size() ? bytes_[static_cast<std::size_t>(at_)] : '\0';
    return got;
  }
  // Counts every byte handed out so far, which shows how far the reader went before it gave up.
  std::uint64_t delivered() const { return at_; }

private:
  std::string bytes_;
  std::uint64_t length_, size_, at_ = 0;
};

// Turns a refusal into its message. An empty result means nothing was thrown, and callers compare
// against that; an exception of another type is not caught here and ends the test.
QString Thrown(const std::function<void()>& read) {
  try {
    read();
  } catch (const DatabaseError& e) {
    return QString::fromStdString(e.what());
  }
  return QString();
}

// Why the bytes are refused, the same whether they are in memory already or
// read from a file header first.
QString Message(const std::string& bytes) {
  // Parse gets the whole image at once, while Read has to work from a source that claims a size.
  // Here the claimed size and the real length are both the image's own, so the two ways have no
  // reason to differ.
  const QString parsed = Thrown([&] { File::Parse(bytes, "bank.dbf"); });
  Scripted file(bytes, bytes.size(), bytes.size());
  const QString read = Thrown([&] { File::Read(file, "bank.dbf", [] { return lq::dbf::CodePage::Ascii; }); });
  // When the two disagree the result starts with "read: ". That is neither empty nor does it begin
  // with the file's name, so checks for either of these fail and show both messages.
  return read == parsed ? parsed : "read: " + read + "; parsed: " + parsed;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the rows for
// the test of the same name. The two must keep matching names, and a new test has to be declared
// here to be run.
class TestDbfReader : public QObject {
  Q_OBJECT

private slots:
  void valueAsText_data();
  void valueAsText();
  void logicalValues_data();
  void logicalValues();
  void deletedRecordsAreSkipped();
  void versionsAndEndMarker_data();
  void versionsAndEndMarker();
  void brokenFile_data();
  void brokenFile();
  void everyTruncationIsRefused();
  void deletedRecordsAreNotDecoded();
  void fieldsByName();
  void namesIgnoreTheCaseOfAsciiLettersOnly_data();
  void namesIgnoreTheCaseOfAsciiLettersOnly();
  void indexFindsEveryKeyAtItsFirstLiveRecord();
  void readNamesTheFile();
  void sidecarNamesTheCodePage_data();
  void sidecarNamesTheCodePage();
  void endMarksAfterTheRecords_data();
  void endMarksAfterTheRecords();
  void aFileThatChangesWhileReadIsRefused_data();
  void aFileThatChangesWhileReadIsRefused();
  void onlyWhatTheHeaderAccountsForIsRead_data();
  void onlyWhatTheHeaderAccountsForIsRead();
};

// Each row is a whole file with one cell, and the text expected of it. The text is a normal form
// rather than the stored characters: padding goes, numbers lose needless signs and zeros, and
// dates gain hyphens.
void TestDbfReader::valueAsText_data() {
  QTest::addColumn<std::string>("bytes");
  QTest::addColumn<QString>("text");

  QTest::newRow("character without trailing blanks") << OneCell({"T", 'C', 10}, "abc") << "abc";
  QTest::newRow("character keeps leading blanks") << OneCell({"T", 'C', 10}, "  abc") << "  abc";
  // The length is given because a string built from the literal alone would end at the first NUL.
  // The six bytes fill the field, so the fixture adds no blanks and the NULs are the only padding.
  QTest::newRow("character padded with NULs") << OneCell({"T", 'C', 6}, std::string("ab\0\0\0\0", 6)) << "ab";
  QTest::newRow("character all blank") << OneCell({"T", 'C', 4}, "") << "";
  // 254 is the widest character field allowed; brokenFile has the row for 255, which is refused.
  QTest::newRow("character full width") << OneCell({"T", 'C', 254}, std::string(254, 'x'))
                                        << QString(254, 'x');
  QTest::newRow("numeric key 0") << OneCell({"N", 'N', 6}, "0") << "0";
  QTest::newRow("numeric largest key") << OneCell({"N", 'N', 6}, "999999") << "999999";
  // "00017", "+17" and "17.00" all come out as "17", so keys that different writers stored
  // differently still compare equal as text.
  QTest::newRow("numeric leading zeros") << OneCell({"N", 'N', 5}, "00017") << "17";
  QTest::newRow("numeric plus sign") << OneCell({"N", 'N', 5}, "+17") << "17";
  QTest::newRow("numeric negative decimals") << OneCell({"N", 'N', 8, 2}, "-2.50") << "-2.5";
  QTest::newRow("numeric whole with decimals") << OneCell({"N", 'N', 8, 2}, "17.00") << "17";
  QTest::newRow("numeric negative zero") << OneCell({"N", 'N', 5, 1}, "-0.0") << "0";
  QTest::newRow("numeric fraction only") << OneCell({"N", 'N', 5, 2}, ".25") << "0.25";
  QTest::newRow("numeric blank") << OneCell({"N", 'N', 5}, "") << "";
  // A numeric field holding only stars, or stars and blanks as in the next row, reads as empty.
  // Stars mixed with digits are refused, as brokenFile shows with "1**".
  QTest::newRow("numeric stars (no value)") << OneCell({"N", 'N', 9}, "*********") << "";
  QTest::newRow("float stars") << OneCell({"F", 'F', 4}, "** *") << "";
  QTest::newRow("float") << OneCell({"F", 'F', 10, 3}, "3.125") << "3.125";
  // The exponent is brought to a normal form as well: the mantissa loses its trailing zero, and
  // the exponent its plus sign and leading zero.
  QTest::newRow("float with exponent") << OneCell({"F", 'F', 10}, "1.50E+03") << "1.5E3";
  QTest::newRow("date") << OneCell({"D", 'D', 8}, "19991231") << "1999-12-31";
  QTest::newRow("date blank") << OneCell({"D", 'D', 8}, "") << "";
  QTest::newRow("date zeros") << OneCell({"D", 'D', 8}, "00000000") << "";
  // Plain ASCII needs no code page, so neither a missing one (0x00) nor an unknown one (0xEE)
  // matters until a byte above 0x7F turns up.
  QTest::newRow("ascii, no code page") << OneCell({"T", 'C', 8}, "plain", 0x00) << "plain";
  QTest::newRow("ascii, unknown code page") << OneCell({"T", 'C', 8}, "plain", 0xEE) << "plain";
  // Without a code page the text is accepted if it is valid UTF-8. The bytes take 9 of the 10
  // places, so the blank that pads the cell is trimmed here too.
  QTest::newRow("utf-8, no code page") << OneCell({"T", 'C', 10}, "caf\xC3\xA9 \xE2\x82\xAC", 0x00)
                                       << QString::fromUtf8("café €");
  QTest::newRow("cp866") << OneCell({"T", 'C', 8}, "\x8C\xA8\xE0", 0x26) << QString::fromUtf8("Мир");
  QTest::newRow("cp866, Russian driver") << OneCell({"T", 'C', 8}, "\xF1", 0x65) << QString::fromUtf8("ё");
  QTest::newRow("cp437") << OneCell({"T", 'C', 8}, "caf\x82 \x9B\xE1", 0x01) << QString::fromUtf8("café ¢ß");
  QTest::newRow("cp437, national driver") << OneCell({"T", 'C', 8}, "\x81", 0x1B) << QString::fromUtf8("ü");
  // 0x9B tells the two DOS tables apart: it is ø here and ¢ in the CP437 row above.
  QTest::newRow("cp850") << OneCell({"T", 'C', 8}, "\x9B\xB5\xD0", 0x02) << QString::fromUtf8("øÁð");
  QTest::newRow("cp1252") << OneCell({"T", 'C', 8}, "\x80 caf\xE9", 0x03) << QString::fromUtf8("€ café");
  QTest::newRow("cp1252, ANSI driver") << OneCell({"T", 'C', 8}, "\x93q\x94", 0x57) << QString::fromUtf8("“q”");
}

void TestDbfReader::valueAsText() {
  QFETCH(std::string, bytes);
  QFETCH(QString, text);
  const File f = File::Parse(bytes, "t.dbf");
  QCOMPARE(f.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(f.Text(0, 0)), text);
}

void TestDbfReader::logicalValues_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("value");
  // The four ways of writing true all give the one text "True"; the next loop does the same for
  // "False".
  for (const char* t : {"T", "t", "Y", "y"})
    QTest::newRow(t) << t << "True" << true;
  for (const char* t : {"F", "f", "N", "n"})
    QTest::newRow(t) << t << "False" << false;
  // An undecided value, "?" or blank, has an empty text but is false to Logical(), so only Text()
  // can tell it from a stored false.
  QTest::newRow("?") << "?" << "" << false;
  QTest::newRow("blank") << " " << "" << false;
}

void TestDbfReader::logicalValues() {
  QFETCH(QString, stored);
  QFETCH(QString, text);
  QFETCH(bool, value);
  const File f = File::Parse(OneCell({"OK", 'L', 1}, stored.toStdString()), "t.dbf");
  QCOMPARE(QString::fromStdString(f.Text(0, 0)), text);
  QCOMPARE(f.Logical(0, 0), value);
}

void TestDbfReader::deletedRecordsAreSkipped() {
  Fixture fx({{"KEY", 'N', 3}, {"WORD", 'C', 6}});
  fx.Add({"1", "first"}).Add({"2", "gone"}, true).Add({"3", "third"}).Add({"4", "gone"}, true);
  const File f = File::Parse(fx.Bytes(), "t.dbf");
  QCOMPARE(f.size(), std::size_t{2});
  QCOMPARE(f.Text(0, 1), std::string("first"));
  QCOMPARE(f.Text(1, 1), std::string("third"));
  // Live records are numbered from 0 without the deleted ones, while FileRecordNumber counts from
  // 1 and includes them: live record 1 is the third record in the file.
  QCOMPARE(f.FileRecordNumber(1), std::size_t{3});
}

void TestDbfReader::versionsAndEndMarker_data() {
  QTest::addColumn<int>("version");
  QTest::addColumn<bool>("endMarker");
  QTest::newRow("dBase III/IV, marker") << 0x03 << true;
  QTest::newRow("dBase III/IV, no marker") << 0x03 << false;
  // A version byte that announces a memo file is accepted here because Sample() has no memo field,
  // so no text is kept elsewhere.
  QTest::newRow("dBase III with memo") << 0x83 << true;
  QTest::newRow("dBase IV with memo") << 0x8B << true;
}

void TestDbfReader::versionsAndEndMarker() {
  QFETCH(int, version);
  QFETCH(bool, endMarker);
  Fixture fx = Sample();
  fx.version = static_cast<std::uint8_t>(version);
  fx.endMarker = endMarker;
  const File f = File::Parse(fx.Bytes(), "t.dbf");
  QCOMPARE(f.size(), std::size_t{2});
  QCOMPARE(f.Text(1, 1), std::string("seven"));
  QCOMPARE(f.Text(0, 3), std::string("2024-02-29"));
}

// Each row breaks one thing in an otherwise good file and names a part of the message it must
// give. Where a change upsets more than one rule, the expected text also fixes which check comes
// first.
void TestDbfReader::brokenFile_data() {
  QTest::addColumn<std::string>("bytes");
  QTest::addColumn<QString>("fault");

  const std::string good = Sample().Bytes();
  const Fixture sample = Sample();
  const std::size_t hl = static_cast<std::size_t>(sample.HeaderLength());

  QTest::newRow("empty file") << std::string() << "the file is empty";
  QTest::newRow("truncated header") << good.substr(0, 20) << "the file ends inside the header";
  QTest::newRow("unknown version") << Patched(good, 0, 0x30) << "unknown version byte 0x30";
  QTest::newRow("dBase II") << Patched(good, 0, 0x02) << "unknown version byte 0x02";
  QTest::newRow("encrypted") << Patched(good, 15, 1) << "the table is encrypted";
  {
    Fixture f = Sample();
    f.headerLength = 4000;
    QTest::newRow("header length past the end") << f.Bytes() << "header length 4000 runs past the end of the file";
  }
  {
    // The terminator where it should be, but the header claims a descriptor more.
    Fixture f = Sample();
    // 161 + 32 = 193 still lies inside the file's 206 bytes, so the check against the end of the
    // file lets it pass. Only comparing the length with the descriptors found can show the fault.
    f.headerLength = static_cast<std::uint16_t>(hl + 32);
    QTest::newRow("header length longer than the descriptors")
        << f.Bytes() << QString("header length %1 disagrees with the 4 field descriptors").arg(hl + 32);
  }
  {
    Fixture f = Sample();
    // The terminator is at offset 160, and a header length of 160 covers offsets 0 to 159, so it
    // lies just outside.
    f.headerLength = static_cast<std::uint16_t>(hl - 1);
    QTest::newRow("header length shorter than the descriptors")
        << f.Bytes() << QString("no field descriptor terminator (0x0D) within the header length of %1 bytes").arg(hl - 1);
  }
  // The terminator is overwritten with a blank, so the reader takes what follows for a fifth
  // descriptor.
  QTest::newRow("missing terminator") << Patched(good, hl - 1, ' ')
                                      << "no field descriptor terminator (0x0D): field descriptor 5";
  {
    Fixture f = Sample();
    // Records of 27 bytes would also need 161 + 54 = 215 bytes, more than the file has. The
    // message expected is the one about the descriptors, so that check has to come before the one
    // on the record count.
    f.recordLength = static_cast<std::uint16_t>(f.RecordLength() + 5);
    QTest::newRow("record length longer than the fields")
        << f.Bytes() << QString("record length %1 disagrees with the field descriptors").arg(f.RecordLength() + 5);
  }
  {
    Fixture f = Sample();
    f.recordLength = static_cast<std::uint16_t>(f.RecordLength() - 3);
    // The offset in this message counts the deletion flag: 1 + 4 + 8 + 1 = 14, and 14 + 8 = 22 is
    // more than 19. fieldsByName expects 13 for the same field, because File's own offsets leave
    // the flag out.
    QTest::newRow("field running past the record") << f.Bytes() << "field WHEN (at 14, length 8) runs past the record length of 19";
  }
  {
    Fixture f = Sample();
    f.recordCount = 3;
    QTest::newRow("record count past the end of the file") << f.Bytes() << "the record count 3 needs";
  }
  {
    Fixture f = Sample();
    // The size needed has to be worked out in 64 bits. 4294967295 * 22 + 161 is 94489280651, but
    // cut to 32 bits it is 139, which would seem to fit a file of 206 bytes.
    f.recordCount = 0xFFFFFFFFu;
    QTest::newRow("huge record count") << f.Bytes() << "the record count 4294967295 needs";
  }
  {
    Fixture f = Sample();
    f.recordCount = 1;
    // The header and one record end at 161 + 22 = 183, which leaves 23 of the 206 bytes: the
    // second record and its end mark. All of them are counted, the end mark too.
    QTest::newRow("record count short of the records") << f.Bytes() << "23 bytes that are not end marks follow the 1 record the header counts";
  }
  QTest::newRow("no fields") << [] {
    Fixture f;
    return f.Bytes();
  }() << "the table has no fields";
  QTest::newRow("field length 0") << OneCell({"T", 'C', 0}, "") << "field T: length 0 is not allowed for a character field (1 to 254)";
  QTest::newRow("character field of 255") << OneCell({"T", 'C', 255}, "") << "length 255 is not allowed";
  QTest::newRow("logical of length 2") << OneCell({"OK", 'L', 2}, "T") << "field OK: length 2 is not allowed for a logical field (1)";
  QTest::newRow("date of length 6") << OneCell({"D", 'D', 6}, "") << "length 6 is not allowed for a date field (8)";
  QTest::newRow("numeric of 21") << OneCell({"N", 'N', 21}, "1") << "length 21 is not allowed for a numeric field";
  // Four decimals in a width of four leave no place for the decimal point.
  QTest::newRow("decimals beyond the length") << OneCell({"N", 'N', 4, 4}, "1") << "4 decimal places do not fit";
  QTest::newRow("memo field without its .dbt") << OneCell({"M", 'M', 10}, "1")
                                               << "field M is a memo field, whose texts are kept in a .dbt file";
  // The wrong length is reported here rather than the missing .dbt file, so the length of a memo
  // field is checked before its type is turned down.
  QTest::newRow("memo field of 4") << OneCell({"M", 'M', 4}, "") << "length 4 is not allowed for a memo field (10)";
  QTest::newRow("binary type byte") << OneCell({"X", '\x01', 10}, "") << "unsupported field type 0x01";
  QTest::newRow("empty field name") << OneCell({"", 'C', 4}, "") << "field descriptor 1: the field name is empty";
  // Eleven letters fill all the bytes of the name, up to the type at offset 11, and leave none for
  // the closing NUL.
  QTest::newRow("unterminated field name") << OneCell({"ABCDEFGHIJK", 'C', 4}, "") << "the field name is not terminated";
  QTest::newRow("field name not ASCII") << OneCell({"N\xC9", 'C', 4}, "") << "is not plain ASCII";
  {
    Fixture f({{"WORD", 'C', 4}, {"word", 'C', 4}});
    f.Add({"a", "b"});
    QTest::newRow("duplicate field names") << f.Bytes() << "two fields are named word";
  }
  {
    std::string b = good;
    // Offset 161 + 22 = 183 is the deletion flag of the second record. The message calls it row 3
    // because rows are numbered one higher than records.
    b[hl + sample.RecordLength()] = 'x';
    QTest::newRow("bad deletion flag") << b << "row 3 (record 2): bad deletion flag 0x78";
  }
  // The quoted cell is the stored one, with the two blanks that right-align it in its width of 5.
  QTest::newRow("not a number") << OneCell({"N", 'N', 5}, "1 2") << "row 2 (record 1), field N: '  1 2' is not a number";
  QTest::newRow("numeric stars among digits") << OneCell({"N", 'N', 3}, "1**") << "'1**' is not a number";
  QTest::newRow("lone sign") << OneCell({"N", 'N', 3}, "-") << "is not a number";
  QTest::newRow("bad logical") << OneCell({"OK", 'L', 1}, "X") << "row 2 (record 1), field OK: 'X' is not a logical value";
  QTest::newRow("bad date") << OneCell({"D", 'D', 8}, "20241301") << "'20241301' is not a date";
  QTest::newRow("date with letters") << OneCell({"D", 'D', 8}, "2024O101") << "is not a date";
  QTest::newRow("CP1252 hole") << OneCell({"T", 'C', 4}, "a\x81", 0x03) << "byte 0x81 is not a CP1252 character";
  QTest::newRow("non-ASCII, no code page") << OneCell({"T", 'C', 4}, "\xE9", 0x00)
                                           << "row 2 (record 1), field T: byte 0xE9 (\"\u00e9\" in CP1252) is not "
                                              "ASCII, the text is not UTF-8, and the file names no code page";
  // 0xC3 opens a two-byte character, but the cell ends right after it; the field is exactly 4
  // wide, so no padding follows.
  QTest::newRow("UTF-8 cut inside a character") << OneCell({"T", 'C', 4}, "caf\xC3", 0x00)
                                                << "byte 0xC3 (\"\u00c3\" in CP1252) is not ASCII, the text is not UTF-8";
  // The same driver byte passes in valueAsText with plain ASCII, so an unknown code page is a
  // fault only once a character depends on it.
  QTest::newRow("non-ASCII, unknown code page") << OneCell({"T", 'C', 4}, "\xE9", 0xEE)
                                                << "language driver 0xEE names a code page this reader does not decode";
}

void TestDbfReader::brokenFile() {
  QFETCH(std::string, bytes);
  QFETCH(QString, fault);
  const QString message = Message(bytes);
  // This also fails when Parse and Read give different messages, since Message() then starts with
  // "read: ".
  QVERIFY2(message.startsWith("bank.dbf: "), qPrintable(message));
  QVERIFY2(message.contains(fault), qPrintable(message));
}

void TestDbfReader::everyTruncationIsRefused() {
  // Whatever byte the file is cut at, the reader refuses it and reads nothing
  // beyond (the sanitizer build watches the reads).
  const std::string good = Sample().Bytes();
  QVERIFY(Message(good).isEmpty());
  QVERIFY(Message(good.substr(0, good.size() - 1)).isEmpty()); // without the end marker
  // Stops at 204 bytes of 206. The cut at 205 removes only the end mark, which is optional, and
  // was checked just above.
  for (std::size_t n = 0; n + 1 < good.size(); ++n) {
    const QString m = Message(good.substr(0, n));
    QVERIFY2(m.startsWith("bank.dbf: "), qPrintable(QString("cut at %1: %2").arg(n).arg(m)));
  }
}

void TestDbfReader::deletedRecordsAreNotDecoded() {
  // A deleted record is gone: what it holds cannot fault the table.
  Fixture fx({{"N", 'N', 3}, {"T", 'C', 3}});
  // With no code page named, the byte 0xE9 in the deleted record would be refused if it were
  // decoded.
  fx.driver = 0x00;
  fx.Add({"***", "\xE9"}, true).Add({"1", "ok"});
  const File f = File::Parse(fx.Bytes(), "t.dbf");
  QCOMPARE(f.size(), std::size_t{1});
  QCOMPARE(f.Text(0, 1), std::string("ok"));
}

void TestDbfReader::fieldsByName() {
  const File f = File::Parse(Sample().Bytes(), "t.dbf");
  QCOMPARE(f.FindField("word"), std::optional<std::size_t>(1));
  QCOMPARE(f.FindField("WHEN"), std::optional<std::size_t>(3));
  // Only the whole name matches, not the beginning of one.
  QVERIFY(!f.FindField("WOR"));
  QCOMPARE(f.fields()[3].offset, std::size_t{13});
  QVERIFY_THROWS_EXCEPTION(DatabaseError, f.Logical(0, 1));
}

void TestDbfReader::namesIgnoreTheCaseOfAsciiLettersOnly_data() {
  QTest::addColumn<std::string>("a");
  QTest::addColumn<std::string>("b");
  QTest::addColumn<bool>("equal");
  QTest::newRow("same") << std::string("REC_NUM") << std::string("REC_NUM") << true;
  QTest::newRow("other case") << std::string("Rec_Num") << std::string("rEC_nUM") << true;
  QTest::newRow("both empty") << std::string() << std::string() << true;
  QTest::newRow("a prefix") << std::string("WORD") << std::string("WORDS") << false;
  // Each pair differs by 0x20 alone, as upper and lower case letters do.
  QTest::newRow("@ and `") << std::string("A@") << std::string("a`") << false;
  QTest::newRow("[ and {") << std::string("[") << std::string("{") << false;
  QTest::newRow("^ and ~") << std::string("^") << std::string("~") << false;
  // In CP1252 these two bytes are the upper and lower case of one letter, yet they must count as
  // different.
  QTest::newRow("CP1252 E acute") << std::string("\xC9") << std::string("\xE9") << false;
}

void TestDbfReader::namesIgnoreTheCaseOfAsciiLettersOnly() {
  QFETCH(std::string, a);
  QFETCH(std::string, b);
  QFETCH(bool, equal);
  QCOMPARE(lq::dbf::EqualNoCase(a, b), equal);
  QCOMPARE(lq::dbf::EqualNoCase(b, a), equal);
}

void TestDbfReader::indexFindsEveryKeyAtItsFirstLiveRecord() {
  // Enough records to need several times any starting table size; keys
  // repeat out of file order, some records are blank and some deleted.
  constexpr int kKeys = 2000;
  Fixture fx({{"KEY", 'C', 6}, {"POS", 'N', 5}});
  std::map<std::string, std::size_t> first; // key -> first live record
  std::size_t live = 0;
  // 7919 shares no factor with 2000, so any 2000 consecutive values of k give each number once, in
  // mixed order: k = 1 gives w1919. Thus k, k + 2000 and k + 4000 carry the same number unless one
  // of them is blank. They also agree on k % 5, so numbers divisible by 5 occur only in deleted
  // records.
  for (int k = 0; k < 3 * kKeys; ++k) {
    const std::string key = k % 97 == 0 ? std::string() : "w" + std::to_string((k * 7919) % kKeys);
    const bool deleted = k % 5 == 0;
    fx.Add({key, std::to_string(k)}, deleted);
    // live++ is evaluated even when the key is already in the map. So `live` counts every live
    // record, while the map keeps the first position of each key.
    if (!deleted)
      first.try_emplace(key, live++);
  }
  const File f = File::Parse(fx.Bytes(), "k.dbf");
  QCOMPARE(f.size(), live);
  const lq::dbf::Index index(f, 0);
  for (const auto& [key, record] : first)
    QCOMPARE(index.Find(key), std::optional<std::size_t>(record));
  QVERIFY(first.count("")); // a blank key is a key like any other
  // The numbers are remainders of 2000, so w2000 is never made.
  QVERIFY(!index.Find("w" + std::to_string(kKeys)));
  // A key is sought exactly as given: w1 is in the table, but neither a trailing blank nor the
  // other case of the letter finds it, unlike field names.
  QVERIFY(!index.Find("w1 "));
  QVERIFY(!index.Find("W1"));
}

void TestDbfReader::readNamesTheFile() {
  try {
    // The second argument is the name used in messages, which is why the message starts with it
    // and not with the path.
    File::Read("no-such-dir/none.dbf", "none.dbf");
    QFAIL("a missing file was read");
  } catch (const DatabaseError& e) {
    QVERIFY2(QString(e.what()).startsWith("none.dbf: cannot open the file"), e.what());
  }
}

// Runs the tests without an application object. The functions defined below are still part of the
// run, since they are declared in the class.
QTEST_APPLESS_MAIN(TestDbfReader)
#include "tst_dbfreader.moc"

// GDAL writes the code page into a .cpg file beside the table; it counts
// only when the header names none.
void TestDbfReader::sidecarNamesTheCodePage_data() {
  QTest::addColumn<QString>("cpgName");
  QTest::addColumn<QByteArray>("cpg");
  QTest::addColumn<int>("driver");
  QTest::addColumn<QByteArray>("stored");
  QTest::addColumn<QString>("text"); // empty: refused
  QTest::newRow("UTF-8") << "bank.cpg" << QByteArray("UTF-8") << 0 << QByteArray("\xC3\xA9t\xC3\xA9")
                         << QString::fromUtf8("été");
  // The line end after the name of the code page must be ignored, and the file must be found
  // although its extension is in upper case.
  QTest::newRow("1252, upper-case name") << "bank.CPG" << QByteArray("1252\r\n") << 0 << QByteArray("\x80 \xE9")
                                         << QString::fromUtf8("€ é");
  QTest::newRow("1252, name in upper case") << "BANK.CPG" << QByteArray("1252") << 0 << QByteArray("\x80")
                                           << QString::fromUtf8("€");
  QTest::newRow("850, name in mixed case") << "Bank.Cpg" << QByteArray("850") << 0 << QByteArray("\x9B")
                                           << QString::fromUtf8("ø");
  QTest::newRow("ISO-8859-1") << "bank.cpg" << QByteArray("ISO-8859-1") << 0 << QByteArray("\xE9t\xE9")
                              << QString::fromUtf8("été");
  // 0x93 is an opening quotation mark in CP1252 but no printable character in ISO-8859-1, so the
  // two must not be treated as one.
  QTest::newRow("ISO-8859-1 has no 0x93") << "bank.cpg" << QByteArray("ISO-8859-1") << 0 << QByteArray("\x93")
                                          << QString();
  QTest::newRow("850") << "bank.cpg" << QByteArray("850") << 0 << QByteArray("\x9B") << QString::fromUtf8("ø");
  QTest::newRow("437") << "bank.cpg" << QByteArray("437") << 0 << QByteArray("\x9B") << QString::fromUtf8("¢");
  QTest::newRow("866") << "bank.cpg" << QByteArray("866") << 0 << QByteArray("\x8C") << QString::fromUtf8("М");
  // The driver byte 0x03 stands for CP1252, so the two bytes are read as two characters, although
  // the .cpg file would make them one é.
  QTest::newRow("the header wins") << "bank.cpg" << QByteArray("UTF-8") << 0x03 << QByteArray("\xC3\xA9")
                                   << QString::fromUtf8("Ã©");
  QTest::newRow("another table's") << "other.cpg" << QByteArray("437") << 0 << QByteArray("\x9B") << QString();
  QTest::newRow("names nothing known") << "bank.cpg" << QByteArray("EBCDIC") << 0 << QByteArray("\x9B")
                                       << QString();
}

void TestDbfReader::sidecarNamesTheCodePage() {
  QFETCH(QString, cpgName);
  QFETCH(QByteArray, cpg);
  QFETCH(int, driver);
  QFETCH(QByteArray, stored);
  QFETCH(QString, text);
  QTemporaryDir dir;
  // The QFile is closed when the lambda returns, so the bytes are on disk before File::Read opens
  // the table.
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write("bank.dbf", QByteArray::fromStdString(OneCell({"T", 'C', 8}, stored.toStdString(), std::uint8_t(driver))));
  write(cpgName, cpg);
  const std::string path = dir.filePath("bank.dbf").toStdString();
  // An empty text stands for a refusal, so a row here cannot expect a cell that reads as empty.
  if (text.isEmpty()) {
    QVERIFY_THROWS_EXCEPTION(DatabaseError, File::Read(path));
    return;
  }
  QCOMPARE(QString::fromStdString(File::Read(path).Text(0, 0)), text);
}

// Writers end the records with 0x1A, blanks, NULs or nothing; anything else
// after the records is a fault.
void TestDbfReader::endMarksAfterTheRecords_data() {
  QTest::addColumn<std::string>("tail");
  QTest::addColumn<QString>("fault");
  QTest::newRow("nothing") << std::string() << QString();
  QTest::newRow("0x1A") << std::string("\x1A") << QString();
  QTest::newRow("a blank") << std::string(" ") << QString();
  QTest::newRow("NULs and 0x1A") << std::string("\0\0\x1A\x1A", 4) << QString();
  QTest::newRow("one stray byte") << std::string("x") << "1 byte that is not an end mark follows";
  // Eight bytes are exactly one more record of this table (1 + 2 + 5), with a blank as its
  // deletion flag. The header counts one record, so it is refused rather than read or dropped.
  QTest::newRow("a record too many") << std::string(" 99 more") << "8 bytes that are not end marks follow";
}

void TestDbfReader::endMarksAfterTheRecords() {
  QFETCH(std::string, tail);
  QFETCH(QString, fault);
  Fixture f({{"K", 'N', 2}, {"W", 'C', 5}});
  f.Add({"1", "one"});
  // Without the fixture's own mark, `tail` is all that follows the record.
  f.endMarker = false;
  const QString m = Message(f.Bytes() + tail);
  if (fault.isEmpty())
    QCOMPARE(m, QString());
  else
    QVERIFY2(m.contains(fault), qPrintable(m));
}

// Another program writing the file as it is read: what came is not what the
// file system said was there.
void TestDbfReader::aFileThatChangesWhileReadIsRefused_data() {
  QTest::addColumn<int>("delivered"); // bytes of the sound file, then zeros up to `length`
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("fault");
  const int size = int(Sample().Bytes().size());
  const QString had = QString("bank.dbf: the file changed while it was read: it had %1 bytes when it was opened, ").arg(size);
  QTest::newRow("cut inside the header") << 20 << 20 << had + "but ended after 20;";
  QTest::newRow("cut inside the descriptors") << 40 << 40 << had + "but ended after 40;";
  QTest::newRow("cut inside the records") << size - 10 << size - 10 << had + QString("but ended after %1;").arg(size - 10);
  // These 205 bytes are accepted when the claimed size is 205 too, as everyTruncationIsRefused
  // shows. Here only the difference from the 206 claimed gives the change away.
  QTest::newRow("its end mark gone") << size - 1 << size - 1 << had + QString("but ended after %1;").arg(size - 1);
  // The 100 added zeros would pass as end marks, so the reader has to notice that more came than
  // the size it was told.
  QTest::newRow("grown by end marks") << size << size + 100 << had + "and then more;";
  QTest::newRow("as it was") << size << size << QString();
}

void TestDbfReader::aFileThatChangesWhileReadIsRefused() {
  QFETCH(int, delivered);
  QFETCH(int, length);
  QFETCH(QString, fault);
  const std::string bytes = Sample().Bytes();
  // The claimed size is always that of the whole table; only what is delivered varies from row to
  // row.
  Scripted file(bytes.substr(0, std::size_t(delivered)), std::uint64_t(length), bytes.size());
  const QString m = Thrown([&] { File::Read(file, "bank.dbf", [] { return lq::dbf::CodePage::Ascii; }); });
  QVERIFY2(fault.isEmpty() ? m.isEmpty() : m.startsWith(fault), qPrintable(m));
}

// A 2 GiB file with a sound header is refused by what the header says,
// after at most the header and one chunk have been read.
void TestDbfReader::onlyWhatTheHeaderAccountsForIsRead_data() {
  QTest::addColumn<qint64>("records"); // as the header counts them
  QTest::addColumn<QString>("fault");
  QTest::addColumn<qint64>("mostRead");
  const Fixture f = Sample();
  QTest::newRow("records fill the file")
      << qint64(((std::int64_t{2} << 30) - f.HeaderLength()) / f.RecordLength()) << "bank.dbf: the header counts " << qint64(f.HeaderLength());
  // The zeros are valid end marks, but the header and one record take only 183 bytes, so the file
  // is refused by its size without reading through them.
  QTest::newRow("one record, then zeros") << qint64(1) << "bank.dbf: the file has 2147483648 bytes, but the header and "
                                                          "its 1 record take only " << qint64(f.HeaderLength());
  QTest::newRow("more records than the file holds") << qint64(0xFFFFFFFF) << "bank.dbf: the record count 4294967295 needs "
                                                    << qint64(f.HeaderLength());
}

void TestDbfReader::onlyWhatTheHeaderAccountsForIsRead() {
  QFETCH(qint64, records);
  QFETCH(QString, fault);
  QFETCH(qint64, mostRead);
  Fixture f = Sample();
  f.recordCount = std::uint32_t(records);
  const std::uint64_t size = std::uint64_t{2} << 30;
  // Only the 206 bytes of the table are real, and the source supplies zeros for the rest.
  Scripted file(f.Bytes(), size, size);
  const QString m = Thrown([&] { File::Read(file, "bank.dbf", [] { return lq::dbf::CodePage::Ascii; }); });
  QVERIFY2(m.startsWith(fault), qPrintable(m));
  // The count must match exactly: each row expects the 161 bytes of the header and nothing read
  // ahead of them.
  QCOMPARE(qint64(file.delivered()), mostRead);
}

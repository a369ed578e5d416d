// Memo fields: texts kept in the .dbt file beside a table, in the dBase III
// and dBase IV layouts, good and broken.
#include "services/dbf/Dbf.h"
#include "services/tables/DbfFixture.h"
#include "support/Fifo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using lq::DatabaseError;
using lq::dbf::File;
using lq::dbf::MemoFile;
using lqtest::Fixture;

// Checks how memo texts are read, by building the bytes of a table and of its .dbt file and
// comparing what comes out. Table makes the one and Dbt the other, with Iv wrapping a text for the
// dBase IV layout. The row-driven tests hand both to File::Parse in memory, while the tests about
// finding the .dbt write files to a temporary folder and call File::Read. Thrown turns an expected
// DatabaseError into its message. The raw bytes travel as columns of the test rows, so Qt's
// meta-type system has to know std::string.
Q_DECLARE_METATYPE(std::string)

namespace {

// A .dbt file: its 512-byte header, then the blocks given, each padded to
// `block` bytes; `block` goes into the header where dBase IV keeps it.
std::string Dbt(const std::vector<std::string>& blocks, std::size_t block = 512, bool dBase4 = false) {
  std::string out(512, '\0');
  // The number of the next free block, stored lowest byte first. It counts the strings given plus
  // the header, so it is right only if each string stands for one block; an empty string adds to
  // the count but not to the file.
  const std::size_t next = 1 + blocks.size();
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<char>((next >> (8 * i)) & 0xFF);
  out[16] = dBase4 ? 0 : 3;
  if (dBase4) {
    // The block size is two bytes, low byte first: 64 gives 0x40 0x00 and 512 gives 0x00 0x02.
    out[20] = static_cast<char>(block & 0xFF);
    out[21] = static_cast<char>(block >> 8);
  }
  // The header never takes less than 512 bytes. With blocks of 64 it therefore fills blocks 0 to
  // 7, and the first text is block 8; with blocks of 512 the first text is block 1.
  out.resize(block > 512 ? block : 512, '\0');
  for (const std::string& b : blocks) {
    out += b;
    // Rounds the file up to a whole block, so that the next text starts on a block boundary. After
    // a 7-byte text in block 1 the size is 519, and (519 + 511) / 512 * 512 makes it 1024.
    out.resize((out.size() + block - 1) / block * block, '\0');
  }
  return out;
}

// A dBase IV text block: its mark, its length with the eight bytes before it.
std::string Iv(const std::string& text) {
  // The length 4 must be given, because the mark ends in a zero byte that would otherwise end the
  // string early.
  std::string out("\xFF\xFF\x08\x00", 4);
  // The stored length covers the mark and the length itself: "four" is written as 12, not 4.
  const std::size_t n = text.size() + 8;
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((n >> (8 * i)) & 0xFF);
  return out + text;
}

// A table of a key and a memo, one record per block number given.
std::string Table(const std::vector<std::string>& blockNumbers, std::uint8_t version = 0x83,
                  std::uint8_t driver = 0x00) {
  Fixture f({{"KEY", 'N', 4}, {"TEXT", 'M', 10}});
  f.version = version;
  f.driver = driver;
  int key = 0;
  for (const std::string& b : blockNumbers)
    f.Add({std::to_string(key++), b});
  return f.Bytes();
}

// An empty result means that no DatabaseError came. Any other exception passes through and fails
// the test, so a wrong exception type can't be taken for a message.
QString Thrown(const std::function<void()>& read) {
  try {
    read();
  } catch (const DatabaseError& e) {
    return QString::fromStdString(e.what());
  }
  return QString();
}

// A failed open leaves this function only: the test is marked as failed, but its caller runs on.
// The file is closed when f goes out of scope, so the bytes are on disk before a reader looks for
// them.
void Write(const QString& path, const std::string& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), qint64(bytes.size()));
}

const std::string kLong = [] {
  // Each turn adds 49 bytes, so 27 turns and "End." make 1327 bytes, enough to need three blocks
  // of 512. The literal is split before "caf" because c, a and f are hex digits and would be read
  // as part of the \x9C escape.
  std::string s;
  while (s.size() < 1300)
    s += "The explanation goes on, \xE2\x80\x9C" "caf\xC3\xA9\xE2\x80\x9D \xE2\x80\x94 and on. ";
  return s + "End.";
}();

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data isn't a test
// itself: it fills the rows for its namesake, which then runs once per row.
class TestMemo : public QObject {
  Q_OBJECT

private slots:
  void texts_data();
  void texts();
  void broken_data();
  void broken();
  void theDbtIsFoundWithoutRegardToCase();
  void aMissingDbtIsNamed();
  void aFifoInTheDbtsPlaceIsNeverOpened();
  void manyRecordsOnOneEndlessBlockAreRefusedAtOnce();
};

void TestMemo::texts_data() {
  QTest::addColumn<std::string>("table");
  QTest::addColumn<std::string>("dbt");
  QTest::addColumn<QStringList>("texts");

  const QString longText = QString::fromUtf8(kLong.c_str());
  QTest::newRow("one block, two end marks") << Table({"1"}) << Dbt({"short\x1A\x1A"}) << QStringList{"short"};
  QTest::newRow("one end mark") << Table({"1"}) << Dbt({"short\x1A"}) << QStringList{"short"};
  QTest::newRow("zero-padded block number") << Table({"0000000001"}) << Dbt({"short\x1A\x1A"})
                                            << QStringList{"short"};
  // Neither a blank nor a 0 leads to block 0, which is the header; both mean that the record has
  // no text. The third record shows that reading goes on normally after them.
  QTest::newRow("blank and zero are empty") << Table({"", "0", "1"}) << Dbt({"x\x1A\x1A"})
                                            << QStringList{"", "", "x"};
  QTest::newRow("trailing blanks dropped, leading kept") << Table({"1"}) << Dbt({"  two  \x1A\x1A"})
                                                         << QStringList{"  two"};
  // The text and its marks take 1329 bytes, so blocks 1 to 3, and "b" lands in block 4. The two
  // empty strings add no bytes; they only bring the header's next free block to 5. Several
  // characters of more than one byte lie in the text, so it must be joined before it is decoded.
  QTest::newRow("UTF-8 over three blocks") << Table({"1", "4"}) << Dbt({kLong + "\x1A\x1A", "", "", "b\x1A\x1A"})
                                           << QStringList{longText, "b"};
  QTest::newRow("two records, one block") << Table({"1", "1"}) << Dbt({"same\x1A\x1A"})
                                          << QStringList{"same", "same"};
  // The driver byte 0x03 selects CP1252, where 0xE9 is an accented e and 0x93 and 0x94 are curly
  // quotes. None of these bytes would be valid UTF-8 here.
  QTest::newRow("CP1252 by the driver byte") << Table({"1"}, 0x83, 0x03) << Dbt({"caf\xE9 \x93q\x94\x1A\x1A"})
                                             << QStringList{QString::fromUtf8("café “q”")};
  QTest::newRow("line breaks kept") << Table({"1"}) << Dbt({"one\r\ntwo\x1A\x1A"}) << QStringList{"one\r\ntwo"};
  // These texts carry no 0x1A: in this layout the length alone says where a text ends.
  QTest::newRow("dBase IV") << Table({"1", "2"}, 0x8B) << Dbt({Iv("four"), Iv("caf\xC3\xA9")}, 512, true)
                            << QStringList{"four", QString::fromUtf8("café")};
  // The header takes blocks 0 to 7.
  const std::string second = std::to_string(8 + (Iv(kLong).size() + 63) / 64);
  QTest::newRow("dBase IV, blocks of 64") << Table({"8", second}, 0x8B) << Dbt({Iv(kLong), Iv("b")}, 64, true)
                                          << QStringList{longText, "b"};
  // The length here counts the two end marks as well (14 in all), and they still must not show up
  // in the text.
  QTest::newRow("dBase IV text with its end marks") << Table({"1"}, 0x8B) << Dbt({Iv("four\x1A\x1A")}, 512, true)
                                                    << QStringList{"four"};
}

void TestMemo::texts() {
  QFETCH(std::string, table);
  QFETCH(std::string, dbt);
  QFETCH(QStringList, texts);
  const File f = File::Parse(table, "bank.dbf", lq::dbf::CodePage::Ascii, MemoFile{"bank.dbt", dbt});
  // The count is compared first, since a mismatch ends the test before the loop can ask for a
  // record that isn't there.
  QCOMPARE(int(f.size()), texts.size());
  for (int r = 0; r < texts.size(); ++r)
    QCOMPARE(QString::fromStdString(f.Text(std::size_t(r), 1)), texts[r]);
  QCOMPARE(f.fields()[1].type, lq::dbf::FieldType::Memo);
}

void TestMemo::broken_data() {
  QTest::addColumn<std::string>("table");
  QTest::addColumn<std::string>("dbt");
  QTest::addColumn<QString>("fault");

  const QString of = " in the memo file bank.dbt";
  // One short text makes a file of two blocks, the header and block 1. The row in the message is
  // one more than the record number.
  QTest::newRow("block past the end") << Table({"1", "7"}) << Dbt({"a\x1A\x1A"})
                                      << "row 3 (record 2), field TEXT: its text would be at block 7" + of +
                                             ", which has only 2 blocks";
  QTest::newRow("block 0 is the header, named with junk") << Table({"1x"}) << Dbt({"a\x1A\x1A"})
                                                          << "row 2 (record 1), field TEXT: '1x' is not the number "
                                                             "of a block";
  // Only zero padding follows the text up to the end of the file, and padding doesn't count as an
  // end.
  QTest::newRow("no end mark") << Table({"1"}) << Dbt({"runs on"})
                               << "field TEXT: its text at block 1" + of + " has no end mark (0x1A)";
  QTest::newRow("longer than 64 KiB") << Table({"1"}) << Dbt({std::string(65537, 'x') + "\x1A\x1A"})
                                      << "is longer than the 65536 bytes a text may have";
  // The largest text that passes: 65536 bytes before the mark, one fewer than in the row above.
  // The empty fault means that no error is expected.
  QTest::newRow("only 64 KiB and an end") << Table({"1", "2"}) << Dbt({std::string(65536, 'x') + "\x1A", "\x1A"})
                                          << QString();
  QTest::newRow("shorter than its header") << Table({"1"}) << std::string(100, '\0')
                                           << "the memo file bank.dbt has 100 bytes, fewer than its 512-byte header";
  QTest::newRow("dBase IV length past the end") << Table({"1"}, 0x8B)
                                                << Dbt({Iv("four")}, 512, true).substr(0, 520) + "\x40\x00\x00\x00"
                                                << "its text at block 1" + of + " runs past the end of the file";
  // A length of 4 is less than the eight bytes it has to include. It is reported in the same words
  // as a length that is too large.
  QTest::newRow("dBase IV length below its mark") << Table({"1"}, 0x8B)
                                                  << Dbt({std::string("\xFF\xFF\x08\x00\x04\x00\x00\x00", 8)}, 512, true)
                                                  << "runs past the end of the file";
  // 0xC3 opens a two-byte UTF-8 character, but the end mark follows instead of its second byte.
  QTest::newRow("not UTF-8, no code page") << Table({"1"}) << Dbt({"caf\xC3\x1A\x1A"})
                                           << "row 2 (record 1), field TEXT: byte 0xC3";
  QTest::newRow("CP1252 hole") << Table({"1"}, 0x83, 0x03) << Dbt({"a\x81\x1A\x1A"})
                               << "byte 0x81 is not a CP1252 character";
  // The first record is marked deleted and names block 99, far past the end. If deleted records
  // were followed to their texts, this table would be refused.
  QTest::newRow("deleted record's block is not read") << [] {
    Fixture f({{"KEY", 'N', 4}, {"TEXT", 'M', 10}});
    f.version = 0x83;
    f.Add({"0", "99"}, true).Add({"1", "1"});
    return f.Bytes();
  }() << Dbt({"a\x1A\x1A"}) << QString();
}

void TestMemo::broken() {
  QFETCH(std::string, table);
  QFETCH(std::string, dbt);
  QFETCH(QString, fault);
  const QString m = Thrown([&] { File::Parse(table, "bank.dbf", lq::dbf::CodePage::Ascii, MemoFile{"bank.dbt", dbt}); });
  // Rows without a fault must leave here: every string contains the empty one, so the check below
  // would prove nothing for them.
  if (fault.isEmpty()) {
    QVERIFY2(m.isEmpty(), qPrintable(m));
    return;
  }
  QVERIFY2(m.startsWith("bank.dbf: "), qPrintable(m));
  QVERIFY2(m.contains(fault), qPrintable(m));
}

void TestMemo::theDbtIsFoundWithoutRegardToCase() {
  for (const char* name : {"bank.dbt", "BANK.DBT", "Bank.Dbt"}) {
    // A new folder for each spelling, so that only one .dbt is ever there to be found.
    QTemporaryDir dir;
    Write(dir.filePath("bank.dbf"), Table({"1"}));
    Write(dir.filePath(name), Dbt({"found\x1A\x1A"}));
    const File f = File::Read(dir.filePath("bank.dbf").toStdString(), "bank.dbf");
    QCOMPARE(QString::fromStdString(f.Text(0, 1)), QString("found"));
    // The name reported is the one on disk, not one derived from the table's name.
    QCOMPARE(QString::fromStdString(f.memoName()), QString(name));
  }
  // Two spellings: the exact one wins.
  QTemporaryDir dir;
  Write(dir.filePath("BANK.DBF"), Table({"1"}));
  Write(dir.filePath("bank.dbt"), Dbt({"lower\x1A\x1A"}));
  // On a file system that ignores case the two names are one file; writing "upper" last makes the
  // expected text the same there.
  Write(dir.filePath("BANK.DBT"), Dbt({"upper\x1A\x1A"}));
  QCOMPARE(QString::fromStdString(File::Read(dir.filePath("BANK.DBF").toStdString()).Text(0, 1)), QString("upper"));
}

void TestMemo::aMissingDbtIsNamed() {
  QTemporaryDir dir;
  Write(dir.filePath("TYPE.dbf"), Table({"1"}));
  // A .dbt of another name in the same folder must not be taken in place of the missing one.
  Write(dir.filePath("OTHER.dbt"), Dbt({"not ours\x1A\x1A"}));
  // The fault comes from reading the table, before any text is asked for.
  const QString m = Thrown([&] { File::Read(dir.filePath("TYPE.dbf").toStdString(), "TYPE.dbf"); });
  QVERIFY2(m.startsWith("TYPE.dbf: field TEXT is a memo field, whose texts are kept in a .dbt file of the same name "
                        "beside the table, but there is none"),
           qPrintable(m));
  // A table without memo fields needs none, whatever its version byte says.
  Fixture plain({{"KEY", 'N', 4}});
  plain.version = 0x83;
  plain.Add({"1"});
  Write(dir.filePath("PLAIN.dbf"), plain.Bytes());
  QCOMPARE(File::Read(dir.filePath("PLAIN.dbf").toStdString()).size(), std::size_t{1});
}

void TestMemo::aFifoInTheDbtsPlaceIsNeverOpened() {
  QTemporaryDir dir;
  Write(dir.filePath("bank.dbf"), Table({"1"}));
  // Opening a FIFO for reading normally waits until something writes to it, so a reader that tried
  // would hang. The guard is declared after the folder and is thus destroyed before it.
  lqtest::FifoGuard fifo(dir.filePath("bank.dbt"));
  const QString m = Thrown([&] { File::Read(dir.filePath("bank.dbf").toStdString(), "bank.dbf"); });
  QVERIFY2(m.startsWith("bank.dbf: the memo file beside it, bank.dbt, is not a regular file but a FIFO"),
           qPrintable(m));
  QVERIFY(!fifo.readerOpened());
}

// Every record names block 1, whose text has no end mark for 60 KiB: the
// texts would add up to far more than a bank holds. Refused, quickly, and
// without scanning the block once per record.
void TestMemo::manyRecordsOnOneEndlessBlockAreRefusedAtOnce() {
  // 20000 texts of 60 KiB would come to over 1100 MiB; the limit of 64 MiB is already passed at
  // the 1093rd record.
  const std::vector<std::string> blocks(20000, "1");
  // 60 KiB stays below the 64 KiB limit for one text, so that only the limit on the sum can refuse
  // the table.
  const std::string dbt = Dbt({std::string(60 << 10, 'x') + "\x1A"});
  QElapsedTimer t;
  t.start();
  const QString m = Thrown([&] { File::Parse(Table(blocks), "bank.dbf", lq::dbf::CodePage::Ascii, MemoFile{"bank.dbt", dbt}); });
  QVERIFY2(m.contains("the memo texts in the memo file bank.dbt add up to more than 64 MiB"), qPrintable(m));
  // The time includes building the table, which happens inside the lambda, so the bound of five
  // seconds is a loose one.
  QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
}

QTEST_APPLESS_MAIN(TestMemo)
#include "tst_memo.moc"

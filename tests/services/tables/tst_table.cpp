// Table: finding the file, the index, key search and field reads.
#include "services/DataDir.h"
#include "services/tables/DbfFixture.h"
#include "support/Fifo.h"
#include "support/TestSupport.h"
#include "services/Table.h"
#include "services/dbf/Layout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <functional>
#include <memory>
#include <type_traits>

using lq::DatabaseError;
using lq::Table;
using lqtest::Fixture;

// Tests lq::Table on real .dbf files, which Fixture builds and Put or WriteFile places in
// temporary folders that init sets up anew for every test row. A test names the folder, the table
// and usually an index while the table is closed, then opens it; from there FindKey moves the
// current record and the field reads show which one it is. Faults arrive as DatabaseError, and
// Thrown turns them into their message. The last test watches the file itself, to show that
// reading never writes to it.
static_assert(std::is_base_of_v<std::runtime_error, DatabaseError>,
              "the handler wrapper shows any std::exception: a table fault must be one");

namespace {

// Qt's check returns from this function only, so after a failed open the calling test still runs
// on, though marked as failed. The file is closed on return, before a table opens it.
void WriteFile(const QString& path, const std::string& bytes) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A sentence bank in file order: keys 17, 0, 639, 5.
Fixture Sentences() {
  Fixture f({{"NUMBER_SET", 'N', 6}, {"SENTENCE", 'C', 20}, {"CORRECT", 'L', 1}});
  // The keys are out of order on purpose: the first record in the file is 17, but the first by
  // number is 0, so a test can tell the two orders apart. The "?" is a logical value that was
  // never set.
  f.Add({"17", "seventeen", "T"}).Add({"0", "zero", "F"}).Add({"639", "last", "T"}).Add({"5", "five", "?"});
  return f;
}

// Gives the message of a DatabaseError, or an empty string if none was thrown. Other exceptions
// aren't caught here and fail the test.
QString Thrown(const std::function<void()>& action) {
  try {
    action();
  } catch (const DatabaseError& e) {
    return QString::fromStdString(e.what());
  }
  return QString();
}

} // namespace

class TestTable : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void keySearch_data();
  void keySearch();
  void textKeysMatchExactly_data();
  void textKeysMatchExactly();
  void firstRecordInIndexOrder_data();
  void firstRecordInIndexOrder();
  void duplicateKeysFindTheFirstInFileOrder();
  void missRightAfterOpenStaysOnTheFirstRecord();
  void openTwiceDoesNothingCloseStartsAfresh();
  void tableNameOnlyWhileClosed();
  void namesIgnoreCase_data();
  void namesIgnoreCase();
  void bareNameLookup_data();
  void bareNameLookup();
  void directorySetIsTheOnlyPlace();
  void indexByFieldName();
  void indexChangedWhileOpen();
  void missingIndex();
  void badFile();
  void aTableThatIsNoFileIsRefused_data();
  void aTableThatIsNoFileIsRefused();
  void fieldReads();
  void aMemoComesWhole();
  void emptyTable();
  void closedTable();
  void filesAreReadOnlyAndUnchanged();

private:
  // Returns the full path, which the tests compare with the "File:" line that ends an error
  // message.
  QString Put(const QString& dir, const QString& name, const Fixture& f) {
    const QString path = QDir(dir).filePath(name);
    WriteFile(path, f.Bytes());
    return path;
  }
  // The caller must first set the table's folder to the working directory, where the file is
  // written: without a folder Open refuses. Afterwards the table stands on key 0, "zero".
  void OpenSentences(Table& t) {
    Put(scope_.WorkDir(), "TESTFILE.dbf", Sentences());
    t.SetTableName("TESTFILE");
    t.SetIndexName("NUMBER_SET");
    t.Open();
  }

  lqtest::TestScope scope_; // the working directory and the data directory
};

void TestTable::init() {
  // The two directories are separate, so that a test can put a table in one and show that it isn't
  // found through the other.
  scope_.Init({.harness = false, .workDir = true, .dataDir = true});
}

void TestTable::cleanup() {
  // Qt Test calls this after every row, even when a failed check left the test early.
  scope_.Cleanup();
}

// A key is matched as the number's plain text, not by value: "00" and "17.0" equal stored numbers
// and still miss.
void TestTable::keySearch_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("found");
  QTest::addColumn<QString>("sentence");
  QTest::newRow("0") << "0" << true << "zero";
  QTest::newRow("17") << "17" << true << "seventeen";
  QTest::newRow("largest") << "639" << true << "last";
  // A miss leaves the table on "five", where it stood.
  QTest::newRow("zero padded") << "00" << false << "five";
  QTest::newRow("leading zero") << "017" << false << "five";
  QTest::newRow("leading blank") << " 0" << false << "five";
  QTest::newRow("trailing blank") << "0 " << false << "five";
  QTest::newRow("decimal point") << "17.0" << false << "five";
  QTest::newRow("signed") << "+17" << false << "five";
  QTest::newRow("empty") << "" << false << "five";
  QTest::newRow("absent number") << "640" << false << "five";
  QTest::newRow("words") << "zero" << false << "five";
}

void TestTable::keySearch() {
  QFETCH(QString, key);
  QFETCH(bool, found);
  QFETCH(QString, sentence);
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  OpenSentences(t);
  // Starts from "five" and not from the first record, "zero". A miss that jumped back to the start
  // would otherwise look the same as one that stays put.
  QVERIFY(t.FindKey("5"));
  QCOMPARE(t.FieldAsString(1), QString("five"));
  QCOMPARE(t.FindKey(key), found);
  QCOMPARE(t.FieldAsString(1), sentence);
  // After a hit the key field reads back exactly as searched; after a miss it still holds the
  // starting key.
  QCOMPARE(t.FieldAsString(0), found ? key : QString("5"));
}

void TestTable::textKeysMatchExactly_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("explanation");
  QTest::newRow("exact") << "Verb tense" << "tense";
  QTest::newRow("case matters") << "articles" << "lower";
  QTest::newRow("other case") << "Articles" << "upper";
  // The rows expecting "upper" for another key are misses: the search starts on "Articles" and
  // must stay there.
  QTest::newRow("no prefix match") << "Verb" << "upper";
  QTest::newRow("no trailing blank") << "Verb tense " << "upper";
  QTest::newRow("accented") << QString::fromUtf8("Café") << "cafe";
}

void TestTable::textKeysMatchExactly() {
  QFETCH(QString, key);
  QFETCH(QString, explanation);
  Fixture f({{"TYPE", 'C', 20}, {"EXPLAIN", 'C', 10}});
  // The accented letter is the single byte 0xE9 in the file, while the key is Unicode text, so the
  // field has to be decoded before the two are compared.
  f.Add({"Articles", "upper"}).Add({"Verb tense", "tense"}).Add({"articles", "lower"}).Add({"Caf\xE9", "cafe"});
  Put(scope_.WorkDir(), "TYPE.dbf", f);
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("TYPE");
  // The index is named in another case than the field TYPE, and must be found all the same.
  t.SetIndexName("Type");
  t.Open();
  QVERIFY(t.FindKey("Articles"));
  // The result is left unused because the rows mix hits and misses; the record reached tells them
  // apart.
  t.FindKey(key);
  QCOMPARE(t.FieldAsString(1), explanation);
}

void TestTable::firstRecordInIndexOrder_data() {
  QTest::addColumn<char>("type");
  QTest::addColumn<QStringList>("keys"); // in file order
  QTest::addColumn<int>("first");        // position in `keys`
  // By value 9 comes first, at position 1. Sorted as text, "10" would lead.
  QTest::newRow("numbers by value, not text") << 'N' << QStringList{"10", "9", "100"} << 1;
  QTest::newRow("negative numbers") << 'N' << QStringList{"3", "-2", "0", "-10"} << 3;
  QTest::newRow("decimals") << 'N' << QStringList{"2.5", "2.25", "3"} << 1;
  QTest::newRow("key 0 anywhere") << 'N' << QStringList{"17", "639", "0", "5"} << 2;
  // A blank number isn't taken as 0: it sorts before it.
  QTest::newRow("blank number first") << 'N' << QStringList{"1", "", "0"} << 1;
  // Capitals have lower codes than small letters, so "Alpha" comes before "alpha".
  QTest::newRow("text by character code") << 'C' << QStringList{"beta", "alpha", "Alpha"} << 2;
  QTest::newRow("shorter text first") << 'C' << QStringList{"ab", "a", "abc"} << 1;
  QTest::newRow("equal keys in file order") << 'C' << QStringList{"b", "a", "a"} << 1;
}

void TestTable::firstRecordInIndexOrder() {
  QFETCH(char, type);
  QFETCH(QStringList, keys);
  QFETCH(int, first);
  // Number fields get three decimals, which the row with 2.25 needs; text fields have none. POS
  // keeps each record's place in the file, so that equal keys can still be told apart.
  Fixture f({{"KEY", type, 8, type == 'N' ? 3 : 0}, {"POS", 'C', 4}});
  for (int i = 0; i < keys.size(); ++i)
    f.Add({keys[i].toStdString(), std::to_string(i)});
  Put(scope_.WorkDir(), "k.dbf", f);
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("k");
  t.SetIndexFieldNames("KEY");
  t.Open();
  // No key is searched: Open by itself must leave the table on the first record of the index.
  QCOMPARE(t.FieldAsString(1), QString::number(first));
}

void TestTable::duplicateKeysFindTheFirstInFileOrder() {
  Fixture f({{"REC_NUM", 'N', 4}, {"WORD", 'C', 8}});
  f.Add({"7", "first"}).Add({"3", "other"}).Add({"7", "second"});
  Put(scope_.WorkDir(), "Ant.dbf", f);
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("Ant.dbf");
  t.SetIndexFieldNames("REC_NUM");
  t.Open();
  // Moves to "other" first, so that the search for 7 has to find its record afresh. Of the two
  // records with that key, the earlier in the file wins.
  QVERIFY(t.FindKey("3"));
  QVERIFY(t.FindKey("7"));
  QCOMPARE(t.FieldAsString(1), QString("first"));
}

void TestTable::missRightAfterOpenStaysOnTheFirstRecord() {
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  OpenSentences(t);
  QCOMPARE(t.FieldAsString(0), QString("0"));
  // Key 1 would fall between 0 and 5. A miss must not move to a neighbour.
  QVERIFY(!t.FindKey("1"));
  QCOMPARE(t.FieldAsString(1), QString("zero"));
}

void TestTable::openTwiceDoesNothingCloseStartsAfresh() {
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  OpenSentences(t);
  QVERIFY(t.FindKey("639"));
  // If this second Open read the file again, the table would be back on "zero".
  t.Open();
  QVERIFY(t.Active());
  QCOMPARE(t.FieldAsString(1), QString("last"));
  t.Close();
  QVERIFY(!t.Active());
  // The folder, table name and index outlive Close, so nothing has to be set again; only the
  // position is lost.
  t.Open();
  QCOMPARE(t.FieldAsString(1), QString("zero"));
}

void TestTable::tableNameOnlyWhileClosed() {
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  OpenSentences(t);
  const QString m = Thrown([&] { t.SetTableName("TYPE"); });
  QVERIFY2(m.contains("cannot change the name of an open table"), qPrintable(m));
  // The refused change must leave the table as it was, open and on the same record.
  QVERIFY(t.Active());
  QCOMPARE(t.FieldAsString(1), QString("zero"));
  t.Close();
  t.SetTableName("TYPE"); // closed: allowed
}

void TestTable::namesIgnoreCase_data() {
  QTest::addColumn<QString>("onDisk");
  QTest::addColumn<QString>("tableName");
  QTest::newRow("upper name, lower file") << "testfile.dbf" << "TESTFILE";
  QTest::newRow("upper extension") << "TESTFILE.DBF" << "TESTFILE";
  QTest::newRow("with extension") << "ANT.DBF" << "Ant.dbf";
  QTest::newRow("mixed") << "Syn.dbf" << "SYN";
  // A name that already ends in .dbf, in whatever case, gets no second extension.
  QTest::newRow("extension in other case") << "type.Dbf" << "Type.DBF";
}

void TestTable::namesIgnoreCase() {
  QFETCH(QString, onDisk);
  QFETCH(QString, tableName);
  Put(scope_.DataDir(), onDisk, Sentences());
  Table t;
  t.SetDatabaseName(scope_.DataDir());
  t.SetTableName(tableName);
  // No index is set here: a table can be opened without one.
  t.Open();
  // The path has the spelling found on disk, not the one asked for.
  QCOMPARE(QFileInfo(t.FilePath()).fileName(), onDisk);
}

void TestTable::bareNameLookup_data() {
  QTest::addColumn<bool>("inWorking");
  QTest::addColumn<bool>("inData");
  QTest::newRow("working directory only") << true << false;
  QTest::newRow("data directory only") << false << true;
  QTest::newRow("both") << true << true;
  // All four rows expect the same refusal; they differ only in where a table lies that could be
  // picked up by mistake.
  QTest::newRow("neither") << false << false;
}

// A table comes from its bank's folder, never from the working directory
// nor any other place: one with no folder set is a mistake of the program.
void TestTable::bareNameLookup() {
  QFETCH(bool, inWorking);
  QFETCH(bool, inData);
  Fixture table({{"TYPE", 'C', 10}});
  table.Add({"there"});
  if (inWorking)
    Put(scope_.WorkDir(), "type.dbf", table);
  if (inData)
    Put(scope_.DataDir(), "TYPE.DBF", table);
  Table t;
  t.SetTableName("TYPE");
  t.SetIndexName("Type");
  const QString m = Thrown([&] { t.Open(); });
  QVERIFY(!t.Active());
  // The whole message is compared, so it can't hint at a place that was searched.
  QCOMPARE(m, QString("Table TYPE.dbf has no folder set"));
}

void TestTable::directorySetIsTheOnlyPlace() {
  Put(scope_.WorkDir(), "TESTFILE.dbf", Sentences());
  Table t;
  t.SetDatabaseName(scope_.DataDir());
  t.SetTableName("TESTFILE");
  const QString m = Thrown([&] { t.Open(); });
  // Messages show paths with the separators of the platform, so the expected path is converted
  // too.
  QVERIFY2(m.contains("TESTFILE.dbf not found in " + QDir::toNativeSeparators(scope_.DataDir())), qPrintable(m));
  QVERIFY(!t.Active());
}

void TestTable::indexByFieldName() {
  Fixture f({{"WORD", 'C', 10}, {"ANTONYM", 'C', 10}, {"REC_NUM", 'N', 4}});
  // The index is the third field, and its lowest number is in the second record, so neither the
  // field order nor the file order gives the expected result. The last record has a blank WORD,
  // which must read as empty.
  f.Add({"hot", "cold", "1"}).Add({"up", "down", "0"}).Add({"", "-", "2"});
  Put(scope_.WorkDir(), "Ant.dbf", f);
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("Ant.dbf");
  t.SetIndexFieldNames("REC_NUM");
  t.Open();
  QCOMPARE(t.FieldAsString(0), QString("up"));
  QVERIFY(t.FindKey("2"));
  QCOMPARE(t.FieldAsString(1), QString("-"));
  QCOMPARE(t.FieldAsString(0), QString());
}

void TestTable::indexChangedWhileOpen() {
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  OpenSentences(t);
  // Takes effect at once, without reopening: the records are ordered anew and the table moves to
  // the first of them. Here that is "five", before "last", "seventeen" and "zero".
  t.SetIndexFieldNames("SENTENCE");
  QCOMPARE(t.FieldAsString(1), QString("five")); // first by text
  QVERIFY(t.FindKey("last"));
  QCOMPARE(t.FieldAsString(0), QString("639"));
  // Keys now belong to SENTENCE, so a number that was a valid key under the old index is no longer
  // found.
  QVERIFY(!t.FindKey("639"));
}

void TestTable::missingIndex() {
  Fixture f({{"WORD", 'C', 10}});
  f.Add({"x"});
  const QString path = Put(scope_.WorkDir(), "TESTFILE.dbf", f);
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("TESTFILE");
  t.SetIndexName("NUMBER_SET");
  const QString m = Thrown([&] { t.Open(); });
  // The reason first, the path after it.
  QVERIFY2(m.startsWith("TESTFILE.dbf cannot be used: no index NUMBER_SET"), qPrintable(m));
  QVERIFY2(m.endsWith("\n\nFile: " + QDir::toNativeSeparators(path)), qPrintable(m));
  QVERIFY(!t.Active());
}

void TestTable::badFile() {
  const std::string bytes = Sentences().Bytes();
  const QString path = QDir(scope_.WorkDir()).filePath("TESTFILE.dbf");
  // A record takes 28 bytes, a deletion mark and fields of 6, 20 and 1. Cutting 10 bytes therefore
  // ends the file inside the last record, while the header still claims four.
  WriteFile(path, bytes.substr(0, bytes.size() - 10));
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("TESTFILE");
  t.SetIndexName("NUMBER_SET");
  try {
    t.Open();
    QFAIL("a truncated file opened");
  } catch (const std::exception& e) { // as the handler wrapper catches it
    // Caught by reference, the exception keeps its real type, which this cast checks.
    QVERIFY(dynamic_cast<const DatabaseError*>(&e));
    const QString m = QString::fromStdString(e.what());
    QVERIFY2(m.startsWith("TESTFILE.dbf cannot be used: the record count 4 needs"), qPrintable(m));
    QVERIFY2(m.endsWith("\n\nFile: " + QDir::toNativeSeparators(path)), qPrintable(m));
  }
  QVERIFY(!t.Active());
}

// A FIFO would block the open for good: it is refused by its kind, unopened,
// wherever and however it is named. A link to a table is read.
void TestTable::aTableThatIsNoFileIsRefused_data() {
  QTest::addColumn<QString>("make");
  QTest::addColumn<QString>("onDisk");
  QTest::addColumn<bool>("folderSet");
  QTest::addColumn<bool>("refused");
  QTest::newRow("a FIFO in the working directory") << "fifo" << "TESTFILE.dbf" << false << true;
  QTest::newRow("a FIFO named in another case") << "fifo" << "testfile.DBF" << false << true;
  QTest::newRow("a FIFO in the folder set") << "fifo" << "TESTFILE.dbf" << true << true;
  QTest::newRow("a link to a FIFO") << "link to fifo" << "TESTFILE.dbf" << false << true;
  QTest::newRow("a link to a table") << "link to table" << "TESTFILE.dbf" << true << false;
  // Here the FIFO has the exact name and the table another case. The FIFO is passed over and the
  // table read, so a name that can't be used doesn't hide one that can.
  QTest::newRow("a FIFO beside a table in another case") << "fifo and table" << "TESTFILE.dbf" << false << false;
}

void TestTable::aTableThatIsNoFileIsRefused() {
  QFETCH(QString, make);
  QFETCH(QString, onDisk);
  QFETCH(bool, folderSet);
  QFETCH(bool, refused);
  // The folder is set on the table in both cases; this column only chooses which of the two
  // directories it is.
  const QString dir = folderSet ? scope_.DataDir() : scope_.WorkDir();
  const QString path = QDir(dir).filePath(onDisk);
  // Holds the targets of the links, outside the folder searched. It is declared before the guard,
  // so that a FIFO in it goes before the folder does.
  QTemporaryDir elsewhere;
  std::unique_ptr<lqtest::FifoGuard> fifo;
  if (make == "fifo") {
    fifo = std::make_unique<lqtest::FifoGuard>(path);
  } else if (make == "link to fifo") {
    fifo = std::make_unique<lqtest::FifoGuard>(elsewhere.filePath("pipe"));
    QVERIFY(QFile::link(elsewhere.filePath("pipe"), path));
  } else if (make == "fifo and table") {
    fifo = std::make_unique<lqtest::FifoGuard>(path);
    Put(dir, "testfile.DBF", Sentences());
  } else {
    QVERIFY(QFile::link(Put(elsewhere.path(), "real.dbf", Sentences()), path));
  }
  // Without this check, a FIFO that could not be made would turn the row into a test of a missing
  // file.
  QVERIFY(!fifo || fifo->made());
  Table t;
  t.SetDatabaseName(dir);
  t.SetTableName("TESTFILE");
  t.SetIndexName("NUMBER_SET");
  const QString m = Thrown([&] { t.Open(); });
  if (!refused) {
    QVERIFY2(m.isEmpty(), qPrintable(m));
    QVERIFY(t.FindKey("639"));
    // The link to a table has no guard, so the pointer may be null here.
    QVERIFY(!fifo || !fifo->readerOpened());
    return;
  }
  // The message gives the name as it is on disk, even if the table was asked for in another case.
  // For a link it names the link and not its target.
  QVERIFY2(m.startsWith(onDisk + " cannot be used: it is not a regular file but a FIFO (named pipe)."), qPrintable(m));
  QVERIFY2(m.endsWith("\n\nFile: " + QDir::toNativeSeparators(path)), qPrintable(m));
  QVERIFY(!t.Active());
  // Every refused row makes a FIFO, so the guard is there. It confirms that the refusal came from
  // looking at the kind of file, not from opening it.
  QVERIFY(!fifo->readerOpened());
}

void TestTable::fieldReads() {
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  OpenSentences(t);
  QVERIFY(t.FindKey("17"));
  QCOMPARE(t.FieldAsString(2), QString("True"));
  QVERIFY(t.FieldAsBoolean(2));
  QVERIFY(t.FindKey("0"));
  QCOMPARE(t.FieldAsString(2), QString("False"));
  QVERIFY(!t.FieldAsBoolean(2));
  QVERIFY(t.FindKey("5"));
  // A logical value that isn't set reads as empty text but as false, so FieldAsBoolean alone can't
  // tell it from a real "F".
  QCOMPARE(t.FieldAsString(2), QString());
  QVERIFY(!t.FieldAsBoolean(2));
  QVERIFY(Thrown([&] { t.FieldAsBoolean(1); }).contains("field SENTENCE is a character field, not a logical one"));
  // Fields count from 0, so in a table of three fields 3 is the first number past the end.
  QVERIFY(Thrown([&] { t.FieldAsString(3); }).contains("there is no field 3; the table has 3 fields"));
  QVERIFY(Thrown([&] { t.FieldAsString(-1); }).contains("there is no field -1"));
}

// A text over 254 bytes, as LibreOffice writes it: in a memo field, its
// text in the .dbt beside the table. The screens get it whole, not cut to
// the 255 characters of a short string.
void TestTable::aMemoComesWhole() {
  Fixture f({{"TYPE", 'C', 20}, {"EXPLAIN", 'M', 10}, {"NOTE", 'C', 10}});
  f.version = 0x83;
  f.driver = 0x00;
  f.Add({"Agreement", "0000000001", "n"});
  Put(scope_.WorkDir(), "TYPE.dbf", f);
  // 23 characters 25 times make 575, and 775 bytes in UTF-8, so the text also runs over into a
  // second block of the .dbt.
  const QString text = QString::fromUtf8("Déjà vu — “a feeling”. ").repeated(25);
  std::string dbt(512, '\0');
  dbt += text.toStdString() + "\x1A\x1A";
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("TYPE");
  t.SetIndexName("Type");
  t.SetShape(&lq::dbf::TypeShape());
  // The first Open comes before the .dbt is written and must fail. The same Table is then opened
  // again below, so a failed Open must leave it fit for another try.
  QVERIFY(Thrown([&] { t.Open(); }).startsWith("TYPE.dbf cannot be used: field EXPLAIN is a memo field, whose texts "
                                              "are kept in a .dbt file of the same name beside the table, but there "
                                              "is none"));
  // Written in another case than TYPE.dbf, and still found as its memo file.
  WriteFile(QDir(scope_.WorkDir()).filePath("Type.DBT"), dbt);
  t.Open();
  QVERIFY(t.FindKey("Agreement"));
  // The repeated text ends in a blank, which is dropped on reading.
  QCOMPARE(t.FieldAsString(1), text.trimmed());
  QVERIFY(t.FieldAsString(1).size() > 500);
  // The field after the memo still reads correctly.
  QCOMPARE(t.FieldAsString(2), QString("n"));
}

void TestTable::emptyTable() {
  Fixture f({{"NUMBER_SET", 'N', 4}, {"CORRECT", 'L', 1}});
  // The only record is marked deleted, so the file isn't empty but the table is.
  f.Add({"1", "T"}, true);
  Put(scope_.WorkDir(), "TESTFILE.dbf", f);
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("TESTFILE");
  t.SetIndexName("NUMBER_SET");
  t.Open();
  QCOMPARE(t.RecordCount(), 0);
  QVERIFY(!t.FindKey("1"));
  // With no record to stand on, reads give an empty text and false instead of throwing. A closed
  // table, by contrast, throws.
  QCOMPARE(t.FieldAsString(0), QString());
  QVERIFY(!t.FieldAsBoolean(1));
}

void TestTable::closedTable() {
  // No TESTFILE is on disk here, and none is needed: the calls are refused before a file would
  // matter.
  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("TESTFILE");
  t.SetIndexName("NUMBER_SET");
  QVERIFY(Thrown([&] { t.FindKey("0"); }).contains("the table is not open"));
  QVERIFY(Thrown([&] { t.FieldAsString(0); }).contains("the table is not open"));
  Table unnamed;
  // This table has no folder either; the missing name is what gets reported.
  QVERIFY(Thrown([&] { unnamed.Open(); }).contains("No table name is set"));
}

void TestTable::filesAreReadOnlyAndUnchanged() {
  const QString path = Put(scope_.WorkDir(), "TESTFILE.dbf", Sentences());
  // Read and closed before the watch starts, so that the test's own open isn't counted.
  QFile before(path);
  QVERIFY(before.open(QIODevice::ReadOnly));
  const QByteArray bytes = before.readAll();
  before.close();
  const QDateTime modified = QFileInfo(path).lastModified();

#ifdef __linux__
  // The kernel says how each handle on the folder's files was opened.
  const int watch = inotify_init1(IN_NONBLOCK);
  QVERIFY(watch >= 0);
  QVERIFY(inotify_add_watch(watch, QFile::encodeName(scope_.WorkDir()).constData(),
                            IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY | IN_ATTRIB) >= 0);
#endif

  Table t;
  t.SetDatabaseName(scope_.WorkDir());
  t.SetTableName("TESTFILE");
  t.SetIndexName("NUMBER_SET");
  t.SetReadOnly(false); // as the grammar screen declares it: still never written
  for (int round = 0; round < 3; ++round) {
    t.Open();
    // Key 1 is absent, so a miss is covered as well as the hits.
    for (const char* key : {"0", "17", "639", "1", "5"}) {
      t.FindKey(key);
      t.FieldAsString(1);
      t.FieldAsBoolean(2);
    }
    t.Close();
  }

#ifdef __linux__
  // Counts the events on the table's file. Every open should be matched by a close of a handle
  // that could not write.
  int opened = 0, closedReadOnly = 0, written = 0;
  // The buffer is aligned because its bytes are read as inotify_event structures. One read may
  // return several of them.
  alignas(inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = read(watch, buf, sizeof buf);
    // The watch doesn't block, so once all events are taken the read fails and ends the loop
    // instead of waiting.
    if (n <= 0)
      break;
    for (char* p = buf; p < buf + n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(p);
      // Events about the folder itself carry no name and have a length of 0; they are skipped, as
      // are those for other files.
      if (ev->len && QString::fromLocal8Bit(ev->name) == "TESTFILE.dbf") {
        opened += (ev->mask & IN_OPEN) != 0;
        closedReadOnly += (ev->mask & IN_CLOSE_NOWRITE) != 0;
        written += (ev->mask & (IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB)) != 0;
      }
      // Each event is followed by a name of varying length, so the step has to include it.
      p += sizeof(inotify_event) + ev->len;
    }
  }
  close(watch);
  // Three rounds give exactly three opens: the searches and field reads between Open and Close
  // never open the file again.
  QCOMPARE(opened, 3);
  QCOMPARE(closedReadOnly, 3);
  QCOMPARE(written, 0);
#endif

  QFile after(path);
  QVERIFY(after.open(QIODevice::ReadOnly));
  QCOMPARE(after.readAll(), bytes);
  // A new QFileInfo is made, since one kept from before could return the time it had stored.
  QCOMPARE(QFileInfo(path).lastModified(), modified);
}

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"

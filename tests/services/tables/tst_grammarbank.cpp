// The grammar screen's bank operations on small fixture banks.
#include "services/BankFolder.h"
#include "services/DataDir.h"
#include "services/tables/DbfFixture.h"
#include "support/TestSupport.h"
#include "services/GrammarBank.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using lq::DatabaseError;
using lq::GrammarBank;
using lqtest::Fixture;

namespace {

// Truncation lets a test replace a table that init() has already written. A failed open is
// recorded as a test failure but returns from this helper only, because QVERIFY2 is a plain return
// in a void function.
void WriteFile(const QString& path, const Fixture& f) {
  QFile out(path);
  QVERIFY2(out.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  const std::string bytes = f.Bytes();
  out.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Sentence 0 is wrong and links to its correction 640; 1 is right; 3 is
// wrong and links to 641. The questions are 0, 1 and 3; no record has key 2.
Fixture SentenceBank() {
  // The field order matters to the tests that patch a record by index: 0 is NUMBER_SET, 1
  // SENTENCE, 3 ERROR_TYPE and 4 LINK.
  Fixture f({{"NUMBER_SET", 'N', 6},
             {"SENTENCE", 'C', 60},
             {"CORRECT", 'L', 1},
             {"ERROR_TYPE", 'C', 30},
             {"LINK", 'N', 6}});
  // Key 1 stands ahead of key 0 on purpose: closeAndReopen can then tell key order from the order
  // of the records. Moving records also shifts the indexes and the row numbers that the faulty
  // bank cases expect.
  f.Add({"1", "She goes to school.", "T", "", ""});
  f.Add({"0", "He go to school.", "F", "Agreement", "640"});
  f.Add({"640", "He goes to school.", "T", "Agreement", ""});
  f.Add({"3", "A apple.", "F", "Articles", "641"});
  f.Add({"641", "An apple.", "T", "Articles", ""});
  return f;
}

// The marker ends up in each explanation, so a lookup shows which copy of TYPE was read: "(data)",
// "(working)" or "(teacher)".
Fixture TypeTable(const std::string& marker) {
  Fixture f({{"TYPE", 'C', 30}, {"EXPLAIN", 'C', 60}, {"NOTE", 'C', 60}});
  f.Add({"Tense", "Tense " + marker, "second"});
  f.Add({"Agreement", "The verb agrees with its subject " + marker, "he goes, they go"});
  f.Add({"Articles", "A or an " + marker, ""});
  return f;
}

} // namespace

// Each test gets fresh directories and a sound pair of tables from init(), then opens its own
// GrammarBank on them. Tests that need a missing, foreign or faulty table change the files before
// opening, since the bank checks both tables in OpenSentenceBank().
class TestGrammarBank : public QObject {
  Q_OBJECT

private slots:
  // Qt Test finds init and cleanup by name and runs them around each test function, and around
  // each data row, so one row's damaged bank never reaches the next.
  void init();
  void cleanup();

  void fetchSentenceByKey();
  void correctSentence();
  void followLinkOfIncorrectSentence();
  void theQuestionsAreTheRecordsNoLinkNames();
  void drawnNumberWithoutRecordKeepsThePreviousOne();
  void lookUpErrorType();
  void errorTypeWithoutRecordHasNoExplanation();
  void typeTableOfTheWorkingDirectoryIsNeverRead();
  void bothTablesFromTheBankFolder();
  void missingSentenceBank();
  void missingTypeTable();
  void aFaultyBankIsRefusedAtOpen_data();
  void aFaultyBankIsRefusedAtOpen();
  void closeAndReopen();

private:
  lqtest::TestScope scope_; // the working directory and the data directory
};

void TestGrammarBank::init() {
  scope_.Init({.harness = false, .workDir = true, .dataDir = true});
  WriteFile(QDir(scope_.DataDir()).filePath("TESTFILE.dbf"), SentenceBank());
  WriteFile(QDir(scope_.DataDir()).filePath("TYPE.dbf"), TypeTable("(data)"));
}

// The bank folder outlives a GrammarBank, so it is reset here; this also runs when a test fails
// halfway, and the next test reads the data directory again.
void TestGrammarBank::cleanup() {
  lq::SetBankFolder(QString());
  scope_.Cleanup();
}

void TestGrammarBank::fetchSentenceByKey() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  QCOMPARE(bank.FetchSentence("0"), QString("He go to school."));
  QVERIFY(!bank.IsCorrect());
  QCOMPARE(bank.CorrectText(), QString("False"));
  QCOMPARE(bank.ErrorType(), QString("Agreement"));
  QCOMPARE(bank.LinkKey(), QString("640"));
}

void TestGrammarBank::correctSentence() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  QCOMPARE(bank.FetchSentence("1"), QString("She goes to school."));
  QVERIFY(bank.IsCorrect());
  QCOMPARE(bank.CorrectText(), QString("True"));
}

void TestGrammarBank::followLinkOfIncorrectSentence() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  bank.FetchSentence("3");
  // FollowLink() takes no key: it starts from the record fetched last, here key 3, whose LINK
  // leads to 641.
  const GrammarBank::Correction c = bank.FollowLink();
  QVERIFY(c.found);
  QCOMPARE(c.sentence, QString("An apple."));
  QCOMPARE(c.errorType, QString("Articles"));
}

void TestGrammarBank::theQuestionsAreTheRecordsNoLinkNames() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  // Of the keys 0, 1, 3, 640 and 641, the last two are named by the LINK of 0 and 3, so they are
  // corrections and not questions. The result is in key order, not record order.
  QCOMPARE(bank.QuestionKeys(), (std::vector<int>{0, 1, 3}));
  bank.CloseSentenceBank();
  // Closing must drop the keys, or a closed bank would still offer questions.
  QVERIFY(bank.QuestionKeys().empty());
}

void TestGrammarBank::drawnNumberWithoutRecordKeepsThePreviousOne() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  bank.FetchSentence("3");
  // The false result is what tells a caller that the key is absent; FetchSentence("4") still
  // returns a text, that of key 3.
  QVERIFY(!bank.SeekSentence("4"));
  QCOMPARE(bank.FetchSentence("4"), QString("A apple."));
  QVERIFY(bank.SeekSentence("0"));
}

void TestGrammarBank::lookUpErrorType() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  QVERIFY(bank.Types().Active()); // opened with the sentences, never first in a review
  const GrammarBank::ErrorTypeHelp help = bank.LookUpErrorType("Agreement");
  QCOMPARE(help.explanation, QString("The verb agrees with its subject (data)"));
  QCOMPARE(help.more, QString("he goes, they go"));
  // A second lookup on the same open table must not depend on where the first one left it.
  QCOMPARE(bank.LookUpErrorType("Tense").explanation, QString("Tense (data)"));
}

void TestGrammarBank::errorTypeWithoutRecordHasNoExplanation() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  // Not the record TYPE happens to stand on: a plain word that there is none.
  const GrammarBank::ErrorTypeHelp none = bank.LookUpErrorType("Spelling");
  QCOMPARE(none.explanation, QString("No explanation is available for this error type."));
  QCOMPARE(none.more, QString());
  // Nor the one it stood on after a hit.
  QCOMPARE(bank.LookUpErrorType("Tense").more, QString("second"));
  // "Agreements" differs from an existing type by its last letter only, so a match on the
  // beginning of the name would wrongly succeed here.
  QCOMPARE(bank.LookUpErrorType("Agreements").explanation, QString("No explanation is available for this error type."));
  // A name in another case is still its type.
  QCOMPARE(bank.LookUpErrorType("agreement").more, QString("he goes, they go"));
  QCOMPARE(bank.LookUpErrorType("TENSE").explanation, QString("Tense (data)"));
}

void TestGrammarBank::typeTableOfTheWorkingDirectoryIsNeverRead() {
  // The marker would give a wrong choice away: both directories now hold a valid TYPE with the
  // same error types.
  WriteFile(QDir(scope_.WorkDir()).filePath("TYPE.dbf"), TypeTable("(working)"));
  GrammarBank bank;
  bank.OpenSentenceBank();
  QCOMPARE(bank.LookUpErrorType("Tense").explanation, QString("Tense (data)"));
}

void TestGrammarBank::bothTablesFromTheBankFolder() {
  QTemporaryDir teacher;
  QVERIFY(teacher.isValid());
  Fixture own = SentenceBank();
  // Record 0 is key 1 and field 1 its SENTENCE; the changed text proves that the teacher's
  // TESTFILE was read. The file names below differ in case from the shipped ones and must still be
  // found.
  own.records[0].second[1] = "She goes to work.";
  WriteFile(QDir(teacher.path()).filePath("testfile.DBF"), own);
  WriteFile(QDir(teacher.path()).filePath("Type.dbf"), TypeTable("(teacher)"));
  lq::SetBankFolder(teacher.path());
  GrammarBank bank;
  bank.OpenSentenceBank();
  QCOMPARE(bank.FetchSentence("1"), QString("She goes to work."));
  QCOMPARE(bank.LookUpErrorType("Tense").explanation, QString("Tense (teacher)"));
  // Its TYPE alone is not made up from the shipped one.
  bank.CloseSentenceBank();
  // The data directory still holds a complete TYPE from init(), so falling back to it would let
  // the open succeed and reach QFAIL.
  QVERIFY(QFile::remove(QDir(teacher.path()).filePath("Type.dbf")));
  try {
    bank.OpenSentenceBank();
    QFAIL("a TESTFILE opened without its TYPE");
  } catch (const DatabaseError& e) {
    QVERIFY2(QString(e.what()).contains("TYPE.dbf not found in " + QDir::toNativeSeparators(teacher.path())), e.what());
  }
  // A failed open leaves neither table active, even though TESTFILE itself was there.
  QVERIFY(!bank.Sentences().Active() && !bank.Types().Active());
}

void TestGrammarBank::missingSentenceBank() {
  QVERIFY(QFile::remove(QDir(scope_.DataDir()).filePath("TESTFILE.dbf")));
  // A TESTFILE in the working directory does not stand in for the data directory's.
  WriteFile(QDir(scope_.WorkDir()).filePath("TESTFILE.dbf"), SentenceBank());
  GrammarBank bank;
  QVERIFY_THROWS_EXCEPTION(DatabaseError, bank.OpenSentenceBank());
  QVERIFY(!bank.Sentences().Active());
}

void TestGrammarBank::missingTypeTable() {
  QVERIFY(QFile::remove(QDir(scope_.DataDir()).filePath("TYPE.dbf")));
  // A usable TYPE in the working directory makes sure that the open fails because that directory
  // is not searched.
  WriteFile(QDir(scope_.WorkDir()).filePath("TYPE.dbf"), TypeTable("(working)"));
  GrammarBank bank;
  try {
    bank.OpenSentenceBank();
    QFAIL("a missing TYPE opened");
  } catch (const DatabaseError& e) {
    QVERIFY2(QString(e.what()).contains("TYPE.dbf not found"), e.what());
  }
  QVERIFY(!bank.Sentences().Active());
}

// What the check finds, the learner reads before any question: the file,
// the row and the field.
void TestGrammarBank::aFaultyBankIsRefusedAtOpen_data() {
  // record and field are zero-based indexes into the SentenceBank() fixture. The rows in the
  // messages run two ahead: record 1 is reported as row 3.
  QTest::addColumn<int>("record");
  QTest::addColumn<int>("field");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("says");
  QTest::newRow("link to no record") << 1 << 4 << "999"
                                     << "TESTFILE.dbf cannot be used: key 0 (row 3): LINK 999 names no record.";
  // Record 4 is 641, the correction of key 3. Renaming it to 3 causes two findings at once: key 3
  // is there twice, and LINK 641 has lost its target. With several findings each gets its own
  // line, whereas a single one follows the colon directly.
  QTest::newRow("duplicate key") << 4 << 0 << "3"
                                 << "TESTFILE.dbf cannot be used:\nkey 3: appears in rows 5 and 6 of NUMBER_SET; only "
                                    "the first is ever found.\nkey 3 (row 5): LINK 641 names no record.\n\n";
  QTest::newRow("error type TYPE lacks") << 1 << 3 << "Tenses"
                                         << "key 0 (row 3): the error type 'Tenses' has no record in TYPE.dbf";
}
void TestGrammarBank::aFaultyBankIsRefusedAtOpen() {
  QFETCH(int, record);
  QFETCH(int, field);
  QFETCH(QString, value);
  QFETCH(QString, says);
  Fixture f = SentenceBank();
  // One value is changed in an otherwise sound bank, so whatever the check reports stems from that
  // change.
  f.records[size_t(record)].second[size_t(field)] = value.toStdString();
  const QString path = QDir(scope_.DataDir()).filePath("TESTFILE.dbf");
  WriteFile(path, f);
  GrammarBank bank;
  try {
    bank.OpenSentenceBank();
    QFAIL("a faulty bank opened");
  } catch (const DatabaseError& e) {
    const QString m = QString::fromUtf8(e.what());
    // The path must close the message, after a blank line, so the learner can tell which copy of
    // the bank was refused.
    QVERIFY2(m.contains(says) && m.endsWith("\n\nFile: " + QDir::toNativeSeparators(path)), qPrintable(m));
  }
  QVERIFY(!bank.Sentences().Active() && !bank.Types().Active());
}

void TestGrammarBank::closeAndReopen() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  // Moves the bank to its highest key, so a position kept across the reopening would show up
  // below.
  bank.FetchSentence("641");
  bank.CloseSentenceBank();
  QVERIFY(!bank.Sentences().Active());
  bank.OpenSentenceBank();
  QCOMPARE(bank.Sentence(), QString("He go to school.")); // key 0 comes first
}

QTEST_GUILESS_MAIN(TestGrammarBank)
#include "tst_grammarbank.moc"

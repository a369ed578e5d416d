// The grammar screen's bank operations on small fixture banks.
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

// QVERIFY2 needs a void function, and on failure it returns from this helper alone: the failure is
// recorded, but the caller runs on. Truncate lets a test write over a table that is already there.
void WriteFile(const QString& path, const Fixture& f) {
  QFile out(path);
  QVERIFY2(out.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  const std::string bytes = f.Bytes();
  out.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Sentence 0 is wrong and links to its correction 640; 1 is right; 2 links to
// a record that does not exist; 3 is wrong with an error type TYPE lacks.
Fixture SentenceBank() {
  // Key 1 is the first record in the file and key 0 the lowest key, so a test can tell file order
  // from key order. LINK holds the NUMBER_SET of another record in the same table, or blank for
  // none.
  Fixture f({{"NUMBER_SET", 'N', 6},
             {"SENTENCE", 'C', 60},
             {"CORRECT", 'L', 1},
             {"ERROR_TYPE", 'C', 30},
             {"LINK", 'N', 6}});
  f.Add({"1", "She goes to school.", "T", "", ""});
  f.Add({"0", "He go to school.", "F", "Agreement", "640"});
  f.Add({"640", "He goes to school.", "T", "Agreement", ""});
  f.Add({"2", "They was late.", "F", "Agreement", "999"});
  f.Add({"3", "A apple.", "F", "Articles", "641"});
  f.Add({"641", "An apple.", "T", "Articles", ""});
  return f;
}

// The marker ends up in each EXPLAIN text, so a lookup shows which copy of TYPE was opened. Tense
// stands first in the file and Agreement first by key; "Articles" is left out on purpose, for the
// lookups that must miss.
Fixture TypeTable(const std::string& marker) {
  Fixture f({{"TYPE", 'C', 30}, {"EXPLAIN", 'C', 60}, {"NOTE", 'C', 60}});
  f.Add({"Tense", "Tense " + marker, "second"});
  f.Add({"Agreement", "The verb agrees with its subject " + marker, "he goes, they go"});
  return f;
}

} // namespace

class TestGrammarBank : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void fetchSentenceByKey();
  void correctSentence();
  void followLinkOfIncorrectSentence();
  void linkToNoRecordRepeatsTheQuestion();
  void drawnNumberWithoutRecordKeepsThePreviousOne();
  void lookUpErrorType();
  void errorTypeWithoutRecordHasNoExplanation();
  void typeTableFromWorkingDirectoryFirst();
  void typeTableFromDataDirectory();
  void missingSentenceBank();
  void missingTypeTable();
  void closeAndReopen();

private:
  lqtest::TestScope scope_; // the working directory and the data directory
};

// Qt Test calls this before each test function. The two tables go to different directories:
// TESTFILE to the data directory, where the bank looks for it, and TYPE to the working directory.
// The tests for missing or doubled tables start from this layout and remove or add a file.
void TestGrammarBank::init() {
  scope_.Init({.harness = false, .workDir = true, .dataDir = true});
  WriteFile(QDir(scope_.DataDir()).filePath("TESTFILE.dbf"), SentenceBank());
  WriteFile(QDir(scope_.WorkDir()).filePath("TYPE.dbf"), TypeTable("(working)"));
}

void TestGrammarBank::cleanup() {
  scope_.Cleanup();
}

void TestGrammarBank::fetchSentenceByKey() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  // The calls below take no key: they read the record this fetch has landed on.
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
  // FollowLink takes its key from the current record, so the fetch must come first: record 3 has
  // LINK 641, and record 641 holds "An apple."
  const GrammarBank::Correction c = bank.FollowLink();
  QVERIFY(c.found);
  QCOMPARE(c.sentence, QString("An apple."));
  QCOMPARE(c.errorType, QString("Articles"));
}

// LINK 999 matches no record. The result then has found false but still carries the text and error
// type of record 2, so a caller must check found before showing it as a correction.
void TestGrammarBank::linkToNoRecordRepeatsTheQuestion() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  QCOMPARE(bank.FetchSentence("2"), QString("They was late."));
  const GrammarBank::Correction c = bank.FollowLink();
  QVERIFY(!c.found);
  QCOMPARE(c.sentence, QString("They was late."));
  QCOMPARE(c.errorType, QString("Agreement"));
}

// A missed key does not move the bank. From record 3, key 4 is not found, and FetchSentence gives
// record 3's text again instead of an empty string or an exception. SeekSentence is the call that
// tells a miss from a hit.
void TestGrammarBank::drawnNumberWithoutRecordKeepsThePreviousOne() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  bank.FetchSentence("3");
  QVERIFY(!bank.SeekSentence("4"));
  QCOMPARE(bank.FetchSentence("4"), QString("A apple."));
  QVERIFY(bank.SeekSentence("0"));
}

void TestGrammarBank::lookUpErrorType() {
  GrammarBank bank;
  // No open call comes before this: the lookup opens TYPE itself.
  const GrammarBank::ErrorTypeHelp help = bank.LookUpErrorType("Agreement");
  QCOMPARE(help.explanation, QString("The verb agrees with its subject (working)"));
  QCOMPARE(help.more, QString("he goes, they go"));
  QVERIFY(bank.Types().Active());
  // Open again: nothing reopens, the search still works.
  QCOMPARE(bank.LookUpErrorType("Tense").explanation, QString("Tense (working)"));
}

void TestGrammarBank::errorTypeWithoutRecordHasNoExplanation() {
  GrammarBank bank;
  // Not the record TYPE happens to stand on: a plain word that there is none.
  const GrammarBank::ErrorTypeHelp none = bank.LookUpErrorType("Articles");
  QCOMPARE(none.explanation, QString("No explanation is available for this error type."));
  // A miss leaves the second text empty, so no note of another type appears beside the message.
  QCOMPARE(none.more, QString());
  // Nor the one it stood on after a hit.
  QCOMPARE(bank.LookUpErrorType("Tense").more, QString("second"));
  // One letter longer than a real type, and asked right after a hit on Tense: neither a near match
  // nor the record last found may answer.
  QCOMPARE(bank.LookUpErrorType("Agreements").explanation, QString("No explanation is available for this error type."));
  // A name in another case is still its type.
  QCOMPARE(bank.LookUpErrorType("agreement").more, QString("he goes, they go"));
  QCOMPARE(bank.LookUpErrorType("TENSE").explanation, QString("Tense (working)"));
}

void TestGrammarBank::typeTableFromWorkingDirectoryFirst() {
  // Both directories now have a TYPE with the same keys, and the marker alone tells them apart.
  WriteFile(QDir(scope_.DataDir()).filePath("TYPE.dbf"), TypeTable("(data)"));
  GrammarBank bank;
  QCOMPARE(bank.LookUpErrorType("Tense").explanation, QString("Tense (working)"));
}

void TestGrammarBank::typeTableFromDataDirectory() {
  // The working directory's copy from init() would win, so it has to go before the data
  // directory's can be found. The new file is named type.DBF, which also shows that the letter
  // case of the file name does not matter.
  QVERIFY(QFile::remove(QDir(scope_.WorkDir()).filePath("TYPE.dbf")));
  WriteFile(QDir(scope_.DataDir()).filePath("type.DBF"), TypeTable("(data)"));
  GrammarBank bank;
  QCOMPARE(bank.LookUpErrorType("Tense").explanation, QString("Tense (data)"));
}

void TestGrammarBank::missingSentenceBank() {
  QVERIFY(QFile::remove(QDir(scope_.DataDir()).filePath("TESTFILE.dbf")));
  // A TESTFILE in the working directory does not stand in for the data directory's.
  WriteFile(QDir(scope_.WorkDir()).filePath("TESTFILE.dbf"), SentenceBank());
  GrammarBank bank;
  // A failed open must leave the table closed as well as throw, as the next check shows.
  QVERIFY_THROWS_EXCEPTION(DatabaseError, bank.OpenSentenceBank());
  QVERIFY(!bank.Sentences().Active());
}

void TestGrammarBank::missingTypeTable() {
  QVERIFY(QFile::remove(QDir(scope_.WorkDir()).filePath("TYPE.dbf")));
  GrammarBank bank;
  // Caught by hand because the message is checked too: it must name the file that was looked for.
  // init() puts no TYPE in the data directory, so removing the working copy leaves none to find.
  try {
    bank.LookUpErrorType("Tense");
    QFAIL("a missing TYPE opened");
  } catch (const DatabaseError& e) {
    QVERIFY2(QString(e.what()).contains("TYPE.dbf not found"), e.what());
  }
}

// Reopening does not restore the old position. The bank was on 641 when it closed, and afterwards
// it stands on key 0, which is first by key though second in the file.
void TestGrammarBank::closeAndReopen() {
  GrammarBank bank;
  bank.OpenSentenceBank();
  bank.FetchSentence("641");
  bank.CloseSentenceBank();
  QVERIFY(!bank.Sentences().Active());
  bank.OpenSentenceBank();
  QCOMPARE(bank.Sentence(), QString("He go to school.")); // key 0 comes first
}

// The tables need no window, so a QCoreApplication is enough. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestGrammarBank)
#include "tst_grammarbank.moc"

#include "support/BankSizes.h"
#include "services/tables/DbfFixture.h"
#include "support/TestSupport.h"
#include "vocabulary/WordBank.h"

#include <QFile>
#include <QTest>

#include <stdexcept>

using lq::WordBank;

namespace {
// A small list whose texts name their key: "w3"/"a3", the keys 0 to `last`
// but `skip`; `answers` overrides answer texts by key. Key `last` is the
// no-answer record, its word empty, unless `noAnswer` is false.
void writeList(const QString& path, const char* answerField, int last, QList<int> skip = {},
               QMap<int, QString> answers = {}, bool noAnswer = true) {
  lqtest::Fixture f({{"WORD", 'C', 20}, {answerField, 'C', 20}, {"REC_NUM", 'N', 6}});
  for (int k = last; k >= 0; --k) // not in key order: the index must order them
    if (!skip.contains(k))
      f.Add({noAnswer && k == last ? "" : "w" + std::to_string(k),
             answers.value(k, noAnswer && k == last ? "-" : QString("a%1").arg(k)).toStdString(), std::to_string(k)});
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  const std::string bytes = f.Bytes();
  file.write(bytes.data(), qint64(bytes.size()));
}

using Answers = QMap<int, QString>;

QString OpenFails(WordBank& bank) {
  try {
    bank.Open();
  } catch (const lq::DatabaseError& e) {
    return QString::fromUtf8(e.what());
  }
  return QString();
}
} // namespace

class TestWordBank : public QObject {
  Q_OBJECT

private slots:
  void theListIsChosenByItsExactName_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("firstAnswer");
    QTest::newRow("Ant") << "Ant" << "Ant.dbf" << lq::kAntonymCount << "opposite0";
    QTest::newRow("ant") << "ant" << "Syn.dbf" << lq::kSynonymCount << "same0";
    QTest::newRow("Syn") << "Syn" << "Syn.dbf" << lq::kSynonymCount << "same0";
    QTest::newRow("ANT") << "ANT" << "Syn.dbf" << lq::kSynonymCount << "same0";
    QTest::newRow("Ant and a blank") << "Ant " << "Syn.dbf" << lq::kSynonymCount << "same0";
    QTest::newRow("empty") << "" << "Syn.dbf" << lq::kSynonymCount << "same0";
  }
  void theListIsChosenByItsExactName() {
    QFETCH(QString, choice);
    QFETCH(QString, table);
    QFETCH(int, n);
    QFETCH(QString, firstAnswer);
    lqtest::Harness h(true, false); // the fixture lists only
    writeList(h.DataDir() + "/Ant.dbf", "ANTONYM", lq::kAntonymCount, {}, {{0, "opposite0"}});
    writeList(h.DataDir() + "/Syn.dbf", "SYNONYM", lq::kSynonymCount, {}, {{0, "same0"}});
    WordBank bank;
    bank.Choose(choice);
    QCOMPARE(bank.TableName(), table);
    bank.Open();
    QCOMPARE(bank.N(), n);
    QCOMPARE(bank.NoAnswerKey(), n); // the shipped lists' places
    QCOMPARE(bank.QuestionKeys().front(), 0);
    QCOMPARE(bank.QuestionKeys().back(), n - 1);
    bank.Lookup("0");
    QCOMPARE(bank.Answer(), firstAnswer);
    bank.Lookup(QString::number(n));
    QCOMPARE(bank.Word(), QString());
    QCOMPARE(bank.Answer(), QString("-"));
    QCOMPARE(bank.CurrentKey(), QString::number(n));
  }

  // A list is keyed as its author keyed it: its questions are its records
  // but the no-answer one, whatever their keys. A key with no record is
  // never drawn; looking it up leaves the record fetched before.
  void theQuestionsAreTheKeysTheListHas_data() {
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<bool>("noAnswer");
    QTest::addColumn<QList<int>>("questions");
    QTest::addColumn<int>("noAnswerKey");
    QTest::newRow("twelve pairs and a no-answer record") << 12 << QList<int>{} << true
                                                         << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << 12;
    QTest::newRow("five pairs, keyed from 1, no no-answer record")
        << 5 << QList<int>{0} << false << QList<int>{1, 2, 3, 4, 5} << int(WordBank::kBuiltInNoAnswerKey);
    QTest::newRow("gaps") << 20 << QList<int>{3, 4, 5, 9} << true
                          << QList<int>{0, 1, 2, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19} << 20;
  }
  void theQuestionsAreTheKeysTheListHas() {
    QFETCH(int, last);
    QFETCH(QList<int>, missing);
    QFETCH(bool, noAnswer);
    QFETCH(QList<int>, questions);
    QFETCH(int, noAnswerKey);
    lqtest::Harness h(true, false); // the fixture lists only
    writeList(h.DataDir() + "/ant.DBF", "ANTONYM", last, missing, {}, noAnswer); // any case finds it
    WordBank bank;
    bank.Choose("Ant");
    const QString refused = OpenFails(bank);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QCOMPARE(QList<int>(bank.QuestionKeys().begin(), bank.QuestionKeys().end()), questions);
    QCOMPARE(bank.N(), int(questions.size()));
    QCOMPARE(bank.NoAnswerKey(), noAnswerKey);
    const int before = questions.back();
    bank.Lookup(QString::number(before));
    if (!missing.isEmpty()) {
      bank.Lookup(QString::number(missing.front()));
      QCOMPARE(bank.Word(), QString("w%1").arg(before));
      QCOMPARE(bank.Answer(), QString("a%1").arg(before));
    }
    // The no-answer key reads the no-answer text, the built-in one when the
    // list has none.
    bank.Lookup(QString::number(noAnswerKey));
    QCOMPARE(bank.Word(), QString());
    QCOMPARE(bank.Answer(), noAnswer ? QString("-") : QString("(no answer)"));
  }

  // What the check refuses, the list refuses as it opens: the file, the row
  // and the field, before any question.
  void aFaultyListIsRefusedAtOpen_data() {
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("four pairs") << 4 << QList<int>{} << Answers{}
                                << "Ant.dbf cannot be used: the list has 4 pairs with a word; a question offers five "
                                   "different answers, so it needs at least 5.";
    QTest::newRow("two records, one answer")
        << 12 << QList<int>{} << Answers{{4, "begin"}, {9, "begin"}}
        << "Ant.dbf cannot be used: key 4 (row 10): the answer 'begin' is also the answer of key 9.";
    QTest::newRow("the built-in no-answer text")
        << 12 << QList<int>{} << Answers{{3, "(no answer)"}}
        << "Ant.dbf cannot be used: key 3 (row 11): the answer '(no answer)' is what the review shows for a question "
           "left unanswered; write another.";
  }
  void aFaultyListIsRefusedAtOpen() {
    QFETCH(int, last);
    QFETCH(QList<int>, missing);
    QFETCH(Answers, answers);
    QFETCH(QString, refusal);
    lqtest::Harness h(true, false); // the fixture lists only
    const QString path = h.DataDir() + "/Ant.dbf";
    writeList(path, "ANTONYM", last, missing, answers);
    WordBank bank;
    bank.Choose("Ant");
    const QString m = OpenFails(bank);
    QVERIFY2(m.startsWith(refusal) && m.endsWith("\n\nFile: " + path), qPrintable(m));
    QVERIFY(!bank.Active());
  }

  // Two records without a word: one of them is a pair that lost its word,
  // and the list is refused naming both.
  void twoRecordsWithoutAWordAreRefused() {
    lqtest::Harness h(true, false);
    writeList(h.DataDir() + "/Syn.dbf", "SYNONYM", 12, {}, {{7, "lost"}});
    QFile file(h.DataDir() + "/Syn.dbf");
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const int at = bytes.indexOf("w7 ");
    QVERIFY(at > 0);
    bytes.replace(at, 2, "  ");
    QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    WordBank bank;
    bank.Choose("Syn");
    const QString m = OpenFails(bank);
    QVERIFY2(m.startsWith("Syn.dbf cannot be used:\nkey 12 (row 2): WORD is empty, as in keys 12, 7; only one "
                          "record, the no-answer record, may leave it empty: write the word of each pair.\n"
                          "key 7 (row 7): WORD is empty"),
             qPrintable(m));
  }

  // AVOID and POS are found by name, in any place and case; an unnamed
  // extra column is neither. An AVOID that is no list of keys is refused at
  // open, since the rival it was meant to keep out would be offered.
  void theChoiceFields_data() {
    QTest::addColumn<QString>("avoidName"); // empty: no such column
    QTest::addColumn<QString>("avoid");     // record 7's value
    QTest::addColumn<QString>("posName");
    QTest::addColumn<QString>("refusal");   // empty: opens
    QTest::addColumn<QList<int>>("avoided");
    QTest::newRow("blanks") << "AVOID" << "3 12  40" << "POS" << "" << QList<int>{3, 12, 40};
    QTest::newRow("commas, lower-case names") << "avoid" << "3,12, 40" << "pos" << "" << QList<int>{3, 12, 40};
    QTest::newRow("own key") << "AVOID" << "7 5" << "POS" << "key 7 (row 9): AVOID names the record's own key" << QList<int>{};
    QTest::newRow("the no-answer key") << "AVOID" << "281 5" << "POS" << "key 7 (row 9): AVOID names key 281, the no-answer record, which is never a choice" << QList<int>{};
    QTest::newRow("unnamed columns") << "NOTE" << "3 12" << "KIND" << "" << QList<int>{};
    QTest::newRow("not a key") << "AVOID" << "3 twelve" << "POS" << "key 7 (row 9): AVOID '3 twelve' is not a list of keys" << QList<int>{};
    QTest::newRow("past the list") << "AVOID" << "282" << "POS" << "key 7 (row 9): AVOID names key 282, which has no record" << QList<int>{};
    QTest::newRow("leading zero") << "AVOID" << "012" << "" << "key 7 (row 9): AVOID '012' is not a list of keys" << QList<int>{};
  }
  void theChoiceFields() {
    QFETCH(QString, avoidName);
    QFETCH(QString, avoid);
    QFETCH(QString, posName);
    QFETCH(QString, refusal);
    QFETCH(QList<int>, avoided);
    lqtest::Harness h(true, false);
    // The key first, and the optional columns where they would stand in the
    // list's own order: a column there is still not taken for its place.
    std::vector<lqtest::FixField> fields{{"REC_NUM", 'N', 6}, {"WORD", 'C', 20}, {"ANTONYM", 'C', 20},
                                         {avoidName.toStdString(), 'C', 40}};
    if (!posName.isEmpty())
      fields.push_back({posName.toStdString(), 'C', 3});
    lqtest::Fixture f(fields);
    for (int k = 0; k <= lq::kAntonymCount; ++k) {
      std::vector<std::string> cells{std::to_string(k), k == lq::kAntonymCount ? "" : "w" + std::to_string(k),
                                     k == lq::kAntonymCount ? "-" : "a" + std::to_string(k),
                                     k == 7 ? avoid.toStdString() : std::string()};
      if (!posName.isEmpty())
        cells.push_back(k == lq::kAntonymCount ? "" : (k % 2 ? "adj" : " N "));
      f.Add(cells);
    }
    QFile file(h.DataDir() + "/Ant.dbf");
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::string bytes = f.Bytes();
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    WordBank bank;
    bank.Choose("Ant");
    if (!refusal.isEmpty()) {
      try {
        bank.Open();
        QFAIL("opened");
      } catch (const lq::DatabaseError& e) {
        const QString m = QString::fromUtf8(e.what());
        QVERIFY2(m.startsWith("Ant.dbf cannot be used: " + refusal) && m.contains("\n\nFile: "), qPrintable(m));
      }
      QVERIFY(!bank.Active());
      return;
    }
    bank.Open();
    const bool named = avoidName.compare("AVOID", Qt::CaseInsensitive) == 0;
    QCOMPARE(bank.HasAvoid(), named);
    QCOMPARE(bank.HasPartsOfSpeech(), named);
    const std::vector<int>& got = bank.AvoidOf(7);
    QCOMPARE(QList<int>(got.begin(), got.end()), avoided);
    QCOMPARE(bank.PartOfSpeech(7), named ? QString("adj") : QString());
    QCOMPARE(bank.PartOfSpeech(8), named ? QString("n") : QString()); // trimmed, lower case
    bank.Lookup("7");
    QCOMPARE(bank.Word(), QString("w7"));
    QCOMPARE(bank.Answer(), QString("a7"));
  }

  void aMissingListIsTheTablesError() {
    lqtest::Harness h(true, false); // the fixture lists only
    WordBank bank;
    bank.Choose("Ant");
    try {
      bank.Open();
      QFAIL("opened a list that is not there");
    } catch (const std::exception& e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains("Ant.dbf"), e.what());
    }
    QVERIFY(!bank.Active());
  }

  void theListIsUnchangedAfterUse() {
    lqtest::Harness h(true, false); // the fixture lists only
    const QString path = h.DataDir() + "/Ant.dbf";
    writeList(path, "ANTONYM", lq::kAntonymCount);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    for (int run = 0; run < 3; ++run) {
      WordBank bank;
      bank.Choose("Ant");
      bank.Open();
      for (int k = 0; k <= lq::kAntonymCount; k += 3)
        bank.Lookup(QString::number(k));
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == before);
  }
};

QTEST_MAIN(TestWordBank)
#include "tst_wordbank.moc"

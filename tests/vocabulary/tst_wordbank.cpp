#include "support/BankSizes.h"
#include "services/tables/DbfFixture.h"
#include "support/TestSupport.h"
#include "vocabulary/WordBank.h"

#include <QFile>
#include <QTest>

#include <stdexcept>

using lq::WordBank;

namespace {
// A small list whose texts name their key: "w3"/"a3"; `skip` keys have no
// record, `answers` overrides answer texts by key.
void writeList(const QString& path, const char* answerField, int last, QList<int> skip = {},
               QMap<int, QString> answers = {}) {
  lqtest::Fixture f({{"WORD", 'C', 20}, {answerField, 'C', 20}, {"REC_NUM", 'N', 6}});
  for (int k = last; k >= 0; --k) // not in key order: the index must order them
    if (!skip.contains(k))
      f.Add({"w" + std::to_string(k), answers.value(k, QString("a%1").arg(k)).toStdString(), std::to_string(k)});
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  const std::string bytes = f.Bytes();
  file.write(bytes.data(), qint64(bytes.size()));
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
    QCOMPARE(bank.N(), n);
    bank.Open();
    bank.Lookup("0");
    QCOMPARE(bank.Answer(), firstAnswer);
    bank.Lookup(QString::number(n));
    QCOMPARE(bank.Word(), QString("w%1").arg(n));
    QCOMPARE(bank.CurrentKey(), QString::number(n));
  }

  // A key below N without a record would show and score the record fetched
  // before it: such a list is refused at open, naming the keys. A key past N
  // is never drawn; looking it up leaves the record fetched before.
  void aMissingKeyLeavesTheRecordFetchedBefore_data() {
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("key 0") << QList<int>{0} << 17 << "REC_NUM 0;";
    QTest::newRow("the last question key") << QList<int>{lq::kAntonymCount - 1} << lq::kAntonymCount - 2
                                           << QString("REC_NUM %1;").arg(lq::kAntonymCount - 1);
    QTest::newRow("a run and a key") << QList<int>{3, 4, 5, 9} << 0 << "REC_NUM 3 to 5, 9;";
    QTest::newRow("a key past N") << QList<int>{400} << 5 << "";
  }
  void aMissingKeyLeavesTheRecordFetchedBefore() {
    QFETCH(QList<int>, missing);
    QFETCH(int, before);
    QFETCH(QString, refusal);
    lqtest::Harness h(true, false); // the fixture lists only
    writeList(h.DataDir() + "/ant.DBF", "ANTONYM", lq::kAntonymCount, missing); // any case finds it
    WordBank bank;
    bank.Choose("Ant");
    if (!refusal.isEmpty()) {
      try {
        bank.Open();
        QFAIL("opened a list with a key missing");
      } catch (const lq::DatabaseError& e) {
        const QString m = QString::fromUtf8(e.what());
        QVERIFY2(m.startsWith("Ant.dbf: the list has no record for " + refusal), qPrintable(m));
        QVERIFY2(m.contains(QString("0 to %1").arg(lq::kAntonymCount)) && m.contains("ant.DBF"), qPrintable(m));
      }
      QVERIFY(!bank.Active());
      return;
    }
    bank.Open();
    bank.Lookup(QString::number(before));
    bank.Lookup(QString::number(missing.front()));
    QCOMPARE(bank.Word(), QString("w%1").arg(before));
    QCOMPARE(bank.Answer(), QString("a%1").arg(before));
  }

  // Without the no-answer record every uncertain or unanswered question
  // would be scored against a stray record: the list is refused at once.
  void aListWithoutItsNoAnswerRecordIsRefused() {
    lqtest::Harness h(true, false); // the fixture lists only
    writeList(h.DataDir() + "/Ant.dbf", "ANTONYM", lq::kAntonymCount, {lq::kAntonymCount});
    WordBank bank;
    bank.Choose("Ant");
    try {
      bank.Open();
      QFAIL("opened a list without its no-answer record");
    } catch (const lq::DatabaseError& e) {
      const QString m = QString::fromUtf8(e.what());
      QVERIFY2(m.startsWith(QString("Ant.dbf: the list has no record %1, the no-answer record shown for a question "
                                    "left uncertain or unanswered\n\nFile: ")
                                .arg(lq::kAntonymCount)),
               qPrintable(m));
    }
    QVERIFY(!bank.Active());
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
    QTest::newRow("own and no-answer keys dropped") << "AVOID" << "7 281 5" << "POS" << "" << QList<int>{5};
    QTest::newRow("unnamed columns") << "NOTE" << "3 12" << "KIND" << "" << QList<int>{};
    QTest::newRow("not a key") << "AVOID" << "3 twelve" << "POS" << "record 7, field AVOID: '3 twelve' is not a list of keys from 0 to 280" << QList<int>{};
    QTest::newRow("past the list") << "AVOID" << "282" << "POS" << "record 7, field AVOID: '282' is not a list of keys" << QList<int>{};
    QTest::newRow("leading zero") << "AVOID" << "012" << "" << "record 7, field AVOID: '012' is not a list of keys" << QList<int>{};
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
      std::vector<std::string> cells{std::to_string(k), "w" + std::to_string(k), "a" + std::to_string(k),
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
        QVERIFY2(m.startsWith("Ant.dbf: " + refusal) && m.contains("\n\nFile: "), qPrintable(m));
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

  // Scoring compares texts: two records with one answer text cannot be told
  // apart by the answer.
  void twoRecordsWithTheSameAnswerText() {
    lqtest::Harness h(true, false); // the fixture lists only
    writeList(h.DataDir() + "/Syn.dbf", "SYNONYM", lq::kSynonymCount, {}, {{4, "begin"}, {9, "begin"}});
    WordBank bank;
    bank.Choose("Syn");
    bank.Open();
    bank.Lookup("4");
    const QString fourth = bank.Answer();
    bank.Lookup("9");
    QCOMPARE(bank.Answer(), fourth);
    QCOMPARE(bank.Word(), QString("w9"));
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

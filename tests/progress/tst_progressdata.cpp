// What the progress screen is built from: the journal's runs and items as
// the file and its stand-in read them, the figures worked out of them, and
// the rule that says which questions are due.
#include "Fixture.h"
#include "platform/Random.h"
#include "progress/Figures.h"
#include "progress/Mistakes.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <map>
#include <random>
#include <set>

using namespace lq;
using namespace lq::progress;

namespace {

// The journal file at `path` for the duration of a test.
class FileJournalAt {
public:
  explicit FileJournalAt(const QString& path) : saved_(qgetenv("LEXIQUANT_JOURNAL")) {
    JournalStore::SetCurrent(nullptr);
    qputenv("LEXIQUANT_JOURNAL", QFile::encodeName(path));
  }
  ~FileJournalAt() {
    CloseJournal();
    qputenv("LEXIQUANT_JOURNAL", saved_);
  }

private:
  QByteArray saved_;
};

bool Exec(const QString& path, const QStringList& sql) {
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
    db.setDatabaseName(path);
    ok = db.open();
    for (const QString& s : sql)
      ok = ok && QSqlQuery(db).exec(s);
    db.close();
  }
  QSqlDatabase::removeDatabase("fixture");
  return ok;
}

QString Describe(const JournalItem& i) {
  return QString("%1/%2 asked %3 missed %4 streak %5 last %6 '%7' at %8 missed at %9")
      .arg(i.section, i.bankKey)
      .arg(i.asked)
      .arg(i.missed)
      .arg(i.rightStreak)
      .arg(i.lastGiven, i.lastGivenText, i.lastAsked.toString(Qt::ISODateWithMs),
           i.lastMissed.toString(Qt::ISODateWithMs));
}

QStringList Describe(const std::vector<JournalItem>& items) {
  QStringList out;
  for (const JournalItem& i : items)
    out << Describe(i) + " q " + i.question + " r " + i.rightAnswer + " t " + i.errorType;
  return out;
}

JournalProgress ReadMemory(const std::vector<JournalRun>& runs) {
  MemoryJournal memory;
  memory.runs = runs;
  JournalProgress p;
  QString fault;
  memory.Read(&p, &fault);
  return p;
}

} // namespace

class TestProgressData : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    qputenv("TZ", "UTC");
    tzset();
    JournalStore::SetCurrent(nullptr);
    SetJournalNoticeSink([](const QString& text) { qWarning("journal notice: %s", qPrintable(text)); });
  }

  // The file reads back what its stand-in works out from the same runs:
  // every run's summary, and every question's item.
  void fileReadsAsMemory() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    FileJournalAt at(path);
    const std::vector<JournalRun> runs = fixture::KnownRuns();
    for (const JournalRun& r : runs)
      QVERIFY(RecordRun(r));
    JournalProgress file;
    QString fault;
    QCOMPARE(ReadJournal(&file, &fault), JournalReading::Read);
    const JournalProgress memory = ReadMemory(runs);
    QCOMPARE(file.runs.size(), runs.size());
    QVERIFY(file.runs == memory.runs);
    QCOMPARE(Describe(file.items), Describe(memory.items));
    QVERIFY(file.items == memory.items);
    // Spot checks by hand: the uncertain miss, the unanswered position.
    auto find = [&](const QString& section, const QString& key) -> const JournalItem* {
      for (const JournalItem& i : file.items)
        if (i.section == section && i.bankKey == key)
          return &i;
      return nullptr;
    };
    const JournalItem* ten = find("grammar", "10");
    QVERIFY(ten);
    QCOMPARE(Describe(*ten), QString("grammar/10 asked 2 missed 2 streak 0 last Uncertain '' at "
                                     "2026-03-03T09:00:00.000Z missed at 2026-03-03T09:00:00.000Z"));
    QVERIFY(!find("grammar", "52")); // never answered
    const JournalItem* five = find("grammar", "5");
    QVERIFY(five && five->rightStreak == 2 && !five->lastMissed.isValid());
    QCOMPARE(file.runs[5].answered, 2);
    QCOMPARE(file.runs[6].answered, 175);
  }

  // The figures of the known runs, as worked out by hand in Fixture.h.
  void figures() {
    const JournalProgress p = ReadMemory(fixture::KnownRuns());
    const std::vector<SectionScores> scores = ScoresOverTime(p.runs);
    QCOMPARE(scores.size(), size_t(3));
    QCOMPARE(scores[0].section, QString("grammar"));
    QList<int> percents;
    QList<double> averages;
    for (const ScorePoint& s : scores[0].points) {
      percents << s.percent;
      averages << s.average;
    }
    QCOMPARE(percents, (QList<int>{40, 60, 80, 20, 100, 70}));
    QCOMPARE(averages, (QList<double>{40, 50, 60, 50, 60, 66}));
    QCOMPARE(scores[0].points[2].when, fixture::kDay1.addDays(2));
    QCOMPARE(scores[1].points.size(), size_t(2));
    QCOMPARE(scores[1].points[1].average, 75.0);
    QVERIFY(scores[2].points.empty());

    const std::vector<Weakness> weak = GrammarWeakness(p.items);
    QCOMPARE(weak.size(), size_t(3));
    QVERIFY(weak[0] == (Weakness{"Word order", 5, 4, 0.8}));
    QVERIFY(weak[1] == (Weakness{"Verb form", 2, 1, 0.5}));
    QVERIFY(weak[2] == (Weakness{"Agreement", 4, 1, 0.25}));

    const std::vector<JournalItem> words = MostMissedWords(p.items);
    QCOMPARE(words.size(), size_t(20));
    for (int i = 0; i < 20; ++i) {
      QCOMPARE(words[size_t(i)].bankKey, QString::number(24 - i));
      QCOMPARE(words[size_t(i)].missed, 25 - i);
      QCOMPARE(words[size_t(i)].rightAnswer, QString("answer%1").arg(24 - i, 2, 10, QChar('0')));
      QCOMPARE(AnswerText(words[size_t(i)]), QString("answer%1").arg(24 - i, 2, 10, QChar('0'))); // right at the last
    }

    const std::vector<JournalItem> missed = MissedQuestions(p.items);
    QCOMPARE(missed.size(), size_t(6 + 25)); // grammar 10, 11, 21, 31, 50, 51; every antonym
    QCOMPARE(missed.front().section, QString("grammar"));
    QCOMPARE(missed.front().bankKey, QString("10")); // missed twice
    QCOMPARE(missed[6].bankKey, QString("24"));

    QVERIFY(TotalsSince(p.runs) == (Totals{8, 364, 1800}));
    const QDateTime now = fixture::kDay1.addDays(7).addSecs(3600);
    QCOMPARE(WeekStart(now), QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    QVERIFY(TotalsSince(p.runs, WeekStart(now)) == (Totals{1, 175, 240}));

    std::set<int> due;
    for (const DueQuestion& d : DueQuestions(p.items, "grammar", "", 640, now))
      due.insert(d.key);
    QCOMPARE(due, (std::set<int>{10, 11, 21, 31, 50, 51}));
    QCOMPARE(DueQuestions(p.items, "antonyms", "", 281, now).size(), size_t(25));
    QVERIFY(DueQuestions(p.items, "synonyms", "", 346, now).empty());
    // Keys the bank does not hold are never drawn.
    QCOMPARE(DueQuestions(p.items, "antonyms", "", 20, now).size(), size_t(20));
  }

  // A total time says its minutes and seconds under an hour.
  void durationText_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << "0 s";
    QTest::newRow("under a minute") << qint64(40) << "40 s";
    QTest::newRow("a minute") << qint64(60) << "1 min 00 s";
    QTest::newRow("3 min 45 s") << qint64(225) << "3 min 45 s";
    QTest::newRow("half an hour") << qint64(1800) << "30 min 00 s";
    QTest::newRow("just under an hour") << qint64(3599) << "59 min 59 s";
    QTest::newRow("over an hour") << qint64(3900) << "1 h 05 min";
  }
  void durationText() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(DurationText(seconds), text);
  }

  // Words missed as often come the latest miss first, whichever their
  // list, as a real journal keeps them.
  void wordTiesGoByTheLatestMiss_data() {
    // Each run "list word day" misses its word once.
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("words"); // as the table lists them
    QTest::newRow("synonym later") << QStringList{"antonyms apple 0", "synonyms zebra 1"}
                                   << QStringList{"zebra", "apple"};
    QTest::newRow("antonym later") << QStringList{"synonyms apple 0", "antonyms zebra 1"}
                                   << QStringList{"zebra", "apple"};
    QTest::newRow("same list") << QStringList{"antonyms apple 0", "antonyms zebra 1"}
                               << QStringList{"zebra", "apple"};
    QTest::newRow("three runs") << QStringList{"antonyms apple 0", "synonyms zebra 2", "antonyms mango 1"}
                                << QStringList{"zebra", "mango", "apple"};
    QTest::newRow("one run: the word then") << QStringList{"synonyms zebra 0", "synonyms apple 0"}
                                            << QStringList{"apple", "zebra"};
  }
  void wordTiesGoByTheLatestMiss() {
    QFETCH(QStringList, runs);
    QFETCH(QStringList, words);
    QTemporaryDir dir;
    FileJournalAt at(dir.filePath("journal.sqlite"));
    int key = 0;
    for (const QString& run : runs) {
      const QStringList f = run.split(' ');
      JournalAnswer a = fixture::Word(1, ++key, false);
      a.question = f[1];
      QVERIFY(RecordRun(fixture::Run(f[0], fixture::kDay1.addDays(f[2].toInt()), 0, {a})));
    }
    JournalProgress p;
    QString fault;
    QCOMPARE(ReadJournal(&p, &fault), JournalReading::Read);
    QStringList shown;
    for (const JournalItem& i : MostMissedWords(p.items))
      shown << i.question;
    QCOMPARE(shown, words);
  }

  // A chart's line of more points than pixels keeps, in each span of its x
  // range, that span's lowest and highest score, in their order; shorter
  // lines are drawn whole.
  void thinnedLineKeepsItsExtremes_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("buckets");
    QTest::addColumn<QString>("shape");
    QTest::newRow("short enough: whole") << 20 << 10 << "noise";
    QTest::newRow("ten thousand runs") << 10000 << 400 << "noise";
    QTest::newRow("one low run among them") << 5000 << 400 << "spike";
    QTest::newRow("runs bunched in two weeks") << 3000 << 400 << "bunched";
    QTest::newRow("all at one moment") << 900 << 400 << "one moment";
  }
  void thinnedLineKeepsItsExtremes() {
    QFETCH(int, count);
    QFETCH(int, buckets);
    QFETCH(QString, shape);
    std::mt19937 rng(11);
    QList<QPointF> line;
    const qreal day = 86400000;
    for (int i = 0; i < count; ++i) {
      qreal x = shape == "one moment" ? 0 : i * day / 10;
      if (shape == "bunched")
        x = (i < count / 2 ? i : 100000 + i) * day / 1000;
      line.append({x, qreal(rng() % 101)});
    }
    if (shape == "spike")
      line[count / 3].setY(-5);
    const QList<QPointF> thin = Thinned(line, buckets);
    if (count <= 2 * buckets) {
      QCOMPARE(thin, line);
      return;
    }
    QVERIFY(thin.size() <= 2 * buckets + 2);
    QCOMPARE(thin.front(), line.front());
    QCOMPARE(thin.back(), line.back());
    // Points of the line, in its order.
    qsizetype at = 0;
    for (const QPointF& p : thin) {
      while (at < line.size() && line[at] != p)
        ++at;
      QVERIFY2(at < line.size(), "a point out of order or not of the line");
    }
    // Each span's extremes are there.
    const qreal first = line.front().x(), span = line.back().x() - first;
    auto spanOf = [&](const QPointF& p) {
      return span > 0 ? std::min(buckets - 1, int((p.x() - first) * buckets / span)) : buckets - 1;
    };
    std::map<int, std::pair<qreal, qreal>> extremes; // span: lowest, highest
    for (qsizetype i = 1; i + 1 < line.size(); ++i) {
      const int b = spanOf(line[i]);
      auto [it, added] = extremes.try_emplace(b, line[i].y(), line[i].y());
      it->second = {std::min(it->second.first, line[i].y()), std::max(it->second.second, line[i].y())};
    }
    for (const auto& [b, lowHigh] : extremes) {
      bool low = false, high = false;
      for (const QPointF& p : thin) {
        low = low || (spanOf(p) == b && p.y() == lowHigh.first);
        high = high || (spanOf(p) == b && p.y() == lowHigh.second);
      }
      QVERIFY2(low && high, qPrintable(QString("span %1").arg(b)));
    }
    if (shape == "spike")
      QVERIFY(thin.contains(line[count / 3]));
  }

  // A question stays due from its first miss until two right answers in a
  // row; then a miss makes it due again. Through the file and its stand-in.
  void dueUntilTwoRightInARow_data() {
    QTest::addColumn<QString>("answers"); // R right, W wrong, U uncertain, - unanswered
    QTest::addColumn<QString>("due");     // after each answer
    QTest::newRow("never missed") << "RR" << "nn";
    QTest::newRow("missed, then two right") << "WRR" << "yyn";
    QTest::newRow("uncertain counts as missed") << "URR" << "yyn";
    QTest::newRow("two right broken by a miss") << "WRWRR" << "yyyyn";
    QTest::newRow("due again after a new miss") << "WRRW" << "yyny";
    QTest::newRow("unanswered is no answer") << "WR-R" << "yyyn";
  }
  void dueUntilTwoRightInARow() {
    QFETCH(QString, answers);
    QFETCH(QString, due);
    QTemporaryDir dir;
    FileJournalAt at(dir.filePath("journal.sqlite"));
    std::vector<JournalRun> runs;
    for (int i = 0; i < answers.size(); ++i) {
      JournalAnswer a = fixture::Grammar(1, 7, "Word order", answers[i] == 'R', answers[i] == 'U');
      if (answers[i] == '-')
        a.given = "";
      runs.push_back(fixture::Run("grammar", fixture::kDay1.addSecs(i * 600), a.right ? 100 : 0, {a}));
      QVERIFY(RecordRun(runs.back()));
      JournalProgress file;
      QString fault;
      QCOMPARE(ReadJournal(&file, &fault), JournalReading::Read);
      const JournalProgress memory = ReadMemory(runs);
      QVERIFY(file.items == memory.items);
      const bool expected = due[i] == 'y';
      QCOMPARE(!file.items.empty() && IsDue(file.items.front()), expected);
      QCOMPARE(DueQuestions(file.items, "grammar", "", 640, fixture::kDay1).size(), size_t(expected ? 1 : 0));
    }
  }

  // The weight: more misses and more recent misses draw more often.
  void weights() {
    JournalItem i;
    i.missed = 3;
    i.lastMissed = fixture::kDay1;
    QCOMPARE(DueWeight(i, fixture::kDay1), 3.0);
    QCOMPARE(DueWeight(i, fixture::kDay1.addDays(7)), 1.5);
    QCOMPARE(DueWeight(i, fixture::kDay1.addDays(-1)), 3.0); // a clock set back counts as now
  }

  // Only due questions, each once; all of them when fewer than the count;
  // by weight: over 200 seeds a question weighing ten times another is
  // drawn first far more often.
  void chooseMistakes() {
    const std::vector<DueQuestion> due = {{3, 10}, {8, 1}, {9, 1}, {12, 1}};
    int heavyFirst = 0;
    for (quint32 seed = 1; seed <= 200; ++seed) {
      FixRandomSeed(seed);
      const std::vector<int> two = ChooseMistakes(due, 2);
      QCOMPARE(two.size(), size_t(2));
      QVERIFY(two[0] != two[1]);
      for (int k : two)
        QVERIFY(k == 3 || k == 8 || k == 9 || k == 12);
      std::vector<int> all = ChooseMistakes(due, 10);
      std::sort(all.begin(), all.end());
      QCOMPARE(all, (std::vector<int>{3, 8, 9, 12}));
      heavyFirst += ChooseMistakes(due, 1).front() == 3 ? 1 : 0;
    }
    FixRandomSeed(std::nullopt);
    // The heavy one's chance of being first is 10 / 13.
    QVERIFY2(heavyFirst > 130 && heavyFirst < 180, qPrintable(QString::number(heavyFirst)));
    QVERIFY(ChooseMistakes({}, 5).empty());
  }

  // Reading never makes a journal; an empty file is no runs yet; a file
  // that is no journal, or a newer one, fails and says why; off is off.
  void readingStates_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("reading");
    QTest::addColumn<QString>("fault");
    QTest::newRow("no file") << "absent" << int(JournalReading::Read) << "";
    QTest::newRow("empty file") << "empty" << int(JournalReading::Read) << "";
    QTest::newRow("not a database") << "text" << int(JournalReading::Failed) << "not a journal";
    QTest::newRow("another program's database") << "other" << int(JournalReading::Failed) << "another program";
    QTest::newRow("a newer journal") << "newer" << int(JournalReading::Failed) << "newer version";
    QTest::newRow("off") << "off" << int(JournalReading::Off) << "";
  }
  void readingStates() {
    QFETCH(QString, kind);
    QFETCH(int, reading);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    FileJournalAt at(kind == "off" ? QString("off") : path);
    if (kind == "empty" || kind == "text") {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      if (kind == "text")
        f.write(QByteArray("these are not the runs you are looking for\n").repeated(100));
    } else if (kind == "other") {
      QVERIFY(Exec(path, {"CREATE TABLE t (x)"}));
    } else if (kind == "newer") {
      QVERIFY(Exec(path, {"CREATE TABLE runs (x)", "PRAGMA user_version = 99"}));
    }
    const QByteArray before = [&] {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    JournalProgress p;
    p.runs.resize(3); // stale figures never survive a read
    QString why;
    QCOMPARE(int(ReadJournal(&p, &why)), reading);
    QVERIFY(p.runs.empty() && p.items.empty());
    QVERIFY2(why.contains(fault), qPrintable(why));
    CloseJournal();
    QCOMPARE(QFile::exists(path), kind != "absent" && kind != "off");
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
      QCOMPARE(f.readAll(), before); // read, never written
  }

  // A journal of the first version: reading brings it up to date, its
  // answers folded into items as a journal kept since then would have them,
  // and later runs go on from there.
  void olderJournalIsBroughtUpToDate() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    const std::vector<JournalRun> runs = fixture::KnownRuns();
    // What version 2 wrote: the runs and answers without items.
    {
      FileJournalAt at(path);
      for (const JournalRun& r : runs)
        QVERIFY(RecordRun(r));
    }
    QVERIFY(Exec(path, {"DROP TABLE items", "ALTER TABLE runs DROP COLUMN answered",
                        "ALTER TABLE runs DROP COLUMN bank_folder", "PRAGMA user_version = 2"}));
    FileJournalAt at(path);
    JournalProgress file;
    QString fault;
    QCOMPARE(ReadJournal(&file, &fault), JournalReading::Read);
    JournalProgress memory = ReadMemory(runs);
    QCOMPARE(Describe(file.items), Describe(memory.items));
    QVERIFY(file.runs == memory.runs);
    std::vector<JournalRun> more = runs;
    more.push_back(fixture::Run("grammar", fixture::kDay1.addDays(9), 100,
                                {fixture::Grammar(1, 10, "Word order", true), fixture::Grammar(2, 10, "Word order", true)}));
    QVERIFY(RecordRun(more.back()));
    QCOMPARE(ReadJournal(&file, &fault), JournalReading::Read);
    memory = ReadMemory(more);
    QCOMPARE(Describe(file.items), Describe(memory.items));
  }
};

QTEST_GUILESS_MAIN(TestProgressData)
#include "tst_progressdata.moc"

// What My Progress looks like, as a learner reads it at the screen's sizes:
// a time axis that says its times at every span, the day's or week's mean
// once runs are many, no text of a table cut off, tests named with their
// exam and total, a disabled button that looks it, and pictures of the
// screen at 1, 12, 343 and 10,001 runs.
#include "Fixture.h"
#include "YearOfRuns.h"
#include "menu/Begmenu.h"
#include "progress/Progress.h"
#include "shell/Startup.h"
#include "support/Runs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineSeries>
#include <QPushButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <ctime>

using namespace lq;

namespace {

const QString kBanks = LEXIQUANT_SOURCE_DIR "/data/banks";

// Every text of `t` that its cell does not show whole, in the cell's font:
// one line wider than the cell, or wrapped lines taller than its row.
QStringList CutTexts(QTableView* t) {
  QStringList out;
  QAbstractItemModel* m = t->model();
  const QFontMetrics fm(t->font());
  const int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
  for (int c = 0; c < m->columnCount(); ++c) {
    if (t->isColumnHidden(c))
      continue;
    const QString header = m->headerData(c, Qt::Horizontal).toString();
    const QFontMetrics hm(t->horizontalHeader()->font());
    const int headerMargin = t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, t->horizontalHeader());
    if (hm.horizontalAdvance(header) + 2 * headerMargin > t->horizontalHeader()->sectionSize(c))
      out << QString("header %1 (%2 px in %3)").arg(header).arg(hm.horizontalAdvance(header))
                 .arg(t->horizontalHeader()->sectionSize(c));
    QSet<QPair<QString, int>> seen;
    for (int r = 0; r < m->rowCount(); ++r) {
      const QString text = m->index(r, c).data().toString();
      const int width = t->columnWidth(c) - 2 * margin - t->showGrid();
      const int height = t->rowHeight(r);
      if (seen.contains({text, height}))
        continue;
      seen.insert({text, height});
      const qreal wide = QFontMetricsF(t->font()).horizontalAdvance(text); // as laid out, not rounded
      if (wide <= width)
        continue;
      bool cut = !t->wordWrap();
      if (!cut) {
        for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
          cut = cut || QFontMetricsF(t->font()).horizontalAdvance(word) > width;
        cut = cut || fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height() > height;
      }
      if (cut)
        out << QString("%1 row %2 column %3: \"%4\" (%5 px in %6 x %7)")
                   .arg(t->objectName())
                   .arg(r)
                   .arg(header, text)
                   .arg(wide)
                   .arg(width)
                   .arg(height);
    }
  }
  return out;
}

// A grammar sentence of the shipped bank with its type, and a test of
// three sections and one ended after its first.
std::vector<JournalRun> RunsWithTests() {
  std::vector<JournalRun> runs = fixture::KnownRuns();
  auto section = [](const QString& exam, const QDateTime& test, int number, int of, const QString& name,
                    int percent) {
    std::vector<JournalAnswer> answers;
    for (int p = 1; p <= 4; ++p)
      answers.push_back(name == "grammar" ? fixture::Grammar(p, 100 + p, "Word order", p % 2 == 0)
                                          : fixture::Word(p, 40 + p, p % 2 == 0));
    JournalRun r = fixture::Run(name, test.addSecs(900 * (number - 1)), percent, answers, 600);
    r.kind = "test";
    r.exam = exam;
    r.test = {test, number, of};
    return r;
  };
  const QDateTime toefl = fixture::kDay1.addDays(7).addSecs(1800), toeic = fixture::kDay1.addDays(3).addSecs(7200);
  runs.push_back(section("TOEIC", toeic, 1, 3, "grammar", 50));
  int n = 1;
  for (const char* name : {"grammar", "antonyms", "synonyms"})
    runs.push_back(section("TOEFL", toefl, n++, 3, name, 50));
  return runs;
}

// The screen as drawn and then as the event loop leaves it: a first paint
// lays its tables out, and a scroll bar that comes narrows their columns.
void Settle(QWidget* w) {
  w->grab();
  for (int i = 0; i < 4; ++i)
    lq::ProcessPostedEvents();
}

QStringList Row(const QAbstractItemModel* m, int row) {
  QStringList out;
  for (int c = 0; c < m->columnCount(); ++c)
    out << m->index(row, c).data().toString();
  return out;
}

} // namespace

class TestProgressView : public QObject {
  Q_OBJECT

  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};
  QTemporaryDir files;
  QByteArray savedJournal;
  MemoryJournal memory;

  QString FileJournal(const QString& name, const std::vector<JournalRun>& runs) {
    const QString path = lqtest::WriteFileJournal(files.filePath(name), runs);
    CloseJournal();
    return path;
  }

  TProgress* Open(QSize size = {}) {
    auto* p = new TProgress;
    p->Show();
    if (size.isValid())
      p->resize(size);
    lq::ProcessPostedEvents();
    return p;
  }

  void Close(TProgress* p) {
    p->Release();
    p->Close();
    lq::ProcessPostedEvents();
  }

private slots:
  void initTestCase() {
    qputenv("TZ", "UTC");
    tzset();
    savedJournal = qgetenv("LEXIQUANT_JOURNAL");
    TProgress::SetNowForTesting(fixture::kDay1.addDays(7).addSecs(3600));
  }
  void init() {
    scope.Init();
    RegisterScreens();
  }
  void cleanup() {
    CloseJournal();
    JournalStore::SetCurrent(nullptr);
    qputenv("LEXIQUANT_JOURNAL", savedJournal);
    scope.Cleanup();
  }

  // The time axis has its ticks at round times of a unit that suits the
  // span, each saying its time, from one run to years of them.
  void timeAxisSaysItsTimes_data() {
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("title");
    const QDateTime at(QDate(2027, 1, 5), QTime(9, 20), Qt::UTC); // a Tuesday
    QTest::newRow("one run") << at << at << QStringList{"07:00", "08:00", "09:00", "10:00", "11:00", "12:00"}
                             << "Time on 5 January 2027";
    QTest::newRow("a morning and an evening")
        << at << at.addSecs(11 * 3600) << QStringList{"10:00", "12:00", "14:00", "16:00", "18:00", "20:00"}
        << "Time on 5 January 2027";
    QTest::newRow("runs of two days")
        << at << at.addSecs(30 * 3600) << QStringList{"12:00", "18:00", "6 Jan", "06:00", "12:00"}
        << "Date and time, 2027";
    QTest::newRow("five days") << at << at.addDays(5) << QStringList{"6 Jan", "7 Jan", "8 Jan", "9 Jan", "10 Jan"}
                               << "Date, 2027";
    QTest::newRow("six weeks") << at << at.addDays(42)
                               << QStringList{"11 Jan", "18 Jan", "25 Jan", "1 Feb", "8 Feb", "15 Feb"}
                               << "Week from Monday, 2027";
    QTest::newRow("five months") << at << at.addMonths(5)
                                 << QStringList{"Feb 2027", "Mar 2027", "Apr 2027", "May 2027", "Jun 2027"}
                                 << "Month";
    QTest::newRow("across a new year") << at.addDays(-20) << at.addDays(10)
                                       << QStringList{"21 Dec", "28 Dec", "4 Jan", "11 Jan"}
                                       << "Week from Monday, 2026 to 2027";
    QTest::newRow("two years") << at << at.addYears(2)
                               << QStringList{"Jan 2027", "Jul 2027", "Jan 2028", "Jul 2028", "Jan 2029"}
                               << "Month";
    QTest::newRow("twelve years") << at << at.addYears(12)
                                  << QStringList{"2028", "2030", "2032", "2034", "2036", "2038"} << "Year";
  }
  void timeAxisSaysItsTimes() {
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, last);
    QFETCH(QStringList, labels);
    QFETCH(QString, title);
    std::vector<JournalRun> runs;
    for (const QDateTime& t : {first, last})
      runs.push_back(fixture::Run("grammar", t, 50, {fixture::Grammar(1, 10, "Word order", false)}));
    FileJournal("axis.sqlite", runs);
    TProgress* p = Open();
    auto* view = qobject_cast<QChartView*>(p->ScoresChart);
    QVERIFY(view);
    auto* x = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY2(x, "the x axis has ticks of its own");
    QStringList shown;
    QList<QDateTime> at;
    for (const QString& label : x->categoriesLabels()) {
      shown << QString(label).remove(QChar(0x200B));
      at << QDateTime::fromMSecsSinceEpoch(qint64(x->endValue(label)), Qt::UTC);
    }
    QCOMPARE(shown, labels);
    QCOMPARE(x->titleText(), title);
    for (const QDateTime& t : at) {
      QCOMPARE(t.time().minute(), 0); // round times
      QVERIFY(t.toMSecsSinceEpoch() >= x->min() && t.toMSecsSinceEpoch() <= x->max());
    }
    // Both runs in view.
    QVERIFY(x->min() < first.toMSecsSinceEpoch() && x->max() > last.toMSecsSinceEpoch());
    Close(p);
  }

  // A start the file does not hold as a time, or one far off, still opens
  // the screen with an axis, at once.
  void oddStartsStillOpen_data() {
    QTest::addColumn<QString>("started");
    QTest::newRow("garbled") << "not a time";
    QTest::newRow("empty") << "";
    QTest::newRow("year 9999") << "9999-12-31T23:59:59.000Z";
    QTest::newRow("year 1") << "0001-01-01T00:00:00.000Z";
  }
  void oddStartsStillOpen() {
    QFETCH(QString, started);
    const QString path = FileJournal("odd.sqlite", {fixture::Run("grammar", fixture::kDay1, 50,
                                                                 {fixture::Grammar(1, 10, "Word order", false)}),
                                                    fixture::Run("antonyms", fixture::kDay1.addDays(1), 50,
                                                                 {fixture::Word(1, 3, false)})});
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "odd");
      db.setDatabaseName(path);
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(q.prepare("UPDATE runs SET started = ? WHERE section = 'grammar'"));
      q.addBindValue(started);
      QVERIFY(q.exec());
      db.close();
    }
    QSqlDatabase::removeDatabase("odd");
    TProgress* p = Open();
    QCOMPARE(p->RunsTable->model()->rowCount(), 2);
    auto* view = qobject_cast<QChartView*>(p->ScoresChart);
    QVERIFY(view && view->chart()->axes(Qt::Horizontal).size() == 1);
    Close(p);
  }

  // Runs too many to join are light dots behind the mean of each day or
  // week; a few runs stay a line with the average of the last five.
  void manyRunsShowTheirMeans_data() {
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<QString>("means"); // "", "day" or "week"
    QTest::newRow("12 runs") << 12 << 10 << 3 << "";
    QTest::newRow("60 runs") << 60 << 100 << 3 << "";
    QTest::newRow("343 runs in three months") << 343 << 120 << 8 << "day";
    QTest::newRow("343 runs in a year") << 343 << 365 << 2 << "week";
  }
  void manyRunsShowTheirMeans() {
    QFETCH(int, runs);
    QFETCH(int, days);
    QFETCH(int, perDay);
    QFETCH(QString, means);
    const QDateTime end(QDate(2027, 1, 4), QTime(22, 0), Qt::UTC);
    std::vector<JournalRun> all = fixture::LearnersYear(kBanks, end, 100000, days, perDay);
    QVERIFY(int(all.size()) >= runs);
    std::sort(all.begin(), all.end(), [](const JournalRun& a, const JournalRun& b) { return a.started < b.started; });
    const std::vector<JournalRun> some(all.end() - runs, all.end());
    memory.runs = some;
    JournalStore::SetCurrent(&memory);
    TProgress* p = Open();
    auto* view = qobject_cast<QChartView*>(p->ScoresChart);
    QVERIFY(view);
    QXYSeries* each = nullptr;
    QLineSeries* mean = nullptr;
    for (QAbstractSeries* s : view->chart()->series()) {
      if (s->name() == "Grammar, each run")
        each = qobject_cast<QXYSeries*>(s);
      if (s->name() == "Grammar")
        mean = qobject_cast<QLineSeries*>(s);
    }
    QVERIFY(mean);
    // The days or the weeks of grammar runs, each one point at its middle.
    QMap<QDate, QList<int>> periods;
    int grammar = 0;
    for (const JournalRun& r : some) {
      if (r.section != "grammar")
        continue;
      ++grammar;
      const QDate d = r.started.date();
      periods[means == "week" ? d.addDays(1 - d.dayOfWeek()) : d] << r.percent;
    }
    if (means.isEmpty()) {
      QVERIFY(each && each->count() == grammar);
      QVERIFY(!view->property("dots").isValid());
      QCOMPARE(mean->count(), grammar);
      QCOMPARE(view->chart()->title(), QString("Score of each run (thin) and of the last 5 (thick)"));
    } else {
      // Each run a dot behind, not a line: as many dots as the runs (up to
      // two a span of the chart's x range).
      QVERIFY2(!each, "no line joins each run");
      QVERIFY(view->property("dots").toInt() >= std::min(int(some.size()), 400));
      QCOMPARE(view->chart()->title(), QString("Score of each run (dots) and of each %1 (line)").arg(means));
      QCOMPARE(mean->count(), periods.size());
      int i = 0;
      for (auto it = periods.cbegin(); it != periods.cend(); ++it, ++i) {
        double sum = 0;
        for (int v : *it)
          sum += v;
        const QDate middle = it.key().addDays(means == "week" ? 3 : 0);
        QCOMPARE(mean->at(i).x(), double(QDateTime(middle, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()));
        QCOMPARE(mean->at(i).y(), sum / it->size());
      }
      QVERIFY(mean->pen().widthF() >= 2);
    }
    Close(p);
  }

  // No text of any table is cut off: each shows whole in its cell, on one
  // line or wrapped, on every page at both sizes.
  void noTableTextCutOff_data() {
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QSize>("size");
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)})
      for (const char* journal : {"known runs and tests", "343 runs of the shipped banks"})
        QTest::newRow(qPrintable(QString("%1 at %2x%3").arg(journal).arg(size.width()).arg(size.height())))
            << QString(journal) << size;
  }
  void noTableTextCutOff() {
    QFETCH(QString, journal);
    QFETCH(QSize, size);
    if (journal.startsWith("known")) {
      FileJournal("tests.sqlite", RunsWithTests());
    } else {
      const QDateTime end(QDate(2027, 1, 4), QTime(22, 0), Qt::UTC);
      std::vector<JournalRun> year = fixture::LearnersYear(kBanks, end, 343);
      FileJournal("year.sqlite", year);
    }
    // Opened at another size first: the learner resizes the window.
    TProgress* p = Open(size.width() > 1500 ? QSize(1280, 800) : QSize(1920, 1080));
    p->resize(size);
    lq::ProcessPostedEvents();
    QStringList cut;
    QString rows;
    for (int page = 0; page < p->Pages->count(); ++page) {
      p->Pages->setCurrentIndex(page);
      Settle(p);
      for (QTableView* t : p->findChildren<QTableView*>())
        if (t->isVisible())
          cut << CutTexts(t);
      if (page == 0)
        rows = QString("%1 rows of %2 px in %3 px")
                   .arg(p->RunsTable->model()->rowCount())
                   .arg(p->RunsTable->rowHeight(0))
                   .arg(p->RunsTable->viewport()->height());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 8).join('\n')));
    // The runs are read in rows enough to see a week's.
    QVERIFY2(p->RunsTable->viewport()->height() >= 5 * p->RunsTable->rowHeight(0), qPrintable(rows));
    Close(p);
  }

  // A cell's tooltip is in the table's own font, not the desktop's tiny one.
  void tooltipInTheTablesFont() {
    FileJournal("known.sqlite", fixture::KnownRuns());
    TProgress* p = Open(QSize(1920, 1080));
    p->Pages->setCurrentIndex(3);
    lq::ProcessPostedEvents();
    QTableView* t = p->MissedTable;
    const QRect cell = t->visualRect(t->model()->index(0, 1));
    QHelpEvent help(QEvent::ToolTip, cell.center(), t->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(t->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(QString("font-size:%1px").arg(t->font().pixelSize())),
             qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().contains("Sentence 10."));
    QVERIFY(t->font().pixelSize() > QToolTip::font().pointSize() * 1.3);
    QToolTip::hideText();
    Close(p);
  }

  // A test's sections say their exam and number, the whole test has a row
  // of its own above them, and the CSV carries the exam and the counts.
  void testsSayWhatTheyAre() {
    FileJournal("tests.sqlite", RunsWithTests());
    TProgress* p = Open();
    const QAbstractItemModel* m = p->RunsTable->model();
    QCOMPARE(m->rowCount(), 8 + 4 + 2);
    const QStringList headers{"Date",    "Section",   "Kind",      "Exam", "Questions",
                              "Correct", "Incorrect", "Score (%)", "Average of 5 (%)"};
    for (int c = 0; c < headers.size(); ++c)
      QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), headers[c]);
    QCOMPARE(Row(m, 0), (QStringList{"2026-03-09 09:30", "Whole test", "TOEFL test, 3 sections", "TOEFL", "12", "6",
                                     "6", "50", ""}));
    QCOMPARE(Row(m, 1), (QStringList{"2026-03-09 10:00", "Synonyms", "TOEFL test, section 3", "TOEFL", "4", "2", "2",
                                     "50", "50.0"}));
    QCOMPARE(Row(m, 3), (QStringList{"2026-03-09 09:30", "Grammar", "TOEFL test, section 1", "TOEFL", "4", "2", "2",
                                     "50", "58.0"}));
    QCOMPARE(Row(m, 4), (QStringList{"2026-03-09 09:00", "Antonyms", "Practice", "", "175", "25", "150", "100",
                                     "75.0"}));
    QCOMPARE(Row(m, 8), (QStringList{"2026-03-05 11:00", "Whole test", "TOEIC test, ended early", "TOEIC", "4", "2",
                                     "2", "50", ""}));
    QCOMPARE(Row(m, 9), (QStringList{"2026-03-05 11:00", "Grammar", "TOEIC test, section 1", "TOEIC", "4", "2", "2",
                                     "50", "50.0"}));

    const QString target = files.filePath("runs.csv");
    QFile::remove(target);
    h->ExpectModal("SaveCsvDialog", [&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      QVERIFY(d);
      d->selectFile(target);
      QMetaObject::invokeMethod(d, "accept");
    });
    LQ_CLICK(p->SaveRuns);
    LQ_MODALS_AS_EXPECTED(*h);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 14);
    QCOMPARE(lines[0], headers.join(','));
    QCOMPARE(lines[1], QString("2026-03-09 09:30,Whole test,\"TOEFL test, 3 sections\",TOEFL,12,6,6,50,"));
    QCOMPARE(lines[5], QString("2026-03-09 09:00,Antonyms,Practice,,175,25,150,100,75.0"));
    Close(p);
  }

  // "Practise my mistakes" with none due looks disabled, as the platform
  // draws a disabled button, and a click does nothing; an empty table of
  // mistakes says so.
  void nothingDueLooksIt() {
    std::vector<JournalRun> runs = {fixture::Run("grammar", fixture::kDay1, 100,
                                                 {fixture::Grammar(1, 10, "Word order", true)})};
    FileJournal("right.sqlite", runs);
    TProgress* p = Open();
    p->Pages->setCurrentIndex(3);
    lq::ProcessPostedEvents();
    QPushButton* b = p->PractiseButtons[0];
    QVERIFY(!b->isEnabled());
    const QPalette platform = QApplication::palette(b);
    QCOMPARE(b->palette().color(QPalette::Disabled, QPalette::ButtonText),
             platform.color(QPalette::Disabled, QPalette::ButtonText));
    QVERIFY(b->palette().color(QPalette::Disabled, QPalette::ButtonText) !=
            b->palette().color(QPalette::Active, QPalette::ButtonText));
    // As drawn: the disabled caption is lighter than an enabled one's.
    auto darkest = [](QPushButton* button) {
      const QImage image = button->grab().toImage();
      int least = 255;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          least = std::min(least, qGray(image.pixel(x, y)));
      return least;
    };
    QVERIFY2(darkest(b) > darkest(p->SaveMissed) + 40,
             qPrintable(QString("%1 against %2").arg(darkest(b)).arg(darkest(p->SaveMissed))));
    QTest::mouseClick(b, Qt::LeftButton);
    lq::ProcessPostedEvents();
    QCOMPARE(lqtest::FormsOf<TProgress>().size(), size_t(1)); // still here
    QVERIFY(lqtest::FormsOf<TBeginMenu>().empty());
    QVERIFY(!p->MissedTable->isVisible());
    QLabel* none = p->findChild<QLabel*>("NoMistakes");
    QVERIFY(none && none->isVisible());
    QCOMPARE(none->text(), QString("No mistakes due yet"));
    Close(p);
  }

  // Pictures of every page at 1, 12, 343 and 10,001 runs, at 1280x800 and
  // 1920x1080, in the build's screenshots folder.
  void screenshots() {
    const QDateTime end(QDate(2027, 1, 4), QTime(22, 0), Qt::UTC);
    TProgress::SetNowForTesting(end);
    std::vector<JournalRun> year = fixture::LearnersYear(kBanks, end, 100000, 700, 36);
    QVERIFY(year.size() > 10001);
    std::sort(year.begin(), year.end(), [](const JournalRun& a, const JournalRun& b) { return a.started < b.started; });
    for (const int count : {1, 12, 343, 10001}) {
      memory.runs.assign(year.end() - count, year.end());
      if (count == 343)
        memory.runs = fixture::LearnersYear(kBanks, end, 343);
      if (count == 12) // the last three a whole TOEFL test
        for (int n = 1; n <= 3; ++n) {
          JournalRun& r = memory.runs[size_t(9 + n - 1)];
          r.kind = "test";
          r.exam = "TOEFL";
          r.test = {memory.runs[9].started, n, 3};
        }
      JournalStore::SetCurrent(&memory);
      TProgress* p = Open();
      for (int page = 0; page < p->Pages->count(); ++page) {
        p->Pages->setCurrentIndex(page);
        for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
          p->resize(size);
          Settle(p);
          QVERIFY(lqtest::Screenshot(p, QString("progress_%1_%2_%3x%4")
                                            .arg(count)
                                            .arg(p->Pages->tabText(page).toLower())
                                            .arg(size.width())
                                            .arg(size.height())));
          // What the picture shows.
          QStringList cut;
          for (QTableView* t : p->findChildren<QTableView*>())
            if (t->isVisible())
              cut << CutTexts(t);
          QVERIFY2(cut.isEmpty(), qPrintable(QString("%1 runs: ").arg(count) + cut.mid(0, 8).join('\n')));
        }
      }
      Close(p);
    }
    TProgress::SetNowForTesting(fixture::kDay1.addDays(7).addSecs(3600));
  }
};

QTEST_MAIN(TestProgressView)
#include "tst_progressview.moc"

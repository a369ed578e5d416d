// The progress screen as a learner meets it: from the menu and from a run's
// results, its charts and tables over a journal of known runs, the keys,
// the explanations behind the bars, saving the tables, and the plain
// notices of an empty, an off and a failing journal.
#include "Fixture.h"
#include "YearOfRuns.h"
#include "grammar/Gramdata.h"
#include "grammar/Helpform.h"
#include "menu/Begmenu.h"
#include "progress/Progress.h"
#include "shell/Startup.h"
#include "support/Runs.h"
#include "support/Spreadsheet.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace lq;

namespace {

QStringList Row(const QAbstractItemModel* m, int row) {
  QStringList out;
  for (int c = 0; c < m->columnCount(); ++c)
    out << m->index(row, c).data().toString();
  return out;
}

QStringList Headers(const QAbstractItemModel* m) {
  QStringList out;
  for (int c = 0; c < m->columnCount(); ++c)
    out << m->headerData(c, Qt::Horizontal).toString();
  return out;
}

QList<QPointF> Points(QChart* chart, const QString& name) {
  for (QAbstractSeries* s : chart->series())
    if (s->name() == name)
      if (auto* line = qobject_cast<QLineSeries*>(s))
        return line->points();
  return {};
}

} // namespace

class TestProgress : public QObject {
  Q_OBJECT

  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};
  QTemporaryDir files;
  QByteArray savedJournal;

  // The journal file `name` in a folder of the test's own, filled with `runs`.
  QString FileJournal(const QString& name, const std::vector<JournalRun>& runs) {
    return lqtest::WriteFileJournal(files.filePath(name), runs);
  }

  TProgress* Open() {
    auto* p = new TProgress;
    p->Show();
    lq::ProcessPostedEvents();
    return p;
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
    qputenv("LEXIQUANT_JOURNAL", savedJournal);
    scope.Cleanup();
  }

  // Every chart's series and every table hold exactly the known runs'
  // figures (Fixture.h works them out).
  void showsTheKnownRuns() {
    FileJournal("known.sqlite", fixture::KnownRuns());
    TProgress* p = Open();
    QCOMPARE(p->Reading(), JournalReading::Read);
    QVERIFY(p->Pages->isVisible());
    QVERIFY(!p->Notice->isVisible());

    // Totals: this week (from Monday 9 March) and overall.
    QCOMPARE(p->Totals->item(0, 0)->text(), QString("1"));
    QCOMPARE(p->Totals->item(0, 1)->text(), QString("175"));
    QCOMPARE(p->Totals->item(0, 2)->text(), QString("4 min 00 s"));
    QCOMPARE(p->Totals->item(1, 0)->text(), QString("8"));
    QCOMPARE(p->Totals->item(1, 1)->text(), QString("364"));
    QCOMPARE(p->Totals->item(1, 2)->text(), QString("30 min 00 s"));

    // Scores over time: each run and the average of five, per section.
    auto* scores = qobject_cast<QChartView*>(p->ScoresChart);
    QVERIFY2(scores, "the charts module loads");
    QList<QPointF> grammar = Points(scores->chart(), "Grammar");
    QList<QPointF> each = Points(scores->chart(), "Grammar, each run");
    QCOMPARE(grammar.size(), 6);
    const double averages[] = {40, 50, 60, 50, 60, 66};
    const double percents[] = {40, 60, 80, 20, 100, 70};
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(grammar[i].x(), double(fixture::kDay1.addDays(i).toMSecsSinceEpoch()));
      QCOMPARE(grammar[i].y(), averages[i]);
      QCOMPARE(each[i].y(), percents[i]);
    }
    QCOMPARE(Points(scores->chart(), "Antonyms").size(), 2);
    QCOMPARE(Points(scores->chart(), "Antonyms")[1].y(), 75.0);
    QCOMPARE(scores->chart()->series().size(), 4); // no synonym run: no synonym line
    for (QAbstractAxis* axis : scores->chart()->axes())
      QVERIFY2(!axis->titleText().isEmpty(), "every axis is labelled");

    const QAbstractItemModel* runs = p->RunsTable->model();
    QCOMPARE(runs->rowCount(), 8);
    QCOMPARE(Headers(runs), (QStringList{"Date", "Section", "Kind", "Exam", "Questions", "Correct", "Incorrect",
                                         "Score (%)", "Average of 5 (%)"}));
    QCOMPARE(Row(runs, 0),
             (QStringList{"2026-03-09 09:00", "Antonyms", "Practice", "", "175", "25", "150", "100", "75.0"}));
    QCOMPARE(Row(runs, 2), (QStringList{"2026-03-07 09:00", "Grammar", "Practice", "", "3", "0", "3", "70", "66.0"}));
    QCOMPARE(Row(runs, 7), (QStringList{"2026-03-02 09:00", "Grammar", "Practice", "", "3", "2", "1", "40", "40.0"}));

    // Grammar: the weakest type first, in the chart and in its table.
    auto* weak = qobject_cast<QChartView*>(p->WeaknessChart);
    QVERIFY(weak);
    QHorizontalBarSeries* bars = nullptr;
    for (QAbstractSeries* s : weak->chart()->series())
      bars = bars ? bars : qobject_cast<QHorizontalBarSeries*>(s);
    QVERIFY(bars && bars->count() == 1);
    QBarSet* set = bars->barSets().front();
    QList<qreal> values;
    for (int i = set->count() - 1; i >= 0; --i) // drawn from the bottom up
      values << set->at(i);
    QCOMPARE(values, (QList<qreal>{80, 50, 25}));
    QBarCategoryAxis* types = nullptr;
    for (QAbstractAxis* a : weak->chart()->axes())
      types = types ? types : qobject_cast<QBarCategoryAxis*>(a);
    QVERIFY(types);
    QCOMPARE(types->categories(), (QStringList{"Agreement", "Verb form", "Word order"}));
    const QAbstractItemModel* typeTable = p->WeaknessTable->model();
    QCOMPARE(typeTable->rowCount(), 3);
    QCOMPARE(Row(typeTable, 0), (QStringList{"Word order", "5", "4", "80 %"}));
    QCOMPARE(Row(typeTable, 1), (QStringList{"Verb form", "2", "1", "50 %"}));
    QCOMPARE(Row(typeTable, 2), (QStringList{"Agreement", "4", "1", "25 %"}));

    // Vocabulary: the 20 words most often missed, right answer and last answer.
    const QAbstractItemModel* words = p->WordsTable->model();
    QCOMPARE(words->rowCount(), 20);
    QCOMPARE(Headers(words), (QStringList{"List", "Word", "Right answer", "Your last answer", "Missed"}));
    for (int i = 0; i < 20; ++i) {
      const QString k = QString("%1").arg(24 - i, 2, 10, QChar('0'));
      QCOMPARE(Row(words, i), (QStringList{"Antonyms", "word" + k, "answer" + k, "answer" + k,
                                           QString::number(25 - i)}));
    }

    // Mistakes: every question missed, and what is due in each section.
    const QAbstractItemModel* missed = p->MissedTable->model();
    QCOMPARE(missed->rowCount(), 31);
    QCOMPARE(Row(missed, 0), (QStringList{"Grammar", "Sentence 10.", "Incorrect", "Uncertain", "2", "2", "Yes"}));
    QCOMPARE(p->DueLabels[0]->text(), QString("Grammar: 6 due"));
    QCOMPARE(p->DueLabels[1]->text(), QString("Antonyms: 25 due"));
    QCOMPARE(p->DueLabels[2]->text(), QString("Synonyms: 0 due"));
    QVERIFY(p->PractiseButtons[0]->isEnabled() && p->PractiseButtons[1]->isEnabled());
    QVERIFY(!p->PractiseButtons[2]->isEnabled());
  }

  // A bar clicked, or Return on a row of its table, opens that type's
  // explanation from TYPE, as the summary's link does.
  void barsOpenTheExplanation() {
    FileJournal("known.sqlite", fixture::KnownRuns());
    TProgress* p = Open();
    p->Pages->setCurrentIndex(1);
    lq::ProcessPostedEvents();
    auto* view = qobject_cast<QChartView*>(p->WeaknessChart);
    QVERIFY(view && view->isVisible());
    QHorizontalBarSeries* bars = qobject_cast<QHorizontalBarSeries*>(view->chart()->series().front());
    QVERIFY(bars);
    // The middle of the top bar, Word order at 80 %.
    const QPointF scene = view->chart()->mapToPosition(QPointF(40, 2), bars);
    const QPoint at = view->mapFromScene(scene);
    QString caption, text;
    auto read = [&](QWidget* w) {
      auto* help = qobject_cast<THelp*>(w);
      QVERIFY(help);
      caption = help->windowTitle();
      text = help->Label1->text();
      lqtest::Dismiss(w);
    };
    h->ExpectModal("Help", read);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    lq::ProcessPostedEvents();
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(caption, QString("Word order"));
    QVERIFY2(text.startsWith("Adjectives, adverbs") || text.contains("order"), qPrintable(text));

    // The same from the keyboard: the table's second row, Return.
    p->WeaknessTable->setFocus();
    lqtest::Key(p, Qt::Key_Down);
    h->ExpectModal("Help", read);
    lqtest::Key(p, Qt::Key_Return);
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(caption, QString("Verb form"));
    QVERIFY(text.startsWith("After a helping verb"));

    // And in the chart: a screen reader meets a list of the bars; Up and
    // Down choose one, which takes the focus (what Orca says of it is in the
    // Orca session), and Return opens it.
    QApplication::setActiveWindow(p); // as the window manager has it
    view->setFocus();
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(view);
    QCOMPARE(chart->role(), QAccessible::List);
    QCOMPARE(chart->text(QAccessible::Name), QString("Chart of the weakest error types"));
    QCOMPARE(chart->childCount(), 3);
    QCOMPARE(chart->child(2)->text(QAccessible::Name), QString("Agreement: 25 % wrong or uncertain, bar 3 of 3"));
    QVERIFY(chart->child(0)->rect().top() < chart->child(1)->rect().top());
    QVERIFY(view->rect().contains(view->mapFromGlobal(chart->child(0)->rect().center())));
    QVERIFY(!chart->focusChild());
    lqtest::Key(p, Qt::Key_Down); // from none to the top bar
    QCOMPARE(chart->focusChild()->text(QAccessible::Name), QString("Word order: 80 % wrong or uncertain, bar 1 of 3"));
    QVERIFY(chart->focusChild()->state().focused && chart->focusChild()->state().selected);
    lqtest::Key(p, Qt::Key_Down);
    lqtest::Key(p, Qt::Key_Down);
    lqtest::Key(p, Qt::Key_Down); // no further than the last
    lqtest::Key(p, Qt::Key_Up);
    lqtest::Key(p, Qt::Key_Down);
    QCOMPARE(chart->indexOfChild(chart->focusChild()), 2);
    h->ExpectModal("Help", read);
    lqtest::Key(p, Qt::Key_Return);
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(caption, QString("Agreement"));
    QCOMPARE(text, QString(GrammarBank::kNoExplanation)); // not a type of the bank
  }

  // Tab reaches every control, the arrows switch the pages and move in
  // the tables.
  void keysReachEverything() {
    FileJournal("known.sqlite", fixture::KnownRuns());
    TProgress* p = Open();
    QApplication::setActiveWindow(p);
    QSet<QString> reached;
    for (int page = 0; page < p->Pages->count(); ++page) {
      p->Pages->tabBar()->setFocus();
      QCOMPARE(p->Pages->currentIndex(), page);
      for (int i = 0; i < 12; ++i) {
        if (QWidget* f = QApplication::focusWidget()) {
          reached << f->objectName();
          if (qEnvironmentVariableIsSet("SHOW_FOCUS"))
            qDebug() << page << f->objectName() << f->metaObject()->className();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      p->Pages->tabBar()->setFocus();
      QTest::keyClick(p->Pages->tabBar(), Qt::Key_Right);
    }
    for (const char* name : {"Totals", "ScoresChart", "Runs", "SaveRuns", "WeaknessChart", "Error types",
                             "Words missed most often", "Missed questions", "SaveMissed", "PractiseButton1",
                             "PractiseButton2", "Button1"})
      QVERIFY2(reached.contains(name), name);
    QVERIFY(!reached.contains("PractiseButton3")); // nothing is due there: disabled
    // The arrows move through a table's rows.
    p->Pages->setCurrentIndex(0);
    p->RunsTable->setFocus();
    QCOMPARE(p->RunsTable->currentIndex().row(), 0);
    QTest::keyClick(p->RunsTable, Qt::Key_Down);
    QTest::keyClick(p->RunsTable, Qt::Key_Down);
    QCOMPARE(p->RunsTable->currentIndex().row(), 2);
  }

  // "Save as CSV…": the learner picks the file in the dialog; the table
  // goes there whole, and nothing else is written in the home.
  void savesTheTablesAsCsv_data() {
    QTest::addColumn<bool>("runs");
    QTest::newRow("runs") << true;
    QTest::newRow("missed questions") << false;
  }
  void savesTheTablesAsCsv() {
    QFETCH(bool, runs);
    FileJournal("known.sqlite", fixture::KnownRuns());
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    TProgress* p = Open();
    const QString target = files.filePath(runs ? "runs.csv" : "missed.csv");
    QString suggested;
    h->ExpectModal("SaveCsvDialog", [&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      QVERIFY(d);
      suggested = d->selectedFiles().value(0);
      d->selectFile(target);
      QMetaObject::invokeMethod(d, "accept");
    });
    p->Pages->setCurrentIndex(runs ? 0 : 3);
    lq::ProcessPostedEvents();
    LQ_CLICK(runs ? p->SaveRuns : p->SaveMissed);
    LQ_MODALS_AS_EXPECTED(*h);
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    QVERIFY2(suggested.endsWith(runs ? "lexiquant-runs.csv" : "lexiquant-missed-questions.csv"),
             qPrintable(suggested));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    if (runs) {
      QCOMPARE(lines.size(), 9);
      QCOMPARE(lines[0],
               QString("Date,Section,Kind,Exam,Questions,Correct,Incorrect,Score (%),Average of 5 (%)"));
      QCOMPARE(lines[1], QString("2026-03-09 09:00,Antonyms,Practice,,175,25,150,100,75.0"));
    } else {
      QCOMPARE(lines.size(), 32);
      QCOMPARE(lines[0], QString("Section,Question,Right answer,Your last answer,Missed,Asked,Due"));
      QCOMPARE(lines[1], QString("Grammar,Sentence 10.,Incorrect,Uncertain,2,2,Yes"));
    }
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  }

  // Words of a bank that a spreadsheet would run as formulas are saved as
  // text, the counts as figures, and Calc opens no formula.
  void savedCsvRunsNoFormula() {
    JournalAnswer a = fixture::Word(1, 7, false);
    a.question = "=HYPERLINK(\"http://example.invalid\",\"w\")";
    a.rightAnswer = "@SUM(1+1)";
    a.givenText = "-1+1";
    JournalAnswer b = fixture::Word(2, 8, false);
    b.question = "+1+1";
    b.rightAnswer = "\t=1+1";
    b.givenText = "\r=1+1";
    FileJournal("hostile.sqlite", {fixture::Run("antonyms", fixture::kDay1, 0, {a, b})});
    TProgress* p = Open();
    const QString target = files.filePath("hostile.csv");
    h->ExpectModal("SaveCsvDialog", [&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      QVERIFY(d);
      d->selectFile(target);
      QMetaObject::invokeMethod(d, "accept");
    });
    p->Pages->setCurrentIndex(3);
    lq::ProcessPostedEvents();
    LQ_CLICK(p->SaveMissed);
    LQ_MODALS_AS_EXPECTED(*h);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QStringList> rows = lqtest::ParseCsv(f.readAll());
    QCOMPARE(rows.size(), 3);
    std::sort(rows.begin() + 1, rows.end());
    QCOMPARE(rows[1], (QStringList{"Antonyms", "'+1+1", "'\t=1+1", "'\r=1+1", "1", "1", "Yes"}));
    QCOMPARE(rows[2], (QStringList{"Antonyms", "'=HYPERLINK(\"http://example.invalid\",\"w\")", "'@SUM(1+1)",
                                   "'-1+1", "1", "1", "Yes"}));
    if (!lqtest::HaveSpreadsheet())
      QSKIP("LibreOffice (soffice) is not installed");
    QString fault;
    const QList<QList<lqtest::SheetCell>> sheet = lqtest::OpenInSpreadsheet(target, &fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(sheet.size(), 3);
    for (const QList<lqtest::SheetCell>& row : sheet)
      for (const lqtest::SheetCell& c : row)
        QVERIFY2(c.formula.isEmpty(), qPrintable(c.formula));
    QCOMPARE(sheet[1][4].type, QString("float"));
  }

  // No runs, the journal off, a journal that cannot be read: a plain
  // notice, the way back to the menu, and nothing else on the screen. A
  // journal that cannot be read names its file, says whether runs are still
  // recorded, and the way out.
  void notices_data() {
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QStringList>("then"); // in the notice too; "!TEXT": not in it
    QTest::newRow("no journal yet") << "absent" << "No runs yet" << QStringList();
    QTest::newRow("an empty journal") << "memory" << "No runs yet" << QStringList();
    QTest::newRow("off") << "off" << "The journal is off" << QStringList();
    QTest::newRow("not a journal") << "broken" << "The journal could not be read: the file is not a journal"
                                   << QStringList{"broken.sqlite", "No run can be recorded in it either.",
                                                  "move the file to another folder",
                                                  "delete it with this command:\nlexiquant-journal delete --yes",
                                                  "!kept as before", "!recorded whenever"};
    QTest::newRow("another program's database")
        << "foreign" << "The journal could not be read: the file is another program's database"
        << QStringList{"foreign.sqlite", "No run can be recorded in it either.", "move the file to another folder",
                       "!delete", "!recorded whenever"};
    QTest::newRow("a failing stand-in")
        << "failing" << "The journal could not be read: the disk is on fire"
        << QStringList{"journal.sqlite", "the runs you finish are recorded whenever the journal can be written",
                       "!No run can be recorded"};
  }
  void notices() {
    QFETCH(QString, journal);
    QFETCH(QString, notice);
    QFETCH(QStringList, then);
    if (journal == "absent") {
      FileJournal("absent.sqlite", {});
    } else if (journal == "off") {
      JournalStore::SetCurrent(nullptr);
      qputenv("LEXIQUANT_JOURNAL", "off");
    } else if (journal == "broken") {
      const QString path = FileJournal("broken.sqlite", {});
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(4096, 'x'));
    } else if (journal == "foreign") {
      // Its own tables under a version of ours.
      const QString path = FileJournal("foreign.sqlite", {});
      {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE runs (id INTEGER PRIMARY KEY, title TEXT)"));
        QVERIFY(q.exec("PRAGMA user_version = 1"));
      }
      QSqlDatabase::removeDatabase("foreign");
    } else if (journal == "failing") {
      h->journal.fault = "the disk is on fire";
    }
    TProgress* p = Open();
    QVERIFY(p->Notice->isVisible());
    const QString text = p->Notice->text();
    QVERIFY2(text.startsWith(notice), qPrintable(text));
    for (const QString& t : then)
      QVERIFY2(t.startsWith('!') ? !text.contains(t.mid(1)) : text.contains(t), qPrintable(t + " in: " + text));
    QVERIFY(!p->Pages->isVisible());
    QCOMPARE(p->Totals->isVisible(), journal == "absent" || journal == "memory");
    if (journal == "absent")
      QVERIFY(!QFile::exists(files.filePath("absent.sqlite")));
    LQ_CLICK(p->Button1);
    QCOMPARE(lqtest::FormsOf<TBeginMenu>().size(), size_t(1));
    QVERIFY(lqtest::FormsOf<TProgress>().empty());
  }

  // From the idle menu, beside "Exit" and only while it is shown; and from
  // a run's results, the run already there.
  void reachedFromTheMenuAndTheResults() {
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    QVERIFY(menu->ProgressButton->isVisible());
    const QRect exit = menu->Button3->geometry();
    QCOMPARE(menu->ProgressButton->geometry().top(), exit.top());
    QVERIFY(menu->ProgressButton->geometry().right() < exit.left());
    LQ_CLICK(menu->GrammarButton);
    QVERIFY(!menu->ProgressButton->isVisible()); // not during a set-up
    LQ_CLICK(menu->BitBtn4);
    QVERIFY(menu->ProgressButton->isVisible());
    LQ_CLICK(menu->ProgressButton);
    auto progress = lqtest::FormsOf<TProgress>();
    QCOMPARE(progress.size(), size_t(1));
    QVERIFY(lqtest::FormsOf<TBeginMenu>().empty());
    QVERIFY(progress.front()->Notice->text().startsWith("No runs yet"));
    LQ_CLICK(progress.front()->Button1);

    menu = lqtest::FormsOf<TBeginMenu>().front();
    auto* g = qobject_cast<TGrammarSect*>(lqtest::LaunchFromMenu(*h, menu, lqtest::Section::Grammar, 2, 10));
    QVERIFY(g);
    LQ_CLICK(g->Button1);
    QVERIFY(g->Panel2->isVisible());
    LQ_CLICK(g->ProgressButton);
    progress = lqtest::FormsOf<TProgress>();
    QCOMPARE(progress.size(), size_t(1));
    // The results wait, hidden, for "Back to results".
    QCOMPARE(lqtest::FormsOf<TGrammarSect>().size(), size_t(1));
    QVERIFY(!g->isVisible());
    QCOMPARE(progress.front()->HeldResults(), static_cast<Form*>(g));
    QCOMPARE(progress.front()->RunsTable->model()->rowCount(), 1);
    QCOMPARE(progress.front()->Totals->item(1, 0)->text(), QString("1"));
  }

  // The screen with a year of runs, with a few, and with none; each page
  // of the year at both sizes.
  void screenshots() {
    const QDateTime end = QDateTime::currentDateTimeUtc();
    TProgress::SetNowForTesting(end);
    const auto year = fixture::LearnersYear(LEXIQUANT_SOURCE_DIR "/data/banks", end);
    QVERIFY(year.size() > 500);
    const std::vector<JournalRun> few(year.end() - 4, year.end()); // this week's
    struct Shot {
      QString name;
      const std::vector<JournalRun>* runs;
      int pages;
    };
    const std::vector<JournalRun> none;
    for (const Shot& shot : {Shot{"year", &year, 4}, Shot{"few", &few, 4}, Shot{"empty", &none, 1}}) {
      FileJournal(shot.name + ".sqlite", *shot.runs);
      TProgress* p = Open();
      for (int page = 0; page < shot.pages; ++page) {
        p->Pages->setCurrentIndex(page);
        for (const QSize size : {QSize(640, 480), QSize(1920, 1080)}) {
          p->resize(size);
          lq::ProcessPostedEvents();
          const QString tab = shot.pages > 1 ? "_" + p->Pages->tabText(page).toLower() : QString();
          QVERIFY(lqtest::Screenshot(
              p, QString("progress_%1%2_%3x%4").arg(shot.name, tab).arg(size.width()).arg(size.height())));
        }
      }
      p->Release();
      p->Close();
      lq::ProcessPostedEvents();
    }
    TProgress::SetNowForTesting(fixture::kDay1.addDays(7).addSecs(3600));
  }

  // A desktop's theme gives table headers a font of their own, as X11's
  // themes do; the headers still grow with the screen, like their cells.
  // Last: an application's class font cannot be taken back.
  void headersGrowWithTheScreen() {
    QFont themed("Arial");
    themed.setPointSize(7);
    QApplication::setFont(themed, "QHeaderView");
    FileJournal("known.sqlite", fixture::KnownRuns());
    TProgress* p = Open();
    const QList<QTableView*> tables = {p->Totals, p->RunsTable, p->WeaknessTable, p->WordsTable, p->MissedTable};
    for (const QSize size : {QSize(), QSize(1920, 1080), QSize(640, 480)}) {
      if (size.isValid()) // first as it opened
        p->resize(size);
      for (int page = 0; page < p->Pages->count(); ++page) {
        p->Pages->setCurrentIndex(page); // a page first shown now, at this size
        lq::ProcessPostedEvents();
        for (QTableView* t : tables)
          if (t->isVisible())
            QCOMPARE(t->horizontalHeader()->font().pixelSize(), t->font().pixelSize());
      }
    }
  }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"

// Whole mock tests as a learner sits them, from the menu's confirmation to
// the report and back to a working menu, on the manual clock and the shipped
// banks: every section in the table's order, count and time; no question
// twice; the report's figures those of the sections; a time-out in the
// middle section; a test left early; the keyboard; pictures of the notice
// and the report.
#include "exam/Endtest.h"
#include "exam/Sectnote.h"
#include "exam/Testrep.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Inform.h"
#include "menu/Timefm.h"
#include "platform/Convert.h"
#include "platform/Random.h"
#include "services/Journal.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QApplication>
#include <QPainter>
#include <QSet>
#include <QTest>

#include <memory>

using namespace lq;
using lqtest::FormsOf;
using practice::Exam;

namespace {

// The one practice screen on show.
Form* ShownSection() {
  Form* shown = nullptr;
  for (Form* f : Form::LiveForms())
    if ((qobject_cast<TGrammarSect*>(f) || qobject_cast<TVocab*>(f)) && f->isVisible() && !f->ReleasePending()) {
      if (shown)
        return nullptr; // two: the test shows one at a time
      shown = f;
    }
  return shown;
}

TTestReport* TheReport() {
  const auto reports = FormsOf<TTestReport>();
  return reports.size() == 1 ? reports.front() : nullptr;
}

// What a section screen shows and holds, whichever screen it is.
struct SectionView {
  Form* screen;
  const practice::Run* run;
  DisplayBox *minutes, *seconds, *count, *correct, *incorrect, *percent;
  QWidget *first, *finished, *results, *toReport;
};

SectionView ViewOf(Form* f) {
  if (auto* g = qobject_cast<TGrammarSect*>(f))
    return {g, &g->GrammarRun(), g->Edit1, g->Edit2, g->Edit3, g->Edit5, g->Edit6, g->Edit7,
            g->SpeedButton1, g->Button1, g->Panel2, g->Button2};
  auto* v = qobject_cast<TVocab*>(f);
  return {v, &v->VocabRun(), v->Edit1, v->Edit2, v->Edit3, v->Edit5, v->Edit6, v->Edit7,
          v->SpeedButton1, v->Button1, v->Panel2, v->Button2};
}

QString MinutesText(const practice::TestSection& s) { return IntToStrWidth(s.count * s.secondsEach / 60, 2); }
QString SecondsText(const practice::TestSection& s) { return IntToStrWidth(s.count * s.secondsEach % 60, 2); }

} // namespace

class TestMockTest : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;

  // The three dialogs before section `number`, each checked and then OK'd.
  void expectSectionDialogs(Exam exam, int number) {
    const practice::ExamPlan& plan = practice::PlanOf(exam);
    const practice::TestSection& s = plan.sections[size_t(number - 1)];
    const QString notice = practice::SectionNotice(number, int(plan.sections.size()), s);
    h->ExpectModal("SectionForm", [notice](QWidget* w) {
      auto* f = qobject_cast<TSectionForm*>(w);
      QVERIFY(f);
      QCOMPARE(f->Label2->text(), notice);
      QVERIFY(lqtest::Click(f->BitBtn1));
    });
    h->ExpectModal("TimeForm", [s](QWidget* w) {
      auto* t = qobject_cast<TTimeForm*>(w);
      QCOMPARE(t->Edit1->text(), MinutesText(s));
      QCOMPARE(t->Edit2->text(), SecondsText(s));
      QVERIFY(lqtest::Click(t->BitBtn1));
    });
    h->ExpectModal("Information", [s](QWidget* w) {
      auto* i = qobject_cast<TInformation*>(w);
      const bool grammar = s.section == practice::Section::Grammar;
      QCOMPARE((grammar ? i->Edit1 : i->Edit2)->text(), QString::number(s.count));
      QVERIFY(lqtest::Click(i->BitBtn1));
    });
  }

  // From a new menu to section 1 of `exam` on screen.
  TTestReport* beginTest(Exam exam) {
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    if (!menu || !lqtest::Click(exam == Exam::Toefl ? menu->TofelButton : menu->ToeikButton))
      return nullptr;
    expectSectionDialogs(exam, 1);
    if (!lqtest::Click(menu->BitBtn1))
      return nullptr;
    ProcessPostedEvents();
    return h->ModalFailures().isEmpty() ? TheReport() : nullptr;
  }

  // The screen on show is section `number` of the table, set up from its
  // count and seconds.
  void verifySectionScreen(TTestReport* report, int number) {
    Form* f = ShownSection();
    QVERIFY2(f, "not one practice screen on show");
    QCOMPARE(report->SectionScreen(number), f);
    QVERIFY(!report->isVisible());
    const practice::TestSection& s = report->TheTest().SectionAt(number);
    const SectionView v = ViewOf(f);
    QCOMPARE(bool(qobject_cast<TGrammarSect*>(f)), s.section == practice::Section::Grammar);
    if (s.section == practice::Section::Vocabulary)
      QCOMPARE(f->windowTitle(), practice::SectionTitle(s));
    QCOMPARE(v.minutes->text(), MinutesText(s));
    QCOMPARE(v.seconds->text(), SecondsText(s));
    QCOMPARE(v.count->text(), QString::number(s.count));
    QCOMPARE(int(v.run->NumQuestions), s.count);
  }

  // Row `number` of the report holds what section `number` gave.
  void verifyRow(TTestReport* report, int number, int secondsUsed) {
    const TTestReport::Row& row = report->Rows[size_t(number - 1)];
    const SectionView v = ViewOf(report->SectionScreen(number));
    QCOMPARE(row.questions->text(), QString::number(v.run->NumQuestions));
    QCOMPARE(row.correct->text(), v.correct->text());
    QCOMPARE(row.incorrect->text(), v.incorrect->text());
    QCOMPARE(row.correct->text(), QString::number(v.run->CorrectCount));
    QCOMPARE(row.percent->text(), v.percent->text().trimmed());
    QCOMPARE(row.time->text(), practice::TimeText(secondsUsed));
    QVERIFY(row.review->isVisible());
  }

  // The whole test's row adds up the sections taken.
  void verifyWhole(TTestReport* report, int sectionsTaken) {
    int count = 0, correct = 0, incorrect = 0, seconds = 0;
    for (int i = 1; i <= sectionsTaken; ++i) {
      const practice::SectionResult& r = report->TheTest().ResultOf(i);
      count += r.count, correct += r.correct, incorrect += r.incorrect, seconds += r.secondsUsed;
    }
    const TTestReport::Row& whole = report->Rows.back();
    QCOMPARE(whole.questions->text(), QString::number(count));
    QCOMPARE(whole.correct->text(), QString::number(correct));
    QCOMPARE(whole.incorrect->text(), QString::number(incorrect));
    QCOMPARE(whole.percent->text(), PercentText(correct, count).trimmed());
    QCOMPARE(whole.time->text(), practice::TimeText(seconds));
    QCOMPARE(correct + incorrect, count);
  }

  // Answers every question of the section on show with its first answer,
  // two seconds each, then "Finished" a second later: the time used.
  int answerAllAndFinish() {
    const SectionView v = ViewOf(ShownSection());
    const int count = v.run->NumQuestions;
    for (int p = 1; p <= count; ++p) {
      h->clock.Advance(2000);
      if (p == count)
        h->ExpectModal("AllAnsform");
      if (!lqtest::Click(v.first))
        return -1;
    }
    h->clock.Advance(1000);
    return lqtest::Click(v.finished) ? count * 2 + 1 : -1;
  }

  // The report's "Main Menu" leads to a working menu, every screen of the
  // test gone.
  void mainMenuToAWorkingMenu(TTestReport* report) {
    QVERIFY(report->Button3->isVisible());
    LQ_CLICK(report->Button3);
    ProcessPostedEvents();
    QVERIFY(FormsOf<TTestReport>().empty());
    QVERIFY(FormsOf<TGrammarSect>().empty() && FormsOf<TVocab>().empty());
    const auto menus = FormsOf<TBeginMenu>();
    QCOMPARE(menus.size(), size_t(1));
    QVERIFY(menus.front()->isVisible());
    LQ_CLICK(menus.front()->GrammarButton);
    QVERIFY(menus.front()->Panel1->isVisible());
    QCOMPARE(h->audio.Log().last(), QString("play question.wav"));
  }

private slots:
  void init() {
    h = std::make_unique<lqtest::Harness>();
    FixRandomSeed(5);
  }
  void cleanup() {
    QVERIFY2(h->unexpectedModals.isEmpty(), qPrintable(h->unexpectedModals.join(',')));
    FixRandomSeed(std::nullopt);
    h.reset();
  }

  void aWholeTestFromTheMenuToTheReport_data() {
    QTest::addColumn<int>("exam");
    QTest::newRow("TOEFL") << int(Exam::Toefl);
    QTest::newRow("TOEIC") << int(Exam::Toeic);
  }
  void aWholeTestFromTheMenuToTheReport() {
    QFETCH(int, exam);
    TTestReport* report = beginTest(Exam(exam));
    QVERIFY(report);
    const practice::Test& test = report->TheTest();
    QCOMPARE(test.SectionCount(), 3);
    std::vector<int> used;
    for (int number = 1; number <= 3; ++number) {
      verifySectionScreen(report, number);
      if (QTest::currentTestFailed())
        return;
      const int seconds = answerAllAndFinish();
      QVERIFY(seconds > 0);
      LQ_MODALS_AS_EXPECTED(*h);
      ProcessPostedEvents();
      // The section ends as a run does, and the report follows it.
      QVERIFY(report->isVisible());
      QVERIFY(!ShownSection());
      QVERIFY(ViewOf(report->SectionScreen(number)).results->isVisibleTo(report->SectionScreen(number)));
      QCOMPARE(h->audio.Log().last(), QString("play earlyfin.wav"));
      verifyRow(report, number, seconds);
      verifyWhole(report, number);
      used.push_back(seconds);
      if (number < 3) {
        QVERIFY(report->Button1->isVisible() && report->Button2->isVisible() && !report->Button3->isVisible());
        QCOMPARE(report->Label2->text(),
                 "Next: " + practice::SectionNotice(number + 1, 3, test.SectionAt(number + 1)));
        expectSectionDialogs(Exam(exam), number + 1);
        LQ_CLICK(report->Button1);
        LQ_MODALS_AS_EXPECTED(*h);
        ProcessPostedEvents();
      }
    }
    QCOMPARE(report->Label2->text(), QString("All 3 sections taken."));
    QVERIFY(!report->Button1->isVisible() && !report->Button2->isVisible());

    // No question twice within the test, in any bank.
    std::map<QString, QSet<QString>> keys;
    int total = 0;
    for (int number = 1; number <= 3; ++number) {
      const practice::Run* run = report->SectionRun(number);
      for (int p = 1; p <= run->NumQuestions; ++p)
        keys[practice::BankOf(test.SectionAt(number))].insert(run->QuestionNumbers[size_t(p)]);
      total += run->NumQuestions;
    }
    int distinct = 0;
    for (const auto& [bank, set] : keys)
      distinct += int(set.size());
    QCOMPARE(distinct, total);

    // The journal keeps each section as a run of the test, as its results showed.
    QCOMPARE(h->journal.runs.size(), size_t(3));
    const QStringList sections{"grammar", "antonyms", "synonyms"};
    for (int number = 1; number <= 3; ++number) {
      const JournalRun& r = h->journal.runs[size_t(number - 1)];
      QCOMPARE(r.kind, QString("test"));
      QCOMPARE(r.exam, QString(Exam(exam) == Exam::Toefl ? "TOEFL" : "TOEIC"));
      QCOMPARE(r.section, sections[number - 1]);
      QCOMPARE(r.questionCount, test.SectionAt(number).count);
      QCOMPARE(r.secondsPerQuestion, test.SectionAt(number).secondsEach);
      QCOMPARE(r.correct, test.ResultOf(number).correct);
      QCOMPARE(int(r.answers.size()), test.SectionAt(number).count);
      // One test: the same start for its three sections, numbered in turn.
      QVERIFY(r.test.testStarted.isValid());
      QCOMPARE(r.test.testStarted, h->journal.runs.front().test.testStarted);
      QCOMPARE(r.test.number, number);
      QCOMPARE(r.test.of, 3);
    }

    // Each section's review from the report, and back.
    for (int number = 1; number <= 3; ++number) {
      LQ_CLICK(report->Rows[size_t(number - 1)].review);
      Form* screen = ShownSection();
      QCOMPARE(screen, report->SectionScreen(number));
      const SectionView v = ViewOf(screen);
      QVERIFY(v.results->isVisible());
      auto* viewErrors = screen->findChild<QPushButton*>("Button3");
      if (viewErrors->isVisible()) {
        LQ_CLICK(viewErrors); // the summary of errors
        QVERIFY(!v.results->isVisible());
        LQ_CLICK(screen->findChild<QPushButton*>("Button4"));
      } else {
        QCOMPARE(static_cast<QPushButton*>(v.toReport)->text(), QString("Test Report"));
        LQ_CLICK(v.toReport);
      }
      QVERIFY(report->isVisible());
      QVERIFY(!ShownSection());
    }
    // A review opened again goes on where it was left, its bank still read.
    LQ_CLICK(report->Rows[0].review);
    auto* g = qobject_cast<TGrammarSect*>(ShownSection());
    QVERIFY(g);
    if (g->SpinButton1->isVisible()) {
      const QString before = g->Label1->text();
      LQ_CLICK(g->SpinButton1Down);
      QVERIFY(!g->Label1->text().isEmpty());
      QVERIFY(g->Label1->text() != before || g->GrammarRun().IncorrectCount <= 1);
    }
    LQ_CLICK(g->Button4);
    verifyWhole(report, 3);
    mainMenuToAWorkingMenu(report);
  }

  // The middle section runs out of time: while a question waits, or under
  // the notice before the change phase, when the report waits for its OK.
  void aTimeOutInTheMiddleSection_data() {
    QTest::addColumn<bool>("underTheNotice");
    QTest::newRow("during the questions") << false;
    QTest::newRow("under the change notice") << true;
  }
  void aTimeOutInTheMiddleSection() {
    QFETCH(bool, underTheNotice);
    TTestReport* report = beginTest(Exam::Toeic);
    QVERIFY(report);
    LQ_CLICK(ViewOf(ShownSection()).finished);
    ProcessPostedEvents();
    QVERIFY(report->isVisible());
    expectSectionDialogs(Exam::Toeic, 2);
    LQ_CLICK(report->Button1);
    LQ_MODALS_AS_EXPECTED(*h);
    ProcessPostedEvents();
    verifySectionScreen(report, 2);
    const practice::TestSection& s = report->TheTest().SectionAt(2);
    const int allotted = s.count * s.secondsEach;
    const SectionView v = ViewOf(ShownSection());
    h->audio.Clear();
    if (underTheNotice) {
      for (int p = 1; p < s.count; ++p)
        LQ_CLICK(v.first);
      bool behind = false, reportWaited = false;
      h->ExpectModal("AllAnsform", [&](QWidget* notice) {
        h->clock.Advance(allotted * 1000 - 1);
        QVERIFY(v.finished->isVisible()); // one millisecond short
        h->clock.Advance(1);
        behind = v.results->isVisibleTo(v.screen) && notice->isVisible();
        ProcessPostedEvents();
        reportWaited = !report->isVisible();
        lqtest::Dismiss(notice);
      });
      LQ_CLICK(v.first);
      LQ_MODALS_AS_EXPECTED(*h);
      QVERIFY2(behind, "the results were not shown behind the notice");
      QVERIFY2(reportWaited, "the report came over the notice");
      // As in a run, the rest of the notice's step silences the cue.
      QCOMPARE(h->audio.Log(), QStringList({"play check.wav", "stop check.wav", "play notime.wav", "stop notime.wav"}));
    } else {
      LQ_CLICK(v.first);
      h->clock.Advance(allotted * 1000 - 1);
      QVERIFY(v.finished->isVisible());
      h->clock.Advance(1);
      QCOMPARE(h->audio.Log(), QStringList({"play notime.wav"}));
    }
    ProcessPostedEvents();
    QVERIFY(report->isVisible());
    QVERIFY(!ShownSection());
    QCOMPARE(report->TheTest().ResultOf(2).ending, practice::Ending::TimeOut);
    verifyRow(report, 2, allotted);
    QCOMPARE(report->Rows[1].time->text(), practice::TimeText(allotted));
    QCOMPARE(report->Rows[1].questions->text(), QString::number(s.count));

    // The test goes on to its last section.
    expectSectionDialogs(Exam::Toeic, 3);
    LQ_CLICK(report->Button1);
    LQ_MODALS_AS_EXPECTED(*h);
    ProcessPostedEvents();
    verifySectionScreen(report, 3);
    LQ_CLICK(ViewOf(ShownSection()).finished);
    ProcessPostedEvents();
    verifyWhole(report, 3);
    mainMenuToAWorkingMenu(report);
  }

  // "End test" asks first; Cancel goes on, OK reports the sections taken.
  void aTestLeftEarly() {
    TTestReport* report = beginTest(Exam::Toefl);
    QVERIFY(report);
    h->clock.Advance(7000);
    LQ_CLICK(ViewOf(ShownSection()).finished);
    ProcessPostedEvents();
    QVERIFY(report->isVisible());
    h->ExpectModal("EndTestForm", [](QWidget* w) { QVERIFY(lqtest::Click(qobject_cast<TEndTestForm*>(w)->BitBtn2)); });
    LQ_CLICK(report->Button2);
    LQ_MODALS_AS_EXPECTED(*h);
    QVERIFY(report->Button1->isVisible() && !report->Button3->isVisible());
    QVERIFY(!report->TheTest().Over());

    h->ExpectModal("EndTestForm", [](QWidget* w) {
      auto* f = qobject_cast<TEndTestForm*>(w);
      QCOMPARE(f->Label1->text(), QString("End the test now?"));
      QVERIFY(lqtest::Click(f->BitBtn1));
    });
    LQ_CLICK(report->Button2);
    LQ_MODALS_AS_EXPECTED(*h);
    QVERIFY(report->TheTest().Over());
    QVERIFY(!report->Button1->isVisible() && !report->Button2->isVisible());
    QCOMPARE(report->Label2->text(), QString("The test was ended after 1 of its 3 sections."));
    verifyRow(report, 1, 7);
    verifyWhole(report, 1);
    for (int i = 1; i < 3; ++i) {
      QVERIFY(report->Rows[size_t(i)].correct->text().isEmpty());
      QVERIFY(!report->Rows[size_t(i)].review->isVisible());
    }
    QCOMPARE(report->SectionRun(2)->NumQuestions, qint16(0)); // never begun
    QVERIFY(!report->SectionScreen(2)->isVisible());
    mainMenuToAWorkingMenu(report);
  }

  // The keyboard takes the test as it takes a run: Return on the
  // confirmation and in each dialog, the answer keys, Tab and Space for
  // "Finished" and the report's buttons, Escape and Return for the
  // confirmation to end, which Return answers with Cancel.
  void aTestByTheKeyboard() {
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    LQ_CLICK(menu->ToeikButton);
    h->OnModal([](QWidget* w) { lqtest::Key(w, Qt::Key_Return); });
    h->OnModal([](QWidget* w) { lqtest::Key(w, Qt::Key_Return); });
    h->OnModal([](QWidget* w) { lqtest::Key(w, Qt::Key_Return); });
    lqtest::Key(menu, Qt::Key_Return);
    ProcessPostedEvents();
    QCOMPARE(h->modalsSeen, QStringList({"SectionForm", "TimeForm", "Information"}));
    TTestReport* report = TheReport();
    QVERIFY(report);
    auto* g = qobject_cast<TGrammarSect*>(ShownSection());
    QVERIFY(g);
    lqtest::Key(g, Qt::Key_C);
    QCOMPARE(g->GrammarRun().Answers[1], QString("True"));
    for (int i = 0; i < 20 && g->focusWidget() != g->Button1; ++i)
      lqtest::Key(g, Qt::Key_Tab);
    QCOMPARE(g->focusWidget(), static_cast<QWidget*>(g->Button1));
    lqtest::Key(g, Qt::Key_Space);
    ProcessPostedEvents();
    QVERIFY(report->isVisible());

    // The end confirmation: Escape and Return keep the test going.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
      h->OnModal([key](QWidget* w) { lqtest::Key(w, key); });
      report->Button2->setFocus();
      lqtest::Key(report, Qt::Key_Space);
      QVERIFY(!report->TheTest().Over());
    }
    for (int i = 0; i < 20 && report->focusWidget() != report->Button1; ++i)
      lqtest::Key(report, Qt::Key_Tab);
    QCOMPARE(report->focusWidget(), static_cast<QWidget*>(report->Button1));
    h->modalsSeen.clear();
    for (int i = 0; i < 3; ++i)
      h->OnModal([](QWidget* w) { lqtest::Key(w, Qt::Key_Return); });
    lqtest::Key(report, Qt::Key_Space);
    ProcessPostedEvents();
    QCOMPARE(h->modalsSeen, QStringList({"SectionForm", "TimeForm", "Information"}));
    auto* v = qobject_cast<TVocab*>(ShownSection());
    QVERIFY(v);
    lqtest::Key(v, Qt::Key_B);
    QCOMPARE(v->VocabRun().Answers[1], QString("B"));
  }

  // Two quick keys on a section's notice: the first is its OK, the second
  // reaches the report behind it, on "Next Section", before the notice's
  // own loop is over. The section begins once, as the key asked.
  void aSecondKeyOnTheNoticeBeginsTheSectionOnce() {
    TTestReport* report = beginTest(Exam::Toefl);
    QVERIFY(report);
    LQ_CLICK(ViewOf(ShownSection()).finished);
    ProcessPostedEvents();
    QVERIFY(report->isVisible());
    for (int i = 0; i < 20 && report->focusWidget() != report->Button1; ++i)
      lqtest::Key(report, Qt::Key_Tab);
    QCOMPARE(report->focusWidget(), static_cast<QWidget*>(report->Button1));
    h->modalsSeen.clear();
    const auto keyboard = [report]() -> QWidget* {
      QWidget* modal = QApplication::activeModalWidget();
      return modal ? modal : report;
    };
    h->OnModal([&](QWidget*) { lqtest::Type(keyboard, "  "); });
    h->OnModal([](QWidget* w) { lqtest::Key(w, Qt::Key_Return); });
    h->OnModal([](QWidget* w) { lqtest::Key(w, Qt::Key_Return); });
    lqtest::Key(report, Qt::Key_Space);
    ProcessPostedEvents();
    QCOMPARE(h->modalsSeen, QStringList({"SectionForm", "TimeForm", "Information"}));
    QCOMPARE(report->TheTest().Current(), 2);
    verifySectionScreen(report, 2);
    QCOMPARE(report->SectionRun(3)->NumQuestions, qint16(0)); // not begun
  }

  // Quick keys on the last dialog before the first section: the first is
  // its OK, the rest reach the menu behind it, idle again, before the
  // dialog's own loop is over: its test option, then the confirmation's OK.
  // One test begins, as the first key asked.
  void moreKeysOnTheLastDialogBeginOneTest() {
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    LQ_CLICK(menu->TofelButton);
    // The window on top: a dialog, else a section's screen, else the menu.
    const auto keyboard = [menu]() -> QWidget* {
      if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
      if (Form* shown = ShownSection())
        return shown;
      return menu;
    };
    h->modalsSeen.clear();
    h->OnModal([](QWidget* w) { lqtest::Key(w, Qt::Key_Return); });
    h->OnModal([](QWidget* w) { lqtest::Key(w, Qt::Key_Return); });
    h->OnModal([&](QWidget*) { lqtest::Type(keyboard, "   "); });
    lqtest::Key(menu, Qt::Key_Return);
    ProcessPostedEvents();
    QCOMPARE(h->modalsSeen, QStringList({"SectionForm", "TimeForm", "Information"}));
    QCOMPARE(FormsOf<TTestReport>().size(), size_t(1));
    TTestReport* report = TheReport();
    QVERIFY(report);
    verifySectionScreen(report, 1);
  }

  // The section notice over the report, and the report, at both sizes.
  void picturesOfTheNoticeAndTheReport() {
    TTestReport* report = beginTest(Exam::Toefl);
    QVERIFY(report);
    answerAllAndFinish();
    LQ_MODALS_AS_EXPECTED(*h);
    ProcessPostedEvents();
    QVERIFY(report->isVisible());
    auto* notice = new TSectionForm(practice::SectionNotice(2, 3, report->TheTest().SectionAt(2)), "T.O.E.F.L. Test");
    for (const QSize size : {QSize(640, 480), QSize(1920, 1080)}) {
      const QString suffix = QString("_%1x%2").arg(size.width()).arg(size.height());
      report->resize(size);
      ProcessPostedEvents();
      QImage img = report->grab().toImage();
      QCOMPARE(img.size(), size);
      QVERIFY(lqtest::DistinctColours(img) > 20);
      QVERIFY(lqtest::Screenshot(report, "test_report_interim" + suffix));
      const QSize design = notice->DesignSize();
      notice->setFixedSize(int(design.width() * report->Scale()), int(design.height() * report->Scale()));
      ProcessPostedEvents();
      const QImage top = notice->grab().toImage();
      QPainter p(&img);
      const QPoint at((img.width() - top.width()) / 2, (img.height() - top.height()) / 2);
      p.drawImage(at, top);
      p.setPen(QColor(0x40, 0x40, 0x40));
      p.drawRect(QRect(at, top.size()).adjusted(-1, -1, 0, 0));
      p.end();
      QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots");
      QVERIFY(img.save(dir.filePath("test_section_notice" + suffix + ".png")));
    }
    notice->Release();
    // The whole report after the last section.
    for (int number = 2; number <= 3; ++number) {
      expectSectionDialogs(Exam::Toefl, number);
      LQ_CLICK(report->Button1);
      ProcessPostedEvents();
      answerAllAndFinish();
      LQ_MODALS_AS_EXPECTED(*h);
      ProcessPostedEvents();
    }
    for (const QSize size : {QSize(640, 480), QSize(1920, 1080)}) {
      report->resize(size);
      QVERIFY(lqtest::Screenshot(report, QString("test_report_%1x%2").arg(size.width()).arg(size.height())));
    }
  }
};

QTEST_MAIN(TestMockTest)
#include "tst_mocktest.moc"

// What a mock test's screens say and what Return does there, as a learner
// meets them: the confirmation's line from the test's plan, each section's
// heading, the report's default button whatever a section's outcome, and
// "not taken" for the sections left out; pictures at 1280 x 800 and
// 1920 x 1080.
#include "exam/Endtest.h"
#include "exam/Testrep.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "platform/Random.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace lq;
using lqtest::FormsOf;
using practice::Exam;

Q_DECLARE_METATYPE(lq::practice::Exam)

namespace {

const QSize kSizes[] = {QSize(1280, 800), QSize(1920, 1080)};

Form* ShownSection() {
  for (Form* f : Form::LiveForms())
    if ((qobject_cast<TGrammarSect*>(f) || qobject_cast<TVocab*>(f)) && f->isVisible() && !f->ReleasePending())
      return f;
  return nullptr;
}

TTestReport* TheReport() {
  const auto reports = FormsOf<TTestReport>();
  return reports.size() == 1 ? reports.front() : nullptr;
}

Label* HeadingOf(Form* f) {
  if (auto* g = qobject_cast<TGrammarSect*>(f))
    return g->Label18;
  auto* v = qobject_cast<TVocab*>(f);
  return v ? v->Label18 : nullptr;
}

QWidget* FinishedOf(Form* f) {
  if (auto* g = qobject_cast<TGrammarSect*>(f))
    return g->Button1;
  return qobject_cast<TVocab*>(f)->Button1;
}

// The whole text of `l` fits the label's box, wrapped as it wraps.
bool Fits(const QLabel* l) {
  const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 1 << 20),
                                                     int(l->alignment()) | Qt::TextWordWrap, l->text());
  return needed.height() <= l->height() && needed.width() <= l->width();
}

// Found by name, as a reader finds them.
QLabel* Label9Of(TBeginMenu* menu) { return menu->findChild<QLabel*>("Label9"); }
QLabel* NotTakenOf(TTestReport* report, int row) {
  return report->findChild<QLabel*>(row == 3 ? QString("NotTakenWhole") : QString("NotTaken%1").arg(row + 1));
}

} // namespace

class TestTestScreens : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};

  // The section's notice, time and instructions, each OK'd.
  void expectSectionDialogs() {
    for (const char* name : {"SectionForm", "TimeForm", "Information"})
      h->ExpectModal(name);
  }

  TTestReport* beginTest(Exam exam) {
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    if (!menu || !lqtest::Click(exam == Exam::Toefl ? menu->TofelButton : menu->ToeikButton))
      return nullptr;
    expectSectionDialogs();
    if (!lqtest::Click(menu->BitBtn1))
      return nullptr;
    ProcessPostedEvents();
    return h->ModalFailures().isEmpty() ? TheReport() : nullptr;
  }

  // Ends the section on show, by "Finished" or by its clock; the report comes.
  bool endSection(TTestReport* report, bool timeOut) {
    Form* f = ShownSection();
    if (!f)
      return false;
    if (timeOut) {
      const practice::TestSection& s = report->TheTest().SectionAt(report->TheTest().Current());
      h->clock.Advance(qint64(s.count) * s.secondsEach * 1000);
    } else if (!lqtest::Click(FinishedOf(f))) {
      return false;
    }
    ProcessPostedEvents();
    return report->isVisible() && !ShownSection();
  }

  static bool Save(QWidget* w, const QString& name) {
    for (const QSize size : kSizes) {
      w->resize(size);
      ProcessPostedEvents();
      if (!lqtest::Screenshot(w, QString("%1_%2x%3").arg(name).arg(size.width()).arg(size.height())))
        return false;
    }
    return true;
  }

private slots:
  void init() { scope.Init({.seed = 5}); }
  void cleanup() { scope.Cleanup(); }

  // Return on the report begins the next section, whether the one before
  // was finished or ran out of time, and leads to the menu at the end.
  void returnMeansNextSectionThenMainMenu_data() {
    QTest::addColumn<Exam>("exam");
    QTest::addColumn<QList<bool>>("timeOuts"); // per section
    QTest::newRow("TOEFL, each finished") << Exam::Toefl << QList<bool>{false, false, false};
    QTest::newRow("TOEIC, the middle one timed out") << Exam::Toeic << QList<bool>{false, true, false};
    QTest::newRow("TOEIC, each timed out") << Exam::Toeic << QList<bool>{true, true, true};
  }
  void returnMeansNextSectionThenMainMenu() {
    QFETCH(Exam, exam);
    QFETCH(QList<bool>, timeOuts);
    TTestReport* report = beginTest(exam);
    QVERIFY(report);
    for (int number = 1; number <= 3; ++number) {
      QCOMPARE(report->TheTest().Current(), number);
      QVERIFY2(endSection(report, timeOuts[number - 1]), qPrintable(QString("section %1").arg(number)));
      if (number < 3) {
        expectSectionDialogs();
        lqtest::Key(report, Qt::Key_Return);
        ProcessPostedEvents();
        LQ_MODALS_AS_EXPECTED(*h);
        QCOMPARE(report->TheTest().Current(), number + 1);
        QVERIFY(ShownSection() == report->SectionScreen(number + 1));
      }
    }
    lqtest::Key(report, Qt::Key_Return);
    ProcessPostedEvents();
    QVERIFY(FormsOf<TTestReport>().empty());
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
  }

  // A test ended early: Return then means "Main Menu".
  void returnAfterTheTestWasEnded() {
    TTestReport* report = beginTest(Exam::Toefl);
    QVERIFY(report);
    QVERIFY(endSection(report, true));
    h->ExpectModal("EndTestForm", [](QWidget* w) { QVERIFY(lqtest::Click(qobject_cast<TEndTestForm*>(w)->BitBtn1)); });
    LQ_CLICK(report->Button2);
    LQ_MODALS_AS_EXPECTED(*h);
    lqtest::Key(report, Qt::Key_Return);
    ProcessPostedEvents();
    QVERIFY(FormsOf<TTestReport>().empty());
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
  }

  // Under the confirmation's own sentence, the test's plan: its sections
  // and its time at most, added up from the plan.
  void theConfirmationSaysThePlan_data() {
    QTest::addColumn<Exam>("exam");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("plan");
    QTest::newRow("TOEFL") << Exam::Toefl << "You will begin the T.O.E.F.L. test."
                           << "3 sections\nup to 26 minutes 40 seconds";
    QTest::newRow("TOEIC") << Exam::Toeic << "You will begin the T.O.E.I.C. test"
                           << "3 sections\nup to 15 minutes";
  }
  void theConfirmationSaysThePlan() {
    QFETCH(Exam, exam);
    QFETCH(QString, sentence);
    QFETCH(QString, plan);
    int seconds = 0;
    for (const practice::TestSection& s : practice::PlanOf(exam).sections)
      seconds += s.count * s.secondsEach;
    QCOMPARE(plan.contains(QString::number(seconds / 60) + " minutes"), true);
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    LQ_CLICK(exam == Exam::Toefl ? menu->TofelButton : menu->ToeikButton);
    QCOMPARE(menu->Label8->text(), sentence);
    QVERIFY2(Label9Of(menu) && Label9Of(menu)->isVisible(), "no line under the confirmation");
    QCOMPARE(Label9Of(menu)->text(), plan);
    QCOMPARE(menu->BitBtn1->accessibleDescription(), sentence + ' ' + QString(plan).replace('\n', ", ") + '.');
    for (const QSize size : kSizes) {
      menu->resize(size);
      ProcessPostedEvents();
      QVERIFY(Fits(menu->Label8) && Fits(Label9Of(menu)));
      QVERIFY(!Label9Of(menu)->geometry().intersects(menu->Label8->geometry()));
      QVERIFY(!Label9Of(menu)->geometry().intersects(menu->BitBtn1->geometry()));
      QVERIFY(lqtest::Screenshot(menu, QString("test_confirmation_%1_%2x%3")
                                           .arg(exam == Exam::Toefl ? "toefl" : "toeic")
                                           .arg(size.width())
                                           .arg(size.height())));
    }
    // The count panel after Cancel shows the count's own prompts again.
    LQ_CLICK(menu->BitBtn2);
    LQ_CLICK(menu->GrammarButton);
    QVERIFY(menu->Edit2->isVisible() && !Label9Of(menu)->isVisible() && !menu->Label8->isVisible());
  }

  // Each section's screen says which section it is, grammar as vocabulary;
  // outside a test the screens are as before.
  void eachSectionSaysWhichItIs() {
    TTestReport* report = beginTest(Exam::Toefl);
    QVERIFY(report);
    for (int number = 1; number <= 3; ++number) {
      Form* f = ShownSection();
      QVERIFY(f);
      Label* heading = HeadingOf(f);
      QVERIFY2(heading->isVisible(), qPrintable(QString("section %1").arg(number)));
      QCOMPARE(heading->text(), practice::SectionNotice(number, 3, report->TheTest().SectionAt(number)));
      QVERIFY(heading->text().startsWith(QString("Section %1 of 3").arg(number)));
      f->resize(kSizes[0]);
      ProcessPostedEvents();
      QVERIFY(Fits(heading));
      if (number == 1)
        QVERIFY(Save(f, "test_section_grammar"));
      QVERIFY(endSection(report, false));
      if (number < 3) {
        expectSectionDialogs();
        LQ_CLICK(report->Button1);
        ProcessPostedEvents();
        LQ_MODALS_AS_EXPECTED(*h);
      }
    }
    TGrammarSect* g = lqtest::LaunchGrammar(*h, 2);
    QVERIFY(!g->Label18->isVisible());
    TVocab* v = lqtest::LaunchVocabulary(*h, 2);
    QCOMPARE(v->Label18->text(), QString("Antonyms"));
  }

  // The sections not taken say so in place of empty boxes; the taken ones
  // show their figures.
  void sectionsNotTakenSaySo() {
    TTestReport* report = beginTest(Exam::Toeic);
    QVERIFY(report);
    for (int i = 0; i < 3; ++i)
      QVERIFY2(NotTakenOf(report, i) && NotTakenOf(report, i)->isVisibleTo(report), "no \"not taken\"");
    QVERIFY(endSection(report, true));
    QVERIFY(Save(report, "test_report_timed_out"));
    h->ExpectModal("EndTestForm", [](QWidget* w) { QVERIFY(lqtest::Click(qobject_cast<TEndTestForm*>(w)->BitBtn1)); });
    LQ_CLICK(report->Button2);
    LQ_MODALS_AS_EXPECTED(*h);
    for (const QSize size : kSizes) {
      report->resize(size);
      ProcessPostedEvents();
      for (size_t i = 0; i < report->Rows.size(); ++i) {
        const TTestReport::Row& row = report->Rows[i];
        const bool taken = i == 0 || i == 3; // the first section, and so the whole test
        QCOMPARE(NotTakenOf(report, int(i))->isVisible(), !taken);
        QCOMPARE(row.correct->text().isEmpty(), !taken);
        if (taken)
          continue;
        QCOMPARE(NotTakenOf(report, int(i))->text(), QString("not taken"));
        QVERIFY(Fits(NotTakenOf(report, int(i))));
        for (DisplayBox* box : {row.questions, row.correct, row.incorrect, row.percent, row.time})
          QVERIFY2(NotTakenOf(report, int(i))->geometry().contains(box->geometry()), qPrintable(box->objectName()));
      }
    }
    QVERIFY(Save(report, "test_report_ended_early"));
  }
};

QTEST_MAIN(TestTestScreens)
#include "tst_testscreens.moc"

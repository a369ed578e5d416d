// What a screen reader hears of the practice screens, the test report and
// My Progress as a learner moves through them by the keyboard: the lines
// said, the warnings and words that show for a moment, the Tab order, the
// tables' cells.
#include "exam/Testrep.h"
#include "progress/Progress.h"
#include "../progress/Fixture.h"
#include "Reader.h"
#include "shell/Startup.h"

#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>

using namespace lq;
using namespace lqreader;
using lqtest::Click;
using lqtest::FormsOf;

class TestHearing : public QObject {
  Q_OBJECT
  lqtest::TestScope scope;

private slots:
  void initTestCase() { QAccessible::setActive(true); }
  void init() { scope.Init({.harness = false, .seed = 7}); }
  void cleanup() { scope.Cleanup(); }

  // A line that takes the focus to be spoken reads as a filler, whose role
  // a reader leaves unsaid: as a label, "label" followed every question.
  void spokenLinesAreNotReadAsLabels_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("grammar") << "grammar";
    QTest::newRow("vocabulary") << "vocabulary";
  }
  void spokenLinesAreNotReadAsLabels() {
    QFETCH(QString, screen);
    lqtest::Harness h;
    Form* f = Prepare(h, screen, "main");
    auto role = [f] { return QAccessible::queryAccessibleInterface(f->focusWidget())->role(); };
    QCOMPARE(role(), QAccessible::Client); // the question
    lqtest::Key(f, Qt::Key_T);
    QCOMPARE(role(), QAccessible::Client); // the time left
    QVERIFY(Click(f->findChild<QWidget*>("Button1")));
    QCOMPARE(role(), QAccessible::Client); // the results
  }

  // What goes on to a reader: never the new value of a box alone (back from
  // a notice, with the reader on the window, that was a lone "1" before the
  // question), while the focus and the lines said still do.
  void noBoxValueReachesAReaderAlone() {
    lqtest::Harness h;
    TGrammarSect* g = lqtest::LaunchGrammar(h, 3);
    QAccessibleTextUpdateEvent update(g->Edit4, 0, "3", "1");
    QAccessibleTextInsertEvent insert(g->Edit5, 0, "1");
    QAccessibleTextRemoveEvent remove(g->Edit1, 0, "1");
    QAccessibleValueChangeEvent value(g->Edit2, 5);
    for (QAccessibleEvent* e : std::initializer_list<QAccessibleEvent*>{&update, &insert, &remove, &value})
      QVERIFY2(!ReachesReaders(e), qPrintable(e->object()->objectName()));
    QAccessibleEvent focus(g->QuestionLine->Face(), QAccessible::Focus);
    QAccessibleEvent name(g->QuestionLine->Face(), QAccessible::NameChanged);
    QAccessibleEvent shown(g->TimeWarning, QAccessible::ObjectShow);
    QAccessibleEvent boxShown(g->Edit4, QAccessible::ObjectShow);
    for (QAccessibleEvent* e : std::initializer_list<QAccessibleEvent*>{&focus, &name, &shown, &boxShown})
      QVERIFY2(ReachesReaders(e), qPrintable(e->object()->objectName()));
  }

  // After a change on the answer button, Tab back to the question says the
  // new answer; Tab back to the time says the time now, not when T was
  // pressed.
  void linesSayWhatIsNowWhenTabComesBack_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("grammar") << "grammar";
    QTest::newRow("vocabulary") << "vocabulary";
  }
  void linesSayWhatIsNowWhenTabComesBack() {
    QFETCH(QString, screen);
    lqtest::Harness h;
    Form* f = Prepare(h, screen, "change");
    QApplication::setActiveWindow(f);
    auto* second = f->findChild<QWidget*>("SpeedButton2");
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Space);
    ProcessPostedEvents();
    QCOMPARE(f->focusWidget(), second); // the reader says the button selected
    auto backToLine = [f](const char* line) {
      for (int i = 0; i < 12 && !f->focusWidget()->objectName().startsWith(line); ++i)
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
      return f->focusWidget()->objectName().startsWith(line);
    };
    QVERIFY(backToLine("QuestionLine"));
    const QString answer = screen == "grammar" ? QString("Your answer: Incorrect.")
                                               : "Your answer: B " + f->findChild<QLabel*>("Label8")->text() + '.';
    QVERIFY2(Spoken(f).startsWith("Question 1 of 3") && Spoken(f).endsWith(answer), qPrintable(Spoken(f)));
    lqtest::Key(f, Qt::Key_T);
    const QString said = Spoken(f);
    h.clock.Advance(17000);
    QCOMPARE(Spoken(f), said); // the clock ticks silently
    QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
    QVERIFY(backToLine("TimeLine"));
    auto* minutes = f->findChild<QLineEdit*>("Edit1");
    auto* seconds = f->findChild<QLineEdit*>("Edit2");
    QCOMPARE(Spoken(f), TimeInWords(minutes->text().toInt(), seconds->text().toInt()) + " left");
    QVERIFY(Spoken(f) != said);
  }

  // At one minute and at ten seconds left a line by the clock says so, for
  // a few seconds, seen by every learner and heard as a notification, the
  // focus left on the question; after the time-out T says the results
  // again, which begin "Time is up!", and in a review a line says it.
  void theTimeRunningLowIsShownAndHeard_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("grammar") << "grammar";
    QTest::newRow("vocabulary") << "vocabulary";
  }
  void theTimeRunningLowIsShownAndHeard() {
    QFETCH(QString, screen);
    lqtest::Harness h;
    const bool grammar = screen == "grammar";
    Form* f = grammar ? static_cast<Form*>(lqtest::LaunchGrammar(h, 4, 20)) : lqtest::LaunchVocabulary(h, 4, 20);
    auto* warning = f->findChild<QLabel*>("TimeWarning");
    QVERIFY(warning && !warning->isVisible());
    QWidget* clock = f->findChild<QWidget*>("Panel1");
    QWidget* question = f->focusWidget();
    const QString asked = Spoken(f);
    auto shows = [&](const QString& text) {
      QVERIFY2(warning->isVisible() && warning->text() == text, qPrintable(warning->text()));
      QAccessibleInterface* i = QAccessible::queryAccessibleInterface(warning);
      QCOMPARE(i->role(), QAccessible::Notification);
      QCOMPARE(i->text(QAccessible::Name), text);
      QVERIFY(!Covered(warning));
      // By the clock, beside it and clear of it, its text whole.
      const int d = int(40 * f->Scale());
      const QRect near = clock->geometry().adjusted(-d, -d, d, d);
      QVERIFY(near.intersects(warning->geometry()) && !clock->geometry().intersects(warning->geometry()));
      QVERIFY(warning->fontMetrics().horizontalAdvance(text) <= warning->width());
      QVERIFY(warning->fontMetrics().height() <= warning->height());
    };
    h.clock.Advance(19000);
    QVERIFY(!warning->isVisible());
    h.clock.Advance(1000); // 1:00 left
    shows("1 minute left");
    QCOMPARE(f->focusWidget(), question);
    QCOMPARE(Spoken(f), asked);
    ShootAtBothSizes(f, "time_warning_" + screen, [&] { shows("1 minute left"); });
    h.clock.Advance(BriefLine::kShownMs);
    QVERIFY(!warning->isVisible());
    h.clock.Advance(50000 - BriefLine::kShownMs); // 0:10 left
    shows("10 seconds left");
    QCOMPARE(f->focusWidget(), question);
    h.clock.Advance(2000);
    QVERIFY(warning->isVisible());
    QVERIFY(Click(f->findChild<QWidget*>("Button1")));
    QVERIFY(!warning->isVisible()); // not over the results
  }
  void theTimeUpIsSaidAgainByT_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("grammar") << "grammar";
    QTest::newRow("vocabulary") << "vocabulary";
  }
  void theTimeUpIsSaidAgainByT() {
    QFETCH(QString, screen);
    lqtest::Harness h;
    const bool grammar = screen == "grammar";
    Form* f = grammar ? static_cast<Form*>(lqtest::LaunchGrammar(h, 2)) : lqtest::LaunchVocabulary(h, 2);
    h.clock.Advance(20000);
    QVERIFY(f->findChild<QWidget*>("Panel2")->isVisible());
    const QString results = Spoken(f);
    QVERIFY(results.startsWith("Time is up! Results: "));
    QWidget* said = f->focusWidget();
    lqtest::Key(f, Qt::Key_T);
    QCOMPARE(Spoken(f), results);
    QVERIFY(f->focusWidget() != said); // said again: the focus moved to it anew
    QVERIFY(Click(f->findChild<QWidget*>("Button3"))); // the errors
    auto* notice = f->findChild<QLabel*>("ListenNotice");
    lqtest::Key(f, Qt::Key_T);
    QVERIFY(notice->isVisible() && !Covered(notice));
    QCOMPARE(notice->text(), QString("Time is up!"));
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
    ShootAtBothSizes(f, "time_up_review_" + screen);
  }

  // Return opens the error type's link where it has the focus, as Space
  // does; elsewhere on the screen it does nothing, and never leaves.
  void returnOpensAFocusedLinkOnly() {
    lqtest::Harness h;
    TGrammarSect* g = lqtest::LaunchGrammar(h, 10);
    QApplication::setActiveWindow(g);
    lqtest::Key(g, Qt::Key_Return); // in the run: nothing
    QVERIFY(g->Button1->isVisible());
    QVERIFY(Click(g->Button1));
    QVERIFY(Click(g->Button3));
    QVERIFY(StepToLink(g));
    g->Button4->setFocus();
    lqtest::Key(g, Qt::Key_Return);
    QVERIFY(g->Button4->isVisible() && !g->ReleasePending()); // "Main Menu" is not pressed
    g->Label14->setFocus();
    QString title;
    h.ExpectModal("Help", [&](QWidget* help) {
      title = help->windowTitle();
      lqtest::Dismiss(help);
    });
    lqtest::Key(g, Qt::Key_Return);
    LQ_MODALS_AS_EXPECTED(h);
    QCOMPARE(title, g->Label14->text());
  }

  // Listen in a review: with no voice the review says so as it opens, and L
  // again; a voice that fails, at once or after the line was asked for, is
  // told the first time only. The line is seen and heard, the focus stays.
  void listenSaysWhyNothingIsHeard_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("told");
    for (const char* screen : {"grammar", "vocabulary"}) {
      QTest::newRow(QString("%1, a voice").arg(screen).toUtf8()) << screen << "working" << "";
      QTest::newRow(QString("%1, no voice").arg(screen).toUtf8())
          << screen << "none" << "Cannot read aloud: no voice or no sound device.";
      QTest::newRow(QString("%1, a failing voice").arg(screen).toUtf8())
          << screen << "broken" << "Reading aloud failed.";
      QTest::newRow(QString("%1, a voice failing after Say").arg(screen).toUtf8())
          << screen << "later" << "Reading aloud failed.";
    }
  }
  void listenSaysWhyNothingIsHeard() {
    QFETCH(QString, screen);
    QFETCH(QString, voice);
    QFETCH(QString, told);
    lqtest::Harness h;
    h.speech.engineMissing = voice == "none";
    h.speech.engineBroken = voice == "broken";
    const bool grammar = screen == "grammar";
    Form* f = Prepare(h, screen, "errors"); // nothing answered: every question an error
    auto* g = qobject_cast<TGrammarSect*>(f);
    auto* v = qobject_cast<TVocab*>(f);
    auto* notice = f->findChild<QLabel*>("ListenNotice");
    QVERIFY(notice);
    ProcessPostedEvents(); // the voice is looked for once the review is up
    QWidget* focus = f->focusWidget();
    QVERIFY(focus && focus != notice);
    QCOMPARE(notice->isVisible(), voice == "none");
    QCOMPARE(f->focusWidget(), focus);
    auto shown = [&](const char* shot) {
      QVERIFY(notice->isVisible());
      QCOMPARE(notice->text(), told);
      QCOMPARE(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
      QCOMPARE(f->focusWidget(), focus);
      QVERIFY(!Covered(notice));
      if (shot)
        ShootAtBothSizes(f, QString("listen_%1_%2").arg(screen, shot), [&] {
          QVERIFY(notice->fontMetrics().boundingRect(notice->rect(), Qt::TextWordWrap | Qt::AlignCenter, told).height() <=
                  notice->height());
        });
      h.clock.Advance(BriefLine::kShownMs);
      QVERIFY(!notice->isVisible());
    };
    if (voice == "none")
      shown("none");
    lqtest::Key(f, Qt::Key_L);
    const QString line = grammar ? g->Label1->text() : v->Label7->text();
    QCOMPARE(h.speech.Said(), voice == "none" ? QStringList() : QStringList{line});
    if (voice == "later") {
      QVERIFY(!notice->isVisible());
      h.speech.FailLater();
    }
    if (!told.isEmpty()) {
      shown(voice == "broken" ? "broken" : nullptr);
      // A voice that fails again is not told again; no voice is, at each key.
      SpeedButton* speaker = grammar ? g->SpeedButton10 : v->SpeedButton8;
      QCOMPARE(speaker->isVisible(), voice != "none");
      if (voice == "none")
        lqtest::Key(f, Qt::Key_L);
      else
        QVERIFY(Click(speaker));
      h.speech.FailLater();
      QCOMPARE(notice->isVisible(), voice == "none");
      return;
    }
    // The speakers take Tab, each named by what it reads.
    SpeedButton* speakers[] = {grammar ? g->SpeedButton10 : v->SpeedButton8, grammar ? g->SpeedButton11 : v->SpeedButton9};
    const QString names[] = {grammar ? "Listen: the sentence" : "Listen: the word",
                             grammar ? "Listen: the correction" : "Listen: the correct answer"};
    for (int i = 0; i < 2; ++i) {
      if (!speakers[i]->isVisible())
        continue;
      QVERIFY(speakers[i]->focusPolicy() & Qt::TabFocus);
      QCOMPARE(QAccessible::queryAccessibleInterface(speakers[i])->text(QAccessible::Name), names[i]);
    }
    h.speech.Clear();
    lqtest::Key(f, Qt::Key_R);
    if (grammar)
      QCOMPARE(h.speech.Said(), g->Label17->isVisible() ? QStringList{g->Label17->text()} : QStringList());
    else
      QCOMPARE(h.speech.Said(), QStringList{v->Label9->text()});
  }

  // Tab runs the way the screen reads: left to right, top to bottom.
  void tabFollowsTheScreen_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("order"); // from the focus on arrival, round to it again
    QTest::newRow("menu") << "menu" << QStringList{"GrammarButton", "OptionsButton", "ProgressButton", "Button3", "GrammarButton"};
    QTest::newRow("vocabulary question")
        << "vocabulary" << QStringList{"QuestionLine", "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                                       "SpeedButton5", "SpeedButton6", "Button1", "QuestionLine"};
    QTest::newRow("grammar summary") << "grammar summary" << QStringList{};
    QTest::newRow("vocabulary review") << "vocabulary review" << QStringList{};
    QTest::newRow("progress") << "progress"
                              << QStringList{"Totals", "qt_tabwidget_tabbar", "ScoresChart", "Runs", "SaveRuns",
                                             "Button1", "Totals"};
  }
  void tabFollowsTheScreen() {
    QFETCH(QString, state);
    QFETCH(QStringList, order);
    lqtest::Harness h;
    Form* f = nullptr;
    if (state == "menu") {
      f = lqtest::ReachMenu(h);
    } else if (state == "vocabulary") {
      f = lqtest::LaunchVocabulary(h, 3);
    } else if (state == "grammar summary") {
      auto* g = lqtest::LaunchGrammar(h, 10);
      Click(g->Button1);
      Click(g->Button3);
      StepToLink(g);
      ProcessPostedEvents();
      order = QStringList{"QuestionLine", "SpeedButton10", "Label14", "SpeedButton11", "Button6", "Button4",
                          "QuestionLine"};
      f = g;
    } else if (state == "vocabulary review") {
      auto* v = lqtest::LaunchVocabulary(h, 3);
      Click(v->Button1);
      Click(v->Button3);
      ProcessPostedEvents();
      order = QStringList{"QuestionLine", "SpeedButton8", "SpeedButton9", "Button5", "Button4", "QuestionLine"};
      f = v;
    } else {
      h.journal.runs = fixture::KnownRuns();
      RegisterScreens();
      auto* p = new TProgress;
      p->Show();
      ProcessPostedEvents();
      f = p;
    }
    QApplication::setActiveWindow(f);
    ProcessPostedEvents();
    auto name = [f] {
      QString n = f->focusWidget() ? f->focusWidget()->objectName() : QString("(none)");
      return n.startsWith("QuestionLine") ? QString("QuestionLine") : n;
    };
    QStringList went{name()};
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
      ProcessPostedEvents();
      went << name();
    }
    QCOMPARE(went, order);
    // And back: Shift+Tab retraces the way, never stopping on nothing.
    QStringList back{name()};
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(f->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
      ProcessPostedEvents();
      back << name();
    }
    std::reverse(back.begin(), back.end());
    QCOMPARE(back, order);
  }

  // A table the focus enters makes its current cell current anew once the
  // table's own focus is told, so that a reader says the cell (the first
  // row, to begin with) after the table; Down then goes on to the second.
  void aTableSaysItsCellOnEntry() {
    lqtest::Harness h;
    h.journal.runs = fixture::KnownRuns();
    RegisterScreens();
    auto* p = new TProgress;
    p->Show();
    ProcessPostedEvents();
    QApplication::setActiveWindow(p);
    QStringList current;
    connect(p->RunsTable->selectionModel(), &QItemSelectionModel::currentChanged, p,
            [&](const QModelIndex& now) {
              current << (now.isValid() ? now.data(Qt::AccessibleTextRole).toString() : QString("none"));
            });
    QTest::keyClick(p->focusWidget(), Qt::Key_Tab); // the pages
    QTest::keyClick(p->focusWidget(), Qt::Key_Tab); // the chart
    QTest::keyClick(p->focusWidget(), Qt::Key_Tab); // the runs
    QCOMPARE(p->focusWidget(), static_cast<QWidget*>(p->RunsTable));
    QVERIFY(current.isEmpty()); // not before the table's own focus
    ProcessPostedEvents();
    const QString first = p->RunsTable->model()->index(0, 0).data(Qt::AccessibleTextRole).toString();
    QVERIFY(first.startsWith("Date: "));
    QCOMPARE(current, QStringList({"none", first}));
    QTest::keyClick(p->RunsTable, Qt::Key_Down);
    QCOMPARE(current.last(), p->RunsTable->model()->index(1, 0).data(Qt::AccessibleTextRole).toString());
  }

  // The test report reads where the test stands on arrival, then Tab reads
  // each row as one sentence, its Review button naming its section.
  void theTestReportReadsRowBySentence() {
    lqtest::Harness h;
    TBeginMenu* m = lqtest::ReachMenu(h);
    Click(m->TofelButton);
    for (int i = 0; i < 3; ++i)
      h.OnModal([](QWidget* w) { lqtest::Dismiss(w); });
    lqtest::Key(m, Qt::Key_Return);
    ProcessPostedEvents();
    TTestReport* report = FormsOf<TTestReport>().front();
    auto* g = qobject_cast<TGrammarSect*>(report->SectionScreen(1));
    AnswerGrammarRight(g, 2);
    h.clock.Advance(38000);
    Click(g->Button1);
    ProcessPostedEvents();
    QVERIFY(report->isVisible());
    QApplication::setActiveWindow(report);
    QCOMPARE(report->focusWidget(), static_cast<QWidget*>(report->Status));
    QCOMPARE(Spoken(report), QString("Next: Section 2 of 3: Antonyms"));
    const int correct = report->SectionRun(1)->CorrectCount;
    const QString first = QString("Grammar and Reading: 40 questions, %1 correct, %2 incorrect, %3 percent, ")
                              .arg(correct)
                              .arg(40 - correct)
                              .arg(correct * 100 / 40);
    const QStringList expected = {
        "Next: Section 2 of 3: Antonyms", first + "0 minutes 38 seconds used", "Review Grammar and Reading",
        "Antonyms: not taken", "Synonyms: not taken", "Whole test: " + first.section(": ", 1) + "0 minutes 38 seconds used / " + report->Label3->text(),
        "Next Section", "End test"};
    QStringList heard{Spoken(report)};
    for (int i = 1; i < expected.size(); ++i) {
      QTest::keyClick(report->focusWidget(), Qt::Key_Tab);
      heard << Spoken(report);
    }
    QCOMPARE(heard, expected);
    report->Rows[0].reading->setFocus();
    ShootAtBothSizes(report, "test_report_row");
    h.ExpectModal("EndTestForm", [](QWidget* w) { Click(w->findChild<QWidget*>("BitBtn1")); });
    QVERIFY(Click(report->Button2));
    LQ_MODALS_AS_EXPECTED(h);
    QCOMPARE(report->focusWidget(), static_cast<QWidget*>(report->Status)); // said at once
    QCOMPARE(Spoken(report), QString("The test was ended after 1 of its 3 sections."));
    QCOMPARE(report->Rows[1].reading->accessibleName(), QString("Antonyms: not taken"));
  }
};

QTEST_MAIN(TestHearing)
#include "tst_hearing.moc"

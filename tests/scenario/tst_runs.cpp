// Whole runs as a learner sits them: from start-up through the menu to a
// grammar run and to an antonym and a synonym run on the shipped banks,
// their results and reviews, and back to a menu that works.
#include "grammar/Gramdata.h"
#include "grammar/Helpform.h"
#include "menu/Begmenu.h"
#include "platform/Random.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QTest>

#include <memory>

using namespace lq;
using lqtest::FormsOf;

class TestRuns : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};

  // The new menu is the only one, the practice screen is gone, and the menu
  // answers as at start-up.
  void backAtAWorkingMenu() {
    ProcessPostedEvents();
    QCOMPARE(FormsOf<TGrammarSect>().size(), size_t(0));
    QCOMPARE(FormsOf<TVocab>().size(), size_t(0));
    const auto menus = FormsOf<TBeginMenu>();
    QCOMPARE(menus.size(), size_t(1));
    TBeginMenu* menu = menus.front();
    QVERIFY(menu->isVisible());
    LQ_CLICK(menu->GrammarButton);
    QVERIFY(menu->Panel1->isVisible());
    QCOMPARE(h->audio.Log().last(), QString("play question.wav"));
  }

private slots:
  void init() { scope.Init({.seed = 1}); }
  void cleanup() { scope.Cleanup(); }

  void aGrammarRunFromStartToMenu() {
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    auto* g = qobject_cast<TGrammarSect*>(lqtest::LaunchFromMenu(*h, menu, lqtest::Section::Grammar, 3, 10));
    QVERIFY(g);
    QCOMPARE(g->Edit4->text(), QString("1"));
    h->audio.Clear();

    // Correct, Uncertain, Incorrect; the uncertain one comes back.
    h->ExpectModal("Maybeform");
    LQ_CLICK(g->SpeedButton1);
    h->clock.Advance(4000);
    LQ_CLICK(g->SpeedButton3);
    h->clock.Advance(4000);
    LQ_CLICK(g->SpeedButton2);
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(g->Edit4->text(), QString("2"));
    QVERIFY(!g->SpeedButton3->isVisible());
    h->ExpectModal("AllAnsform");
    LQ_CLICK(g->SpeedButton1);
    LQ_MODALS_AS_EXPECTED(*h);
    QVERIFY(g->SpinButton1->isVisible());
    QCOMPARE(g->Edit4->text(), QString("1"));
    QVERIFY(g->SpeedButton1->isChecked());

    // A change of mind in the change phase, then "Finished".
    LQ_CLICK(g->SpinButton1Down);
    QCOMPARE(g->Edit4->text(), QString("2"));
    LQ_CLICK(g->SpeedButton2);
    QCOMPARE(g->Edit4->text(), QString("2"));
    QCOMPARE(lqtest::GrammarRun().Answers[2], QString("False"));
    LQ_CLICK(g->Button1);
    QVERIFY(g->Panel2->isVisible());
    QVERIFY(!g->Panel1->isVisible());
    const practice::Run& run = g->GrammarRun();
    QCOMPARE(run.CorrectCount + run.IncorrectCount, 3);
    QCOMPARE(g->Edit5->text(), QString::number(run.CorrectCount));
    QCOMPARE(g->Edit6->text(), QString::number(run.IncorrectCount));
    QCOMPARE(g->Edit7->text(), QString::number(run.CorrectCount * 100 / 3).rightJustified(3, ' '));
    QCOMPARE(h->audio.Log(), QStringList({"play check.wav", "stop check.wav", "play earlyfin.wav"}));

    // Every question in the summary; the help on an error type where one is shown.
    LQ_CLICK(g->Button5);
    QCOMPARE(g->Label18->text(), QString("SUMMARY OF QUESTIONS"));
    QCOMPARE(h->audio.Log().last(), QString("stop earlyfin.wav"));
    bool helped = false;
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(g->Edit4->text(), QString::number(i + 1));
      if (g->Label14->isVisible() && !helped) {
        const QString type = g->Label14->text();
        h->ExpectModal("Help", [&](QWidget* w) {
          auto* help = qobject_cast<THelp*>(w);
          QCOMPARE(help->windowTitle(), type);
          QVERIFY(!help->Label1->text().isEmpty());
          LQ_CLICK(help->OKButton);
        });
        LQ_CLICK(g->Label14);
        LQ_MODALS_AS_EXPECTED(*h);
        helped = true;
      }
      LQ_CLICK(g->SpinButton1Down);
    }
    QVERIFY2(helped, "the seed draws no incorrect sentence: pick another");
    QCOMPARE(g->Edit4->text(), QString("1")); // wrapped
    LQ_CLICK(g->Button4);
    backAtAWorkingMenu();
  }

  void vocabularyRunsFromStartToMenu_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("caption");
    QTest::newRow("antonyms") << int(lqtest::Section::Antonyms) << "Antonyms";
    QTest::newRow("synonyms") << int(lqtest::Section::Synonyms) << "Synonyms";
  }
  void vocabularyRunsFromStartToMenu() {
    QFETCH(int, section);
    QFETCH(QString, caption);
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    auto* v = qobject_cast<TVocab*>(lqtest::LaunchFromMenu(*h, menu, lqtest::Section(section), 4, 15));
    QVERIFY(v);
    QCOMPARE(v->Label18->text(), caption);
    QVERIFY(!v->Label1->text().isEmpty());
    h->audio.Clear();

    // A, uncertain, B, C; the uncertain one answered D when it comes back.
    h->ExpectModal("Maybeform");
    QVERIFY(lqtest::AnswerAll({"A", "?", "B", "C"}, [v](const QString& c) -> QWidget* {
      return c == "?" ? v->SpeedButton6 : c == "A" ? v->SpeedButton1 : c == "B" ? v->SpeedButton2 : v->SpeedButton3;
    }));
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(v->Edit4->text(), QString("2"));
    h->ExpectModal("AllAnsform");
    LQ_CLICK(v->SpeedButton4);
    LQ_MODALS_AS_EXPECTED(*h);
    QVERIFY(v->SpinButton1->isVisible());
    QVERIFY(v->SpeedButton1->isChecked()); // position 1 was answered A

    // Time runs out in the change phase.
    h->clock.Advance(60 * 1000);
    QVERIFY(v->Panel2->isVisible());
    QCOMPARE(h->audio.Log(), QStringList({"play check.wav", "stop check.wav", "play notime.wav"}));
    const practice::Run& run = v->VocabRun();
    QCOMPARE(run.Answers[2], QString("D"));
    QCOMPARE(run.CorrectCount + run.IncorrectCount, 4);
    QCOMPARE(v->Edit7->text(), QString::number(run.CorrectCount * 100 / 4).rightJustified(3, ' '));
    if (run.IncorrectCount > 0) {
      LQ_CLICK(v->Button3);
      QVERIFY(v->Label17->isVisible());
      QVERIFY(!v->Label7->text().isEmpty());
      LQ_CLICK(v->Button4);
    } else {
      LQ_CLICK(v->Button2);
    }
    backAtAWorkingMenu();
  }
};

QTEST_MAIN(TestRuns)
#include "tst_runs.moc"

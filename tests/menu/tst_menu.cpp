/*
 * Drives the main menu with simulated clicks and keys and compares what it shows, which choices it
 * stores and which sound cues it logs. Before each test, init starts the program afresh, moves the
 * manual clock on to the menu and empties the cue log, so an expected cue list holds just what the
 * test itself caused. verifyIdle spells out the look before a choice is made, while eachOption
 * runs the four choices through a data table. The last two tests follow the Exit delay, which runs
 * on the same manual clock.
 */
#include "shell/About.h"
#include "shell/Startup.h"
#include "support/TestSupport.h"
#include "menu/Begmenu.h"
#include "menu/Settings.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace lq;
using lqtest::FormsOf;

class TestMenu : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  // Members are initialised in order of declaration, so h must stand above scope, which is built
  // from it. h is still null here; init can use it only after scope.Init().
  lqtest::TestScope scope{h};
  TBeginMenu* menu = nullptr;

  // A failing QVERIFY returns from this helper alone, so the calling test carries on after it.
  void verifyIdle() {
    QVERIFY(menu->SelOption->isEnabled());
    for (QWidget* b : {menu->GrammarButton, menu->VocabButton, menu->TofelButton, menu->ToeikButton})
      QVERIFY(b->isVisible());
    QVERIFY(!menu->GrammarButton->isChecked() && !menu->VocabButton->isChecked() &&
            !menu->TofelButton->isChecked() && !menu->ToeikButton->isChecked());
    QVERIFY(!menu->Blank->isVisible() && !menu->Blank->isEnabled());
    // Trimmed because a label may hold a single blank instead of nothing, as Label3 does after the
    // grammar choice.
    QVERIFY(menu->Label1->text().trimmed().isEmpty());
    QVERIFY(menu->Label3->text().trimmed().isEmpty());
    QVERIFY(menu->Button3->isVisible());
    QVERIFY(!menu->Panel1->isVisible() && !menu->Panel2->isVisible() && !menu->Panel3->isVisible());
    // Panel1 is hidden here, so isVisible would be false for everything in it. isVisibleTo tells
    // what would appear once the panel is shown: the count controls, not the confirmation ones.
    QVERIFY(menu->Edit2->isVisibleTo(menu->Panel1) && menu->BitBtn3->isVisibleTo(menu->Panel1) &&
            menu->BitBtn4->isVisibleTo(menu->Panel1));
    QVERIFY(!menu->Label8->isVisibleTo(menu->Panel1) && !menu->BitBtn1->isVisibleTo(menu->Panel1) &&
            !menu->BitBtn2->isVisibleTo(menu->Panel1));
    // Timer1 runs once Exit has been pressed; stopped, it shows that no exit is pending.
    QVERIFY(!menu->Timer1.Enabled());
  }

private slots:
  // Each test starts at the menu the welcome screen hands over to, at 10 s.
  void init() {
    scope.Init();
    ResetSettings();
    StartUp();
    h->clock.Advance(10000);
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    menu = FormsOf<TBeginMenu>().front();
    h->audio.Clear();
  }
  void cleanup() { scope.Cleanup(); }

  void aNewMenuIsIdleAndAsksToChoose() {
    verifyIdle();
    QCOMPARE(menu->windowTitle(), QString("Lexiquant"));
    QCOMPARE(menu->accessibleName(), QString("Lexiquant: main menu"));
    QCOMPARE(menu->SelOption->title(), QString("Options"));
    QCOMPARE(menu->Button3->text(), QString("Exit"));
    // the cue was played on activation (cleared by init); a fresh menu shows it
    auto* second = new TBeginMenu;
    ProcessPostedEvents();
    QCOMPARE(h->audio.Log(), QStringList({"play choose.wav"}));
    second->Release();
  }

  void eachOption_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<QString>("label3");
    QTest::addColumn<QString>("panel"); // count, words, confirm
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("label8");
    QTest::addColumn<QStringList>("cues");
    QTest::newRow("grammar") << "GrammarButton" << "You have chosen to practice the grammar and reading section."
                             << " " << "count" << "GramSel" << "" << ""
                             << QStringList({"stop choose.wav", "play question.wav"});
    QTest::newRow("vocabulary") << "VocabButton"
                                << "You have chosen to practice the vocabulary section of the program." << " "
                                << "words" << "VocSel" << "" << ""
                                << QStringList({"stop choose.wav", "play ant_syn.wav"});
    QTest::newRow("TOEFL") << "TofelButton" << "You have chosen to try a T.O.E.F.L. test." << "" << "confirm"
                           << "Toefl" << "Toefl" << "You will begin the T.O.E.F.L. test."
                           << QStringList({"stop choose.wav"});
    QTest::newRow("TOEIC") << "ToeikButton" << "You have chosen to try a T.O.E.I.C. test" << "" << "confirm"
                           << "Toeik" << "Toeik" << "You will begin the T.O.E.I.C. test"
                           << QStringList({"stop choose.wav"});
  }
  void eachOption() {
    QFETCH(QString, option);
    QFETCH(QString, label1);
    QFETCH(QString, label3);
    QFETCH(QString, panel);
    QFETCH(QString, section);
    QFETCH(QString, test);
    QFETCH(QString, label8);
    QFETCH(QStringList, cues);
    // The option column holds object names, so renaming a button in the menu breaks this lookup.
    auto* button = menu->findChild<QAbstractButton*>(option);
    h->clock.Advance(700); // while "choose.wav" may still be speaking
    LQ_CLICK(button);
    QCOMPARE(menu->Label1->text(), label1);
    QCOMPARE(menu->Label3->text(), label3);
    QCOMPARE(SectionChoice, section);
    QCOMPARE(TestChoice, test);
    QCOMPARE(h->audio.Log(), cues);
    QVERIFY(!menu->Button3->isVisible());
    QVERIFY(!menu->SelOption->isEnabled());
    // The count entry and the test confirmation share Panel1, and just the word list uses Panel3.
    // For TOEFL, "confirm" differs from "words", so Panel1 must show and Panel3 must not.
    QCOMPARE(menu->Panel1->isVisible(), panel != "words");
    QVERIFY(!menu->Panel2->isVisible());
    QCOMPARE(menu->Panel3->isVisible(), panel == "words");
    if (panel == "count") {
      QVERIFY(menu->Edit2->isVisible() && menu->BitBtn3->isVisible() && menu->BitBtn4->isVisible());
      QVERIFY(!menu->Label8->isVisible() && !menu->BitBtn1->isVisible());
      QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(menu->Edit2));
    } else if (panel == "confirm") {
      QCOMPARE(menu->Label8->text(), label8);
      QVERIFY(menu->Label8->isVisible() && menu->BitBtn1->isVisible() && menu->BitBtn2->isVisible());
      QVERIFY(!menu->Edit2->isVisible() && !menu->BitBtn3->isVisible() && !menu->BitBtn4->isVisible());
    } else {
      // The first list has the focus, so the keyboard and a reader go on from there.
      QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(menu->RadioButton5));
    }
    // Another option cannot be picked until the set-up ends.
    const QString before = SectionChoice;
    // Both ways of clicking are tried on each button in SelOption: the helper must report that it
    // could not click, and the raw mouse event must change neither the choice nor the cue log.
    for (QAbstractButton* other : menu->SelOption->findChildren<QAbstractButton*>()) {
      QVERIFY(!lqtest::Click(other));
      QTest::mouseClick(other, Qt::LeftButton); // even a forced click does nothing
    }
    QCOMPARE(SectionChoice, before);
    QCOMPARE(h->audio.Log(), cues);
  }

  void enterPressesExitInTheIdleMenu() {
    // The key goes to the menu itself, not to Button3, so this covers the form's own handling of
    // Enter.
    lqtest::Key(menu, Qt::Key_Return);
    QVERIFY(menu->Timer1.Enabled());
    QCOMPARE(h->audio.Log(), QStringList({"stop choose.wav", "play exit.wav"}));
  }

  void theMenuStillReactsDuringTheExitDelay() {
    LQ_CLICK(menu->Button3);
    QVERIFY(menu->Button3->isVisible() && menu->SelOption->isEnabled()); // hides and disables nothing
    h->clock.Advance(500);
    LQ_CLICK(menu->GrammarButton);
    QCOMPARE(SectionChoice, QString("GramSel"));
    QVERIFY(menu->Panel1->isVisible());
    // 500 + 1500 ms makes 2000 ms since the click on Exit. The grammar choice at 500 ms cut off
    // exit.wav but did not stop the delay.
    h->clock.Advance(1500);
    QCOMPARE(AboutBox->Edit1->text(), QString("Exit")); // the delay ran on
    QCOMPARE(h->audio.Log(), QStringList({"stop choose.wav", "play exit.wav", "stop exit.wav", "play question.wav"}));
  }
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"

/*
 * Walks the set-up from the main menu to a practice screen or a test: question count, word list,
 * seconds per question, confirmation and the dialogs in between. Each test starts at a fresh menu
 * with an empty cue log and reads the results from the widgets, the log and shared settings such
 * as QuestionCount and SectionChoice. Dialogs run inside the click or key press that opens them,
 * so their handlers must be queued beforehand, in the order in which the dialogs appear. A
 * completed set-up releases the menu, after which the tests look for the screen that took its
 * place.
 */
#include "support/TestSupport.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Inform.h"
#include "menu/Inval.h"
#include "menu/Settings.h"
#include "menu/Timefm.h"
#include "shell/About.h"
#include "shell/Startup.h"
#include "vocabulary/Vocform.h"

#include <QPointer>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace lq;
using lqtest::FormsOf;

class TestSetup : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  // Built from h, so h has to stay declared above it.
  lqtest::TestScope scope{h};
  TBeginMenu* menu = nullptr;

  // Types at the end of whatever the box already holds; an empty text sends no key and leaves the
  // box as it was.
  void typeCount(const QString& text) {
    menu->Edit2->setFocus();
    QTest::keyClicks(menu->Edit2, text);
  }
  // Grammar chosen and the count accepted: the seconds panel is up.
  void toSeconds(const QString& section, const QString& count) {
    // Vocabulary has one step more than grammar: a word list must be picked, here with
    // RadioButton5, before the count box shows. A section other than "VocSel" is taken as grammar.
    if (section == "VocSel") {
      LQ_CLICK(menu->VocabButton);
      LQ_CLICK(menu->RadioButton5);
    } else {
      LQ_CLICK(menu->GrammarButton);
    }
    typeCount(count);
    LQ_CLICK(menu->BitBtn3);
    // The count has to be one the menu accepts, 1 to 50, or this fails. The failure leaves just
    // this helper, and the caller goes on.
    QVERIFY(menu->Panel2->isVisible());
  }
  // Also called from inside dialog handlers, to check the menu while a test's first notice stands
  // over it. A failure returns from this helper alone.
  void verifyIdle() {
    QVERIFY(menu->SelOption->isEnabled());
    QVERIFY(menu->Button3->isVisible());
    QVERIFY(!menu->GrammarButton->isChecked() && !menu->VocabButton->isChecked() &&
            !menu->TofelButton->isChecked() && !menu->ToeikButton->isChecked());
    QVERIFY(!menu->Panel1->isVisible() && !menu->Panel2->isVisible() && !menu->Panel3->isVisible());
    QVERIFY(menu->Label1->text().trimmed().isEmpty() && menu->Label3->text().isEmpty());
    // count mode restored for the next flow
    QVERIFY(menu->Edit2->isVisibleTo(menu->Panel1) && menu->BitBtn3->isVisibleTo(menu->Panel1) &&
            menu->BitBtn4->isVisibleTo(menu->Panel1));
    QVERIFY(!menu->Label8->isVisibleTo(menu->Panel1) && !menu->BitBtn1->isVisibleTo(menu->Panel1) &&
            !menu->BitBtn2->isVisibleTo(menu->Panel1));
  }
private slots:
  void init() {
    scope.Init();
    ResetSettings();
    StartUp();
    h->clock.Advance(10000);
    menu = FormsOf<TBeginMenu>().front();
    h->audio.Clear();
  }
  void cleanup() { scope.Cleanup(); }

  // The accepted range is 1 to 50 with both ends included, so 0 and 51 are the nearest rejected
  // values. What the box shows and what is accepted are separate columns, because the box cuts the
  // text before it is checked.
  void countEntries_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("accepted"); // 0 = rejected
    QTest::newRow("7") << "7" << "7" << 7;
    QTest::newRow("1") << "1" << "1" << 1;
    QTest::newRow("50") << "50" << "50" << 50;
    QTest::newRow("0") << "0" << "0" << 0;
    QTest::newRow("51") << "51" << "51" << 0;
    QTest::newRow("99") << "99" << "99" << 0;
    QTest::newRow("-5") << "-5" << "-5" << 0;
    QTest::newRow("empty") << "" << "" << 0;
    QTest::newRow("letter") << "a" << "a" << 0;
    // Blanks are not treated alike: one after the digit spoils the entry, one before it does not.
    QTest::newRow("5 and a blank") << "5 " << "5 " << 0;
    QTest::newRow("a blank and 5") << " 5" << " 5" << 5;
    QTest::newRow("plus 5") << "+5" << "+5" << 5;
    // A leading $ makes the entry hexadecimal, so $A counts as 10.
    QTest::newRow("dollar A") << "$A" << "$A" << 10;
    // The box takes two characters, so typing 123 leaves 12, which is then accepted as an ordinary
    // 12.
    QTest::newRow("no third character") << "123" << "12" << 12;
  }
  void countEntries() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, accepted);
    LQ_CLICK(menu->GrammarButton);
    h->audio.Clear();
    typeCount(typed);
    QCOMPARE(menu->Edit2->text(), shown);
    if (!accepted) {
      // Queued before the click below, since that click does not return until the notice is
      // closed. An accepted count queues no handler.
      h->OnModal([this](QWidget* w) {
        auto* notice = qobject_cast<TInvalidForm*>(w);
        QVERIFY(notice);
        QCOMPARE(h->beeps, std::vector<unsigned>({0x30})); // the beep comes first
        LQ_CLICK(notice->BitBtn1);
      });
    }
    LQ_CLICK(menu->BitBtn3);
    if (accepted) {
      QCOMPARE(int(QuestionCount), accepted);
      QVERIFY(menu->Panel2->isVisible());
      QCOMPARE(menu->Label3->text(), QString(" "));
      QCOMPARE(h->audio.Log(), QStringList({"stop question.wav", "play seconds.wav"}));
      QVERIFY(h->beeps.empty());
      QVERIFY(h->modalsSeen.isEmpty());
    } else {
      QCOMPARE(h->modalsSeen, QStringList({"InvalidForm"}));
      // A rejected entry leaves no count behind: after 51 the setting is 0, not 51 and not the
      // limit of 50.
      QCOMPARE(int(QuestionCount), 0);
      QVERIFY(menu->Edit2->text().isEmpty());
      QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(menu->Edit2));
      QVERIFY(menu->Panel1->isVisible() && !menu->Panel2->isVisible());
      // Pressing OK silences the question cue even when the entry is refused, and the cue is not
      // started again.
      QCOMPARE(h->audio.Log(), QStringList({"stop question.wav"}));
    }
  }

  // The time allotted, as the time dialog and both practice screens show it.
  void timeAllotted_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("minutesText");
    QTest::addColumn<QString>("secondsText");
    // Questions times seconds, split into minutes and seconds: 7 x 15 = 105 s gives 1 and 45, 25 x
    // 20 = 500 s gives 8 and 20. Both texts are padded with a blank to two characters, so 6 x 10 =
    // 60 s reads " 1" and " 0".
    const struct {
      int q, s;
      const char *m, *sec;
    } worked[] = {{1, 10, " 0", "10"}, {6, 10, " 1", " 0"},  {7, 15, " 1", "45"},
                  {25, 20, " 8", "20"}, {50, 15, "12", "30"}, {50, 20, "16", "40"}};
    // Each worked row is run for both sections, as the two lead to different screens that must
    // show the same time.
    for (const char* section : {"GramSel", "VocSel"})
      for (const auto& w : worked)
        QTest::addRow("%s %d x %d", section, w.q, w.s) << section << w.q << w.s << w.m << w.sec;
  }
  void timeAllotted() {
    QFETCH(QString, section);
    QFETCH(int, questions);
    QFETCH(int, seconds);
    QFETCH(QString, minutesText);
    QFETCH(QString, secondsText);
    toSeconds(section, QString::number(questions));
    QString inDialog;
    // First in the queue, so it meets the time dialog; the handler after it dismisses the
    // information dialog. The text has to be copied out here, while the dialog is still open.
    h->OnModal([&](QWidget* w) {
      auto* time = qobject_cast<TTimeForm*>(w);
      inDialog = time->Edit1->text() + "|" + time->Edit2->text();
      LQ_CLICK(time->BitBtn1);
    });
    h->OnModal([](QWidget* w) { lqtest::Dismiss(w); });
    // Set before the click because the menu goes away as a result of it. The guard turns null when
    // the menu is deleted, whereas the plain menu pointer would be left dangling and must not be
    // used after that.
    QPointer<TBeginMenu> guard(menu);
    LQ_CLICK(seconds == 10 ? menu->RadioButton1 : seconds == 15 ? menu->RadioButton2 : menu->RadioButton3);
    QCOMPARE(inDialog, minutesText + "|" + secondsText);
    // toInt skips the padding blank, so " 8" compares as 8.
    QCOMPARE(AllottedMinutes, double(minutesText.toInt()));
    QCOMPARE(AllottedSeconds, double(secondsText.toInt()));
    // The deletion of the menu is deferred, so the guard can be checked only after the posted
    // events have run.
    ProcessPostedEvents();
    QVERIFY(!guard); // the menu released itself
    // The two screens are separate classes with fields of the same names; these pointers let one
    // set of checks serve both.
    Form* shown = nullptr;
    QLineEdit *e1 = nullptr, *e2 = nullptr, *e3 = nullptr;
    if (section == "GramSel") {
      QCOMPARE(FormsOf<TGrammarSect>().size(), size_t(1));
      auto* g = FormsOf<TGrammarSect>().front();
      shown = g, e1 = g->Edit1, e2 = g->Edit2, e3 = g->Edit3;
    } else {
      QCOMPARE(FormsOf<TVocab>().size(), size_t(1));
      auto* v = FormsOf<TVocab>().front();
      shown = v, e1 = v->Edit1, e2 = v->Edit2, e3 = v->Edit3;
    }
    QVERIFY(shown->isVisible());
    QCOMPARE(e1->text(), minutesText);
    QCOMPARE(e2->text(), secondsText);
    QCOMPARE(e3->text(), QString::number(questions));
    QVERIFY(FormsOf<TBeginMenu>().empty());
  }

  void wordLists_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("edit8");
    QTest::addColumn<QString>("cue");
    QTest::newRow("antonyms") << true << "Antonyms" << "Ant" << "antexp.wav";
    QTest::newRow("synonyms") << false << "Synonyms" << "Syn" << "synexp.wav";
  }
  // Follows the vocabulary flow to its end, for 4 questions at 15 seconds. The handlers run in the
  // order queued: the first dismisses the time dialog, the second reads the information page.
  void wordLists() {
    QFETCH(bool, antonyms);
    QFETCH(QString, caption);
    QFETCH(QString, edit8);
    QFETCH(QString, cue);
    LQ_CLICK(menu->VocabButton);
    LQ_CLICK(antonyms ? menu->RadioButton5 : menu->RadioButton6);
    QCOMPARE(WordListChoice, edit8);
    QVERIFY(!menu->Panel3->isVisible() && menu->Panel1->isVisible());
    QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(menu->Edit2));
    typeCount("4");
    LQ_CLICK(menu->BitBtn3);
    QString page;
    h->OnModal([](QWidget* w) { lqtest::Dismiss(w); });
    h->OnModal([&](QWidget* w) {
      auto* info = qobject_cast<TInformation*>(w);
      // Condenses the page into one string, such as "vocabulary 4 D=Rough antonym". The D part
      // comes from Label13 if that shows and from Label28 otherwise. Label29 is added only when
      // visible, so the expected strings, which end after D, also prove it hidden.
      page = QString("%1 %2 D=%3")
                 .arg(info->Panel2->isVisible() ? "vocabulary" : "grammar")
                 .arg(info->Edit2->text())
                 .arg(info->Label13->isVisible() ? info->Label13->text() : info->Label28->text());
      if (info->Label29->isVisible())
        page += " " + info->Label29->text();
      // Time passes while the dialog is open, so that the stop of the instruction gets a time
      // stamp 800 ms after its start.
      h->clock.Advance(800);
      LQ_CLICK(info->BitBtn1);
    });
    LQ_CLICK(menu->RadioButton2);
    QCOMPARE(page, antonyms ? QString("vocabulary 4 D=Rough antonym") : QString("vocabulary 4 D=Mild"));
    auto* vocab = FormsOf<TVocab>().front();
    QCOMPARE(vocab->windowTitle(), caption);
    QCOMPARE(vocab->Edit8->text(), edit8);
    // every cue of the flow, in order; the instruction cut off by OK
    QCOMPARE(h->audio.Log(), QStringList({"stop choose.wav", "play ant_syn.wav", "stop ant_syn.wav",
                                          "play question.wav", "stop question.wav", "play seconds.wav",
                                          "stop seconds.wav", "play " + cue, "stop " + cue}));
    const auto& last = h->audio.events.back();
    QCOMPARE(last.player, QString("TInformation"));
    // The log ends with the play and the stop of the instruction, so the last entry but one is its
    // start.
    QCOMPARE(last.at, h->audio.events[h->audio.events.size() - 2].at + 800);
  }

  // The grammar counterpart of the word list flow: no word list cue, and a different instruction.
  // With 10 questions at 15 seconds the time is 150 s, shown as " 2" and "30".
  void grammarFlowCues() {
    toSeconds("GramSel", "10");
    h->OnModal([](QWidget* w) { lqtest::Dismiss(w); });
    h->OnModal([](QWidget* w) { lqtest::Dismiss(w); });
    LQ_CLICK(menu->RadioButton2);
    QCOMPARE(h->audio.Log(), QStringList({"stop choose.wav", "play question.wav", "stop question.wav",
                                          "play seconds.wav", "stop seconds.wav", "play graminfo.wav",
                                          "stop graminfo.wav"}));
    QCOMPARE(h->modalsSeen, QStringList({"TimeForm", "Information"}));
    QCOMPARE(FormsOf<TGrammarSect>().front()->Edit1->text(), QString(" 2"));
    QCOMPARE(FormsOf<TGrammarSect>().front()->Edit2->text(), QString("30"));
  }

  // What Enter and Escape do in each set-up state.
  void keys_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::newRow("count: Enter is OK") << "count" << int(Qt::Key_Return) << "seconds";
    QTest::newRow("count: Escape is Cancel") << "count" << int(Qt::Key_Escape) << "idle";
    QTest::newRow("seconds: Enter validates again") << "seconds" << int(Qt::Key_Return) << "seconds";
    QTest::newRow("seconds: Escape is Cancel") << "seconds" << int(Qt::Key_Escape) << "idle";
    QTest::newRow("word list: Enter does nothing") << "words" << int(Qt::Key_Return) << "words";
    QTest::newRow("word list: Escape does nothing") << "words" << int(Qt::Key_Escape) << "words";
    QTest::newRow("confirmation: Enter is OK") << "confirm" << int(Qt::Key_Return) << "test";
    QTest::newRow("confirmation: Escape is Cancel") << "confirm" << int(Qt::Key_Escape) << "idle";
  }
  void keys() {
    QFETCH(QString, state);
    QFETCH(int, key);
    QFETCH(QString, after);
    if (state == "count") {
      LQ_CLICK(menu->GrammarButton);
      typeCount("8");
    } else if (state == "seconds") {
      toSeconds("GramSel", "8");
    } else if (state == "words") {
      LQ_CLICK(menu->VocabButton);
    } else {
      LQ_CLICK(menu->TofelButton);
    }
    // Drops the cues of the way here, so the checks below see just those caused by the key.
    h->audio.Clear();
    if (after == "test") {
      // OK: the idle look, then the test's first notice over it.
      h->ExpectModal("SectionForm", [this](QWidget* w) {
        verifyIdle();
        lqtest::Dismiss(w);
      });
      h->ExpectModal("TimeForm");
      h->ExpectModal("Information");
      // The whole chain of three dialogs runs inside this key press, which is why they are
      // announced before it.
      lqtest::Key(menu, Qt::Key(key));
      LQ_MODALS_AS_EXPECTED(*h);
      // Without this return the key would be sent a second time, to a menu that has already given
      // way to the test.
      return;
    }
    lqtest::Key(menu, Qt::Key(key));
    if (after == "idle") {
      verifyIdle();
    } else if (after == "seconds") {
      // Panel1 stays visible underneath while Panel2 covers it, so both must report visible in the
      // seconds state.
      QVERIFY(menu->Panel2->isVisible() && menu->Panel1->isVisible());
      QCOMPARE(int(QuestionCount), 8);
      // The replayed cue is the sign that Enter did something: it checked the count of 8 again and
      // entered the same state anew.
      QCOMPARE(h->audio.Log().last(), QString("play seconds.wav"));
    } else {
      QVERIFY(menu->Panel3->isVisible() && !menu->Panel1->isVisible());
      QVERIFY(h->audio.events.empty());
      QVERIFY(!menu->Timer1.Enabled()); // not "Exit" either
    }
  }

  // Cancel empties the count box but does not undo the choice of section; SectionChoice changes
  // with the next option picked.
  void cancelKeepsTheSectionAndTheFlowStartsAnew() {
    LQ_CLICK(menu->GrammarButton);
    typeCount("12");
    LQ_CLICK(menu->BitBtn4);
    verifyIdle();
    QCOMPARE(SectionChoice, QString("GramSel"));
    QVERIFY(menu->Edit2->text().isEmpty());
    LQ_CLICK(menu->VocabButton);
    QCOMPARE(SectionChoice, QString("VocSel"));
    QVERIFY(menu->Panel3->isVisible());
  }

  void testConfirmation_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("button");
    QTest::newRow("TOEFL OK") << "TofelButton" << "BitBtn1";
    QTest::newRow("TOEFL Cancel") << "TofelButton" << "BitBtn2";
    QTest::newRow("TOEIC OK") << "ToeikButton" << "BitBtn1";
    QTest::newRow("TOEIC Cancel") << "ToeikButton" << "BitBtn2";
  }
  void testConfirmation() {
    QFETCH(QString, option);
    QFETCH(QString, button);
    LQ_CLICK(menu->findChild<QAbstractButton*>(option));
    h->audio.Clear();
    if (button == "BitBtn1") {
      // OK: the menu takes its idle look, silent, and then the test begins
      // with its first section's notice over it.
      bool idleFirst = false;
      // idleFirst is set inside the handler, so it stays false if the notice never comes up.
      h->ExpectModal("SectionForm", [&](QWidget* w) {
        verifyIdle();
        const auto screens = FormsOf<TGrammarSect>();
        // A failing check inside verifyIdle does not stop this handler, so the failure is asked
        // for explicitly. A grammar screen may already exist at this point, but none may be
        // visible.
        idleFirst = !QTest::currentTestFailed() && h->audio.events.empty() &&
                    std::none_of(screens.begin(), screens.end(), [](Form* f) { return f->isVisible(); });
        lqtest::Dismiss(w);
      });
      h->ExpectModal("TimeForm");
      h->ExpectModal("Information");
      QPointer<TBeginMenu> gone(menu);
      LQ_CLICK(menu->BitBtn1);
      LQ_MODALS_AS_EXPECTED(*h);
      QVERIFY(idleFirst);
      // Lets the deferred deletion of the menu happen before the guard is read.
      ProcessPostedEvents();
      QVERIFY(!gone); // the menu gives way to the test, as to a run
      QCOMPARE(FormsOf<TGrammarSect>().size(), size_t(1));
      QVERIFY(FormsOf<TGrammarSect>().front()->isVisible());
      return;
    }
    // For Cancel: none of the test's dialogs is expected, and no practice screen may exist
    // afterwards.
    LQ_CLICK(menu->findChild<QAbstractButton*>(button));
    verifyIdle();
    QVERIFY(h->audio.events.empty()); // nothing starts
    QVERIFY(FormsOf<TGrammarSect>().empty() && FormsOf<TVocab>().empty());
    // the next flow finds its count controls and can take two digits
    LQ_CLICK(menu->GrammarButton);
    // The confirmation uses the same Panel1, so this shows that its count controls came back and
    // that the box still holds two characters.
    typeCount("12");
    QCOMPARE(menu->Edit2->text(), QString("12"));
    LQ_CLICK(menu->BitBtn3);
    QCOMPARE(int(QuestionCount), 12);
  }

  // Digits typed while the seconds panel shows never reach the count box it
  // covers, neither where the focus is nor at the box itself: the run is the
  // one entered. Return still re-checks the count and plays the cue again.
  void digitsTypedInTheSecondsPanelLeaveTheCount_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("atTheBox");
    QTest::newRow("2 at the focus") << "2" << false;
    QTest::newRow("15 at the focus") << "15" << false;
    QTest::newRow("0 at the box") << "0" << true;
    QTest::newRow("51 at the box") << "51" << true;
    QTest::newRow("letter at the box") << "x" << true;
    // Two backspaces would empty a box holding "5" and still have one to spare.
    QTest::newRow("backspace at the box") << "\b\b" << true;
  }
  void digitsTypedInTheSecondsPanelLeaveTheCount() {
    QFETCH(QString, typed);
    QFETCH(bool, atTheBox);
    LQ_CLICK(menu->GrammarButton);
    typeCount("5");
    lqtest::Key(menu, Qt::Key_Return);
    QVERIFY(menu->Panel2->isVisible());
    QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(menu->RadioButton1));
    // Keys sent straight to Edit2 reach it whatever has the focus, so these rows test the box
    // itself, not just where the focus was put.
    QWidget* target = atTheBox ? static_cast<QWidget*>(menu->Edit2) : menu->focusWidget();
    // Sent one character at a time because a backspace needs its own key code, while the others go
    // as text.
    for (QChar c : typed)
      if (c == '\b')
        QTest::keyClick(target, Qt::Key_Backspace);
      else
        QTest::keyClicks(target, QString(c));
    QCOMPARE(menu->Edit2->text(), QString("5"));
    h->audio.Clear();
    // Had the box been emptied or changed to an invalid count, this second check would bring up
    // the notice.
    lqtest::Key(menu, Qt::Key_Return);
    QVERIFY(h->modalsSeen.isEmpty()); // no "Invalid Entry"
    QVERIFY(menu->Panel2->isVisible());
    QCOMPARE(h->audio.Log(), QStringList({"stop seconds.wav", "play seconds.wav"}));
    QString time;
    h->ExpectModal("TimeForm", [&time](QWidget* w) {
      auto* t = static_cast<TTimeForm*>(w);
      time = t->Edit1->text() + ":" + t->Edit2->text();
      lqtest::Dismiss(w);
    });
    h->ExpectModal("Information");
    // Space presses the focused radio button, giving 5 x 10 = 50 s, or " 0:50". Had the typed 0
    // reached the box, 50 questions would have given 500 s, or " 8:20".
    QTest::keyClick(menu->focusWidget(), Qt::Key_Space); // "10 Seconds"
    ProcessPostedEvents();
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(int(QuestionCount), 5);
    QCOMPARE(time, QString(" 0:50"));
  }

  // Tab in the seconds panel stays among what shows: the covered count box
  // and its buttons are passed by.
  void tabPassesTheCoveredCountPanel() {
    LQ_CLICK(menu->GrammarButton);
    typeCount("5");
    lqtest::Key(menu, Qt::Key_Return);
    // Holds where the focus is after each Tab, not before the first, so RadioButton1, where the
    // panel starts, gets in only if it has the focus after a press.
    QSet<QWidget*> reached;
    for (int i = 0; i < 12; ++i) {
      lqtest::Key(menu, Qt::Key_Tab);
      reached << menu->focusWidget();
    }
    QVERIFY(reached.contains(menu->RadioButton1));
    // The list type is spelled out because the box and the buttons have different pointer types,
    // from which no common type can be deduced.
    for (QWidget* covered : std::initializer_list<QWidget*>{menu->Edit2, menu->BitBtn3, menu->BitBtn4})
      QVERIFY2(!reached.contains(covered), qPrintable(covered->objectName() + " took the focus"));
  }
};

// The class is defined in this source file, so its moc output is included below, where the full
// definition is known.
QTEST_MAIN(TestSetup)
#include "tst_setup.moc"

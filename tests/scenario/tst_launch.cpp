// From start-up through the menu to a launched practice screen, as a learner
// goes: clicks and keys only, every dialog answered inside its modal loop.
#include "support/TestSupport.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Inform.h"
#include "menu/Settings.h"
#include "menu/Timefm.h"
#include "shell/About.h"
#include "shell/Mainproj.h"
#include "shell/Startup.h"
#include "vocabulary/Vocform.h"

#include <QTest>

#include <memory>

using namespace lq;
using lqtest::FormsOf;

// There is no init slot here: the harness is made in reachMenu, so each test must call that before
// it touches h.
class TestLaunch : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};

  // Starts the program afresh with default settings and goes through the welcome screen to the
  // menu. The harness comes before StartUp, so that start-up already runs on the manual clock.
  TBeginMenu* reachMenu() {
    h = std::make_unique<lqtest::Harness>();
    ResetSettings();
    StartUp();
    h->clock.Advance(5000 + 1200);
    TForm1* welcome = FormsOf<TForm1>().front();
    // Clicks near the bottom left corner of the welcome screen. The menu is looked up only after
    // the posted events have been handled.
    QTest::mouseClick(welcome, Qt::LeftButton, {}, QPoint(3, welcome->height() - 3)); // impatient
    ProcessPostedEvents();
    return FormsOf<TBeginMenu>().front();
  }
  // Queues one handler for each of the two dialogs, in the order they open. Call it before the
  // click that opens them, and keep the list alive until both are answered.
  void answerDialogs(QStringList* seen) {
    h->OnModal([this, seen](QWidget* w) {
      auto* time = qobject_cast<TTimeForm*>(w);
      *seen << "time " + time->Edit1->text() + ":" + time->Edit2->text();
      h->clock.Advance(3000); // reading
      lqtest::Key(time, Qt::Key_Return);
    });
    h->OnModal([this, seen](QWidget* w) {
      auto* info = qobject_cast<TInformation*>(w);
      *seen << QString("info %1").arg(info->Panel1->isVisible() ? info->Edit1->text() : info->Edit2->text());
      h->clock.Advance(4000);
      LQ_CLICK(info->BitBtn1);
    });
  }

private slots:
  void cleanup() { scope.Cleanup(); }

  void toTheGrammarScreen() {
    TBeginMenu* menu = reachMenu();
    LQ_CLICK(menu->GrammarButton);
    QTest::keyClicks(menu->Edit2, "10");
    lqtest::Key(menu, Qt::Key_Return);
    QStringList seen;
    answerDialogs(&seen);
    LQ_CLICK(menu->RadioButton2);
    // Ten questions in 2:30 are 150 seconds, or 15 each. The minutes are padded to two characters,
    // hence the two spaces after "time".
    QCOMPARE(seen, QStringList({"time  2:30", "info 10"}));
    ProcessPostedEvents();
    QVERIFY(FormsOf<TBeginMenu>().empty());
    auto* grammar = FormsOf<TGrammarSect>().front();
    QVERIFY(grammar->isVisible());
    QCOMPARE(grammar->windowTitle(), QString("Grammar and Reading Test"));
    QCOMPARE(grammar->Edit1->text() + ":" + grammar->Edit2->text() + " " + grammar->Edit3->text(),
             QString(" 2:30 10"));
    // the earlier screens stay beneath
    QVERIFY(AboutBox->isVisible() && FormsOf<TForm1>().front()->isVisible());
    // Each cue is stopped before the next one starts, and the last is stopped too, so nothing is
    // playing once the practice screen is up.
    QCOMPARE(h->audio.Log(), QStringList({"play welcome.wav", "stop welcome.wav", "play choose.wav",
                                          "stop choose.wav", "play question.wav", "stop question.wav",
                                          "play seconds.wav", "stop seconds.wav", "play graminfo.wav",
                                          "stop graminfo.wav"}));
  }

  void toTheVocabularyScreen() {
    TBeginMenu* menu = reachMenu();
    LQ_CLICK(menu->VocabButton);
    // Picks the synonyms list, as the window title below confirms, before the count is typed.
    LQ_CLICK(menu->RadioButton6);
    QTest::keyClicks(menu->Edit2, "25");
    LQ_CLICK(menu->BitBtn3);
    QStringList seen;
    answerDialogs(&seen);
    LQ_CLICK(menu->RadioButton3);
    // 25 questions in 8:20 are 500 seconds, or 20 each.
    QCOMPARE(seen, QStringList({"time  8:20", "info 25"}));
    ProcessPostedEvents();
    QVERIFY(FormsOf<TBeginMenu>().empty());
    auto* vocab = FormsOf<TVocab>().front();
    QVERIFY(vocab->isVisible());
    QCOMPARE(vocab->windowTitle(), QString("Synonyms"));
    QCOMPARE(vocab->Edit8->text(), QString("Syn"));
    QCOMPARE(vocab->Edit1->text() + ":" + vocab->Edit2->text() + " " + vocab->Edit3->text(), QString(" 8:20 25"));
    // Only the last two entries are compared, which leaves the cues of the earlier steps to the
    // grammar test.
    QCOMPARE(h->audio.Log().mid(h->audio.Log().size() - 2), QStringList({"play synexp.wav", "stop synexp.wav"}));
  }
};

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"

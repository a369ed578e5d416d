/*
 * Takes the program's screens from start to quit on a clock the tests move by hand. StartUp shows
 * the title window; the welcome screen follows after five seconds and the menu after five more.
 * The menu's exit button leads back to the title window, whose timer then ends the program. A
 * harness has to exist before StartUp, since times, sounds and quits are read back from it.
 */
#include "shell/About.h"
#include "shell/Mainproj.h"
#include "shell/Startup.h"
#include "support/TestSupport.h"
#include "menu/Begmenu.h"
#include "menu/Settings.h"

#include <QScreen>
#include <QTest>

#include <memory>

using namespace lq;
using lqtest::FormsOf;

// The harness is made inside a test, not in an init slot, because tests differ in what it is
// given: cue files, no cue files, or no sound device.
class TestStartup : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  // Built from h, so it must stay declared after it: members are initialised in that order.
  lqtest::TestScope scope{h};

  // Start-up at clock time 0.
  void start(bool withCues = true) {
    h = std::make_unique<lqtest::Harness>(withCues);
    ResetSettings();
    StartUp();
    ProcessPostedEvents();
  }
  // Call with the clock at 0: 5000 ms of title and 5000 ms of welcome bring the menu up at 10000.
  // Gives null unless exactly one menu exists, so a doubled menu fails as a missing one does.
  TBeginMenu* menuAfterWelcome() {
    h->clock.Advance(10000);
    const auto menus = FormsOf<TBeginMenu>();
    return menus.size() == 1 ? menus.front() : nullptr;
  }
  // One line for each sound event, time first, as in "5000 TForm1 play welcome.wav".
  QStringList timedLog() const {
    QStringList out;
    for (const auto& e : h->audio.events)
      out << QString("%1 %2 %3 %4").arg(e.at).arg(e.player, e.action, e.file);
    return out;
  }

private slots:
  void cleanup() { scope.Cleanup(); }

  void theScreensFollowEachOtherWithoutInput() {
    start();
    QVERIFY(AboutBox);
    QVERIFY(AboutBox->isVisible());
    QCOMPARE(AboutBox->windowTitle(), QString("Lexiquant"));
    QCOMPARE(AboutBox->accessibleName(), QString("Lexiquant: title"));
    QCOMPARE(AboutBox->ProductName->text(), QString("Lexiquant"));
    QCOMPARE(AboutBox->Version->text(), QString("Version: 1.0"));
    QVERIFY(!AboutBox->Edit1->isVisible());
    QCOMPARE(AboutBox->Edit1->text(), QString("Edit1"));

    // Stopping 1 ms short and then stepping 1 ms pins the change of screen to 5000 exactly; a
    // single step of 5000 would also pass if it came early.
    h->clock.Advance(4999);
    QVERIFY(FormsOf<TForm1>().empty());
    h->clock.Advance(1);
    QCOMPARE(FormsOf<TForm1>().size(), size_t(1));
    TForm1* welcome = FormsOf<TForm1>().front();
    QVERIFY(welcome->isVisible());
    QVERIFY(!AboutBox->Timer1.Enabled()); // one welcome screen only

    h->clock.Advance(4999);
    QVERIFY(FormsOf<TBeginMenu>().empty());
    h->clock.Advance(1);
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    QVERIFY(FormsOf<TBeginMenu>().front()->isVisible());

    // Nothing more happens by itself; earlier screens stay beneath.
    h->clock.Advance(60000);
    QCOMPARE(FormsOf<TForm1>().size(), size_t(1));
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    QVERIFY(AboutBox && AboutBox->isVisible() && welcome->isVisible());
    QVERIFY(!welcome->Timer1.Running() && !welcome->Timer2.Running());
    QCOMPARE(timedLog(), QStringList({"5000 TForm1 play welcome.wav", "10000 TForm1 stop welcome.wav",
                                      "10000 TBeginMenu play choose.wav"}));
    QVERIFY(h->quits.empty());
    QVERIFY(h->modalsSeen.isEmpty());
    // every screen fills the display, with or without a window manager
    for (Form* f : std::initializer_list<Form*>{AboutBox, welcome, FormsOf<TBeginMenu>().front()})
      QCOMPARE(f->geometry(), f->screen()->geometry());
  }

  void exitEndsTheProgramSevenSecondsLater() {
    start();
    TBeginMenu* menu = menuAfterWelcome();
    QVERIFY(menu);
    LQ_CLICK(menu->Button3);
    QCOMPARE(h->audio.Log().last(), QString("play exit.wav"));
    // The click was at 10000, so this stops at 11999; the title window takes its "Exit" text at
    // 12000.
    h->clock.Advance(1999);
    QCOMPARE(AboutBox->Edit1->text(), QString("Edit1"));
    h->clock.Advance(1);
    QCOMPARE(AboutBox->Edit1->text(), QString("Exit"));
    // The title window's timer, switched off once the welcome screen was up, runs again to time
    // the last five seconds.
    QVERIFY(AboutBox->Timer1.Running());
    QVERIFY(!menu->Timer1.Enabled());
    QVERIFY(AboutBox->isVisible());
    // the same picture, name and version as at start
    QCOMPARE(AboutBox->ProgramIcon->Resource(), QString(":/assets/skyline.svg"));
    QCOMPARE(AboutBox->ProductName->text(), QString("Lexiquant"));
    h->clock.Advance(4999);
    QVERIFY(h->quits.empty());
    h->clock.Advance(1);
    // Clicked at 10000, "Exit" at 12000, quit 5000 later at 17000.
    QCOMPARE(h->quits, std::vector<qint64>({10000 + 7000}));
    QVERIFY(!AboutBox); // released in its quit step
    QVERIFY(!h->audio.Log().contains("stop exit.wav")); // the goodbye plays on
    h->clock.Advance(20000);
    QCOMPARE(h->quits.size(), size_t(1));
  }

  void exitTwiceWithinTheDelay() {
    start();
    TBeginMenu* menu = menuAfterWelcome();
    LQ_CLICK(menu->Button3);
    h->clock.Advance(1500);
    LQ_CLICK(menu->Button3);
    // Skips the three entries logged before the first click: welcome played, welcome stopped,
    // choose played.
    QCOMPARE(h->audio.Log().mid(3),
             QStringList({"stop choose.wav", "play exit.wav", "stop exit.wav", "play exit.wav"}));
    // The second click came at 11500, so this reaches 12000, two seconds after the first. A
    // restarted delay would run to 13500 and move the quit to 18500.
    h->clock.Advance(500); // the delay was not restarted
    QCOMPARE(AboutBox->Edit1->text(), QString("Exit"));
    h->clock.Advance(5000);
    QCOMPARE(h->quits, std::vector<qint64>({10000 + 7000}));
  }

  void withoutCueFilesEverythingRunsSilently() {
    start(false);
    TBeginMenu* menu = menuAfterWelcome();
    QVERIFY(menu);
    LQ_CLICK(menu->Button3);
    h->clock.Advance(7000);
    QCOMPARE(h->quits.size(), size_t(1));
    QVERIFY(h->audio.events.empty());
    QVERIFY(h->modalsSeen.isEmpty());
  }

  void withoutASoundDeviceEverythingRunsSilently() {
    h = std::make_unique<lqtest::Harness>();
    // Set before StartUp, so that the device is already missing when the first cue is due.
    h->audio.deviceMissing = true;
    ResetSettings();
    StartUp();
    TBeginMenu* menu = menuAfterWelcome();
    QVERIFY(menu);
    LQ_CLICK(menu->GrammarButton);
    QVERIFY(menu->Panel1->isVisible());
    QVERIFY(h->audio.events.empty());
    QVERIFY(h->modalsSeen.isEmpty());
  }

  // Last: it sets the application up as the program does.
  void everyWindowTakesTheProgramIconAtTheWindowSystemsSizes() {
    start();
    // The icon belongs to the application, not to a harness, and outlives the test that sets it;
    // this check needs InitApplication not to have run before.
    QVERIFY(QApplication::windowIcon().isNull());
    InitApplication(*qApp);
    FinishEarlyWork();
    ProcessPostedEvents();
    const QIcon icon = QApplication::windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>({{16, 16}, {32, 32}, {64, 64}, {128, 128}}));
    const QImage large = icon.pixmap(128).toImage();
    QCOMPARE(large.pixelColor(64, 64).alpha(), 255); // drawn, not an empty page
    // Equal cache keys mean the very same icon, not one that looks alike. The title window was up
    // before the icon was set; the welcome screen below is made afterwards.
    QCOMPARE(AboutBox->windowIcon().cacheKey(), icon.cacheKey());
    h->clock.Advance(5000);
    const auto welcome = FormsOf<TForm1>();
    QCOMPARE(welcome.size(), size_t(1));
    QCOMPARE(welcome.front()->windowIcon().cacheKey(), icon.cacheKey());
  }
};

// Qt Test runs the slots in the order they are declared, which is what keeps the icon test last.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

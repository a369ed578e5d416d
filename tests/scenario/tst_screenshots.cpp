// Renders every screen state the start-up and the menu reach, at the design
// size and full HD, to screenshots/NAME.png in the build directory.
#include "support/TestSupport.h"
#include "shell/About.h"
#include "shell/Mainproj.h"
#include "shell/Startup.h"
#include "menu/Begmenu.h"
#include "menu/Settings.h"

#include <QImage>
#include <QTest>

#include <memory>

using namespace lq;
using lqtest::FormsOf;

// Drives the start-up and the menu into their screen states and saves a picture of each at two
// sizes, failing when one looks blank. init() runs StartUp() before each test, so the start-up
// test only has to advance the harness clock from the title to the welcome form to the menu,
// shooting each one before moving on. The menu tests build a separate menu through freshMenu() and
// click or type their way to a panel. They all end in shoot(), whose name argument becomes the
// start of the file name.
class TestScreenshots : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};

  // Saves `f` at both sizes and checks the picture is not blank.
  void shoot(Form* f, const QString& name) {
    for (const QSize size : {QSize(640, 480), QSize(1920, 1080)}) {
      f->resize(size);
      ProcessPostedEvents();
      const QString file = QString("%1_%2x%3").arg(name).arg(size.width()).arg(size.height());
      QVERIFY(lqtest::Screenshot(f, file));
      const QImage img = f->grab().toImage();
      // grab() returns device pixels, so this equality holds at a device pixel ratio of 1.
      QCOMPARE(img.size(), size);
      QVERIFY2(lqtest::DistinctColours(img) > 20, qPrintable(file + " looks empty"));
    }
  }

  TBeginMenu* freshMenu() {
    auto* m = new TBeginMenu;
    ProcessPostedEvents();
    return m;
  }

private slots:
  void init() {
    scope.Init();
    ResetSettings();
    StartUp();
    ProcessPostedEvents();
  }
  void cleanup() { scope.Cleanup(); }

  void startUpScreens() {
    shoot(AboutBox, "title");
    h->clock.Advance(5000 + 2000);
    shoot(FormsOf<TForm1>().front(), "welcome");
    h->clock.Advance(3000);
    shoot(FormsOf<TBeginMenu>().front(), "menu_idle");
  }

  void menuPanels_data() {
    // The option is the button's object name for findChild(). The row's tag names the picture, so
    // two rows with one tag would share a file name.
    QTest::addColumn<QString>("option");
    QTest::newRow("menu_grammar_count") << "GrammarButton";
    QTest::newRow("menu_vocabulary_list") << "VocabButton";
    QTest::newRow("menu_toefl_confirm") << "TofelButton";
    QTest::newRow("menu_toeic_confirm") << "ToeikButton";
  }
  void menuPanels() {
    QFETCH(QString, option);
    TBeginMenu* m = freshMenu();
    LQ_CLICK(m->findChild<QAbstractButton*>(option));
    shoot(m, QTest::currentDataTag());
  }

  void secondsPanel() {
    TBeginMenu* m = freshMenu();
    LQ_CLICK(m->GrammarButton);
    QTest::keyClicks(m->Edit2, "10");
    LQ_CLICK(m->BitBtn3);
    QVERIFY(m->Panel2->isVisible());
    shoot(m, "menu_seconds");
  }

  void countAfterTheWordList() {
    TBeginMenu* m = freshMenu();
    LQ_CLICK(m->VocabButton);
    LQ_CLICK(m->RadioButton5);
    QTest::keyClicks(m->Edit2, "25");
    shoot(m, "menu_vocabulary_count");
  }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"

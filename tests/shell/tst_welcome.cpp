/*
 * Checks the welcome screen: its layout, the letters and stars that appear every 200 ms, and the
 * two ways on to the menu, a click or the five-second timer. Before each test, init brings up a
 * fresh screen and leaves the clock at the moment it appears, so the tests count their times from
 * there. What has appeared is read from the visibility of the numbered labels and images.
 */
#include "shell/About.h"
#include "shell/Mainproj.h"
#include "shell/Startup.h"
#include "support/TestSupport.h"
#include "menu/Begmenu.h"
#include "menu/Settings.h"

#include <QTest>

#include <memory>

using namespace lq;
using lqtest::FormsOf;

namespace {
// The star groups in the order they appear.
const QList<QList<int>> kGroups = {{2, 5, 13, 16}, {3, 6, 14, 17}, {4, 7, 15, 18}, {8, 10, 12, 19}, {9, 11}};

// Gives the numbers in ascending order. Image1 is the skyline, not a star, so the count starts at
// 2.
QList<int> shownStars(TForm1* f) {
  QList<int> out;
  for (int i = 2; i <= 19; ++i)
    if (f->ImageN(i)->isVisible())
      out << i;
  return out;
}
// Both ends are included. Hidden letters are skipped without a mark: labels 3 and 5 alone would
// give "WL", so comparing with "WE" also checks the order of appearance.
QString shownLetters(TForm1* f, int from, int to) {
  QString out;
  for (int i = from; i <= to; ++i)
    if (f->LabelN(i)->isVisible())
      out += f->LabelN(i)->text();
  return out;
}
} // namespace

class TestWelcome : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  // Takes h, so h must be declared before it.
  lqtest::TestScope scope{h};
  TForm1* welcome = nullptr;

private slots:
  // Each test starts with the welcome screen just shown, at clock time 5000.
  void init() {
    // Has to come first: h is empty until then, and the clock below is reached through it.
    scope.Init();
    ResetSettings();
    StartUp();
    h->clock.Advance(5000);
    QCOMPARE(FormsOf<TForm1>().size(), size_t(1));
    welcome = FormsOf<TForm1>().front();
  }
  void cleanup() { scope.Cleanup(); }

  void theLayout() {
    QCOMPARE(welcome->windowTitle(), QString("Lexiquant"));
    QCOMPARE(welcome->accessibleName(), QString("Lexiquant: welcome"));
    QCOMPARE(welcome->palette().color(QPalette::Window), QColor(Qt::black));
    // The texts are read whether shown or not; at this moment the letters are still hidden.
    QString word, name;
    for (int i = 3; i <= 9; ++i)
      word += welcome->LabelN(i)->text();
    for (int i = 10; i <= 18; ++i)
      name += welcome->LabelN(i)->text();
    QCOMPARE(word, QString("WELCOME"));
    QCOMPARE(name, QString("LEXIQUANT"));
    QCOMPARE(welcome->Image1->Resource(), QString(":/assets/skyline.svg"));
    for (int i = 2; i <= 11; ++i)
      QCOMPARE(welcome->ImageN(i)->Resource(), QString(":/assets/star_a.svg"));
    for (int i = 12; i <= 19; ++i)
      QCOMPARE(welcome->ImageN(i)->Resource(), QString(":/assets/star_b.svg"));
    // the gap in the name column splits it into two words
    const int step = welcome->LabelN(14)->y() - welcome->LabelN(13)->y();
    QVERIFY(step > 1.5 * (welcome->LabelN(13)->y() - welcome->LabelN(12)->y()));
  }

  // One tick is 200 ms. The five star groups are complete after 5 ticks, the seven letters of
  // WELCOME after 7 and the nine of LEXIQUANT after 9. The last row, 24 ticks, stays just short of
  // the hand-over at 5000 ms.
  void eachTickSpellsALetterOfEachWordAndShowsAStarGroup_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("groups");
    QTest::newRow("at activation") << 0 << "" << "" << 0;
    QTest::newRow("200 ms") << 1 << "W" << "L" << 1;
    QTest::newRow("400 ms") << 2 << "WE" << "LE" << 2;
    QTest::newRow("600 ms") << 3 << "WEL" << "LEX" << 3;
    QTest::newRow("800 ms") << 4 << "WELC" << "LEXI" << 4;
    QTest::newRow("1000 ms") << 5 << "WELCO" << "LEXIQ" << 5;
    QTest::newRow("1400 ms") << 7 << "WELCOME" << "LEXIQUA" << 5;
    QTest::newRow("1800 ms") << 9 << "WELCOME" << "LEXIQUANT" << 5;
    QTest::newRow("4800 ms") << 24 << "WELCOME" << "LEXIQUANT" << 5;
  }
  void eachTickSpellsALetterOfEachWordAndShowsAStarGroup() {
    QFETCH(int, ticks);
    QFETCH(QString, word);
    QFETCH(QString, name);
    QFETCH(int, groups);
    h->clock.Advance(200 * ticks);
    QCOMPARE(shownLetters(welcome, 3, 9), word);
    QCOMPARE(shownLetters(welcome, 10, 18), name);
    QList<int> expected;
    for (int g = 0; g < groups; ++g)
      expected += kGroups[g];
    // The groups are joined in order of appearance, while shownStars counts upwards. Two groups
    // give 2, 5, 13, 16, 3, 6, 14, 17, which must become 2, 3, 5, 6, 13, 14, 16, 17.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(shownStars(welcome), expected);
    QCOMPARE(h->audio.Log(), QStringList({"play welcome.wav"}));
  }

  void aHandOverInTheFirstSecondLeavesTheRestHidden() {
    h->clock.Advance(400);
    QTest::mouseClick(welcome, Qt::LeftButton, {}, QPoint(2, welcome->height() - 3)); // bare background
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    h->clock.Advance(20000);
    // Two ticks had passed at the click: two groups of four stars and two letters. Twenty seconds
    // on there are no more, so the click stopped the ticking as well.
    QCOMPARE(shownStars(welcome).size(), 8);
    QCOMPARE(shownLetters(welcome, 3, 9), QString("WE"));
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1)); // the 5-s timer is off too
    QCOMPARE(h->audio.Log(), QStringList({"play welcome.wav", "stop welcome.wav", "play choose.wav"}));
  }

  void clicks_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("handsOver");
    QTest::newRow("background") << "background" << true;
    QTest::newRow("skyline") << "Image1" << true;
    QTest::newRow("letter") << "Label3" << false;
    QTest::newRow("name letter") << "Label14" << false;
    // A star takes the click itself, even where the skyline beneath would have handed over.
    QTest::newRow("star over the skyline") << "Image5" << false;
    QTest::newRow("star over the background") << "Image2" << false;
  }
  void clicks() {
    QFETCH(QString, target);
    QFETCH(bool, handsOver);
    // The last letter comes at 1800 ms; a target still hidden could not be clicked as a learner
    // would.
    h->clock.Advance(2000); // every letter and star shown
    if (target == "background") {
      QTest::mouseClick(welcome, Qt::LeftButton, {}, QPoint(welcome->width() - 3, welcome->height() - 3));
    } else {
      auto* w = welcome->findChild<QWidget*>(target);
      QVERIFY(w);
      LQ_CLICK(w);
    }
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(handsOver ? 1 : 0));
    // 2000 + 2999 puts the screen 1 ms before its own five seconds are up. The next step brings
    // the menu where the click did not, and must not bring a second where it did.
    h->clock.Advance(3000 - 1);
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(handsOver ? 1 : 0));
    h->clock.Advance(1);
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1)); // one menu only, either way
  }
};

QTEST_MAIN(TestWelcome)
#include "tst_welcome.moc"

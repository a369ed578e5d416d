// The keyboard focus as a learner sees it, reached by Tab: on My Progress's
// tab bar, tables and charts, on the results and the menu's sections, a ring
// that stands at least 3:1 against what it is drawn on, and that crosses no
// text.
#include "menu/Begmenu.h"
#include "progress/Progress.h"
#include "../progress/Fixture.h"
#include "shell/Startup.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QApplication>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace lq;

namespace {

const QSize kSizes[] = {QSize(1280, 800), QSize(1920, 1080)};

double Luminance(QRgb c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels the focus changed on `w` whose colour stands at least 3:1
// against what was there before it.
int StrongFocusPixels(QWidget* w, QWidget* elsewhere) {
  elsewhere->setFocus();
  const QImage without = w->grab().toImage();
  w->setFocus(Qt::TabFocusReason);
  const QImage with = w->grab().toImage();
  if (with.size() != without.size())
    return -1;
  int strong = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      strong += Contrast(with.pixel(x, y), without.pixel(x, y)) >= 3.0;
  return strong;
}

// The pixels of the ink on `w` (3:1 against its face) that its focus ring
// paints over.
int InkUnderTheRing(QWidget* w, QWidget* elsewhere) {
  elsewhere->setFocus();
  const QImage without = w->grab().toImage();
  w->setFocus(Qt::TabFocusReason);
  const QImage with = w->grab().toImage();
  if (with.size() != without.size() || !w->hasFocus())
    return -1;
  const QRgb face = w->palette().color(QPalette::Window).rgb();
  int covered = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      covered += Contrast(without.pixel(x, y), face) >= 3.0 && with.pixel(x, y) != without.pixel(x, y);
  return covered;
}

// The box the text of `l` takes in its parent's coordinates.
QRect TextBox(const QLabel* l) {
  const QFontMetrics fm(l->font());
  const QSize size(fm.horizontalAdvance(l->text()), fm.ascent() + fm.descent());
  return QStyle::alignedRect(Qt::LeftToRight, l->alignment(), size, l->geometry());
}

} // namespace

class TestFocusRings : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};

private slots:
  void initTestCase() { RegisterScreens(); }
  void init() { scope.Init(); }
  void cleanup() { scope.Cleanup(); }

  // Tab reaches each of them, and its focus is a ring of two pixels at
  // least that stands 3:1 against the page.
  void myProgressFocusIsSeen_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QSize>("size");
    const struct {
      int page;
      const char* control;
    } rows[] = {{0, "qt_tabwidget_tabbar"}, {0, "Totals"},      {0, "ScoresChart"},
                {0, "Runs"},                {1, "WeaknessChart"}, {1, "Error types"},
                {2, "Words missed most often"}, {3, "Missed questions"}};
    for (const QSize size : kSizes)
      for (const auto& r : rows)
        QTest::addRow("%s %dx%d", r.control, size.width(), size.height()) << r.page << QString(r.control) << size;
  }
  void myProgressFocusIsSeen() {
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QSize, size);
    h->journal.runs = fixture::KnownRuns();
    auto* p = new TProgress;
    p->Show();
    p->resize(size);
    QApplication::setActiveWindow(p); // as the window manager has it
    ProcessPostedEvents();
    p->Pages->setCurrentIndex(page);
    ProcessPostedEvents();
    auto* w = p->findChild<QWidget*>(control);
    QVERIFY(w && w->isVisible());
    // Reached by Tab, as a learner reaches it; nothing else is pressed.
    p->Button1->setFocus();
    for (int i = 0; i < 30 && !w->hasFocus(); ++i)
      lqtest::Key(p, Qt::Key_Tab);
    QVERIFY2(w->hasFocus(), qPrintable(control + " is not reached by Tab"));
    QVERIFY(lqtest::Screenshot(p, QString("focus_ring_%1_%2x%3").arg(QString(control).replace(' ', '_')).arg(size.width()).arg(size.height())));
    // A ring of two pixels round a small tab, at the screen's scale.
    const int ring = int(2 * 2 * (40 + 16) * p->Scale());
    const int strong = StrongFocusPixels(w, p->Button1);
    QVERIFY2(strong >= ring, qPrintable(QString("%1 pixels at 3:1, %2 wanted").arg(strong).arg(ring)));
  }

  // The ring round a section of the menu leaves its caption whole, the
  // descenders of "Grammar/Reading" too.
  void theMenuRingLeavesItsCaptionWhole_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QSize>("size");
    for (const QSize size : kSizes)
      for (const char* b : {"GrammarButton", "VocabButton", "TofelButton", "ToeikButton"})
        QTest::addRow("%s %dx%d", b, size.width(), size.height()) << QString(b) << size;
  }
  void theMenuRingLeavesItsCaptionWhole() {
    QFETCH(QString, button);
    QFETCH(QSize, size);
    auto* m = new TBeginMenu;
    m->Show();
    m->resize(size);
    QApplication::setActiveWindow(m);
    ProcessPostedEvents();
    auto* b = m->findChild<QWidget*>(button);
    QVERIFY(b && b->isVisible());
    const int covered = InkUnderTheRing(b, m->Button3);
    QVERIFY(lqtest::Screenshot(m, QString("focus_menu_%1_%2x%3").arg(button).arg(size.width()).arg(size.height())));
    QVERIFY2(covered == 0, qPrintable(QString("%1 pixels of the caption under the ring").arg(covered)));
  }

  // After a time-out the results' frame goes round "Results", not through
  // "Time is up!" under it.
  void theResultsFrameCrossesNoText_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize s : kSizes)
      QTest::addRow("%dx%d", s.width(), s.height()) << s;
  }
  void theResultsFrameCrossesNoText() {
    QFETCH(QSize, size);
    TVocab* v = lqtest::LaunchVocabulary(*h, 1, 10);
    QVERIFY(v);
    h->clock.Advance(10000);
    QVERIFY(v->TimeUp->isVisible());
    v->resize(size);
    QApplication::setActiveWindow(v);
    ProcessPostedEvents();
    QWidget* face = v->ResultsLine->Face();
    QVERIFY(face->hasFocus());
    QVERIFY(lqtest::Screenshot(v, QString("focus_results_time_up_%1x%2").arg(size.width()).arg(size.height())));
    QVERIFY2(!face->geometry().intersects(TextBox(v->TimeUp)), "the frame runs through \"Time is up!\"");
    QVERIFY(face->geometry().contains(TextBox(v->Label5)));
  }
};

QTEST_MAIN(TestFocusRings)
#include "tst_focusrings.moc"

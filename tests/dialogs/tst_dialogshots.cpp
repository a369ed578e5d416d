// Renders every dialog, each page and list of the instructions, at the size
// it takes on a 640 x 480 and on a 1920 x 1080 screen, to
// screenshots/NAME.png in the build directory.
#include "support/TestSupport.h"
#include "grammar/Helpform.h"
#include "menu/Inform.h"
#include "menu/Inval.h"
#include "menu/Timefm.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace lq;

// Builds one dialog per data row, resizes it while it is modal, then saves a screenshot and checks
// its size, colours and control positions. The data function supplies a kind and a screen size,
// and make() turns the kind into a filled form. The test registers a handler before ShowModal(),
// and the handler does the measuring and dismisses the dialog. init() and cleanup() bracket each
// row through the shared harness.
class TestDialogShots : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};

  static Form* make(const QString& kind) {
    if (kind == "time") {
      auto* d = new TTimeForm;
      d->Edit1->setText("16");
      d->Edit2->setText("40");
      return d;
    }
    if (kind == "invalid")
      return new TInvalidForm;
    if (kind == "too-few") // the widest a bank's notice gets
      return new TInvalidForm("This list has 32767 synonyms;", "choose 32767 or fewer.");
    if (kind == "help") {
      auto* d = new THelp;
      d->setWindowTitle("Subject-verb agreement");
      d->Label1->setText("The verb must agree with its subject in number: a singular subject takes a singular "
                         "verb and a plural subject a plural verb, however many words stand between them.");
      d->Label2->setText("e.g. The list of items is long.");
      return d;
    }
    // Every kind not matched above lands here, so a misspelt one silently shows the synonyms page.
    auto* d = new TInformation;
    if (kind == "grammar")
      d->ShowGrammarPage(50);
    else
      d->ShowVocabularyPage(50, kind == "antonyms");
    return d;
  }

private slots:
  void init() { scope.Init(); }
  void cleanup() { scope.Cleanup(); }

  void eachDialogAtBothScreenSizes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("screen");
    for (const char* kind : {"time", "invalid", "too-few", "help", "grammar", "antonyms", "synonyms"})
      for (const QSize screen : {QSize(640, 480), QSize(1280, 800), QSize(1920, 1080)})
        QTest::addRow("%s %dx%d", kind, screen.width(), screen.height()) << QString(kind) << screen;
  }
  void eachDialogAtBothScreenSizes() {
    QFETCH(QString, kind);
    QFETCH(QSize, screen);
    QPointer<Form> d = make(kind);
    bool shot = false;
    // Registered before ShowModal() because the handler works on the dialog while it is open; it
    // captures the locals by reference.
    h->OnModal([&](QWidget*) {
      // The size the dialog takes on that screen: its design scaled as the screens are.
      const double s = std::min(screen.width() / 640.0, screen.height() / 480.0);
      // The smaller ratio wins, so the design fits both ways: 1280 x 800 gives min(2.0, 1.667),
      // and a design length of 300 becomes 500.
      const QSize size(int(std::lround(d->DesignSize().width() * s)), int(std::lround(d->DesignSize().height() * s)));
      d->setFixedSize(size);
      ProcessPostedEvents();
      const QString name = QString("dialog_%1_%2x%3").arg(kind).arg(screen.width()).arg(screen.height());
      shot = lqtest::Screenshot(d, name);
      const QImage img = d->grab().toImage();
      const bool sized = img.size() == size;
      QSet<QRgb> colours;
      // Every third pixel in each direction is sampled, about a ninth of the image, which is
      // enough to count colours.
      for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
          colours.insert(img.pixel(x, y));
      bool inside = true;
      for (QWidget* w : d->findChildren<QWidget*>())
        if (w->isVisible() && !d->rect().contains(QRect(w->mapTo(d, QPoint(0, 0)), w->size())))
          inside = false;
      // Dismissed before the checks, since a failing QVERIFY returns from the lambda at once and
      // would skip it.
      lqtest::Dismiss(d);
      QVERIFY(sized);
      QVERIFY2(colours.size() > 20, qPrintable(name + " looks empty"));
      QVERIFY2(inside, qPrintable(name + ": a control lies outside the window"));
    });
    d->ShowModal();
    // Still false if the handler never ran, so a dialog that was never measured cannot pass.
    QVERIFY(shot);
    QVERIFY(h->unexpectedModals.isEmpty());
  }
};

QTEST_MAIN(TestDialogShots)
#include "tst_dialogshots.moc"

/*
 * Exercises the form layer end to end: deferred release, modal loops, activation, error boxes,
 * default and cancel keys, scaling, and held input. Most tests build a Probe, show it, drive it
 * with simulated mouse and key events, and read its counters or a flag set by a handler. Modal
 * windows are driven from a hook that inspects and closes them, and work that is queued runs when
 * a test calls ProcessPostedEvents. The hook, the current clock and the forms are process-wide
 * state, so they are set before each test and taken down after it.
 */
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using lq::Form;

namespace {
// Counts the form's virtual callbacks so that a test can tell whether and how often each ran. The
// default design of 640 x 480 gives scale 1 in a window of that size.
class Probe : public Form {
public:
  explicit Probe(Kind kind = Kind::Screen, QSize design = QSize(640, 480)) : Form(kind, design) {}
  int activations = 0, clicks = 0, closes = 0;

protected:
  void FormActivate() override { ++activations; }
  void FormClick() override { ++clicks; }
  void FormClose() override { ++closes; }
};

// Every button made here gets the same place, so a test that needs them apart moves them
// afterwards. The handler keeps the pointer to the counter, which must outlive the last click.
QPushButton* button(Form* f, QWidget* parent, const QString& name, int* counter) {
  auto* b = new QPushButton(name, parent);
  b->setObjectName(name);
  f->Place(b, 10, 10, 80, 30);
  f->On(b, &QPushButton::clicked, [counter] { ++*counter; });
  return b;
}
} // namespace

class TestForm : public QObject {
  Q_OBJECT
  lq::ManualClock clock;
  // Texts of the message boxes answered by the default hook, in the order shown. A test that
  // installs its own hook no longer fills this list.
  QStringList boxes;

private slots:
  // Qt Test runs this before every test function and every data row, so no row sees boxes from the
  // one before.
  void init() {
    lq::Clock::SetCurrent(&clock);
    boxes.clear();
    // Message boxes are answered; forms are left to each test.
    Form::SetModalHook([this](QWidget* w) {
      // The cast gives null for a form, which is then left open for the test's own hook to close.
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        boxes << box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
  }
  // Hooks set by the tests capture their locals by reference, so the hook goes first, before
  // anything could call it with those locals gone. The forms are destroyed while the manual clock
  // is still the current one.
  void cleanup() {
    Form::SetModalHook(nullptr);
    Form::DestroyAll();
    lq::Clock::SetCurrent(nullptr);
  }

  void releaseIsDeferredUntilTheHandlerReturns() {
    auto* f = new Probe;
    // QPointer turns null when the object is destroyed, which is how the test sees the moment of
    // deletion without touching freed memory.
    QPointer<Form> guard(f);
    f->Show();
    bool usableAfterRelease = false;
    auto* b = new QPushButton("x", f);
    f->On(b, &QPushButton::clicked, [&] {
      f->Release();
      lq::ProcessPostedEvents(); // even a nested pass must not destroy it now
      // The guard is tested first, so ReleasePending is not called on a form that is already gone.
      usableAfterRelease = guard && f->ReleasePending();
      f->Close();
    });
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    b->show();
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(usableAfterRelease);
    QVERIFY(guard); // not before the event loop regains control
    lq::ProcessPostedEvents();
    QVERIFY(!guard);
  }

  void releaseDuringItsOwnModalLoopWaitsForTheLoop() {
    auto* owner = new Probe;
    owner->Show();
    auto* dialog = new Probe(Form::Kind::Dialog, QSize(200, 100));
    QPointer<Form> guard(dialog);
    bool aliveInLoop = false;
    // A tick of another form releases the dialog while its loop runs.
    lq::Timer releaser(owner, 100, true, [&] { dialog->Release(); });
    Form::SetModalHook([&](QWidget* w) {
      QCOMPARE(w, static_cast<QWidget*>(dialog));
      // 250 goes past the timer's 100, so the release is requested inside the loop, before the
      // guard is read.
      clock.Advance(250);
      aliveInLoop = bool(guard);
      releaser.SetEnabled(false);
      dialog->Close();
    });
    dialog->ShowModal();
    QVERIFY(aliveInLoop);
    QVERIFY(guard); // still ours until the caller's handler returns
    lq::ProcessPostedEvents();
    QVERIFY(!guard);
  }

  void activationRunsOnceAfterTheFirstShow() {
    auto* f = new Probe;
    f->Show();
    QCOMPARE(f->activations, 0); // queued, not inside show()
    lq::ProcessPostedEvents();
    QCOMPARE(f->activations, 1);
    auto* dialog = new Probe(Form::Kind::Dialog, QSize(200, 100));
    Form::SetModalHook([&](QWidget*) {
      dialog->Release();
      dialog->Close();
    });
    dialog->ShowModal();
    // Reading the counter is valid only because Release merely queues the deletion; no events have
    // been processed since.
    QCOMPARE(dialog->closes, 1);
    // Activating, hiding and showing again are each a chance for a second activation; the count
    // must stay at 1.
    f->activateWindow();
    f->hide();
    f->Show();
    lq::ProcessPostedEvents();
    QCOMPARE(f->activations, 1);
  }

  void aFailingHandlerShowsTheErrorBoxAndSkipsTheRest() {
    auto* f = new Probe;
    f->Show();
    int reached = 0, later = 0;
    auto* b = new QPushButton("fail", f);
    b->show();
    f->On(b, &QPushButton::clicked, [&] {
      throw std::runtime_error("Cannot open table TESTFILE");
      ++reached;
    });
    auto* other = button(f, f, "other", &later);
    other->move(200, 200);
    other->show();
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(boxes, QStringList({"Cannot open table TESTFILE"}));
    QCOMPARE(reached, 0);
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(later, 1); // the program goes on
    // The failed handler stays connected, so a second click fails again and adds a second box.
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(boxes.size(), 2);
  }

  void theErrorBoxShowsMarkupAsText() {
    auto* f = new Probe;
    f->Show();
    QString format;
    // Replaces the default hook, so the format must be read here, before the click on OK ends the
    // box.
    Form::SetModalHook([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      format = box->textFormat() == Qt::PlainText ? "plain" : "rich";
      box->button(QMessageBox::Ok)->click();
    });
    f->Dispatch([] { throw std::runtime_error("<b>bad</b> record"); });
    QCOMPARE(format, QString("plain"));
  }

  // A setup is a list of verb and name pairs: "hide ok hide ok2" hides two buttons. "cover" stands
  // alone and is handled apart from the pairs.
  void returnAndEscape_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("Return presses the default") << "" << int(Qt::Key_Return) << "ok";
    QTest::newRow("Enter too") << "" << int(Qt::Key_Enter) << "ok";
    QTest::newRow("a focused button wins") << "focus plain" << int(Qt::Key_Return) << "plain";
    QTest::newRow("a hidden default is skipped") << "hide ok" << int(Qt::Key_Return) << "ok2";
    QTest::newRow("a disabled default is skipped") << "disable ok" << int(Qt::Key_Return) << "ok2";
    QTest::newRow("a default in a hidden panel is skipped") << "hide panel" << int(Qt::Key_Return) << "ok2";
    QTest::newRow("a covered default still counts") << "cover" << int(Qt::Key_Return) << "ok";
    QTest::newRow("Return from an edit") << "focus edit" << int(Qt::Key_Return) << "ok";
    QTest::newRow("Escape presses cancel") << "focus edit" << int(Qt::Key_Escape) << "cancel";
    QTest::newRow("no shown cancel, nothing") << "hide cancel" << int(Qt::Key_Escape) << "";
    QTest::newRow("no shown default, nothing") << "hide ok hide ok2" << int(Qt::Key_Return) << "";
  }
  void returnAndEscape() {
    QFETCH(QString, setup);
    QFETCH(int, key);
    QFETCH(QString, pressed);
    auto* f = new Probe;
    int ok = 0, ok2 = 0, cancel = 0, plain = 0;
    auto* panel = new lq::Panel(f, lq::Panel::Bevel::Raised, lq::Panel::Bevel::None);
    f->Place(panel, 100, 100, 200, 100);
    // "ok" and "cancel" live in the panel and "ok2" on the form itself, so hiding the panel takes
    // away the first default but leaves the second.
    auto* okB = button(f, panel, "ok", &ok);
    auto* ok2B = button(f, f, "ok2", &ok2);
    auto* cancelB = button(f, panel, "cancel", &cancel);
    auto* plainB = button(f, f, "plain", &plain);
    auto* edit = new QLineEdit(f);
    // The order of these two calls matters: the rows expect "ok" while it is usable, and "ok2"
    // only when it is not.
    f->AddDefaultButton(okB);
    f->AddDefaultButton(ok2B);
    f->AddCancelButton(cancelB);
    // Created after the panel and given the same rectangle, so it stacks above it. An explicit
    // hide() survives the form's Show, which keeps it out of the other rows.
    auto* cover = new lq::Panel(f, lq::Panel::Bevel::Raised, lq::Panel::Bevel::None);
    f->Place(cover, 100, 100, 200, 100);
    cover->hide();
    f->Show();
    const QStringList words = setup.split(' ', Qt::SkipEmptyParts);
    // The bound i + 1 skips a word without a partner, so "cover" runs no step here.
    for (int i = 0; i + 1 < words.size(); i += 2) {
      const QString& verb = words[i];
      const QString& what = words[i + 1];
      QWidget* w = what == "ok" ? okB : what == "ok2" ? ok2B : what == "cancel" ? cancelB
                 : what == "plain" ? static_cast<QWidget*>(plainB) : what == "panel" ? panel
                 : static_cast<QWidget*>(edit);
      if (verb == "hide")
        w->hide();
      else if (verb == "disable")
        w->setEnabled(false);
      else if (verb == "focus")
        w->setFocus();
    }
    if (setup == "cover")
      cover->show();
    // With no focused child the key goes to the form itself.
    QWidget* target = f->focusWidget() ? f->focusWidget() : f;
    QTest::keyClick(target, Qt::Key(key));
    const QString got = ok ? "ok" : ok2 ? "ok2" : cancel ? "cancel" : plain ? "plain" : "";
    QCOMPARE(got, pressed);
    // The chain above names only the first button pressed; the sum catches a key that pressed two.
    QCOMPARE(ok + ok2 + cancel + plain, pressed.isEmpty() ? 0 : 1);
  }

  void theWindowSystemCannotCloseAForm() {
    auto* f = new Probe;
    f->Show();
    // close() returns false when the close event is refused, and FormClose must not have run
    // either.
    QVERIFY(!static_cast<QWidget*>(f)->close()); // as the window system asks
    QVERIFY(f->isVisible());
    QCOMPARE(f->closes, 0);
  }

  void screensFillTheDisplayAndDialogsAreCentred() {
    auto* f = new Probe;
    f->Show();
    const QRect screen = f->screen()->geometry();
    QCOMPARE(f->geometry(), screen);
    auto* d = new Probe(Form::Kind::Dialog, QSize(300, 200));
    QRect shown;
    Form::SetModalHook([&](QWidget*) {
      shown = d->geometry();
      d->Close();
    });
    d->ShowModal();
    // One pixel of slack allows for integer rounding of the centre.
    QVERIFY2(qAbs(shown.center().x() - screen.center().x()) <= 1, qPrintable(QString::number(shown.center().x())));
    QVERIFY2(qAbs(shown.center().y() - screen.center().y()) <= 1, qPrintable(QString::number(shown.center().y())));
    // a dialog grows with the screen as the screens' design does
    const double s = qMin(screen.width() / 640.0, screen.height() / 480.0);
    // On a 1920 x 1080 screen s is min(3, 2.25) = 2.25, so the 300 x 200 dialog shows as 675 x
    // 450.
    QCOMPARE(shown.size(), QSize(qRound(300 * s), qRound(200 * s)));
  }

  // In the wide row the canvas is 640 * 2.25 = 1440 across, leaving (1920 - 1440) / 2 = 240 at the
  // left. The label's right edge is 601 * 2.25, rounded to 1352, less its left edge 792, which
  // gives the width 560. The font is 13 * 2.25 = 29.25, so 29.
  void theDesignScalesWithTheWindow_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("label");
    QTest::addColumn<int>("fontPx");
    QTest::newRow("design size") << QSize(640, 480) << QRect(352, 96, 249, 65) << 13;
    QTest::newRow("double") << QSize(1280, 960) << QRect(704, 192, 498, 130) << 26;
    // 1920 x 1080: scale 2.25, the canvas centred across the width
    QTest::newRow("wide") << QSize(1920, 1080) << QRect(240 + 792, 216, 560, 146) << 29;
  }
  void theDesignScalesWithTheWindow() {
    QFETCH(QSize, window);
    QFETCH(QRect, label);
    QFETCH(int, fontPx);
    auto* f = new Probe;
    auto* l = new lq::Label(f, "prompt");
    Form::SetDesignFont(l, "System", 13);
    f->Place(l, 352, 96, 249, 65);
    auto* panel = new lq::Panel(f, lq::Panel::Bevel::Raised, lq::Panel::Bevel::None);
    f->Place(panel, 100, 100, 200, 100);
    auto* inner = new lq::Label(panel, "inner");
    f->Place(inner, 10, 20, 30, 40);
    f->Show();
    f->resize(window);
    QCOMPARE(l->geometry(), label);
    QCOMPARE(l->font().pixelSize(), fontPx);
    // At scale 2.25 the inner edges 10 and 40 become 23 and 90, a width of 67, where scaling the
    // width 30 alone would round to 68. The second point is the last pixel inside the rectangle,
    // hence the - 1.
    const double s = f->Scale();
    // children of a panel are placed in the panel, without the centring
    // offset; edges are scaled, so neighbours meet without gaps
    QCOMPARE(inner->geometry(),
             QRect(QPoint(qRound(10 * s), qRound(20 * s)), QPoint(qRound(40 * s) - 1, qRound(60 * s) - 1)));
  }

  void onlyTheBareBackgroundIsAFormClick() {
    auto* f = new Probe;
    auto* label = new lq::Label(f, "W");
    f->Place(label, 100, 100, 40, 40);
    auto* picture = new lq::Picture(f, ":/none.svg");
    f->Place(picture, 300, 100, 40, 40);
    f->Show();
    // Brings the scale to 1, so that the point clicked below, (20, 400), is clear of both
    // children.
    f->resize(640, 480);
    // Qt passes a mouse event that a child ignores on to its parent, so these clicks could reach
    // the form; they must not count.
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(f->clicks, 0);
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(20, 400));
    QCOMPARE(f->clicks, 1);
  }

  void hiddenMemberLetsEveryOptionFireAgain() {
    auto* f = new Probe;
    auto* hidden = new lq::RadioButton(f, "");
    auto* a = new lq::RadioButton(f, "A");
    f->Place(a, 10, 10, 100, 20);
    auto* group = new lq::HiddenMemberGroup(f, hidden);
    group->Add(a);
    int fired = 0;
    f->OnChecked(a, [&] { ++fired; });
    f->Show();
    QTest::mouseClick(a, Qt::LeftButton);
    QTest::mouseClick(a, Qt::LeftButton); // already checked: nothing new
    QCOMPARE(fired, 1);
    // After the reset no visible option is checked, so clicking the same one is a change again and
    // fires a second time.
    group->Reset();
    QVERIFY(!a->isChecked());
    QVERIFY(!hidden->isVisible());
    QTest::mouseClick(a, Qt::LeftButton);
    QCOMPARE(fired, 2);
  }

  // A held form's controls run no handler, by click or by key, until the
  // hold's scope ends; a form gone under its hold leaves nothing behind.
  void aHeldFormRunsNoHandler() {
    auto* f = new Probe;
    int pressed = 0;
    QPushButton* b = button(f, f, "Go", &pressed);
    f->Show();
    {
      const Form::InputHold hold(f);
      QVERIFY(f->InputHeld());
      QTest::mouseClick(b, Qt::LeftButton);
      b->setFocus();
      QTest::keyClick(b, Qt::Key_Space);
      QCOMPARE(pressed, 0);
    }
    QVERIFY(!f->InputHeld());
    QTest::mouseClick(b, Qt::LeftButton);
    // 1 and not more: the click and the key made during the hold are dropped, not replayed when it
    // ends.
    QCOMPARE(pressed, 1);
    {
      const Form::InputHold hold(f);
      // Deleted directly, not released, so that the form is gone before the hold's destructor runs
      // at the closing brace.
      delete f;
    }
  }
};

QTEST_MAIN(TestForm)
#include "tst_form.moc"

// The test harness's modal expectations: a wrong or missing modal fails the
// test with a message, never by acting on the wrong window or hanging.
#include "platform/Controls.h"
#include "platform/Form.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPointer>

using lq::Form;

namespace {
class Notice : public Form {
public:
  explicit Notice(const QString& name) : Form(Kind::Dialog, QSize(200, 100)) {
    setObjectName(name);
    AddOkButton(LQ_NAMED(BitBtn1), {50, 50, 100, 30}, [this] {
      ++oks;
      Release();
      Close();
    });
  }
  lq::BitBtn* BitBtn1;
  int oks = 0;
};
// A page whose button leaves it for the next page, whose box takes the keys.
class Page : public Form {
public:
  Page() : Form(Kind::Dialog, QSize(200, 100)) {
    Add(LQ_NAMED(Button1), this, {20, 20, 80, 30}, {}, "Go");
    Add(LQ_NAMED(Edit1), this, {20, 60, 160, 30}, {});
  }
  lq::Button* Button1;
  QLineEdit* Edit1;
};
} // namespace

class TestHarness : public QObject {
  Q_OBJECT

private slots:
  void modalExpectations_data() {
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shown"); // empty: none is shown
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("acted");
    QTest::newRow("as expected") << "Maybeform" << "Maybeform" << "" << true;
    QTest::newRow("another one") << "Maybeform" << "AllAnsform"
                                 << "expected the modal Maybeform, but AllAnsform was shown" << false;
    QTest::newRow("none") << "Maybeform" << "" << "expected the modal Maybeform, but none was shown" << false;
  }
  void modalExpectations() {
    QFETCH(QString, expected);
    QFETCH(QString, shown);
    QFETCH(QString, failure);
    QFETCH(bool, acted);
    lqtest::Harness h;
    bool ran = false;
    h.ExpectModal(expected, [&](QWidget* w) {
      ran = true;
      lqtest::Dismiss(w);
    });
    if (!shown.isEmpty()) {
      auto* n = new Notice(shown);
      QPointer<Notice> guard(n);
      n->ShowModal(); // returns only once the modal is dismissed
      QVERIFY(!guard || !guard->isVisible());
    }
    QCOMPARE(ran, acted);
    QCOMPARE(h.ModalFailures(), failure);
    QCOMPARE(h.ModalFailures(), QString()); // reported once
  }

  void theOkButtonIsTheDefaultAndFocused() {
    lqtest::Harness h;
    auto* n = new Notice("Notice");
    int oks = -1;
    h.ExpectModal("Notice", [&](QWidget* w) {
      QCOMPARE(w->focusWidget(), static_cast<QWidget*>(n->BitBtn1));
      QCOMPARE(n->BitBtn1->text(), QString("OK"));
      QTest::keyClick(w, Qt::Key_Return);
      oks = n->oks; // still alive: the release waits for the modal loop
    });
    n->ShowModal();
    lq::ProcessPostedEvents();
    QCOMPARE(oks, 1);
    LQ_MODALS_AS_EXPECTED(h);
  }

  // A key that leaves the page sends the next keys to the page that
  // follows, as a keyboard does, never to the button left behind.
  void typedKeysGoWhereTheFocusIsAsEachComes() {
    lqtest::Harness h;
    auto* first = new Page;
    auto* next = new Page;
    first->setObjectName("First");
    next->setObjectName("Next");
    int clicks = 0;
    QObject::connect(first->Button1, &QPushButton::clicked, [&] {
      ++clicks;
      first->Close();
      next->Show();
      next->Edit1->setFocus();
    });
    first->Show();
    first->Button1->setFocus();
    lqtest::Type([&]() -> QWidget* { return first->isVisible() ? first : next; }, " x ");
    QCOMPARE(clicks, 1);
    QCOMPARE(next->Edit1->text(), QString("x "));
    first->Release();
    next->Release();
    lq::ProcessPostedEvents();
  }
};

QTEST_MAIN(TestHarness)
#include "tst_harness.moc"

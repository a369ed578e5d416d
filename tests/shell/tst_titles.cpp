// Each window's caption as a learner meets it, and what the window system
// is told: the program's name once, never twice.
#include "support/Runs.h"
#include "exam/Endtest.h"
#include "menu/Begmenu.h"
#include "menu/Inval.h"
#include "menu/Settings.h"
#include "platform/Form.h"
#include "shell/Startup.h"

#include <QApplication>

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace lq;

namespace {

struct Seen {
  QString caption;
  QString shown; // _NET_WM_NAME on X11; empty elsewhere
};

// The title an X11 window manager shows, as the server holds it.
QString WindowManagerTitle(QWidget* w) {
  if (QApplication::platformName() != QLatin1String("xcb"))
    return {};
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(w->winId()), "-notype", "_NET_WM_NAME"});
  if (!xprop.waitForFinished(10000))
    return QStringLiteral("(xprop did not answer)");
  const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
  const auto m = QRegularExpression(R"re(^_NET_WM_NAME = "(.*)"\s*$)re").match(out);
  return m.hasMatch() ? m.captured(1) : "(no _NET_WM_NAME: " + out + ")";
}

// Every window shown, by object name, as it was when it came up.
class Recorder : public QObject {
public:
  QHash<QString, Seen> seen;
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::Show && w && w->isWindow()) {
      const QString name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
      seen.insert(name, {w->windowTitle(), WindowManagerTitle(w)});
    }
    return false;
  }
};

} // namespace

class TestTitles : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  Recorder recorder;

  // From the start, on a fresh harness, to the menu.
  TBeginMenu* restart() {
    Form::DestroyAll();
    h.reset();
    h = std::make_unique<lqtest::Harness>();
    return lqtest::ReachMenu(*h);
  }

private slots:
  // The windows, reached as a learner reaches them.
  void initTestCase() {
    InitApplication(*qApp); // the program's name, as the program gives it
    qApp->installEventFilter(&recorder);
    for (auto section : {lqtest::Section::Grammar, lqtest::Section::Antonyms, lqtest::Section::Synonyms}) {
      TBeginMenu* menu = restart();
      QVERIFY(menu);
      QVERIFY(lqtest::LaunchFromMenu(*h, menu, section, 1, 10));
    }
    TBeginMenu* menu = restart();
    QVERIFY(menu);
    QVERIFY(lqtest::Click(menu->ProgressButton));
    for (Form* dialog : std::initializer_list<Form*>{new TInvalidForm, new TEndTestForm}) {
      h->OnModal([](QWidget* w) { static_cast<Form*>(w)->Close(); });
      dialog->ShowModal();
    }
    h->OnModal([](QWidget* w) { w->close(); });
    ShowErrorBox("A bank could not be read."); // every message box is made there
    QCOMPARE(h->ModalFailures(), QString());
  }
  void cleanupTestCase() {
    qApp->removeEventFilter(&recorder);
    Form::DestroyAll();
    h.reset();
  }

  void eachWindowHasItsCaption_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("title window") << "AboutBox" << "Lexiquant";
    QTest::newRow("welcome") << "Form1" << "Lexiquant";
    QTest::newRow("main menu") << "BeginMenu" << "Lexiquant";
    QTest::newRow("time allotted") << "TimeForm" << "Time Allotted";
    QTest::newRow("instructions") << "Information" << "Information";
    QTest::newRow("grammar") << "GrammarSect" << "Grammar and Reading Test";
    QTest::newRow("vocabulary") << "Vocab" << "Synonyms"; // the last one shown
    QTest::newRow("my progress") << "Progress" << "My Progress";
    QTest::newRow("invalid entry") << "InvalidForm" << "Invalid Entry";
    QTest::newRow("end test") << "EndTestForm" << "End test";
    QTest::newRow("message box") << "QMessageBox" << "Lexiquant";
  }
  void eachWindowHasItsCaption() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QVERIFY2(recorder.seen.contains(window), qPrintable(QStringList(recorder.seen.keys()).join(", ")));
    const Seen seen = recorder.seen.value(window);
    QCOMPARE(seen.caption, caption);
    if (QApplication::platformName() != QLatin1String("xcb"))
      return; // what a window manager shows is read from an X server
    QCOMPARE(seen.shown, caption == "Lexiquant" ? caption : caption + " \u2014 Lexiquant");
  }

  // Whatever window it is, the name comes once.
  void noWindowNamesTheProgramTwice() {
    QVERIFY(recorder.seen.size() >= 11);
    for (auto it = recorder.seen.cbegin(); it != recorder.seen.cend(); ++it) {
      QVERIFY2(it->caption.count("Lexiquant") <= 1, qPrintable(it.key() + ": " + it->caption));
      if (QApplication::platformName() == QLatin1String("xcb"))
        QVERIFY2(it->shown.count("Lexiquant") == 1, qPrintable(it.key() + ": " + it->shown));
    }
  }
};

QTEST_MAIN(TestTitles)
#include "tst_titles.moc"

// Prints the wall-clock time (ns since the epoch) of the first paint of the
// first window, then quits: the program's own start-up, or with BARE a plain
// Qt window to compare against (with BARE_TEXT one that shows a line of text,
// and so loads the fonts as every real window must).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <chrono>
#include <cstdio>

#ifndef BARE
#include "platform/Form.h"
#include "shell/About.h"
#include "shell/Startup.h"
#endif

namespace {
class PaintWatch : public QObject {
public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !done_) {
      done_ = true;
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
      std::fflush(stdout);
      // exit(), not quit(): the screens refuse the close that quit() asks for
      QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(o, e);
  }

private:
  bool done_ = false;
};
} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PaintWatch watch;
#ifdef BARE
  QWidget w;
  w.setWindowTitle("bare");
#ifdef BARE_TEXT
  QLabel text("Lexiquant", &w);
  text.move(40, 40);
#endif
  w.installEventFilter(&watch);
  w.showMaximized();
#else
  lq::InitApplication(app);
  lq::RegisterScreens();
  // The title window shows itself in its constructor; watch it from the start.
  app.installEventFilter(&watch);
  lq::StartUp();
#endif
  const int rc = app.exec();
#ifndef BARE
  lq::Form::DestroyAll();
#endif
  return rc;
}

// Prints four lines and quits: the wall-clock time (ns since the epoch) at
// which the first window's first paint begins, the time at which that frame
// is done (every child painted and the frame handed to the window system),
// the resident memory (kB) then, and the time at which the application
// object was made (what comes before it is Qt's alike for every window). The program's own start-up, or with BARE
// a plain Qt window to compare against (with BARE_TEXT one that shows a line
// of text, and so loads the fonts as every real window must).
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef BARE
#include "platform/Form.h"
#include "shell/About.h"
#include "shell/Startup.h"
#endif

namespace {
long ResidentKb() {
  long kb = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "VmRSS:", 6) == 0)
        kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
  }
  return kb;
}

long long NowNs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void PrintNow() { std::printf("%lld\n", NowNs()); }

long long appMade = 0;

class PaintWatch : public QObject {
public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !done_) {
      done_ = true;
      PrintNow();
      // The whole frame is painted in this one delivery, so a queued call
      // runs once it is done. exit(), not quit(): the screens refuse the
      // close that quit() asks for.
      QMetaObject::invokeMethod(
          qApp,
          [] {
            PrintNow();
            std::printf("%ld\n", ResidentKb());
            std::printf("%lld\n", appMade);
            std::fflush(stdout);
            QCoreApplication::exit(0);
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(o, e);
  }

private:
  bool done_ = false;
};
} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  appMade = NowNs();
  PaintWatch watch;
#ifdef BARE
  QWidget w;
  w.setWindowTitle("bare");
#ifdef BARE_TEXT
  QLabel text("Lexiquant", &w);
  text.move(40, 40);
#endif
  w.installEventFilter(&watch);
  // The size of the title window, which fills the screen: with no window
  // manager to maximize it, a bare window would stay at 640 x 480.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    w.setGeometry(screen->geometry());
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

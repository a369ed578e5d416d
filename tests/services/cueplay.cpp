// Plays one cue through the real audio back-end and keeps the event loop
// running for a while: cueplay DATA_DIR CUE MILLISECONDS.
#include "services/DataDir.h"
#include "services/MediaPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: cueplay DATA_DIR CUE MILLISECONDS\n");
    return 2;
  }
  lq::SetDataDirectoryForTesting(QString::fromLocal8Bit(argv[1]));
  lq::MediaPlayer player("cueplay");
  QElapsedTimer t;
  t.start();
  player.PlayCue(QString::fromLocal8Bit(argv[2]));
  // Playing must not wait for the sound: report how long the call took.
  std::printf("open=%d call_ms=%lld\n", int(player.IsOpen()), static_cast<long long>(t.elapsed()));
  std::fflush(stdout);
  QTimer::singleShot(QString::fromLocal8Bit(argv[3]).toInt(), &app, [&] {
    player.StopCue();
    app.quit();
  });
  return app.exec();
}

// Says one text through the system's speech and keeps the event loop running
// for a while: speakplay TEXT MILLISECONDS. Prints the engine found and how
// long looking for it and saying took, and "trouble no-voice|failed" when
// the learner would be told that nothing can be heard.
#include "services/MediaPlayer.h"
#include "services/Speech.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: speakplay TEXT MILLISECONDS\n");
    return 2;
  }
  lq::MediaPlayer cues("speakplay");
  lq::Speech speech(cues);
  speech.OnFirstTrouble([](lq::SpeechOutcome o) {
    std::printf("trouble %s\n", o == lq::SpeechOutcome::NoVoice ? "no-voice" : "failed");
    std::fflush(stdout);
  });
  QElapsedTimer t;
  t.start();
  const bool available = speech.Available();
  const qint64 lookMs = t.restart();
  speech.Say(QString::fromLocal8Bit(argv[1]));
  std::printf("available=%d engine=%s look_ms=%lld say_ms=%lld\n", int(available),
              qPrintable(speech.EngineName()), static_cast<long long>(lookMs), static_cast<long long>(t.elapsed()));
  std::fflush(stdout);
  QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt(), &app, &QCoreApplication::quit);
  return app.exec();
}

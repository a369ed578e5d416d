// Read-aloud: the speech libraries load only when a voice is first looked
// for; saying stops the screen's cue first; no voice, nothing said.
#include "platform/Clock.h"
#include "services/Audio.h"
#include "services/DataDir.h"
#include "services/MediaPlayer.h"
#include "services/Speech.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>

using namespace lq;

namespace {
// Whether a library whose file name holds `name` is mapped into this process.
bool Mapped(const char* name) {
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}
} // namespace

class TestSpeech : public QObject {
  Q_OBJECT
private slots:
  // Runs first: nothing else here has looked for the system's voice yet.
  void theLibrariesLoadAtTheFirstLook() {
    if (!QFile::exists("/proc/self/maps"))
      QSKIP("no /proc here");
    SpeechBackend::SetCurrent(nullptr);
    MediaPlayer cues("test");
    Speech speech(cues);
    QVERIFY(!Mapped("libQt6TextToSpeech"));
    QVERIFY(!Mapped("lexiquant-speech"));
    // No sound server in the tests' private runtime folder: no voice.
    QVERIFY(!speech.Available());
    QVERIFY(Mapped("lexiquant-speech"));
    QVERIFY(Mapped("libQt6TextToSpeech"));
    speech.Say("nothing to hear"); // and nothing happens
    QCOMPARE(speech.EngineName(), QString());
  }

  void sayingStopsTheCue_data() {
    QTest::addColumn<bool>("voice");
    QTest::newRow("a voice") << true;
    QTest::newRow("no voice") << false;
  }
  void sayingStopsTheCue() {
    QFETCH(bool, voice);
    lqtest::Harness h;
    h.speech.engineMissing = !voice;
    MediaPlayer cues("TVocab");
    Speech speech(cues);
    QCOMPARE(h.speech.engines, 0); // nothing is looked for before it is asked
    cues.PlayCue("check.wav");
    QCOMPARE(speech.Available(), voice);
    QCOMPARE(h.speech.engines, voice ? 1 : 0);
    h.clock.Advance(300);
    speech.Say("tedious");
    speech.Say("   "); // nothing to say
    if (voice) {
      QCOMPARE(h.audio.Log(), QStringList({"play check.wav", "stop check.wav"}));
      QCOMPARE(h.audio.events.back().at, h.speech.events.back().at);
      QCOMPARE(h.speech.Said(), QStringList{"tedious"});
      // What was being said stops before the next.
      QCOMPARE(h.speech.Log(), QStringList({"stop", "say tedious"}));
    } else {
      // The cue plays on: nothing would be heard over it.
      QCOMPARE(h.audio.Log(), QStringList{"play check.wav"});
      QVERIFY(h.speech.events.empty());
    }
    QCOMPARE(speech.Available(), voice); // looked for once
    QCOMPARE(h.speech.engines, voice ? 1 : 0);
  }

  // The learner hears of trouble once a run of the program (one back-end),
  // whichever review meets it first and however it comes.
  void troubleIsToldOnceARun_data() {
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("first"); // what the first review is told
    QTest::newRow("a voice") << "working" << "";
    QTest::newRow("no voice") << "none" << "no voice";
    QTest::newRow("failing at Say") << "broken" << "failed";
    QTest::newRow("failing after Say") << "later" << "failed";
  }
  void troubleIsToldOnceARun() {
    QFETCH(QString, voice);
    QFETCH(QString, first);
    lqtest::Harness h;
    h.speech.engineMissing = voice == "none";
    h.speech.engineBroken = voice == "broken";
    MediaPlayer cues("TVocab");
    QStringList told;
    auto watch = [&](Speech& s) {
      s.OnFirstTrouble([&](SpeechOutcome o) { told << (o == SpeechOutcome::NoVoice ? "no voice" : "failed"); });
    };
    for (int review = 0; review < 2; ++review) {
      Speech speech(cues);
      watch(speech);
      speech.Available();
      for (int press = 0; press < 2; ++press) {
        speech.Say("tedious");
        if (voice == "later")
          h.speech.FailLater();
      }
      QCOMPARE(told, first.isEmpty() ? QStringList() : QStringList{first});
    }
    // A run of the program of its own: told again.
    RecordingSpeech next;
    next.engineMissing = h.speech.engineMissing;
    next.engineBroken = h.speech.engineBroken;
    SpeechBackend::SetCurrent(&next);
    Speech speech(cues);
    watch(speech);
    speech.Available();
    speech.Say("tedious");
    if (voice == "later")
      next.FailLater();
    QCOMPARE(told.size(), first.isEmpty() ? 0 : 2);
    SpeechBackend::SetCurrent(&h.speech);
  }

  void speakingIsTheEngines() {
    lqtest::Harness h;
    MediaPlayer cues("TVocab");
    Speech speech(cues);
    QVERIFY(!speech.Speaking()); // nothing looked for yet
    speech.Available();
    QVERIFY(!speech.Speaking());
    h.speech.speaking = true;
    QVERIFY(speech.Speaking());
  }
};

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"

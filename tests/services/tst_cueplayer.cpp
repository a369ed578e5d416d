/*
 * Checks how a player starts, cuts and stops cues, and which wave files count as playable. The
 * player tests run on a harness whose audio back end logs plays and stops in order, so most
 * results are read from that log and from IsOpen. PlayCue stops a cue in progress before it tries
 * the next, and an ordinary failure leaves the player closed without an error. The back end is set
 * through a static call, so a test that swaps in its own puts the harness's back before it ends.
 * The wave checks need no player: they build small files byte by byte.
 */
#include "services/Audio.h"
#include "services/DataDir.h"
#include "services/MediaPlayer.h"
#include "support/Fifo.h"
#include "support/TestSupport.h"

#include <QDataStream>
#include <QFile>
#include <QTest>

#include <new>

using lq::MediaPlayer;

namespace {
// Least significant byte first, whatever the host's own order: 22050 is 0x5622 and becomes 22 56
// 00 00.
QByteArray le32(quint32 v) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i)
    b[i] = char((v >> (8 * i)) & 0xFF);
  return b;
}
// The low half comes first in le32, so its first two bytes are the 16-bit value.
QByteArray le16(quint16 v) { return le32(v).left(2); }

// A fmt chunk with a 16-byte body. The byte rate and the block size are derived: 22050 Hz, mono,
// 16 bits give 44100 and 2. Whole-number division makes the block size 0 for 4-bit mono.
QByteArray fmtChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
  return "fmt " + le32(16) + le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
         le16(quint16(channels * bits / 8)) + le16(bits);
}
// The RIFF size leaves out its own 8-byte header but counts the four letters of WAVE, hence the 4.
QByteArray wave(const QByteArray& chunks) { return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks; }
// No pad byte is added, so a chunk placed after this one needs an even count here.
QByteArray dataChunk(int bytes) { return "data" + le32(quint32(bytes)) + QByteArray(bytes, '\0'); }
} // namespace

class TestCuePlayer : public QObject {
  Q_OBJECT

private slots:
  void playThenStop() {
    lqtest::Harness h;
    MediaPlayer player("TBeginMenu");
    player.PlayCue("choose.wav");
    QVERIFY(player.IsOpen());
    player.StopCue();
    QVERIFY(!player.IsOpen());
    QCOMPARE(h.audio.Log(), QStringList({"play choose.wav", "stop choose.wav"}));
    QCOMPARE(h.audio.events.front().player, QString("TBeginMenu"));
  }

  void stoppingAClosedPlayerChangesNothing() {
    lqtest::Harness h;
    MediaPlayer player("TForm1");
    player.StopCue();
    player.StopCue();
    QVERIFY(!player.IsOpen());
    QVERIFY(h.audio.events.empty());
  }

  void aSecondPlayCutsTheFirstAndStartsAfresh() {
    lqtest::Harness h;
    MediaPlayer player("TBeginMenu");
    player.PlayCue("choose.wav");
    // Moves the clock off the first cue's start, so the times compared below belong to the cut.
    h.clock.Advance(300);
    player.PlayCue("question.wav");
    player.PlayCue("question.wav");
    QCOMPARE(h.audio.Log(), QStringList({"play choose.wav", "stop choose.wav", "play question.wav",
                                         "stop question.wav", "play question.wav"}));
    QCOMPARE(h.audio.events[1].at, h.audio.events[2].at); // cut at the moment of the new cue
  }

  void namesAreFoundWithoutRegardToCase() {
    lqtest::Harness h(false);
    QVERIFY(lqtest::WriteWave(h.DataDir() + "/WELCOME.WAV"));
    MediaPlayer player("TForm1");
    player.PlayCue("welcome.wav");
    // The log shows the name as it is on disk, not as the cue asked for it.
    QCOMPARE(h.audio.Log(), QStringList({"play WELCOME.WAV"}));
  }

  void silentFailures_data() {
    QTest::addColumn<QString>("cue");
    QTest::addColumn<bool>("deviceMissing");
    QTest::newRow("missing file") << "nothere.wav" << false;
    QTest::newRow("no sound device") << "choose.wav" << true;
    QTest::newRow("not a wave file") << "notes.wav" << false;
    QTest::newRow("outside the data directory") << "../choose.wav" << false;
    QTest::newRow("empty name") << "" << false;
  }
  void silentFailures() {
    QFETCH(QString, cue);
    QFETCH(bool, deviceMissing);
    lqtest::Harness h;
    // Written for every row, so that the notes.wav row finds a file with the right ending and the
    // wrong content.
    QFile notes(h.DataDir() + "/notes.wav");
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a sound");
    notes.close();
    h.audio.deviceMissing = deviceMissing;
    MediaPlayer player("TBeginMenu");
    player.PlayCue("choose.wav"); // a cue in progress is still stopped first
    player.PlayCue(cue);
    QVERIFY(!player.IsOpen());
    player.StopCue();
    // Without a device the first cue never opens either, so there is nothing to stop and the log
    // stays empty.
    const QStringList expected = deviceMissing ? QStringList() : QStringList({"play choose.wav", "stop choose.wav"});
    QCOMPARE(h.audio.Log(), expected);
  }

  // A FIFO in a cue's place would block the screen for good: the cue is
  // silent, and the FIFO never opened.
  void aCueThatIsNoFileIsSilent() {
    lqtest::Harness h;
    const QString path = h.DataDir() + "/choose.wav";
    // The harness's own cue has to go first: a FIFO cannot be made where a file already stands.
    QVERIFY(QFile::remove(path));
    const lqtest::FifoGuard guard(path);
    QVERIFY(guard.made());
    QVERIFY(!lq::IsPlayableWave(path));
    MediaPlayer player("TBeginMenu");
    player.PlayCue("choose.wav");
    QVERIFY(!player.IsOpen());
    player.PlayCue("question.wav"); // the next cue plays as ever
    QVERIFY(player.IsOpen());
    QCOMPARE(h.audio.Log(), QStringList({"play question.wav"}));
    // Covers both the direct check and the player's attempt above.
    QVERIFY(!guard.readerOpened());
  }

  // Silent means the ordinary failures only: running out of memory is none.
  void runningOutOfMemoryIsNotSilenced() {
    lqtest::Harness h;
    struct Exhausted final : lq::AudioBackend {
      std::unique_ptr<lq::AudioDevice> CreateDevice(const QString&) override { throw std::bad_alloc(); }
    } exhausted;
    lq::AudioBackend::SetCurrent(&exhausted);
    MediaPlayer player("TForm1");
    // The exception must pass through PlayCue to the caller, and still leave the player closed.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, player.PlayCue("choose.wav"));
    QVERIFY(!player.IsOpen());
    // The back end set above is a local of this test and must not stay current after it.
    lq::AudioBackend::SetCurrent(&h.audio);
  }

  void theSilentBackEndNeverOpens() {
    lqtest::Harness h;
    lq::SilentBackend silent;
    lq::AudioBackend::SetCurrent(&silent);
    MediaPlayer player("TForm1");
    player.PlayCue("welcome.wav");
    QVERIFY(!player.IsOpen());
    player.StopCue();
    lq::AudioBackend::SetCurrent(&h.audio);
  }

  void waveCheck_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("playable");
    const QByteArray pcm16 = fmtChunk(1, 1, 22050, 16);
    QTest::newRow("16-bit mono") << wave(pcm16 + dataChunk(64)) << true;
    QTest::newRow("8-bit stereo") << wave(fmtChunk(1, 2, 8000, 8) + dataChunk(64)) << true;
    // A chunk of odd size is followed by a pad byte that its size does not count: 3 bytes and 1
    // pad. A reader that missed the pad would look for the fmt chunk one byte too early.
    QTest::newRow("extra chunk first") << wave("LIST" + le32(3) + "abc" + QByteArray(1, 0) + pcm16 + dataChunk(8)) << true;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("hello, this is not sound") << false;
    QTest::newRow("RIFF but not WAVE") << QByteArray("RIFF" + le32(4) + "AVI ") << false;
    QTest::newRow("compressed") << wave(fmtChunk(2, 1, 22050, 4) + dataChunk(64)) << false;
    QTest::newRow("float samples") << wave(fmtChunk(3, 1, 22050, 32) + dataChunk(64)) << false;
    QTest::newRow("no data chunk") << wave(pcm16) << false;
    QTest::newRow("empty data") << wave(pcm16 + dataChunk(0)) << false;
    // Both chunks are whole; only their order is wrong.
    QTest::newRow("data before fmt") << wave(dataChunk(8) + pcm16) << false;
    // 14 bytes are the 8-byte chunk header and 6 of the 16 bytes it promises.
    QTest::newRow("fmt cut short") << wave(pcm16.left(14)) << false;
    // In 32 bits the skip would wrap: the body starts at 20, and 20 + 0xFFFFFFF0 comes to 4, back
    // inside the file. The sound chunks that follow must not rescue it.
    QTest::newRow("chunk size past the end") << wave("junk" + le32(0xFFFFFFF0u) + pcm16 + dataChunk(8)) << false;
    QTest::newRow("zero channels") << wave(fmtChunk(1, 0, 22050, 16) + dataChunk(8)) << false;
  }
  void waveCheck() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, playable);
    QTemporaryDir dir;
    QFile f(dir.filePath("cue.wav"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the bytes, so the check below reads the whole file.
    f.close();
    QCOMPARE(lq::IsPlayableWave(f.fileName()), playable);
  }

  void theShippedCuesArePlayable() {
    // The real cues are looked at only when the environment names their folder; otherwise the test
    // is skipped, not failed.
    const QString dir = qEnvironmentVariable("LEXIQUANT_CUE_DIR");
    if (dir.isEmpty())
      QSKIP("LEXIQUANT_CUE_DIR not set");
    for (const QString& cue : lqtest::kCueFiles) {
      const QString path = lq::FindFileNoCase(dir, cue);
      QVERIFY2(!path.isEmpty(), qPrintable(cue));
      QVERIFY2(lq::IsPlayableWave(path), qPrintable(cue));
    }
  }
};

QTEST_MAIN(TestCuePlayer)
#include "tst_cueplayer.moc"

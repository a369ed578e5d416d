// Flite's voice in memory, without a sound device: every word of the shipped
// antonym and synonym banks (the word and the answer columns) is made into
// a wave a learner can hear, and what it cannot say comes back empty, for
// the engine to report rather than play silence.
#include "services/speech/FliteVoice.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace lq::speech;

namespace {

struct Loudness {
  double seconds = 0;
  double peak = 0;    // 1.0 at full scale
  double loudest = 0; // the root mean square of the loudest 50 ms
};

Loudness Measure(const Wave& w) {
  Loudness l;
  const auto* s = reinterpret_cast<const qint16*>(w.samples.constData());
  const qsizetype n = w.samples.size() / 2;
  if (w.rate <= 0 || n == 0)
    return l;
  l.seconds = double(n) / w.rate;
  const qsizetype span = std::min<qsizetype>(n, w.rate / 20);
  double sum = 0;
  for (qsizetype i = 0; i < n; ++i) {
    l.peak = std::max(l.peak, std::abs(double(s[i])) / 32768);
    sum += double(s[i]) * s[i];
    if (i >= span)
      sum -= double(s[i - span]) * s[i - span];
    if (i >= span - 1)
      l.loudest = std::max(l.loudest, std::sqrt(std::max(0.0, sum) / double(span)) / 32768);
  }
  return l;
}

// The first two columns of a bank's CSV source, after its header.
QStringList BankWords(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  QStringList out;
  f.readLine();
  while (!f.atEnd()) {
    const QStringList cells = QString::fromUtf8(f.readLine()).split(',');
    for (int c = 0; c < std::min<qsizetype>(2, cells.size()); ++c)
      if (const QString w = cells[c].trimmed(); !w.isEmpty())
        out << w;
  }
  return out;
}

} // namespace

class TestFliteWords : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    if (!HasFliteVoice())
      QFAIL("Flite's US English voice could not be loaded");
  }

  void everyBankWordIsHeard_data() {
    QTest::addColumn<QString>("word");
    QSet<QString> seen;
    for (const char* bank : {"ant.csv", "syn.csv"}) {
      const QStringList words = BankWords(QStringLiteral(LEXIQUANT_BANK_SOURCES "/") + bank);
      QVERIFY2(words.size() > 400, bank);
      for (const QString& w : words)
        seen.insert(w);
    }
    QStringList all(seen.begin(), seen.end());
    all.sort();
    QVERIFY(all.size() > 1000);
    qInfo("%lld distinct words", static_cast<long long>(all.size()));
    for (const QString& w : all)
      QTest::newRow(w.toUtf8()) << w;
  }
  void everyBankWordIsHeard() {
    QFETCH(QString, word);
    const Wave wave = FliteWave(word);
    QVERIFY2(!wave.samples.isEmpty(), "nothing was made of it");
    const Loudness l = Measure(wave);
    // A word, not a blip and not a stuck voice; loud enough over a stretch.
    QVERIFY2(l.seconds > 0.3 && l.seconds < 4, qPrintable(QString::number(l.seconds)));
    QVERIFY2(l.peak > 0.2, qPrintable(QString::number(l.peak)));
    QVERIFY2(l.loudest > 0.05, qPrintable(QString::number(l.loudest)));
  }

  // Text the voice has no sound for: Flite makes a moment of near silence of
  // it, which played would leave the learner waiting for nothing.
  void whatCannotBeSaidIsEmpty_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("said");
    QTest::newRow("punctuation") << "..." << false;
    QTest::newRow("marks") << "?!" << false;
    QTest::newRow("a dash") << "-" << false;
    QTest::newRow("another script") << QString::fromUtf8("\u65e5\u672c\u8a9e") << false;
    QTest::newRow("a control character") << QString(QChar(7)) << false;
    QTest::newRow("an accented word") << QString::fromUtf8("na\u00efve") << true;
    QTest::newRow("a number") << "12" << true;
    QTest::newRow("a hyphenated word") << "well-being" << true;
    QTest::newRow("the bank's no-answer row") << "(no answer)" << true;
    QTest::newRow("a long line") << QString("word ").repeated(60) << true;
  }
  void whatCannotBeSaidIsEmpty() {
    QFETCH(QString, text);
    QFETCH(bool, said);
    const Wave wave = FliteWave(text);
    QCOMPARE(!wave.samples.isEmpty(), said);
    if (said)
      QVERIFY(Measure(wave).peak > 0.2);
  }
};

QTEST_GUILESS_MAIN(TestFliteWords)
#include "tst_flitewords.moc"

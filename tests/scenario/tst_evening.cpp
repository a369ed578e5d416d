// A long evening of practice, without sound, on banks whose texts look like
// markup: the program stays the same size, stays silent without failing,
// and shows a bank's text as the characters it holds.
#include "grammar/Gramdata.h"
#include "grammar/Helpform.h"
#include "menu/Begmenu.h"
#include "platform/Random.h"
#include "support/BankSizes.h"
#include "services/tables/DbfFixture.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QApplication>
#include <QPixmapCache>
#include <QFile>
#include <QTest>

#include <functional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>

using namespace lq;
using lqtest::FormsOf;

namespace {

void WriteFixture(const QString& path, const lqtest::Fixture& f) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write %s", qPrintable(path));
  const std::string bytes = f.Bytes();
  file.write(bytes.data(), qint64(bytes.size()));
}

// Resident memory once the allocator has handed back what is free, so that
// what is counted is what the program holds. The style's pixmap cache goes
// first: it is Qt's own, bounded (10 MB), and keyed by each new palette, so it
// fills over an evening without being a leak of ours.
qint64 ResidentKb() {
  QPixmapCache::clear();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

// The grammar answers: Correct, Uncertain, then Incorrect for the rest; the
// uncertain one decided Correct.
void SitGrammar(lqtest::Harness& h, TGrammarSect* g, int count) {
  h.ExpectModal("Maybeform");
  h.ExpectModal("AllAnsform");
  for (int p = 1; p <= count; ++p)
    lqtest::Click(p == 1 ? g->SpeedButton1 : p == 2 ? g->SpeedButton3 : g->SpeedButton2);
  lqtest::Click(g->SpeedButton1);
}

void SitVocabulary(lqtest::Harness& h, TVocab* v, int count) {
  h.ExpectModal("Maybeform");
  h.ExpectModal("AllAnsform");
  QWidget* letters[] = {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
  for (int p = 1; p <= count; ++p)
    lqtest::Click(p == 2 ? v->SpeedButton6 : letters[p % 5]);
  lqtest::Click(v->SpeedButton3);
}

QStringList Results(QLineEdit* correct, QLineEdit* incorrect, QLineEdit* percent) {
  return {correct->text(), incorrect->text(), percent->text()};
}

const QString kMarkup = "<b>bold</b> &amp; <img src=\"x.png\"> <a href=\"y\">link</a>";

} // namespace

class TestEvening : public QObject {
  Q_OBJECT
  lqtest::TestScope scope;

private slots:
  void init() { scope.Init({.harness = false, .seed = 11}); }
  void cleanup() { scope.Cleanup(); }

  // No device, no cue files, or cue files that are not sound: the same run
  // gives the same results, and nothing is shown but the run's own notices.
  void withoutSoundTheRunsAreTheSame_data() {
    QTest::addColumn<QString>("sound");
    QTest::newRow("no sound device") << "no device";
    QTest::newRow("every cue missing") << "missing";
    QTest::newRow("every cue corrupt") << "corrupt";
  }
  void withoutSoundTheRunsAreTheSame() {
    QFETCH(QString, sound);
    auto sit = [](lqtest::Harness& h) {
      QStringList out;
      FixRandomSeed(11);
      TGrammarSect* g = lqtest::LaunchGrammar(h, 6);
      SitGrammar(h, g, 6);
      h.clock.Advance(60 * 1000); // time runs out in the change phase
      out << Results(g->Edit5, g->Edit6, g->Edit7);
      lqtest::Click(g->Button2);
      FixRandomSeed(11);
      TVocab* v = lqtest::LaunchVocabulary(h, 6, 10, true);
      SitVocabulary(h, v, 6);
      lqtest::Click(v->Button1);
      out << Results(v->Edit5, v->Edit6, v->Edit7);
      lqtest::Click(v->Button2);
      return out;
    };
    QStringList withSound;
    {
      lqtest::Harness h;
      withSound = sit(h);
      LQ_MODALS_AS_EXPECTED(h);
      QVERIFY(!h.audio.events.empty());
    }
    lqtest::Harness h(sound != "missing");
    if (sound == "no device")
      h.audio.deviceMissing = true;
    if (sound == "corrupt")
      for (const QString& cue : lqtest::kCueFiles) {
        QFile f(h.DataDir() + "/" + cue);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("RIFF\x10\0\0\0WAVEjunkjunkjunk", 20);
      }
    QCOMPARE(sit(h), withSound);
    LQ_MODALS_AS_EXPECTED(h);
    QVERIFY2(h.unexpectedModals.isEmpty(), qPrintable(h.unexpectedModals.join(',')));
    for (const auto& e : h.audio.events)
      QVERIFY2(e.action != "play", qPrintable("a cue played: " + e.file));
  }

  // Two hundred runs in one sitting, the sections in turn: every run leaves
  // the program as it found it.
  void aLongEveningLeavesNothingBehind() {
    lqtest::Harness h;
    TBeginMenu* menu = lqtest::ReachMenu(h);
    QVERIFY(menu);
    qint64 widgetsAfterFirst = -1, formsAfterFirst = -1, rssAfterTenth = -1;
    const int runs = qEnvironmentVariableIntValue("LEXIQUANT_EVENING_RUNS") > 0
                         ? qEnvironmentVariableIntValue("LEXIQUANT_EVENING_RUNS")
                         : 200;
    for (int run = 1; run <= runs; ++run) {
      const bool grammar = run % 2 == 1;
      Form* f = lqtest::LaunchFromMenu(h, menu, grammar ? lqtest::Section::Grammar
                                                        : run % 4 == 0 ? lqtest::Section::Antonyms
                                                                       : lqtest::Section::Synonyms,
                                       5, 10);
      QVERIFY2(f, qPrintable(QString("run %1 did not start").arg(run)));
      if (auto* g = qobject_cast<TGrammarSect*>(f)) {
        SitGrammar(h, g, 5);
        LQ_CLICK(g->Button1);
        LQ_CLICK(g->Button5);
        LQ_CLICK(g->SpinButton1Down);
        LQ_CLICK(g->Button4);
      } else {
        auto* v = qobject_cast<TVocab*>(f);
        SitVocabulary(h, v, 5);
        h.clock.Advance(50 * 1000);
        if (v->Button3->isVisible()) {
          LQ_CLICK(v->Button3);
          LQ_CLICK(v->Button4);
        } else {
          LQ_CLICK(v->Button2);
        }
      }
      LQ_MODALS_AS_EXPECTED(h);
      ProcessPostedEvents();
      // What the harness notes grows by itself; it is not the program's.
      h.audio.Clear();
      h.modalsSeen.clear();
      QCOMPARE(h.journal.runs.size(), size_t(1)); // each run recorded once
      h.journal.Clear();
      const auto menus = FormsOf<TBeginMenu>();
      QCOMPARE(menus.size(), size_t(1));
      menu = menus.front();
      const qint64 widgets = QApplication::allWidgets().size();
      const qint64 forms = qint64(Form::LiveForms().size());
      if (run == 1) {
        widgetsAfterFirst = widgets;
        formsAfterFirst = forms;
      }
      QCOMPARE(widgets, widgetsAfterFirst);
      QCOMPARE(forms, formsAfterFirst);
      if (run == 10)
        rssAfterTenth = ResidentKb();
    }
    const qint64 rssAfterLast = ResidentKb();
    qInfo("resident memory after the tenth run %lld KB, after run %d %lld KB", rssAfterTenth, runs, rssAfterLast);
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory back on purpose; only a plain build
    // can show a leak this way.
    QVERIFY2(rssAfterLast <= rssAfterTenth * 105 / 100, "memory grows from run to run");
#endif
    QVERIFY2(h.unexpectedModals.isEmpty(), qPrintable(h.unexpectedModals.join(',')));
  }

  // Banks whose texts look like markup, run long or hold control
  // characters: shown as written, never interpreted.
  void bankTextIsShownAsText() {
    lqtest::Harness h;
    const std::string markup = kMarkup.toStdString();
    const std::string longText = std::string(200, 'w') + " <i>" + std::string(40, 'x') + "</i>";
    const std::string control = "tab\there\x01 bell\x07 end";
    lqtest::Fixture sentences({{"NUMBER_SET", 'N', 6},
                               {"SENTENCE", 'C', 254},
                               {"CORRECT", 'L', 1},
                               {"ERROR_TYPE", 'C', 80},
                               {"LINK", 'N', 6}});
    const std::string texts[] = {markup, longText, control};
    const std::string correction = std::to_string(kGrammarQuestionCount);
    for (int k = 0; k < kGrammarQuestionCount; ++k)
      sentences.Add({std::to_string(k), texts[k % 3], "F", markup.substr(0, 70), correction});
    sentences.Add({correction, "&lt;correction&gt; " + markup, "T", markup.substr(0, 70), ""});
    WriteFixture(h.DataDir() + "/TESTFILE.dbf", sentences);
    lqtest::Fixture types({{"TYPE", 'C', 80}, {"EXPLAIN", 'C', 254}, {"NOTE", 'C', 254}});
    types.Add({markup.substr(0, 70), markup, control});
    WriteFixture(h.DataDir() + "/TYPE.dbf", types);
    lqtest::Fixture words({{"WORD", 'C', 60}, {"ANTONYM", 'C', 60}, {"REC_NUM", 'N', 6}});
    // As wide as the screen has room for.
    for (int k = 0; k < kAntonymCount; ++k)
      words.Add({"<b>w" + std::to_string(k) + "</b>", "&amp;a" + std::to_string(k) + "<i>", std::to_string(k)});
    words.Add({"", "<img src=z>", std::to_string(kAntonymCount)});
    WriteFixture(h.DataDir() + "/Ant.dbf", words);

    TGrammarSect* g = lqtest::LaunchGrammar(h, 3);
    const QString first = lqtest::GrammarRun().QuestionNumbers[1];
    QCOMPARE(g->Label1->text(), QString::fromStdString(texts[first.toInt() % 3]));
    LQ_CLICK(g->Button1);
    LQ_CLICK(g->Button5);
    QCOMPARE(g->Label14->text(), kMarkup.left(70));
    QCOMPARE(g->Label17->text(), "&lt;correction&gt; " + kMarkup);
    for (QLabel* l : g->findChildren<QLabel*>())
      QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName() + " may read markup"));
    h.ExpectModal("Help", [&](QWidget* w) {
      auto* help = qobject_cast<THelp*>(w);
      QCOMPARE(help->Label1->text(), kMarkup);
      QCOMPARE(help->Label2->text(), QString::fromStdString(control));
      QCOMPARE(help->windowTitle(), kMarkup.left(70));
      for (QLabel* l : help->findChildren<QLabel*>())
        QVERIFY(l->textFormat() == Qt::PlainText);
      lqtest::Dismiss(w);
    });
    LQ_CLICK(g->Label14);
    LQ_MODALS_AS_EXPECTED(h);
    LQ_CLICK(g->Button4);

    TVocab* v = lqtest::LaunchVocabulary(h, 2, 10, true);
    QVERIFY(v->Label1->text().startsWith("<b>w"));
    QVERIFY(v->Label7->text().startsWith("&amp;a"));
    for (QLabel* l : v->findChildren<QLabel*>())
      QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName() + " may read markup"));
    LQ_MODALS_AS_EXPECTED(h);
  }
};

QTEST_MAIN(TestEvening)
#include "tst_evening.moc"

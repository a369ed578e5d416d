// The run's flow without a screen: main pass, uncertain pass, change phase,
// the two endings and stepping, read off what the run asks its screen to do.
#include "platform/Timer.h"
#include "practice/Run.h"
#include "services/MediaPlayer.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>

using namespace lq;
using practice::Phase;

namespace {

// A screen that notes each request of its run, and scores a position right
// when its answer is the code that `truth` gives it ('T' or 'F').
class Probe : public practice::RunScreen {
public:
  // Joined with '|' and compared whole with the row's log column, so the order of requests and any
  // repeat of one matter as much as their presence.
  QStringList log;
  QString truth;
  // Null until the test sets it, because the run takes its screen in the constructor and so has to
  // be built second. Judge and Describe dereference it, so it must be set before the run starts.
  const practice::Run* run = nullptr;
  // Kept out of the log so that ticks leave no entries there. The numbers are not padded: no time
  // left reads "0:0".
  QString clock;

  void ShowPosition(int position) override { log << QString("show %1").arg(position); }
  void SetDownAnswer(const QString& code) override { log << "down " + code; }
  // Positions count from 1 but truth is indexed from 0. With truth "TFT", position 2 reads 'F', so
  // only kFalse is right and the key is "102". The comparison is exact, so a blank or kMaybe
  // matches neither code and counts as wrong.
  Judgement Judge(int position) override {
    const QString right = truth[position - 1] == 'T' ? kTrue : kFalse;
    const QString& given = run->Answers[size_t(position)];
    return {given == right, QString::number(100 + position), given};
  }
  void HideUncertain() override { log << "no uncertain"; }
  void ShowStepper() override { log << "arrows"; }
  void ShowClock(int minutes, int seconds) override { clock = QString("%1:%2").arg(minutes).arg(seconds); }
  void ShowResults(practice::Ending ending) override {
    log << (ending == practice::Ending::Finished ? "results finished" : "results time-out");
  }
  void ShowErrorEntry(int entry) override { log << QString("error %1").arg(entry); }
  void ShowSummaryEntry(int position) override { log << QString("summary %1").arg(position); }
  // Fills in only the key and the given answer. The position, rightness and phase that flow()
  // later reads from the journal have to come from the run itself. Trimming turns the blank of an
  // unanswered position into an empty text.
  JournalAnswer Describe(int position) override {
    JournalAnswer a;
    a.bankKey = QString::number(100 + position);
    a.given = run->Answers[size_t(position)].trimmed();
    return a;
  }
  QString BankFile() const override { return QString(); }
};

// These words must equal the phase texts kept in the journal, since flow() holds both against the
// same phases column.
QString PhaseName(Phase p) {
  switch (p) {
  case Phase::Main:
    return "main";
  case Phase::Uncertain:
    return "uncertain";
  case Phase::Change:
    return "change";
  case Phase::None:
    break;
  }
  return "none";
}

} // namespace

class TestRunFlow : public QObject {
  Q_OBJECT

  std::unique_ptr<lqtest::Harness> h;
  // Built from h, so h has to stay declared above it: members are initialised in the order of
  // declaration.
  lqtest::TestScope scope{h};

private slots:
  // Qt Test calls this before each data row as well as each plain test, which lets flow() expect
  // exact journal and audio contents for a single script.
  void init() { scope.Init({.banks = false}); }
  void cleanup() { scope.Cleanup(); }

  // Each script is a list of learner actions: an answer code (T, F, M for
  // "Maybe", or a letter), "finish", "tick N", "next", "previous", and
  // "errors" or "all" to open a review as the results' buttons do.
  void flow_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("truth");
    QTest::addColumn<bool>("finishEntersChange");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("log");      // what the screen was asked, after the start
    QTest::addColumn<QString>("answers");  // codes per position, joined by ','
    QTest::addColumn<QString>("phases");   // the phase of each last answer
    QTest::addColumn<QString>("flags");    // LastAnswered, ChangePhase as 0/1
    QTest::addColumn<QString>("score");    // correct/incorrect, or empty before the end
    QTest::addColumn<QStringList>("cues");

    QTest::newRow("one question, answered")
        << 1 << "T" << false << QStringList{"T"}
        << "no uncertain|notice change|arrows|show 1|down True" << "True" << "main" << "11" << ""
        << QStringList{"play check.wav", "stop check.wav"};
    QTest::newRow("one question, uncertain, then decided")
        << 1 << "T" << false << QStringList{"M", "F"}
        << "no uncertain|notice uncertain|show 1|no uncertain|notice change|arrows|show 1|down False" << "False"
        << "uncertain" << "11" << "" << QStringList{"play check.wav", "stop check.wav"};
    // The third answer is a single blank, not an empty text: that is how an unanswered position
    // stands in Answers. The run has not ended, so the score stays empty.
    QTest::newRow("the main pass moves on, answer by answer")
        << 3 << "TFT" << false << QStringList{"T", "F"} << "show 2|show 3" << "True,False, " << "main,main,none"
        << "00" << "" << QStringList{};
    QTest::newRow("all uncertain: in order, the notice once")
        << 3 << "TFT" << false << QStringList{"M", "M", "M", "T", "F", "T"}
        << "show 2|show 3|no uncertain|notice uncertain|show 1|no uncertain|show 2|no uncertain|show 3|"
           "no uncertain|notice change|arrows|show 1|down True"
        << "True,False,True" << "uncertain,uncertain,uncertain" << "11" << "" << QStringList{"play check.wav", "stop check.wav"};
    // The last F goes to question 2, the only one left undecided, not to the question after 3.
    // Only its phase becomes uncertain; the other two keep main.
    QTest::newRow("only the uncertain one comes back")
        << 3 << "TFT" << false << QStringList{"T", "M", "F", "F"}
        << "show 2|show 3|no uncertain|notice uncertain|show 2|no uncertain|notice change|arrows|show 1|down True"
        << "True,False,False" << "main,uncertain,main" << "11" << "" << QStringList{"play check.wav", "stop check.wav"};
    // The two T's end the main pass and bring position 1 back. The F then replaces that answer
    // without any further request to the screen, and only position 1 gets the change phase.
    QTest::newRow("a change of mind stays on its question")
        << 2 << "TT" << false << QStringList{"T", "T", "F"}
        << "show 2|no uncertain|notice change|arrows|show 1|down True" << "False,True" << "change,main" << "11"
        << "" << QStringList{"play check.wav", "stop check.wav"};
    // From position 1, "previous" goes to 3, and "next" then leads to 1 and 2. Each step also
    // restores the stored answer, including a letter code such as A. Stepping alone leaves the
    // phases at main.
    QTest::newRow("the arrows wrap in the change phase")
        << 3 << "TTT" << false << QStringList{"T", "F", "A", "previous", "next", "next"}
        << "show 2|show 3|no uncertain|notice change|arrows|show 1|down True|show 3|down A|show 1|down True|"
           "show 2|down False"
        << "True,False,A" << "main,main,main" << "11" << "" << QStringList{"play check.wav", "stop check.wav"};
    QTest::newRow("finished at once: everything wrong")
        << 3 << "TFT" << false << QStringList{"finish"} << "results finished" << " , , " << "none,none,none"
        << "00" << "0/3" << QStringList{"play earlyfin.wav"};
    // Differs from the row above only in the second flag: ChangePhase is set, yet neither the
    // change notice nor the arrows are asked for.
    QTest::newRow("finished where it marks the change phase")
        << 3 << "TFT" << true << QStringList{"finish"} << "results finished" << " , , " << "none,none,none"
        << "01" << "0/3" << QStringList{"play earlyfin.wav"};
    // Two questions at 10 seconds give 20 ticks. The unanswered second question counts as wrong
    // although its truth is 'F', so the score is 1/1.
    QTest::newRow("time-out in the main pass: the rest wrong")
        << 2 << "TF" << false << QStringList{"T", "tick 20"} << "show 2|results time-out" << "True, "
        << "main,none" << "00" << "1/1" << QStringList{"play notime.wav"};
    QTest::newRow("no time-out a tick early")
        << 2 << "TF" << false << QStringList{"tick 19"} << "" << " , " << "none,none" << "00" << ""
        << QStringList{};
    // The undecided "Maybe" at position 1 stays as given and is scored wrong, while F at position
    // 2 is right. Every question was answered once but the change phase was never reached, hence
    // the flags 10.
    QTest::newRow("time-out in the uncertain pass")
        << 2 << "TF" << false << QStringList{"M", "F", "tick 20"}
        << "show 2|no uncertain|notice uncertain|show 1|results time-out" << "Maybe,False" << "main,main" << "10"
        << "1/1" << QStringList{"play notime.wav"};
    // Positions 1 and 3 are wrong, so the list has two entries. The first "error 1" is asked for
    // by the script step itself; the run's own steps then go to 2, wrap to 1, and wrap back to 2.
    QTest::newRow("the error list, stepped both ways")
        << 3 << "TTT" << false << QStringList{"F", "T", "F", "finish", "errors", "next", "next", "previous"}
        << "show 2|show 3|no uncertain|notice change|arrows|show 1|down False|results finished|error 1|error 2|"
           "error 1|error 2"
        << "False,True,False" << "main,main,main" << "11" << "1/2"
        << QStringList{"play check.wav", "stop check.wav", "play earlyfin.wav"};
    // Opening this review logs nothing, so the first entry is already the wrap from 1 back to 2.
    QTest::newRow("the summary of all questions wraps")
        << 2 << "TF" << false << QStringList{"finish", "all", "previous", "previous"}
        << "results finished|summary 2|summary 1" << " , " << "none,none" << "00" << "0/2"
        << QStringList{"play earlyfin.wav"};
  }
  void flow() {
    QFETCH(int, count);
    QFETCH(QString, truth);
    QFETCH(bool, finishEntersChange);
    QFETCH(QStringList, script);
    QFETCH(QString, log);
    QFETCH(QString, answers);
    QFETCH(QString, phases);
    QFETCH(QString, flags);
    QFETCH(QString, score);
    QFETCH(QStringList, cues);

    Probe probe;
    probe.truth = truth;
    // The clock is never advanced: the script gives the ticks.
    Timer clock(nullptr, 0, true, {});
    MediaPlayer player(QStringLiteral("probe"));
    practice::Run run(probe, clock, player, {.finishEntersChangePhase = finishEntersChange});
    probe.run = &run;
    run.SetNoticeShower([&probe](practice::Notice n) {
      probe.log << (n == practice::Notice::Uncertain ? "notice uncertain" : "notice change");
    });

    run.Reset();
    // Ten seconds for each question, so three questions get 30 ticks. The secondsPerQuestion check
    // below relies on this.
    run.Begin({.count = count, .minutes = 0, .seconds = count * 10});
    run.Start();
    QCOMPARE(probe.log, QStringList{"show 1"});
    // Drops the opening "show 1", so each row's log holds only what its script caused.
    probe.log.clear();
    for (const QString& step : script) {
      // The last branch hands any unrecognised word to the run as an answer code, so a misspelt
      // action would be answered rather than reported. For "tick 20", mid(5) leaves "20" and Tick
      // runs twenty times.
      if (step == "finish")
        run.Finish();
      else if (step.startsWith("tick "))
        for (int i = step.mid(5).toInt(); i > 0; --i)
          run.Tick();
      else if (step == "next" || step == "previous")
        run.Step(step == "next");
      else if (step == "errors")
        run.ReviewIndex = 1, run.ViewingErrors = true, probe.ShowErrorEntry(1);
      else if (step == "all")
        run.ReviewIndex = 1, run.ViewingAll = true;
      else
        run.Answer(step == "T" ? kTrue : step == "F" ? kFalse : step == "M" ? kMaybe : step);
    }
    QCOMPARE(probe.log.join('|'), log);
    QStringList given, lastPhases;
    for (int p = 1; p <= count; ++p) {
      given << run.Answers[size_t(p)];
      lastPhases << PhaseName(run.AnswerPhases[size_t(p)]);
    }
    QCOMPARE(given.join(','), answers);
    QCOMPARE(lastPhases.join(','), phases);
    QCOMPARE(QString("%1%2").arg(int(run.LastAnswered)).arg(int(run.ChangePhase)), flags);
    // An empty score marks a script that never reaches an ending; the other branch then demands
    // that the journal has stayed empty.
    if (!score.isEmpty()) {
      QCOMPARE(QString("%1/%2").arg(run.CorrectCount).arg(run.IncorrectCount), score);
      // The error list: each wrong position's key, in position order.
      int entry = 0;
      for (int p = 1; p <= count; ++p) {
        const QString right = truth[p - 1] == 'T' ? kTrue : kFalse;
        if (run.Answers[size_t(p)] == right)
          continue;
        ++entry;
        QCOMPARE(run.ErrorKeys[size_t(entry)], QString::number(100 + p));
        QCOMPARE(int(run.ErrorPositions[size_t(entry)]), p);
        QCOMPARE(run.ErrorChoices[size_t(entry)], run.Answers[size_t(p)]);
      }
      // Catches surplus entries: the loop above proves each wrong position has its entry, and this
      // proves the run counted no more than those.
      QCOMPARE(entry, int(run.IncorrectCount));
      // The journal has the run once, at its end, each position as scored.
      QCOMPARE(h->journal.runs.size(), size_t(1));
      const JournalRun& kept = h->journal.runs.front();
      // A finished run's log either ends with "finished" or, when a review follows, has it before
      // a '|'. Both tests together decide the one expected word.
      QCOMPARE(kept.ending, log.endsWith("finished") || log.contains("finished|") ? "finished" : "time-out");
      QCOMPARE(kept.questionCount, count);
      QCOMPARE(kept.secondsPerQuestion, 10);
      QCOMPARE(QString("%1/%2").arg(kept.correct).arg(kept.incorrect), score);
      // Integer division, so the part after the point is dropped: one right of three gives 100 / 3
      // = 33.
      QCOMPARE(kept.percent, run.CorrectCount * 100 / count);
      QStringList keptPhases;
      for (size_t i = 0; i < kept.answers.size(); ++i) {
        const JournalAnswer& a = kept.answers[i];
        QCOMPARE(a.position, int(i) + 1);
        QCOMPARE(a.bankKey, QString::number(101 + int(i)));
        // The kept answers count from 0 while the run's Rights count from 1, hence the shift by
        // one.
        QCOMPARE(a.right, run.Rights[i + 1]);
        // The journal leaves the phase empty for an unanswered position, where PhaseName says
        // "none"; mapping it lets one column check both.
        keptPhases << (a.phase.isEmpty() ? "none" : a.phase);
      }
      QCOMPARE(keptPhases.join(','), phases);
    } else {
      QVERIFY(h->journal.runs.empty());
    }
    // Checked for unfinished runs too, so an empty list proves that no cue was played.
    QCOMPARE(h->audio.Log(), cues);
  }

  // The clock stops at the end, whichever way it comes, and shows each
  // remaining time in turn until then.
  void clockStopsAtTheEnd_data() {
    QTest::addColumn<bool>("finished");
    QTest::newRow("finished") << true;
    QTest::newRow("time-out") << false;
  }
  void clockStopsAtTheEnd() {
    QFETCH(bool, finished);
    Probe probe;
    probe.truth = "TT";
    MediaPlayer cues(QStringLiteral("probe"));
    practice::Run* running = nullptr;
    // The run needs the timer in its constructor and the timer needs the run in its callback.
    // Capturing the pointer by reference breaks the circle, but it must be set before the first
    // tick, which would otherwise go through null.
    Timer section(nullptr, 0, true, [&running] { running->Tick(); });
    practice::Run timed(probe, section, cues);
    running = &timed;
    probe.run = &timed;
    timed.Reset();
    timed.Begin({.count = 2, .minutes = 1, .seconds = 5});
    timed.Start();
    QVERIFY(section.Running());
    // Six seconds off 1:05 cross the minute, leaving 0:59; the time-out case then advances exactly
    // those 59 seconds.
    h->clock.Advance(6000);
    QCOMPARE(probe.clock, QString("0:59"));
    if (finished)
      timed.Finish();
    else
      h->clock.Advance(59 * 1000);
    QVERIFY(!section.Running());
    QCOMPARE(probe.clock, finished ? QString("0:59") : QString("0:0"));
    // Ten more seconds after the end must neither tick nor bring the results up again, hence the
    // count of exactly one.
    h->clock.Advance(10 * 1000);
    QCOMPARE(probe.log.count(finished ? "results finished" : "results time-out"), 1);
  }

  void settings_data() {
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("count");
    // A null text and an empty one differ here: only null makes settings() pass no list box at
    // all.
    QTest::addColumn<QString>("list"); // null: no list box, a grammar screen
    QTest::addColumn<QString>("read"); // count minutes seconds section list, or empty when refused
    QTest::newRow("grammar as the menu writes it") << " 2" << "30" << "10" << QString() << "10 2 30 grammar none";
    QTest::newRow("antonyms") << " 0" << "10" << "1" << "Ant" << "1 0 10 vocabulary antonyms";
    QTest::newRow("synonyms") << "16" << "40" << "50" << "Syn" << "50 16 40 vocabulary synonyms";
    // The match is case-sensitive: "ant" is not "Ant" and so falls to the synonyms.
    QTest::newRow("any other list is the synonyms") << " 0" << "50" << "5" << "ant" << "5 0 50 vocabulary synonyms";
    QTest::newRow("no questions") << " 0" << " 0" << "0" << QString() << "";
    QTest::newRow("too many questions") << "16" << "50" << "51" << QString() << "";
    QTest::newRow("minutes not a number") << "x" << "10" << "1" << QString() << "";
    // Blanks are accepted in front of a number, as in " 0", but not behind it.
    QTest::newRow("count with a trailing blank") << " 0" << "10" << "1 " << QString() << "";
  }
  void settings() {
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QString, count);
    QFETCH(QString, list);
    QFETCH(QString, read);
    QLineEdit m(minutes), s(seconds), c(count), l(list);
    // A row meant to be refused fails here if nothing is thrown, because the text built from the
    // settings can never equal an empty one.
    try {
      const practice::RunSettings r = practice::ReadRunSettings(&m, &s, &c, list.isNull() ? nullptr : &l);
      const QString section = r.section == practice::Section::Grammar ? "grammar" : "vocabulary";
      const QString words = r.list == practice::WordList::None       ? "none"
                            : r.list == practice::WordList::Antonyms ? "antonyms"
                                                                     : "synonyms";
      QCOMPARE(QString("%1 %2 %3 %4 %5").arg(r.count).arg(r.minutes).arg(r.seconds).arg(section, words), read);
      // Holds only while a row's total divides evenly by its count: 2:30 over 10 questions is 150
      // / 10 = 15 seconds each, and 15 * 10 gives 150 back.
      QCOMPARE(r.SecondsEach() * r.count, r.minutes * 60 + r.seconds);
    } catch (const std::exception& e) {
      // A refusal passes only where the row expects one; otherwise the exception's own text
      // becomes the failure message.
      QVERIFY2(read.isEmpty(), e.what());
    }
  }
};

QTEST_MAIN(TestRunFlow)
#include "tst_runflow.moc"

#pragma once
#include "practice/Return.h"
#include "practice/RunSettings.h"
#include "services/Journal.h"

#include <QDateTime>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A practice run: its state and its flow (main pass, uncertain pass, change
// phase, ending, scoring), shared by the grammar and the vocabulary screens,
// and the mechanics under it, without widgets.
namespace lq {

class Form;
class MediaPlayer;
class Timer;

// The run's tables are counted from 1; entry 0 is never used.
inline constexpr int kMaxQuestions = 50;
template <class T>
using PerPosition = std::array<T, kMaxQuestions + 1>;

// The grammar's answers "correct" and "incorrect", as the bank's flags read.
inline const QString kTrue = QStringLiteral("True");
inline const QString kFalse = QStringLiteral("False");
// The answer code of a question the learner is uncertain of, and of one not
// answered.
inline const QString kMaybe = QStringLiteral("Maybe");
inline const QString kNoAnswer = QStringLiteral(" ");

// One tick of the section clock: one second off the time left. True when
// the time is then up.
bool TakeOneSecond(qint16& minutesLeft, qint16& secondsLeft);

// The percentage as the results show it: the whole-number part of
// correct / total × 100, right-aligned in three characters.
QString PercentText(int correct, int total);

// A time as it is said: "0 minutes 30 seconds", "1 minute 1 second".
QString TimeInWords(int minutes, int seconds);

// The times left at which a run warns that its time runs low, in seconds,
// and the warning: "1 minute left", "10 seconds left".
inline constexpr int kWarnings[] = {60, 10};
QString TimeWarning(int secondsLeft);

// The score as it is said: "Results: 1 correct, 2 incorrect, 33 percent".
QString ResultsInWords(int correct, int incorrect, int total);

// Parts read one after another as sentences: each trimmed and ended with a
// full stop unless it ends with one (or with "!" or "?"); empty ones left out.
QString Sentences(const QStringList& parts);

// Stepping through positions 1 to count, wrapping at both ends.
int NextPosition(int position, int count);
int PreviousPosition(int position, int count);

// Draws that repeat until they differ from the last accepted number, which
// is carried from one draw to the next.
class Draw {
public:
  // A draw from 0 to n - 1 that differs from the last accepted number and
  // that `accept`, when given, also takes.
  int Next(int n, const std::function<bool(int)>& accept = {});
  std::optional<int> Last() const { return last_; }

private:
  std::optional<int> last_;
};

// The first position from `from` to `count` answered "Maybe", or count + 1
// when there is none.
int FindMaybe(const PerPosition<QString>& answers, int from, int count);

// The counts of a score.
struct Tally {
  qint16 correct = 0;
  qint16 incorrect = 0;
  // Counts one position; for a wrong one, returns its entry in the error
  // list (1, 2 ...), else 0.
  int Count(bool right);
};

} // namespace lq

namespace lq::practice {

class AskedKeys;

// The phase in which a position was last answered.
enum class Phase : quint8 { None, Main, Uncertain, Change };
enum class Ending { Finished, TimeOut };
// The two notices of a run: before the first "Maybe" comes back, and before
// the change phase.
enum class Notice { Uncertain, ChangeAnswers };

// What a practice screen plugs into its run: the parts that differ.
class RunScreen {
public:
  struct Judgement {
    bool right = false;
    QString key;    // the question record's key text
    QString choice; // what the error review shows as the learner's answer
  };
  // The question at `position` with its number, no answer shown pressed.
  virtual void ShowPosition(int position) = 0;
  // The position on screen read to the learner, once it shows all it will
  // (in the change phase, the answer that is down); `answerOnly` when only
  // its answer changed. Never once the run has ended.
  virtual void ReadPosition(int position, bool answerOnly) {
    (void)position;
    (void)answerOnly;
  }
  // The button of a stored answer code shown pressed, or none.
  virtual void SetDownAnswer(const QString& code) = 0;
  // Scores one position against the bank.
  virtual Judgement Judge(int position) = 0;
  // From the end of the main pass on, no answer can be "Maybe".
  virtual void HideUncertain() = 0;
  // The arrows and their captions, for the change phase.
  virtual void ShowStepper() = 0;
  virtual void ShowClock(int minutes, int seconds) = 0;
  // The time runs low: one minute or ten seconds left (kWarnings).
  virtual void WarnTimeLeft(int secondsLeft) { (void)secondsLeft; }
  virtual void ShowResults(Ending ending) = 0;
  // Entry `entry` of the error list, and position `position` of the summary
  // of all questions, when the arrows step there.
  virtual void ShowErrorEntry(int entry) = 0;
  virtual void ShowSummaryEntry(int position) { (void)position; }
  // For the journal: position `position` as it was asked and answered (the
  // run adds the position, whether it was right, and its phase), and the
  // question table's file.
  virtual JournalAnswer Describe(int position) = 0;
  virtual QString BankFile() const = 0;

protected:
  ~RunScreen() = default;
};

// Where the two screens order a step differently.
struct RunRules {
  // "Finished" marks the change phase begun before the run ends (grammar).
  bool finishEntersChangePhase = false;
};

class Run {
public:
  Run(RunScreen& screen, Timer& clock, MediaPlayer& cues, RunRules rules = {});
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The state, tables counted from 1.
  qint16 NumQuestions = 0;
  qint16 MinutesLeft = 0;
  qint16 SecondsLeft = 0;
  qint16 CurrentQuestion = 1;
  qint16 ReviewIndex = 0;
  qint16 CorrectCount = 0;
  qint16 IncorrectCount = 0;
  QString CurrentKey;
  // The key text of the question record at each position.
  PerPosition<QString> QuestionNumbers;
  PerPosition<QString> Answers;
  PerPosition<Phase> AnswerPhases{};
  // For each wrong position, in position order: its key, the position
  // itself (so a summary shows what was really answered there), and what
  // the error review shows as the learner's answer.
  PerPosition<QString> ErrorKeys;
  PerPosition<qint16> ErrorPositions{};
  PerPosition<QString> ErrorChoices;
  // Whether each position was scored right.
  PerPosition<bool> Rights{};
  bool LastAnswered = false;
  bool MaybeNoticeDue = true;
  bool ChangePhase = false;
  bool ViewingErrors = false;
  bool ViewingAll = false;
  // From the end by "Finished" or by time-out on.
  bool Ended = false;
  bool TimedOut = false;
  RunSettings Settings;

  // Before the set-up reads its settings: every table blank, the counts 0,
  // position 1, the flags as a new run has them.
  void Reset();
  // The settings read; the clock set to the time allotted. The mistakes the
  // launcher handed over stay.
  void Begin(const RunSettings& settings);
  // Before the screen is shown: the run goes after these past mistakes.
  void SetMistakes(std::vector<int> keys) { Settings.mistakes = std::move(keys); }
  // Position 1 on screen and the clock started, once the questions are drawn.
  void Start();

  // An answer to the position on screen: moves on in the main pass, comes
  // back to the next "Maybe" in the uncertain pass, only changes the answer
  // in the change phase.
  void Answer(const QString& code);
  // The next position of the main pass.
  void NextQuestion();
  // After the last position and after each answer of the uncertain pass:
  // the next "Maybe", or else the change phase.
  void EndofFile();
  // One tick of the section clock; the run ends when the time is up.
  void Tick();
  // "Finished".
  void Finish();
  // The arrows: through the error list, the summary of all questions or, in
  // the change phase, the positions.
  void Step(bool forward);

  // How a notice is shown: by default modally, as its form, until its OK.
  void SetNoticeShower(std::function<void(Notice)> show) { showNotice_ = std::move(show); }

  // Where "Main Menu" leads: the screen that launched the run hands it over.
  void SetWayBack(lq::WayBack wayBack) { wayBack_ = std::move(wayBack); }
  const lq::WayBack& WayBack() const { return wayBack_; }

  // A run that is a section of a test: the keys the test has already asked
  // from its bank, which the draw leaves out (none outside a test), and what
  // follows once its results show.
  void SetAsked(std::shared_ptr<AskedKeys> asked) { asked_ = std::move(asked); }
  AskedKeys* Asked() const { return asked_.get(); }
  void SetOnEnded(std::function<void(Ending)> then) { onEnded_ = std::move(then); }
  // The journal keeps it as a section of a test of `exam` ("TOEFL", "TOEIC").
  void MarkAsTestSection(const QString& exam, const JournalTestSection& section) {
    testExam_ = exam;
    testSection_ = section;
  }
  // The heading its screen shows above the run ("Section 1 of 3: Grammar and
  // Reading"); empty outside a test.
  void SetHeading(QString heading) { heading_ = std::move(heading); }
  const QString& Heading() const { return heading_; }

private:
  void End(Ending ending);
  void Read(bool answerOnly);
  void Score();
  // What the journal keeps of the run that just ended.
  JournalRun Record(Ending ending);

  RunScreen& screen_;
  Timer& clock_;
  MediaPlayer& cues_;
  RunRules rules_;
  lq::WayBack wayBack_;
  std::function<void(Notice)> showNotice_;
  QDateTime started_;
  std::shared_ptr<AskedKeys> asked_;
  std::function<void(Ending)> onEnded_;
  QString testExam_;
  JournalTestSection testSection_;
  QString heading_;
};

} // namespace lq::practice

/*
 * Runs a practice section from first question to journal entry, driving the screen through
 * RunScreen. Answers come in through Answer, which moves on question by question; after the last
 * one EndofFile brings back those marked uncertain, then opens the phase in which answers may be
 * changed. Tick and Finish both lead to End, which stops the clock, scores, shows the results and
 * records the run. The free functions above the class code do the counting and wording. Positions
 * count from 1 throughout.
 */
#include "practice/Run.h"

#include "platform/Random.h"
#include "platform/Timer.h"
#include "practice/Allans.h"
#include "practice/Maybe.h"
#include "services/MediaPlayer.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace lq {

// 1:00 becomes 0:59, and 0:01 becomes 0:00 and returns true. At 0:00 nothing is taken and the
// answer is true again, so the time never goes negative.
bool TakeOneSecond(qint16& minutesLeft, qint16& secondsLeft) {
  if (secondsLeft > 0) {
    --secondsLeft;
  } else if (minutesLeft > 0) {
    --minutesLeft;
    secondsLeft = 59;
  }
  return minutesLeft == 0 && secondsLeft == 0;
}

// 2 of 3 gives 200 / 3 = 66, padded to " 66". The product is taken in 64 bits, and a total of zero
// or less gives a padded 0 rather than a division by zero.
QString PercentText(int correct, int total) {
  if (total <= 0)
    return QStringLiteral("  0");
  // Integer arithmetic: the truncated quotient, never rounded up.
  return QString::number(qint64(correct) * 100 / total).rightJustified(3, ' ');
}

QString TimeInWords(int minutes, int seconds) {
  auto count = [](int n, const char* one, const char* many) {
    return QString::number(n) + ' ' + QLatin1String(n == 1 ? one : many);
  };
  return count(minutes, "minute", "minutes") + ' ' + count(seconds, "second", "seconds");
}

// Whole minutes are worded as minutes, the rest in seconds: 120 gives "2 minutes left", 60 "1
// minute left", 90 "90 seconds left".
QString TimeWarning(int secondsLeft) {
  if (secondsLeft % 60 == 0)
    return QStringLiteral("%1 %2 left").arg(secondsLeft / 60).arg(secondsLeft == 60 ? "minute" : "minutes");
  return QStringLiteral("%1 seconds left").arg(secondsLeft);
}

QString ResultsInWords(int correct, int incorrect, int total) {
  return QStringLiteral("Results: %1 correct, %2 incorrect, %3 percent")
      .arg(correct)
      .arg(incorrect)
      .arg(PercentText(correct, total).trimmed());
}

// Joins the parts so that each reads as a sentence: "One", " " and "Ready?" become "One. Ready?".
// Blank parts vanish instead of leaving a lone full stop.
QString Sentences(const QStringList& parts) {
  QStringList read;
  for (const QString& part : parts) {
    const QString t = part.trimmed();
    if (t.isEmpty())
      continue;
    const QChar last = t.back();
    read << (last == '.' || last == '!' || last == '?' ? t : t + '.');
  }
  return read.join(' ');
}

// Wraps round at the end: after 5 of 5 comes 1, and PreviousPosition goes from 1 to 5.
int NextPosition(int position, int count) { return position >= count ? 1 : position + 1; }

int PreviousPosition(int position, int count) { return position <= 1 ? count : position - 1; }

// Draws from 0 to n - 1, avoiding the previous value and those the caller rejects. Each return
// stores its value in last_, so the next call avoids it. Only when no value qualifies may the
// result break these conditions.
int Draw::Next(int n, const std::function<bool(int)>& accept) {
  auto acceptable = [&](int v) { return !(last_ && v == *last_) && (!accept || accept(v)); };
  for (int tries = 0; tries < 64 * n; ++tries) {
    const int v = Random(n);
    if (acceptable(v))
      return *(last_ = v);
  }
  // So few values qualify that drawing again may never end: choose among
  // them, or, when none does, take any.
  std::vector<int> left;
  for (int v = 0; v < n; ++v)
    if (acceptable(v))
      left.push_back(v);
  return *(last_ = left.empty() ? Random(n) : left[size_t(Random(int(left.size())))]);
}

// Returns count + 1 when no answer is uncertain, which callers test as a position past the end.
int FindMaybe(const PerPosition<QString>& answers, int from, int count) {
  for (int p = std::max(from, 1); p <= count && p <= kMaxQuestions; ++p)
    if (answers[size_t(p)] == kMaybe)
      return p;
  return count + 1;
}

// The result is the wrong answer's place among the errors, from 1, so 0 is free to mean "right".
// Score uses it as an array index.
int Tally::Count(bool right) {
  if (right) {
    ++correct;
    return 0;
  }
  ++incorrect;
  return incorrect;
}

} // namespace lq

namespace lq::practice {

Run::Run(RunScreen& screen, Timer& clock, MediaPlayer& cues, RunRules rules)
    : screen_(screen), clock_(clock), cues_(cues), rules_(rules), showNotice_([](Notice notice) {
        if (notice == Notice::Uncertain)
          (new TMaybeform)->ShowModal();
        else
          (new TAllAnsform)->ShowModal();
      }) {}

void Run::Reset() {
  CorrectCount = 0;
  IncorrectCount = 0;
  CurrentQuestion = 1;
  QuestionNumbers.fill(kNoAnswer);
  ErrorKeys.fill(kNoAnswer);
  Answers.fill(kNoAnswer);
  ErrorChoices.fill(kNoAnswer);
  ErrorPositions.fill(0);
  AnswerPhases.fill(Phase::None);
  Rights.fill(false);
  LastAnswered = false;
  MaybeNoticeDue = true;
  ChangePhase = false;
  ViewingErrors = false;
  ViewingAll = false;
  Ended = false;
}

void Run::Begin(const RunSettings& settings) {
  // Set aside before the assignment overwrites them: settings that bring no mistakes of their own
  // leave the earlier ones in force.
  std::optional<std::vector<int>> mistakes = std::move(Settings.mistakes);
  Settings = settings;
  if (!Settings.mistakes)
    Settings.mistakes = std::move(mistakes);
  MinutesLeft = qint16(settings.minutes);
  SecondsLeft = qint16(settings.seconds);
  NumQuestions = qint16(settings.count);
}

// The clock starts last, so the first question is up before any time is taken.
void Run::Start() {
  started_ = QDateTime::currentDateTimeUtc();
  screen_.ShowPosition(1);
  Read(false);
  clock_.SetInterval(1000);
}

void Run::Read(bool answerOnly) {
  if (!Ended)
    screen_.ReadPosition(CurrentQuestion, answerOnly);
}

void Run::Answer(const QString& code) {
  // Noted before EndofFile can set ChangePhase; otherwise the answer that settles the last
  // uncertain question would count as a change and be read again.
  const bool changing = ChangePhase && LastAnswered;
  Answers[size_t(CurrentQuestion)] = code;
  // Decided before LastAnswered is updated below, so the final question of the first pass is still
  // recorded as Main and only later ones as Uncertain.
  AnswerPhases[size_t(CurrentQuestion)] = ChangePhase ? Phase::Change : LastAnswered ? Phase::Uncertain : Phase::Main;
  if (CurrentQuestion == NumQuestions)
    LastAnswered = true;
  if (LastAnswered && !ChangePhase)
    EndofFile();
  if (CurrentQuestion < NumQuestions && !LastAnswered)
    NextQuestion();
  else if (changing)
    Read(true);
}

void Run::NextQuestion() {
  ++CurrentQuestion;
  screen_.ShowPosition(CurrentQuestion);
  Read(false);
}

// Called after the last question and again after each answer to an uncertain one. It scans from
// the start every time, so a question answered Uncertain once more returns until it is decided.
// Only a scan that finds none goes on to the change phase.
void Run::EndofFile() {
  screen_.HideUncertain();
  CurrentQuestion = qint16(FindMaybe(Answers, 1, NumQuestions));
  if (CurrentQuestion <= NumQuestions) {
    if (MaybeNoticeDue)
      showNotice_(Notice::Uncertain);
    MaybeNoticeDue = false;
    screen_.ShowPosition(CurrentQuestion);
    Read(false);
    return; // the learner decides this one, which scans again
  }
  cues_.PlayCue("check.wav");
  showNotice_(Notice::ChangeAnswers);
  // Also silences a time-out's cue when the time ran out under the notice.
  cues_.StopCue();
  screen_.ShowStepper();
  CurrentQuestion = 1;
  ChangePhase = true;
  screen_.ShowPosition(1);
  screen_.SetDownAnswer(Answers[1]);
  Read(false);
}

// End comes before the clock is redrawn, and Ended then keeps a warning from following the
// time-out. The warnings can be matched by equality because the time falls one second per tick.
void Run::Tick() {
  if (TakeOneSecond(MinutesLeft, SecondsLeft))
    End(Ending::TimeOut);
  screen_.ShowClock(MinutesLeft, SecondsLeft);
  const int left = MinutesLeft * 60 + SecondsLeft;
  if (!Ended && std::find(std::begin(kWarnings), std::end(kWarnings), left) != std::end(kWarnings))
    screen_.WarnTimeLeft(left);
}

void Run::Finish() {
  if (rules_.finishEntersChangePhase)
    ChangePhase = true;
  End(Ending::Finished);
}

// The order matters: the clock stops first so no tick arrives for an ended run, and Score fills
// the counts and error lists before the screen and the journal read them.
void Run::End(Ending ending) {
  Ended = true;
  TimedOut = ending == Ending::TimeOut;
  clock_.SetInterval(0);
  Score();
  cues_.PlayCue(ending == Ending::Finished ? "earlyfin.wav" : "notime.wav");
  screen_.ShowResults(ending);
  // With the results on screen: a journal that fails says so once and
  // costs the learner nothing.
  RecordRun(Record(ending));
  if (onEnded_)
    onEnded_(ending);
}

JournalRun Run::Record(Ending ending) {
  // Indexed by the numeric value of Phase, so the order here must follow the enum's.
  static const char* const kPhases[] = {"", "main", "uncertain", "change"};
  JournalRun r;
  r.started = started_;
  r.ended = QDateTime::currentDateTimeUtc();
  if (!testExam_.isEmpty()) {
    r.kind = QStringLiteral("test");
    r.exam = testExam_;
    r.test = testSection_;
  }
  r.section = Settings.section == Section::Grammar     ? "grammar"
              : Settings.list == WordList::Antonyms ? "antonyms"
                                                    : "synonyms";
  // Placed after the test check on purpose of precedence: a run over mistakes is recorded as such
  // even when a test's exam is set.
  if (Settings.mistakes)
    r.kind = "mistakes";
  r.questionCount = NumQuestions;
  r.secondsPerQuestion = Settings.SecondsEach();
  r.ending = ending == Ending::Finished ? "finished" : "time-out";
  r.correct = CorrectCount;
  r.incorrect = IncorrectCount;
  // Taken from the displayed text, so the journal holds the same truncated figure as the screen.
  r.percent = PercentText(CorrectCount, NumQuestions).trimmed().toInt();
  std::tie(r.bankFile, r.bankSha256) = BankIdentity(screen_.BankFile());
  if (const QString table = screen_.BankFile(); !table.isEmpty())
    r.bankFolder = JournalBank(QFileInfo(table).absolutePath());
  for (int p = 1; p <= NumQuestions; ++p) {
    // Describe supplies the question's details; position, right and phase are then set from the
    // run's own records, whatever it put there.
    JournalAnswer a = screen_.Describe(p);
    a.position = p;
    a.right = Rights[size_t(p)];
    a.phase = QString::fromLatin1(kPhases[size_t(AnswerPhases[size_t(p)])]);
    r.answers.push_back(std::move(a));
  }
  return r;
}

// Judges every position, answered or not, and packs the wrong ones together. With errors at
// questions 2 and 5, ErrorPositions[1] is 2 and ErrorPositions[2] is 5, which lets the error
// review step through entries without gaps.
void Run::Score() {
  Tally tally;
  for (ReviewIndex = 1; ReviewIndex <= NumQuestions; ++ReviewIndex) {
    const RunScreen::Judgement j = screen_.Judge(ReviewIndex);
    CurrentKey = j.key;
    Rights[size_t(ReviewIndex)] = j.right;
    if (const int entry = tally.Count(j.right)) {
      ErrorKeys[size_t(entry)] = j.key;
      ErrorPositions[size_t(entry)] = ReviewIndex;
      ErrorChoices[size_t(entry)] = j.choice;
    }
  }
  CorrectCount = tally.correct;
  IncorrectCount = tally.incorrect;
}

// One pair of arrows serves three lists: the errors, the summary of all questions, or the
// questions themselves. With 3 errors, forward from entry 3 leads to 1. Only the last case
// restores the pressed answer and reads the question, as only there can it still be changed.
void Run::Step(bool forward) {
  auto step = [forward](int position, int count) {
    return qint16(forward ? NextPosition(position, count) : PreviousPosition(position, count));
  };
  if (ViewingErrors) {
    ReviewIndex = step(ReviewIndex, IncorrectCount);
    screen_.ShowErrorEntry(ReviewIndex);
  } else if (ViewingAll) {
    ReviewIndex = step(ReviewIndex, NumQuestions);
    screen_.ShowSummaryEntry(ReviewIndex);
  } else {
    CurrentQuestion = step(CurrentQuestion, NumQuestions);
    screen_.ShowPosition(CurrentQuestion);
    screen_.SetDownAnswer(Answers[size_t(CurrentQuestion)]);
    Read(false);
  }
}

} // namespace lq::practice

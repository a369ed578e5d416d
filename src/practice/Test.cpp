/*
 * Holds the two fixed test plans and walks one test through its sections, keeping a result for
 * each. BeginNext() moves to the next section and gives its settings, AskedFor() gives the keys
 * its bank shares, and Ended() stores what the run scored and how long it took. Over() and
 * HasNext() read that stored result, so HasNext() stays false until Ended() has been called for
 * the current section. Whole() adds the results up.
 */
#include "practice/Test.h"

namespace lq::practice {

namespace {

// What each examination's structure and reading parts ask of a candidate,
// in the program's three kinds of question: the reasons are in the README.
// The longer test gives 20 s a question, the faster-paced one 15 s.
const ExamPlan kToefl{Exam::Toefl,
                      "T.O.E.F.L.",
                      {{Section::Grammar, WordList::None, 40, 20},
                       {Section::Vocabulary, WordList::Antonyms, 10, 20},
                       {Section::Vocabulary, WordList::Synonyms, 30, 20}}};
const ExamPlan kToeic{Exam::Toeic,
                      "T.O.E.I.C.",
                      {{Section::Grammar, WordList::None, 30, 15},
                       {Section::Vocabulary, WordList::Antonyms, 10, 15},
                       {Section::Vocabulary, WordList::Synonyms, 20, 15}}};

} // namespace

// The plans live as long as the program, which Test relies on: it keeps a reference, not a copy.
const ExamPlan& PlanOf(Exam exam) { return exam == Exam::Toefl ? kToefl : kToeic; }

QString SectionTitle(const TestSection& s) {
  if (s.section == Section::Grammar)
    return QStringLiteral("Grammar and Reading");
  return s.list == WordList::Antonyms ? QStringLiteral("Antonyms") : QStringLiteral("Synonyms");
}

QString SectionNotice(int number, int of, const TestSection& s) {
  return QStringLiteral("Section %1 of %2: %3").arg(number).arg(of).arg(SectionTitle(s));
}

QString PlanSummary(const ExamPlan& plan, const QString& between) {
  int seconds = 0;
  // The first plan sums to 800 + 200 + 600 = 1600 s, said as 26 minutes 40 seconds; the second to
  // 900 s, said as 15 minutes without a seconds part.
  for (const TestSection& s : plan.sections)
    seconds += s.count * s.secondsEach;
  const qsizetype n = plan.sections.size();
  QString time = QStringLiteral("%1 %2").arg(seconds / 60).arg(seconds / 60 == 1 ? "minute" : "minutes");
  if (seconds % 60 != 0)
    time += QStringLiteral(" %1 %2").arg(seconds % 60).arg(seconds % 60 == 1 ? "second" : "seconds");
  return QStringLiteral("%1 %2%3up to %4").arg(n).arg(n == 1 ? "section" : "sections", between, time);
}

QString BankOf(const TestSection& s) {
  if (s.section == Section::Grammar)
    return QStringLiteral("TESTFILE");
  return s.list == WordList::Antonyms ? QStringLiteral("Ant") : QStringLiteral("Syn");
}

Test::Test(Exam exam) : plan_(PlanOf(exam)), results_(plan_.sections.size()) {}

// SectionAt() checks no bounds, so HasNext() must be true before this call.
RunSettings Test::BeginNext() {
  ++current_;
  return SettingsOf(current_);
}

RunSettings Test::SettingsOf(int number) const {
  const TestSection& s = SectionAt(number);
  RunSettings settings;
  settings.count = s.count;
  // 40 questions of 20 s make 800 s: 13 minutes and 20 seconds.
  const int total = s.count * s.secondsEach;
  settings.minutes = total / 60;
  settings.seconds = total % 60;
  settings.section = s.section;
  settings.list = s.list;
  return settings;
}

std::shared_ptr<AskedKeys> Test::AskedFor(int number) {
  // The first request for a bank leaves a null entry, filled below; later requests get the same
  // object.
  std::shared_ptr<AskedKeys>& keys = asked_[BankOf(SectionAt(number))];
  if (!keys)
    keys = std::make_shared<AskedKeys>();
  return keys;
}

void Test::Ended(int number, const Run& run, Ending ending) {
  SectionResult& r = results_[size_t(number - 1)];
  r.taken = true;
  r.count = run.NumQuestions;
  r.correct = run.CorrectCount;
  r.incorrect = run.IncorrectCount;
  r.secondsAllotted = run.Settings.minutes * 60 + run.Settings.seconds;
  // With 800 s allotted and 2:05 left on the clock, 800 - 125 = 675 s were used.
  r.secondsUsed = r.secondsAllotted - (run.MinutesLeft * 60 + run.SecondsLeft);
  r.ending = ending;
}

bool Test::Over() const {
  return endedEarly_ || (current_ == SectionCount() && results_.back().taken);
}

bool Test::HasNext() const {
  // The check for 0 comes before ResultOf(), which would otherwise index before the first result.
  return !endedEarly_ && current_ < SectionCount() && (current_ == 0 || ResultOf(current_).taken);
}

SectionResult Test::Whole() const {
  SectionResult whole;
  for (const SectionResult& r : results_) {
    // A section not taken adds nothing, not even its planned questions.
    if (!r.taken)
      continue;
    whole.taken = true;
    whole.count += r.count;
    whole.correct += r.correct;
    whole.incorrect += r.incorrect;
    whole.secondsAllotted += r.secondsAllotted;
    whole.secondsUsed += r.secondsUsed;
  }
  return whole;
}

QString TimeText(int seconds) {
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace lq::practice

#pragma once
#include "practice/Draws.h"
#include "practice/Run.h"
#include "practice/RunSettings.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

// A mock test: a sequence of ordinary practice runs, one per section, with
// one report at the end. What a test is, without widgets.
namespace lq::practice {

enum class Exam { Toefl, Toeic };

// One section of a test: which bank, how many questions, how long each.
struct TestSection {
  Section section;
  WordList list;
  int count;
  int secondsEach;
};

struct ExamPlan {
  Exam exam;
  const char* name; // as the menu writes it: "T.O.E.F.L."
  std::vector<TestSection> sections;
};

// The one table of tests (the reasons for its figures are in the README).
const ExamPlan& PlanOf(Exam exam);

// "Grammar and Reading", "Antonyms", "Synonyms".
QString SectionTitle(const TestSection& s);
// "Section 2 of 3: Antonyms".
QString SectionNotice(int number, int of, const TestSection& s);
// What the confirmation says of a test's plan under its sentence: "3
// sections", `between`, "up to 26 minutes 40 seconds".
QString PlanSummary(const ExamPlan& plan, const QString& between = QStringLiteral(", "));
// The bank a section draws from; sections of one bank share their asked keys.
QString BankOf(const TestSection& s);

// How one section went.
struct SectionResult {
  bool taken = false; // its run reached its results
  int count = 0;
  int correct = 0;
  int incorrect = 0;
  int secondsAllotted = 0;
  int secondsUsed = 0;
  Ending ending = Ending::Finished;
};

// The state of one test: where it is and what each section gave.
class Test {
public:
  explicit Test(Exam exam);

  const ExamPlan& Plan() const { return plan_; }
  int SectionCount() const { return int(plan_.sections.size()); }
  // The section being taken or about to be, 1 to SectionCount(); 0 before the
  // first.
  int Current() const { return current_; }
  const TestSection& SectionAt(int number) const { return plan_.sections[size_t(number - 1)]; }
  const SectionResult& ResultOf(int number) const { return results_[size_t(number - 1)]; }

  // Section `number`'s settings, as the menu would hand them over.
  RunSettings SettingsOf(int number) const;
  // The next section begins; its settings.
  RunSettings BeginNext();
  std::shared_ptr<AskedKeys> AskedFor(int number);
  // The section's run has ended; `run` holds its score and its clock.
  void Ended(int number, const Run& run, Ending ending);
  // Left before every section was taken.
  void EndEarly() { endedEarly_ = true; }

  bool EndedEarly() const { return endedEarly_; }
  // Every section taken, or the test ended early: nothing follows.
  bool Over() const;
  // A section follows the one just taken.
  bool HasNext() const;
  // The sections taken, added up.
  SectionResult Whole() const;

private:
  const ExamPlan& plan_;
  int current_ = 0;
  bool endedEarly_ = false;
  std::vector<SectionResult> results_;
  std::map<QString, std::shared_ptr<AskedKeys>> asked_;
};

// "2:05": minutes and seconds.
QString TimeText(int seconds);

} // namespace lq::practice

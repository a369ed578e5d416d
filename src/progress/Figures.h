#pragma once
#include "services/Journal.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

// What the progress screen shows, worked out from the journal's runs and
// items, without widgets.
namespace lq::progress {

// The sections as the journal names them, in the order the screen shows them.
inline const QStringList kSections = {QStringLiteral("grammar"), QStringLiteral("antonyms"),
                                      QStringLiteral("synonyms")};
// "Grammar", "Antonyms", "Synonyms".
QString SectionName(const QString& section);
// "Practice", "Mistakes", "Test".
QString KindName(const QString& kind);

// The kind of a run as the runs table says it: "Practice", "Mistakes", or
// a test's "TOEFL test, section 2".
QString RunKindText(const JournalRunSummary& run);

// A mock test as a whole: its sections' figures added up.
struct TestTotal {
  QString exam;
  QDateTime started;
  int sections = 0;
  bool finished = false; // it went on to its last section
  int questions = 0, correct = 0, incorrect = 0;
  int Percent() const { return questions > 0 ? int(qint64(correct) * 100 / questions) : 0; }
  bool operator==(const TestTotal&) const = default;
};
// "TOEFL test, 3 sections", or "TOEIC test, ended early": the sections
// taken are the rows below it.
QString TestKindText(const TestTotal& test);
// The rows of the runs table, latest first: each run, and each test's
// total just above its latest section.
struct RunRow {
  int run = -1;  // the run's place in the journal's runs; -1 on a test's total
  int test = -1; // the test's total in `tests`
};
struct RunRows {
  std::vector<RunRow> rows;
  std::vector<TestTotal> tests;
};
RunRows RunsLatestFirst(const std::vector<JournalRunSummary>& runs);

// The runs whose moving average a point carries.
inline constexpr int kAverageOf = 5;

struct ScorePoint {
  QDateTime when; // the run's start
  int percent = 0;
  double average = 0; // of the section's last kAverageOf runs up to this one (fewer at first)
  bool operator==(const ScorePoint&) const = default;
};
struct SectionScores {
  QString section;
  std::vector<ScorePoint> points; // in the order the runs started
};
// One entry per section of kSections, in that order, even when empty.
std::vector<SectionScores> ScoresOverTime(const std::vector<JournalRunSummary>& runs);

// A line of more points than a chart has pixels, thinned for drawing: the
// x range cut into `buckets` equal spans, each keeping its lowest and its
// highest point in their order, so the line keeps its shape and its
// extremes. The first and the last point always stay. Lines of at most
// 2 * buckets points come back whole.
QList<QPointF> Thinned(const QList<QPointF>& points, int buckets);

// How the chart draws a section's scores: few runs each with the average of
// its last kAverageOf; many as light dots behind the mean of each day or
// week, so that the trend stays readable.
enum class Period { Run, Day, Week };
// Lines of more than this many runs are drawn as dots behind period means.
inline constexpr size_t kMostRunsAsLine = 60;
// Day means up to this span; week means beyond it.
inline constexpr qint64 kMostDaysOfDayMeans = 120;
Period AveragePeriod(size_t runs, qint64 spanMs);
// The mean score of each local day or week (from Monday) that has runs,
// at the middle of that day or week.
QList<QPointF> PeriodAverages(const std::vector<ScorePoint>& points, Period period);

// A time axis: its range, ticks at round local times (hours within a day,
// days, Mondays, firsts of months, years) and a title that says the unit.
struct TimeTick {
  qint64 ms = 0;
  QString label;
  bool operator==(const TimeTick&) const = default;
};
struct TimeAxis {
  qint64 from = 0, to = 0;
  std::vector<TimeTick> ticks;
  QString title;
};
// For runs from `first` to `last` (ms since the epoch): at least a few
// hours in view, a margin either side, and at most `maxTicks` ticks of the
// finest unit that allows it.
TimeAxis MakeTimeAxis(qint64 first, qint64 last, int maxTicks);

struct Weakness {
  QString errorType;
  int asked = 0;
  int missed = 0;     // wrong or uncertain
  double share = 0;   // missed / asked, 0 to 1
  bool operator==(const Weakness&) const = default;
};
// Each grammar error type met, weakest first (ties: more missed first, then
// by name).
std::vector<Weakness> GrammarWeakness(const std::vector<JournalItem>& items);

// The vocabulary words missed most often, both lists, most first (ties: the
// latest miss first, then the word); at most `limit`.
std::vector<JournalItem> MostMissedWords(const std::vector<JournalItem>& items, int limit = 20);
// Every question missed at least once, section by section in the order of
// kSections, the most missed first within each.
std::vector<JournalItem> MissedQuestions(const std::vector<JournalItem>& items);

struct Totals {
  int runs = 0;
  int answered = 0;
  qint64 seconds = 0; // from each run's start to its results
  bool operator==(const Totals&) const = default;
};
// The runs that started at `since` or later; every run when `since` is invalid.
Totals TotalsSince(const std::vector<JournalRunSummary>& runs, const QDateTime& since = {});
// Monday 00:00, local time, of the week of `now`.
QDateTime WeekStart(const QDateTime& now);
// "1 h 05 min", "3 min 45 s", "40 s".
QString DurationText(qint64 seconds);
// The learner's answer as a table shows it: grammar "Correct", "Incorrect"
// or "Uncertain"; vocabulary the chosen word or "Uncertain".
QString AnswerText(const JournalItem& item);
// An error type's share, a run's score: "66 %".
QString PercentText(double share);

} // namespace lq::progress

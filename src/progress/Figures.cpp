/*
 * Turns the journal's runs and items into what the progress screen shows: table rows, score
 * series, time axes, rankings and short texts. The functions keep no results between calls; each
 * builds its answer from its arguments, and the one thing kept is the fixed list of tick units.
 * For a chart, AveragePeriod() picks the grouping that PeriodAverages() applies, Thinned() cuts a
 * long series down, and MakeTimeAxis() chooses the ticks. Several functions walk the runs or
 * points in the order given without sorting them, so that order must already be by time.
 */
#include "progress/Figures.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace lq::progress {

QString SectionName(const QString& section) {
  if (section == QLatin1String("grammar"))
    return QStringLiteral("Grammar");
  if (section == QLatin1String("antonyms"))
    return QStringLiteral("Antonyms");
  if (section == QLatin1String("synonyms"))
    return QStringLiteral("Synonyms");
  // A section not known here is shown under its stored name rather than dropped.
  return section;
}

QString KindName(const QString& kind) {
  if (kind == QLatin1String("mistakes"))
    return QStringLiteral("Mistakes");
  if (kind == QLatin1String("test"))
    return QStringLiteral("Test");
  return QStringLiteral("Practice");
}

QString RunKindText(const JournalRunSummary& run) {
  // A test run without a section number falls through to plain "Test".
  if (run.kind == QLatin1String("test") && run.testSection > 0)
    return QStringLiteral("%1 test, section %2").arg(run.exam).arg(run.testSection);
  return KindName(run.kind);
}

QString TestKindText(const TestTotal& test) {
  return test.finished ? QStringLiteral("%1 test, %2 sections").arg(test.exam).arg(test.sections)
                       : QStringLiteral("%1 test, ended early").arg(test.exam);
}

// Two passes: the first adds up each test's sections, the second walks the runs backwards and puts
// a test's heading row above its latest section. A row holds a run's index or a test's index, with
// -1 for the other. If run 0 is practice and runs 1 and 2 are sections of one test, the rows are
// {-1, 0}, {2, -1}, {1, -1}, {0, -1}.
RunRows RunsLatestFirst(const std::vector<JournalRunSummary>& runs) {
  RunRows out;
  std::map<std::pair<QString, QDateTime>, int> tests;
  for (const JournalRunSummary& r : runs) {
    // Without a valid start a test run can't be matched to its other sections; it still gets its
    // own row below, but no heading.
    if (r.kind != QLatin1String("test") || !r.testStarted.isValid())
      continue;
    // A test is known by its examination and start time. The value is its index in `out.tests`,
    // used only if the key is new.
    const auto [at, made] = tests.try_emplace({r.exam, r.testStarted}, int(out.tests.size()));
    if (made)
      out.tests.push_back({r.exam, r.testStarted, 0, r.testFinished, 0, 0, 0});
    TestTotal& t = out.tests[size_t(at->second)];
    ++t.sections;
    t.questions += r.questionCount;
    t.correct += r.correct;
    t.incorrect += r.incorrect;
  }
  out.rows.reserve(runs.size() + out.tests.size());
  std::vector<bool> shown(out.tests.size(), false);
  for (int r = int(runs.size()) - 1; r >= 0; --r) {
    const JournalRunSummary& run = runs[size_t(r)];
    if (run.kind == QLatin1String("test") && run.testStarted.isValid()) {
      // The first pass entered this key under the same condition, so the lookup adds nothing.
      const int t = tests[{run.exam, run.testStarted}];
      if (!shown[size_t(t)]) {
        shown[size_t(t)] = true;
        out.rows.push_back({-1, t});
      }
    }
    out.rows.push_back({r, -1});
  }
  return out;
}

// Gives each section's runs their own score and the average of the last kAverageOf scores up to
// that run. A section without runs still gets an entry, with no points.
std::vector<SectionScores> ScoresOverTime(const std::vector<JournalRunSummary>& runs) {
  std::vector<SectionScores> out;
  for (const QString& section : kSections) {
    SectionScores s{section, {}};
    int sum = 0;
    std::vector<int> window;
    for (const JournalRunSummary& r : runs) {
      if (r.section != section)
        continue;
      window.push_back(r.percent);
      sum += r.percent;
      // `window` keeps every score, and only `sum` is trimmed. If kAverageOf were 3, the scores
      // 60, 70, 80, 90 would sum to 300, lose window[4 - 1 - 3] = 60, and average 240 / 3 = 80.
      if (window.size() > size_t(kAverageOf))
        sum -= window[window.size() - 1 - kAverageOf];
      // The first runs are averaged over as many as there are so far.
      const int n = int(std::min(window.size(), size_t(kAverageOf)));
      s.points.push_back({r.started, r.percent, double(sum) / n});
    }
    out.push_back(std::move(s));
  }
  return out;
}

// Splits the time span into equal buckets and keeps the lowest and highest point of each, so peaks
// and dips survive. The first and last points are kept too, giving at most 2 * buckets + 2 points.
// The points must be in order of x.
QList<QPointF> Thinned(const QList<QPointF>& points, int buckets) {
  if (buckets < 1 || points.size() <= 2 * qsizetype(buckets))
    return points;
  const qreal first = points.front().x(), span = points.back().x() - first;
  QList<QPointF> out;
  out.reserve(2 * buckets + 2);
  out.append(points.front());
  qsizetype i = 1;
  const qsizetype end = points.size() - 1; // the last is added at the end
  for (int b = 0; b < buckets && i < end; ++b) {
    // The last bucket has no limit, so rounding can't leave out points near the end.
    const qreal limit = b + 1 == buckets ? std::numeric_limits<qreal>::infinity() : first + span * (b + 1) / buckets;
    qsizetype low = i, high = i;
    for (; i < end && points[i].x() < limit; ++i) {
      if (points[i].y() < points[low].y())
        low = i;
      if (points[i].y() > points[high].y())
        high = i;
    }
    if (i == low) // an empty span
      continue;
    // The two go out in their original order, which keeps x rising. When all heights are equal,
    // low and high are the same point and it is added once.
    out.append(points[std::min(low, high)]);
    if (low != high)
      out.append(points[std::max(low, high)]);
  }
  out.append(points.back());
  return out;
}

// Few runs are drawn one by one; beyond that the span decides between days and weeks. 86400000 is
// the milliseconds in a day.
Period AveragePeriod(size_t runs, qint64 spanMs) {
  if (runs <= kMostRunsAsLine)
    return Period::Run;
  return spanMs <= kMostDaysOfDayMeans * 86400000 ? Period::Day : Period::Week;
}

QList<QPointF> PeriodAverages(const std::vector<ScorePoint>& points, Period period) {
  // Keyed by the day's or the Monday's Julian day: in time order.
  std::map<qint64, std::pair<qint64, int>> sums;
  // The local day or week of a time is looked up once per day or week, not
  // per run: the time zone's rules cost more than the rest together.
  qint64 from = 1, to = 0, key = 0;
  for (const ScorePoint& p : points) {
    const qint64 ms = p.when.toMSecsSinceEpoch();
    // The range starts out empty (from 1 to 0), so the first point always looks its day up. Points
    // out of order would only cost more lookups, as the sums are keyed by day.
    if (ms < from || ms >= to) {
      QDate d = p.when.toLocalTime().date();
      // Back to Monday: a Thursday has dayOfWeek() 4, so 1 - 4 = -3 days.
      if (period == Period::Week)
        d = d.addDays(1 - d.dayOfWeek());
      from = QDateTime(d, QTime(0, 0)).toMSecsSinceEpoch();
      // The end is the next period's local midnight, not a fixed number of hours later, because a
      // day on which the clocks change isn't 24 hours long.
      to = QDateTime(d.addDays(period == Period::Week ? 7 : 1), QTime(0, 0)).toMSecsSinceEpoch();
      key = d.toJulianDay();
    }
    auto& [sum, n] = sums[key];
    sum += p.percent;
    ++n;
  }
  QList<QPointF> out;
  out.reserve(qsizetype(sums.size()));
  for (const auto& [day, sn] : sums) {
    // Noon of the day, or of the week's Thursday: its middle.
    const QDate middle = QDate::fromJulianDay(day).addDays(period == Period::Week ? 3 : 0);
    out.append({qreal(QDateTime(middle, QTime(12, 0)).toMSecsSinceEpoch()), double(sn.first) / sn.second});
  }
  return out;
}

namespace {

// Month names are in English whatever the system's language.
QString DateLabel(const QDate& d, const char* format) { return QLocale(QLocale::English).toString(d, format); }

// One unit of a time axis: the first round time at or after a moment, the
// round time after one, and what a tick at one says.
struct TickUnit {
  // `next` expects a time that `first` or `next` returned: it only adds a step and doesn't round.
  std::function<QDateTime(const QDateTime&)> first, next;
  std::function<QString(const QDateTime&)> label;
  enum { Hours, Days, Weeks, Months, Years } kind;
};

// The first day at or after `t` (its midnight) that `keep` accepts.
QDateTime FirstDay(const QDateTime& t, const std::function<bool(const QDate&)>& keep) {
  QDate d = t.date();
  // Past midnight the day's own tick is already gone: 3 May 00:00 stays 3 May, 3 May 00:01 starts
  // from 4 May.
  if (t.time() != QTime(0, 0))
    d = d.addDays(1);
  // Every unit has such a day within a year.
  for (int i = 0; i < 400 && d.isValid() && !keep(d); ++i)
    d = d.addDays(1);
  return QDateTime(d, QTime(0, 0));
}

// The order runs from fine to coarse and matters: MakeTimeAxis() takes the first unit that fits
// and falls back on the last.
std::vector<TickUnit> TickUnits() {
  std::vector<TickUnit> units;
  auto dayLabel = [](const QDateTime& t) { return DateLabel(t.date(), "d MMM"); };
  for (int h : {1, 2, 3, 6, 12})
    units.push_back({[h](const QDateTime& t) {
                       // Rounds up to a multiple of h, counting a begun hour as whole. For h = 3,
                       // 07:20 gives (7 + 1 + 2) / 3 * 3 = 9, and 09:00 stays 9. 22:30 gives 24,
                       // which is midnight of the next day.
                       const int at = (t.time().hour() + (t.time() == QTime(t.time().hour(), 0) ? 0 : 1) + h - 1) / h * h;
                       return at >= 24 ? QDateTime(t.date().addDays(1), QTime(0, 0)) : QDateTime(t.date(), QTime(at, 0));
                     },
                     [h](const QDateTime& t) {
                       const int at = t.time().hour() + h;
                       return at >= 24 ? QDateTime(t.date().addDays(1), QTime(0, 0)) : QDateTime(t.date(), QTime(at, 0));
                     },
                     [dayLabel](const QDateTime& t) {
                       // A tick at midnight shows the date, so an axis over several days says
                       // where each begins.
                       return t.time().hour() == 0 ? dayLabel(t) : t.time().toString(QStringLiteral("HH:mm"));
                     },
                     TickUnit::Hours});
  // Counting by Julian day keeps two-day ticks evenly spaced across month ends and on the same
  // dates wherever the axis begins.
  for (int n : {1, 2})
    units.push_back({[n](const QDateTime& t) { return FirstDay(t, [n](const QDate& d) { return d.toJulianDay() % n == 0; }); },
                     [n](const QDateTime& t) { return QDateTime(t.date().addDays(n), QTime(0, 0)); }, dayLabel,
                     TickUnit::Days});
  for (int n : {1, 2})
    units.push_back({[n](const QDateTime& t) {
                       return FirstDay(t, [n](const QDate& d) {
                         // Mondays have Julian days divisible by 7, so the quotient numbers the
                         // weeks and n = 2 takes every other Monday.
                         return d.dayOfWeek() == 1 && (d.toJulianDay() / 7) % n == 0;
                       });
                     },
                     [n](const QDateTime& t) { return QDateTime(t.date().addDays(7 * n), QTime(0, 0)); }, dayLabel,
                     TickUnit::Weeks});
  for (int n : {1, 2, 3, 6})
    units.push_back({[n](const QDateTime& t) {
                       // Counted from January: n = 3 gives January, April, July and October.
                       return FirstDay(t, [n](const QDate& d) { return d.day() == 1 && (d.month() - 1) % n == 0; });
                     },
                     [n](const QDateTime& t) { return QDateTime(t.date().addMonths(n), QTime(0, 0)); },
                     [](const QDateTime& t) { return DateLabel(t.date(), "MMM yyyy"); }, TickUnit::Months});
  for (int n : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
    units.push_back({[n](const QDateTime& t) {
                       // Any moment after the very start of a year moves on to the next: March
                       // 2023 with n = 5 starts at 2024 and steps to 2025.
                       int y = t.date().year() + (t == QDateTime(QDate(t.date().year(), 1, 1), QTime(0, 0)) ? 0 : 1);
                       while (y % n != 0)
                         ++y;
                       return QDateTime(QDate(y, 1, 1), QTime(0, 0));
                     },
                     [n](const QDateTime& t) { return QDateTime(t.date().addYears(n), QTime(0, 0)); },
                     [](const QDateTime& t) { return QString::number(t.date().year()); }, TickUnit::Years});
  return units;
}

} // namespace

// Pads the span, then tries the tick units from hours up to years and keeps the first that needs
// no more than `maxTicks`. The two times may come in either order.
TimeAxis MakeTimeAxis(qint64 first, qint64 last, int maxTicks) {
  constexpr qint64 hour = 3600000;
  if (last < first)
    std::swap(first, last);
  TimeAxis axis;
  // A single run, or runs of one hour: a morning or an afternoon in view.
  if (last - first < 6 * hour) {
    // Runs at 10:00 and 11:00 give a view from 07:30 to 13:30, and the margin below adds 9 minutes
    // on each side.
    const qint64 middle = first + (last - first) / 2;
    first = middle - 3 * hour;
    last = middle + 3 * hour;
  }
  const qint64 margin = (last - first) / 40;
  axis.from = first - margin;
  axis.to = last + margin;
  const QDateTime from = QDateTime::fromMSecsSinceEpoch(axis.from), to = QDateTime::fromMSecsSinceEpoch(axis.to);
  if (!from.isValid() || !to.isValid())
    return axis; // beyond the calendar: no ticks rather than a wrong one
  static const std::vector<TickUnit> units = TickUnits();
  for (const TickUnit& unit : units) {
    std::vector<TimeTick> ticks;
    // Stops one tick past the limit, which is enough to show that the unit is too fine. For 07:21
    // to 13:39 and a limit of 5, hourly ticks from 08:00 to 13:00 are six, so the two-hourly
    // 08:00, 10:00 and 12:00 are used.
    for (QDateTime t = unit.first(from); t.isValid() && t <= to && int(ticks.size()) <= maxTicks; t = unit.next(t))
      ticks.push_back({t.toMSecsSinceEpoch(), unit.label(t)});
    // The coarsest unit is accepted even with too many ticks, so the axis still gets some.
    if (int(ticks.size()) > maxTicks && &unit != &units.back())
      continue;
    axis.ticks = std::move(ticks);
    const int y1 = from.date().year(), y2 = to.date().year();
    const QString years = y1 == y2 ? QString::number(y1) : QStringLiteral("%1 to %2").arg(y1).arg(y2);
    // The title supplies what the labels leave out: day and week labels carry no year, while month
    // and year labels do.
    switch (unit.kind) {
    case TickUnit::Hours:
      axis.title = from.date() == to.date() ? QStringLiteral("Time on %1").arg(DateLabel(from.date(), "d MMMM yyyy"))
                                            : QStringLiteral("Date and time, %1").arg(years);
      break;
    case TickUnit::Days: axis.title = QStringLiteral("Date, %1").arg(years); break;
    case TickUnit::Weeks: axis.title = QStringLiteral("Week from Monday, %1").arg(years); break;
    case TickUnit::Months: axis.title = QStringLiteral("Month"); break;
    case TickUnit::Years: axis.title = QStringLiteral("Year"); break;
    }
    break;
  }
  return axis;
}

// Adds up the grammar items by error type and puts the type with the largest share of misses
// first. Items without an error type are left out.
std::vector<Weakness> GrammarWeakness(const std::vector<JournalItem>& items) {
  std::map<QString, Weakness> byType;
  for (const JournalItem& i : items) {
    if (i.section != QLatin1String("grammar") || i.errorType.isEmpty())
      continue;
    Weakness& w = byType[i.errorType];
    w.errorType = i.errorType;
    w.asked += i.asked;
    w.missed += i.missed;
  }
  std::vector<Weakness> out;
  for (auto& [type, w] : byType) {
    w.share = w.asked > 0 ? double(w.missed) / w.asked : 0;
    out.push_back(w);
  }
  // 1 of 3 and 2 of 6 compare as 1 * 6 and 2 * 3, a tie, so the type with 2 misses goes first.
  // Types still equal stay in the map's order, by name.
  std::stable_sort(out.begin(), out.end(), [](const Weakness& a, const Weakness& b) {
    // Compared as fractions, so that equal shares are equal.
    const qint64 l = qint64(a.missed) * b.asked, r = qint64(b.missed) * a.asked;
    if (l != r)
      return l > r;
    return a.missed > b.missed;
  });
  return out;
}

namespace {
// Most misses first, then the latest miss, then the lower question, so that the order doesn't
// depend on how the items arrived.
bool MoreMissed(const JournalItem& a, const JournalItem& b) {
  if (a.missed != b.missed)
    return a.missed > b.missed;
  if (a.lastMissed != b.lastMissed)
    return a.lastMissed > b.lastMissed;
  return a.question < b.question;
}
} // namespace

std::vector<JournalItem> MostMissedWords(const std::vector<JournalItem>& items, int limit) {
  std::vector<JournalItem> out;
  for (const JournalItem& i : items)
    if (i.missed > 0 && i.section != QLatin1String("grammar"))
      out.push_back(i);
  std::stable_sort(out.begin(), out.end(), MoreMissed);
  // A negative limit counts as 0; converted to size_t as it is, it would become a huge number and
  // cut nothing.
  if (out.size() > size_t(std::max(limit, 0)))
    out.resize(size_t(std::max(limit, 0)));
  return out;
}

// Goes through the sections in the order of kSections, so an item of a section not listed there is
// left out.
std::vector<JournalItem> MissedQuestions(const std::vector<JournalItem>& items) {
  std::vector<JournalItem> out;
  for (const QString& section : kSections) {
    const size_t from = out.size();
    for (const JournalItem& i : items)
      if (i.missed > 0 && i.section == section)
        out.push_back(i);
    // Sorts only the part just added, so the sections stay apart.
    std::stable_sort(out.begin() + std::ptrdiff_t(from), out.end(), MoreMissed);
  }
  return out;
}

// A run belongs to the period in which it started, and one started exactly at `since` counts. An
// invalid `since` takes in all runs.
Totals TotalsSince(const std::vector<JournalRunSummary>& runs, const QDateTime& since) {
  Totals t;
  // In ms since the epoch: comparing a local time with the runs' UTC times
  // would look the time zone up for each run.
  const qint64 from = since.isValid() ? since.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
  for (const JournalRunSummary& r : runs) {
    if (r.started.toMSecsSinceEpoch() < from)
      continue;
    ++t.runs;
    t.answered += r.answered;
    // A run without both times still counts as a run with its answers but adds no time. One whose
    // end lies before its start, as when the clock was set back, adds 0.
    if (r.started.isValid() && r.ended.isValid())
      t.seconds += std::max<qint64>(0, r.started.secsTo(r.ended));
  }
  return t;
}

QDateTime WeekStart(const QDateTime& now) {
  const QDate today = now.toLocalTime().date();
  // On a Monday this is today's midnight; on a Sunday, day 7, it goes back six days.
  return QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0));
}

// Two units at most: 59 gives "59 s", 125 gives "2 min 05 s", and 3725 gives "1 h 02 min", the 5
// seconds dropped.
QString DurationText(qint64 seconds) {
  if (seconds < 60)
    return QStringLiteral("%1 s").arg(seconds);
  const qint64 minutes = seconds / 60;
  if (minutes < 60)
    return QStringLiteral("%1 min %2 s").arg(minutes).arg(seconds % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString AnswerText(const JournalItem& item) {
  // Grammar answers and "Uncertain" are shown as stored; other answers are shown by their text.
  if (item.lastGiven == QLatin1String("Uncertain") || item.section == QLatin1String("grammar"))
    return item.lastGiven;
  return item.lastGivenText;
}

// Rounds down, so 2 of 3 reads "66 %". The small addition makes up for floating point: 0.29 * 100
// comes out just under 29 and would otherwise read "28 %".
QString PercentText(double share) { return QStringLiteral("%1 %").arg(int(std::floor(share * 100 + 1e-9))); }

} // namespace lq::progress

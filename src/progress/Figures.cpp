#include "progress/Figures.h"

#include <algorithm>
#include <cmath>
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
  return section;
}

QString KindName(const QString& kind) {
  if (kind == QLatin1String("mistakes"))
    return QStringLiteral("Mistakes");
  if (kind == QLatin1String("test"))
    return QStringLiteral("Test");
  return QStringLiteral("Practice");
}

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
      if (window.size() > size_t(kAverageOf))
        sum -= window[window.size() - 1 - kAverageOf];
      const int n = int(std::min(window.size(), size_t(kAverageOf)));
      s.points.push_back({r.started, r.percent, double(sum) / n});
    }
    out.push_back(std::move(s));
  }
  return out;
}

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
    out.append(points[std::min(low, high)]);
    if (low != high)
      out.append(points[std::max(low, high)]);
  }
  out.append(points.back());
  return out;
}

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
  if (out.size() > size_t(std::max(limit, 0)))
    out.resize(size_t(std::max(limit, 0)));
  return out;
}

std::vector<JournalItem> MissedQuestions(const std::vector<JournalItem>& items) {
  std::vector<JournalItem> out;
  for (const QString& section : kSections) {
    const size_t from = out.size();
    for (const JournalItem& i : items)
      if (i.missed > 0 && i.section == section)
        out.push_back(i);
    std::stable_sort(out.begin() + std::ptrdiff_t(from), out.end(), MoreMissed);
  }
  return out;
}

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
    if (r.started.isValid() && r.ended.isValid())
      t.seconds += std::max<qint64>(0, r.started.secsTo(r.ended));
  }
  return t;
}

QDateTime WeekStart(const QDateTime& now) {
  const QDate today = now.toLocalTime().date();
  return QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0));
}

QString DurationText(qint64 seconds) {
  if (seconds < 60)
    return QStringLiteral("%1 s").arg(seconds);
  const qint64 minutes = seconds / 60;
  if (minutes < 60)
    return QStringLiteral("%1 min").arg(minutes);
  return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString AnswerText(const JournalItem& item) {
  if (item.lastGiven == QLatin1String("Uncertain") || item.section == QLatin1String("grammar"))
    return item.lastGiven;
  return item.lastGivenText;
}

QString PercentText(double share) { return QStringLiteral("%1 %").arg(int(std::floor(share * 100 + 1e-9))); }

} // namespace lq::progress

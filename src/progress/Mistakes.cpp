/*
 * Turns the journal's items into a practice round: the due ones of one section and bank get a
 * weight from their misses and age, and a weighted draw without repeats then picks keys from that
 * list.
 */
#include "progress/Mistakes.h"

#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace lq::progress {

bool IsDue(const JournalItem& item) { return item.missed > 0 && item.rightStreak < 2; }

double DueWeight(const JournalItem& item, const QDateTime& now) {
  // A miss dated after `now`, or with no valid date, counts as zero days old and keeps its full
  // weight; 4 misses 7 days ago weigh 4 / (1 + 1) = 2.
  const double days =
      item.lastMissed.isValid() ? std::max<qint64>(0, item.lastMissed.secsTo(now)) / 86400.0 : 0.0;
  return item.missed / (1.0 + days / 7.0);
}

std::vector<DueQuestion> DueQuestions(const std::vector<JournalItem>& items, const QString& section,
                                      const QString& bank, int bankSize, const QDateTime& now) {
  std::vector<DueQuestion> out;
  for (const JournalItem& i : items) {
    if (i.section != section || i.bankFolder != bank || !IsDue(i))
      continue;
    bool number = false;
    const int key = i.bankKey.toInt(&number);
    if (number && key >= 0 && key < bankSize)
      out.push_back({key, DueWeight(i, now)});
  }
  std::sort(out.begin(), out.end(), [](const DueQuestion& a, const DueQuestion& b) { return a.key < b.key; });
  return out;
}

std::vector<int> ChooseMistakes(const std::vector<DueQuestion>& due, int count) {
  Randomize();
  // Each question's draw is u^(1/weight) for a uniform u; the largest win.
  // That draws one by one by weight among those left.
  std::vector<std::pair<double, int>> drawn;
  for (const DueQuestion& d : due) {
    const double u = (Random(1 << 24) + 0.5) / double(1 << 24);
    // With u = 0.25, weight 1 draws 0.25 and weight 2 draws 0.5; the floor avoids dividing by
    // zero.
    drawn.emplace_back(std::pow(u, 1.0 / std::max(d.weight, 1e-6)), d.key);
  }
  std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<int> keys;
  // A `count` of zero or less gives an empty list.
  for (size_t i = 0; i < drawn.size() && int(i) < count; ++i)
    keys.push_back(drawn[i].second);
  return keys;
}

} // namespace lq::progress

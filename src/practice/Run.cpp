#include "practice/Run.h"

#include "platform/Random.h"

#include <algorithm>
#include <vector>

namespace lq {

bool TakeOneSecond(qint16& minutesLeft, qint16& secondsLeft) {
  if (secondsLeft > 0) {
    --secondsLeft;
  } else if (minutesLeft > 0) {
    --minutesLeft;
    secondsLeft = 59;
  }
  return minutesLeft == 0 && secondsLeft == 0;
}

QString PercentText(int correct, int total) {
  if (total <= 0)
    return QStringLiteral("  0");
  // Integer arithmetic: the truncated quotient, never rounded up.
  return QString::number(qint64(correct) * 100 / total).rightJustified(3, ' ');
}

int NextPosition(int position, int count) { return position >= count ? 1 : position + 1; }

int PreviousPosition(int position, int count) { return position <= 1 ? count : position - 1; }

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

int FindMaybe(const PerPosition<QString>& answers, int from, int count) {
  for (int p = std::max(from, 1); p <= count && p <= kMaxQuestions; ++p)
    if (answers[size_t(p)] == kMaybe)
      return p;
  return count + 1;
}

int Tally::Count(bool right) {
  if (right) {
    ++correct;
    return 0;
  }
  ++incorrect;
  return incorrect;
}

} // namespace lq

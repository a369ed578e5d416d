#pragma once
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

// The mechanics of a practice run, without widgets: what the grammar and the
// vocabulary screens do alike. The screens keep the order of their steps.
namespace lq {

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

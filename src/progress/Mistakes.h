#pragma once
#include "services/Journal.h"

#include <QDateTime>
#include <QString>

#include <vector>

// Practice that goes after the learner's mistakes: a simple Leitner rule.
// A question is due from its first miss until it has been answered right
// twice in a row; a due question is drawn the more often the more it was
// missed and the more recently.
namespace lq::progress {

bool IsDue(const JournalItem& item);
// missed / (1 + days since the last miss / 7): a miss this week counts
// about twice one of a week ago.
double DueWeight(const JournalItem& item, const QDateTime& now);

struct DueQuestion {
  int key = 0;
  double weight = 0;
};
// The due questions of `section` made on `bank` (a JournalBank) whose keys
// the bank of `bankSize` questions holds, by key: another bank's mistakes
// are other questions under the same keys.
std::vector<DueQuestion> DueQuestions(const std::vector<JournalItem>& items, const QString& section,
                                      const QString& bank, int bankSize, const QDateTime& now);
// `count` of the due questions' keys, each drawn by its weight from those
// not yet drawn; every one when there are no more than `count`. Seeds the
// random source, as the start of a run does.
std::vector<int> ChooseMistakes(const std::vector<DueQuestion>& due, int count);

} // namespace lq::progress

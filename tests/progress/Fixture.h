#pragma once
// Journals of known runs for the progress tests: every figure the screen
// shows from them is worked out by hand below.
#include "services/Journal.h"

#include <QDateTime>

#include <vector>

namespace fixture {

inline const QDateTime kDay1(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC); // a Monday

inline lq::JournalAnswer Grammar(int position, int key, const QString& type, bool right, bool uncertain = false) {
  lq::JournalAnswer a;
  a.position = position;
  a.bankKey = QString::number(key);
  a.question = QString("Sentence %1.").arg(key);
  a.rightAnswer = type.isEmpty() ? "Correct" : "Incorrect";
  a.given = uncertain ? "Uncertain" : right ? a.rightAnswer : (type.isEmpty() ? "Incorrect" : "Correct");
  a.right = right && !uncertain;
  a.phase = "main";
  a.errorType = type;
  return a;
}

inline lq::JournalAnswer Word(int position, int key, bool right, bool uncertain = false) {
  lq::JournalAnswer a;
  a.position = position;
  a.bankKey = QString::number(key);
  a.question = QString("word%1").arg(key, 2, 10, QChar('0'));
  a.rightAnswer = QString("answer%1").arg(key, 2, 10, QChar('0'));
  a.choices = {a.rightAnswer, "b", "c", "d", "e"};
  a.given = uncertain ? "Uncertain" : right ? "A" : "B";
  a.givenText = uncertain ? "" : right ? a.rightAnswer : QString("wrong%1").arg(key);
  a.right = right && !uncertain;
  a.phase = "main";
  return a;
}

inline lq::JournalRun Run(const QString& section, const QDateTime& started, int percent,
                          std::vector<lq::JournalAnswer> answers, int seconds = 100) {
  lq::JournalRun r;
  r.started = started;
  r.ended = started.addSecs(seconds);
  r.section = section;
  r.questionCount = std::max(1, int(answers.size()));
  r.secondsPerQuestion = 10;
  r.ending = "finished";
  r.percent = percent;
  r.bankFile = section == "grammar" ? "TESTFILE.dbf" : section == "antonyms" ? "Ant.dbf" : "Syn.dbf";
  r.bankSha256 = QString(64, 'a');
  for (const lq::JournalAnswer& a : answers)
    (a.right ? r.correct : r.incorrect)++;
  r.answers = std::move(answers);
  return r;
}

// Six grammar runs (40, 60, 80, 20, 100, 70 %: averages 40, 50, 60, 50, 60,
// 66) a day apart, holding three error types: word order asked 5, missed 4
// (one of them uncertain; its unanswered position not counted); verb form
// asked 2, missed 1; agreement asked 4, missed 1; and correct sentences:
// key 5 right twice, key 50 missed. Due: 10, 11, 21, 31, 50, 51. Two antonym runs
// (50 and 100 %) a day after; their answers: word k (0 to 24) missed k + 1
// times and right once, so the 20 most missed are words 24 down to 5. No
// synonym run. The last grammar run has one unanswered position.
inline std::vector<lq::JournalRun> KnownRuns() {
  using lq::JournalAnswer;
  std::vector<lq::JournalRun> runs;
  const int percents[] = {40, 60, 80, 20, 100, 70};
  std::vector<std::vector<JournalAnswer>> answers(6);
  answers[0] = {Grammar(1, 10, "Word order", false), Grammar(2, 20, "Verb form", true), Grammar(3, 5, "", true)};
  answers[1] = {Grammar(1, 10, "Word order", false, true), Grammar(2, 30, "Agreement", true)};
  answers[2] = {Grammar(1, 11, "Word order", true), Grammar(2, 31, "Agreement", false)};
  answers[3] = {Grammar(1, 11, "Word order", false), Grammar(2, 21, "Verb form", false), Grammar(3, 5, "", true)};
  answers[4] = {Grammar(1, 30, "Agreement", true), Grammar(2, 31, "Agreement", true)};
  answers[5] = {Grammar(1, 50, "", false), Grammar(2, 51, "Word order", false)};
  JournalAnswer unanswered = Grammar(3, 52, "Word order", false);
  unanswered.given = "";
  unanswered.phase = "";
  answers[5].push_back(unanswered);
  for (int i = 0; i < 6; ++i)
    runs.push_back(Run("grammar", kDay1.addDays(i), percents[i], answers[size_t(i)], 60 * (i + 1)));
  // Antonyms: every miss, then one right answer each; 350 answers over two runs.
  std::vector<JournalAnswer> words;
  for (int k = 0; k < 25; ++k)
    for (int m = 0; m <= k; ++m)
      words.push_back(Word(0, k, false, m == 0 && k % 2 == 1));
  for (int k = 0; k < 25; ++k)
    words.push_back(Word(0, k, true));
  std::vector<JournalAnswer> first(words.begin(), words.begin() + 175), second(words.begin() + 175, words.end());
  for (auto* list : {&first, &second})
    for (size_t i = 0; i < list->size(); ++i)
      (*list)[i].position = int(i) + 1;
  runs.push_back(Run("antonyms", kDay1.addDays(6), 50, first, 300));
  runs.push_back(Run("antonyms", kDay1.addDays(7), 100, second, 240));
  return runs;
}

} // namespace fixture

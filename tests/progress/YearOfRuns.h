/*
 * Reads three CSV lists and draws random practice runs from them, complete with answers, score and
 * times. CsvRows returns the rows in file order, and LearnersYear uses a row's index as its
 * bankKey, so a dropped or moved row changes what a key means. One generator with a fixed seed
 * makes all the draws in sequence, so an added or removed draw changes every run after it. The
 * lists must be long enough before the draw starts: 640 sentences and two rows of words.
 */
#pragma once
// A learner's year: runs on most days, from the shipped banks' own
// sentences and words, scores rising as the weeks go by, some error types
// harder than others. For pictures of the progress screen.
#include "services/Journal.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <random>
#include <vector>

namespace fixture {

// The rows of a bank's CSV source, fields unquoted.
inline std::vector<QStringList> CsvRows(const QString& path) {
  std::vector<QStringList> rows;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return rows;
  QTextStream in(&f);
  in.readLine(); // the header
  while (!in.atEnd()) {
    const QString line = in.readLine();
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
      const QChar c = line[i];
      // Tested before the plain quote: "say ""no"", then" becomes say "no", then, as one field.
      // Otherwise each pair would toggle twice and its quote mark be lost.
      if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        fields << field;
        field.clear();
      } else {
        field += c;
      }
    }
    fields << field;
    rows.push_back(fields);
  }
  return rows;
}

// `days` back from `end`, up to `perDay` runs on four days of five.
inline std::vector<lq::JournalRun> LearnersYear(const QString& banks, const QDateTime& end, int maxRuns = 100000,
                                                int days = 365, int perDay = 3) {
  const auto sentences = CsvRows(banks + "/testfile.csv");
  const auto ant = CsvRows(banks + "/ant.csv");
  const auto syn = CsvRows(banks + "/syn.csv");
  std::mt19937 rng(2026);
  auto uniform = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  std::vector<lq::JournalRun> runs;
  for (int day = days - 1; day >= 0 && int(runs.size()) < maxRuns; --day) {
    const int today = chance(0.8) ? 1 + uniform(perDay) : 0;
    for (int k = 0; k < today && int(runs.size()) < maxRuns; ++k) {
      // Rises from 0.42 on the first day to 0.82 on the last; the max avoids dividing by zero when
      // days is 1.
      const double skill = 0.42 + 0.4 * (days - 1 - day) / std::max(1, days - 1);
      const int pick = uniform(4);
      lq::JournalRun r;
      r.section = pick < 2 ? "grammar" : pick == 2 ? "antonyms" : "synonyms";
      // A larger k starts earlier, so runs within a day are not in time order. Up to three a day
      // they lie 3, 7 and 11 hours before the end, less up to half an hour; a larger perDay
      // shrinks the gaps.
      r.started = end.addDays(-day).addSecs(-3600 * (3 + 4 * k) * 3 / std::max(3, perDay) - uniform(1800));
      r.questionCount = chance(0.5) ? 10 : 20;
      r.secondsPerQuestion = 15;
      r.ending = "finished";
      r.bankFile = r.section == "grammar" ? "TESTFILE.dbf" : r.section == "antonyms" ? "Ant.dbf" : "Syn.dbf";
      for (int p = 1; p <= r.questionCount; ++p) {
        lq::JournalAnswer a;
        a.position = p;
        a.phase = "main";
        if (r.section == "grammar") {
          const int key = uniform(640);
          const QStringList& s = sentences[size_t(key)];
          a.bankKey = QString::number(key);
          a.question = s.value(1);
          const bool correct = s.value(2) == "True";
          a.rightAnswer = correct ? "Correct" : "Incorrect";
          a.errorType = correct ? QString() : s.value(3);
          // Some types stay hard longer.
          const double hard = a.errorType.size() % 3 == 0 ? 0.2 : a.errorType.size() % 3 == 1 ? 0.08 : 0.0;
          // The length of the type's name sets the penalty, and an empty type has length 0, so
          // correct sentences also lose 0.2: 0.22 at first, 0.62 at the end.
          a.right = chance(skill - hard);
          const bool unsure = !a.right && chance(0.3);
          a.given = unsure ? "Uncertain" : a.right ? a.rightAnswer : (correct ? "Incorrect" : "Correct");
        } else {
          const auto& list = r.section == "antonyms" ? ant : syn;
          // With two rows only key 0 can come up; with fewer the range would be empty.
          const int key = uniform(int(list.size()) - 1); // the last record is the no-answer one
          a.bankKey = QString::number(key);
          a.question = list[size_t(key)].value(0);
          a.rightAnswer = list[size_t(key)].value(1);
          // Every tenth word is a hard one.
          a.right = chance(key % 10 == 0 ? skill - 0.35 : skill);
          const bool unsure = !a.right && chance(0.3);
          a.choices = {a.rightAnswer, list[size_t((key + 7) % list.size())].value(1), "c", "d", "e"};
          a.given = unsure ? "Uncertain" : a.right ? "A" : "B";
          a.givenText = unsure ? QString() : a.choices[a.right ? 0 : 1];
        }
        (a.right ? r.correct : r.incorrect)++;
        r.answers.push_back(a);
      }
      // Exact for 10 or 20 questions: 13 of 20 gives 65.
      r.percent = r.correct * 100 / r.questionCount;
      r.ended = r.started.addSecs(r.questionCount * 11 + uniform(60));
      runs.push_back(r);
    }
  }
  return runs;
}

} // namespace fixture

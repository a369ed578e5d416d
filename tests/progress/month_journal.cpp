// A learner's month in the journal, for the pictures of My Progress
// (data/screenshots/make-screenshots.sh): a run on most days from the
// shipped banks, and one TOEFL test of three sections. Written through the
// program's own journal, where it would write (LEXIQUANT_JOURNAL or the
// user's data folder), ending now.
//   month_journal BANKS_CSV_FOLDER
#include "YearOfRuns.h"

#include "services/Journal.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("Usage: month_journal BANKS_CSV_FOLDER\n", stderr);
    return 2;
  }
  const QString banks = QString::fromLocal8Bit(argv[1]);
  // The draw indexes the shipped lists as they are: 640 sentences and more.
  if (fixture::CsvRows(banks + "/testfile.csv").size() < 640 || fixture::CsvRows(banks + "/ant.csv").size() < 2 ||
      fixture::CsvRows(banks + "/syn.csv").size() < 2) {
    std::fprintf(stderr, "month_journal: %s does not hold the shipped banks' CSV sources\n", argv[1]);
    return 1;
  }
  lq::SetJournalNoticeSink([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
  const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(-3600);
  std::vector<lq::JournalRun> runs = fixture::LearnersYear(banks, end, 100000, 30, 1);
  // The test: the first run of each section from another draw, one after
  // the other, yesterday after the day's practice, so that the first rows
  // of the table show it.
  const std::vector<lq::JournalRun> pool = fixture::LearnersYear(banks, end, 200, 60, 3);
  const QDateTime test = end.addDays(-1).addSecs(1800);
  int number = 1;
  QDateTime next = test;
  for (const char* section : {"grammar", "antonyms", "synonyms"}) {
    auto it = std::find_if(pool.begin(), pool.end(), [&](const lq::JournalRun& r) { return r.section == section; });
    if (it == pool.end())
      return 1;
    // Sections of one test have one count.
    lq::JournalRun r = *it;
    r.answers.resize(std::min<size_t>(r.answers.size(), 10));
    r.questionCount = int(r.answers.size());
    r.correct = int(std::count_if(r.answers.begin(), r.answers.end(), [](const auto& a) { return a.right; }));
    r.incorrect = r.questionCount - r.correct;
    r.percent = r.correct * 100 / r.questionCount;
    r.kind = "test";
    r.exam = "TOEFL";
    r.started = next;
    r.ended = r.started.addSecs(qint64(r.questionCount) * 12);
    next = r.ended.addSecs(60);
    r.test = {test, number++, 3};
    runs.push_back(r);
  }
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.started < b.started; });
  for (const lq::JournalRun& r : runs)
    if (!lq::RecordRun(r))
      return 1;
  lq::CloseJournal();
  std::printf("%zu runs in %s\n", runs.size(), qPrintable(lq::JournalPath()));
  return 0;
}

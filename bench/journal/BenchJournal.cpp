// The write when a run's results show: a 50-question run recorded, through
// the program's own call, in a journal that already holds 10,000 runs and
// 500,000 answers (about three years of a learner's daily practice).
// Counters: p50_us, p99_us and max_us of the call, over every iteration;
// first_us, the first write of a start, which opens the file; journal_MB,
// the file's size before it; and runs, the runs it holds at the end.
#include "services/Journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 10000;
constexpr int kQuestions = 50;

lq::JournalRun Run(int n) {
  lq::JournalRun run;
  run.started = QDateTime::currentDateTimeUtc();
  run.ended = run.started.addSecs(kQuestions * 20);
  run.section = n % 2 ? QStringLiteral("antonyms") : QStringLiteral("grammar");
  run.exam = QStringLiteral("TOEIC");
  run.questionCount = kQuestions;
  run.secondsPerQuestion = 20;
  run.ending = QStringLiteral("finished");
  run.bankFile = n % 2 ? QStringLiteral("Ant.dbf") : QStringLiteral("TESTFILE.dbf");
  run.bankSha256 = QString(64, QLatin1Char('e'));
  for (int p = 1; p <= kQuestions; ++p) {
    lq::JournalAnswer a;
    a.position = p;
    a.bankKey = QString::number((n * 37 + p * 11) % 2000);
    if (n % 2) {
      a.question = QStringLiteral("meticulous");
      a.choices = {QStringLiteral("careless"), QStringLiteral("precise"), QStringLiteral("thorough"),
                   QStringLiteral("scrupulous"), QStringLiteral("painstaking")};
      a.given = QStringLiteral("A");
      a.givenText = a.choices[0];
      a.rightAnswer = a.choices[0];
    } else {
      a.question = QStringLiteral("Neither the teacher nor the students was aware that the exam had been "
                                  "moved to the following Monday morning.");
      a.given = QStringLiteral("Incorrect");
      a.rightAnswer = QStringLiteral("Incorrect");
      a.errorType = QStringLiteral("Subject-verb agreement");
    }
    a.right = p % 4 != 0;
    a.phase = p % 7 ? QStringLiteral("main") : QStringLiteral("change");
    (a.right ? run.correct : run.incorrect)++;
    run.answers.push_back(a);
  }
  run.percent = run.correct * 100 / kQuestions;
  return run;
}

// The program writes the first run, so the schema is its own; the rest are
// copies of it, made in one statement each.
bool Fill(const QString& path) {
  if (!lq::RecordRun(Run(0)))
    return false;
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(path);
    ok = db.open();
    QSqlQuery q(db);
    for (const char* sql : {
             "BEGIN",
             "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
             " INSERT INTO runs (id, started, ended, section, exam, kind, question_count, seconds_per_question,"
             " ending, correct, incorrect, percent, bank_file, bank_sha256)"
             " SELECT i, strftime('%Y-%m-%dT%H:%M:%fZ', '2023-01-01', '+' || (i * 9000) || ' seconds'),"
             " strftime('%Y-%m-%dT%H:%M:%fZ', '2023-01-01', '+' || (i * 9000 + 1000) || ' seconds'),"
             " CASE i % 3 WHEN 0 THEN 'grammar' WHEN 1 THEN 'antonyms' ELSE 'synonyms' END, 'TOEFL', 'practice',"
             " 50, 20, 'finished', 40, 10, 80, 'Ant.dbf', r.bank_sha256 FROM n, runs r WHERE r.id = 1",
             "INSERT INTO answers SELECT r.id, a.position, (r.id * 13 + a.position) % 2000, a.question,"
             " a.choice_a, a.choice_b, a.choice_c, a.choice_d, a.choice_e, a.given, a.given_text, a.right_answer,"
             " a.was_right, a.phase, a.error_type FROM runs r, answers a WHERE a.run = 1 AND r.id > 1",
             "COMMIT",
         }) {
      if (ok && !q.exec(QString::fromLatin1(sql))) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        ok = false;
      }
    }
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("fill"));
  return ok;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_RecordRun(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
  qputenv("LEXIQUANT_JOURNAL", QFile::encodeName(path));
  if (!Fill(path)) {
    state.SkipWithError("the journal could not be filled");
    return;
  }
  const double megabytes = double(QFileInfo(path).size()) / 1e6;
  // The first write of a start opens the file (the module is loaded by now).
  lq::CloseJournal();
  QElapsedTimer first;
  first.start();
  if (!lq::RecordRun(Run(1))) {
    state.SkipWithError("a run was not recorded");
    return;
  }
  const double firstUs = double(first.nsecsElapsed()) / 1e3;
  std::vector<double> samples;
  int n = 2;
  for (auto _ : state) {
    const lq::JournalRun run = Run(n++);
    QElapsedTimer t;
    t.start();
    const bool recorded = lq::RecordRun(run);
    const double us = double(t.nsecsElapsed()) / 1e3;
    if (!recorded) {
      state.SkipWithError("a run was not recorded");
      return;
    }
    samples.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  state.counters["p50_us"] = Percentile(samples, 0.50);
  state.counters["p99_us"] = Percentile(samples, 0.99);
  state.counters["max_us"] = Percentile(samples, 1.0);
  state.counters["first_us"] = firstUs;
  state.counters["journal_MB"] = megabytes;
  state.counters["runs"] = kRuns + 1 + double(samples.size());
  lq::CloseJournal();
}
BENCHMARK(BM_RecordRun)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  lq::SetJournalNoticeSink([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

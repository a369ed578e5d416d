// Opening the progress screen on a journal of 10,000 runs and 500,000
// answers, to its first frame painted: the first opening in a process
// (the SQL and charts modules loaded then) and the openings after it, as
// percentiles. The journal is made once, in the folder given (default: the
// system's temporary folder), through the program's own writer and its
// migration of an older journal. With PNG, the screen as it last opened is
// saved there, to look at. Offscreen at 1920 x 1080 unless QT_QPA_PLATFORM
// is set.
//   bench_progress [RUNS] [FOLDER] [PNG]
#include "platform/Form.h"
#include "progress/Progress.h"
#include "services/Journal.h"
#include "shell/Startup.h"

#include "../Offscreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryFile>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kRuns = 10000;
// The SQL in Make writes question_count as a literal 50 and the percentage as correct * 2, so both
// must change with this value.
constexpr int kAnswers = 50;

bool Make(const QString& path) {
  QFile::remove(path);
  if (!QDir().mkpath(QFileInfo(path).path()))
    return false;
  qputenv("LEXIQUANT_JOURNAL", QFile::encodeName(path));
  // The first run through the program, so that the file is the program's.
  lq::JournalRun first;
  first.started = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
  first.ended = first.started.addSecs(60);
  first.section = "grammar";
  first.questionCount = 1;
  first.secondsPerQuestion = 10;
  first.ending = "finished";
  first.answers = {{1, "1", "A sentence.", {}, "Correct", "", "Correct", true, "main", ""}};
  if (!lq::RecordRun(first))
    return false;
  lq::CloseJournal();
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make");
    db.setDatabaseName(path);
    ok = db.open() && db.transaction();
    std::mt19937 rng(7);
    QSqlQuery run(db), answer(db);
    run.prepare("INSERT INTO runs (id, started, ended, section, exam, kind, question_count, seconds_per_question,"
                " ending, correct, incorrect, percent, bank_file, bank_sha256) VALUES"
                " (?, ?, ?, ?, '', 'practice', 50, 15, 'finished', ?, ?, ?, 'bank.dbf', '')");
    answer.prepare("INSERT INTO answers VALUES (?, ?, ?, ?, '', '', '', '', '', ?, '', ?, ?, 'main', ?)");
    const char* sections[] = {"grammar", "antonyms", "synonyms"};
    const int sizes[] = {640, 281, 346};
    const char* types[] = {"Word order", "Verb form", "Verb tense", "Article", "Preposition", "Pronoun"};
    for (int r = 2; ok && r <= kRuns + 1; ++r) {
      const int s = int(rng() % 3);
      const QDateTime at = first.started.addSecs(qint64(r) * 6000);
      int correct = 0;
      std::vector<std::pair<int, bool>> given;
      for (int p = 1; p <= kAnswers; ++p) {
        const bool right = rng() % 100 < 65;
        correct += right;
        given.push_back({int(rng() % unsigned(sizes[s])), right});
      }
      for (const QVariant& v : {QVariant(r), QVariant(at.toString(Qt::ISODateWithMs)),
                                QVariant(at.addSecs(600).toString(Qt::ISODateWithMs)), QVariant(sections[s]),
                                QVariant(correct), QVariant(kAnswers - correct), QVariant(correct * 2)})
        run.addBindValue(v);
      ok = run.exec();
      for (int p = 1; ok && p <= kAnswers; ++p) {
        const auto [key, right] = given[size_t(p - 1)];
        answer.bindValue(0, r);
        answer.bindValue(1, p);
        answer.bindValue(2, QString::number(key));
        answer.bindValue(3, QString("Question %1 of %2").arg(key).arg(sections[s]));
        answer.bindValue(4, right ? "A" : "B");
        answer.bindValue(5, QString("answer %1").arg(key));
        answer.bindValue(6, right ? 1 : 0);
        answer.bindValue(7, s == 0 && key % 2 ? types[key % 6] : "");
        ok = answer.exec();
      }
    }
    ok = ok && db.commit();
    // As an older journal had it: the program's migration makes the rest.
    for (const char* sql : {"DROP TABLE items", "ALTER TABLE runs DROP COLUMN answered",
                            "ALTER TABLE runs DROP COLUMN bank_folder", "PRAGMA user_version = 2"})
      ok = ok && QSqlQuery(db).exec(sql);
    db.close();
  }
  QSqlDatabase::removeDatabase("make");
  return ok;
}

// Notes a paint event as it arrives, before the widget handles it; returning false lets the
// painting go ahead.
class FirstPaint : public QObject {
public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      painted = true;
    return false;
  }
};

// ms from the screen's creation to its first frame done.
double OpenOnce(const QString& png = {}) {
  QElapsedTimer t;
  t.start();
  auto* p = new lq::TProgress;
  FirstPaint watch;
  p->installEventFilter(&watch);
  p->Show();
  while (!watch.painted)
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::processEvents(); // the rest of that frame
  const double ms = t.nsecsElapsed() / 1e6;
  if (!png.isEmpty() && !p->grab().save(png))
    std::fprintf(stderr, "%s could not be saved\n", qPrintable(png));
  p->removeEventFilter(&watch);
  p->Release();
  p->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return ms;
}

} // namespace

int main(int argc, char** argv) {
  QTemporaryFile screens;
  lqbench::OffscreenUnlessChosen(screens);
  QApplication app(argc, argv);
  lq::InitApplication(app);
  lq::RegisterScreens();
  // A failing journal says so here, not in a notice no one is there to close.
  lq::SetJournalNoticeSink([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
  const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50;
  const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
  const QString path = QDir(folder).filePath("lexiquant-bench-progress.sqlite");
  if (!QFile::exists(path)) {
    QElapsedTimer t;
    t.start();
    if (!Make(path)) {
      std::fprintf(stderr, "the journal could not be made at %s\n", qPrintable(path));
      return 1;
    }
    std::printf("made %s: %d runs, %d answers, in %.1f s\n", qPrintable(path), kRuns + 1, kRuns * kAnswers + 1,
                t.elapsed() / 1000.0);
    qputenv("LEXIQUANT_JOURNAL", QFile::encodeName(path));
    t.restart();
    lq::JournalProgress progress;
    QString fault;
    if (lq::ReadJournal(&progress, &fault) != lq::JournalReading::Read) {
      std::fprintf(stderr, "the journal could not be read: %s\n", qPrintable(fault));
      return 1;
    }
    std::printf("its migration from version 2, once: %.0f ms (%zu items)\n", double(t.elapsed()),
                progress.items.size());
    lq::CloseJournal();
  }
  qputenv("LEXIQUANT_JOURNAL", QFile::encodeName(path));
  const double first = OpenOnce();
  std::vector<double> ms;
  const QString png = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  for (int i = 1; i < runs; ++i)
    ms.push_back(OpenOnce(i + 1 == runs ? png : QString()));
  std::sort(ms.begin(), ms.end());
  auto pct = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * (ms.size() - 1) + 0.5))]; };
  std::printf("progress screen to its first frame (%s):\n  first opening in the process %.1f ms\n"
              "  then %zu openings: p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", "default").section(u':', 0, 0)), first, ms.size(), pct(0.5), pct(0.9),
              pct(0.99), ms.back());
  lq::CloseJournal();
  lq::Form::DestroyAll();
  return 0;
}

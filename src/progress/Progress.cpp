#include "progress/Progress.h"

#include "grammar/Helpform.h"
#include "menu/Begmenu.h"
#include "platform/Reading.h"
#include "platform/System.h"
#include "practice/Panels.h"
#include "practice/Return.h"
#include "progress/Charts.h"
#include "progress/FiguresTable.h"
#include "progress/Mistakes.h"
#include "services/BankFolder.h"
#include "services/CsvWriter.h"
#include "services/GrammarBank.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QFileDialog>
#include <QGridLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

namespace lq {

namespace progress {

QVariant FiguresModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || index.column() >= headers_.size())
    return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return cell_(index.row(), index.column());
  // A reader says a whole row as Down reaches it, without its headers.
  if (role == Qt::AccessibleTextRole)
    return headers_[index.column()] + QStringLiteral(": ") + cell_(index.row(), index.column());
  return {};
}

// Columns take their captions from headers_; rows are numbered from 1, although their index counts
// from 0.
QVariant FiguresModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) &&
      section >= 0 && section < headers_.size())
    return headers_[section];
  if (orientation == Qt::Vertical && role == Qt::DisplayRole)
    return section + 1;
  return {};
}

QString FiguresModel::Csv() const {
  std::vector<CsvCell> kinds(size_t(headers_.size()), CsvCell::Text);
  for (int c : numbers_)
    if (c >= 0 && size_t(c) < kinds.size())
      kinds[size_t(c)] = CsvCell::Number;
  QString out = CsvLine(headers_) + QLatin1String("\r\n");
  QStringList line;
  for (int r = 0; r < rows_; ++r) {
    line.clear();
    for (int c = 0; c < headers_.size(); ++c)
      line << cell_(r, c);
    out += CsvLine(line, kinds) + QLatin1String("\r\n");
  }
  return out;
}

} // namespace progress

using namespace progress;

namespace {

constexpr size_t kChartedTypes = 10;
// Spans of the scores chart's x axis that each keep their lowest and highest
// point: a few pixels each, on the widest screens.
constexpr int kChartBuckets = 400;
// Labels of the time axis: room for each at every size.
constexpr int kTimeTicks = 7;

// Indexed by a section's place in kSections, like the entries of ScoresOverTime: a further section
// there needs a further colour here.
const QColor kSectionColours[] = {kHighlightColor, QColor(0xb0, 0x3a, 0x2e), QColor(0x2e, 0x7d, 0x32)};

// The time set in place of the clock, shared by every progress screen of the process; empty while
// the real clock counts.
std::optional<QDateTime>& fixedNow() {
  static std::optional<QDateTime> now;
  return now;
}

// The journal's times are turned into the learner's local time for display only; comparisons and
// averages use the times as they were read.
QString DateText(const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

// A run's section in the mistakes page: 0 grammar, 1 antonyms, 2 synonyms.
int SectionIndex(const QString& section) { return int(kSections.indexOf(section)); }

// Any key may be due: the practice screen passes over one that its bank,
// of whatever size, no longer asks.
constexpr int kAnyKey = std::numeric_limits<int>::max();

// The bank a section's questions come from now, as the journal names it:
// only its mistakes are due.
QString BankInUse(int section) {
  return JournalBank(BankTableFolder(section == 0   ? BankTable::Sentences
                                     : section == 1 ? BankTable::Antonyms
                                                    : BankTable::Synonyms));
}

} // namespace

// An invalid time takes the fixed one away and gives the real clock back.
void TProgress::SetNowForTesting(QDateTime now) {
  fixedNow() = now.isValid() ? std::optional<QDateTime>(now) : std::nullopt;
}

// UTC from the real clock; WeekStart turns it into local time itself, so a fixed time may be in
// either.
QDateTime TProgress::Now() { return fixedNow() ? *fixedNow() : QDateTime::currentDateTimeUtc(); }

TProgress::TProgress() {
  setObjectName("Progress");
  setWindowTitle("My Progress");
  SetPracticePage(this);
  Form::SetDesignFont(this, "Arial", 12);

  Add(LQ_NAMED(Label1), this, {16, 8, 300, 30}, {"Arial", 22, true}, "My Progress");
  SetTextColor(Label1, kHighlightColor);
  Label1->setAccessibleName("My Progress");

  reading_ = ReadJournal(&progress_, &fault_);

  // This week and overall, always in view.
  Add(LQ_NAMED(Totals), this, {300, 6, 324, 66}, {});
  Totals->setRowCount(2);
  Totals->setColumnCount(3);
  Totals->setAccessibleName("Totals");
  Totals->setHorizontalHeaderLabels({"Runs", "Questions", "Time"});
  Totals->horizontalHeaderItem(1)->setData(Qt::AccessibleTextRole, "Questions answered");
  Totals->horizontalHeaderItem(2)->setData(Qt::AccessibleTextRole, "Time practised");
  Totals->setVerticalHeaderLabels({"This week", "Overall"});
  Totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Totals->setTabKeyNavigation(false);
  Totals->setSelectionMode(QAbstractItemView::SingleSelection);
  Totals->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Totals->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Totals->horizontalHeader()->setHighlightSections(false);
  Totals->verticalHeader()->setHighlightSections(false);
  Totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const progress::Totals week = TotalsSince(progress_.runs, WeekStart(Now()));
  const progress::Totals all = TotalsSince(progress_.runs);
  int row = 0;
  const char* const when[] = {"this week", "overall"};
  const char* const what[] = {"Runs", "Questions answered", "Time practised"};
  for (const progress::Totals& t : {week, all}) {
    const QString cells[] = {QString::number(t.runs), QString::number(t.answered), DurationText(t.seconds)};
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(Qt::AlignCenter);
      // Read with its headers: "Runs this week: 3".
      item->setData(Qt::AccessibleTextRole, QString("%1 %2: %3").arg(what[c], when[row], cells[c]));
      Totals->setItem(row, c, item);
    }
    ++row;
  }
  Totals->selectionModel()->setCurrentIndex(Totals->model()->index(0, 0), QItemSelectionModel::NoUpdate);
  ReadCurrentCellOnEntry(Totals);

  Add(LQ_NAMED(Pages), this, {16, 78, 608, 352}, {});
  Pages->setAccessibleName("Progress pages");
  // Its tabs take the focus; the widget itself, their proxy, would be a stop
  // with nothing to say on the way back from them. (Qt hands a policy on to
  // the proxy: the tabs get theirs back after.)
  Pages->setFocusPolicy(Qt::NoFocus);
  Pages->tabBar()->setFocusPolicy(Qt::TabFocus);
  Add(LQ_NAMED(Notice), this, {48, 150, 544, 200}, {"Arial", 17}, "");
  Notice->setWordWrap(true);
  Notice->setAlignment(Qt::AlignCenter);
  Notice->hide();

  if (reading_ == JournalReading::Off) {
    ShowNotice("The journal is off, so no runs are kept and there is no progress to show.");
  } else if (reading_ == JournalReading::Failed) {
    const JournalStore* store = JournalStore::Current();
    ShowNotice(JournalReadNotice(store ? store->Where() : JournalPath(), fault_));
  } else if (progress_.runs.empty()) {
    ShowNotice("No runs yet\n\nChoose a section in the main menu and answer its questions: "
               "each run that reaches its results shows here.");
  } else {
    BuildPages();
  }
  // Last, so that they come last in the Tab order too.
  Add(LQ_NAMED(Button2), this, {170, 438, 160, 34}, kPracticeButtonFont, "Back to results");
  Button2->hide();
  On(Button2, &QPushButton::clicked, [this] { Button2Click(); });
  Add(LQ_NAMED(Button1), this, {262, 438, 116, 34}, kPracticeButtonFont, "Main Menu");
  On(Button1, &QPushButton::clicked, [this] { Button1Click(); });
}

// The totals stay in view only if the journal was read: they then show true zeros, whereas after a
// failed reading zeros would look like lost practice. The text is also the accessible name, so a
// screen reader says all of it.
void TProgress::ShowNotice(const QString& text) {
  Pages->hide();
  Totals->setVisible(reading_ == JournalReading::Read);
  Notice->setText(text);
  Notice->setAccessibleName(text);
  Notice->show();
}

void TProgress::BuildPages() {
  // Read as the program's panels are, so a caption read with its button is
  // not read again on its own. Made apart and then added: made inside the tab
  // widget, its tables' headers keep the design size where a desktop theme
  // gives headers a font of their own.
  auto NewPage = [](const char* name) {
    auto* page = new Panel(nullptr, Panel::Bevel::None, Panel::Bevel::None);
    page->setAutoFillBackground(false); // the tab's own pane shows through
    page->setObjectName(name);
    return page;
  };
  // Scores over time: each run's score per section with the average of
  // its section's last five, and every run in a table, latest first.
  const std::vector<SectionScores> scores = ScoresOverTime(progress_.runs);
  auto* scoresPage = NewPage("ScoresPage");
  auto* scoresLayout = new QVBoxLayout(scoresPage);
  // Many runs: each a light dot behind the mean of its day or week, the
  // line a learner reads; few: each run with the average of its last five.
  qint64 first = std::numeric_limits<qint64>::max(), last = std::numeric_limits<qint64>::min();
  for (const JournalRunSummary& r : progress_.runs)
    if (r.started.isValid()) { // a start the file garbled has no place on the axis
      first = std::min(first, r.started.toMSecsSinceEpoch());
      last = std::max(last, r.started.toMSecsSinceEpoch());
    }
  if (first > last)
    first = last = Now().toMSecsSinceEpoch();
  size_t most = 0;
  for (const SectionScores& s : scores)
    most = std::max(most, s.points.size());
  const Period period = AveragePeriod(most, last - first);
  const TimeAxis axis = MakeTimeAxis(first, last, kTimeTicks);
  LineChartSpec line{period == Period::Run    ? "Score of each run (thin) and of the last 5 (thick)"
                     : period == Period::Day ? "Score of each run (dots) and of each day (line)"
                                              : "Score of each run (dots) and of each week (line)",
                     axis.title, "Score (%)", {}, qreal(axis.from), qreal(axis.to), {}};
  for (const TimeTick& t : axis.ticks)
    line.xTicks.append({qreal(t.ms), t.label});
  for (size_t s = 0; s < scores.size(); ++s) {
    LineSeriesSpec each{SectionName(scores[s].section) + ", each run", {}, kSectionColours[s], true,
                        period != Period::Run};
    LineSeriesSpec average{SectionName(scores[s].section), {}, kSectionColours[s], false};
    each.points.reserve(qsizetype(scores[s].points.size()));
    for (const ScorePoint& p : scores[s].points)
      each.points.append({qreal(p.when.toMSecsSinceEpoch()), qreal(p.percent)});
    if (period == Period::Run) {
      average.points.reserve(qsizetype(scores[s].points.size()));
      for (const ScorePoint& p : scores[s].points)
        average.points.append({qreal(p.when.toMSecsSinceEpoch()), p.average});
    } else {
      average.points = PeriodAverages(scores[s].points, period);
    }
    // The table below holds every run; the chart has no more pixels than this.
    // Dots need fewer: each is a marker to paint, and behind the mean.
    each.points = Thinned(each.points, period == Period::Run ? kChartBuckets : kChartBuckets / 2);
    average.points = Thinned(average.points, kChartBuckets);
    line.series.push_back(std::move(each));
    line.series.push_back(std::move(average));
  }
  ScoresChart = MakeLineChart(scoresPage, line);
  // Each run's average, by its place among all runs.
  std::vector<double> averages(progress_.runs.size());
  {
    size_t next[3] = {0, 0, 0};
    for (size_t r = 0; r < progress_.runs.size(); ++r) {
      const int s = SectionIndex(progress_.runs[r].section);
      if (s >= 0)
        averages[r] = scores[size_t(s)].points[next[s]++].average;
    }
  }
  runRows_ = RunsLatestFirst(progress_.runs);
  runsModel_ = new FiguresModel(
      this,
      {"Date", "Section", "Kind", "Exam", "Questions", "Correct", "Incorrect", "Score (%)", "Average of 5 (%)"},
      int(runRows_.rows.size()), [this, averages](int row, int column) -> QString {
        const RunRow& at = runRows_.rows[size_t(row)];
        if (at.run < 0) {
          const TestTotal& t = runRows_.tests[size_t(at.test)];
          switch (column) {
          case 0: return DateText(t.started);
          case 1: return QStringLiteral("Whole test");
          case 2: return TestKindText(t);
          case 3: return t.exam;
          case 4: return QString::number(t.questions);
          case 5: return QString::number(t.correct);
          case 6: return QString::number(t.incorrect);
          case 7: return QString::number(t.Percent());
          default: return QString();
          }
        }
        const JournalRunSummary& run = progress_.runs[size_t(at.run)];
        switch (column) {
        case 0: return DateText(run.started);
        case 1: return SectionName(run.section);
        case 2: return RunKindText(run);
        case 3: return run.exam;
        case 4: return QString::number(run.questionCount);
        case 5: return QString::number(run.correct);
        case 6: return QString::number(run.incorrect);
        case 7: return QString::number(run.percent);
        default: return QString::number(averages[size_t(at.run)], 'f', 1);
        }
      });
  runsModel_->SetNumberColumns({4, 5, 6, 7, 8});
  const QStringList counts{"0000"};
  // Every kind a row may say, for the width of its column.
  QStringList kinds{KindName("practice"), KindName("mistakes")};
  for (const TestTotal& t : runRows_.tests)
    kinds << TestKindText(t) << QStringLiteral("%1 test, section %2").arg(t.exam).arg(t.sections);
  RunsTable = AddTable(scoresPage, "Runs", runsModel_, {0, 1, 0, 0, 0, 0, 0, 0, 0},
                       {{0, {"0000-00-00 00:00"}}, {2, kinds}, {3, {"TOEFL", "TOEIC"}}, {4, counts}, {5, counts}, {6, counts}, {7, {"100"}},
                        {8, {"100.0"}}});
  // The kind names the exam, and the correct answers tell the rest: the
  // saved table has both columns; the screen has no room for them.
  RunsTable->setColumnHidden(3, true);
  RunsTable->setColumnHidden(6, true);
  SaveRuns = new Button(scoresPage, QString::fromUtf8("Save as CSV\u2026"));
  SaveRuns->setObjectName("SaveRuns");
  SaveRuns->setAccessibleName(QString::fromUtf8("Save the runs as CSV\u2026"));
  On(SaveRuns, &QPushButton::clicked, [this] { SaveRunsClick(); });
  if (ScoresChart) {
    ScoresChart->setObjectName("ScoresChart");
    ScoresChart->setAccessibleName("Chart of the scores over time");
    ScoresChart->setAccessibleDescription("Its figures are in the table of runs below it.");
    // The chart's own wish for room gives way to the table's rows.
    ScoresChart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    scoresLayout->addWidget(ScoresChart, 3);
  }
  // Two fifths of the page: five rows or more at every size.
  scoresLayout->addWidget(RunsTable, 2);
  scoresLayout->addWidget(SaveRuns, 0, Qt::AlignRight);
  Pages->addTab(scoresPage, "Scores");

  // Grammar: each error type's share of wrong answers, the weakest first.
  weakness_ = GrammarWeakness(progress_.items);
  auto* grammarPage = NewPage("GrammarPage");
  auto* grammarLayout = new QGridLayout(grammarPage);
  // The chart has room for the weakest ten at any size; the table lists all.
  const int charted = int(std::min<size_t>(weakness_.size(), kChartedTypes));
  BarChartSpec bars{charted < int(weakness_.size()) ? QString("The %1 weakest error types").arg(charted)
                                                    : QString("Error types, the weakest first"),
                    "Wrong or uncertain (%)", {}, {}, kHighlightColor,
                    [this](int index) { Dispatch([this, index] { OpenErrorType(index); }); }, {}};
  for (int i = 0; i < charted; ++i) {
    bars.categories << weakness_[size_t(i)].errorType;
    bars.values << weakness_[size_t(i)].share * 100;
    bars.readings << QString("%1: %2 wrong or uncertain, bar %3 of %4")
                         .arg(weakness_[size_t(i)].errorType, PercentText(weakness_[size_t(i)].share))
                         .arg(i + 1)
                         .arg(charted);
  }
  // The chart first: it comes before its table in the Tab order.
  if (!weakness_.empty())
    WeaknessChart = MakeBarChart(grammarPage, bars);
  auto* weaknessModel = new FiguresModel(this, {"Error type", "Asked", "Missed", "Share"},
                                         int(weakness_.size()), [this](int row, int column) -> QString {
                                           const Weakness& w = weakness_[size_t(row)];
                                           switch (column) {
                                           case 0: return w.errorType;
                                           case 1: return QString::number(w.asked);
                                           case 2: return QString::number(w.missed);
                                           default: return PercentText(w.share);
                                           }
                                         });
  auto* weaknessTable = AddTable(grammarPage, "Error types", weaknessModel, {3, 0, 0, 0});
  weaknessTable->WrapTexts();
  WeaknessTable = weaknessTable;
  // Return or a double click on a row opens its explanation, as a bar does.
  connect(WeaknessTable, &QAbstractItemView::activated, this,
          [this](const QModelIndex& i) { Dispatch([this, i] { OpenErrorType(i.row()); }); });
  auto* grammarHint = new Label(grammarPage, weakness_.empty()
                                                 ? QString("No grammar questions answered yet.")
                                                 : QString("Click a bar, or press Return on a row, for the "
                                                           "explanation of that error type."));
  grammarHint->setObjectName("GrammarHint");
  grammarHint->setWordWrap(true);
  if (WeaknessChart) {
    WeaknessChart->setObjectName("WeaknessChart");
    WeaknessChart->setAccessibleName("Chart of the weakest error types");
    WeaknessChart->setAccessibleDescription(
        "Up and Down choose a bar, Return opens its explanation; its figures are in the table beside it.");
    grammarLayout->addWidget(WeaknessChart, 0, 0, 2, 1);
    grammarLayout->setColumnStretch(0, 5);
  }
  grammarLayout->addWidget(WeaknessTable, 0, 1);
  grammarLayout->addWidget(grammarHint, 1, 1);
  grammarLayout->setColumnStretch(1, 4);
  grammarLayout->setRowStretch(0, 1);
  Pages->addTab(grammarPage, "Grammar");

  // Vocabulary: the words missed most often.
  words_ = MostMissedWords(progress_.items, 20);
  auto* wordsPage = NewPage("VocabularyPage");
  auto* wordsLayout = new QVBoxLayout(wordsPage);
  auto* wordsModel = new FiguresModel(this, {"List", "Word", "Right answer", "Your last answer", "Missed"},
                                      int(words_.size()), [this](int row, int column) -> QString {
                                        const JournalItem& i = words_[size_t(row)];
                                        switch (column) {
                                        case 0: return SectionName(i.section);
                                        case 1: return i.question;
                                        case 2: return i.rightAnswer;
                                        case 3: return AnswerText(i);
                                        default: return QString::number(i.missed);
                                        }
                                      });
  auto* wordsTable = AddTable(wordsPage, "Words missed most often", wordsModel, {0, 2, 2, 2, 0});
  wordsTable->WrapTexts();
  WordsTable = wordsTable;
  auto* wordsTitle = new Label(wordsPage, words_.empty() ? QString("No word missed yet.")
                                                         : QString("The %1 words you missed most often")
                                                               .arg(words_.size()));
  wordsTitle->setObjectName("WordsTitle");
  wordsLayout->addWidget(wordsTitle);
  wordsLayout->addWidget(WordsTable, 1);
  Pages->addTab(wordsPage, "Vocabulary");

  // Mistakes: every question missed, and practice that goes after them.
  missed_ = MissedQuestions(progress_.items);
  auto* mistakesPage = NewPage("MistakesPage");
  auto* mistakesLayout = new QGridLayout(mistakesPage);
  missedModel_ = new FiguresModel(
      this, {"Section", "Question", "Right answer", "Your last answer", "Missed", "Asked", "Due"},
      int(missed_.size()), [this](int row, int column) -> QString {
        const JournalItem& i = missed_[size_t(row)];
        switch (column) {
        case 0: return SectionName(i.section);
        case 1: return i.question;
        case 2: return i.rightAnswer;
        case 3: return AnswerText(i);
        case 4: return QString::number(i.missed);
        case 5: return QString::number(i.asked);
        default: return IsDue(i) ? "Yes" : "No";
        }
      });
  missedModel_->SetNumberColumns({4, 5});
  auto* missedTable = AddTable(mistakesPage, "Missed questions", missedModel_, {0, 1, 0, 0, 0, 0, 0});
  missedTable->WrapTexts();
  MissedTable = missedTable;
  mistakesLayout->addWidget(MissedTable, 0, 0, 1, 3);
  NoMistakes = new Label(mistakesPage, "No mistakes due yet");
  NoMistakes->setObjectName("NoMistakes");
  NoMistakes->setAlignment(Qt::AlignCenter);
  NoMistakes->setWordWrap(true);
  mistakesLayout->addWidget(NoMistakes, 0, 0, 1, 3);
  // An empty table says nothing: the line says it instead.
  MissedTable->setVisible(!missed_.empty());
  NoMistakes->setVisible(missed_.empty());
  SaveMissed = new Button(mistakesPage, QString::fromUtf8("Save as CSV\u2026"));
  SaveMissed->setObjectName("SaveMissed");
  SaveMissed->setAccessibleName(QString::fromUtf8("Save the missed questions as CSV\u2026"));
  On(SaveMissed, &QPushButton::clicked, [this] { SaveMissedClick(); });
  mistakesLayout->addWidget(SaveMissed, 1, 2, Qt::AlignRight);
  for (const JournalItem& i : progress_.items)
    if (const int s = SectionIndex(i.section); s >= 0 && IsDue(i) && i.bankFolder == BankInUse(s))
      ++due_[s];
  for (int s = 0; s < 3; ++s) {
    const QString name = SectionName(kSections[s]);
    DueLabels[s] = new Label(mistakesPage, QString("%1: %2 due").arg(name).arg(due_[s]));
    DueLabels[s]->setObjectName(QString("DueLabel%1").arg(s + 1));
    PractiseButtons[s] = new Button(mistakesPage, "Practise my mistakes");
    PractiseButtons[s]->setObjectName(QString("PractiseButton%1").arg(s + 1));
    PractiseButtons[s]->setAccessibleName(QString("Practise my mistakes: %1, %2 due").arg(name).arg(due_[s]));
    PractiseButtons[s]->setEnabled(due_[s] > 0);
    ReadAsPartOf(DueLabels[s], PractiseButtons[s]);
    On(PractiseButtons[s], &QPushButton::clicked, [this, s] { PractiseClick(s); });
    mistakesLayout->addWidget(DueLabels[s], 2, s, Qt::AlignHCenter);
    mistakesLayout->addWidget(PractiseButtons[s], 3, s, Qt::AlignHCenter);
  }
  auto* rule = new Label(mistakesPage, "A question you missed is due until you answer it right twice in a row.");
  rule->setObjectName("DueRule");
  rule->setWordWrap(true);
  mistakesLayout->addWidget(rule, 1, 0, 1, 2);
  mistakesLayout->setRowStretch(0, 1);
  Pages->addTab(mistakesPage, "Mistakes");
}

void TProgress::FormActivate() {
  // The totals first, as they stand above the pages.
  if (Pages->isVisible())
    Totals->setFocus();
  else
    Button1->setFocus();
}

void TProgress::Button1Click() {
  BackToMenu(this, [] { return Screens::Create("TBeginMenu"); });
}

TProgress::~TProgress() {
  // Left for the menu or for practice: the results go with it.
  if (results_)
    results_->Release();
}

void TProgress::SetBackTo(Form* results) {
  results_ = results;
  Button2->show();
  Place(Button1, {346, 438, 116, 34}); // beside it

}

void TProgress::Button2Click() {
  Form* results = results_;
  results_ = nullptr;
  BackToMenu(this, [results] { return results; });
}

// Serves the chart's bars and the table's rows alike, both of which pass an index into weakness_.
// An index outside the list is ignored. The explanation is looked up in the bank at each call and
// put into the help form before it is shown modally.
void TProgress::OpenErrorType(int row) {
  if (row < 0 || size_t(row) >= weakness_.size())
    return;
  const QString type = weakness_[size_t(row)].errorType;
  GrammarBank bank;
  const GrammarBank::ErrorTypeHelp text = bank.LookUpErrorType(type);
  auto* help = new THelp;
  help->Label1->setText(text.explanation);
  help->Label2->setText(text.more);
  help->setWindowTitle(type);
  help->ShowModal();
}

void TProgress::PractiseClick(int section) {
  if (section < 0 || section > 2 || due_[section] == 0)
    return;
  const std::vector<DueQuestion> due = DueQuestions(progress_.items, kSections[section], BankInUse(section), kAnyKey, Now());
  if (due.empty())
    return;
  TBeginMenu::MistakesOrder order;
  order.section = section == 0 ? practice::Section::Grammar : practice::Section::Vocabulary;
  order.list = section == 0   ? practice::WordList::None
               : section == 1 ? practice::WordList::Antonyms
                              : practice::WordList::Synonyms;
  order.choose = [due](int count) { return ChooseMistakes(due, count); };
  BackToMenu(this, [order] {
    auto* menu = new TBeginMenu;
    menu->PractiseMistakes(order);
    return menu;
  });
}

void TProgress::SaveRunsClick() { SaveCsv(runsModel_, "lexiquant-runs.csv"); }
void TProgress::SaveMissedClick() { SaveCsv(missedModel_, "lexiquant-missed-questions.csv"); }

// Works in two steps: the dialog in the inner block yields a path, then the file is written.
// Cancelling leaves the path empty and ends the call without a message; a failure to write is
// reported with its reason. Without a model, as when no pages were built, nothing happens.
void TProgress::SaveCsv(const FiguresModel* model, const QString& suggestedName) {
  if (!model)
    return;
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QString path;
  {
    // Qt's own file dialog keeps its last folder in a settings file in the
    // home; the program writes nothing there but its journal, so that file
    // goes to a folder that goes with the dialog.
    QTemporaryDir settings;
    // Has to come before the dialog is made, which reads its settings at that point. If no
    // temporary folder could be made, the usual path stays in force.
    if (settings.isValid())
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // exec runs an event loop of its own, in which the dialog may be deleted, for instance
    // together with this screen as its parent. The guarded pointer then turns null, which is why
    // it is tested again after exec.
    QPointer<QFileDialog> dialog =
        new QFileDialog(this, "Save as CSV", QDir(folder).filePath(suggestedName), "CSV files (*.csv)");
    dialog->setObjectName("SaveCsvDialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix("csv");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    Form::NotifyModalShown(dialog);
    if (dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty())
      path = dialog->selectedFiles().constFirst();
    // The dialog saves its settings as it goes, so it is deleted while they still point to the
    // temporary folder; only then is the usual path put back. Deleting a null pointer does
    // nothing, so a dialog already gone needs no check.
    delete dialog.data();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
  if (path.isEmpty())
    return;
  // The text goes to a temporary file that takes the chosen name only on commit. A full disk or a
  // failed write thus leaves an older file of that name as it was.
  QSaveFile file(path);
  const QByteArray csv = model->Csv().toUtf8();
  // The steps stop at the first that fails, so commit is reached only after every byte was taken.
  // The count compared is that of the UTF-8 bytes, which can exceed the number of characters.
  if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
    ShowMessage(QString("%1 could not be saved: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace lq

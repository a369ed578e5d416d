#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "practice/Return.h"
#include "progress/Figures.h"
#include "services/Journal.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QPointer>

#include <functional>
#include <vector>

class QTabWidget;
class QTableView;
class QTableWidget;

namespace lq {

namespace progress {
// A table's figures for a table view, cell by cell on demand: ten thousand
// runs cost nothing until they are scrolled to.
class FiguresModel : public QAbstractTableModel {
public:
  using Cell = std::function<QString(int row, int column)>;
  FiguresModel(QObject* parent, QStringList headers, int rows, Cell cell)
      : QAbstractTableModel(parent), headers_(std::move(headers)), rows_(rows), cell_(std::move(cell)) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(headers_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The columns of figures the program worked out; every other column is
  // text, from a bank as likely as not.
  void SetNumberColumns(QList<int> columns) { numbers_ = std::move(columns); }
  // The table as CSV: the headers, then every row, fields quoted as needed.
  QString Csv() const;

private:
  QList<int> numbers_;
  QStringList headers_;
  int rows_;
  Cell cell_;
};
} // namespace progress

// "My Progress": the learner's runs, weaknesses and missed questions from
// the journal, and practice that goes after the mistakes.
class TProgress : public Form, public LeadsBack {
  Q_OBJECT
public:
  TProgress();
  ~TProgress() override;

  Label* Label1;       // "My Progress"
  QTableWidget* Totals; // this week and overall
  QTabWidget* Pages;
  Label* Notice;       // no runs yet, the journal off or failing
  Button* Button1;     // "Main Menu"
  Button* Button2;     // "Back to results", when opened from them

  // Scores over time.
  QWidget* ScoresChart = nullptr; // null when the charts cannot load
  QTableView* RunsTable;
  Button* SaveRuns; // "Save as CSV…"
  // Grammar.
  QWidget* WeaknessChart = nullptr;
  QTableView* WeaknessTable;
  // Vocabulary.
  QTableView* WordsTable;
  // Mistakes.
  QTableView* MissedTable;
  Label* NoMistakes; // "No mistakes due yet", in the table's place while it is empty
  Button* SaveMissed;
  Label* DueLabels[3];     // grammar, antonyms, synonyms
  Button* PractiseButtons[3]; // "Practise my mistakes"

  // What was read, and the figures shown.
  JournalReading Reading() const { return reading_; }
  const JournalProgress& Progress() const { return progress_; }

  void Button1Click();
  void Button2Click();
  void SetBackTo(Form* results) override;
  // The results "Back to results" leads to, hidden meanwhile; null when it
  // was opened from the menu.
  Form* HeldResults() const { return results_; }
  void SaveRunsClick();
  void SaveMissedClick();
  void PractiseClick(int section);
  // The explanation of the error type in row `row` of the grammar figures.
  void OpenErrorType(int row);

  // When the figures are "now" (this week, how recent a miss is): tests fix it.
  static void SetNowForTesting(QDateTime now);
  static QDateTime Now();

protected:
  void FormActivate() override;

private:
  void BuildPages();
  void ShowNotice(const QString& text);
  void SaveCsv(const progress::FiguresModel* model, const QString& suggestedName);

  QPointer<Form> results_; // hidden while this shows
  JournalReading reading_ = JournalReading::Off;
  QString fault_;
  JournalProgress progress_;
  std::vector<JournalItem> missed_, words_;
  std::vector<progress::Weakness> weakness_;
  progress::RunRows runRows_;
  progress::FiguresModel* runsModel_ = nullptr;
  progress::FiguresModel* missedModel_ = nullptr;
  int due_[3] = {0, 0, 0};
};

} // namespace lq

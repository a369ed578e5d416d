#pragma once
#include <QStringList>
#include <QTableView>

#include <initializer_list>
#include <map>
#include <vector>

namespace lq::progress {

// A table of the progress screen: rows as tall as the scaled font needs,
// columns that share the width, texts whole at every size, and tooltips
// in the table's own font.
class FiguresTable : public QTableView {
public:
  using QTableView::QTableView;

  // Columns of a weight above 0 share the width equally (the header knows
  // no weights); a weight of 0 fits the column to its
  // widest cell, or to the widest of `samples` when it has some (ten
  // thousand rows of figures are not measured one by one).
  void ShareColumns(std::initializer_list<int> weights, std::map<int, QStringList> samples = {});
  // The shared columns wrap their texts by words, each row as tall as its
  // text needs: for tables of a bank's questions, not of every run.
  void WrapTexts();
  // Fixed rows of one height: ten thousand of them cost no more than ten.
  void FitRows();

protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool viewportEvent(QEvent* e) override;

private:
  void FitColumns();
  void FitWrappedRows();
  void FitWrappedRowsLater();

  std::vector<int> fitted_, shared_;
  std::map<int, QStringList> samples_;
  bool unfitted_ = false;
  bool wrap_ = false, wrapPending_ = false;
};

// A table of `model` on `page`, read as `name`, columns shared by `weights`.
FiguresTable* AddTable(QWidget* page, const QString& name, QAbstractItemModel* model,
                       std::initializer_list<int> weights, std::map<int, QStringList> samples = {});

} // namespace lq::progress

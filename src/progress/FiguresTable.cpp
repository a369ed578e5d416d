#include "progress/FiguresTable.h"

#include "platform/Reading.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QSet>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace lq::progress {

void FiguresTable::ShareColumns(std::initializer_list<int> weights, std::map<int, QStringList> samples) {
  fitted_.clear();
  shared_.clear();
  samples_ = std::move(samples);
  int c = 0;
  for (int w : weights) {
    horizontalHeader()->setSectionResizeMode(c, w == 0 ? QHeaderView::Fixed : QHeaderView::Stretch);
    (w == 0 ? fitted_ : shared_).push_back(c);
    ++c;
  }
  FitColumns();
}

void FiguresTable::WrapTexts() {
  wrap_ = true;
  setWordWrap(true);
  setTextElideMode(Qt::ElideNone);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FitWrappedRowsLater(); });
  FitWrappedRowsLater();
}

void FiguresTable::FitRows() {
  const int h = QFontMetrics(font()).height() * 3 / 2;
  QHeaderView* rows = verticalHeader();
  rows->setMinimumSectionSize(std::min(h, rows->minimumSectionSize()));
  if (wrap_)
    return FitWrappedRowsLater();
  if (rows->sectionResizeMode(0) != QHeaderView::Fixed || rows->defaultSectionSize() != h) {
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(h);
  }
}

void FiguresTable::changeEvent(QEvent* e) {
  QTableView::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    FitRows();
    FitColumns();
  }
}

void FiguresTable::showEvent(QShowEvent* e) {
  if (unfitted_)
    FitColumns();
  QTableView::showEvent(e);
  if (wrap_)
    FitWrappedRowsLater();
}

// A scroll bar that comes with taller rows narrows the columns after them.
void FiguresTable::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  if (wrap_)
    FitWrappedRowsLater();
}

// The platform's tooltip font is the desktop's, far smaller than a scaled
// screen's; the tooltip is the cell's text in the table's.
bool FiguresTable::viewportEvent(QEvent* e) {
  // A scroll bar that comes or goes narrows or widens the columns.
  if (e->type() == QEvent::Resize && wrap_)
    FitWrappedRowsLater();
  if (e->type() != QEvent::ToolTip)
    return QTableView::viewportEvent(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const QModelIndex i = indexAt(help->pos());
  const QString text = i.isValid() ? i.data(Qt::ToolTipRole).toString() : QString();
  if (text.isEmpty()) {
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  const int px = font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font()).height();
  QToolTip::showText(help->globalPos(),
                     QStringLiteral("<p style=\"font-size:%1px; font-family:'%2'\">%3</p>")
                         .arg(px)
                         .arg(font().family(), text.toHtmlEscaped()),
                     viewport(), visualRect(i));
  return true;
}

// Qt's own fit measures a thousand rows per column; these columns hold a
// few distinct texts (names, counts, Yes/No), so each is measured once.
// A table on a page not shown yet is measured when it shows.
void FiguresTable::FitColumns() {
  QAbstractItemModel* m = model();
  if (!m || fitted_.empty())
    return;
  unfitted_ = !isVisible();
  if (unfitted_)
    return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + showGrid();
  // Unrounded: a text a fraction wider than its cell is cut.
  const QFontMetricsF fm(font());
  for (int c : fitted_) {
    int width = horizontalHeader()->sectionSizeHint(c);
    if (auto s = samples_.find(c); s != samples_.end()) {
      for (const QString& text : s->second)
        width = std::max(width, int(std::ceil(fm.horizontalAdvance(text))) + margin);
    } else {
      QSet<QString> seen;
      for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, c);
        const QString text = i.data().toString();
        if (seen.contains(text))
          continue;
        seen.insert(text);
        width = std::max(width, itemDelegateForIndex(i)->sizeHint(option, i).width() + showGrid());
      }
    }
    horizontalHeader()->resizeSection(c, width);
  }
}

void FiguresTable::FitWrappedRowsLater() {
  if (wrapPending_)
    return;
  wrapPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        wrapPending_ = false;
        FitWrappedRows();
      },
      Qt::QueuedConnection);
}

// Each row as tall as its longest wrapped text, measured as the style lays
// a cell's text out: inside its margins, broken at words.
void FiguresTable::FitWrappedRows() {
  QAbstractItemModel* m = model();
  if (!m || !isVisible())
    return;
  const QFontMetrics fm(font());
  const QFontMetricsF exact(font());
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + showGrid();
  const int least = fm.height() * 3 / 2;
  QHeaderView* rows = verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  for (int r = 0; r < m->rowCount(); ++r) {
    int h = least;
    for (int c : shared_) {
      const int width = columnWidth(c) - margin;
      if (width <= 0)
        continue;
      const QString text = m->index(r, c).data().toString();
      if (exact.horizontalAdvance(text) <= width)
        continue;
      h = std::max(h, fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height() +
                          fm.height() / 2);
    }
    if (rows->sectionSize(r) != h)
      rows->resizeSection(r, h);
  }
  // The scroll bar the rows need now, not at the next paint: the columns it
  // narrows are fitted again when the viewport says so.
  updateGeometries();
}

FiguresTable* AddTable(QWidget* page, const QString& name, QAbstractItemModel* model,
                       std::initializer_list<int> weights, std::map<int, QStringList> samples) {
  auto* t = new FiguresTable(page);
  t->setObjectName(name);
  t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  t->setModel(model);
  t->setAccessibleName(name);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setTabKeyNavigation(false); // Tab leaves the table; the arrows move in it
  t->setAlternatingRowColors(true);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setHighlightSections(false);
  t->setWordWrap(false);
  // The arrows start from the first row, which shows no selection yet and is
  // said as the focus enters.
  if (model->rowCount() > 0)
    t->selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
  ReadCurrentCellOnEntry(t);
  t->FitRows();
  t->ShareColumns(weights, std::move(samples));
  return t;
}

} // namespace lq::progress

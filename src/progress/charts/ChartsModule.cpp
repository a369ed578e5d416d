// The progress screen's charts over Qt Charts, in a module of their own:
// Qt Charts is loaded when the progress screen first draws one.
#include "platform/FocusStyle.h"
#include "progress/Charts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCategoryAxis>
#include <QEvent>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QSet>
#include <QHash>
#include <QPen>
#include <QPointer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace lq::progress;

// A chart in the screen's own fonts: they follow the widget's, which the
// screen scales with the window.
class ChartView : public QChartView {
public:
  explicit ChartView(QWidget* parent) : QChartView(new QChart, parent) {
    setRenderHint(QPainter::Antialiasing);
    // The view takes the focus, not its viewport, so that Tab goes on past
    // it (the viewport passes its policy on to the view: it goes first).
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    chart()->setBackgroundRoundness(0);
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->legend()->setAlignment(Qt::AlignBottom);
  }

protected:
  void changeEvent(QEvent* e) override {
    QChartView::changeEvent(e);
    if (e->type() == QEvent::FontChange)
      ApplyFont();
  }
  // The focus shows as a ring round the chart, as on the program's buttons.
  void paintEvent(QPaintEvent* e) override {
    QChartView::paintEvent(e);
    if (!hasFocus())
      return;
    QPainter p(viewport());
    // On the light theme's white; its font, the screen's 12 px at the design
    // size, stands for the form's scale.
    const QPen pen = lq::FocusPen(Qt::white, font().pixelSize() / 12.0);
    const qreal width = pen.widthF();
    p.setPen(pen);
    p.drawRect(QRectF(viewport()->rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
  }
  void focusInEvent(QFocusEvent* e) override {
    QChartView::focusInEvent(e);
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QChartView::focusOutEvent(e);
    viewport()->update();
  }
  void ApplyFont() {
    // The figures a little smaller than the titles: the plot keeps its room.
    QFont bold = font();
    bold.setBold(true);
    QFont small = font();
    if (small.pixelSize() > 0)
      small.setPixelSize(std::max(1, small.pixelSize() * 9 / 10));
    chart()->setTitleFont(bold);
    chart()->legend()->setFont(small);
    for (QAbstractAxis* axis : chart()->axes()) {
      axis->setLabelsFont(small);
      axis->setTitleFont(small);
    }
  }
  friend QWidget* MakeLine(QWidget*, const LineChartSpec&);
  friend QWidget* MakeBars(QWidget*, const BarChartSpec&);
};

// A line chart whose runs, when too many to join, are light dots painted
// behind the plot in one pass: as a scatter series each would be an item
// of its own, and thousands of them cost more than the rest of the screen.
class LineView : public ChartView {
public:
  using ChartView::ChartView;
  struct Dots {
    QList<QPointF> points;
    QColor colour;
  };
  void AddDots(Dots dots) {
    count_ += int(dots.points.size());
    dots_.push_back(std::move(dots));
    setProperty("dots", count_);
    if (dots_.size() == 1) {
      // The chart's own background would hide them; the view's shows.
      chart()->setBackgroundVisible(false);
      setBackgroundBrush(Qt::white);
    }
  }

protected:
  void drawBackground(QPainter* painter, const QRectF& rect) override {
    ChartView::drawBackground(painter, rect);
    QAbstractSeries* anchor = chart()->series().value(0);
    if (dots_.empty() || !anchor)
      return;
    const qreal r = std::max(2.0, font().pixelSize() / 7.0);
    const QRectF plot = chart()->mapToScene(chart()->plotArea()).boundingRect().adjusted(-r, -r, r, r);
    painter->save();
    painter->setPen(Qt::NoPen);
    for (const Dots& d : dots_) {
      painter->setBrush(d.colour);
      for (const QPointF& p : d.points) {
        const QPointF at = chart()->mapToScene(chart()->mapToPosition(p, anchor));
        if (plot.contains(at))
          painter->drawEllipse(at, r, r);
      }
    }
    painter->restore();
  }

private:
  std::vector<Dots> dots_;
  int count_ = 0;
};

QWidget* MakeLine(QWidget* parent, const LineChartSpec& spec) {
  auto* view = new LineView(parent);
  QChart* chart = view->chart();
  chart->setTitle(spec.title);
  // Beside the plot, which keeps the height its scores need.
  chart->legend()->setAlignment(Qt::AlignRight);
  // Ticks at the round times given, each saying its time: Qt's date axis
  // only cuts its range into equal parts.
  auto* x = new QCategoryAxis;
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  x->setRange(spec.xFrom, spec.xTo);
  x->setStartValue(spec.xFrom);
  QSet<QString> labels;
  for (const auto& [at, label] : spec.xTicks) {
    // The axis knows its labels by their text: a repeated one (noon on two
    // days) is made distinct by marks that draw nothing.
    QString text = label;
    while (labels.contains(text))
      text += QChar(0x200B);
    labels.insert(text);
    x->append(text, at);
  }
  auto* y = new QValueAxis;
  x->setTitleText(spec.xTitle);
  y->setTitleText(spec.yTitle);
  y->setRange(0, 100);
  y->setTickCount(6);
  y->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (const LineSeriesSpec& s : spec.series) {
    if (s.points.isEmpty())
      continue;
    QColor colour = s.colour;
    if (s.dots) {
      colour.setAlpha(70);
      view->AddDots({s.points, colour});
      continue;
    }
    auto* line = new QLineSeries;
    if (s.thin)
      colour.setAlpha(110);
    QPen pen(colour);
    pen.setWidthF(s.thin ? 1.0 : 2.5);
    line->setPen(pen);
    // Few runs: each one marked, so that a single run shows too.
    if (s.points.size() <= 40) {
      line->setPointsVisible(true);
      line->setMarkerSize(s.thin ? 4 : 7);
    }
    line->setName(s.name);
    line->replace(s.points);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    // The legend names the averages; each run's own line goes with its colour.
    if (s.thin)
      for (QLegendMarker* m : chart->legend()->markers(line))
        m->setVisible(false);
  }
  // Thousands of runs: more points than pixels, smoothing only costs time.
  qsizetype points = 0;
  for (const LineSeriesSpec& s : spec.series)
    points += s.points.size();
  if (points > 4000)
    view->setRenderHint(QPainter::Antialiasing, false);
  view->ApplyFont();
  return view;
}

class BarView : public ChartView {
public:
  BarView(QWidget* parent, QBarSet* set, std::function<void(int)> clicked, QStringList readings)
      : ChartView(parent), set_(set), clicked_(std::move(clicked)), readings_(std::move(readings)) {}

  int Count() const { return int(set_->count()); }
  int Chosen() const { return chosen_; } // from the top bar down; -1 before any
  QString Reading(int bar) const { return bar >= 0 && bar < readings_.size() ? readings_[bar] : QString(); }
  // The bar's place on the screen.
  QRect BarRect(int bar) const {
    QAbstractSeries* series = chart()->series().value(0);
    if (!series || bar < 0 || bar >= Count())
      return {};
    const int at = Count() - 1 - bar; // Qt counts from the bottom
    const QPointF a = chart()->mapToPosition(QPointF(0, at - 0.35), series);
    const QPointF b = chart()->mapToPosition(QPointF(set_->at(at), at + 0.35), series);
    const QRect inView = mapFromScene(QRectF(a, b).normalized()).boundingRect();
    return QRect(viewport()->mapToGlobal(inView.topLeft()), inView.size());
  }

protected:
  // Up and Down choose a bar, Return opens it, as a click does.
  void keyPressEvent(QKeyEvent* e) override {
    if (Count() == 0)
      return QChartView::keyPressEvent(e);
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
      const int step = e->key() == Qt::Key_Down ? 1 : -1;
      Choose(chosen_ < 0 ? 0 : std::clamp(chosen_ + step, 0, Count() - 1));
      return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && chosen_ >= 0 &&
        clicked_)
      return clicked_(chosen_);
    QChartView::keyPressEvent(e);
  }

private:
  void Choose(int bar) {
    chosen_ = bar;
    set_->deselectAllBars();
    set_->selectBar(Count() - 1 - bar);
    // A reader follows the focus to the bar, as it does along a list.
    QAccessibleEvent moved(this, QAccessible::Focus);
    moved.setChild(bar);
    QAccessible::updateAccessibility(&moved);
  }

  QBarSet* set_;
  std::function<void(int)> clicked_;
  QStringList readings_; // from the top bar down
  int chosen_ = -1;
};

// What a screen reader meets: the bar chart as a list of its bars, the one
// chosen by Up and Down taking the focus.
class BarReading : public QAccessibleInterface {
public:
  BarReading(BarView* view, int bar) : view_(view), bar_(bar) {}
  bool isValid() const override { return view_; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return view_ && t == QAccessible::Name ? view_->Reading(bar_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return view_ ? view_->BarRect(bar_) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.focusable = s.selectable = true;
    const bool chosen = view_ && view_->Chosen() == bar_;
    s.selected = chosen;
    s.focused = chosen && view_->hasFocus();
    s.invisible = !view_ || !view_->isVisible();
    return s;
  }

private:
  QPointer<BarView> view_;
  int bar_;
};

class BarChartReading : public QAccessibleWidget {
public:
  explicit BarChartReading(BarView* view) : QAccessibleWidget(view, QAccessible::List) {}
  ~BarChartReading() override {
    for (QAccessible::Id id : bars_)
      QAccessible::deleteAccessibleInterface(id);
  }
  int childCount() const override { return view()->Count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount())
      return nullptr;
    if (!bars_.contains(index))
      bars_.insert(index, QAccessible::registerAccessibleInterface(new BarReading(view(), index)));
    return QAccessible::accessibleInterface(bars_.value(index));
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (auto it = bars_.cbegin(); it != bars_.cend(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == c)
        return it.key();
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    return view()->hasFocus() && view()->Chosen() >= 0 ? child(view()->Chosen()) : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (view()->BarRect(i).contains(x, y))
        return child(i);
    return nullptr;
  }

private:
  BarView* view() const { return static_cast<BarView*>(widget()); }
  mutable QHash<int, QAccessible::Id> bars_;
};

QAccessibleInterface* ReadingFor(const QString&, QObject* o) {
  auto* view = dynamic_cast<BarView*>(o);
  return view ? new BarChartReading(view) : nullptr;
}

QWidget* MakeBars(QWidget* parent, const BarChartSpec& spec) {
  // Horizontal bars, the first category at the top: Qt draws the first at
  // the bottom, so they go in reversed.
  QStringList categories = spec.categories;
  std::reverse(categories.begin(), categories.end());
  QList<qreal> values = spec.values;
  std::reverse(values.begin(), values.end());
  auto* set = new QBarSet(spec.valueTitle);
  set->append(values);
  set->setColor(spec.colour);
  set->setBorderColor(spec.colour.darker(130));
  set->setSelectedColor(spec.colour.lighter(150));
  [[maybe_unused]] static const bool readable = (QAccessible::installFactory(ReadingFor), true);
  auto* view = new BarView(parent, set, spec.clicked, spec.readings);
  QChart* chart = view->chart();
  chart->setTitle(spec.title);
  auto* series = new QHorizontalBarSeries;
  series->append(set);
  series->setBarWidth(0.7);
  chart->addSeries(series);
  auto* y = new QBarCategoryAxis;
  y->append(categories);
  auto* x = new QValueAxis;
  x->setRange(0, 100);
  x->setTickCount(6);
  x->setLabelFormat(QStringLiteral("%d"));
  x->setTitleText(spec.valueTitle);
  chart->addAxis(y, Qt::AlignLeft);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(y);
  series->attachAxis(x);
  chart->legend()->hide();
  const int n = int(categories.size());
  QObject::connect(set, &QBarSet::clicked, view, [clicked = spec.clicked, n](int index) {
    if (clicked && index >= 0 && index < n)
      clicked(n - 1 - index);
  });
  view->ApplyFont();
  return view;
}

} // namespace

extern "C" Q_DECL_EXPORT QWidget* lexiquant_charts_line(QWidget* parent, const LineChartSpec& spec) {
  return MakeLine(parent, spec);
}

extern "C" Q_DECL_EXPORT QWidget* lexiquant_charts_bars(QWidget* parent, const BarChartSpec& spec) {
  return MakeBars(parent, spec);
}

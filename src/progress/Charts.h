#pragma once
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

// The progress screen's charts, drawn by Qt Charts in a module of their own
// that is loaded when the first chart is made: the program's start never
// loads Qt Charts. The charts' figures are in the screen's tables as well.
namespace lq::progress {

struct LineSeriesSpec {
  QString name;
  QList<QPointF> points; // x: ms since the epoch; y: percent
  QColor colour;
  bool thin = false; // each run's own score, under its section's average
  bool dots = false; // thin, as dots without a line: runs too many to join
};
struct LineChartSpec {
  QString title, xTitle, yTitle;
  std::vector<LineSeriesSpec> series;
  qreal xFrom = 0, xTo = 0;              // ms since the epoch
  QList<QPair<qreal, QString>> xTicks; // at round times, with what each says
};
struct BarChartSpec {
  QString title, valueTitle;
  QStringList categories; // from the top bar down
  QList<qreal> values;    // percent, one per category
  QColor colour;
  std::function<void(int)> clicked; // the category clicked
  QStringList readings;             // what a screen reader says of each bar as it is chosen
};

// Null when the charts module is missing or broken; the tables still say
// everything.
QWidget* MakeLineChart(QWidget* parent, const LineChartSpec& spec);
QWidget* MakeBarChart(QWidget* parent, const BarChartSpec& spec);

} // namespace lq::progress

/*
 * Finds the two chart functions in a separate library on the first request and passes each chart
 * to them. The result of that one search, a failure included, is kept, so a missing module is not
 * looked for again.
 */
#include "progress/Charts.h"

#include <QCoreApplication>
#include <QLibrary>

namespace lq::progress {

namespace {
struct ChartsModule {
  QWidget* (*line)(QWidget*, const LineChartSpec&) = nullptr;
  QWidget* (*bars)(QWidget*, const BarChartSpec&) = nullptr;
};

const ChartsModule& chartsModule() {
  static const ChartsModule module = [] {
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/" LEXIQUANT_CHARTS_MODULE));
    ChartsModule m; // the library stays loaded for the life of the process
    m.line = reinterpret_cast<decltype(m.line)>(library.resolve("lexiquant_charts_line"));
    m.bars = reinterpret_cast<decltype(m.bars)>(library.resolve("lexiquant_charts_bars"));
    // Both functions or neither: a module with one of them counts as broken.
    if (!m.line || !m.bars)
      m = {};
    return m;
  }();
  return module;
}
} // namespace

QWidget* MakeLineChart(QWidget* parent, const LineChartSpec& spec) {
  return chartsModule().line ? chartsModule().line(parent, spec) : nullptr;
}

QWidget* MakeBarChart(QWidget* parent, const BarChartSpec& spec) {
  return chartsModule().bars ? chartsModule().bars(parent, spec) : nullptr;
}

} // namespace lq::progress

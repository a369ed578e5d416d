#pragma once
// The one look of the keyboard focus, wherever it is drawn: the program's
// own controls, the style's focus frames (tabs, table cells) and the charts,
// which are built apart and include this header alone.
#include <QColor>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace lq {

// Relative luminance and the contrast ratio of two colours, as the
// accessibility guidelines reckon them.
inline double Luminance(const QColor& c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  const QColor rgb = c.toRgb();
  return 0.2126 * lin(rgb.redF()) + 0.7152 * lin(rgb.greenF()) + 0.0722 * lin(rgb.blueF());
}
inline double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ring's colour on `background`: a deep orange on a light face, amber on
// a dark one, never the blue of a button that is down; where neither stands
// 3:1 against it (a mid-tone selection), near-black or white.
inline QColor FocusInk(const QColor& background) {
  const QColor preferred = background.lightness() < 128 ? QColor(0xff, 0xd2, 0x4a) : QColor(0xc2, 0x4e, 0x00);
  if (ContrastRatio(preferred, background) >= 3.0)
    return preferred;
  const QColor dark(0x1c, 0x23, 0x33), light(Qt::white);
  return ContrastRatio(dark, background) >= ContrastRatio(light, background) ? dark : light;
}

// Its width: 2.5 design pixels at the form's scale, 2 at least.
inline qreal FocusWidth(double scale) { return std::max(2.0, std::round(2.5 * scale)); }

inline QPen FocusPen(const QColor& background, double scale) {
  QPen pen(FocusInk(background), FocusWidth(scale));
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// The style the whole program draws with, whose focus frames (the current
// tab, a table's current cell) are that ring; installed once, when the first
// form is made.
void InstallFocusStyle();

} // namespace lq

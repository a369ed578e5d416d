#include "platform/FocusStyle.h"

#include "platform/Controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace lq {

namespace {

void DrawRing(QPainter* painter, const QRect& r, const QColor& background, const QWidget* widget) {
  const QPen pen = FocusPen(background, FormScale(widget));
  const qreal half = pen.widthF() / 2;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(QRectF(r).adjusted(half, half, -half, -half));
  painter->restore();
}

class FocusRingStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  // The current tab takes the ring round it whole: the base style only
  // tints it.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_TabBarTab && (option->state & State_HasFocus))
      DrawRing(painter, option->rect.adjusted(1, 1, -1, 0), option->palette.color(QPalette::Button), widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameFocusRect) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    // On what the ring is drawn: a selected cell's highlight, else the
    // colour the frame names, else the face behind it.
    QColor background = option->palette.color(QPalette::Window);
    if (const auto* f = qstyleoption_cast<const QStyleOptionFocusRect*>(option); f && f->backgroundColor.isValid())
      background = f->backgroundColor;
    const QWidget* view = widget;
    while (view && !qobject_cast<const QAbstractItemView*>(view))
      view = view->parentWidget();
    if (view)
      background = option->palette.color(option->state & State_Selected ? QPalette::Highlight : QPalette::Base);
    DrawRing(painter, option->rect, background, widget);
  }
};

} // namespace

void InstallFocusStyle() {
  if (!qApp || qobject_cast<QApplication*>(qApp) == nullptr)
    return;
  QStyle* current = QApplication::style();
  if (dynamic_cast<FocusRingStyle*>(current))
    return;
  // A fresh copy of the style in use: the application owns the one it has.
  QStyle* base = QStyleFactory::create(current->name());
  QApplication::setStyle(new FocusRingStyle(base));
}

} // namespace lq

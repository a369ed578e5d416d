#include "platform/Caret.h"

#include "platform/Timer.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QWidget>

namespace lq {

namespace {
constexpr int kQuietMs = 10000;

class CaretRest final : public QObject {
public:
  explicit CaretRest(QObject* parent)
      : QObject(parent), blinkMs_(QGuiApplication::styleHints()->cursorFlashTime()),
        quiet_(nullptr, kQuietMs, false, [this] { Rest(); }) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::InputMethod:
      Wake();
      break;
    default:
      break;
    }
    return QObject::eventFilter(o, e);
  }

private:
  void Wake() {
    if (resting_) {
      resting_ = false;
      QGuiApplication::styleHints()->setCursorFlashTime(blinkMs_);
    }
    quiet_.SetEnabled(false);
    // Only a caret that blinks needs its quiet counted: at a menu without
    // one, nothing wakes.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus->testAttribute(Qt::WA_InputMethodEnabled))
      quiet_.SetEnabled(true); // counts the quiet afresh
  }
  void Rest() {
    quiet_.SetEnabled(false); // nothing more to do until the learner acts
    resting_ = true;
    QGuiApplication::styleHints()->setCursorFlashTime(0);
  }

  const int blinkMs_;
  bool resting_ = false;
  Timer quiet_;
};
} // namespace

void RestCaretWhenQuiet(QApplication& app) { app.installEventFilter(new CaretRest(&app)); }

} // namespace lq

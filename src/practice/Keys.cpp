#include "practice/Keys.h"

#include "platform/Controls.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

namespace lq {

namespace {
// Sees a key on its way to whichever control of the screen has the focus, so
// that a focused button cannot take the arrows for itself.
class KeyRouter : public QObject {
public:
  KeyRouter(QWidget* screen, std::initializer_list<KeyBinding> bindings)
      : QObject(screen), screen_(screen), bindings_(bindings) {
    QCoreApplication::instance()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != screen_)
      return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // A stray Return never ends a run; it opens a focused link only.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
      return !qobject_cast<ErrorTypeLink*>(watched);
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
      return false;
    for (const KeyBinding& b : bindings_)
      if (b.key == key->key()) {
        if (key->isAutoRepeat())
          return true;
        if (b.action)
          b.action();
        else if (Clickable(b.button))
          b.button->click();
        return true;
      }
    return false;
  }

private:
  QWidget* screen_;
  std::vector<KeyBinding> bindings_;
};
} // namespace

void BindPracticeKeys(QWidget* screen, std::initializer_list<KeyBinding> bindings) {
  new KeyRouter(screen, bindings);
}

} // namespace lq

#include "platform/Reading.h"

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocumentFragment>

namespace lq {

namespace {
// What a screen reader is told, kept on the controls themselves: the reading
// interfaces are made when Qt first asks, often inside a base constructor, so
// they decide everything when asked, never when made.
const char* const kReadBy = "lqReadBy";
const char* const kLeftOut = "lqLeftOut";
const char* const kPicture = "lqPicture";
const char* const kSpoken = "lqSpoken";
const char* const kNotice = "lqNotice";

QString StripMnemonic(QString text) {
  for (int i = 0; i < text.size(); ++i)
    if (text[i] == '&')
      text.remove(i, 1); // "&&" keeps its second '&'
  return text;
}

QString LabelText(const QLabel* l) {
  const QString text = l->text();
  const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  const QString plain = rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
  return l->buddy() ? StripMnemonic(plain) : plain;
}

QWidget* ReaderOf(const QWidget* part) {
  return part->property(kReadBy).value<QPointer<QWidget>>().data();
}

bool ShownIn(const QWidget* w) { return w->isVisibleTo(w->window()); }

// Left out of its parent's reading: nothing to read, read by another control
// that is shown, or covered whole by an opaque control above it.
bool LeftOut(const QWidget* w, const QList<QWidget*>& above) {
  if (w->property(kLeftOut).toBool())
    return true;
  if (const QWidget* reader = ReaderOf(w); reader && ShownIn(reader))
    return true;
  if (const auto* l = qobject_cast<const QLabel*>(w);
      l && l->accessibleName().trimmed().isEmpty() && LabelText(l).trimmed().isEmpty())
    return true;
  if (!ShownIn(w))
    return false;
  for (const QWidget* over : above)
    if (ShownIn(over) && over->autoFillBackground() && over->geometry().contains(w->geometry()))
      return true;
  return false;
}

// A widget's children as they are read, in the order they stack.
QList<QWidget*> ReadChildren(const QWidget* w) {
  QList<QWidget*> all;
  for (QObject* o : w->children())
    if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow())
      all << static_cast<QWidget*>(o);
  QList<QWidget*> read;
  for (qsizetype i = 0; i < all.size(); ++i)
    if (!LeftOut(all[i], all.mid(i + 1)))
      read << all[i];
  return read;
}

// The program's controls as read: children filtered as above, and a press
// action that runs only where a click could land.
class Reading : public QAccessibleWidget {
public:
  Reading(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  int childCount() const override { return int(ReadChildren(widget()).size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> read = ReadChildren(widget());
    return index >= 0 && index < read.size() ? QAccessible::queryAccessibleInterface(read[index]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || !child->object() || !child->object()->isWidgetType())
      return -1;
    return int(ReadChildren(widget()).indexOf(static_cast<QWidget*>(child->object())));
  }

  QStringList actionNames() const override {
    QStringList names;
    if (Pressable() && widget()->isEnabled())
      names << pressAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    // From the event loop, so that a press opening a modal window does not
    // hold the reader's call until that window closes; whether a click could
    // land is decided then.
    QMetaObject::invokeMethod(
        widget(),
        [this] {
          if (Pressable() && Clickable(widget()))
            Press();
        },
        Qt::QueuedConnection);
  }

protected:
  virtual bool Pressable() const { return false; }
  virtual void Press() {}
};

class FormReading : public Reading {
public:
  explicit FormReading(QWidget* w) : Reading(w, QAccessible::Window) {}
  QAccessible::Role role() const override {
    return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
  }
};

class ButtonReading : public Reading {
public:
  explicit ButtonReading(QAbstractButton* b) : Reading(b, QAccessible::Button) {}

  QAccessible::Role role() const override {
    if (IsPicture())
      return QAccessible::Graphic;
    if (qobject_cast<QRadioButton*>(button()))
      return QAccessible::RadioButton;
    if (qobject_cast<QCheckBox*>(button()))
      return QAccessible::CheckBox;
    // One of a group that is down at a time (the answers): a reader then
    // says which is selected, which it seldom does for a pressed button.
    if (button()->isCheckable() && button()->group() && button()->group()->exclusive())
      return QAccessible::RadioButton;
    return QAccessible::Button;
  }
  // The group box an option lies in is read once, as the group: not again
  // as each option's label.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
  relations(QAccessible::Relation match = QAccessible::AllRelations) const override {
    auto all = Reading::relations(match);
    const QObject* box = qobject_cast<QGroupBox*>(widget()->parentWidget());
    all.removeIf([box](const auto& r) {
      return box && r.second == QAccessible::Label && r.first && r.first->object() == box;
    });
    return all;
  }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name)
      return QAccessibleWidget::text(t);
    const QString name = widget()->accessibleName();
    return !name.isEmpty() || IsPicture() ? name : StripMnemonic(button()->text());
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (IsPicture())
      return s;
    s.checkable = button()->isCheckable();
    s.checked = button()->isChecked();
    s.pressed = button()->isDown();
    if (const auto* push = qobject_cast<QPushButton*>(button()))
      s.defaultButton = push->isDefault();
    return s;
  }
  int childCount() const override { return IsPicture() ? 0 : Reading::childCount(); }
  QAccessibleInterface* child(int index) const override { return IsPicture() ? nullptr : Reading::child(index); }

protected:
  bool Pressable() const override { return !IsPicture(); }
  void Press() override { button()->click(); }

private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
  bool IsPicture() const { return widget()->property(kPicture).toBool(); }
};

class LabelReading : public Reading {
public:
  explicit LabelReading(QLabel* l) : Reading(l, QAccessible::StaticText) {}

  QAccessible::Role role() const override {
    if (IsLink())
      return QAccessible::Link;
    if (widget()->property(kNotice).toBool())
      return QAccessible::Notification;
    if (label()->text().isEmpty() && !label()->pixmap().isNull())
      return QAccessible::Graphic;
    return QAccessible::StaticText;
  }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name)
      return QAccessibleWidget::text(t);
    if (const QString name = widget()->accessibleName(); !name.isEmpty())
      return name;
    QStringList words;
    if (const QWidget* parent = widget()->parentWidget())
      for (QObject* o : parent->children())
        if (auto* part = qobject_cast<QLabel*>(o); part && ReaderOf(part) == widget() && ShownIn(part))
          words << LabelText(part);
    words << LabelText(label());
    return words.join(' ');
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.linked = IsLink();
    return s;
  }

protected:
  bool Pressable() const override { return IsLink(); }
  void Press() override { QMetaObject::invokeMethod(widget(), "clicked", Qt::DirectConnection); }

private:
  QLabel* label() const { return static_cast<QLabel*>(widget()); }
  bool IsLink() const { return widget()->metaObject()->indexOfSignal("clicked()") >= 0; }
};

class PictureReading : public Reading {
public:
  explicit PictureReading(Picture* p) : Reading(p, QAccessible::Graphic) {}
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }

protected:
  bool Pressable() const override { return static_cast<Picture*>(widget())->Pressable(); }
  void Press() override { emit static_cast<Picture*>(widget())->clicked(); }
};

QAccessibleInterface* ReadingFor(const QString&, QObject* o) {
  if (!o || !o->isWidgetType())
    return nullptr;
  auto* w = static_cast<QWidget*>(o);
  if (auto* b = qobject_cast<QAbstractButton*>(w))
    return new ButtonReading(b);
  if (auto* l = qobject_cast<QLabel*>(w))
    return new LabelReading(l);
  if (auto* p = qobject_cast<Picture*>(w))
    return new PictureReading(p);
  if (w->property(kSpoken).toBool())
    return new Reading(w, QAccessible::Client);
  if (qobject_cast<Panel*>(w))
    return new Reading(w, QAccessible::Pane);
  // A tab widget's pages lie in a stack that a reader would call a "layered
  // pane" each time the focus enters a page, right after the page's tab.
  if (qobject_cast<QStackedWidget*>(w) && qobject_cast<QTabWidget*>(w->parentWidget()))
    return new Reading(w, QAccessible::Client);
  if (qobject_cast<Form*>(w))
    return new FormReading(w);
  return nullptr;
}
class CellOnEntry : public QObject {
public:
  explicit CellOnEntry(QAbstractItemView* view) : QObject(view), view_(view) { view->installEventFilter(this); }

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn)
      // After the view's own focus event, which Qt sends once this returns.
      QMetaObject::invokeMethod(this, [this] { Announce(); }, Qt::QueuedConnection);
    return false;
  }

private:
  void Announce() {
    QItemSelectionModel* s = view_->selectionModel();
    if (!view_->hasFocus() || !s)
      return;
    QModelIndex current = s->currentIndex();
    if (!current.isValid() && view_->model() && view_->model()->rowCount() > 0)
      current = view_->model()->index(0, 0);
    if (!current.isValid())
      return;
    // The view tells a reader of a new current cell: made current anew.
    s->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    s->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  }
  QAbstractItemView* view_;
};

void PassOn(QAccessibleEvent* e) {
  if (!ReachesReaders(e))
    return;
  // Qt hands an event to the platform only while no handler is installed.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(e);
  QAccessible::installUpdateHandler(PassOn);
}
} // namespace

void InstallAccessibility() {
  // Asked before Qt's own widget readings, which were installed with the
  // application.
  QAccessible::installFactory(ReadingFor);
  QAccessible::installUpdateHandler(PassOn);
}

void ReadAsPartOf(QWidget* part, QWidget* whole) { part->setProperty(kReadBy, QVariant::fromValue(QPointer(whole))); }

void LeaveOutOfReading(QWidget* w) { w->setProperty(kLeftOut, true); }

void ReadAsSpoken(QWidget* w) { w->setProperty(kSpoken, true); }

void ReadAsNotice(QWidget* w) { w->setProperty(kNotice, true); }

void ReadCurrentCellOnEntry(QAbstractItemView* view) { new CellOnEntry(view); }

bool ReachesReaders(const QAccessibleEvent* e) {
  // A reader whose focus is on the window (just back from a notice) would
  // say the box's new value alone: a lone "1" before the question.
  if (!qobject_cast<const DisplayBox*>(e->object()))
    return true;
  switch (e->type()) {
  case QAccessible::TextInserted:
  case QAccessible::TextRemoved:
  case QAccessible::TextUpdated:
  case QAccessible::TextCaretMoved:
  case QAccessible::TextSelectionChanged:
  case QAccessible::ValueChanged:
    return false;
  default:
    return true;
  }
}

void ReadAsPicture(QWidget* w, const QString& description) {
  w->setProperty(kPicture, true);
  w->setAccessibleName(description);
}

} // namespace lq

#include "platform/Controls.h"

#include "platform/Form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QTextDocumentFragment>

#include <cmath>
#include <map>
#include <memory>

namespace lq {

double FormScale(const QWidget* w) {
  if (const auto* f = qobject_cast<const Form*>(w ? w->window() : nullptr))
    return f->Scale();
  return 1.0;
}

namespace {
QSvgRenderer* renderer(const QString& resource) {
  // One renderer per picture, shared by every widget that shows it.
  static std::map<QString, std::unique_ptr<QSvgRenderer>> cache;
  auto& slot = cache[resource];
  if (!slot)
    slot = std::make_unique<QSvgRenderer>(resource);
  return slot.get();
}
} // namespace

bool Picture::Pressable() const { return isSignalConnected(QMetaMethod::fromSignal(&Picture::clicked)); }

Picture::Picture(QWidget* parent, const QString& resource, Fit fit)
    : QWidget(parent), resource_(resource), fit_(fit) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Picture::paintEvent(QPaintEvent*) {
  QSvgRenderer* r = renderer(resource_);
  if (!r->isValid())
    return;
  const qreal dpr = devicePixelRatioF();
  const QSize device = (QSizeF(size()) * dpr).toSize();
  if (cache_.size() != device || cache_.isNull()) {
    cache_ = QPixmap(device);
    cache_.fill(Qt::transparent);
    QPainter p(&cache_);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF natural = r->viewBoxF().size();
    QRectF target(QPointF(0, 0), QSizeF(device));
    if (fit_ == Fit::Cover && !natural.isEmpty()) {
      const qreal k = std::max(target.width() / natural.width(), target.height() / natural.height());
      const QSizeF drawn = natural * k;
      target = QRectF(QPointF((target.width() - drawn.width()) / 2, (target.height() - drawn.height()) / 2), drawn);
    } else if (fit_ == Fit::Natural) {
      target = QRectF(QPointF(0, 0), natural * FormScale(this) * dpr);
    }
    r->render(&p, target);
    cache_.setDevicePixelRatio(dpr);
  }
  QPainter p(this);
  p.drawPixmap(0, 0, cache_);
}

void Picture::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  e->accept();
}

void Picture::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  e->accept();
  if (click)
    emit clicked();
}

Panel::Panel(QWidget* parent, Bevel outer, Bevel inner, int bevelWidth, bool border)
    : QFrame(parent), outer_(outer), inner_(inner), bevelWidth_(bevelWidth), border_(border) {
  setAutoFillBackground(true);
}

void Panel::SetColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
}

void Panel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double s = FormScale(this);
  const int unit = std::max(1, int(std::lround(s)));
  QRect r = rect();
  const QColor light = palette().color(QPalette::Window).lighter(160);
  const QColor dark = palette().color(QPalette::Window).darker(170);
  auto ring = [&](Bevel b, int width) {
    if (b == Bevel::None)
      return;
    const QColor tl = b == Bevel::Raised ? light : dark;
    const QColor br = b == Bevel::Raised ? dark : light;
    for (int i = 0; i < width; ++i) {
      p.fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
      p.fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
      p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
      p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
      r.adjust(1, 1, -1, -1);
    }
  };
  if (border_) {
    for (int i = 0; i < unit; ++i) {
      p.setPen(palette().color(QPalette::Shadow));
      p.drawRect(r.adjusted(0, 0, -1, -1));
      r.adjust(1, 1, -1, -1);
    }
  }
  const int width = std::max(1, int(std::lround(bevelWidth_ * s)));
  ring(outer_, width);
  ring(inner_, width);
}

Label::Label(QWidget* parent, const QString& text) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setAutoFillBackground(false);
}

void Label::SetTransparent(bool on) { setAutoFillBackground(!on); }

void Label::mousePressEvent(QMouseEvent* e) { e->accept(); }
void Label::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

RadioButton::RadioButton(QWidget* parent, const QString& text) : QRadioButton(text, parent) {}

bool RadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void RadioButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF fm(font());
  const qreal d = std::round(fm.ascent() * 0.95);
  const qreal top = (height() - d) / 2.0;
  const QRectF circle(1.5, top, d, d);
  const bool on = isEnabled();
  const QPalette& pal = palette();
  p.setPen(QPen(on ? pal.color(QPalette::Dark).darker(130) : pal.color(QPalette::Mid), std::max(1.0, d / 12)));
  p.setBrush(on ? pal.color(QPalette::Base) : pal.color(QPalette::Window));
  p.drawEllipse(circle);
  if (isChecked()) {
    p.setPen(Qt::NoPen);
    p.setBrush(on ? pal.color(QPalette::Text) : pal.color(QPalette::Mid));
    p.drawEllipse(circle.adjusted(d * 0.28, d * 0.28, -d * 0.28, -d * 0.28));
  }
  const QRectF textRect(circle.right() + d * 0.45, 0, width() - circle.right() - d * 0.45, height());
  p.setPen(on ? pal.color(QPalette::WindowText) : pal.color(QPalette::Disabled, QPalette::WindowText));
  p.setFont(font());
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
  if (hasFocus()) {
    const QRectF br = p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    QPen dots(pal.color(QPalette::WindowText), 1, Qt::DotLine);
    p.setPen(dots);
    p.setBrush(Qt::NoBrush);
    p.drawRect(br.adjusted(-1, 0, 1, 0));
  }
}

HiddenMemberGroup::HiddenMemberGroup(QObject* parent, QAbstractButton* hidden)
    : QObject(parent), group_(new QButtonGroup(this)), hidden_(hidden) {
  group_->setExclusive(true);
  hidden_->setVisible(false);
  hidden_->setEnabled(false);
  hidden_->setCheckable(true);
  group_->addButton(hidden_);
}

void HiddenMemberGroup::Add(QAbstractButton* b) {
  b->setCheckable(true);
  group_->addButton(b);
}

void HiddenMemberGroup::Reset() { hidden_->setChecked(true); }

QAbstractButton* HiddenMemberGroup::Checked() const {
  QAbstractButton* b = group_->checkedButton();
  return b == hidden_ ? nullptr : b;
}

Button::Button(QWidget* parent, const QString& text) : QPushButton(text, parent) { setAutoDefault(false); }

BitBtn::BitBtn(QWidget* parent, const QString& text, const QString& glyph)
    : QPushButton(text, parent), glyph_(glyph) {
  setAutoDefault(false);
}

void BitBtn::resizeEvent(QResizeEvent* e) {
  QPushButton::resizeEvent(e);
  const int side = std::max(8, int(std::lround(height() * 0.55)));
  const qreal dpr = devicePixelRatioF();
  QPixmap pm(QSize(side, side) * dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  renderer(glyph_)->render(&p, QRectF(0, 0, side * dpr, side * dpr));
  p.end();
  pm.setDevicePixelRatio(dpr);
  setIcon(QIcon(pm));
  setIconSize(QSize(side, side));
}

HighlightPanel::HighlightPanel(QWidget* parent, int bevelWidth)
    : Panel(parent, Panel::Bevel::Raised, Panel::Bevel::None, bevelWidth, true) {
  SetColor(kHighlightColor);
  Form::SetTextColor(this, Qt::white);
  QPalette p = palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, kInkColor);
  p.setColor(QPalette::Button, QColor(0xe8, 0xe8, 0xe8));
  p.setColor(QPalette::ButtonText, Qt::black);
  setPalette(p);
}

DisplayBox::DisplayBox(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
}

SpeedButton::SpeedButton(QWidget* parent, const QString& glyph, int iconPx) : QToolButton(parent), iconPx_(iconPx) {
  setFocusPolicy(Qt::NoFocus);
  if (!glyph.isEmpty()) {
    setIcon(QIcon(glyph));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

void SpeedButton::resizeEvent(QResizeEvent* e) {
  QToolButton::resizeEvent(e);
  const double s = FormScale(this);
  if (iconPx_ > 0) {
    const int side = std::max(1, int(std::lround(iconPx_ * s)));
    setIconSize(QSize(side, side));
  }
  if (s == styledScale_)
    return;
  styledScale_ = s;
  auto px = [s](double v) { return std::max(1, int(std::lround(v * s))); };
  // The button that is down stands out in the highlight colour.
  setStyleSheet(QString("QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, "
                        "stop:1 #e9edf2); border: %1px solid #aab5c4; border-radius: %2px; }"
                        " QToolButton:hover { border-color: #5b7fb8; }"
                        " QToolButton:checked, QToolButton:pressed { background: #d3e4fa; border: %3px solid #1f4e8c; }")
                    .arg(px(1))
                    .arg(px(6))
                    .arg(px(2.5)));
}

namespace {
// What a screen reader is told, kept on the controls themselves: the reading
// interfaces are made when Qt first asks, often inside a base constructor, so
// they decide everything when asked, never when made.
const char* const kReadBy = "lqReadBy";
const char* const kLeftOut = "lqLeftOut";
const char* const kPicture = "lqPicture";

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
    return QAccessible::Button; // a checkable answer button still answers when pressed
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
  if (qobject_cast<Panel*>(w))
    return new Reading(w, QAccessible::Pane);
  if (qobject_cast<Form*>(w))
    return new FormReading(w);
  return nullptr;
}
} // namespace

void InstallAccessibility() {
  // Asked before Qt's own widget readings, which were installed with the
  // application.
  QAccessible::installFactory(ReadingFor);
}

void ReadAsPartOf(QWidget* part, QWidget* whole) { part->setProperty(kReadBy, QVariant::fromValue(QPointer(whole))); }

void LeaveOutOfReading(QWidget* w) { w->setProperty(kLeftOut, true); }

void ReadAsPicture(QWidget* w, const QString& description) {
  w->setProperty(kPicture, true);
  w->setAccessibleName(description);
}

bool Clickable(const QWidget* w) {
  if (!w || !w->isVisible() || !w->isEnabled() || w->rect().isEmpty())
    return false;
  const QWidget* window = w->window();
  if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
    return false;
  const QWidget* hit = window->childAt(w->mapTo(window, w->rect().center()));
  return hit == w || (hit && w->isAncestorOf(hit));
}

} // namespace lq

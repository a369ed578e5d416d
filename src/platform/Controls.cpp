/*
 * Paints and drives the controls that forms are built from: pictures, bevelled panels, labels,
 * buttons and stops for a screen reader. Design sizes are multiplied by FormScale, looked up from
 * the owning Form while painting or resizing. Pictures and BitBtn glyphs draw through
 * Picture::Draw from one shared set of SVG renderers. Pictures and links turn mouse events into
 * clicks with the Press and Release helpers, which keep their state in the widget's own flag.
 * Focus rings come from PaintFocusRing, after the control has painted itself.
 */
#include "platform/Controls.h"

#include "platform/FocusStyle.h"
#include "platform/Form.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <map>
#include <memory>

namespace lq {

// A null widget, or one whose window is not a Form, gets 1.0 and so draws at its design size.
double FormScale(const QWidget* w) {
  if (const auto* f = qobject_cast<const Form*>(w ? w->window() : nullptr))
    return f->Scale();
  return 1.0;
}

namespace {
QSvgRenderer* renderer(const QString& resource) {
  // One renderer per picture, shared by every widget that shows it.
  static std::map<QString, std::unique_ptr<QSvgRenderer>> cache;
  // The map owns the renderer and nothing here erases an entry, so callers may use the pointer but
  // must not delete it. A resource that fails to load is kept too, hence the isValid test in
  // Picture::paintEvent.
  auto& slot = cache[resource];
  if (!slot)
    slot = std::make_unique<QSvgRenderer>(resource);
  return slot.get();
}

// A click is a press and a release of the left button, the release still on
// the control; neither reaches what lies beneath.
void Press(bool& pressed, QMouseEvent* e) {
  // Pressing another button while the left one is held clears the flag, so that the left release
  // no longer counts as a click.
  pressed = e->button() == Qt::LeftButton;
  e->accept();
}

bool Release(const QWidget* w, bool& pressed, QMouseEvent* e) {
  // Worked out before the flag is cleared. Qt sends the release to the widget that was pressed
  // even when the pointer has left it, so the position must be tested: on a control 50 wide, x =
  // 50 is already outside.
  const bool click = pressed && e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
  pressed = false;
  e->accept();
  return click;
}
} // namespace

bool Picture::Pressable() const { return isSignalConnected(QMetaMethod::fromSignal(&Picture::clicked)); }

Picture::Picture(QWidget* parent, const QString& resource, Fit fit)
    : QWidget(parent), resource_(resource), fit_(fit) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Works in device pixels, so the painter must not scale by dpr itself. Stretch keeps the whole
// target, and so does Cover when the picture has no size, which avoids a division by zero.
void Picture::Draw(QSvgRenderer& r, QPainter& p, const QSizeF& device, Fit fit, qreal formScale, qreal dpr) {
  p.setRenderHint(QPainter::Antialiasing);
  const QSizeF natural = r.viewBoxF().size();
  QRectF target(QPointF(0, 0), device);
  if (fit == Fit::Cover && !natural.isEmpty()) {
    // The larger ratio fills both directions and the excess is cropped evenly. A 100 × 50 picture
    // on 200 × 200 gives k = max(2, 4) = 4, so it is drawn 400 × 200 from x = -100.
    const qreal k = std::max(target.width() / natural.width(), target.height() / natural.height());
    const QSizeF drawn = natural * k;
    target = QRectF(QPointF((target.width() - drawn.width()) / 2, (target.height() - drawn.height()) / 2), drawn);
  } else if (fit == Fit::Natural) {
    target = QRectF(QPointF(0, 0), natural * formScale * dpr);
  }
  r.render(&p, target);
}

void Picture::paintEvent(QPaintEvent*) {
  QSvgRenderer* r = renderer(resource_);
  if (!r->isValid())
    return;
  const qreal dpr = devicePixelRatioF();
  const QSize device = (QSizeF(size()) * dpr).toSize();
  // The SVG is rendered again only when the size in device pixels changes; other repaints copy the
  // pixmap.
  if (cache_.size() != device || cache_.isNull()) {
    cache_ = QPixmap(device);
    cache_.fill(Qt::transparent);
    QPainter p(&cache_);
    Draw(*r, p, QSizeF(device), fit_, FormScale(this), dpr);
    // Set after drawing: a painter opened on a pixmap that already had this ratio would scale the
    // device coordinates a second time.
    cache_.setDevicePixelRatio(dpr);
  }
  QPainter p(this);
  p.drawPixmap(0, 0, cache_);
}

void Picture::mousePressEvent(QMouseEvent* e) { Press(pressed_, e); }

void Picture::mouseReleaseEvent(QMouseEvent* e) {
  if (Release(this, pressed_, e))
    emit clicked();
}

Panel::Panel(QWidget* parent, Bevel outer, Bevel inner, int bevelWidth, bool border)
    : QFrame(parent), outer_(outer), inner_(inner), bevelWidth_(bevelWidth), border_(border) {
  // Qt fills the face with the Window colour before paintEvent, which adds just the edges. Covered
  // also relies on this flag to know that a panel hides what is under it.
  setAutoFillBackground(true);
}

void Panel::SetColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
}

// Works from the outside in: border, outer bevel, inner bevel, each shrinking r for the next. At
// scale 1.5 with bevelWidth_ 2, the border takes lround(1.5) = 2 pixels and each bevel 3. A bevel
// of None returns before shrinking r and takes no room.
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
      // Drawn after the top and left strips, so the two corners they share take the bottom and
      // right colour.
      p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
      p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
      r.adjust(1, 1, -1, -1);
    }
  };
  if (border_) {
    for (int i = 0; i < unit; ++i) {
      p.setPen(palette().color(QPalette::Shadow));
      // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      r.adjust(1, 1, -1, -1);
    }
  }
  const int width = std::max(1, int(std::lround(bevelWidth_ * s)));
  ring(outer_, width);
  ring(inner_, width);
}

Shape::Shape(QWidget* parent, QColor line, QColor fill) : QFrame(parent), line_(line), fill_(fill) {}

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = FormScale(this);
  const double pen = 1.5 * s;
  // The stroke lies half on each side of its path, so the path is drawn in by half the pen. At
  // scale 2 the pen is 3 and the inset 1.5.
  const QRectF r = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
  p.setPen(QPen(line_, pen));
  p.setBrush(fill_);
  p.drawRoundedRect(r, 10 * s, 10 * s);
}

Label::Label(QWidget* parent, const QString& text) : QLabel(text, parent) {
  // Without this QLabel guesses the format, and text that looks like markup would be rendered
  // instead of shown as written.
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setAutoFillBackground(false);
}

void Label::SetTransparent(bool on) { setAutoFillBackground(!on); }

void Label::mousePressEvent(QMouseEvent* e) { e->accept(); }
void Label::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

ErrorTypeLink::ErrorTypeLink(QWidget* parent, const QString& text) : Label(parent, text) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

// The keypad flag is masked out so that the keypad's Enter opens the link too. A held key is
// swallowed without a second click.
void ErrorTypeLink::keyPressEvent(QKeyEvent* e) {
  const bool opens = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (opens && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (!e->isAutoRepeat())
      emit clicked();
    return;
  }
  Label::keyPressEvent(e);
}

void ErrorTypeLink::paintEvent(QPaintEvent* e) {
  Label::paintEvent(e);
  if (hasFocus())
    PaintFocusRing(this, QRectF(rect()), palette().color(QPalette::Window));
}

void ErrorTypeLink::mousePressEvent(QMouseEvent* e) { Press(pressed_, e); }

void ErrorTypeLink::mouseReleaseEvent(QMouseEvent* e) {
  if (Release(this, pressed_, e))
    emit clicked();
}

RadioButton::RadioButton(QWidget* parent, const QString& text) : QRadioButton(text, parent) {}

// The whole widget takes the click, to match the custom painting below, whose circle and caption
// do not sit where the style would put them.
bool RadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// Sizes follow the font, not FormScale. With an ascent of 14, d = round(13.3) = 13, and the dot is
// inset by 3.64, leaving it 5.72 across.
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
    // PaintFocusRing opens its own painter, and a widget can have only one active at a time.
    p.end();
    // Around the caption, over the whole height.
    const qreal left = circle.right() + d * 0.15;
    PaintFocusRing(this, QRectF(left, 0, std::min(qreal(width()), br.right() + d * 0.4) - left, height()),
                   pal.color(QPalette::Window), 3);
  }
}

// An exclusive QButtonGroup does not let its checked button simply be unchecked. The hidden member
// takes the check instead, which leaves the visible ones clear.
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

// Null means no visible choice, whether the hidden button holds the check or nothing is checked
// yet.
QAbstractButton* HiddenMemberGroup::Checked() const {
  QAbstractButton* b = group_->checkedButton();
  return b == hidden_ ? nullptr : b;
}

// Qt makes push buttons in a dialog auto-default, which lets Enter press the one in focus; this
// turns that off.
Button::Button(QWidget* parent, const QString& text) : QPushButton(text, parent) { setAutoDefault(false); }

namespace {
// A push button's focus, inside its face.
void PaintButtonFocus(QPushButton* b) {
  if (!b->hasFocus())
    return;
  const double inset = std::max(2.0, std::round(2.5 * FormScale(b)));
  PaintFocusRing(b, QRectF(b->rect()).adjusted(inset, inset, -inset, -inset), b->palette().color(QPalette::Button), 2);
}
} // namespace

void Button::paintEvent(QPaintEvent* e) {
  QPushButton::paintEvent(e);
  PaintButtonFocus(this);
}

void BitBtn::paintEvent(QPaintEvent* e) {
  QPushButton::paintEvent(e);
  PaintButtonFocus(this);
}

BitBtn::BitBtn(QWidget* parent, const QString& text, const QString& glyph)
    : QPushButton(text, parent), glyph_(glyph) {
  setAutoDefault(false);
}

// The glyph is rendered at 55% of the height, at least 8: a button 40 high gets a 22 pixel icon,
// held in a 44 pixel pixmap at a pixel ratio of 2.
void BitBtn::resizeEvent(QResizeEvent* e) {
  QPushButton::resizeEvent(e);
  const int side = std::max(8, int(std::lround(height() * 0.55)));
  const qreal dpr = devicePixelRatioF();
  QPixmap pm(QSize(side, side) * dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  Picture::Draw(*renderer(glyph_), p, QSizeF(side * dpr, side * dpr), Picture::Fit::Stretch);
  p.end();
  pm.setDevicePixelRatio(dpr);
  setIcon(QIcon(pm));
  setIconSize(QSize(side, side));
}

HighlightPanel::HighlightPanel(QWidget* parent, int bevelWidth)
    : Panel(parent, Panel::Bevel::Raised, Panel::Bevel::None, bevelWidth, true) {
  SetColor(kHighlightColor);
  Form::SetTextColor(this, Qt::white);
  // Read after SetColor and the text colour are set, since setPalette writes the whole copy back.
  // Base and Text give boxes inside the panel dark text on white.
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

void MakeDisplay(QLineEdit* e, Qt::Alignment alignment) {
  e->setReadOnly(true);
  e->setFrame(false);
  // A click still gives focus, so the text can be selected, while Tab passes the box by.
  // DisplayBox refuses both.
  e->setFocusPolicy(Qt::ClickFocus);
  e->setAlignment(alignment);
  e->setContextMenuPolicy(Qt::NoContextMenu);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  e->setPalette(p);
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
  // Stored before setStyleSheet, so a resize brought on by the new sheet finds the scale unchanged
  // and stops. At scale 2 the sizes come to 2, 12 and 5 pixels.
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

void SpeedButton::paintEvent(QPaintEvent* e) {
  QToolButton::paintEvent(e);
  if (!hasFocus())
    return;
  const double inset = std::max(2.0, std::round(3 * FormScale(this)));
  PaintFocusRing(this, QRectF(rect()).adjusted(inset, inset, -inset, -inset), Qt::white, 4);
}

// Goes straight to QWidget, passing over QAbstractButton's handler, which in a button group
// changes which members Tab can reach.
void SpeedButton::focusInEvent(QFocusEvent* e) { QWidget::focusInEvent(e); }

void SpeedButton::keyPressEvent(QKeyEvent* e) {
  // In a group the arrows would press the neighbour of a button that is
  // down, and answer: they are left to the screen.
  switch (e->key()) {
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
    // Ignored, the key goes on to the parent widget.
    e->ignore();
    return;
  default:
    QToolButton::keyPressEvent(e);
  }
}

// Call it from a paint event with no other painter active on w. The ring stays inside r, which is
// in widget pixels, while radius is in design units; 0 gives square corners.
void PaintFocusRing(QWidget* w, const QRectF& r, const QColor& background, double radius) {
  const double s = FormScale(w);
  const QPen pen = FocusPen(background, s);
  const qreal width = pen.widthF();
  QPainter p(w);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QRectF ring = r.adjusted(width / 2, width / 2, -width / 2, -width / 2);
  if (radius > 0)
    p.drawRoundedRect(ring, radius * s, radius * s);
  else
    p.drawRect(ring);
}

// Climbs from w to its window, looking at each level for a later sibling, which Qt stacks higher,
// that fills its background and contains the whole widget. Several siblings that cover it only
// between them do not count.
bool Covered(const QWidget* w) {
  for (const QWidget* c = w; c && !c->isWindow(); c = c->parentWidget()) {
    const QWidget* parent = c->parentWidget();
    if (!parent)
      break;
    const QObjectList& kids = parent->children();
    // If c were not found, indexOf gives -1, i starts at 0 and the loop does not run.
    for (qsizetype i = kids.indexOf(const_cast<QWidget*>(c)) + 1; i > 0 && i < kids.size(); ++i) {
      if (!kids[i]->isWidgetType())
        continue;
      const auto* over = static_cast<const QWidget*>(kids[i]);
      if (!over->isWindow() && over->isVisibleTo(parent) && over->autoFillBackground() &&
          over->geometry().contains(c->geometry()))
        return true;
    }
  }
  return false;
}

class SpokenFace : public QWidget {
public:
  SpokenFace(QWidget* parent, SpokenLine* line) : QWidget(parent), line_(line) {
    setFocusPolicy(Qt::TabFocus); // Tab comes back to it, to hear it again
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ReadAsSpoken(this);
    hide();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (hasFocus())
      PaintFocusRing(this, rect(), parentWidget()->palette().color(QPalette::Window), 8);
  }
  // Before a reader is told of the focus, so that it reads the new name.
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    // Say moves the focus with OtherFocusReason, so its new text is not replaced by TabbedTo.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
      line_->TabbedTo(this);
  }

private:
  SpokenLine* line_;
};

// Both faces lie at the same place and are children of parent, not of this object.
SpokenLine::SpokenLine(Form* form, QWidget* parent, const QRect& at, const QString& name)
    : QObject(parent), faces_{new SpokenFace(parent, this), new SpokenFace(parent, this)} {
  setObjectName(name);
  faces_[0]->setObjectName(name + 'A');
  faces_[1]->setObjectName(name + 'B');
  for (QWidget* face : faces_)
    form->Place(face, at);
}

// Setting the focus where it already is raises no event, so two faces take turns and each new text
// comes with a real focus change. The name is set first, to be there when the focus arrives.
void SpokenLine::Say(const QString& text) {
  QWidget* next = current_ == faces_[0] ? faces_[1] : faces_[0];
  next->setAccessibleName(text);
  next->show();
  next->setFocus(Qt::OtherFocusReason);
  // Hidden only once the focus has left it, so hiding moves nothing.
  if (current_)
    current_->hide();
  current_ = next;
}

// current_ is kept, so Text still gives the last line and the next Say uses the other face.
void SpokenLine::Hide() {
  for (QWidget* face : faces_)
    face->hide();
}

void SpokenLine::Rename(const QString& text) {
  if (current_)
    current_->setAccessibleName(text);
}

// An empty answer from onTab_ leaves the name as it was.
void SpokenLine::TabbedTo(QWidget* face) {
  if (!onTab_)
    return;
  if (const QString now = onTab_(); !now.isEmpty())
    face->setAccessibleName(now);
}

QString SpokenLine::Text() const { return current_ ? current_->accessibleName() : QString(); }

ReadingStop::ReadingStop(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  ReadAsSpoken(this);
}

void ReadingStop::paintEvent(QPaintEvent*) {
  if (hasFocus())
    PaintFocusRing(this, rect(), parentWidget()->palette().color(QPalette::Window), 6);
}

BriefLine::BriefLine(QWidget* parent)
    : Label(parent, QString()), hide_(std::make_unique<Timer>(nullptr, 0, true, [this] {
        // An interval of 0 stops the timer, so the line is hidden once per Show.
        hide_->SetInterval(0);
        hide();
      })) {
  ReadAsNotice(this);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

// Defined here, where Timer is a complete type, as unique_ptr needs in order to delete it.
BriefLine::~BriefLine() = default;

void BriefLine::Show(const QString& text, int ms) {
  // A reader speaks a notice as it appears: shown again, it is said again.
  hide();
  setText(text);
  setAccessibleName(text);
  show();
  // Through 0 first, so that setting ms is a real change even when the line is still up with the
  // same duration.
  hide_->SetInterval(0);
  hide_->SetInterval(ms);
}

bool Clickable(const QWidget* w) {
  if (!w || !w->isVisible() || !w->isEnabled() || w->rect().isEmpty())
    return false;
  const QWidget* window = w->window();
  if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
    return false;
  // childAt passes over widgets that are transparent to the mouse, so a spoken face on top does
  // not block. A hit on a child of w counts as w.
  const QWidget* hit = window->childAt(w->mapTo(window, w->rect().center()));
  return hit == w || (hit && w->isAncestorOf(hit));
}

} // namespace lq

#include "platform/Form.h"

#include "platform/Controls.h"
#include "platform/FocusStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <set>

namespace lq {

namespace {
// Holds a control's font size in design pixels. ApplyFonts starts from it each time, so rounding
// does not build up over repeated resizes.
const char* const kFontPx = "lqFontPx";

std::set<Form*>& liveForms() {
  static std::set<Form*> forms;
  return forms;
}

std::function<void(QWidget*)>& modalHook() {
  static std::function<void(QWidget*)> hook;
  return hook;
}

QScreen* targetScreen() { return QGuiApplication::primaryScreen(); }

// Dialogs grow with the screens, which scale their 640 x 480 design.
double screenScale(const QRect& area) {
  // The smaller ratio keeps the whole design on the screen: 1920 x 1080 gives min(3, 2.25) = 2.25.
  return std::min(double(area.width()) / 640.0, double(area.height()) / 480.0);
}

QString describe(const std::exception& e) {
  const QString text = QString::fromUtf8(e.what());
  return text.isEmpty() ? QStringLiteral("An unexpected error occurred.") : text;
}
} // namespace

// A control that lies covered takes no keys: a digit typed while a panel
// covers the count box never reaches it. Tab moves on from it; Return and
// Escape still reach the form's default and cancel buttons.
class CoveredKeys : public QObject {
public:
  static void Install() {
    // The Form constructor calls this each time, but one filter serves the whole application,
    // which owns it.
    static CoveredKeys* keys = nullptr;
    if (!keys && qApp) {
      keys = new CoveredKeys;
      keys->setParent(qApp);
      qApp->installEventFilter(keys);
    }
  }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if ((e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) || !watched->isWidgetType())
      return false;
    auto* w = static_cast<QWidget*>(watched);
    auto* form = qobject_cast<Form*>(w->window());
    if (!form || w == form || !Covered(w))
      return false;
    // Consumed without acting, so the covered control cannot claim the key; Tab, Return and Escape
    // are acted on at the KeyPress below.
    if (e->type() == QEvent::ShortcutOverride)
      return true;
    auto* key = static_cast<QKeyEvent*>(e);
    switch (key->key()) {
    case Qt::Key_Tab:
      form->MoveFocus(!(key->modifiers() & Qt::ShiftModifier));
      break;
    case Qt::Key_Backtab:
      form->MoveFocus(false);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Called directly, because the event is swallowed here and would not travel up to the form.
      form->keyPressEvent(key);
      break;
    default:
      break;
    }
    return true;
  }
};

// Counts a handler as running while the scope lives. Leaving happens in the destructor, so an
// exception cannot keep busy_ raised; a copy would leave twice for one entry, hence no copying.
class HandlerScope {
public:
  explicit HandlerScope(Form* f) : form_(f) { ++form_->busy_; }
  ~HandlerScope() { form_->LeaveHandler(); }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

private:
  Form* form_;
};

namespace {
// A piece of text with nowhere to break that is wider than a line of
// `width` (a long folder name in a path) gets a place to break between each
// two of its letters: wrapped where Unicode allows a break, it would run out
// of the box.
QString Breakable(const QString& text, const QFontMetrics& fm, int width) {
  QString out;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype from = 0;
  for (qsizetype to = breaks.toNextBoundary(); to > 0; to = breaks.toNextBoundary()) {
    const QString piece = text.mid(from, to - from);
    from = to;
    if (fm.horizontalAdvance(piece.trimmed()) <= width) {
      out += piece;
      continue;
    }
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, piece);
    qsizetype start = 0;
    for (qsizetype end = letters.toNextBoundary(); end > 0; end = letters.toNextBoundary()) {
      if (start > 0)
        out += QChar(0x200B); // zero width space
      out += QStringView(piece).mid(start, end - start);
      start = end;
    }
  }
  return out;
}

void ShowBox(QMessageBox::Icon icon, const QString& message) {
  // The notices' font at the dialogs' scale, so a box reads as they do.
  const QScreen* screen = targetScreen();
  const double scale = screen ? screenScale(screen->geometry()) : 1.0;
  QFont font(QString::fromLatin1(kNoticeFont.family));
  font.setBold(kNoticeFont.bold);
  font.setPixelSize(std::max(1, int(std::lround(kNoticeFont.px * scale))));
  font.setStyleStrategy(QFont::PreferAntialias);
  // The width grows with the font too: at Qt's own width a long message
  // would stand a few words a line. It stays well inside the screen and Qt's
  // own limit for a box (1000 px).
  const QFontMetrics fm(font);
  const int screenWidth = screen ? screen->geometry().width() : 640;
  const int widest = std::min({int(std::lround(360 * scale)), screenWidth / 2, 850});
  const QString text = Breakable(message, fm, widest);
  int longest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    longest = std::max(longest, fm.horizontalAdvance(line));

  auto* box = new QMessageBox(icon, QStringLiteral("Lexiquant"), text, QMessageBox::Ok);
  box->setTextFormat(Qt::PlainText); // an error text may quote a bank
  box->setFont(font);
  for (QLabel* label : box->findChildren<QLabel*>()) {
    if (label->text() == text)
      label->setMinimumWidth(std::min(longest, widest));
    if (!label->pixmap().isNull()) // the error sign, read as a word
      label->setAccessibleName(QStringLiteral("Error"));
  }
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  QPointer<QMessageBox> guard(box);
  Form::NotifyModalShown(box);
  box->exec();
  delete guard.data();
}
} // namespace

void ShowErrorBox(const QString& message) { ShowBox(QMessageBox::Critical, message); }
void ShowMessage(const QString& message) { ShowBox(QMessageBox::NoIcon, message); }

Form::Form(Kind kind, QSize design) : QWidget(nullptr), kind_(kind), design_(design) {
  InstallAccessibility(); // before the first control asks how it is read
  CoveredKeys::Install();
  InstallFocusStyle();
  liveForms().insert(this);
  setAttribute(Qt::WA_DeleteOnClose, false);
  if (kind_ == Kind::Screen) {
    // Screens fill the display and offer no border icons: "Exit" is the way out.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  } else {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  }
  setWindowTitle(QStringLiteral("Lexiquant"));
  setAutoFillBackground(true);
  resize(design_);
}

Form::~Form() { liveForms().erase(this); }

void Form::Show() {
  QScreen* screen = targetScreen();
  const QRect area = screen ? screen->geometry() : QRect(QPoint(0, 0), design_);
  if (kind_ == Kind::Screen) {
    setGeometry(area);
    show();
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    // On a 1920 x 1080 screen at (0, 0), a 320 x 200 design becomes 720 x 450, centred at (600,
    // 315).
    const double s = screenScale(area);
    const QSize size(int(std::lround(design_.width() * s)), int(std::lround(design_.height() * s)));
    setFixedSize(size);
    setGeometry(QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                      size));
    show();
  }
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    raise(); // brings it to the front; the offscreen platform has no front
  activateWindow();
}

void Form::ShowModal() {
  if (modalLoop_)
    return;
  setWindowModality(Qt::ApplicationModal);
  // The form may be destroyed while the loop runs, so this is tested before any member is touched
  // again.
  QPointer<Form> self(this);
  QEventLoop loop;
  // Set before Show, so that Close finds the loop and DeleteIfReleased holds back from the start.
  modalLoop_ = &loop;
  Show();
  NotifyModalShown(this);
  // If the form was closed while being shown, quit came before the loop ran and had no effect;
  // entering it now would wait for a Close that has already happened.
  if (isVisible())
    loop.exec(QEventLoop::DialogExec);
  if (!self)
    return;
  modalLoop_ = nullptr;
  setWindowModality(Qt::NonModal);
  DeleteIfReleased();
}

// Can be called from the form's own handlers or modal loop: the request is remembered, and
// LeaveHandler and ShowModal try it again as they finish.
void Form::Release() {
  releasePending_ = true;
  DeleteIfReleased();
}

void Form::DeleteIfReleased() {
  // Never under a running handler of this form or its own modal loop.
  if (releasePending_ && busy_ == 0 && !modalLoop_ && !deleteQueued_) {
    deleteQueued_ = true;
    // Left to the event loop, since callers such as LeaveHandler are still running on this object.
    deleteLater();
  }
}

// FormClose finishes before the modal loop is told to quit, so code after ShowModal sees its
// results. On a form neither visible nor modal nothing happens, FormClose included.
void Form::Close() {
  if (!isVisible() && !modalLoop_)
    return;
  hide();
  Dispatch([this] { FormClose(); });
  if (modalLoop_)
    modalLoop_->quit();
}

Form::InputHold::InputHold(Form* form) : form_(form) { ++form->inputHolds_; }

Form::InputHold::~InputHold() {
  if (form_)
    --form_->inputHolds_;
}

void Form::Dispatch(const std::function<void()>& handler) {
  // Declared outside the try, so the form still counts as busy while an error box is open and its
  // release waits until the box is gone.
  HandlerScope scope(this);
  try {
    handler();
  } catch (const std::exception& e) {
    ShowErrorBox(describe(e));
  } catch (...) {
    ShowErrorBox(QStringLiteral("An unexpected error occurred."));
  }
}

void Form::LeaveHandler() {
  // Nested handlers only lower the count; the outermost one settles the focus.
  if (--busy_ == 0 && focusMoveDue_) {
    focusMoveDue_ = false;
    const QWidget* f = focusWidget();
    // Focus moves only if the handler left it nowhere usable, so a control the handler focused
    // itself keeps it.
    if (isVisible() && (!f || !f->isVisible() || !f->isEnabled() || Covered(f)))
      MoveFocus(true);
  }
  DeleteIfReleased();
}

bool Form::focusNextPrevChild(bool next) {
  // Qt also asks for a move when the focused control is hidden or disabled. A running handler may
  // still change what is shown or focused, so the move waits for LeaveHandler; true tells Qt the
  // request is dealt with.
  if (busy_ > 0) {
    focusMoveDue_ = true;
    return true;
  }
  return MoveFocus(next);
}

// Follows Qt's circular focus chain from the focused control, or from the form if there is none.
// Arriving back at the start means no other control qualifies, and the focus stays put.
bool Form::MoveFocus(bool next) {
  QWidget* start = focusWidget() ? focusWidget() : this;
  QWidget* w = start;
  for (;;) {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == start)
      return false;
    if (w != this && w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
        w->isEnabled() && !Covered(w)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
}

void Form::Place(QWidget* w, int x, int y, int width, int height) {
  placements_.push_back({w, QRect(x, y, width, height), false});
  ApplyFonts(w);
  Lay(placements_.back());
}

BitBtn* Form::AddOkButton(BitBtn*& member, const char* name, const QRect& at, std::function<void()> handler) {
  Add(member, name, this, at, {}, QStringLiteral("OK"), QStringLiteral(":/assets/check.svg"));
  AddDefaultButton(member);
  On(member, &QPushButton::clicked, std::move(handler));
  member->setFocus(); // the one control that takes input
  return member;
}

void Form::PlaceAutoSize(QWidget* w, int x, int y) {
  // The zero size is a placeholder: Lay measures the control instead, which is why its font must
  // be scaled first.
  placements_.push_back({w, QRect(x, y, 0, 0), true});
  ApplyFonts(w);
  Lay(placements_.back());
}

// The size set here is the unscaled one; ApplyFonts replaces it when the control is placed or the
// form resized.
void Form::SetDesignFont(QWidget* w, const QString& family, int px, bool bold) {
  QFont f(family);
  f.setBold(bold);
  f.setPixelSize(px);
  f.setStyleStrategy(QFont::PreferAntialias);
  w->setFont(f);
  w->setProperty(kFontPx, px);
}

void Form::SetTextColor(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  // The disabled group keeps the platform's own, so that a disabled control
  // inside looks disabled.
  for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::WindowText, c);
    p.setColor(g, QPalette::Text, c);
    p.setColor(g, QPalette::ButtonText, c);
  }
  w->setPalette(p);
}

void Form::ApplyFonts(QWidget* w) {
  const QVariant px = w->property(kFontPx);
  if (px.isValid()) {
    QFont f = w->font();
    // A 16 px font at scale 2.25 becomes 36 px. Qt accepts only pixel sizes above zero, hence the
    // floor of 1.
    f.setPixelSize(std::max(1, int(std::lround(px.toInt() * scale_))));
    w->setFont(f);
  }
  for (QObject* child : w->children())
    if (child->isWidgetType())
      ApplyFonts(static_cast<QWidget*>(child));
}

void Form::Relayout() {
  // An empty design would make the divisions below divide by zero.
  if (design_.isEmpty())
    return;
  scale_ = std::min(double(width()) / design_.width(), double(height()) / design_.height());
  if (scale_ <= 0)
    scale_ = 1.0;
  ApplyFonts(this);
  for (const Placement& p : placements_)
    Lay(p);
}

void Form::Lay(const Placement& p) {
  if (!p.widget)
    return;
  auto sc = [this](int v) { return int(std::lround(v * scale_)); };
  // Space left over by the aspect ratio is split evenly: a 640 x 480 design on 1920 x 1080 is 1440
  // wide, so it starts at (240, 0).
  const QPoint origin(int(std::lround((width() - design_.width() * scale_) / 2)),
                      int(std::lround((height() - design_.height() * scale_) / 2)));
  // Only direct children of the form are shifted; a control inside a panel is placed relative to
  // the panel, which already carries the shift.
  const QPoint offset = p.widget->parentWidget() == this ? origin : QPoint();
  // Edges are rounded, not sizes, so neighbours meet without gaps.
  const int left = sc(p.design.left()), top = sc(p.design.top());
  QSize size;
  if (p.autoSize) {
    size = p.widget->sizeHint();
    if (auto* label = qobject_cast<QLabel*>(p.widget.data())) {
      const QFontMetrics fm(label->font());
      size = QSize(fm.horizontalAdvance(label->text()) + 1, fm.height());
    }
  } else {
    // At scale 1.5, a control at 3 of width 3 runs from 5 to 9, where its neighbour at 6 starts.
    // Rounding the width by itself would give 5 and overlap the neighbour by a pixel.
    size = QSize(sc(p.design.left() + p.design.width()) - left, sc(p.design.top() + p.design.height()) - top);
  }
  p.widget->setGeometry(QRect(QPoint(left, top) + offset, size));
}

void Form::AddDefaultButton(QPushButton* b) {
  // With auto-default on, a focused button would answer Return itself; off, the key reaches
  // keyPressEvent, which tries these buttons in the order they were added.
  b->setAutoDefault(false);
  defaults_.push_back(b);
}

void Form::AddCancelButton(QPushButton* b) {
  b->setAutoDefault(false);
  cancels_.push_back(b);
}

bool Form::Usable(QAbstractButton* b, const QWidget* form) {
  // Covered by a sibling panel still counts: only hidden or disabled do not.
  return b && b->isVisibleTo(form) && form->isVisible() && b->isEnabled();
}

void Form::SetModalHook(std::function<void(QWidget*)> hook) { modalHook() = std::move(hook); }

void Form::NotifyModalShown(QWidget* w) {
  if (!modalHook())
    return;
  QPointer<QWidget> target(w);
  // Queued, so the hook runs inside the modal loop that is about to start.
  QMetaObject::invokeMethod(
      qApp,
      [target] {
        // Both are tested again because the window may be gone, or the hook cleared, by the time
        // the queued call runs.
        if (target && modalHook())
          modalHook()(target);
      },
      Qt::QueuedConnection);
}

// A snapshot: forms may come and go while the caller walks it, but a pointer in it can then be
// stale.
std::vector<Form*> Form::LiveForms() {
  return std::vector<Form*>(liveForms().begin(), liveForms().end());
}

void Form::DestroyAll() {
  // The destructor takes each form out of the set, which ends the loop; starting afresh from
  // begin() holds even if one form deletes another. This does not wait for handlers or modal
  // loops, so none may be running.
  while (!liveForms().empty())
    delete *liveForms().begin();
}

void Form::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (activationQueued_)
    return;
  activationQueued_ = true;
  // Queued, so FormActivate runs from the event loop after the form is shown, not in the middle of
  // the show event.
  QMetaObject::invokeMethod(
      this, [this] { Dispatch([this] { FormActivate(); }); }, Qt::QueuedConnection);
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
}

void Form::closeEvent(QCloseEvent* e) {
  // The window system's close request is ignored; forms close themselves.
  e->ignore();
}

void Form::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
    // A focused push button takes Return ahead of the default buttons. When no button is usable,
    // the key falls through to QWidget.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if (focused && focused->window() == this && Usable(focused, this)) {
      focused->click();
      return;
    }
    for (const auto& b : defaults_)
      if (Usable(b, this)) {
        b->click();
        return;
      }
  } else if (key == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    for (const auto& b : cancels_)
      if (Usable(b, this)) {
        b->click();
        return;
      }
  }
  QWidget::keyPressEvent(e);
}

void Form::mousePressEvent(QMouseEvent* e) {
  // Only the bare background counts: a click that a label or picture let
  // through is not a click on the form.
  backgroundPress_ = e->button() == Qt::LeftButton && childAt(e->position().toPoint()) == nullptr;
  QWidget::mousePressEvent(e);
}

void Form::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = backgroundPress_ && e->button() == Qt::LeftButton &&
                     rect().contains(e->position().toPoint()) &&
                     childAt(e->position().toPoint()) == nullptr;
  // Cleared before FormClick can run, so one press counts for one release at most.
  backgroundPress_ = false;
  QWidget::mouseReleaseEvent(e);
  if (click)
    Dispatch([this] { FormClick(); });
}

} // namespace lq

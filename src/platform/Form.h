#pragma once
#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <exception>
#include <functional>
#include <utility>
#include <vector>

class QEventLoop;
class QPushButton;

// Passes a control member together with its name, so that the name is typed
// once: Add(LQ_NAMED(Label4), this, {24, 22, 132, 26}, {}, "Question Number:").
#define LQ_NAMED(member) member, #member

namespace lq {

class BitBtn;

// A font in design pixels; an empty family keeps the inherited font.
struct Font {
  const char* family = nullptr;
  int px = 0;
  bool bold = false;
};

// The notices' font, in design pixels: their texts, and every message
// box's, scaled as the screens are.
inline constexpr Font kNoticeFont{"Arial", 15, true};

// Shows the default error box: a modal message box titled "Lexiquant".
void ShowErrorBox(const QString& message);
// A plain modal message with an OK button, titled "Lexiquant".
void ShowMessage(const QString& message);

// Every screen and dialog. Created ownerless; disposes of itself by Release().
class Form : public QWidget {
  Q_OBJECT
public:
  enum class Kind { Screen, Dialog };
  explicit Form(Kind kind = Kind::Screen, QSize design = QSize(640, 480));
  ~Form() override;

  // Modeless; a screen fills the display, a dialog is centred. Brings to front.
  void Show();
  // Runs a nested loop until Close(); timers keep ticking meanwhile.
  void ShowModal();
  // Deferred: the form is destroyed once the event loop regains control after
  // every handler of this form on the stack (and its own modal loop) is done.
  void Release();
  // Hides the form and ends its modal loop; runs FormClose.
  void Close();

  bool IsModalRunning() const { return modalLoop_ != nullptr; }
  bool ReleasePending() const { return releasePending_; }
  QSize DesignSize() const { return design_; }
  // Design pixels to window pixels.
  double Scale() const { return scale_; }

  // Runs a handler: any exception ends it with the default error box, and the
  // event loop goes on.
  void Dispatch(const std::function<void()>& handler);

  // Connects a widget signal to a handler of this form through Dispatch.
  template <class Sender, class Signal, class Handler>
  void On(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, [this, handler] {
      if (!InputHeld())
        Dispatch(handler);
    });
  }

  // A checkable button's handler runs when it becomes checked.
  template <class Handler>
  void OnChecked(QAbstractButton* b, Handler handler) {
    connect(b, &QAbstractButton::toggled, this, [this, handler](bool on) {
      if (on && !InputHeld())
        Dispatch(handler);
    });
  }

  // While a form launches what follows it, with that one's dialogs over it,
  // its controls run no handler (On, OnChecked), for the span of a scope: a
  // second quick key meant for a dialog's OK reaches the form behind as the
  // dialog closes, and would begin it all again.
  class InputHold {
  public:
    explicit InputHold(Form* form);
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

  private:
    QPointer<Form> form_;
  };
  bool InputHeld() const { return inputHolds_ > 0; }

  // The design canvas: `w` occupies the rectangle (x, y, width, height) of its
  // parent in design pixels, scaled with the form.
  void Place(QWidget* w, int x, int y, int width, int height);
  void Place(QWidget* w, const QRect& r) { Place(w, r.x(), r.y(), r.width(), r.height()); }
  // Like Place, but the size follows the text (an auto-sized label).
  void PlaceAutoSize(QWidget* w, int x, int y);

  // Creates a control of class T under `parent` (T's constructor takes the
  // parent, then `args`), names it, sets its font and places it at `at`.
  template <class T, class... Args>
  T* Add(T*& member, const char* name, QWidget* parent, const QRect& at, const Font& font, Args&&... args) {
    member = new T(parent, std::forward<Args>(args)...);
    member->setObjectName(QString::fromLatin1(name));
    if (font.family)
      SetDesignFont(member, QString::fromLatin1(font.family), font.px, font.bold);
    Place(member, at);
    return member;
  }
  // A dialog's OK button: the default button, focused, running `handler`.
  BitBtn* AddOkButton(BitBtn*& member, const char* name, const QRect& at, std::function<void()> handler);
  // A font in design pixels; family names are the classic ones, mapped to
  // free fonts at start-up.
  static void SetDesignFont(QWidget* w, const QString& family, int px, bool bold = false);
  static void SetTextColor(QWidget* w, const QColor& c);

  // Return clicks the focused push button, else the first shown and enabled
  // default button; Escape the first shown and enabled cancel button.
  void AddDefaultButton(QPushButton* b);
  void AddCancelButton(QPushButton* b);

  // Tests: called, from inside its modal loop, for each modal form or message
  // box as it is shown.
  static void SetModalHook(std::function<void(QWidget*)> hook);
  static void NotifyModalShown(QWidget* w);
  static std::vector<Form*> LiveForms();
  // Destroys every form still alive (the process is ending).
  static void DestroyAll();

protected:
  virtual void FormActivate() {}
  virtual void FormClose() {}
  virtual void FormClick() {}

  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // Tab skips what lies covered. When a handler hides the control that has
  // the focus, the focus waits for the handler's end, which may put it
  // somewhere itself, so that a screen reader does not speak a control on
  // the way; only then does it move on, if it must.
  bool focusNextPrevChild(bool next) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  // Forms show and close themselves through Show() and Close(): Qt's own
  // would skip the layout, the modal loop and FormClose.
  using QWidget::close;
  using QWidget::show;

  friend class HandlerScope;
  friend class CoveredKeys;
  bool MoveFocus(bool next);
  struct Placement {
    QPointer<QWidget> widget;
    QRect design;
    bool autoSize;
  };
  void Relayout();
  void Lay(const Placement& p);
  void ApplyFonts(QWidget* w);
  void LeaveHandler();
  void DeleteIfReleased();
  static bool Usable(QAbstractButton* b, const QWidget* form);

  Kind kind_;
  QSize design_;
  double scale_ = 1.0;
  std::vector<Placement> placements_;
  std::vector<QPointer<QPushButton>> defaults_, cancels_;
  QEventLoop* modalLoop_ = nullptr;
  int busy_ = 0;
  bool releasePending_ = false;
  bool deleteQueued_ = false;
  bool activationQueued_ = false;
  bool backgroundPress_ = false;
  int inputHolds_ = 0;
  bool focusMoveDue_ = false;
};

} // namespace lq

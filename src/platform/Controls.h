#pragma once
// The controls come with the helpers that say how each is read.
#include "platform/Reading.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QSvgRenderer;
class QKeyEvent;
class QFocusEvent;

namespace lq {

class Form;
class Timer;

// A picture drawn from an SVG resource at whatever size it is laid out, so it
// stays crisp at any scale and device pixel ratio.
class Picture : public QWidget {
  Q_OBJECT
public:
  enum class Fit {
    Stretch, // fill the rectangle exactly
    Cover,   // keep the aspect, fill, crop the overflow evenly
    Natural, // design size times the form's scale, from the top-left, clipped
  };
  explicit Picture(QWidget* parent, const QString& resource, Fit fit = Fit::Stretch);
  QString Resource() const { return resource_; }
  // Something runs when it is clicked.
  bool Pressable() const;
  // Draws `r` on a canvas of `device` pixels as a picture with `fit` shows
  // it; Fit::Natural also needs the form's scale and the pixel ratio.
  static void Draw(QSvgRenderer& r, QPainter& p, const QSizeF& device, Fit fit, qreal formScale = 1, qreal dpr = 1);

signals:
  void clicked();

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  QString resource_;
  Fit fit_;
  QPixmap cache_;
  bool pressed_ = false;
};

// A panel with classic bevels: an outer and an inner ring, each raised,
// lowered or absent, and an optional single border.
class Panel : public QFrame {
  Q_OBJECT
public:
  enum class Bevel { None, Raised, Lowered };
  Panel(QWidget* parent, Bevel outer, Bevel inner, int bevelWidth = 1, bool border = false);
  void SetColor(const QColor& c);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  Bevel outer_, inner_;
  int bevelWidth_;
  bool border_;
};

// A rounded box drawn at the form's scale, so its line and corners grow with
// the screen.
class Shape : public QFrame {
  Q_OBJECT
public:
  Shape(QWidget* parent, QColor line, QColor fill);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  QColor line_, fill_;
};

// A label that never interprets markup and swallows clicks, so a click on it
// is not a click on what lies beneath.
class Label : public QLabel {
  Q_OBJECT
public:
  Label(QWidget* parent, const QString& text);
  void SetTransparent(bool on);

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// A label the learner can click (the error type in a grammar summary); read
// as a link, which pressing opens as a click does.
class ErrorTypeLink : public Label {
  Q_OBJECT
public:
  ErrorTypeLink(QWidget* parent, const QString& text);

signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  // Tab reaches it; Space and Return open it.
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  bool pressed_ = false;
};

// A radio button that draws its indicator at the size of its font, so it
// scales with the design; it fires only when it becomes checked.
class RadioButton : public QRadioButton {
  Q_OBJECT
public:
  RadioButton(QWidget* parent, const QString& text);

protected:
  void paintEvent(QPaintEvent* e) override;
  bool hitButton(const QPoint& pos) const override;
};

// One checked at a time, with a hidden member that, checked, leaves none of
// the visible members checked, so each fires again on its next click.
class HiddenMemberGroup : public QObject {
  Q_OBJECT
public:
  // `hidden` is hidden and disabled here and joins the group first.
  HiddenMemberGroup(QObject* parent, QAbstractButton* hidden);
  void Add(QAbstractButton* b);
  // Checks the hidden member.
  void Reset();
  QAbstractButton* Hidden() const { return hidden_; }
  QAbstractButton* Checked() const;

private:
  QButtonGroup* group_;
  QAbstractButton* hidden_;
};

// Whether a learner's mouse could click `w` now: shown and enabled, not under
// another control, its window not behind a modal one.
bool Clickable(const QWidget* w);
// Whether an opaque control above `w`, or above one of its parents, hides it
// whole (a panel over another): it is then out of the Tab order and takes no
// keys.
bool Covered(const QWidget* w);

// The keyboard focus drawn plainly around `r` of `w`, at the form's scale:
// dark on a light background, light on a dark one.
void PaintFocusRing(QWidget* w, const QRectF& r, const QColor& background, double radius = 0);

// The scale of the form that holds `w` (1 outside a form).
double FormScale(const QWidget* w);

// A push button that Return reaches only through the form's default
// buttons, never by being focused; its focus plainly drawn.
class Button : public QPushButton {
  Q_OBJECT
public:
  Button(QWidget* parent, const QString& text);

protected:
  void paintEvent(QPaintEvent* e) override;
};

// A push button with a picture beside its caption (the OK and Cancel kinds).
class BitBtn : public QPushButton {
  Q_OBJECT
public:
  BitBtn(QWidget* parent, const QString& text, const QString& glyph);

protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  QString glyph_;
};

// The highlight colour of set-up and clock panels, and the ink of texts.
inline const QColor kHighlightColor{0x1f, 0x4e, 0x8c};
inline const QColor kInkColor{0x1c, 0x23, 0x33};

// A raised panel in the highlight colour, with white texts and white boxes.
class HighlightPanel : public Panel {
  Q_OBJECT
public:
  HighlightPanel(QWidget* parent, int bevelWidth);
};

// A read-only box that shows a value and never takes the keyboard.
class DisplayBox : public QLineEdit {
  Q_OBJECT
public:
  explicit DisplayBox(QWidget* parent);
};

// A box whose text reads as part of a dialog's sentence: no frame, no
// caret stop, the dialog's own face colour behind it.
void MakeDisplay(QLineEdit* e, Qt::Alignment alignment);

// A speed button: checkable in a group, with an optional picture; its
// picture, border and corners grow with the form. It takes no keyboard focus
// unless it is made to (the answers); then the arrows never press it.
class SpeedButton : public QToolButton {
  Q_OBJECT
public:
  explicit SpeedButton(QWidget* parent, const QString& glyph = {}, int iconPx = 0);

protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // Every answer stays in the Tab order: a group would keep only the
  // focused one there.
  void focusInEvent(QFocusEvent* e) override;

private:
  int iconPx_;
  double styledScale_ = 0;
};

// What a screen reader is to speak now, said by moving the focus: Qt has no
// announcement, and a reader speaks when the focus moves to a control with a
// name, not when the focused control's name changes. Two faces lie over the
// same place and take turns, so each saying is a move; the one not speaking
// is hidden. A face lets clicks through to what lies beneath, and shows the
// focus around its place.
class SpokenLine : public QObject {
  Q_OBJECT
public:
  // Over `at` of `parent`, in design pixels of `form`; the faces are named
  // NAME + "A" and NAME + "B".
  SpokenLine(Form* form, QWidget* parent, const QRect& at, const QString& name);
  // The focus moves to the other face, named `text`.
  void Say(const QString& text);
  // The face now speaking takes `text` as its name, and the focus stays
  // where it is: Tab back to the line says it.
  void Rename(const QString& text);
  // What the line says when Tab reaches it, asked then (the time left, which
  // has gone on since it was said); empty keeps what it said.
  void SetOnTab(std::function<QString()> sayNow) { onTab_ = std::move(sayNow); }
  // What was said last.
  QString Text() const;
  // The face that speaks now (has, or is to get, the focus).
  QWidget* Face() const { return current_; }
  // Both faces, for the Tab order of a screen.
  QWidget* FirstFace() const { return faces_[0]; }
  QWidget* SecondFace() const { return faces_[1]; }
  // Neither face shows: nothing is left for Tab to say (the clock gone).
  void Hide();

private:
  friend class SpokenFace;
  void TabbedTo(QWidget* face);
  QWidget* faces_[2];
  QWidget* current_ = nullptr;
  std::function<QString()> onTab_;
};

// A stop for Tab over a part of the screen that reads as one sentence (a
// row of figures): its name is the sentence. It shows the focus around its
// place and lets clicks through to what lies beneath.
class ReadingStop : public QWidget {
  Q_OBJECT
public:
  explicit ReadingStop(QWidget* parent);
  void SetSentence(const QString& text) { setAccessibleName(text); }

protected:
  void paintEvent(QPaintEvent* e) override;
};

// A line shown for a moment and then hidden: a warning by the clock, a word
// on reading aloud. A screen reader speaks it as it appears, and the focus
// stays where the learner is.
class BriefLine : public Label {
  Q_OBJECT
public:
  static constexpr int kShownMs = 5000;
  explicit BriefLine(QWidget* parent);
  ~BriefLine() override;
  // Shows `text` for `ms`; shown again, it is said again.
  void Show(const QString& text, int ms = kShownMs);

private:
  std::unique_ptr<Timer> hide_;
};

} // namespace lq

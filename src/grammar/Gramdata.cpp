#include "grammar/Gramdata.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lq {

namespace {

// A rounded box drawn at the form's scale, so its line and corners grow with
// the screen.
class Shape : public QFrame {
public:
  Shape(QWidget* parent, QColor line, QColor fill) : QFrame(parent), line_(line), fill_(fill) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = FormScale(this);
    const double pen = 1.5 * s;
    const QRectF r = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    p.setPen(QPen(line_, pen));
    p.setBrush(fill_);
    p.drawRoundedRect(r, 10 * s, 10 * s);
  }

private:
  QColor line_, fill_;
};

// Display boxes keep their dark text inside the disabled clock panel.
void KeepTextWhenDisabled(QWidget* w) {
  QPalette p = w->palette();
  for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::Base, QPalette::Window})
    p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
  w->setPalette(p);
}

} // namespace

ErrorTypeLink::ErrorTypeLink(QWidget* parent, const QString& text) : Label(parent, text) {
  setCursor(Qt::PointingHandCursor);
}

void ErrorTypeLink::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  e->accept();
}

void ErrorTypeLink::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  e->accept();
  if (click)
    emit clicked();
}

Label* TGrammarSect::MakeLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new Label(parent, text);
  l->setObjectName(name);
  return l;
}

QPushButton* TGrammarSect::MakeButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  SetDesignFont(b, "Arial", 15, true);
  return b;
}

TGrammarSect::TGrammarSect() {
  setObjectName("GrammarSect");
  setWindowTitle("Grammar and Reading Test");
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  SetDesignFont(this, "Arial", 15);
  SetTextColor(this, kInkColor);

  // Top row: where the learner is, and how long is left.
  Label4 = MakeLabel(this, "Label4", "Question Number:");
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(Label4, 24, 22, 132, 26);
  Edit4 = MakeDisplayBox(this, "Edit4");
  Edit4->setFrame(false);
  Edit4->setMaxLength(2);
  SetDesignFont(Edit4, "Arial", 17, true);
  SetTextColor(Edit4, kHighlightColor);
  Place(Edit4, 158, 22, 34, 26);

  Panel1 = MakeHighlightPanel(this, 2);
  Panel1->setObjectName("Panel1");
  Place(Panel1, 474, 10, 146, 52);
  Image1 = new Picture(Panel1, ":/assets/alarm_clock.svg");
  Image1->setObjectName("Image1");
  Place(Image1, 10, 5, 42, 42);
  Edit1 = MakeDisplayBox(Panel1, "Edit1");
  Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // " 2" reads as 2
  SetDesignFont(Edit1, "Arial", 20, true);
  Place(Edit1, 60, 11, 34, 30);
  auto* colon = MakeLabel(Panel1, "Colon", ":");
  colon->setAlignment(Qt::AlignCenter);
  SetDesignFont(colon, "Arial", 20, true);
  Place(colon, 94, 11, 10, 30);
  Edit2 = MakeDisplayBox(Panel1, "Edit2");
  Edit2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetDesignFont(Edit2, "Arial", 20, true);
  Place(Edit2, 104, 11, 34, 30);
  for (QLineEdit* e : {Edit1, Edit2}) {
    SetTextColor(e, kHighlightColor);
    KeepTextWhenDisabled(e);
  }
  Panel1->setEnabled(false);

  Edit3 = MakeDisplayBox(this, "Edit3");
  Edit3->setEnabled(false);
  Edit3->hide();

  // The sentence and the arrows beside it.
  Label18 = MakeLabel(this, "Label18", "SUMMARY OF QUESTIONS");
  Label18->setAlignment(Qt::AlignCenter);
  SetDesignFont(Label18, "Arial", 18, true);
  SetTextColor(Label18, kHighlightColor);
  Place(Label18, 24, 60, 480, 24);
  Label18->hide();

  Shape1 = new Shape(this, QColor(0x8f, 0xa9, 0xcc), QColor(0xf5, 0xf8, 0xfc));
  Shape1->setObjectName("Shape1");
  Place(Shape1, 24, 88, 480, 128);
  Label1 = MakeLabel(this, "Label1", "Label1");
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetDesignFont(Label1, "Times New Roman", 19);
  Place(Label1, 40, 96, 448, 112);

  SpinButton1 = new QWidget(this);
  SpinButton1->setObjectName("SpinButton1");
  Place(SpinButton1, 516, 100, 28, 104);
  SpinButton1Up = new SpeedButton(SpinButton1, "SpinButton1Up", ":/assets/arrow_up.svg", 18);
  Place(SpinButton1Up, 0, 0, 28, 52);
  SpinButton1Down = new SpeedButton(SpinButton1, "SpinButton1Down", ":/assets/arrow_down.svg", 18);
  Place(SpinButton1Down, 0, 52, 28, 52);
  Label11 = MakeLabel(this, "Label11", "Previous Question");
  Label12 = MakeLabel(this, "Label12", "Next Question");
  for (Label* l : {Label11, Label12}) {
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetDesignFont(l, "Arial", 13);
  }
  Place(Label11, 550, 106, 78, 40);
  Place(Label12, 550, 158, 78, 40);

  // The answers: big buttons with their captions under them.
  SpeedButton1 = new SpeedButton(this, "SpeedButton1", ":/assets/check.svg", 58);
  SpeedButton2 = new SpeedButton(this, "SpeedButton2", ":/assets/cross.svg", 58);
  SpeedButton3 = new SpeedButton(this, "SpeedButton3", ":/assets/uncertain.svg", 58);
  SpeedButton4 = new SpeedButton(this, "SpeedButton4", ":/assets/uncertain.svg", 58);
  Label2 = MakeLabel(this, "Label2", "Correct");
  Label3 = MakeLabel(this, "Label3", "Incorrect");
  Label5 = MakeLabel(this, "Label5", "Uncertain");
  const QColor captionColours[] = {QColor(0x1e, 0x7a, 0x2a), QColor(0xb3, 0x22, 0x1b), QColor(0x1f, 0x56, 0xc8)};
  QToolButton* answers[] = {SpeedButton1, SpeedButton2, SpeedButton3};
  Label* captions[] = {Label2, Label3, Label5};
  for (int i = 0; i < 3; ++i) {
    const int x = 66 + i * 140;
    Place(answers[i], x, 246, 116, 96);
    captions[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetDesignFont(captions[i], "Arial", 15, true);
    SetTextColor(captions[i], captionColours[i]);
    Place(captions[i], x, 346, 116, 22);
  }
  Place(SpeedButton4, 206, 246, 116, 96);
  AnswerGroup = new HiddenMemberGroup(this, SpeedButton4);
  for (QToolButton* b : answers)
    AnswerGroup->Add(b);

  // The rows of a summary take the place of the answer buttons.
  Label15 = MakeLabel(this, "Label15", "Your Answer:");
  Place(Label15, 40, 228, 118, 28);
  SpeedButton5 = new SpeedButton(this, "SpeedButton5", ":/assets/check.svg", 22);
  SpeedButton6 = new SpeedButton(this, "SpeedButton6", ":/assets/cross.svg", 22);
  Label16 = MakeLabel(this, "Label16", "Correct Answer:");
  Place(Label16, 244, 228, 130, 28);
  SpeedButton7 = new SpeedButton(this, "SpeedButton7", ":/assets/check.svg", 22);
  SpeedButton8 = new SpeedButton(this, "SpeedButton8", ":/assets/cross.svg", 22);
  for (QToolButton* b : {SpeedButton5, SpeedButton6})
    Place(b, 160, 228, 28, 28);
  for (QToolButton* b : {SpeedButton7, SpeedButton8})
    Place(b, 376, 228, 28, 28);
  for (QToolButton* b : {SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8}) {
    b->setAutoRaise(true);
    b->setAttribute(Qt::WA_TransparentForMouseEvents); // a mark, not a choice
  }
  Label13 = MakeLabel(this, "Label13", "The error in this sentence was:");
  Place(Label13, 40, 262, 214, 28);
  Label14 = new ErrorTypeLink(this, "Label14");
  Label14->setObjectName("Label14");
  Label14->setWordWrap(true);
  SetDesignFont(Label14, "Arial", 15);
  {
    QFont f = Label14->font();
    f.setItalic(true);
    Label14->setFont(f);
  }
  SetTextColor(Label14, QColor(0x00, 0x3c, 0xd6));
  Place(Label14, 256, 262, 248, 28);
  for (Label* l : std::initializer_list<Label*>{Label15, Label16, Label13, Label14})
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // The correction in green, so it never reads as the sentence asked.
  Shape2 = new Shape(this, QColor(0x8c, 0xc0, 0x94), QColor(0xf3, 0xfa, 0xf3));
  Shape2->setObjectName("Shape2");
  Place(Shape2, 24, 296, 480, 128);
  Label17 = MakeLabel(this, "Label17", "Label17");
  Label17->setWordWrap(true);
  Label17->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetDesignFont(Label17, "Times New Roman", 19);
  Place(Label17, 40, 304, 448, 112);
  for (QWidget* w : std::initializer_list<QWidget*>{Label15, SpeedButton5, SpeedButton6, Label16, SpeedButton7,
                                                    SpeedButton8, Label13, Label14, Shape2, Label17})
    w->hide();

  Button1 = MakeButton(this, "Button1", "Finished");
  Place(Button1, 260, 436, 120, 34);
  Button4 = MakeButton(this, "Button4", "Main Menu");
  Place(Button4, 260, 436, 120, 34);
  Button4->hide();

  // The results panel covers everything above the bottom button.
  Panel2 = MakeHighlightPanel(this, 4);
  Panel2->setObjectName("Panel2");
  Place(Panel2, 12, 8, 616, 420);
  Label10 = MakeLabel(Panel2, "Label10", "Results");
  Label10->setAlignment(Qt::AlignCenter);
  SetDesignFont(Label10, "Arial", 26, true);
  Place(Label10, 0, 18, 616, 38);
  Label6 = MakeLabel(Panel2, "Label6", "Number of Correct Answers:");
  Label7 = MakeLabel(Panel2, "Label7", "Number of Incorrect Answers:");
  Label8 = MakeLabel(Panel2, "Label8", "Your Percentage:");
  Edit5 = MakeDisplayBox(Panel2, "Edit5");
  Edit6 = MakeDisplayBox(Panel2, "Edit6");
  Edit7 = MakeDisplayBox(Panel2, "Edit7");
  Label* rowLabels[] = {Label6, Label7, Label8};
  QLineEdit* rowBoxes[] = {Edit5, Edit6, Edit7};
  for (int i = 0; i < 3; ++i) {
    const int y = 82 + i * 46;
    rowLabels[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetDesignFont(rowLabels[i], "Arial", 16);
    Place(rowLabels[i], 48, y, 236, 32);
    rowBoxes[i]->setFrame(false);
    rowBoxes[i]->setAlignment(Qt::AlignCenter);
    SetDesignFont(rowBoxes[i], "Arial", 18, true);
    Place(rowBoxes[i], 292, y, 64, 32);
  }
  Button2 = MakeButton(Panel2, "Button2", "Main Menu");
  Button5 = MakeButton(Panel2, "Button5", "All Questions");
  Button3 = MakeButton(Panel2, "Button3", "View Errors");
  Place(Button2, 428, 80, 148, 38);
  Place(Button5, 428, 126, 148, 38);
  Place(Button3, 428, 172, 148, 38);
  Button3->hide();

  Image2 = new Picture(Panel2, ":/assets/notepad.svg");
  Image2->setObjectName("Image2");
  Place(Image2, 138, 232, 340, 170);
  Image2->hide();
  Label9 = MakeLabel(Panel2, "Label9",
                     "To view any errors choose the \"VIEW ERRORS\" button.  To view all the questions and "
                     "answers, choose the \"ALL QUESTIONS\" button.");
  Label9->setWordWrap(true);
  Label9->setAlignment(Qt::AlignCenter);
  Label9->SetTransparent(true);
  SetDesignFont(Label9, "Arial", 14, true);
  SetTextColor(Label9, kInkColor);
  Place(Label9, 180, 262, 240, 112);
  Label9->hide();
  Image7 = new Picture(Panel2, ":/assets/celebration.svg");
  Image7->setObjectName("Image7");
  Place(Image7, 138, 226, 340, 180);
  Image7->hide();
  Panel2->hide();
}


} // namespace lq

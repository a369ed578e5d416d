#include "vocabulary/Vocform.h"

#include <QIcon>

#include <algorithm>
#include <cmath>

namespace lq {

namespace {
const QColor kLetterBlue(0x10, 0x3c, 0xc8);
} // namespace

Label* TVocab::MakeLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new Label(parent, text);
  l->setObjectName(name);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return l;
}

QPushButton* TVocab::MakeButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  SetDesignFont(b, "Arial", 15, true);
  return b;
}

TVocab::TVocab() {
  setObjectName("Vocab");
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  SetDesignFont(this, "Arial", 15);
  SetTextColor(this, kInkColor);

  Label18 = MakeLabel(this, "Label18", "");
  Label18->setAlignment(Qt::AlignCenter);
  SetDesignFont(Label18, "Arial", 24, true);
  SetTextColor(Label18, kHighlightColor);
  Place(Label18, 24, 12, 592, 34);

  Label2 = MakeLabel(this, "Label2", "Question Number:");
  Place(Label2, 96, 70, 132, 28);
  Edit4 = MakeDisplayBox(this, "Edit4");
  Edit4->setFrame(false);
  Edit4->setMaxLength(2);
  SetDesignFont(Edit4, "Arial", 17, true);
  SetTextColor(Edit4, kHighlightColor);
  Place(Edit4, 230, 70, 34, 28);

  // The word on the left; its five candidates, each behind its letter.
  Label1 = MakeLabel(this, "Label1", "Label1");
  SetDesignFont(Label1, "Arial", 19, true);
  SetTextColor(Label1, kHighlightColor);
  Place(Label1, 96, 116, 164, 36);
  Label7 = MakeLabel(this, "Label7", "Label7");
  Label8 = MakeLabel(this, "Label8", "Label8");
  Label9 = MakeLabel(this, "Label9", "Label9");
  Label10 = MakeLabel(this, "Label10", "Label10");
  Label11 = MakeLabel(this, "Label11", "Label11");
  SpeedButton1 = new SpeedButton(this, "SpeedButton1");
  SpeedButton2 = new SpeedButton(this, "SpeedButton2");
  SpeedButton3 = new SpeedButton(this, "SpeedButton3");
  SpeedButton4 = new SpeedButton(this, "SpeedButton4");
  SpeedButton5 = new SpeedButton(this, "SpeedButton5");
  Label* choices[] = {Label7, Label8, Label9, Label10, Label11};
  QToolButton* letters[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5};
  for (int i = 0; i < 5; ++i) {
    const int y = 116 + i * 42;
    letters[i]->setText(QString(QChar('A' + i)));
    SetDesignFont(letters[i], "Arial", 18, true);
    SetTextColor(letters[i], kLetterBlue);
    Place(letters[i], 268, y, 36, 36);
    SetDesignFont(choices[i], "Arial", 19);
    Place(choices[i], 316, y, 184, 36);
  }
  SpeedButton6 = new SpeedButton(this, "SpeedButton6", ":/assets/uncertain.svg", 24);
  Place(SpeedButton6, 268, 326, 36, 36);
  SpeedButton7 = new SpeedButton(this, "SpeedButton7");
  Place(SpeedButton7, 104, 0, 36, 36);
  AnswerGroup = new HiddenMemberGroup(this, SpeedButton7);
  for (QToolButton* b : letters)
    AnswerGroup->Add(b);
  AnswerGroup->Add(SpeedButton6);

  SpinButton1 = new QWidget(this);
  SpinButton1->setObjectName("SpinButton1");
  Place(SpinButton1, 512, 190, 28, 92);
  SpinButton1Up = new SpeedButton(SpinButton1, "SpinButton1Up", ":/assets/arrow_up.svg", 16);
  Place(SpinButton1Up, 0, 0, 28, 46);
  SpinButton1Down = new SpeedButton(SpinButton1, "SpinButton1Down", ":/assets/arrow_down.svg", 16);
  Place(SpinButton1Down, 0, 46, 28, 46);
  SpinButton1->hide();
  Label3 = MakeLabel(this, "Label3", "Previous Question");
  Label4 = MakeLabel(this, "Label4", "Next Quesiton");
  for (Label* l : {Label3, Label4}) {
    l->setWordWrap(true);
    SetDesignFont(l, "Arial", 13);
  }
  Place(Label3, 546, 193, 70, 40);
  Place(Label4, 546, 239, 70, 40);
  Label3->hide();
  Label4->hide();

  // The error review's captions; "Word:" hides the last asked word.
  Label17 = MakeLabel(this, "Label17", "Word:");
  Label17->SetTransparent(false);
  Place(Label17, 96, 116, 164, 36);
  Label15 = MakeLabel(this, "Label15", "Correct Answer:");
  Place(Label15, 96, 200, 164, 36);
  Label16 = MakeLabel(this, "Label16", "Your Answer:");
  Place(Label16, 96, 242, 164, 36);
  for (Label* l : {Label17, Label15, Label16}) {
    SetDesignFont(l, "Arial", 16, true);
    l->hide();
  }

  // The bottom row: the way out and the time left.
  Button1 = MakeButton(this, "Button1", "Finished");
  Place(Button1, 260, 408, 120, 36);
  Button4 = MakeButton(this, "Button4", "Main Menu");
  Place(Button4, 260, 408, 120, 36);
  Button4->hide();

  Panel1 = MakeHighlightPanel(this, 2);
  Panel1->setObjectName("Panel1");
  Place(Panel1, 432, 404, 185, 45);
  Image1 = new Picture(Panel1, ":/assets/alarm_clock.svg");
  Image1->setObjectName("Image1");
  Place(Image1, 22, 4, 37, 37);
  Edit1 = MakeDisplayBox(Panel1, "Edit1");
  Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // " 2" reads as 2
  Place(Edit1, 72, 8, 40, 29);
  auto* colon = MakeLabel(Panel1, "Colon", ":");
  colon->setAlignment(Qt::AlignCenter);
  SetDesignFont(colon, "Arial", 20, true);
  Place(colon, 112, 8, 10, 29);
  Edit2 = MakeDisplayBox(Panel1, "Edit2");
  Edit2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(Edit2, 122, 8, 40, 29);
  for (QLineEdit* e : {Edit1, Edit2}) {
    SetDesignFont(e, "Arial", 20, true);
    SetTextColor(e, kHighlightColor);
  }

  Edit3 = MakeDisplayBox(this, "Edit3");
  Edit3->setEnabled(false);
  Edit3->hide();
  Edit8 = MakeDisplayBox(this, "Edit8");
  Edit8->hide();

  // The results panel covers the question, the choices, the buttons and the
  // arrows with their captions.
  Panel2 = MakeHighlightPanel(this, 4);
  Panel2->setObjectName("Panel2");
  Place(Panel2, 24, 52, 592, 340);
  Label5 = MakeLabel(Panel2, "Label5", "Results");
  Label5->setAlignment(Qt::AlignCenter);
  SetDesignFont(Label5, "Arial", 26, true);
  Place(Label5, 0, 16, 592, 38);
  Label6 = MakeLabel(Panel2, "Label6", "Number of Correct Answers:");
  Label12 = MakeLabel(Panel2, "Label12", "Number of Incorrect Answers:");
  Label13 = MakeLabel(Panel2, "Label13", "Your Percentage:");
  Edit5 = MakeDisplayBox(Panel2, "Edit5");
  Edit6 = MakeDisplayBox(Panel2, "Edit6");
  Edit7 = MakeDisplayBox(Panel2, "Edit7");
  Label* rowLabels[] = {Label6, Label12, Label13};
  QLineEdit* rowBoxes[] = {Edit5, Edit6, Edit7};
  for (int i = 0; i < 3; ++i) {
    const int y = 72 + i * 44;
    SetDesignFont(rowLabels[i], "Arial", 16);
    Place(rowLabels[i], 48, y, 236, 32);
    rowBoxes[i]->setFrame(false);
    rowBoxes[i]->setAlignment(Qt::AlignCenter);
    SetDesignFont(rowBoxes[i], "Arial", 18, true);
    Place(rowBoxes[i], 292, y, 64, 32);
  }
  Button2 = MakeButton(Panel2, "Button2", "Main Menu");
  Button3 = MakeButton(Panel2, "Button3", "View Errors");
  Place(Button2, 412, 70, 140, 38);
  Place(Button3, 412, 116, 140, 38);
  Button3->hide();

  Image2 = new Picture(Panel2, ":/assets/notepad.svg");
  Image2->setObjectName("Image2");
  Place(Image2, 166, 200, 260, 130);
  Image2->hide();
  Label14 = MakeLabel(Panel2, "Label14", "To view any errors, choose the \"VIEW ERRORS\" button.");
  Label14->setWordWrap(true);
  Label14->setAlignment(Qt::AlignCenter);
  Label14->SetTransparent(true);
  SetDesignFont(Label14, "Arial", 14, true);
  SetTextColor(Label14, kInkColor);
  Place(Label14, 198, 223, 184, 86);
  Label14->hide();
  Image3 = new Picture(Panel2, ":/assets/celebration.svg");
  Image3->setObjectName("Image3");
  Place(Image3, 171, 198, 250, 132);
  Image3->hide();
  Panel2->hide();
}

// The menu names the list in the caption before it shows the screen.
void TVocab::FormActivate() { Label18->setText(windowTitle()); }


} // namespace lq

#include "Begmenu.h"

#include "Settings.h"
#include "shell/About.h"

namespace lq {

namespace {
// The set-up panels stand out from the page in the highlight colour.
const QColor kPanelColor(0x1f, 0x4e, 0x8c);
} // namespace

Panel* TBeginMenu::MakePanel() {
  auto* panel = new Panel(this, Panel::Bevel::Raised, Panel::Bevel::None, 4, true);
  panel->SetColor(kPanelColor);
  SetTextColor(panel, Qt::white);
  QPalette p = panel->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::Button, QColor(0xe8, 0xe8, 0xe8));
  p.setColor(QPalette::ButtonText, Qt::black);
  panel->setPalette(p);
  Place(panel, 352, 240, 265, 145);
  return panel;
}

RadioButton* TBeginMenu::MakeOption(QWidget* parent, const QString& name, const QString& text, int x, int y,
                                    int w, int h) {
  auto* b = new RadioButton(parent, text);
  b->setObjectName(name);
  Place(b, x, y, w, h);
  return b;
}

TBeginMenu::TBeginMenu()
    : MediaPlayer1("TBeginMenu"),
      Timer1(this, 2000, false, [this] { Timer1Timer(); }) {
  setObjectName("BeginMenu");
  SetDesignFont(this, "System", 13);
  SetTextColor(this, Qt::black);

  Image2 = new Picture(this, ":/assets/notebook.svg", Picture::Fit::Natural);
  Image2->setObjectName("Image2");
  Place(Image2, 280, 24, 353, 377);

  Label1 = new Label(this, "");
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Place(Label1, 352, 96, 249, 65);
  Label3 = new Label(this, "");
  Label3->setObjectName("Label3");
  Label3->setWordWrap(true);
  Place(Label3, 352, 176, 257, 49);

  SelOption = new QGroupBox("Options", this);
  SelOption->setObjectName("SelOption");
  Place(SelOption, 16, 48, 233, 209);
  Image1 = new Picture(SelOption, ":/assets/books.svg");
  Image1->setObjectName("Image1");
  Place(Image1, 144, 128, 81, 65);
  Blank = MakeOption(SelOption, "Blank", "Blank", 16, 24, 113, 17);
  GrammarButton = MakeOption(SelOption, "GrammarButton", "Grammar/Reading Section", 16, 48, 201, 17);
  VocabButton = MakeOption(SelOption, "VocabButton", "Vocabulary Section", 16, 91, 177, 17);
  TofelButton = MakeOption(SelOption, "TofelButton", "T.O.E.F.L. Test", 16, 133, 125, 17);
  ToeikButton = MakeOption(SelOption, "ToeikButton", "T.O.E.I.C. Test", 16, 176, 113, 17);
  Options = new HiddenMemberGroup(this, Blank);
  for (RadioButton* b : {GrammarButton, VocabButton, TofelButton, ToeikButton})
    Options->Add(b);
  OnChecked(GrammarButton, [this] { GrammarButtonClick(); });
  OnChecked(VocabButton, [this] { VocabButtonClick(); });
  OnChecked(TofelButton, [this] { TofelButtonClick(); });
  OnChecked(ToeikButton, [this] { ToeikButtonClick(); });

  Button3 = new QPushButton("Exit", this);
  Button3->setObjectName("Button3");
  SetDesignFont(Button3, "System", 13, true);
  Place(Button3, 264, 416, 89, 33);
  AddDefaultButton(Button3);
  On(Button3, &QPushButton::clicked, [this] { Button3Click(); });

  Panel1 = MakePanel();
  Panel1->setObjectName("Panel1");
  Image4 = new Picture(Panel1, ":/assets/question_circle.svg");
  Image4->setObjectName("Image4");
  Place(Image4, 14, 16, 40, 40);
  Label5 = new Label(Panel1, "Enter Number Of Questions");
  Label5->setObjectName("Label5");
  Place(Label5, 64, 14, 190, 17);
  Label2 = new Label(Panel1, "Questions?");
  Label2->setObjectName("Label2");
  Place(Label2, 64, 50, 80, 17);
  Edit2 = new QLineEdit(Panel1);
  Edit2->setObjectName("Edit2");
  Edit2->setMaxLength(2);
  Place(Edit2, 148, 45, 41, 26);
  Label6 = new Label(Panel1, "(1-50)");
  Label6->setObjectName("Label6");
  Place(Label6, 198, 50, 50, 17);
  BitBtn3 = new BitBtn(Panel1, "OK", ":/assets/check.svg");
  BitBtn3->setObjectName("BitBtn3");
  Place(BitBtn3, 36, 100, 89, 30);
  BitBtn4 = new BitBtn(Panel1, "Cancel", ":/assets/cross.svg");
  BitBtn4->setObjectName("BitBtn4");
  Place(BitBtn4, 140, 100, 89, 30);
  Label8 = new Label(Panel1, "");
  Label8->setObjectName("Label8");
  Label8->setWordWrap(true);
  Label8->setAlignment(Qt::AlignCenter);
  Label8->SetTransparent(false); // covers the count prompts
  Place(Label8, 8, 12, 249, 93);
  Label8->hide();
  BitBtn1 = new BitBtn(Panel1, "OK", ":/assets/check.svg");
  BitBtn1->setObjectName("BitBtn1");
  Place(BitBtn1, 36, 108, 89, 30);
  BitBtn1->hide();
  BitBtn2 = new BitBtn(Panel1, "Cancel", ":/assets/cross.svg");
  BitBtn2->setObjectName("BitBtn2");
  Place(BitBtn2, 140, 108, 89, 30);
  BitBtn2->hide();
  AddDefaultButton(BitBtn3);
  AddDefaultButton(BitBtn1);
  AddCancelButton(BitBtn4);
  AddCancelButton(BitBtn2);

  Panel2 = MakePanel();
  Panel2->setObjectName("Panel2");
  Label4 = new Label(Panel2, "Enter Seconds For Each Question");
  Label4->setObjectName("Label4");
  Place(Label4, 14, 12, 240, 17);
  Image5 = new Picture(Panel2, ":/assets/clock.svg");
  Image5->setObjectName("Image5");
  Place(Image5, 176, 50, 56, 56);
  RadioButton1 = MakeOption(Panel2, "RadioButton1", "10 Seconds", 30, 44, 120, 20);
  RadioButton2 = MakeOption(Panel2, "RadioButton2", "15 Seconds", 30, 72, 120, 20);
  RadioButton3 = MakeOption(Panel2, "RadioButton3", "20 Seconds", 30, 100, 120, 20);
  RadioButton4 = MakeOption(Panel2, "RadioButton4", "", 30, 124, 120, 17);
  SecondsGroup = new HiddenMemberGroup(this, RadioButton4);
  for (RadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
    SecondsGroup->Add(b);

  Panel3 = MakePanel();
  Panel3->setObjectName("Panel3");
  Label7 = new Label(Panel3, "Enter which type of questions you would like:");
  Label7->setObjectName("Label7");
  Label7->setWordWrap(true);
  Place(Label7, 14, 12, 237, 36);
  RadioButton5 = MakeOption(Panel3, "RadioButton5", "Antonyms", 40, 62, 120, 20);
  RadioButton6 = MakeOption(Panel3, "RadioButton6", "Synonyms", 40, 96, 120, 20);
  RadioButton7 = MakeOption(Panel3, "RadioButton7", "", 40, 124, 120, 17);
  ListGroup = new HiddenMemberGroup(this, RadioButton7);
  for (RadioButton* b : {RadioButton5, RadioButton6})
    ListGroup->Add(b);
  Panel3->hide();

  Show();
}

void TBeginMenu::FormActivate() {
  MediaPlayer1.PlayCue("choose.wav");
  Panel1->hide();
  Panel2->hide();
  Panel3->hide();
  BitBtn1->hide();
  BitBtn2->hide();
}

void TBeginMenu::GrammarButtonClick() {
  Label1->setText("You have chosen to practice the grammar and reading section.");
  Label3->setText(" ");
  Button3->hide();
  Panel1->show();
  Edit2->setFocus();
  SectionChoice = "GramSel";
  SelOption->setEnabled(false);
  MediaPlayer1.PlayCue("question.wav");
}

void TBeginMenu::VocabButtonClick() {
  MediaPlayer1.PlayCue("ant_syn.wav");
  Label1->setText("You have chosen to practice the vocabulary section of the program.");
  Label3->setText(" ");
  Button3->hide();
  Panel3->show();
  SectionChoice = "VocSel";
  SelOption->setEnabled(false);
}

void TBeginMenu::ChooseTest(const QString& choice, const QString& prompt, const QString& confirmation) {
  Label1->setText(prompt);
  Label3->setText("");
  Button3->hide();
  SectionChoice = choice;
  BitBtn1->show();
  BitBtn2->show();
  Label8->setText(confirmation);
  Label8->show();
  BitBtn3->hide();
  BitBtn4->hide();
  Edit2->hide();
  Panel1->show();
  TestChoice = choice;
  SelOption->setEnabled(false);
  MediaPlayer1.StopCue();
}

void TBeginMenu::TofelButtonClick() {
  ChooseTest("Toefl", "You have chosen to try a T.O.E.F.L. test.", "You will begin the T.O.E.F.L. test.");
}

void TBeginMenu::ToeikButtonClick() {
  ChooseTest("Toeik", "You have chosen to try a T.O.E.I.C. test", "You will begin the T.O.E.I.C. test");
}

void TBeginMenu::Button3Click() {
  Timer1.SetEnabled(true);
  MediaPlayer1.PlayCue("exit.wav");
}

void TBeginMenu::Timer1Timer() {
  Timer1.SetEnabled(false);
  if (!AboutBox)
    return;
  AboutBox->Edit1->setText("Exit");
  AboutBox->Timer1.SetEnabled(true);
  AboutBox->Show();
}

} // namespace lq

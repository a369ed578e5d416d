#include "menu/Begmenu.h"

#include "platform/Convert.h"
#include "menu/Inform.h"
#include "menu/Inval.h"
#include "menu/Settings.h"
#include "platform/System.h"
#include "menu/Timefm.h"
#include "grammar/Gramdata.h"
#include "shell/About.h"
#include "vocabulary/Vocform.h"

#include <cmath>

namespace lq {

Panel* TBeginMenu::MakePanel() {
  // The set-up panels stand out from the page in the highlight colour.
  auto* panel = MakeHighlightPanel(this, 4);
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
  On(BitBtn3, &QPushButton::clicked, [this] { BitBtn3Click(); });
  On(BitBtn4, &QPushButton::clicked, [this] { BitBtn4Click(); });
  On(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
  On(BitBtn2, &QPushButton::clicked, [this] { BitBtn2Click(); });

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
  OnChecked(RadioButton1, [this] { RadioButton1Click(); });
  OnChecked(RadioButton2, [this] { RadioButton2Click(); });
  OnChecked(RadioButton3, [this] { RadioButton3Click(); });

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
  OnChecked(RadioButton5, [this] { RadioButton5Click(); });
  OnChecked(RadioButton6, [this] { RadioButton6Click(); });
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

namespace lq {

void TBeginMenu::RejectCount() {
  // A rejected count goes back to count entry, even from the seconds panel
  // that still lets the covered field be typed into.
  Panel2->hide();
}

void TBeginMenu::BitBtn3Click() {
  MediaPlayer1.StopCue();
  qint32 count = 0;
  try {
    count = StrToInt(Edit2->text());
  } catch (const ConvertError&) {
    MessageBeep(MB_ICONEXCLAMATION);
    Edit2->clear();
    Edit2->setFocus();
    RejectCount();
    (new TInvalidForm)->ShowModal();
    return;
  }
  if (count < 1 || count > 50) {
    MessageBeep(MB_ICONEXCLAMATION);
    RejectCount();
    (new TInvalidForm)->ShowModal();
    Edit2->clear();
    Edit2->setFocus();
    return;
  }
  // Stored only once accepted: a run never starts with a rejected count.
  QuestionCount = qint16(count);
  Label3->setText(" ");
  Panel2->show();
  MediaPlayer1.PlayCue("seconds.wav");
}

void TBeginMenu::ReturnToIdle(const QString& prompt) {
  Button3->show();
  Options->Reset();
  Panel1->hide();
  Panel2->hide();
  Panel3->hide();
  Label1->setText(prompt);
  Label3->setText("");
  SelOption->setEnabled(true);
}

void TBeginMenu::CountMode() {
  Label8->hide();
  BitBtn1->hide();
  BitBtn2->hide();
  Edit2->show();
  BitBtn3->show();
  BitBtn4->show();
}

void TBeginMenu::BitBtn4Click() {
  Edit2->clear();
  ReturnToIdle("");
  MediaPlayer1.StopCue();
}

void TBeginMenu::ChooseList(const QString& list) {
  WordListChoice = list;
  Label3->setText(" ");
  Button3->hide();
  Panel1->show();
  Panel3->hide();
  ListGroup->Reset();
  Edit2->setFocus();
  SelOption->setEnabled(false);
  MediaPlayer1.PlayCue("question.wav");
}

void TBeginMenu::RadioButton5Click() { ChooseList("Ant"); }
void TBeginMenu::RadioButton6Click() { ChooseList("Syn"); }

void TBeginMenu::RadioButton1Click() { Launch(10); }
void TBeginMenu::RadioButton2Click() { Launch(15); }
void TBeginMenu::RadioButton3Click() { Launch(20); }

void TBeginMenu::Launch(int secondsEach) {
  const int total = QuestionCount * secondsEach;
  AllottedMinutes = std::trunc(total / 60.0);
  AllottedSeconds = std::trunc(total - AllottedMinutes * 60.0);
  const QString minutesText = IntToStrWidth(qint64(AllottedMinutes), 2);
  const QString secondsText = IntToStrWidth(qint64(AllottedSeconds), 2);
  const QString countText = QString::number(QuestionCount);

  Form* practice = nullptr;
  if (SectionChoice == "GramSel") {
    auto* grammar = new TGrammarSect;
    grammar->Edit1->setText(minutesText);
    grammar->Edit2->setText(secondsText);
    grammar->Edit3->setText(countText);
    practice = grammar;
  } else if (SectionChoice == "VocSel") {
    auto* vocab = new TVocab;
    vocab->Edit1->setText(minutesText);
    vocab->Edit2->setText(secondsText);
    vocab->Edit3->setText(countText);
    const bool antonyms = WordListChoice == "Ant";
    vocab->setWindowTitle(antonyms ? "Antonyms" : "Synonyms");
    vocab->Edit8->setText(antonyms ? "Ant" : "Syn");
    practice = vocab;
  }
  if (!practice)
    return; // only the two practice sections reach the seconds panel

  auto* time = new TTimeForm;
  time->Edit1->setText(minutesText);
  time->Edit2->setText(secondsText);
  MediaPlayer1.StopCue();
  time->ShowModal();

  auto* info = new TInformation;
  if (SectionChoice == "VocSel")
    info->ShowVocabularyPage(QuestionCount, WordListChoice == "Ant");
  else
    info->ShowGrammarPage(QuestionCount);
  info->ShowModal();

  Release();
  practice->Show();
  Close();
}

void TBeginMenu::BitBtn1Click() {
  if (TestChoice != "Toefl" && TestChoice != "Toeik")
    return;
  CountMode();
  SecondsGroup->Reset();
  ReturnToIdle(" ");
}

void TBeginMenu::BitBtn2Click() {
  // Empty, not a blank: a left-over blank would take one of the two places
  // and turn a typed 12 into 1.
  Edit2->clear();
  CountMode();
  ReturnToIdle("");
}

} // namespace lq

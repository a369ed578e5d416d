#include "menu/Begmenu.h"

#include "platform/Convert.h"
#include "menu/Inform.h"
#include "menu/Inval.h"
#include "menu/Options.h"
#include "menu/Settings.h"
#include "platform/System.h"
#include "menu/Timefm.h"
#include "exam/Testrep.h"
#include "launch/Launch.h"
#include "practice/Return.h"
#include "services/BankChoice.h"

#include <QEvent>

#include <cmath>

namespace lq {

// Add needs a pointer of the exact type, so the panel is made through a local one and then stored
// in the plain Panel member. Each panel made here gets the same rectangle, so a later one covers
// an earlier one.
Panel* TBeginMenu::MakePanel(Panel*& member, const char* name) {
  // The set-up panels stand out from the page in the highlight colour.
  HighlightPanel* panel = nullptr;
  Add(panel, name, this, {352, 240, 265, 145}, {}, 4);
  member = panel;
  return panel;
}

TBeginMenu::TBeginMenu()
    : MediaPlayer1("TBeginMenu"),
      Timer1(this, 2000, false, [this] { Timer1Timer(); }) {
  setObjectName("BeginMenu");
  // Its caption is the program's name, as a form's is; a screen reader
  // tells the three frameless screens apart by what it is.
  setAccessibleName("Lexiquant: main menu");
  SetDesignFont(this, "System", 13);
  SetTextColor(this, Qt::black);

  Add(LQ_NAMED(Image2), this, {280, 24, 353, 377}, {}, ":/assets/notebook.svg", Picture::Fit::Natural);
  Image2->setAccessibleName("Notebook page");
  Add(LQ_NAMED(Label1), this, {352, 96, 249, 65}, {}, "");
  Add(LQ_NAMED(Label3), this, {352, 176, 257, 49}, {}, "");
  for (Label* l : {Label1, Label3})
    l->setWordWrap(true);

  Add(LQ_NAMED(SelOption), this, {16, 48, 233, 209}, {});
  SelOption->setTitle("Options");
  Add(LQ_NAMED(Image1), SelOption, {144, 128, 81, 65}, {}, ":/assets/books.svg");
  Image1->setAccessibleName("Books");
  Add(LQ_NAMED(Blank), SelOption, {16, 24, 113, 17}, {}, "Blank");
  // Each a little taller than its caption, round the same middle, so that
  // the focus ring goes round the words and not through their descenders.
  Add(LQ_NAMED(GrammarButton), SelOption, {16, 44, 201, 25}, {}, "Grammar/Reading Section");
  Add(LQ_NAMED(VocabButton), SelOption, {16, 87, 177, 25}, {}, "Vocabulary Section");
  Add(LQ_NAMED(TofelButton), SelOption, {16, 129, 125, 25}, {}, "T.O.E.F.L. Test");
  Add(LQ_NAMED(ToeikButton), SelOption, {16, 172, 113, 25}, {}, "T.O.E.I.C. Test");
  Options = new HiddenMemberGroup(this, Blank);
  for (RadioButton* b : {GrammarButton, VocabButton, TofelButton, ToeikButton})
    Options->Add(b);
  OnChecked(GrammarButton, [this] { GrammarButtonClick(); });
  OnChecked(VocabButton, [this] { VocabButtonClick(); });
  OnChecked(TofelButton, [this] { TofelButtonClick(); });
  OnChecked(ToeikButton, [this] { ToeikButtonClick(); });

  Add(LQ_NAMED(Button3), this, {264, 416, 89, 33}, {"System", 13, true}, "Exit");
  AddDefaultButton(Button3);
  On(Button3, &QPushButton::clicked, [this] { Button3Click(); });

  MakePanel(LQ_NAMED(Panel1));
  Add(LQ_NAMED(Image4), Panel1, {14, 16, 40, 40}, {}, ":/assets/question_circle.svg");
  Image4->setAccessibleName("Question mark");
  Add(LQ_NAMED(Label5), Panel1, {64, 14, 190, 17}, {}, "Enter Number Of Questions");
  Add(LQ_NAMED(Label2), Panel1, {64, 50, 80, 17}, {}, "Questions?");
  Add(LQ_NAMED(Edit2), Panel1, {148, 45, 41, 26}, {});
  Edit2->setMaxLength(2);
  Add(LQ_NAMED(Label6), Panel1, {198, 50, 50, 17}, {}, "(1-50)");
  Edit2->setAccessibleName("Number of questions (1-50)");
  ReadAsPartOf(Label2, Edit2);
  ReadAsPartOf(Label6, Edit2);
  Add(LQ_NAMED(BitBtn3), Panel1, {36, 100, 89, 30}, {}, "OK", ":/assets/check.svg");
  Add(LQ_NAMED(BitBtn4), Panel1, {140, 100, 89, 30}, {}, "Cancel", ":/assets/cross.svg");
  // Both cover the count prompts.
  Add(LQ_NAMED(Label8), Panel1, {8, 8, 249, 54}, {}, "");
  Add(LQ_NAMED(Label9), Panel1, {8, 62, 249, 42}, {}, "");
  for (Label* l : {Label8, Label9}) {
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->SetTransparent(false);
    l->hide();
  }
  Add(LQ_NAMED(BitBtn1), Panel1, {36, 108, 89, 30}, {}, "OK", ":/assets/check.svg");
  Add(LQ_NAMED(BitBtn2), Panel1, {140, 108, 89, 30}, {}, "Cancel", ":/assets/cross.svg");
  BitBtn1->hide();
  BitBtn2->hide();
  AddDefaultButton(BitBtn3);
  AddDefaultButton(BitBtn1);
  AddCancelButton(BitBtn4);
  AddCancelButton(BitBtn2);
  On(BitBtn3, &QPushButton::clicked, [this] { BitBtn3Click(); });
  On(BitBtn4, &QPushButton::clicked, [this] { BitBtn4Click(); });
  On(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
  On(BitBtn2, &QPushButton::clicked, [this] { BitBtn2Click(); });

  MakePanel(LQ_NAMED(Panel2));
  Add(LQ_NAMED(Label4), Panel2, {14, 12, 240, 17}, {}, "Enter Seconds For Each Question");
  Add(LQ_NAMED(Image5), Panel2, {176, 50, 56, 56}, {}, ":/assets/clock.svg");
  Image5->setAccessibleName("Clock");
  Add(LQ_NAMED(RadioButton1), Panel2, {30, 44, 120, 20}, {}, "10 Seconds");
  Add(LQ_NAMED(RadioButton2), Panel2, {30, 72, 120, 20}, {}, "15 Seconds");
  Add(LQ_NAMED(RadioButton3), Panel2, {30, 100, 120, 20}, {}, "20 Seconds");
  Add(LQ_NAMED(RadioButton4), Panel2, {30, 124, 120, 17}, {}, "");
  SecondsGroup = new HiddenMemberGroup(this, RadioButton4);
  for (RadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
    SecondsGroup->Add(b);
  OnChecked(RadioButton1, [this] { RadioButton1Click(); });
  OnChecked(RadioButton2, [this] { RadioButton2Click(); });
  OnChecked(RadioButton3, [this] { RadioButton3Click(); });
  // A reader names the panel when the focus comes into it.
  Panel2->setAccessibleName(Label4->text());
  ReadAsPartOf(Label4, Panel2);

  MakePanel(LQ_NAMED(Panel3));
  Add(LQ_NAMED(Label7), Panel3, {14, 12, 237, 36}, {}, "Enter which type of questions you would like:");
  Label7->setWordWrap(true);
  Add(LQ_NAMED(RadioButton5), Panel3, {40, 62, 120, 20}, {}, "Antonyms");
  Add(LQ_NAMED(RadioButton6), Panel3, {40, 96, 120, 20}, {}, "Synonyms");
  Add(LQ_NAMED(RadioButton7), Panel3, {40, 124, 120, 17}, {}, "");
  ListGroup = new HiddenMemberGroup(this, RadioButton7);
  for (RadioButton* b : {RadioButton5, RadioButton6})
    ListGroup->Add(b);
  OnChecked(RadioButton5, [this] { RadioButton5Click(); });
  OnChecked(RadioButton6, [this] { RadioButton6Click(); });
  Panel3->setAccessibleName(Label7->text());
  ReadAsPartOf(Label7, Panel3);
  Panel3->hide();

  // Out of the way of every control of the menu: left of "Exit", in its row,
  // shown exactly while "Exit" is (the idle menu); Tab reaches it just
  // before "Exit", as they stand.
  Add(LQ_NAMED(ProgressButton), this, {112, 416, 136, 33}, {"System", 13}, "My Progress");
  On(ProgressButton, &QPushButton::clicked, [this] { ProgressButtonClick(); });
  // Left of it, in the same row; Tab reaches them left to right.
  Add(LQ_NAMED(OptionsButton), this, {16, 416, 88, 33}, {"System", 13}, QString::fromUtf8("Options\u2026"));
  On(OptionsButton, &QPushButton::clicked, [this] { OptionsButtonClick(); });
  // Under the sections, above the row of buttons: which bank the questions
  // come from, so that tables of two banks never mix unseen.
  Add(LQ_NAMED(BankLine), this, {16, 386, 248, 20}, {"System", 13}, "");
  BankLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ShowBank();
  setTabOrder(OptionsButton, ProgressButton);
  setTabOrder(ProgressButton, Button3);
  Button3->installEventFilter(this);

  Show();
}

bool TBeginMenu::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Button3 && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) {
    ProgressButton->setVisible(e->type() == QEvent::Show);
    OptionsButton->setVisible(e->type() == QEvent::Show);
  }
  return Form::eventFilter(watched, e);
}

void TBeginMenu::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  ShowBank(); // the name elided anew for the scaled width
}

void TBeginMenu::ShowBank() {
  ShowBankIn(BankLine, QStringLiteral("Questions: "));
  // Heard when Tab reaches the button that changes it.
  OptionsButton->setAccessibleDescription(BankLine->accessibleName());
}

void TBeginMenu::OptionsButtonClick() {
  if (Timer1.Enabled())
    return; // the program is ending
  MediaPlayer1.StopCue();
  (new TOptions)->ShowModal();
  ShowBank();
  OptionsButton->setFocus();
}

void TBeginMenu::ProgressButtonClick() {
  if (Timer1.Enabled())
    return; // the program is ending
  MediaPlayer1.StopCue();
  // BackToMenu gets a function that makes the screen, and the screen is asked for by name, so its
  // class need not be known here.
  BackToMenu(this, [] { return Screens::Create("TProgress"); });
}

void TBeginMenu::FormActivate() {
  MediaPlayer1.PlayCue("choose.wav");
  Panel1->hide();
  Panel2->hide();
  Panel3->hide();
  BitBtn1->hide();
  BitBtn2->hide();
  GrammarButton->setFocus(); // the keyboard starts at the first section
  // A bank folder asked for at the start that cannot serve: said once, by
  // the first menu, where the bank in use shows.
  if (const QString notice = TakeBankNotice(); !notice.isEmpty())
    ShowMessage(notice);
  if (!mistakes_)
    return;
  // A mistakes run: the section and its list as if chosen, then the count.
  const MistakesOrder order = *mistakes_;
  if (order.section == practice::Section::Grammar) {
    GrammarButton->setChecked(true);
  } else {
    VocabButton->setChecked(true);
    (order.list == practice::WordList::Antonyms ? RadioButton5 : RadioButton6)->setChecked(true);
  }
  Label1->setText(QString("You have chosen to practise your %1 mistakes.")
                      .arg(order.section == practice::Section::Grammar       ? "grammar"
                           : order.list == practice::WordList::Antonyms ? "antonym"
                                                                          : "synonym"));
}

void TBeginMenu::GrammarButtonClick() {
  Label1->setText("You have chosen to practice the grammar and reading section.");
  Label3->setText(" ");
  Button3->hide();
  Panel1->show();
  Edit2->setFocus();
  // This word is a key: Launch compares it to pick the screen, and ReturnToIdle compares such keys
  // to place the focus, so a change must be made everywhere.
  SectionChoice = "GramSel";
  // Disabled after the focus has moved to Edit2; Qt would otherwise move the focus by itself when
  // the checked button is disabled.
  SelOption->setEnabled(false);
  MediaPlayer1.PlayCue("question.wav");
}

void TBeginMenu::VocabButtonClick() {
  MediaPlayer1.PlayCue("ant_syn.wav");
  Label1->setText("You have chosen to practice the vocabulary section of the program.");
  Label3->setText(" ");
  Button3->hide();
  Panel3->show();
  RadioButton5->setFocus();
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
  const practice::ExamPlan& plan = practice::PlanOf(choice == "Toefl" ? practice::Exam::Toefl : practice::Exam::Toeic);
  Label9->setText(practice::PlanSummary(plan, "\n"));
  Label9->setAccessibleName(practice::PlanSummary(plan) + '.');
  Label9->show();
  BitBtn3->hide();
  BitBtn4->hide();
  Edit2->hide();
  Panel1->show();
  // Its OK says what it confirms.
  BitBtn1->setAccessibleDescription(confirmation + ' ' + practice::PlanSummary(plan) + '.');
  BitBtn1->setFocus();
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

// Leaving waits for the timer, which gives the farewell sound time to be heard.
void TBeginMenu::Button3Click() {
  Timer1.SetEnabled(true);
  MediaPlayer1.PlayCue("exit.wav");
}

void TBeginMenu::Timer1Timer() {
  // Switched off first, so the request to exit is made once and not again at the next interval.
  Timer1.SetEnabled(false);
  if (TitleWindow* title = TheTitleWindow())
    title->RequestExit();
}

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
  // A bank smaller than the count is refused here, before anything of the
  // run shows; one that does not open is refused at the launch, with why.
  const practice::RunSettings settings = SettingsFor(int(count));
  const bool practice = SectionChoice == "GramSel" || SectionChoice == "VocSel";
  if (const std::optional<int> has = practice ? BankQuestionCount(settings) : std::nullopt; has && count > *has) {
    MessageBeep(MB_ICONEXCLAMATION);
    RejectCount();
    const auto [line1, line2] = TooFewQuestions(settings, *has);
    (new TInvalidForm(line1, line2))->ShowModal();
    Edit2->clear();
    Edit2->setFocus();
    return;
  }
  // Stored only once accepted: a run never starts with a rejected count.
  QuestionCount = qint16(count);
  Label3->setText(" ");
  Panel2->show();
  // The count box lies covered now and takes no keys.
  RadioButton1->setFocus();
  MediaPlayer1.PlayCue("seconds.wav");
}

// The common way back for both Cancel buttons and for a confirmed test. SectionChoice is not
// cleared, since it decides which button gets the focus.
void TBeginMenu::ReturnToIdle(const QString& prompt) {
  // Cancelling also drops a mistakes order, so the next run draws no keys from it.
  mistakes_.reset();
  Button3->show();
  Options->Reset();
  Panel1->hide();
  Panel2->hide();
  Panel3->hide();
  Label1->setText(prompt);
  Label3->setText("");
  // Must come before the focus is set below, as a disabled button cannot take it.
  SelOption->setEnabled(true);
  // Back at the section just left.
  RadioButton* back = SectionChoice == "VocSel"  ? VocabButton
                      : SectionChoice == "Toefl" ? TofelButton
                      : SectionChoice == "Toeik" ? ToeikButton
                                                 : GrammarButton;
  back->setFocus();
}

void TBeginMenu::CountMode() {
  Label8->hide();
  Label9->hide();
  BitBtn1->hide();
  BitBtn2->hide();
  Edit2->show();
  BitBtn3->show();
  BitBtn4->show();
}

// Serves both sections: ReturnToIdle hides all three panels, whichever way the count was reached.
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
  // The choice is already saved in WordListChoice, so the group can be cleared for the next visit.
  ListGroup->Reset();
  Edit2->setFocus();
  SelOption->setEnabled(false);
  MediaPlayer1.PlayCue("question.wav");
}

void TBeginMenu::RadioButton5Click() { ChooseList("Ant"); }
void TBeginMenu::RadioButton6Click() { ChooseList("Syn"); }

// A choice of seconds starts the run at once, with no OK. The numbers must agree with the captions
// set in the constructor.
void TBeginMenu::RadioButton1Click() { Launch(10); }
void TBeginMenu::RadioButton2Click() { Launch(15); }
void TBeginMenu::RadioButton3Click() { Launch(20); }

void TBeginMenu::Launch(int secondsEach) {
  const int total = QuestionCount * secondsEach;
  AllottedMinutes = std::trunc(total / 60.0);
  AllottedSeconds = std::trunc(total - AllottedMinutes * 60.0);
  if (SectionChoice != "GramSel" && SectionChoice != "VocSel")
    return; // only the two practice sections reach the seconds panel
  practice::RunSettings settings = SettingsFor(QuestionCount);
  settings.minutes = int(AllottedMinutes);
  settings.seconds = int(AllottedSeconds);
  const bool vocabulary = SectionChoice == "VocSel";
  // A mistakes run: the keys for this count, before the dialogs say how many.
  if (mistakes_ && mistakes_->choose)
    settings.mistakes = mistakes_->choose(QuestionCount);

  MediaPlayer1.StopCue();
  // A run ends in a new menu. Its bank is opened before anything of the run
  // shows: a refused one leaves the learner here.
  const PreparedRun run = PrepareRun(settings, [] { return new TBeginMenu; });
  if (!run) {
    ShowRefusal(*run.refused);
    BackToIdle();
    return;
  }

  // The dialogs come over the menu: a second key meant for their OK would
  // launch another run from it.
  const InputHold hold(this);
  auto* time = new TTimeForm;
  time->Edit1->setText(IntToStrWidth(settings.minutes, 2));
  time->Edit2->setText(IntToStrWidth(settings.seconds, 2));
  time->ShowModal();

  auto* info = new TInformation;
  if (vocabulary)
    info->ShowVocabularyPage(QuestionCount, WordListChoice == "Ant");
  else
    info->ShowGrammarPage(QuestionCount);
  if (settings.mistakes)
    info->ShowFromMistakes(int(settings.mistakes->size()), QuestionCount);
  info->ShowModal();

  Release();
  run.screen->Show();
  Close();
}

practice::RunSettings TBeginMenu::SettingsFor(int count) const {
  practice::RunSettings settings;
  settings.count = count;
  const bool vocabulary = SectionChoice == "VocSel";
  settings.section = vocabulary ? practice::Section::Vocabulary : practice::Section::Grammar;
  if (vocabulary)
    settings.list = WordListChoice == "Ant" ? practice::WordList::Antonyms : practice::WordList::Synonyms;
  return settings;
}

void TBeginMenu::BackToIdle() {
  Edit2->clear();
  SecondsGroup->Reset();
  ListGroup->Reset();
  CountMode();
  ReturnToIdle("");
}

void TBeginMenu::BitBtn1Click() {
  // Without a test key there is nothing to begin, and the menu is left as it is.
  if (TestChoice != "Toefl" && TestChoice != "Toeik")
    return;
  // The menu is put back in its idle look before the test starts. ReturnToIdle leaves TestChoice
  // alone, so BeginTest can still read it.
  CountMode();
  SecondsGroup->Reset();
  ReturnToIdle(" ");
  BeginTest();
}

void TBeginMenu::BeginTest() {
  // The test's report ends in a new menu, as a run does. Every bank of the
  // test is opened before its first section: a refused one leaves the
  // learner here.
  auto* report = new TTestReport(TestChoice == "Toefl" ? practice::Exam::Toefl : practice::Exam::Toeic,
                                 [] { return new TBeginMenu; });
  if (const std::optional<TableRefusal> refused = report->OpenSections()) {
    delete report; // never shown, and nothing of it running
    ShowRefusal(*refused);
    BackToIdle();
    return;
  }
  // Its first dialogs come over the menu, idle again: a second key meant
  // for their OK would choose and begin another test from it.
  const InputHold hold(this);
  report->BeginSection();
  Release();
  Close();
}

void TBeginMenu::BitBtn2Click() {
  // Empty, not a blank: a left-over blank would take one of the two places
  // and turn a typed 12 into 1.
  Edit2->clear();
  // Brings the count controls back while the panel is about to be hidden, so the next grammar or
  // vocabulary choice finds them in place.
  CountMode();
  ReturnToIdle("");
}

} // namespace lq

// The vocabulary screen's controls, area by area, in the order they stack.
#include "practice/Panels.h"
#include "vocabulary/Vocform.h"

namespace lq {

namespace {
const QColor kLetterBlue(0x10, 0x3c, 0xc8);
// The frame around the question and its six answers, "?" too; in the review,
// around the word and the two answers only, the meanings below it.
constexpr QRect kQuestionFrame{84, 106, 424, 266};
constexpr QRect kReviewFrame{84, 106, 424, 180};
} // namespace

TVocab::TVocab() : Timer1(this, 0, true, [this] { Timer1Timer(); }), MediaPlayer1("TVocab") {
  setObjectName("Vocab");
  SetPracticePage(this);
  BuildQuestionArea();
  BuildReviewCaptions();
  BuildBottomRow();
  BuildReview();
  BuildResults();
  // Above the clock.
  AddTimeWarning(this, TimeWarning, {432, 378, 185, 24});
  ConnectHandlers();
  OrderTabs();
}

void TVocab::OrderTabs() {
  // The question, the five letters and Uncertain, "Finished"; in the review
  // the three speakers, "Results", "Main Menu".
  QWidget* order[] = {QuestionLine->FirstFace(), QuestionLine->SecondFace(), SpeedButton1, SpeedButton2,
                      SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, Button1, SpeedButton8,
                      SpeedButton9, SpeedButton10, Button5, Button4};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

// The list's name, the position, the word on the left and its five
// candidates, each behind its letter; the arrows on the right.
void TVocab::BuildQuestionArea() {
  Add(LQ_NAMED(Label18), this, {24, 12, 592, 34}, {"Arial", 24, true}, "");
  Label18->setAlignment(Qt::AlignCenter);
  SetTextColor(Label18, kHighlightColor);

  AddQuestionNumber(this, {Label2, "Label2", {96, 70, 132, 28}}, {230, 70, 34, 28}, Edit4);

  Add(LQ_NAMED(Label1), this, {96, 116, 164, 36}, {"Arial", 19, true}, "Label1");
  SetTextColor(Label1, kHighlightColor);
  const Font choiceFont{"Arial", 19};
  Add(LQ_NAMED(Label7), this, {316, 116, 184, 36}, choiceFont, "Label7");
  Add(LQ_NAMED(Label8), this, {316, 158, 184, 36}, choiceFont, "Label8");
  Add(LQ_NAMED(Label9), this, {316, 200, 184, 36}, choiceFont, "Label9");
  Add(LQ_NAMED(Label10), this, {316, 242, 184, 36}, choiceFont, "Label10");
  Add(LQ_NAMED(Label11), this, {316, 284, 184, 36}, choiceFont, "Label11");
  for (Label* l : {Label1, Label7, Label8, Label9, Label10, Label11})
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  const Font letterFont{"Arial", 18, true};
  Add(LQ_NAMED(SpeedButton1), this, {268, 116, 36, 36}, letterFont);
  Add(LQ_NAMED(SpeedButton2), this, {268, 158, 36, 36}, letterFont);
  Add(LQ_NAMED(SpeedButton3), this, {268, 200, 36, 36}, letterFont);
  Add(LQ_NAMED(SpeedButton4), this, {268, 242, 36, 36}, letterFont);
  Add(LQ_NAMED(SpeedButton5), this, {268, 284, 36, 36}, letterFont);
  SpeedButton* letters[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5};
  Label* candidates[] = {Label7, Label8, Label9, Label10, Label11};
  for (int i = 0; i < 5; ++i) {
    letters[i]->setText(QString(QChar('A' + i)));
    SetTextColor(letters[i], kLetterBlue);
    ReadAsPartOf(candidates[i], letters[i]); // "A: stingy", named where the choices are shown
  }
  Add(LQ_NAMED(SpeedButton6), this, {268, 326, 36, 36}, {}, ":/assets/uncertain.svg", 24);
  SpeedButton6->setAccessibleName("Uncertain");
  Add(LQ_NAMED(SpeedButton7), this, {104, 0, 36, 36}, {});
  AnswerGroup = new HiddenMemberGroup(this, SpeedButton7);
  for (SpeedButton* b : letters)
    AnswerGroup->Add(b);
  AnswerGroup->Add(SpeedButton6);
  // The keys answer from anywhere; Tab and Space too.
  for (SpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
    b->setFocusPolicy(Qt::StrongFocus);
  // Its frame keeps clear of the arrows beside it.
  QuestionLine = new SpokenLine(this, this, kQuestionFrame, "QuestionLine");

  AddStepper(this,
             {{516, 190, 28, 92}, 16, "Label3", {550, 193, 68, 40}, "Label4", {550, 239, 68, 40}, "Next Question"},
             {SpinButton1, SpinButton1Up, SpinButton1Down, Label3, Label4});
  SetShown({SpinButton1, Label3, Label4}, false);
}

// The error review's captions; "Word:" hides the last asked word.
void TVocab::BuildReviewCaptions() {
  const Font caption{"Arial", 16, true};
  Add(LQ_NAMED(Label17), this, {96, 116, 164, 36}, caption, "Word:");
  Label17->SetTransparent(false);
  Add(LQ_NAMED(Label15), this, {96, 200, 164, 36}, caption, "Correct Answer:");
  Add(LQ_NAMED(Label16), this, {96, 242, 164, 36}, caption, "Your Answer:");
  for (Label* l : {Label17, Label15, Label16}) {
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->hide();
  }
  // Each caption is read with the text beside it: "Word: gentle".
  ReadAsPartOf(Label17, Label7);
  ReadAsPartOf(Label15, Label9);
  ReadAsPartOf(Label16, Label10);
}

// The error review's additions fill the area the review leaves empty: the
// meanings under the frame of the rows, across the screen; a speaker beside
// each row where the letters were; the place above the arrows, right of the
// frame; "Results" left of "Main Menu".
void TVocab::BuildReview() {
  Add(LQ_NAMED(Label19), this, {40, 294, 576, 108}, {"Arial", 14}, "");
  Label19->hide();
  Add(LQ_NAMED(Label20), this, {516, 152, 100, 28}, {"Arial", 15, true}, "");
  Label20->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetTextColor(Label20, kHighlightColor);
  Label20->hide();
  AddListenButton(this, LQ_NAMED(SpeedButton8), {270, 118, 32, 32}, "the word");
  AddListenButton(this, LQ_NAMED(SpeedButton9), {270, 202, 32, 32}, "the correct answer");
  AddListenButton(this, LQ_NAMED(SpeedButton10), {270, 244, 32, 32}, "your answer");
  AddResultsButton(this, LQ_NAMED(Button5), {120, 408, 120, 36});
  // The clock's place, empty in the review.
  Add(LQ_NAMED(ListenNotice), this, {400, 404, 220, 46}, {"Arial", 13, true});
  ListenNotice->setWordWrap(true);
  ListenNotice->setAlignment(Qt::AlignCenter);
  SetTextColor(ListenNotice, QColor(0xb3, 0x22, 0x1b));
}

// The way out and the time left; the hidden boxes the menu fills.
void TVocab::BuildBottomRow() {
  AddPracticeButton(this, LQ_NAMED(Button1), this, {260, 408, 120, 36}, "Finished");
  AddPracticeButton(this, LQ_NAMED(Button4), this, {260, 408, 120, 36}, "Main Menu");
  Button4->hide();

  AddClockPanel(this, {{432, 404, 185, 45}, {22, 4, 37, 37}, {72, 8, 40, 29}, false}, {Panel1, Image1, Edit1, Edit2});
  TimeLine = new SpokenLine(this, this, {430, 402, 189, 49}, "TimeLine");

  Add(LQ_NAMED(Edit3), this, {}, {});
  Add(LQ_NAMED(Edit8), this, {}, {});
  Edit3->setEnabled(false);
  Edit3->hide();
  Edit8->hide();
}

// The results panel covers the question, the choices, the buttons and the
// arrows with their captions.
void TVocab::BuildResults() {
  AddResultsPanel(this,
                  {{24, 52, 592, 340}, 16, 72, 44, "Label5", {"Label6", "Label12", "Label13"}, "Label14",
                   "To view any errors, choose the \"VIEW ERRORS\" button.", {166, 200, 260, 130},
                   {198, 223, 184, 86}, "Image3", {171, 198, 250, 132}, {0, 53, 592, 19}},
                  {Panel2, Label5, Label6, Label12, Label13, Edit5, Edit6, Edit7, Image2, Label14, Image3, TimeUp,
                   ResultsLine});
  AddPracticeButton(this, LQ_NAMED(Button2), Panel2, {412, 70, 140, 38}, "Main Menu");
  AddPracticeButton(this, LQ_NAMED(Button3), Panel2, {412, 116, 140, 38}, "View Errors");
  Button3->hide();
  // In the panel's bottom right corner, right of the notepad: nothing moves for it.
  AddPracticeButton(this, LQ_NAMED(ProgressButton), Panel2, {432, 290, 140, 38}, "My Progress");
}

} // namespace lq

namespace lq {

void TVocab::PlaceReviewFrame() {
  for (QWidget* face : {QuestionLine->FirstFace(), QuestionLine->SecondFace()})
    Place(face, kReviewFrame);
}

} // namespace lq

// The grammar screen's controls, area by area, in the order they stack.
#include "grammar/Gramdata.h"
#include "practice/Panels.h"

namespace lq {

namespace {
// Shared by the question in Label1 and the correction in Label17, so both sentences look alike in
// boxes of the same size.
const Font kSentenceFont{"Times New Roman", 19};
} // namespace

TGrammarSect::TGrammarSect()
    : Timer1(this, 0, true, [this] { Timer1Timer(); }), MediaPlayer1("TGrammarSect") {
  setObjectName("GrammarSect");
  setWindowTitle("Grammar and Reading Test");
  SetPracticePage(this);
  BuildQuestionArea();
  BuildAnswerButtons();
  BuildSummaryRows();
  AddPracticeButton(this, LQ_NAMED(Button1), this, {260, 436, 120, 34}, "Finished");
  AddPracticeButton(this, LQ_NAMED(Button4), this, {260, 436, 120, 34}, "Main Menu");
  Button4->hide();
  BuildReview();
  BuildResults();
  // Under the clock.
  AddTimeWarning(this, TimeWarning, {468, 64, 160, 22});
  ConnectHandlers();
  OrderTabs();
}

void TGrammarSect::OrderTabs() {
  // In a summary: the sentence, its speaker, the error type, the
  // correction's speaker, "Results", "Main Menu". In the run the answers
  // and "Finished" follow the question as made.
  QWidget* order[] = {QuestionLine->SecondFace(), SpeedButton10, Label14, SpeedButton11, Button6, Button4};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

// Where the learner is and how long is left; the sentence and the arrows
// beside it.
void TGrammarSect::BuildQuestionArea() {
  AddQuestionNumber(this, {Label4, "Label4", {24, 22, 132, 26}}, {158, 22, 34, 26}, Edit4);

  AddClockPanel(this, {{474, 10, 146, 52}, {10, 5, 42, 42}, {60, 11, 34, 30}, true}, {Panel1, Image1, Edit1, Edit2});
  // Surrounds the clock panel with 2 units to spare on each side: the panel starts at 474, 10 and
  // is 146 by 52, this starts at 472, 8 and is 150 by 56.
  TimeLine = new SpokenLine(this, this, {472, 8, 150, 56}, "TimeLine");

  // Not meant to be seen: it gets an empty rectangle and is disabled and hidden. The menu's Launch
  // writes the number of questions into it as text.
  Add(LQ_NAMED(Edit3), this, {}, {});
  Edit3->setEnabled(false);
  Edit3->hide();

  Add(LQ_NAMED(Label18), this, {24, 60, 480, 24}, {"Arial", 18, true}, "SUMMARY OF QUESTIONS");
  Label18->setAlignment(Qt::AlignCenter);
  SetTextColor(Label18, kHighlightColor);
  Label18->hide();

  // Built before Label1 so that its fill lies under the sentence. Label1 keeps 16 units from the
  // box at the sides and 8 at top and bottom.
  Add(LQ_NAMED(Shape1), this, {24, 88, 480, 128}, {}, QColor(0x8f, 0xa9, 0xcc), QColor(0xf5, 0xf8, 0xfc));
  LeaveOutOfReading(Shape1);
  Add(LQ_NAMED(Label1), this, {40, 96, 448, 112}, kSentenceFont, "Label1");
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Reaches 4 units beyond Shape1 on each side, so it moves with that box if the box is moved.
  QuestionLine = new SpokenLine(this, this, {20, 84, 488, 136}, "QuestionLine");

  AddStepper(this,
             {{516, 100, 28, 104}, 18, "Label11", {550, 106, 78, 40}, "Label12", {550, 158, 78, 40}, "Next Question"},
             {SpinButton1, SpinButton1Up, SpinButton1Down, Label11, Label12});
}

// The answers: big buttons with their captions under them.
void TGrammarSect::BuildAnswerButtons() {
  Add(LQ_NAMED(SpeedButton1), this, {66, 246, 116, 96}, {}, ":/assets/check.svg", 58);
  Add(LQ_NAMED(SpeedButton2), this, {206, 246, 116, 96}, {}, ":/assets/cross.svg", 58);
  Add(LQ_NAMED(SpeedButton3), this, {346, 246, 116, 96}, {}, ":/assets/uncertain.svg", 58);
  // Lies exactly on SpeedButton2. It goes to the AnswerGroup constructor instead of being added
  // with the three answers, and has no caption, so it is no choice for the learner.
  Add(LQ_NAMED(SpeedButton4), this, {206, 246, 116, 96}, {}, ":/assets/uncertain.svg", 58);
  const Font caption{"Arial", 15, true};
  Add(LQ_NAMED(Label2), this, {66, 346, 116, 22}, caption, "Correct");
  Add(LQ_NAMED(Label3), this, {206, 346, 116, 22}, caption, "Incorrect");
  Add(LQ_NAMED(Label5), this, {346, 346, 116, 22}, caption, "Uncertain");
  SetTextColor(Label2, QColor(0x1e, 0x7a, 0x2a));
  SetTextColor(Label3, QColor(0xb3, 0x22, 0x1b));
  SetTextColor(Label5, QColor(0x1f, 0x56, 0xc8));
  for (Label* l : {Label2, Label3, Label5})
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  AnswerGroup = new HiddenMemberGroup(this, SpeedButton4);
  for (SpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) {
    AnswerGroup->Add(b);
    b->setFocusPolicy(Qt::StrongFocus); // the keys answer from anywhere; Tab and Space too
  }
  // The pictures are named by the captions under them.
  const std::pair<SpeedButton*, Label*> captioned[] = {{SpeedButton1, Label2}, {SpeedButton2, Label3},
                                                       {SpeedButton3, Label5}};
  // The names come from the captions' own text, so the two cannot drift apart; this has to run
  // after the captions are built. Each caption then counts as part of its button and is not a
  // separate item to a reader.
  for (const auto& [button, caption] : captioned) {
    button->setAccessibleName(caption->text());
    ReadAsPartOf(caption, button);
  }
}

// The rows of a summary take the place of the answer buttons.
void TGrammarSect::BuildSummaryRows() {
  Add(LQ_NAMED(Label15), this, {40, 228, 118, 28}, {}, "Your Answer:");
  // Three marks on one spot, with Label19 almost on it too: at most one of the four may be shown
  // for a question.
  Add(LQ_NAMED(SpeedButton5), this, {160, 228, 28, 28}, {}, ":/assets/check.svg", 22);
  Add(LQ_NAMED(SpeedButton6), this, {160, 228, 28, 28}, {}, ":/assets/cross.svg", 22);
  Add(LQ_NAMED(SpeedButton9), this, {160, 228, 28, 28}, {}, ":/assets/uncertain.svg", 22);
  Add(LQ_NAMED(Label19), this, {162, 228, 80, 28}, {"Arial", 15, false}, "No answer");
  Label19->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Add(LQ_NAMED(Label16), this, {244, 228, 130, 28}, {}, "Correct Answer:");
  // Two marks are enough here, since a sentence is either correct or incorrect; "Uncertain" exists
  // only as the learner's answer.
  Add(LQ_NAMED(SpeedButton7), this, {376, 228, 28, 28}, {}, ":/assets/check.svg", 22);
  Add(LQ_NAMED(SpeedButton8), this, {376, 228, 28, 28}, {}, ":/assets/cross.svg", 22);
  for (SpeedButton* b : {SpeedButton5, SpeedButton6, SpeedButton9, SpeedButton7, SpeedButton8}) {
    b->setAutoRaise(true);
    b->setAttribute(Qt::WA_TransparentForMouseEvents); // a mark, not a choice
  }
  // These marks have no captions to borrow from, so they get the words used under the answer
  // buttons.
  ReadAsPicture(SpeedButton5, "Correct");
  ReadAsPicture(SpeedButton6, "Incorrect");
  ReadAsPicture(SpeedButton9, "Uncertain");
  ReadAsPicture(SpeedButton7, "Correct");
  ReadAsPicture(SpeedButton8, "Incorrect");
  Add(LQ_NAMED(Label13), this, {40, 262, 214, 28}, {}, "The error in this sentence was:");
  Add(LQ_NAMED(Label14), this, {256, 262, 248, 28}, {"Arial", 15}, "Label14");
  Label14->setWordWrap(true);
  // Starts from the label's present font, so that family and size stay and only the slant changes.
  QFont italic = Label14->font();
  italic.setItalic(true);
  Label14->setFont(italic);
  SetTextColor(Label14, QColor(0x00, 0x3c, 0xd6));
  for (Label* l : std::initializer_list<Label*>{Label15, Label16, Label13, Label14})
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // The correction in green, so it never reads as the sentence asked.
  Add(LQ_NAMED(Shape2), this, {24, 296, 480, 128}, {}, QColor(0x8c, 0xc0, 0x94), QColor(0xf3, 0xfa, 0xf3));
  LeaveOutOfReading(Shape2);
  // The same inset as the question's: 16 units at the sides, 8 above and below.
  Add(LQ_NAMED(Label17), this, {40, 304, 448, 112}, kSentenceFont, "Label17");
  Label17->setWordWrap(true);
  Label17->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The rows overlap the answer buttons, so all of them start hidden. A control added to the rows
  // belongs in this list too.
  SetShown({Label15, SpeedButton5, SpeedButton6, SpeedButton9, Label19, Label16, SpeedButton7, SpeedButton8, Label13, Label14, Shape2, Label17}, false);
}

// The summaries' additions: the place above the arrows, a speaker right of
// each box, "Results" left of "Main Menu".
void TGrammarSect::BuildReview() {
  Add(LQ_NAMED(Label20), this, {516, 66, 112, 28}, {"Arial", 15, true}, "");
  Label20->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetTextColor(Label20, kHighlightColor);
  Label20->hide();
  AddListenButton(this, LQ_NAMED(SpeedButton10), {514, 212, 32, 32}, "the sentence");
  AddListenButton(this, LQ_NAMED(SpeedButton11), {514, 296, 32, 32}, "the correction");
  AddResultsButton(this, LQ_NAMED(Button6), {120, 436, 120, 34});
  // The clock's place, empty in a summary.
  Add(LQ_NAMED(ListenNotice), this, {452, 8, 176, 56}, {"Arial", 13, true});
  ListenNotice->setWordWrap(true);
  ListenNotice->setAlignment(Qt::AlignCenter);
  SetTextColor(ListenNotice, QColor(0xb3, 0x22, 0x1b));
}

// The results panel covers everything above the bottom button.
void TGrammarSect::BuildResults() {
  // The panel runs from 8 to 428, so the button row at 436 stays in reach below it.
  AddResultsPanel(this,
                  {{12, 8, 616, 420}, 18, 82, 46, "Label10", {"Label6", "Label7", "Label8"}, "Label9",
                   "To view any errors choose the \"VIEW ERRORS\" button.  To view all the questions and answers, "
                   "choose the \"ALL QUESTIONS\" button.",
                   {138, 232, 340, 170}, {180, 262, 240, 112}, "Image7", {138, 226, 340, 180}, {0, 56, 616, 24}},
                  {Panel2, Label10, Label6, Label7, Label8, Edit5, Edit6, Edit7, Image2, Label9, Image7, TimeUp,
                   ResultsLine});
  // Placed from the corner of Panel2, its parent, not of the screen. The three buttons step down
  // by 46: 38 high with a gap of 8.
  AddPracticeButton(this, LQ_NAMED(Button2), Panel2, {428, 80, 148, 38}, "Main Menu");
  AddPracticeButton(this, LQ_NAMED(Button5), Panel2, {428, 126, 148, 38}, "All Questions");
  AddPracticeButton(this, LQ_NAMED(Button3), Panel2, {428, 172, 148, 38}, "View Errors");
  Button3->hide();
  // In the panel's bottom right corner, right of the notepad: nothing moves for it.
  AddPracticeButton(this, LQ_NAMED(ProgressButton), Panel2, {484, 370, 120, 38}, "My Progress");
}

} // namespace lq

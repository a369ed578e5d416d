/*
 * Runs the grammar practice screen, where the learner judges sentences as correct, incorrect or
 * uncertain against the clock. run_ holds the questions, answers, clock and review state; the
 * methods here pass clicks on to it, put its state on the screen and look sentences up in Tables.
 * FormActivate opens the bank, draws the questions and starts the run; ShowResults puts up the
 * score, from which Button3Click opens the summary of errors and Button5Click that of all
 * questions. The bank must stay open as long as questions, judgements or summaries are read from
 * it. Question and error lists are read from index 1.
 */
#include "grammar/Gramdata.h"

#include "grammar/Helpform.h"
#include "platform/Random.h"
#include "practice/Draws.h"
#include "practice/Keys.h"
#include "practice/Panels.h"
#include "practice/Return.h"

#include <QTimer>

namespace lq {

// A key bound to a button acts through that button, while L, R and T carry their own action.
void TGrammarSect::ConnectHandlers() {
  On(SpeedButton1, &QAbstractButton::clicked, [this] { SpeedButton1Click(); });
  On(SpeedButton2, &QAbstractButton::clicked, [this] { SpeedButton2Click(); });
  On(SpeedButton3, &QAbstractButton::clicked, [this] { SpeedButton3Click(); });
  On(Button1, &QPushButton::clicked, [this] { Button1Click(); });
  On(SpinButton1Down, &QAbstractButton::clicked, [this] { SpinButton1DownClick(); });
  On(SpinButton1Up, &QAbstractButton::clicked, [this] { SpinButton1UpClick(); });
  On(Button3, &QPushButton::clicked, [this] { Button3Click(); });
  On(Button5, &QPushButton::clicked, [this] { Button5Click(); });
  On(Label14, &ErrorTypeLink::clicked, [this] { Label14Click(); });
  On(Button2, &QPushButton::clicked, [this] { Button2Click(); });
  On(Button4, &QPushButton::clicked, [this] { Button4Click(); });
  On(Button6, &QPushButton::clicked, [this] { Button6Click(); });
  On(ProgressButton, &QPushButton::clicked, [this] { ProgressButtonClick(); });
  On(SpeedButton10, &QAbstractButton::clicked, [this] { SpeedButton10Click(); });
  On(SpeedButton11, &QAbstractButton::clicked, [this] { SpeedButton11Click(); });
  // The keys answer as the buttons they name do. In a summary L reads the
  // sentence and R the correction, or say why they cannot.
  BindPracticeKeys(this, {{Qt::Key_C, SpeedButton1}, {Qt::Key_1, SpeedButton1}, {Qt::Key_I, SpeedButton2},
                          {Qt::Key_2, SpeedButton2}, {Qt::Key_U, SpeedButton3}, {Qt::Key_3, SpeedButton3},
                          {Qt::Key_Question, SpeedButton3}, {Qt::Key_Up, SpinButton1Up},
                          {Qt::Key_Down, SpinButton1Down},
                          {Qt::Key_L, nullptr, [this] { Dispatch([this] { ListenKey(Label1); }); }},
                          {Qt::Key_R, nullptr, [this] { Dispatch([this] { ListenKey(Label17); }); }},
                          {Qt::Key_T, nullptr, [this] {
                             // The clock is read when T is pressed, not when the key is bound,
                             // because the lambda holds the screen and not the numbers.
                             SayTimeLeft({TimeLine, Panel1, Panel2, ResultsLine, ListenNotice}, run_.MinutesLeft, run_.SecondsLeft,
                                         run_.TimedOut);
                           }}});
  TimeLine->SetOnTab([this] { return TimeLeftNow(Panel1, run_.MinutesLeft, run_.SecondsLeft); });
}

namespace {
// An answer as it is said.
QString AnswerInWords(const QString& code) {
  if (code == kTrue)
    return QStringLiteral("Correct");
  if (code == kFalse)
    return QStringLiteral("Incorrect");
  if (code == kMaybe)
    return QStringLiteral("Uncertain");
  // Whatever matches none of the three codes counts as not answered.
  return QStringLiteral("No answer");
}
} // namespace

// The order matters: Reset clears the last run, Begin takes the settings, the bank opens, the
// questions are drawn from its keys, and Start comes last, when there is a question to show.
void TGrammarSect::FormActivate() {
  run_.Reset();
  SetShown({SpinButton1, Label11, Label12, Label18}, false);
  // A test's section says which it is, as the vocabulary screen does.
  if (!run_.Heading().isEmpty()) {
    Label18->setText(run_.Heading());
    Label18->show();
  }
  // Bad numbers, or a bank that did not open before the screen showed, end
  // in the error box and a new menu: without them the screen would have no
  // way out.
  const bool ready = SetUpOrReturn(this, run_.WayBack(), [this] {
    // Begin and OpenTables share one guarded call, so a failure in either leads the same way back
    // and the draw below never meets a closed bank.
    run_.Begin(practice::ReadRunSettings(Edit1, Edit2, Edit3));
    OpenTables();
  });
  if (!ready)
    return;
  Randomize();
  // A run over earlier mistakes draws from that set alone. Any other run draws from the whole bank
  // and passes on Asked(), which a test section sets so that no question comes twice.
  if (run_.Settings.mistakes)
    practice::DrawSentencesFrom(run_.QuestionNumbers, run_.NumQuestions, Tables.QuestionKeys(),
                                *run_.Settings.mistakes);
  else
    practice::DrawSentences(run_.QuestionNumbers, run_.NumQuestions, Tables.QuestionKeys(), run_.Asked());
  run_.Start();
}

void TGrammarSect::OpenTables() { Tables.OpenSentenceBank(); }

void TGrammarSect::ShowPosition(int position) {
  // Positions count from 1, as the learner sees them: position 1 reads QuestionNumbers[1].
  // CurrentKey must follow the sentence on show.
  run_.CurrentKey = run_.QuestionNumbers[size_t(position)];
  Label1->setText(Tables.FetchSentence(run_.CurrentKey));
  Edit4->setText(QString::number(position));
  // Otherwise the button pressed for the question before would still look pressed.
  AnswerGroup->Reset();
}

void TGrammarSect::ReadPosition(int position, bool answerOnly) {
  // A learner on the answer button hears it selected; the question again
  // only from elsewhere.
  QStringList parts{QString("Question %1 of %2: %3").arg(position).arg(run_.NumQuestions).arg(Label1->text())};
  // When answers are being changed, the one already given is read along with the question, as in
  // "Your answer: Uncertain."
  if (run_.ChangePhase)
    parts << "Your answer: " + AnswerInWords(run_.Answers[size_t(position)]);
  // Rename changes the line without speaking it, and Say speaks it at once. Speaking here would
  // talk over the answer button that the learner has just heard.
  const QWidget* focused = focusWidget();
  if (answerOnly && (focused == SpeedButton1 || focused == SpeedButton2))
    QuestionLine->Rename(Sentences(parts)); // said again when Tab comes back
  else
    QuestionLine->Say(Sentences(parts));
}

// Shows a stored answer on the buttons. A code that is none of the three clears the group, so an
// unanswered question shows no button pressed.
void TGrammarSect::SetDownAnswer(const QString& code) {
  if (code == kTrue)
    SpeedButton1->setChecked(true);
  else if (code == kFalse)
    SpeedButton2->setChecked(true);
  else if (code == kMaybe)
    SpeedButton3->setChecked(true);
  else
    AnswerGroup->Reset();
}

void TGrammarSect::SpeedButton1Click() { run_.Answer(kTrue); }
void TGrammarSect::SpeedButton2Click() { run_.Answer(kFalse); }
void TGrammarSect::SpeedButton3Click() { run_.Answer(kMaybe); }

void TGrammarSect::EndofFile() { run_.EndofFile(); }

// The label's text goes with the button, or it would go on offering an answer that cannot be
// given.
void TGrammarSect::HideUncertain() {
  SpeedButton3->hide();
  Label5->setText(QString());
}

void TGrammarSect::ShowStepper() { SetShown({SpinButton1, Label11, Label12}, true); }

void TGrammarSect::Timer1Timer() { run_.Tick(); }

void TGrammarSect::ShowClock(int minutes, int seconds) { ShowTimeLeft(Edit1, Edit2, minutes, seconds); }

void TGrammarSect::WarnTimeLeft(int secondsLeft) { TimeWarning->Show(lq::TimeWarning(secondsLeft)); }

void TGrammarSect::Button1Click() { run_.Finish(); }

// On a correct sentence the answer Correct gives true == true, which is right, and Incorrect gives
// false == true, which is wrong. Uncertain or no answer takes the opposite of the truth, so the
// two can never match.
practice::RunScreen::Judgement TGrammarSect::Judge(int position) {
  const QString key = run_.QuestionNumbers[size_t(position)];
  // IsCorrect speaks of the sentence last sought, so the seek must come first.
  Tables.SeekSentence(key);
  const bool correct = Tables.IsCorrect();
  const QString& answer = run_.Answers[size_t(position)];
  // Uncertain or unanswered is always wrong.
  const bool judgement = answer == kTrue ? true : answer == kFalse ? false : !correct;
  return {judgement == correct, key, QString()};
}

// Gathers one answer for the journal. Like Judge it moves the bank to the question's sentence, so
// a caller must not count on the bank's place afterwards.
JournalAnswer TGrammarSect::Describe(int position) {
  JournalAnswer a;
  a.bankKey = run_.QuestionNumbers[size_t(position)];
  Tables.SeekSentence(a.bankKey);
  a.question = Tables.Sentence();
  const QString& answer = run_.Answers[size_t(position)];
  a.given = answer == kTrue ? "Correct" : answer == kFalse ? "Incorrect" : answer == kMaybe ? "Uncertain" : "";
  const bool correct = Tables.IsCorrect();
  a.rightAnswer = correct ? "Correct" : "Incorrect";
  // A correct sentence has no error to name, so its error type stays unset.
  if (!correct)
    a.errorType = Tables.ErrorType();
  return a;
}

QString TGrammarSect::BankFile() const { return Tables.SentenceFile(); }

// An interval of 0 stops the clock. Listen reads the same value to tell whether a question is
// being timed.
void TGrammarSect::FormClose() { Timer1.SetInterval(0); }

// The score comes from the counts in run_; the ending matters just for whether time ran out.
void TGrammarSect::ShowResults(practice::Ending ending) {
  ShowScore({Panel2, Panel1, Button1, Edit5, Edit6, Edit7, Label9, Image2, Image7, Button3, TimeUp, ResultsLine},
            run_.CorrectCount, run_.IncorrectCount, run_.NumQuestions, ending == practice::Ending::TimeOut);
  // A section of a test goes on with the test, never elsewhere.
  ProgressButton->setVisible(!run_.Asked());
  TimeLine->Hide(); // the clock is gone: Tab has no time to say
  TimeWarning->hide();
}

// Serves both summaries. `position` is the question's place in the run, while ReviewIndex is the
// place in the summary: if questions 4 and 9 of 20 were wrong, the second error shows position 9
// but counts as 2 of 2. ReviewIndex and the Viewing flags must be set before the call.
void TGrammarSect::ShowSummaryQuestion(const QString& key, int position, bool reportMissingLink) {
  run_.CurrentKey = key;
  Label1->setText(Tables.FetchSentence(key));
  // Both summaries say which question of the run it was.
  Edit4->setText(QString::number(position));
  Label20->setText(ReviewPlace(run_.ReviewIndex, run_.ViewingErrors ? run_.IncorrectCount : run_.NumQuestions));
  QStringList reading;
  if (run_.ViewingErrors)
    reading << Label20->text(); // which error of how many, as shown above the arrows
  reading << QString("Question %1 of %2: %3").arg(position).arg(run_.NumQuestions).arg(Label1->text());
  const QString& answer = run_.Answers[size_t(position)];
  reading << "Your answer: " + AnswerInWords(answer);
  // The sentence itself is correct here, so there is no correction to show and the parts for it
  // are hidden.
  if (Tables.CorrectText() == kTrue) {
    SpeedButton7->show();
    SpeedButton8->hide();
    SetShown({Label17, Shape2, Label13, Label14}, false);
    reading << "Correct answer: Correct";
  } else {
    SpeedButton7->hide();
    SpeedButton8->show();
    // The link is followed from the sentence fetched above, so no other sentence may be fetched in
    // between.
    const GrammarBank::Correction link = Tables.FollowLink();
    // Just the opening of the error summary asks for this message; stepping through entries does
    // not, so the box does not come up again at each step.
    if (reportMissingLink && !link.found)
      ShowMessage("Record Not Found");
    Label17->setText(link.sentence);
    Label17->show();
    Shape2->show();
    Label14->setText(link.errorType);
    Label14->show();
    Label13->show();
    reading << "Correct answer: Incorrect" << "Error type: " + link.errorType << "Correction: " + link.sentence;
  }
  // This comes after Label17 is shown or hidden above, since it depends on it. isVisibleTo asks
  // whether the label would show with the screen, so it holds even while the screen itself is
  // hidden.
  SpeedButton11->setVisible(voice_ && Label17->isVisibleTo(this));
  // What the learner really gave, whichever summary is open.
  SpeedButton5->setVisible(answer == kTrue);
  SpeedButton6->setVisible(answer == kFalse);
  SpeedButton9->setVisible(answer == kMaybe);
  // Shown when none of the three answer marks above is, so one of the four marks always stands.
  Label19->setVisible(answer != kTrue && answer != kFalse && answer != kMaybe);
  // Spoken last, in one piece, once the answer, the error type and the correction are known.
  QuestionLine->Say(Sentences(reading));
}

// Both summaries call this. The look for a voice is queued with the screen as its context, so it
// is dropped if the screen is destroyed first.
void TGrammarSect::ShowReviewControls() {
  SetShown({Button6, Label20, Label4, Edit4}, true);
  // Looking for a voice loads the speech libraries: once the summary is up.
  QTimer::singleShot(0, this, [this] { Dispatch([this] { ShowVoice(); }); });
}

// By the time this runs the learner may have left the summary. Button6Click has then cleared both
// flags, and the listening buttons must stay hidden.
void TGrammarSect::ShowVoice() {
  if (!run_.ViewingErrors && !run_.ViewingAll)
    return;
  voice_ = FindVoice(Speech1, ListenNotice);
  SpeedButton10->setVisible(voice_);
  // The first question was put up before voice_ was known, so the second button's test from
  // ShowSummaryQuestion is made again here.
  SpeedButton11->setVisible(voice_ && Label17->isVisibleTo(this));
}

void TGrammarSect::Listen(const QString& text) {
  if (Timer1.Interval() != 0)
    return; // a timed question is never read aloud
  ListenOrTell(Speech1, text, ListenNotice);
}

// L and R work without their buttons, so the conditions that hide the buttons are checked again
// here.
void TGrammarSect::ListenKey(const QLabel* line) {
  // In a summary only, and of a line it shows.
  if ((run_.ViewingErrors || run_.ViewingAll) && line->isVisible())
    Listen(line->text());
}

void TGrammarSect::SpeedButton10Click() { Listen(Label1->text()); }
void TGrammarSect::SpeedButton11Click() { Listen(Label17->text()); }

// Goes back from a summary to the results. Speech stops first, or it would read on over them.
void TGrammarSect::Button6Click() {
  Speech1.Stop();
  SetShown({Button4, Button6, Label20, SpeedButton10, SpeedButton11, ListenNotice, Label18, Label13, Label14, Label15, Label16,
            SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton9, Label19, Shape2, Label17,
            SpinButton1, Label11, Label12},
           false);
  Panel2->show();
  // Both flags must be cleared: Button5Click sets ViewingAll alone, and a ViewingErrors left over
  // would make its summary count the errors and not the questions.
  run_.ViewingErrors = false;
  run_.ViewingAll = false;
}

// Opens the summary of errors at its first entry. It reads ErrorKeys[1], so the run must have at
// least one wrong answer.
void TGrammarSect::Button3Click() {
  MediaPlayer1.StopCue();
  SetShown({SpeedButton1, SpeedButton2, SpeedButton3, Label5, Label3, Label2, Label17, Panel2}, false);
  ShowReviewControls();
  SetShown({Button4, Label13, Label15, Label16}, true);
  Label18->setText("SUMMARY OF ERRORS");
  Label18->show();
  Shape2->hide();
  // With a single error there is nowhere to step, so the arrows stay hidden.
  const bool arrows = run_.IncorrectCount > 1;
  SetShown({SpinButton1, Label11, Label12}, arrows);
  // Index and flag are set before the call below, which takes the place and the total from them.
  // The last argument asks for a message if the correction is not found.
  run_.ReviewIndex = 1;
  run_.ViewingErrors = true;
  ShowSummaryQuestion(run_.ErrorKeys[1], run_.ErrorPositions[1], true);
}

// Opens the summary of all questions at the first. It relies on ViewingErrors being false, as
// Button6Click leaves it.
void TGrammarSect::Button5Click() {
  MediaPlayer1.StopCue();
  SetShown({SpeedButton1, SpeedButton2, SpeedButton3}, false);
  Label4->show();
  SetShown({Label5, Label3, Label2, Label17}, false);
  Edit4->show();
  Panel2->hide();
  ShowReviewControls();
  SetShown({Button4, Label13, Label15, Label16}, true);
  Label18->setText("SUMMARY OF QUESTIONS");
  Label18->show();
  Shape2->hide();
  // Unlike the summary of errors, this one shows the arrows whatever the count.
  SetShown({SpinButton1, Label11, Label12}, true);
  run_.ReviewIndex = 1;
  Edit4->setText("1");
  run_.ViewingAll = true;
  ShowSummaryQuestion(run_.QuestionNumbers[1], 1, false);
}

// Down steps with true and Up with false; run_ does the moving, so it knows which summary is open.
void TGrammarSect::SpinButton1DownClick() { run_.Step(true); }
void TGrammarSect::SpinButton1UpClick() { run_.Step(false); }

// `entry` counts errors, not questions: the two error lists run side by side, giving the entry's
// sentence and its place in the run.
void TGrammarSect::ShowErrorEntry(int entry) {
  ShowSummaryQuestion(run_.ErrorKeys[size_t(entry)], run_.ErrorPositions[size_t(entry)], false);
}

// Here the place in the summary is the place in the run, so one number serves for both.
void TGrammarSect::ShowSummaryEntry(int position) {
  ShowSummaryQuestion(run_.QuestionNumbers[size_t(position)], position, false);
}

void TGrammarSect::Label14Click() {
  auto* help = new THelp;
  try {
    // The label's text is the key for the look-up, so the label must hold the error type just as
    // the bank gave it.
    const GrammarBank::ErrorTypeHelp text = Tables.LookUpErrorType(Label14->text());
    help->Label1->setText(text.explanation);
    help->Label2->setText(text.more);
  } catch (...) {
    help->Release(); // never shown: it must not outlive the failure
    // Passed on after the clean-up, so the caller still learns of the failure.
    throw;
  }
  help->setWindowTitle(Label14->text());
  help->ShowModal();
}

// Leaves from the results. In a test the screen is kept for its review though the bank closes
// here, so TTestReport::ReviewClick has to open the bank again.
void TGrammarSect::Button2Click() {
  MediaPlayer1.StopCue();
  Tables.CloseSentenceBank();
  BackToMenu(this, run_.WayBack());
}

// Leaves from a summary. The bank closes before the way back is taken, as in Button2Click.
void TGrammarSect::Button4Click() {
  Button4->setCursor(Qt::WaitCursor);
  Tables.CloseSentenceBank();
  BackToMenu(this, run_.WayBack());
}

void TGrammarSect::ProgressButtonClick() {
  MediaPlayer1.StopCue();
  // The bank stays open: My Progress may lead back to the results, whose
  // summaries read it. It closes with the screen.
  ToProgress(this);
}

} // namespace lq

#include "grammar/Gramdata.h"

#include "grammar/Helpform.h"
#include "platform/Convert.h"
#include "platform/Random.h"
#include "practice/Allans.h"
#include "practice/Keys.h"
#include "practice/Maybe.h"
#include "practice/Panels.h"
#include "practice/Return.h"

namespace lq {

namespace {
// The run, one for the whole program: only one grammar screen exists at a
// time. Tables are counted from 1.
qint16 NumQuestions = 0;
qint16 MinutesLeft = 0;
qint16 SecondsLeft = 0;
PerPosition<QString> QuestionNumbers;
PerPosition<QString> Answers;
PerPosition<QString> ErrorNumbers;
// The position of each entry of ErrorNumbers, so a summary can show what the
// learner really answered there.
PerPosition<qint16> ErrorPositions;
QString CurrentKey;
qint16 CurrentQuestion = 1;
qint16 ReviewIndex = 0;
qint16 CorrectCount = 0;
qint16 IncorrectCount = 0;
qint16 ErrorCount = 0;
bool LastAnswered = false;
bool MaybeFound = false;
bool MaybeNoticeDue = true;
bool ChangePhase = false;
bool ViewingErrors = false;
bool ViewingAll = false;

} // namespace

GrammarRunView GrammarRun() {
  return {NumQuestions,    MinutesLeft,    SecondsLeft,  CurrentQuestion, ReviewIndex,    CorrectCount,
          IncorrectCount,  ErrorCount,     QuestionNumbers, Answers,      ErrorNumbers,   ErrorPositions,
          CurrentKey,      LastAnswered,   MaybeNoticeDue,  ChangePhase,  ViewingErrors,  ViewingAll};
}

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
  // The keys answer as the buttons they name do.
  BindPracticeKeys(this, {{Qt::Key_C, SpeedButton1}, {Qt::Key_1, SpeedButton1}, {Qt::Key_I, SpeedButton2},
                          {Qt::Key_2, SpeedButton2}, {Qt::Key_U, SpeedButton3}, {Qt::Key_3, SpeedButton3},
                          {Qt::Key_Question, SpeedButton3}, {Qt::Key_Up, SpinButton1Up},
                          {Qt::Key_Down, SpinButton1Down}});
}

void TGrammarSect::keyPressEvent(QKeyEvent* e) {
  if (!IgnoreReturn(e))
    Form::keyPressEvent(e);
}

void TGrammarSect::FormActivate() {
  CorrectCount = 0;
  IncorrectCount = 0;
  ErrorCount = 0;
  CurrentQuestion = 1;
  QuestionNumbers.fill(kNoAnswer);
  ErrorNumbers.fill(kNoAnswer);
  Answers.fill(kNoAnswer);
  ErrorPositions.fill(0);
  LastAnswered = false;
  MaybeNoticeDue = true;
  ChangePhase = false;
  ViewingErrors = false;
  ViewingAll = false;
  for (QWidget* w : std::initializer_list<QWidget*>{SpinButton1, Label11, Label12, Label18})
    w->hide();
  // Bad numbers or a bank that does not open end in the error box and a new
  // menu: without them the screen would have no way out.
  const bool ready = SetUpOrReturn(this, [this] {
    const QString minutes = Edit1->text(), seconds = Edit2->text(), count = Edit3->text();
    MinutesLeft = StrToInt16(minutes);
    SecondsLeft = StrToInt16(seconds);
    NumQuestions = StrToInt16(count);
    if (NumQuestions < 1 || NumQuestions > kMaxQuestions)
      throw ConvertError(QString("'%1' is not a number of questions from 1 to 50").arg(count).toStdString());
    Tables.OpenSentenceBank();
  });
  if (!ready)
    return;
  Randomize();
  Draw draw;
  for (int i = 1; i <= NumQuestions; ++i)
    QuestionNumbers[size_t(i)] = QString::number(draw.Next(640));
  ShowQuestion(1);
  Timer1.SetInterval(1000);
}

void TGrammarSect::ShowQuestion(int position) {
  CurrentKey = QuestionNumbers[size_t(position)];
  Label1->setText(Tables.FetchSentence(CurrentKey));
  Edit4->setText(QString::number(position));
  AnswerGroup->Reset();
}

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

void TGrammarSect::SpeedButton1Click() { Answer(kTrue); }
void TGrammarSect::SpeedButton2Click() { Answer(kFalse); }
void TGrammarSect::SpeedButton3Click() { Answer(kMaybe); }

void TGrammarSect::Answer(const QString& code) {
  const bool tickOrCross = code != kMaybe;
  Answers[size_t(CurrentQuestion)] = code;
  if (tickOrCross && ChangePhase && LastAnswered)
    ChangeAnswers();
  if (CurrentQuestion == NumQuestions)
    LastAnswered = true;
  if (LastAnswered && (!tickOrCross || !ChangePhase))
    EndofFile();
  if (CurrentQuestion < NumQuestions && !LastAnswered) {
    ++CurrentQuestion;
    ShowQuestion(CurrentQuestion);
  }
}

void TGrammarSect::ChangeAnswers() {}

void TGrammarSect::EndofFile() {
  SpeedButton3->hide();
  Label5->setText(QString());
  CurrentQuestion = 1;
  MaybeFound = false;
  while (!MaybeFound) {
    CurrentQuestion = qint16(FindMaybe(Answers, CurrentQuestion, NumQuestions));
    if (CurrentQuestion <= NumQuestions) {
      if (MaybeNoticeDue)
        (new TMaybeform)->ShowModal();
      MaybeNoticeDue = false;
      ShowQuestion(CurrentQuestion);
      MaybeFound = true;
    } else {
      MediaPlayer1.PlayCue("check.wav");
      (new TAllAnsform)->ShowModal();
      MediaPlayer1.StopCue();
      for (QWidget* w : std::initializer_list<QWidget*>{SpinButton1, Label11, Label12})
        w->show();
      ChangePhase = true;
      MaybeFound = true;
      CurrentQuestion = 1;
      ShowQuestion(1);
      SetDownAnswer(Answers[1] == kTrue ? kTrue : kFalse);
    }
  }
}

void TGrammarSect::Timer1Timer() {
  if (TakeOneSecond(MinutesLeft, SecondsLeft)) {
    Timer1.SetInterval(0);
    Score();
    MediaPlayer1.PlayCue("notime.wav");
    ShowResults();
  }
  Edit1->setText(QString::number(MinutesLeft));
  Edit2->setText(QString::number(SecondsLeft));
}

void TGrammarSect::Button1Click() {
  ChangePhase = true;
  Timer1.SetInterval(0);
  Score();
  MediaPlayer1.PlayCue("earlyfin.wav");
  ShowResults();
}

void TGrammarSect::Score() {
  Tally tally;
  ErrorCount = 0;
  for (ReviewIndex = 1; ReviewIndex <= NumQuestions; ++ReviewIndex) {
    CurrentKey = QuestionNumbers[size_t(ReviewIndex)];
    Tables.SeekSentence(CurrentKey);
    const bool correct = Tables.IsCorrect();
    const QString& answer = Answers[size_t(ReviewIndex)];
    // Uncertain or unanswered is always wrong.
    const bool judgement = answer == kTrue ? true : answer == kFalse ? false : !correct;
    if (const int entry = tally.Count(judgement == correct)) {
      ErrorCount = qint16(entry);
      ErrorNumbers[size_t(entry)] = CurrentKey;
      ErrorPositions[size_t(entry)] = ReviewIndex;
    }
  }
  CorrectCount = tally.correct;
  IncorrectCount = tally.incorrect;
}

void TGrammarSect::FormClose() { Timer1.SetInterval(0); }

void TGrammarSect::ShowResults() {
  ShowScore({Panel2, Panel1, Button1, Edit5, Edit6, Edit7, Label9, Image2, Image7, Button3}, CorrectCount,
            IncorrectCount, NumQuestions);
}

void TGrammarSect::ShowSummaryQuestion(const QString& key, int position, bool numbered, bool reportMissingLink) {
  CurrentKey = key;
  Label1->setText(Tables.FetchSentence(CurrentKey));
  if (numbered)
    Edit4->setText(QString::number(position));
  if (Tables.CorrectText() == kTrue) {
    SpeedButton7->show();
    SpeedButton8->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label17, Shape2, Label13, Label14})
      w->hide();
  } else {
    SpeedButton7->hide();
    SpeedButton8->show();
    const GrammarBank::Correction link = Tables.FollowLink();
    if (reportMissingLink && !link.found)
      ShowMessage("Record Not Found");
    Label17->setText(link.sentence);
    Label17->show();
    Shape2->show();
    Label14->setText(link.errorType);
    Label14->show();
    Label13->show();
  }
  // What the learner really gave, whichever summary is open.
  const QString& answer = Answers[size_t(position)];
  SpeedButton5->setVisible(answer == kTrue);
  SpeedButton6->setVisible(answer == kFalse);
  SpeedButton9->setVisible(answer == kMaybe);
  Label19->setVisible(answer != kTrue && answer != kFalse && answer != kMaybe);
}

void TGrammarSect::Button3Click() {
  MediaPlayer1.StopCue();
  for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, SpeedButton3, Label4, Label5,
                                                    Label3, Label2, Label17, Edit4, Panel2})
    w->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{Button4, Label13, Label15, Label16})
    w->show();
  Label18->setText("SUMMARY OF ERRORS");
  Label18->show();
  Shape2->hide();
  const bool arrows = IncorrectCount > 1;
  for (QWidget* w : std::initializer_list<QWidget*>{SpinButton1, Label11, Label12})
    w->setVisible(arrows);
  ReviewIndex = 1;
  ShowSummaryQuestion(ErrorNumbers[1], ErrorPositions[1], false, true);
  ViewingErrors = true;
}

void TGrammarSect::Button5Click() {
  MediaPlayer1.StopCue();
  for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, SpeedButton3})
    w->hide();
  Label4->show();
  for (QWidget* w : std::initializer_list<QWidget*>{Label5, Label3, Label2, Label17})
    w->hide();
  Edit4->show();
  Panel2->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{Button4, Label13, Label15, Label16})
    w->show();
  Label18->setText("SUMMARY OF QUESTIONS");
  Label18->show();
  Shape2->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{SpinButton1, Label11, Label12})
    w->show();
  ReviewIndex = 1;
  Edit4->setText("1");
  ShowSummaryQuestion(QuestionNumbers[1], 1, true, false);
  ViewingAll = true;
}

void TGrammarSect::SpinButton1DownClick() { Step(true); }
void TGrammarSect::SpinButton1UpClick() { Step(false); }

void TGrammarSect::Step(bool forward) {
  auto step = [forward](int position, int count) {
    return qint16(forward ? NextPosition(position, count) : PreviousPosition(position, count));
  };
  if (ViewingErrors) {
    ReviewIndex = step(ReviewIndex, IncorrectCount);
    ShowSummaryQuestion(ErrorNumbers[size_t(ReviewIndex)], ErrorPositions[size_t(ReviewIndex)], false, false);
  } else if (ViewingAll) {
    ReviewIndex = step(ReviewIndex, NumQuestions);
    ShowSummaryQuestion(QuestionNumbers[size_t(ReviewIndex)], ReviewIndex, true, false);
  } else {
    CurrentQuestion = step(CurrentQuestion, NumQuestions);
    ShowQuestion(CurrentQuestion);
    SetDownAnswer(Answers[size_t(CurrentQuestion)]);
  }
}

void TGrammarSect::Label14Click() {
  auto* help = new THelp;
  try {
    const GrammarBank::ErrorTypeHelp text = Tables.LookUpErrorType(Label14->text());
    help->Label1->setText(text.explanation);
    help->Label2->setText(text.more);
  } catch (...) {
    help->Release(); // never shown: it must not outlive the failure
    throw;
  }
  help->setWindowTitle(Label14->text());
  help->ShowModal();
}

void TGrammarSect::Button2Click() {
  MediaPlayer1.StopCue();
  Tables.CloseSentenceBank();
  BackToMenu(this);
}

void TGrammarSect::Button4Click() {
  Button4->setCursor(Qt::WaitCursor);
  Tables.CloseSentenceBank();
  BackToMenu(this);
}

} // namespace lq

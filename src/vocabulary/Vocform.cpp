#include "vocabulary/Vocform.h"

#include "platform/Convert.h"
#include "platform/Random.h"
#include "practice/Allans.h"
#include "practice/Keys.h"
#include "practice/Maybe.h"
#include "practice/Panels.h"
#include "practice/Return.h"

namespace lq {

namespace {
// The run, one for the whole program: only one vocabulary screen exists at a
// time. Tables are counted from 1.
qint16 VocabNumQuestions = 0;
qint16 VocabMinutesLeft = 0;
qint16 VocabSecondsLeft = 0;
qint16 VocabCurrentQuestion = 1;
QString VocabCurrentKey;
PerPosition<std::array<qint16, 8>> VocabRecordKeys{};
PerPosition<QString> VocabAnswers;
QString VocabWordList;
bool VocabLastAnswered = false;
bool VocabMaybeFound = false;
bool VocabMaybeNoticeDue = true;
bool VocabChangePhase = false;
bool VocabViewingErrors = false;
qint16 VocabCorrectCount = 0;
qint16 VocabIncorrectCount = 0;
PerPosition<QString> VocabErrorKeys;
PerPosition<QString> VocabErrorChoices;
qint16 VocabReviewIndex = 0;

const QString kLetters = QStringLiteral("ABCDE");
constexpr int kQuestionColumn = 1;
constexpr int kNoAnswerColumn = 7;

// Columns 2 to 6 hold the choices A to E; any other code is scored through
// the no-answer key.
int ColumnOf(const QString& code) {
  const int letter = code.size() == 1 ? int(kLetters.indexOf(code)) : -1;
  return letter >= 0 ? letter + 2 : kNoAnswerColumn;
}

} // namespace

VocabRunView VocabRun() {
  return {VocabNumQuestions, VocabMinutesLeft,  VocabSecondsLeft,  VocabCurrentQuestion, VocabReviewIndex,
          VocabCorrectCount, VocabIncorrectCount, VocabRecordKeys, VocabAnswers,         VocabErrorKeys,
          VocabErrorChoices, VocabCurrentKey,   VocabWordList,     VocabLastAnswered,    VocabMaybeNoticeDue,
          VocabChangePhase,  VocabViewingErrors};
}

void TVocab::ConnectHandlers() {
  On(SpeedButton1, &QAbstractButton::clicked, [this] { SpeedButton1Click(); });
  On(SpeedButton2, &QAbstractButton::clicked, [this] { SpeedButton2Click(); });
  On(SpeedButton3, &QAbstractButton::clicked, [this] { SpeedButton3Click(); });
  On(SpeedButton4, &QAbstractButton::clicked, [this] { SpeedButton4Click(); });
  On(SpeedButton5, &QAbstractButton::clicked, [this] { SpeedButton5Click(); });
  On(SpeedButton6, &QAbstractButton::clicked, [this] { SpeedButton6Click(); });
  On(Button1, &QPushButton::clicked, [this] { Button1Click(); });
  On(SpinButton1Down, &QAbstractButton::clicked, [this] { SpinButton1DownClick(); });
  On(SpinButton1Up, &QAbstractButton::clicked, [this] { SpinButton1UpClick(); });
  On(Button3, &QPushButton::clicked, [this] { Button3Click(); });
  On(Button2, &QPushButton::clicked, [this] { Button2Click(); });
  On(Button4, &QPushButton::clicked, [this] { Button4Click(); });
  // The keys answer as the buttons they name do.
  BindPracticeKeys(this, {{Qt::Key_A, SpeedButton1}, {Qt::Key_1, SpeedButton1}, {Qt::Key_B, SpeedButton2},
                          {Qt::Key_2, SpeedButton2}, {Qt::Key_C, SpeedButton3}, {Qt::Key_3, SpeedButton3},
                          {Qt::Key_D, SpeedButton4}, {Qt::Key_4, SpeedButton4}, {Qt::Key_E, SpeedButton5},
                          {Qt::Key_5, SpeedButton5}, {Qt::Key_U, SpeedButton6}, {Qt::Key_6, SpeedButton6},
                          {Qt::Key_Question, SpeedButton6}, {Qt::Key_Up, SpinButton1Up},
                          {Qt::Key_Down, SpinButton1Down}});
}

void TVocab::keyPressEvent(QKeyEvent* e) {
  if (!IgnoreReturn(e))
    Form::keyPressEvent(e);
}

void TVocab::FormActivate() {
  // The menu names the list in the caption; a frameless screen shows it here.
  Label18->setText(windowTitle());
  for (auto& row : VocabRecordKeys)
    row.fill(0);
  VocabErrorKeys.fill(kNoAnswer);
  VocabAnswers.fill(kNoAnswer);
  VocabErrorChoices.fill(kNoAnswer);
  // Bad numbers or a list that does not open end in the error box and a new
  // menu: without them the screen would have no way out.
  const bool ready = SetUpOrReturn(this, [this] {
    const QString minutes = Edit1->text(), seconds = Edit2->text(), count = Edit3->text();
    VocabMinutesLeft = StrToInt16(minutes);
    VocabSecondsLeft = StrToInt16(seconds);
    VocabNumQuestions = StrToInt16(count);
    if (VocabNumQuestions < 1 || VocabNumQuestions > kMaxQuestions)
      throw ConvertError(QString("'%1' is not a number of questions from 1 to 50").arg(count).toStdString());
    VocabCurrentQuestion = 1;
    VocabLastAnswered = false;
    VocabMaybeNoticeDue = true;
    VocabChangePhase = false;
    VocabViewingErrors = false;
    VocabWordList = Edit8->text();
    Table1.Choose(VocabWordList);
    Table1.Open();
  });
  if (!ready)
    return;
  Randomize();
  // One last accepted number runs through both sweeps. The five choices of a
  // question are five different records, so no text is offered twice.
  const int n = Table1.N();
  Draw draw;
  for (int p = 1; p <= VocabNumQuestions; ++p) {
    auto& row = VocabRecordKeys[size_t(p)];
    for (int c = 2; c <= 6; ++c)
      row[size_t(c)] = qint16(draw.Next(n, [&row, c](int key) {
        return std::find(row.begin() + 2, row.begin() + c, key) == row.begin() + c;
      }));
    row[kNoAnswerColumn] = qint16(n);
  }
  for (int p = 1; p <= VocabNumQuestions; ++p) {
    auto& row = VocabRecordKeys[size_t(p)];
    const int c = draw.Next(7, [](int column) { return column >= 2; });
    row[kQuestionColumn] = row[size_t(c)];
  }
  ShowPosition(1);
  Edit4->setText("1");
  AnswerGroup->Reset();
  Timer1.SetInterval(1000);
}

void TVocab::ShowPosition(int position) {
  const auto& row = VocabRecordKeys[size_t(position)];
  VocabCurrentKey = QString::number(row[kQuestionColumn]);
  Table1.Lookup(VocabCurrentKey);
  Label1->setText(Table1.Word());
  Label* choices[] = {Label7, Label8, Label9, Label10, Label11};
  SpeedButton* letters[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5};
  for (int c = 2; c <= 6; ++c) {
    VocabCurrentKey = QString::number(row[size_t(c)]);
    Table1.Lookup(VocabCurrentKey);
    choices[c - 2]->setText(Table1.Answer());
    letters[c - 2]->setAccessibleName(letters[c - 2]->text() + ": " + Table1.Answer());
  }
}

void TVocab::SetDownAnswer(const QString& code) {
  SpeedButton* letters[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5};
  const int column = ColumnOf(code);
  if (column == kNoAnswerColumn)
    AnswerGroup->Reset();
  else
    letters[column - 2]->setChecked(true);
}

void TVocab::SpeedButton1Click() { Answer("A"); }
void TVocab::SpeedButton2Click() { Answer("B"); }
void TVocab::SpeedButton3Click() { Answer("C"); }
void TVocab::SpeedButton4Click() { Answer("D"); }
void TVocab::SpeedButton5Click() { Answer("E"); }
void TVocab::SpeedButton6Click() { Answer(kMaybe); }

void TVocab::Answer(const QString& code) {
  VocabAnswers[size_t(VocabCurrentQuestion)] = code;
  if (VocabChangePhase && VocabLastAnswered)
    ChangeAnswers();
  if (VocabCurrentQuestion == VocabNumQuestions)
    VocabLastAnswered = true;
  if (VocabLastAnswered && !VocabChangePhase)
    EndofFile();
  if (VocabCurrentQuestion < VocabNumQuestions && !VocabLastAnswered)
    ReadNextQues();
}

void TVocab::ChangeAnswers() {}

void TVocab::ReadNextQues() {
  ++VocabCurrentQuestion;
  Edit4->setText(QString::number(VocabCurrentQuestion));
  ShowPosition(VocabCurrentQuestion);
  AnswerGroup->Reset();
}

void TVocab::EndofFile() {
  SpeedButton6->hide();
  VocabCurrentQuestion = 1;
  VocabMaybeFound = false;
  while (!VocabMaybeFound) {
    VocabCurrentQuestion = qint16(FindMaybe(VocabAnswers, VocabCurrentQuestion, VocabNumQuestions));
    if (VocabCurrentQuestion <= VocabNumQuestions) {
      if (VocabMaybeNoticeDue)
        (new TMaybeform)->ShowModal();
      VocabMaybeNoticeDue = false;
      AnswerGroup->Reset();
      Edit4->setText(QString::number(VocabCurrentQuestion));
      ShowPosition(VocabCurrentQuestion);
      VocabMaybeFound = true;
    } else {
      MediaPlayer1.PlayCue("check.wav");
      (new TAllAnsform)->ShowModal();
      MediaPlayer1.StopCue();
      for (QWidget* w : std::initializer_list<QWidget*>{SpinButton1, Label3, Label4})
        w->show();
      VocabCurrentQuestion = 1;
      VocabChangePhase = true;
      VocabMaybeFound = true;
      Edit4->setText("1");
      ShowPosition(1);
      SetDownAnswer(VocabAnswers[1]);
    }
  }
}

void TVocab::Timer1Timer() {
  if (TakeOneSecond(VocabMinutesLeft, VocabSecondsLeft))
    RunEnding("notime.wav");
  Edit1->setText(QString::number(VocabMinutesLeft));
  Edit2->setText(QString::number(VocabSecondsLeft));
}

void TVocab::Button1Click() { RunEnding("earlyfin.wav"); }

void TVocab::FormClose() { Timer1.SetInterval(0); }

void TVocab::RunEnding(const QString& cue) {
  Timer1.SetInterval(0);
  Score();
  MediaPlayer1.PlayCue(cue);
  ShowScore({Panel2, Panel1, Button1, Edit5, Edit6, Edit7, Label14, Image2, Image3, Button3}, VocabCorrectCount,
            VocabIncorrectCount, VocabNumQuestions);
}

void TVocab::Score() {
  Tally tally;
  for (VocabReviewIndex = 1; VocabReviewIndex <= VocabNumQuestions; ++VocabReviewIndex) {
    const auto& row = VocabRecordKeys[size_t(VocabReviewIndex)];
    VocabCurrentKey = QString::number(row[size_t(ColumnOf(VocabAnswers[size_t(VocabReviewIndex)]))]);
    Table1.Lookup(VocabCurrentKey);
    const QString chosen = Table1.Answer();
    VocabCurrentKey = QString::number(row[kQuestionColumn]);
    Table1.Lookup(VocabCurrentKey);
    const QString correct = Table1.Answer();
    if (const int entry = tally.Count(chosen == correct)) {
      VocabErrorKeys[size_t(entry)] = VocabCurrentKey;
      VocabErrorChoices[size_t(entry)] = chosen.left(15);
    }
  }
  VocabCorrectCount = tally.correct;
  VocabIncorrectCount = tally.incorrect;
}

void TVocab::Button3Click() {
  MediaPlayer1.StopCue();
  for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                                    SpeedButton5, SpeedButton6, Label2, Edit4, Label8, Label11,
                                                    Panel2})
    w->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{Button4, Label15, Label16, Label17})
    w->show();
  const bool arrows = VocabIncorrectCount > 1;
  for (QWidget* w : std::initializer_list<QWidget*>{SpinButton1, Label3, Label4})
    w->setVisible(arrows);
  VocabReviewIndex = 1;
  ShowErrorEntry(1);
  VocabViewingErrors = true;
}

void TVocab::ShowErrorEntry(int entry) {
  VocabCurrentKey = VocabErrorKeys[size_t(entry)];
  Table1.Lookup(VocabCurrentKey);
  Label7->setText(Table1.Word());
  Label9->setText(Table1.Answer());
  Label10->setText(VocabErrorChoices[size_t(entry)]);
}

void TVocab::SpinButton1DownClick() { Step(true); }
void TVocab::SpinButton1UpClick() { Step(false); }

void TVocab::Step(bool forward) {
  auto step = [forward](int position, int count) {
    return qint16(forward ? NextPosition(position, count) : PreviousPosition(position, count));
  };
  if (VocabViewingErrors) {
    VocabReviewIndex = step(VocabReviewIndex, VocabIncorrectCount);
    ShowErrorEntry(VocabReviewIndex);
    for (QWidget* w : std::initializer_list<QWidget*>{Label15, Label16, Label17})
      w->show();
  } else {
    VocabCurrentQuestion = step(VocabCurrentQuestion, VocabNumQuestions);
    Edit4->setText(QString::number(VocabCurrentQuestion));
    ShowPosition(VocabCurrentQuestion);
    SetDownAnswer(VocabAnswers[size_t(VocabCurrentQuestion)]);
  }
}

void TVocab::Button2Click() {
  MediaPlayer1.StopCue();
  BackToMenu(this);
}

void TVocab::Button4Click() {
  Button4->setCursor(Qt::WaitCursor);
  BackToMenu(this);
}

} // namespace lq

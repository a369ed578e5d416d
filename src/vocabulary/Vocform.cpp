/*
 * Runs a vocabulary screen that offers five choices for a word, first as a scored run and then as
 * a review of the wrong answers. FormActivate reads the settings, opens the list and draws a row
 * of bank keys for each question into RecordKeys; the other methods turn those keys into text
 * through Table1. The table has one current row, so a Lookup changes what Word and Answer return
 * next. run_ keeps the answers, counts and phase, and many handlers only pass a click on to it.
 * The review reuses labels of the run, and ViewingErrors tells the two uses apart.
 */
#include "vocabulary/Vocform.h"

#include "platform/Random.h"
#include "practice/Draws.h"
#include "practice/Keys.h"
#include "practice/Panels.h"
#include "practice/Return.h"
#include "services/BankFolder.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace lq {

namespace {

// The order is shared by columns 2 to 6 of a row and by the arrays of buttons and labels below; a
// letter's place here is its index in all of them.
const QString kLetters = QStringLiteral("ABCDE");
constexpr int kQuestionColumn = 1;
constexpr int kNoAnswerColumn = 7;

// Columns 2 to 6 hold the choices A to E; any other code is scored through
// the no-answer key.
int ColumnOf(const QString& code) {
  // The size test matters: indexOf finds an empty string at 0, which would turn an unanswered
  // question into choice A. "C" is found at 2 and gives column 4; an empty code gives column 7.
  const int letter = code.size() == 1 ? int(kLetters.indexOf(code)) : -1;
  return letter >= 0 ? letter + 2 : kNoAnswerColumn;
}

} // namespace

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
  On(Button5, &QPushButton::clicked, [this] { Button5Click(); });
  On(ProgressButton, &QPushButton::clicked, [this] { ProgressButtonClick(); });
  On(SpeedButton8, &QAbstractButton::clicked, [this] { SpeedButton8Click(); });
  On(SpeedButton9, &QAbstractButton::clicked, [this] { SpeedButton9Click(); });
  On(SpeedButton10, &QAbstractButton::clicked, [this] { SpeedButton10Click(); });
  // The keys answer as the buttons they name do. In the review L reads the
  // word, R the correct answer and Y yours, or say why they cannot.
  BindPracticeKeys(this, {{Qt::Key_A, SpeedButton1}, {Qt::Key_1, SpeedButton1}, {Qt::Key_B, SpeedButton2},
                          {Qt::Key_2, SpeedButton2}, {Qt::Key_C, SpeedButton3}, {Qt::Key_3, SpeedButton3},
                          {Qt::Key_D, SpeedButton4}, {Qt::Key_4, SpeedButton4}, {Qt::Key_E, SpeedButton5},
                          {Qt::Key_5, SpeedButton5}, {Qt::Key_U, SpeedButton6}, {Qt::Key_6, SpeedButton6},
                          {Qt::Key_Question, SpeedButton6}, {Qt::Key_Up, SpinButton1Up},
                          {Qt::Key_Down, SpinButton1Down},
                          {Qt::Key_L, nullptr, [this] { Dispatch([this] { ListenKey(Label7->text()); }); }},
                          {Qt::Key_R, nullptr, [this] { Dispatch([this] { ListenKey(Label9->text()); }); }},
                          {Qt::Key_Y, nullptr, [this] { Dispatch([this] { ListenKey(chosenText_); }); }},
                          {Qt::Key_T, nullptr, [this] {
                             SayTimeLeft({TimeLine, Panel1, Panel2, ResultsLine, ListenNotice}, run_.MinutesLeft, run_.SecondsLeft,
                                         run_.TimedOut);
                           }}});
  TimeLine->SetOnTab([this] { return TimeLeftNow(Panel1, run_.MinutesLeft, run_.SecondsLeft); });
}

// The order is fixed: clear the last run, read the settings and open the list, draw the rows,
// start. The draw takes its keys from the open list, and Start must find RecordKeys filled. When
// the set-up fails, the method ends before both.
void TVocab::FormActivate() {
  // The menu names the list in the caption; a frameless screen shows it
  // here, and a test's section says which it is.
  Label18->setText(run_.Heading().isEmpty() ? windowTitle() : run_.Heading());
  for (auto& row : RecordKeys)
    row.fill(0);
  run_.Reset();
  // Bad numbers, or a list that did not open before the screen showed, end
  // in the error box and a new menu: without them the screen would have no
  // way out.
  const bool ready = SetUpOrReturn(this, run_.WayBack(), [this] {
    // Read before the clock runs, because ShowClock later uses Edit1 and Edit2 for the time left.
    run_.Begin(practice::ReadRunSettings(Edit1, Edit2, Edit3, Edit8));
    OpenTables();
  });
  if (!ready)
    return;
  Randomize();
  // The list decides which keys may stand beside a question's choices.
  const practice::ChoiceRule admits = [this](std::span<const qint16> chosen) { return Table1.Admits(chosen); };
  // Both draws fill the same columns (question, five choices, no answer), so nothing after this
  // depends on which one ran.
  if (run_.Settings.mistakes)
    practice::DrawWordRowsAround(RecordKeys, run_.QuestionNumbers, run_.NumQuestions, Table1.QuestionKeys(),
                                 Table1.NoAnswerKey(), *run_.Settings.mistakes, admits);
  else
    practice::DrawWordRows(RecordKeys, run_.QuestionNumbers, run_.NumQuestions, Table1.QuestionKeys(),
                           Table1.NoAnswerKey(), run_.Asked(), admits);
  run_.Start();
}

void TVocab::OpenTables() {
  if (Table1.Active())
    return; // the list is chosen only while it is closed
  Table1.Choose(Edit8->text());
  Table1.Open();
}

// Positions count from 1, as the question numbers read aloud do. The table is left on choice E and
// CurrentKey holds that choice's key, so a caller that wants the question's own row must look it
// up again.
void TVocab::ShowPosition(int position) {
  const auto& row = RecordKeys[size_t(position)];
  run_.CurrentKey = QString::number(row[kQuestionColumn]);
  Table1.Lookup(run_.CurrentKey);
  Label1->setText(Table1.Word());
  Label* choices[] = {Label7, Label8, Label9, Label10, Label11};
  SpeedButton* letters[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5};
  for (int c = 2; c <= 6; ++c) {
    run_.CurrentKey = QString::number(row[size_t(c)]);
    Table1.Lookup(run_.CurrentKey);
    choices[c - 2]->setText(Table1.Answer());
    // The letter's accessible name carries the choice, so that a screen reader on the button tells
    // what it stands for.
    letters[c - 2]->setAccessibleName(letters[c - 2]->text() + ": " + Table1.Answer());
  }
  Edit4->setText(QString::number(position));
  // The new question starts with no letter down; an answer given earlier is put back by
  // SetDownAnswer.
  AnswerGroup->Reset();
}

void TVocab::ReadPosition(int position, bool answerOnly) {
  SpeedButton* letters[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5};
  const Label* choices[] = {Label7, Label8, Label9, Label10, Label11};
  QStringList offered;
  for (int i = 0; i < 5; ++i)
    offered << letters[i]->text() + ' ' + choices[i]->text();
  QStringList parts{QString("Question %1 of %2").arg(position).arg(run_.NumQuestions),
                    Label1->text() + ": " + offered.join(", ")};
  if (run_.ChangePhase) {
    const int column = ColumnOf(run_.Answers[size_t(position)]);
    // Column 2 is the first choice, so the list index is the column less 2: answer "D" is column 5
    // and reads offered[3]. Column 7 would fall outside the list and is handled first.
    parts << "Your answer: " + (column == kNoAnswerColumn ? QString("No answer") : offered[column - 2]);
  }
  // A learner on the letter hears it selected; the question again when Tab
  // comes back to it.
  const bool onLetter =
      std::find(std::begin(letters), std::end(letters), focusWidget()) != std::end(letters) ||
      focusWidget() == SpeedButton6;
  if (answerOnly && onLetter)
    QuestionLine->Rename(Sentences(parts));
  else
    QuestionLine->Say(Sentences(parts));
}

// Shows a stored answer without giving it again: setChecked does not emit clicked, the signal the
// letter buttons answer by, so run_ is not called. Uncertain and unanswered both leave every
// letter up.
void TVocab::SetDownAnswer(const QString& code) {
  SpeedButton* letters[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5};
  const int column = ColumnOf(code);
  if (column == kNoAnswerColumn)
    AnswerGroup->Reset();
  else
    letters[column - 2]->setChecked(true);
}

void TVocab::SpeedButton1Click() { run_.Answer("A"); }
void TVocab::SpeedButton2Click() { run_.Answer("B"); }
void TVocab::SpeedButton3Click() { run_.Answer("C"); }
void TVocab::SpeedButton4Click() { run_.Answer("D"); }
void TVocab::SpeedButton5Click() { run_.Answer("E"); }
void TVocab::SpeedButton6Click() { run_.Answer(kMaybe); }

void TVocab::ReadNextQues() { run_.NextQuestion(); }

void TVocab::EndofFile() { run_.EndofFile(); }

void TVocab::HideUncertain() { SpeedButton6->hide(); }

void TVocab::ShowStepper() { SetShown({SpinButton1, Label3, Label4}, true); }

void TVocab::Timer1Timer() { run_.Tick(); }

// Writes over the fields that brought in the run's settings, which FormActivate has read by then.
void TVocab::ShowClock(int minutes, int seconds) { ShowTimeLeft(Edit1, Edit2, minutes, seconds); }

// The member TimeWarning hides the function of the same name, hence the lq:: before the call.
void TVocab::WarnTimeLeft(int secondsLeft) { TimeWarning->Show(lq::TimeWarning(secondsLeft)); }

void TVocab::Button1Click() { run_.Finish(); }

// An interval of 0 also tells Listen that no timed question is running.
void TVocab::FormClose() { Timer1.SetInterval(0); }

void TVocab::ShowResults(practice::Ending ending) {
  ShowScore({Panel2, Panel1, Button1, Edit5, Edit6, Edit7, Label14, Image2, Image3, Button3, TimeUp, ResultsLine},
            run_.CorrectCount, run_.IncorrectCount, run_.NumQuestions, ending == practice::Ending::TimeOut);
  // A section of a test goes on with the test, never elsewhere.
  ProgressButton->setVisible(!run_.Asked());
  TimeLine->Hide(); // the clock is gone: Tab has no time to say
  TimeWarning->hide();
}

// Compares texts, not keys: two rows of the list with the same answer text count as the same
// choice. An unanswered or uncertain question is looked up through column 7 and so compared by the
// no-answer row's text.
practice::RunScreen::Judgement TVocab::Judge(int position) {
  const auto& row = RecordKeys[size_t(position)];
  Table1.Lookup(QString::number(row[size_t(ColumnOf(run_.Answers[size_t(position)]))]));
  // Taken before the second Lookup moves the table to the question's row.
  const QString chosen = Table1.Answer();
  const QString key = QString::number(row[kQuestionColumn]);
  Table1.Lookup(key);
  // The review shows the chosen text cut to 15 characters; the score
  // compares it whole.
  return {chosen == Table1.Answer(), key, chosen.left(15)};
}

// Collects one question for the journal from the drawn row. The given answer is a letter with its
// text, "Uncertain" without a text, or empty when nothing was answered.
JournalAnswer TVocab::Describe(int position) {
  const auto& row = RecordKeys[size_t(position)];
  JournalAnswer a;
  a.bankKey = QString::number(row[kQuestionColumn]);
  for (int c = 2; c <= 6; ++c) {
    Table1.Lookup(QString::number(row[size_t(c)]));
    a.choices << Table1.Answer();
  }
  const QString& answer = run_.Answers[size_t(position)];
  const int column = ColumnOf(answer);
  a.given = column != kNoAnswerColumn ? answer : answer == kMaybe ? "Uncertain" : "";
  if (column != kNoAnswerColumn)
    a.givenText = a.choices[column - 2];
  // The loop left the table on choice E; the word and the right answer come from the question's
  // own row.
  Table1.Lookup(a.bankKey);
  a.question = Table1.Word();
  a.rightAnswer = Table1.Answer();
  return a;
}

QString TVocab::BankFile() const { return Table1.FilePath(); }

void TVocab::Button3Click() {
  MediaPlayer1.StopCue();
  // The meanings and the voice are read when a review first shows, never
  // before: a run does without them.
  if (!Gloss.Loaded())
    Gloss.Load({BankTableFolder(BankTable::Gloss)});
  // Labels 7, 9 and 10, which held choices A, C and D, stay out of this list because the review
  // writes the word, the correct answer and the chosen one into them.
  SetShown({SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, Label2, Edit4, Label8, Label11, Panel2}, false);
  SetShown({Button4, Button5, Label19, Label20}, true);
  PlaceReviewFrame();
  // With a single wrong answer there is nothing to step to.
  const bool arrows = run_.IncorrectCount > 1;
  SetShown({SpinButton1, Label3, Label4}, arrows);
  run_.ReviewIndex = 1;
  ShowErrorEntry(1); // with its captions
  run_.ViewingErrors = true;
  // Looking for a voice loads the speech libraries: once the review is up.
  QTimer::singleShot(0, this, [this] { Dispatch([this] { ShowVoice(); }); });
}

void TVocab::ShowVoice() {
  // This runs from the event loop, and Button5Click may have closed the review in the meantime;
  // the buttons must not appear over the results.
  if (!run_.ViewingErrors)
    return;
  voice_ = FindVoice(Speech1, ListenNotice);
  SetShown({SpeedButton8, SpeedButton9}, voice_);
  // The first entry was shown before the voice was looked for, so its button for the chosen answer
  // is settled here; for later entries ShowMeanings does it.
  SpeedButton10->setVisible(voice_ && !chosenText_.isEmpty());
}

// Finds the list row behind a wrong choice: its answer is the text the learner chose, its word the
// one that text belongs to. Nothing comes back for an uncertain or missing answer. The call moves
// the table to that row.
std::optional<std::pair<QString, QString>> TVocab::ChosenPair(int entry) {
  const int position = run_.ErrorPositions[size_t(entry)];
  // Checked before the position is used as an index into Answers and RecordKeys.
  if (position < 1 || position > run_.NumQuestions)
    return std::nullopt;
  const int column = ColumnOf(run_.Answers[size_t(position)]);
  if (column == kNoAnswerColumn)
    return std::nullopt;
  Table1.Lookup(QString::number(RecordKeys[size_t(position)][size_t(column)]));
  return std::pair{Table1.Word(), Table1.Answer()};
}

// Needs Label7 and Label9 already set for this entry, and takes the words from them because
// ChosenPair moves the table. chosenText_ keeps the choice whole for reading aloud, while Label10
// shows it cut.
void TVocab::ShowMeanings(int entry) {
  const QString word = Label7->text(), correct = Label9->text();
  const std::optional<std::pair<QString, QString>> chosen = ChosenPair(entry);
  chosenText_ = chosen ? chosen->second : QString();
  QStringList lines;
  auto add = [&](const QString& text, const QString& partner, bool example) {
    // Each text is looked up together with the other half of its pair. One without an entry adds
    // no line, so the list may hold fewer meanings than words, or none.
    const std::optional<GlossEntry> e = Gloss.Find(text, partner);
    if (!e)
      return;
    const QString pos = e->partOfSpeech.isEmpty() ? QString() : " (" + e->partOfSpeech + ")";
    lines << text + pos + ": " + e->definition;
    if (example && !e->example.isEmpty())
      lines << QString::fromUtf8("    \u201c") + e->example + QString::fromUtf8("\u201d");
  };
  add(word, correct, true);
  add(correct, word, true);
  // The wrong choice is explained with the word it belongs to, not the question's, and without its
  // example.
  if (chosen)
    add(chosen->second, chosen->first, false);
  Label19->SetText(lines.join('\n'));
  SpeedButton10->setVisible(voice_ && chosen);
}

void TVocab::Listen(const QString& text) {
  if (Timer1.Interval() != 0)
    return; // a timed question is never read aloud
  ListenOrTell(Speech1, text, ListenNotice);
}

// The keys work at any time, unlike the review's buttons. During a run Label7 and Label9 hold
// choices A and C, so a key does nothing until the review is up; Y also does nothing when no
// letter was chosen.
void TVocab::ListenKey(const QString& text) {
  if (run_.ViewingErrors && !text.isEmpty())
    Listen(text);
}

void TVocab::SpeedButton8Click() { Listen(Label7->text()); }
void TVocab::SpeedButton9Click() { Listen(Label9->text()); }
void TVocab::SpeedButton10Click() { Listen(chosenText_); }

// Goes back from the review to the results. The voice is stopped first, since its buttons and
// notice disappear, and clearing ViewingErrors silences the listening keys and any ShowVoice still
// waiting.
void TVocab::Button5Click() {
  Speech1.Stop();
  SetShown({Button4, Button5, Label19, Label20, SpeedButton8, SpeedButton9, SpeedButton10, ListenNotice, SpinButton1, Label3,
            Label4, Label15, Label16, Label17},
           false);
  Panel2->show();
  run_.ViewingErrors = false;
}

// Entries count from 1. The labels are filled before ShowMeanings, which reads two of them, and
// the spoken line comes last because it gathers the text of all of them.
void TVocab::ShowErrorEntry(int entry) {
  run_.CurrentKey = run_.ErrorKeys[size_t(entry)];
  Table1.Lookup(run_.CurrentKey);
  Label7->setText(Table1.Word());
  Label9->setText(Table1.Answer());
  Label10->setText(run_.ErrorChoices[size_t(entry)]);
  SetShown({Label15, Label16, Label17}, true);
  Label20->setText(ReviewPlace(entry, run_.IncorrectCount));
  ShowMeanings(entry);
  // The meanings are read after the three words, as they stand under them.
  QuestionLine->Say(Sentences(QStringList{Label20->text(), "Word: " + Label7->text(),
                                          "Correct answer: " + Label9->text(), "Your answer: " + Label10->text()} +
                              Label19->text().split('\n')));
}

void TVocab::SpinButton1DownClick() { run_.Step(true); }
void TVocab::SpinButton1UpClick() { run_.Step(false); }

void TVocab::Button2Click() {
  MediaPlayer1.StopCue();
  BackToMenu(this, run_.WayBack());
}

// The cue needs no stopping here: Button3Click did that when it brought up this button.
void TVocab::Button4Click() {
  Button4->setCursor(Qt::WaitCursor);
  BackToMenu(this, run_.WayBack());
}

void TVocab::ProgressButtonClick() {
  MediaPlayer1.StopCue();
  ToProgress(this);
}

} // namespace lq

#pragma once
#include <vector>
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "practice/Review.h"
#include "practice/Run.h"
#include "services/Glossary.h"
#include "services/MediaPlayer.h"
#include "services/Speech.h"
#include "vocabulary/WordBank.h"

namespace lq {

// The vocabulary practice screen.
class TVocab : public Form, private practice::RunScreen {
  Q_OBJECT
public:
  TVocab();

  Label* Label18; // the list's name: the caption is not drawn on a frameless screen
  Label* Label2;  // "Question Number:"
  DisplayBox* Edit4;
  Label* Label1; // the asked word
  Label* Label7; // choices A to E
  Label* Label8;
  Label* Label9;
  Label* Label10;
  Label* Label11;
  SpeedButton* SpeedButton1; // "A" to "E"
  SpeedButton* SpeedButton2;
  SpeedButton* SpeedButton3;
  SpeedButton* SpeedButton4;
  SpeedButton* SpeedButton5;
  SpeedButton* SpeedButton6; // uncertain
  SpeedButton* SpeedButton7; // hidden: down means no answer shows pressed
  HiddenMemberGroup* AnswerGroup;
  SpokenLine* QuestionLine; // what is said of the question or error on screen
  QWidget* SpinButton1;
  SpeedButton* SpinButton1Up;
  SpeedButton* SpinButton1Down;
  Label* Label3; // "Previous Question"
  Label* Label4; // "Next Question"
  Label* Label17; // "Word:", opaque over Label1
  Label* Label15; // "Correct Answer:"
  Label* Label16; // "Your Answer:"
  // The error review's own.
  FittedText* Label19; // the meanings of the three words
  Label* Label20;      // "3 of 5", above the arrows
  SpeedButton* SpeedButton8;  // "Listen": the word
  SpeedButton* SpeedButton9;  // the correct answer
  SpeedButton* SpeedButton10; // the learner's answer
  Button* Button5;            // "Results": back to the results panel
  BriefLine* ListenNotice;    // where the clock was: why nothing is read aloud, or that the time is up

  HighlightPanel* Panel1; // the section clock
  Picture* Image1;
  DisplayBox* Edit1; // minutes of the section clock
  DisplayBox* Edit2; // seconds of the section clock
  SpokenLine* TimeLine; // what T says: the time left
  DisplayBox* Edit3; // hidden: the number of questions
  DisplayBox* Edit8; // hidden: "Ant" or "Syn"
  Button* Button1; // "Finished"
  Button* Button4; // "Main Menu" from the error review

  // The results panel.
  HighlightPanel* Panel2;
  Label* Label5; // "Results"
  Label* Label6;
  DisplayBox* Edit5;
  Label* Label12;
  DisplayBox* Edit6;
  Label* Label13;
  DisplayBox* Edit7;
  Picture* Image2; // notepad behind the hint
  Label* Label14;  // the hint
  Picture* Image3; // the all-correct picture
  Label* TimeUp;   // "Time is up!"
  SpokenLine* ResultsLine;
  Button* Button2; // "Main Menu"
  Button* Button3; // "View Errors"
  Button* ProgressButton; // "My Progress"
  BriefLine* TimeWarning; // by the clock: the time runs low

  Timer Timer1; // the section clock
  MediaPlayer MediaPlayer1;
  WordBank Table1; // the word list
  Glossary Gloss;  // the meanings, read when the review first shows
  Speech Speech1{MediaPlayer1};

  // Per position: column 1 the question record, 2 to 6 the choices A to E,
  // 7 the no-answer key.
  PerPosition<std::array<qint16, 8>> RecordKeys{};

  // Every table a vocabulary run reads, opened: the one place that names
  // them, here the list Edit8 names. A table that does not fit throws its
  // DatabaseError. The launch calls it before the screen is shown, so that
  // a refused table never reaches the screen; activation then finds them
  // open.
  void OpenTables();
  // The questions the open bank has.
  int QuestionCount() const { return Table1.N(); }

  practice::Run& VocabRun() { return run_; }
  const practice::Run& VocabRun() const { return run_; }

  // The run.
  void FormActivate() override;
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void ReadNextQues();
  void EndofFile();
  void Timer1Timer();
  void Button1Click();
  void FormClose() override;
  // The results and the error review.
  void Button3Click();
  void SpinButton1DownClick();
  void SpinButton1UpClick();
  void Button2Click();
  void Button4Click();
  void Button5Click();
  void SpeedButton8Click();
  void SpeedButton9Click();
  void SpeedButton10Click();
  void ProgressButtonClick();

private:
  // What the run asks of this screen.
  void ShowPosition(int position) override;
  void ReadPosition(int position, bool answerOnly) override;
  void SetDownAnswer(const QString& code) override;
  Judgement Judge(int position) override;
  void HideUncertain() override;
  void ShowStepper() override;
  void ShowClock(int minutes, int seconds) override;
  void WarnTimeLeft(int secondsLeft) override;
  void ShowResults(practice::Ending ending) override;
  void ShowErrorEntry(int entry) override;
  JournalAnswer Describe(int position) override;
  QString BankFile() const override;

  void ConnectHandlers();
  // Tab follows the screen: the question, its choices, then "Finished".
  void OrderTabs();
  // What the learner chose at the position of error entry `entry`: the
  // chosen record's word and answer, or nothing for no answer.
  std::optional<std::pair<QString, QString>> ChosenPair(int entry);
  void ShowMeanings(int entry);
  // Reads aloud, never while the clock runs.
  void Listen(const QString& text);
  // L, R and Y: a line of the review read aloud, where it shows.
  void ListenKey(const QString& text);
  // The speakers, once a voice has been looked for after the review showed.
  void ShowVoice();
  QString chosenText_; // the learner's answer whole, as Listen reads it
  bool voice_ = false;

  // The layout, area by area (VocformLayout.cpp).
  void BuildQuestionArea();
  void BuildReviewCaptions();
  void BuildBottomRow();
  void BuildResults();
  void BuildReview();
  // The question's frame shrinks to the word and the answers.
  void PlaceReviewFrame();

  practice::Run run_{*this, Timer1, MediaPlayer1};
};

} // namespace lq

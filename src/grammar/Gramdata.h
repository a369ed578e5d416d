#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "practice/Review.h"
#include "practice/Run.h"
#include "services/GrammarBank.h"
#include "services/MediaPlayer.h"
#include "services/Speech.h"

namespace lq {

// The grammar and reading practice screen.
class TGrammarSect : public Form, private practice::RunScreen {
  Q_OBJECT
public:
  TGrammarSect();

  // The run.
  Label* Label4; // "Question Number:"
  DisplayBox* Edit4;
  HighlightPanel* Panel1; // the section clock
  Picture* Image1;
  DisplayBox* Edit1; // minutes of the section clock
  DisplayBox* Edit2; // seconds of the section clock
  DisplayBox* Edit3; // hidden: the number of questions
  SpokenLine* TimeLine; // what T says: the time left
  Label* Label18;   // summary title
  Shape* Shape1;   // the sentence box
  Label* Label1;
  SpokenLine* QuestionLine; // what is said of the question or summary entry on screen
  QWidget* SpinButton1;
  SpeedButton* SpinButton1Up;
  SpeedButton* SpinButton1Down;
  Label* Label11; // "Previous Question"
  Label* Label12; // "Next Question"
  SpeedButton* SpeedButton1; // Correct
  SpeedButton* SpeedButton2; // Incorrect
  SpeedButton* SpeedButton3; // Uncertain
  SpeedButton* SpeedButton4; // hidden: down means no answer shows pressed
  HiddenMemberGroup* AnswerGroup;
  Label* Label2;
  Label* Label3;
  Label* Label5;

  // The summaries.
  Label* Label15; // "Your Answer:"
  SpeedButton* SpeedButton5; // tick
  SpeedButton* SpeedButton6; // cross
  SpeedButton* SpeedButton9; // question mark: the learner was uncertain
  Label* Label19;            // "No answer"
  Label* Label16; // "Correct Answer:"
  SpeedButton* SpeedButton7;
  SpeedButton* SpeedButton8;
  Label* Label13; // "The error in this sentence was:"
  ErrorTypeLink* Label14;
  Shape* Shape2; // the correction box
  Label* Label17;
  Label* Label20;             // "3 of 5", above the arrows
  SpeedButton* SpeedButton10; // "Listen": the sentence
  SpeedButton* SpeedButton11; // the correction
  Button* Button6;            // "Results": back to the results panel
  BriefLine* ListenNotice;    // where the clock was: why nothing is read aloud, or that the time is up

  Button* Button1; // "Finished"
  Button* Button4; // "Main Menu" from a summary

  // The results panel.
  HighlightPanel* Panel2;
  Label* Label10; // "Results"
  Label* Label6;
  DisplayBox* Edit5;
  Label* Label7;
  DisplayBox* Edit6;
  Label* Label8;
  DisplayBox* Edit7;
  Picture* Image2; // notepad behind the hint
  Label* Label9;   // the hint
  Picture* Image7; // the all-correct picture
  Label* TimeUp;   // "Time is up!"
  SpokenLine* ResultsLine;
  Button* Button2; // "Main Menu"
  Button* Button5; // "All Questions"
  Button* Button3; // "View Errors"
  Button* ProgressButton; // "My Progress"
  BriefLine* TimeWarning; // by the clock: the time runs low

  Timer Timer1; // the section clock
  MediaPlayer MediaPlayer1;
  GrammarBank Tables; // TESTFILE and TYPE
  Speech Speech1{MediaPlayer1};

  // Every table a grammar run reads, opened: the one place that names
  // them. A table that does not fit throws its DatabaseError. The launch
  // calls it before the screen is shown, so that a refused table never
  // reaches the screen; activation then finds them open.
  void OpenTables();
  // The questions the open bank has.
  int QuestionCount() const { return int(Tables.QuestionKeys().size()); }

  practice::Run& GrammarRun() { return run_; }
  const practice::Run& GrammarRun() const { return run_; }

  // The run.
  void FormActivate() override;
  void Timer1Timer();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void EndofFile();
  void Button1Click();
  void FormClose() override;
  // The results and the summaries.
  void Button3Click();
  void Button5Click();
  void SpinButton1DownClick();
  void SpinButton1UpClick();
  void Label14Click();
  void Button2Click();
  void Button4Click();
  void Button6Click();
  void SpeedButton10Click();
  void SpeedButton11Click();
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
  void ShowSummaryEntry(int position) override;
  JournalAnswer Describe(int position) override;
  QString BankFile() const override;

  void ShowSummaryQuestion(const QString& key, int position, bool reportMissingLink);
  // What both summaries show besides their questions: "Results", the place
  // and, with a voice, the speakers.
  void ShowReviewControls();
  // Reads aloud, never while the clock runs.
  void Listen(const QString& text);
  // L and R: the line read aloud where a summary shows it.
  void ListenKey(const QLabel* line);
  // The speakers, once a voice has been looked for after a summary showed.
  void ShowVoice();
  bool voice_ = false;
  void ConnectHandlers();
  // Tab follows the screen: the question, then what stands beside it.
  void OrderTabs();

  // The layout, area by area (GramdataLayout.cpp).
  void BuildQuestionArea();
  void BuildAnswerButtons();
  void BuildSummaryRows();
  void BuildResults();
  void BuildReview();

  practice::Run run_{*this, Timer1, MediaPlayer1, {.finishEntersChangePhase = true}};
};

} // namespace lq

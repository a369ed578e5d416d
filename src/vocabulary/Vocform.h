#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "practice/Run.h"
#include "services/MediaPlayer.h"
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

  Timer Timer1; // the section clock
  MediaPlayer MediaPlayer1;
  WordBank Table1; // the word list

  // Per position: column 1 the question record, 2 to 6 the choices A to E,
  // 7 the no-answer key.
  PerPosition<std::array<qint16, 8>> RecordKeys{};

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

private:
  // What the run asks of this screen.
  void ShowPosition(int position) override;
  void ReadPosition(int position, bool answerOnly) override;
  void SetDownAnswer(const QString& code) override;
  Judgement Judge(int position) override;
  void HideUncertain() override;
  void ShowStepper() override;
  void ShowClock(int minutes, int seconds) override;
  void ShowResults(practice::Ending ending) override;
  void ShowErrorEntry(int entry) override;
  JournalAnswer Describe(int position) override;
  QString BankFile() const override;

  void ConnectHandlers();

  // The layout, area by area (VocformLayout.cpp).
  void BuildQuestionArea();
  void BuildReviewCaptions();
  void BuildBottomRow();
  void BuildResults();

  practice::Run run_{*this, Timer1, MediaPlayer1};
};

} // namespace lq

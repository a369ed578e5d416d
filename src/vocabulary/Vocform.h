#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

namespace lq {

// The vocabulary practice screen.
class TVocab : public Form {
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
  QWidget* SpinButton1;
  SpeedButton* SpinButton1Up;
  SpeedButton* SpinButton1Down;
  Label* Label3; // "Previous Question"
  Label* Label4; // "Next Quesiton"
  Label* Label17; // "Word:", opaque over Label1
  Label* Label15; // "Correct Answer:"
  Label* Label16; // "Your Answer:"

  HighlightPanel* Panel1; // the section clock
  Picture* Image1;
  DisplayBox* Edit1; // minutes of the section clock
  DisplayBox* Edit2; // seconds of the section clock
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
  Button* Button2; // "Main Menu"
  Button* Button3; // "View Errors"

  void FormActivate() override;

private:
  // The layout, area by area (VocformLayout.cpp).
  void BuildQuestionArea();
  void BuildReviewCaptions();
  void BuildBottomRow();
  void BuildResults();
};

} // namespace lq

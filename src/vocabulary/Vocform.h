#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <utility>
#include <vector>

namespace lq {

// The vocabulary practice screen.
class TVocab : public Form {
  Q_OBJECT
public:
  TVocab();

  Label* Label18; // the list's name: the caption is not drawn on a frameless screen
  Label* Label2;  // "Question Number:"
  QLineEdit* Edit4;
  Label* Label1; // the asked word
  Label* Label7; // choices A to E
  Label* Label8;
  Label* Label9;
  Label* Label10;
  Label* Label11;
  QToolButton* SpeedButton1; // "A" to "E"
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton4;
  QToolButton* SpeedButton5;
  QToolButton* SpeedButton6; // uncertain
  QToolButton* SpeedButton7; // hidden: down means no answer shows pressed
  HiddenMemberGroup* AnswerGroup;
  QWidget* SpinButton1;
  QToolButton* SpinButton1Up;
  QToolButton* SpinButton1Down;
  Label* Label3; // "Previous Question"
  Label* Label4; // "Next Quesiton"
  Label* Label17; // "Word:", opaque over Label1
  Label* Label15; // "Correct Answer:"
  Label* Label16; // "Your Answer:"

  Panel* Panel1; // the section clock
  Picture* Image1;
  QLineEdit* Edit1; // minutes of the section clock
  QLineEdit* Edit2; // seconds of the section clock
  QLineEdit* Edit3; // hidden: the number of questions
  QLineEdit* Edit8; // hidden: "Ant" or "Syn"
  QPushButton* Button1; // "Finished"
  QPushButton* Button4; // "Main Menu" from the error review

  // The results panel.
  Panel* Panel2;
  Label* Label5; // "Results"
  Label* Label6;
  QLineEdit* Edit5;
  Label* Label12;
  QLineEdit* Edit6;
  Label* Label13;
  QLineEdit* Edit7;
  Picture* Image2; // notepad behind the hint
  Label* Label14;  // the hint
  Picture* Image3; // the all-correct picture
  QPushButton* Button2; // "Main Menu"
  QPushButton* Button3; // "View Errors"

  void FormActivate() override;

private:
  Label* MakeLabel(QWidget* parent, const QString& name, const QString& text);
  QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text);
};

} // namespace lq

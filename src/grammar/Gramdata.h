#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <utility>
#include <vector>

namespace lq {

// The error type in a summary: a label the learner can click to read about it.
class ErrorTypeLink : public Label {
  Q_OBJECT
public:
  ErrorTypeLink(QWidget* parent, const QString& text);

signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  bool pressed_ = false;
};

// The grammar and reading practice screen.
class TGrammarSect : public Form {
  Q_OBJECT
public:
  TGrammarSect();

  // The run.
  Label* Label4; // "Question Number:"
  QLineEdit* Edit4;
  Panel* Panel1; // the section clock
  Picture* Image1;
  QLineEdit* Edit1; // minutes of the section clock
  QLineEdit* Edit2; // seconds of the section clock
  QLineEdit* Edit3; // hidden: the number of questions
  Label* Label18;   // summary title
  QFrame* Shape1;   // the sentence box
  Label* Label1;
  QWidget* SpinButton1;
  QToolButton* SpinButton1Up;
  QToolButton* SpinButton1Down;
  Label* Label11; // "Previous Question"
  Label* Label12; // "Next Question"
  QToolButton* SpeedButton1; // Correct
  QToolButton* SpeedButton2; // Incorrect
  QToolButton* SpeedButton3; // Uncertain
  QToolButton* SpeedButton4; // hidden: down means no answer shows pressed
  HiddenMemberGroup* AnswerGroup;
  Label* Label2;
  Label* Label3;
  Label* Label5;

  // The summaries.
  Label* Label15; // "Your Answer:"
  QToolButton* SpeedButton5;
  QToolButton* SpeedButton6;
  Label* Label16; // "Correct Answer:"
  QToolButton* SpeedButton7;
  QToolButton* SpeedButton8;
  Label* Label13; // "The error in this sentence was:"
  ErrorTypeLink* Label14;
  QFrame* Shape2; // the correction box
  Label* Label17;

  QPushButton* Button1; // "Finished"
  QPushButton* Button4; // "Main Menu" from a summary

  // The results panel.
  Panel* Panel2;
  Label* Label10; // "Results"
  Label* Label6;
  QLineEdit* Edit5;
  Label* Label7;
  QLineEdit* Edit6;
  Label* Label8;
  QLineEdit* Edit7;
  Picture* Image2; // notepad behind the hint
  Label* Label9;   // the hint
  Picture* Image7; // the all-correct picture
  QPushButton* Button2; // "Main Menu"
  QPushButton* Button5; // "All Questions"
  QPushButton* Button3; // "View Errors"

private:
  Label* MakeLabel(QWidget* parent, const QString& name, const QString& text);
  QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text);
};

} // namespace lq

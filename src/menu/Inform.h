#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "services/MediaPlayer.h"

#include <QLineEdit>
#include <QToolButton>

namespace lq {

// "Information": how the section's questions are answered. Two pages in one
// place; the opener shows one of them.
class TInformation : public Form {
  Q_OBJECT
public:
  TInformation();

  // The grammar page.
  Panel* Panel1;
  Label* Label1;    // "You will be shown", with room for the count
  QLineEdit* Edit1; // the question count
  Label* Label2;    // "sentences."
  Label* Label3;
  QToolButton* SpeedButton1; // the Incorrect picture
  Label* Label4;
  QToolButton* SpeedButton2; // the Correct picture
  Label* Label5;
  QToolButton* SpeedButton3; // the uncertain picture

  // The vocabulary page: a worked example of one question.
  Panel* Panel2;
  Label* Label6;
  QLineEdit* Edit2;
  Label* Label7;
  Label* Label8;  // "Example:"
  Label* Label9;  // the example word
  Label* Label10; // candidates A, B, C
  Label* Label11;
  Label* Label12;
  Label* Label13; // candidate D for synonyms: "Mild"
  Label* Label28; // candidate D for antonyms: "Rough"
  Label* Label14; // candidate E
  QToolButton* SpeedButton4; // "A" to "E"
  QToolButton* SpeedButton5;
  QToolButton* SpeedButton6;
  QToolButton* SpeedButton7;
  QToolButton* SpeedButton8;
  QToolButton* SpeedButton9; // uncertain
  Picture* Image1;           // the arrow at the example's answer
  Label* Label15;
  QToolButton* SpeedButton10;
  Label* Label29; // "antonym", over the word "synonym"
  Label* Label30; // the grammar keys
  Label* Label31; // the vocabulary keys
  Label* Label32; // grammar page: how many come from past mistakes
  Label* Label33; // vocabulary page: the same

  BitBtn* BitBtn1; // OK
  MediaPlayer MediaPlayer1;

  // The opener's set-up: the page, the count, and the page's cue.
  void ShowGrammarPage(int questions);
  void ShowVocabularyPage(int questions, bool antonyms);
  // A run that goes after past mistakes: how many of the questions do.
  void ShowFromMistakes(int fromMistakes, int questions);

  void BitBtn1Click();
  void FormClose() override;

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void PlaceInText();
};

} // namespace lq

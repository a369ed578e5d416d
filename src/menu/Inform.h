#pragma once
#include "Controls.h"
#include "Form.h"
#include "MediaPlayer.h"

#include <QLineEdit>

namespace lq {

// "Information": how the section's questions are answered.
class TInformation : public Form {
  Q_OBJECT
public:
  TInformation();
  Panel* Panel1;    // grammar page
  QLineEdit* Edit1; // its question count
  Panel* Panel2;    // vocabulary page
  QLineEdit* Edit2; // its question count
  Label* Label13;   // candidate D for synonyms: "Mild"
  Label* Label28;   // candidate D for antonyms: "Rough"
  Label* Label29;   // "antonym", over the word "synonym"
  BitBtn* BitBtn1;  // OK
  MediaPlayer MediaPlayer1;

  // The opener's set-up: the page, the count, and the page's cue.
  void ShowGrammarPage(int questions);
  void ShowVocabularyPage(int questions, bool antonyms);

  void BitBtn1Click();
  void FormClose() override;
};

} // namespace lq

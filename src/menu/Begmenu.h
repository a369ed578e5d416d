#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "services/MediaPlayer.h"
#include "platform/Timer.h"
#include "practice/RunSettings.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>
#include <vector>

namespace lq {

// The main menu: a new instance each time the program arrives here.
class TBeginMenu : public Form {
  Q_OBJECT
public:
  TBeginMenu();

  Picture* Image2; // the notebook page
  Label* Label1;
  Label* Label3;
  QGroupBox* SelOption;
  Picture* Image1; // books
  RadioButton* Blank;
  RadioButton* GrammarButton;
  RadioButton* VocabButton;
  RadioButton* TofelButton;
  RadioButton* ToeikButton;
  HiddenMemberGroup* Options;
  Button* Button3; // "Exit"

  // The count panel, which doubles as the test confirmation panel.
  Panel* Panel1;
  Picture* Image4;
  Label* Label5;
  Label* Label2;
  Label* Label6;
  QLineEdit* Edit2;
  BitBtn* BitBtn3;
  BitBtn* BitBtn4;
  Label* Label8;
  Label* Label9; // under the confirmation: the test's sections and time
  BitBtn* BitBtn1;
  BitBtn* BitBtn2;

  // The seconds panel, above the count panel.
  Panel* Panel2;
  Label* Label4;
  Picture* Image5;
  RadioButton* RadioButton1;
  RadioButton* RadioButton2;
  RadioButton* RadioButton3;
  RadioButton* RadioButton4;
  HiddenMemberGroup* SecondsGroup;

  // The word-list panel.
  Panel* Panel3;
  Label* Label7;
  RadioButton* RadioButton5;
  RadioButton* RadioButton6;
  RadioButton* RadioButton7;
  HiddenMemberGroup* ListGroup;

  MediaPlayer MediaPlayer1;
  Timer Timer1; // the exit delay

  // "My Progress", beside "Exit" and shown while it is.
  Button* ProgressButton;
  void ProgressButtonClick();
  // "Options…", beside "My Progress" and shown while it is; the bank in
  // use above them, always.
  Button* OptionsButton;
  Label* BankLine; // "Questions: <folder>"
  void OptionsButtonClick();

  // A run that goes after past mistakes, as the progress screen orders it:
  // the menu opens on that section's count entry, and at the launch
  // `choose` gives the keys for the count entered.
  struct MistakesOrder {
    practice::Section section = practice::Section::Grammar;
    practice::WordList list = practice::WordList::None;
    std::function<std::vector<int>(int count)> choose;
  };
  // Before the menu's activation.
  void PractiseMistakes(MistakesOrder order) { mistakes_ = std::move(order); }

  void FormActivate() override;
  void GrammarButtonClick();
  void VocabButtonClick();
  void TofelButtonClick();
  void ToeikButtonClick();
  void Button3Click();
  void Timer1Timer();

  void BitBtn3Click(); // count OK
  void BitBtn4Click(); // count Cancel
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void RadioButton5Click();
  void RadioButton6Click();
  void BitBtn1Click(); // test confirmation OK
  void BitBtn2Click(); // test confirmation Cancel

private:
  void RejectCount();
  void ReturnToIdle(const QString& prompt);
  // A run or a test whose bank was refused: the menu as it is before any
  // section is chosen, every choice of the set-up undone.
  void BackToIdle();
  void CountMode(); // the count controls, not the test confirmation
  void ChooseList(const QString& list);
  void Launch(int secondsEach);
  // A run of `count` questions of the section and list chosen.
  practice::RunSettings SettingsFor(int count) const;
  void ChooseTest(const QString& choice, const QString& prompt, const QString& confirmation);
  void BeginTest(); // from the confirmation's OK, after its idle look
  Panel* MakePanel(Panel*& member, const char* name);
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void ShowBank();
  std::optional<MistakesOrder> mistakes_;
};

} // namespace lq

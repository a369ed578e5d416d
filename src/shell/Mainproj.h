#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "services/MediaPlayer.h"
#include "platform/Timer.h"

#include <array>

namespace lq {

// The animated welcome between the title window and the main menu.
class TForm1 : public Form {
  Q_OBJECT
public:
  TForm1();

  Picture* Image1;                // the skyline
  std::array<Label*, 16> Letters; // Label3..Label9 spell WELCOME, Label10..Label18 the name
  std::array<Picture*, 18> Stars; // Image2..Image19
  MediaPlayer MediaPlayer1;
  Timer Timer1; // hand-over
  Timer Timer2; // reveal tick

  Label* LabelN(int n) const { return Letters.at(size_t(n - 3)); }
  Picture* ImageN(int n) const { return Stars.at(size_t(n - 2)); }

  void FormActivate() override;
  void FormClick() override;
  void Image1Click();
  void Timer1Timer();
  void Timer2Timer();

private:
  void HandOver();
};

} // namespace lq

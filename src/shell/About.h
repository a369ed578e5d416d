#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/System.h"
#include "platform/Timer.h"

#include <QLineEdit>

namespace lq {

// The title window: the program's main form, alive from start to end.
class TAboutBox : public Form, public TitleWindow {
  Q_OBJECT
public:
  TAboutBox();
  ~TAboutBox() override;

  Panel* Panel1;
  Picture* ProgramIcon;
  Label* ProductName;
  Label* Version;
  Label* Comments;
  Label* Credits; // the notice of the glossary's source
  QLineEdit* Edit1; // never shown: "Exit" makes the next tick end the program
  Timer Timer1;

  void Timer1Timer();
  // "Exit" makes the next tick end the program; the window comes in front.
  void RequestExit() override;
};

// The title window, reachable from every screen.
extern TAboutBox* AboutBox;

} // namespace lq

#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLineEdit>

namespace lq {

// "Time Allotted": the time for the whole run, in minutes and seconds.
class TTimeForm : public Form {
  Q_OBJECT
public:
  TTimeForm();
  Label* Label1;
  Label* Label2;
  Picture* Image1;  // a clock face
  QLineEdit* Edit1; // minutes text
  Label* Label3;    // "Minutes"
  QLineEdit* Edit2; // seconds text
  Label* Label4;    // "Seconds"
  BitBtn* BitBtn1;  // OK
  void BitBtn1Click();

protected:
  void showEvent(QShowEvent* e) override;
};

} // namespace lq

#pragma once
#include "Controls.h"
#include "Form.h"

#include <QLineEdit>

namespace lq {

// "Time Allotted": the time for the whole run, in minutes and seconds.
class TTimeForm : public Form {
  Q_OBJECT
public:
  TTimeForm();
  QLineEdit* Edit1; // minutes text
  QLineEdit* Edit2; // seconds text
  BitBtn* BitBtn1;  // OK
  void BitBtn1Click();
};

} // namespace lq

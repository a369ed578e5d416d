#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

namespace lq {

// "Invalid Entry": the count must lie between 1 and 50, or, given its two
// lines, within what the bank has.
class TInvalidForm : public Form {
  Q_OBJECT
public:
  TInvalidForm();
  TInvalidForm(const QString& line1, const QString& line2);
  Label* Label1;
  Label* Label2;
  BitBtn* BitBtn1;
  void BitBtn1Click();
};

} // namespace lq

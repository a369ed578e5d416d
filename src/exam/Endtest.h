#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

#include <memory>

namespace lq {

// "End test": leaving a test before its last section, confirmed.
class TEndTestForm : public Form {
  Q_OBJECT
public:
  TEndTestForm();

  Panel* Panel1;
  Label* Label1;
  Label* Label2;
  BitBtn* BitBtn1; // OK: the test ends
  BitBtn* BitBtn2; // Cancel: the test goes on

  // True once OK is pressed; it outlives the dialog.
  std::shared_ptr<bool> Confirmed() const { return confirmed_; }

  void BitBtn1Click();
  void BitBtn2Click();

private:
  std::shared_ptr<bool> confirmed_ = std::make_shared<bool>(false);
};

} // namespace lq

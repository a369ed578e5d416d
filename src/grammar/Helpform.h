#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QPushButton>

namespace lq {

// The explanation of one error type; the opener sets the caption and texts.
class THelp : public Form {
  Q_OBJECT
public:
  THelp();
  Panel* Panel1;
  Label* Label1;
  Label* Label2;
  BitBtn* OKButton;
  void OKButtonClick();
};

} // namespace lq

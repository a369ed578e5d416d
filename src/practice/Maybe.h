#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

namespace lq {

// Before the first question answered Uncertain comes back.
class TMaybeform : public Form {
  Q_OBJECT
public:
  TMaybeform();

  Panel* Panel1;
  Label* Label1;
  Picture* Image1; // the Uncertain button's question mark
  BitBtn* BitBtn1;

  void BitBtn1Click();
};

} // namespace lq

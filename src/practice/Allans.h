#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

namespace lq {

// Before the change phase: every answer may still be changed.
class TAllAnsform : public Form {
  Q_OBJECT
public:
  TAllAnsform();

  Panel* Panel1;
  Label* Label1;
  BitBtn* BitBtn1;

  void BitBtn1Click();
};

} // namespace lq

#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

namespace lq {

// Before each section of a test: which section of how many comes next.
class TSectionForm : public Form {
  Q_OBJECT
public:
  // `notice`: "Section 2 of 3: Antonyms"; `test`: "T.O.E.F.L. Test".
  TSectionForm(const QString& notice, const QString& test);

  Panel* Panel1;
  Picture* Image1; // the clipboard of the report
  Label* Label1;   // the test
  Label* Label2;   // the notice
  BitBtn* BitBtn1;

  void BitBtn1Click();
};

} // namespace lq

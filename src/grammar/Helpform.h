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

protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  // A glossary text of up to 254 characters is shown whole: a label whose
  // text would run past its box gets a smaller font, at any scale.
  void FitTexts();
};

} // namespace lq

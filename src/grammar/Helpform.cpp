#include "Helpform.h"

namespace lq {

THelp::THelp() : Form(Kind::Dialog, QSize(360, 240)) {
  setObjectName("Help");
  Panel1 = new Panel(this, Panel::Bevel::Lowered, Panel::Bevel::Raised);
  Panel1->setObjectName("Panel1");
  Place(Panel1, 8, 8, 344, 170);
  Label1 = new Label(Panel1, "");
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Place(Label1, 8, 8, 328, 81);
  Label2 = new Label(Panel1, "");
  Label2->setObjectName("Label2");
  Label2->setWordWrap(true);
  Place(Label2, 8, 94, 328, 69);
  OKButton = new BitBtn(this, "OK", ":/assets/check.svg");
  OKButton->setObjectName("OKButton");
  Place(OKButton, 135, 192, 89, 30);
  AddDefaultButton(OKButton);
  On(OKButton, &QPushButton::clicked, [this] { OKButtonClick(); });
}

void THelp::OKButtonClick() {
  Release();
  Close();
}

} // namespace lq

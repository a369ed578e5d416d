#include "grammar/Helpform.h"

namespace lq {

THelp::THelp() : Form(Kind::Dialog, QSize(480, 244)) {
  setObjectName("Help");
  SetDesignFont(this, "MS Sans Serif", 13);
  Panel1 = new Panel(this, Panel::Bevel::Lowered, Panel::Bevel::Raised);
  Panel1->setObjectName("Panel1");
  Place(Panel1, 8, 8, 464, 182);
  Label1 = new Label(Panel1, "");
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  SetDesignFont(Label1, "Courier New", 15);
  Place(Label1, 12, 12, 440, 81);
  // Wrapped too: the glossary's "Wrong: ... Right: ..." examples run longer
  // than a line, and an unwrapped label would cut them off.
  Label2 = new Label(Panel1, "");
  Label2->setObjectName("Label2");
  Label2->setWordWrap(true);
  SetDesignFont(Label2, "Courier New", 15);
  Place(Label2, 12, 99, 440, 69);
  OKButton = new BitBtn(this, "OK", ":/assets/check.svg");
  OKButton->setObjectName("OKButton");
  Place(OKButton, 196, 202, 89, 30);
  AddDefaultButton(OKButton);
  On(OKButton, &QPushButton::clicked, [this] { OKButtonClick(); });
  OKButton->setFocus();
}

void THelp::OKButtonClick() {
  Release();
  Close();
}

} // namespace lq

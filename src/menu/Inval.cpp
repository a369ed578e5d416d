#include "menu/Inval.h"

namespace lq {

TInvalidForm::TInvalidForm() : Form(Kind::Dialog, QSize(260, 116)) {
  setObjectName("InvalidForm");
  setWindowTitle("Invalid Entry");
  SetDesignFont(this, "MS Sans Serif", 13);
  Label1 = new Label(this, "The number must be between");
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Place(Label1, 10, 20, 240, 17);
  Label2 = new Label(this, "1 and 50!");
  Label2->setObjectName("Label2");
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Place(Label2, 10, 40, 240, 17);
  BitBtn1 = new BitBtn(this, "OK", ":/assets/check.svg");
  BitBtn1->setObjectName("BitBtn1");
  Place(BitBtn1, 86, 72, 89, 30);
  AddDefaultButton(BitBtn1);
  On(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
  BitBtn1->setFocus(); // the one control that takes input
}

void TInvalidForm::BitBtn1Click() {
  Release();
  Close();
}

} // namespace lq

#include "Inval.h"

namespace lq {

TInvalidForm::TInvalidForm() : Form(Kind::Dialog, QSize(260, 130)) {
  setObjectName("InvalidForm");
  setWindowTitle("Invalid Entry");
  Label1 = new Label(this, "The number must be between");
  Label1->setObjectName("Label1");
  Place(Label1, 20, 16, 220, 20);
  Label2 = new Label(this, "1 and 50!");
  Label2->setObjectName("Label2");
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Place(Label2, 20, 40, 220, 20);
  BitBtn1 = new BitBtn(this, "OK", ":/assets/check.svg");
  BitBtn1->setObjectName("BitBtn1");
  Place(BitBtn1, 85, 84, 89, 30);
  AddDefaultButton(BitBtn1);
  On(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
}

void TInvalidForm::BitBtn1Click() {
  Release();
  Close();
}

} // namespace lq

#include "Timefm.h"

namespace lq {

TTimeForm::TTimeForm() : Form(Kind::Dialog, QSize(300, 180)) {
  setObjectName("TimeForm");
  setWindowTitle("Time Allotted");
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setReadOnly(true);
  Place(Edit1, 40, 100, 30, 20);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName("Edit2");
  Edit2->setReadOnly(true);
  Place(Edit2, 150, 100, 30, 20);
  BitBtn1 = new BitBtn(this, "OK", ":/assets/check.svg");
  BitBtn1->setObjectName("BitBtn1");
  Place(BitBtn1, 105, 140, 89, 30);
  AddDefaultButton(BitBtn1);
  On(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
}

void TTimeForm::BitBtn1Click() {
  BitBtn1->setCursor(Qt::WaitCursor);
  Release();
  Close();
}

} // namespace lq

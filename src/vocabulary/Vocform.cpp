#include "Vocform.h"

namespace lq {

TVocab::TVocab() {
  setObjectName("Vocab");
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Place(Edit1, 560, 10, 30, 20);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName("Edit2");
  Place(Edit2, 600, 10, 30, 20);
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName("Edit3");
  Edit3->hide();
  Edit8 = new QLineEdit(this);
  Edit8->setObjectName("Edit8");
  Edit8->hide();
}

} // namespace lq

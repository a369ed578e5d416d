/*
 * Builds a two-line notice with an OK button; the default constructor delegates to the other with
 * the 1 to 50 range as its text, and pressing OK calls Release before Close.
 */
#include "menu/Inval.h"

namespace lq {

TInvalidForm::TInvalidForm() : TInvalidForm("The number must be between", "1 and 50!") {}

TInvalidForm::TInvalidForm(const QString& line1, const QString& line2) : Form(Kind::Dialog, QSize(260, 116)) {
  setObjectName("InvalidForm");
  setWindowTitle("Invalid Entry");
  SetDesignFont(this, "MS Sans Serif", 13);
  Add(LQ_NAMED(Label1), this, {10, 20, 240, 17}, {}, line1);
  Add(LQ_NAMED(Label2), this, {10, 40, 240, 17}, {}, line2);
  for (Label* l : {Label1, Label2})
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  AddOkButton(LQ_NAMED(BitBtn1), {86, 72, 89, 30}, [this] { BitBtn1Click(); });
}

void TInvalidForm::BitBtn1Click() {
  Release();
  Close();
}

} // namespace lq

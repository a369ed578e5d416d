/*
 * Builds a small dialog that rejects an out-of-range question count. Its two centred labels read
 * as one sentence, and OK calls Release() before Close().
 */
#include "menu/Inval.h"

namespace lq {

TInvalidForm::TInvalidForm() : Form(Kind::Dialog, QSize(260, 116)) {
  setObjectName("InvalidForm");
  setWindowTitle("Invalid Entry");
  SetDesignFont(this, "MS Sans Serif", 13);
  Add(LQ_NAMED(Label1), this, {10, 20, 240, 17}, {}, "The number must be between");
  Add(LQ_NAMED(Label2), this, {10, 40, 240, 17}, {}, "1 and 50!");
  for (Label* l : {Label1, Label2})
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  AddOkButton(LQ_NAMED(BitBtn1), {86, 72, 89, 30}, [this] { BitBtn1Click(); });
}

void TInvalidForm::BitBtn1Click() {
  Release();
  Close();
}

} // namespace lq

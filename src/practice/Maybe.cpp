#include "practice/Maybe.h"

#include "practice/Panels.h"

namespace lq {

TMaybeform::TMaybeform() : Form(Kind::Dialog, QSize(340, 196)) {
  SetUpNotice(this, "Maybeform");
  Add(LQ_NAMED(Panel1), this, {10, 10, 320, 136}, {}, Panel::Bevel::Raised, Panel::Bevel::Lowered);
  Add(LQ_NAMED(Label1), Panel1, {14, 10, 292, 60}, {},
      "You will be shown the questions you chose to answer with a");
  SetUpNoticeText(Label1);
  Add(LQ_NAMED(Image1), Panel1, {136, 76, 48, 48}, {}, ":/assets/uncertain.svg");
  // No caption: the notice is named by what it says, its picture read as the
  // sentence's last words.
  Image1->setAccessibleName("question mark");
  setAccessibleName(Label1->text() + ' ' + Image1->accessibleName() + '.');
  AddOkButton(LQ_NAMED(BitBtn1), {126, 156, 89, 30}, [this] { BitBtn1Click(); });
}

void TMaybeform::BitBtn1Click() {
  Release();
  Close();
}

} // namespace lq

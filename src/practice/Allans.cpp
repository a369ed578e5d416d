/*
 * Lays out a small notice dialog whose OK button dismisses it.
 */
#include "practice/Allans.h"

#include "practice/Panels.h"

namespace lq {

TAllAnsform::TAllAnsform() : Form(Kind::Dialog, QSize(340, 150)) {
  SetUpNotice(this, "AllAnsform");
  Add(LQ_NAMED(Panel1), this, {10, 10, 320, 90}, {}, Panel::Bevel::Raised, Panel::Bevel::Lowered);
  Add(LQ_NAMED(Label1), Panel1, {14, 10, 292, 70}, {}, "You may change any of the answers previously chosen.");
  SetUpNoticeText(Label1);
  setAccessibleName(Label1->text()); // no caption: named by what it says
  AddOkButton(LQ_NAMED(BitBtn1), {126, 110, 89, 30}, [this] { BitBtn1Click(); });
}

void TAllAnsform::BitBtn1Click() {
  // Release only marks the form for deletion, so Close can still run on it; the form goes once
  // this handler and its modal loop are done.
  Release();
  Close();
}

} // namespace lq

/*
 * Asks whether to end the test and hands the answer back through a shared flag. The caller takes
 * Confirmed() before ShowModal() and reads it afterwards, when the dialog itself may be gone. OK
 * sets the flag before releasing and closing the form.
 */
#include "exam/Endtest.h"

#include "practice/Panels.h"

namespace lq {

TEndTestForm::TEndTestForm() : Form(Kind::Dialog, QSize(360, 170)) {
  SetUpNotice(this, "EndTestForm");
  setWindowTitle("End test");
  Add(LQ_NAMED(Panel1), this, {10, 10, 340, 110}, {}, Panel::Bevel::Raised, Panel::Bevel::Lowered);
  Add(LQ_NAMED(Label1), Panel1, {14, 12, 312, 30}, {"Arial", 18, true}, "End the test now?");
  Add(LQ_NAMED(Label2), Panel1, {14, 46, 312, 54}, {"Arial", 15},
      "The report will show the sections taken so far; the others will not be taken.");
  for (Label* l : {Label1, Label2})
    SetUpNoticeText(l);
  setAccessibleName(windowTitle());
  Add(LQ_NAMED(BitBtn2), this, {190, 130, 89, 30}, {}, "Cancel", ":/assets/cross.svg");
  AddCancelButton(BitBtn2);
  On(BitBtn2, &QPushButton::clicked, [this] { BitBtn2Click(); });
  // Return ends the test only when OK is meant: Cancel has the focus.
  AddOkButton(LQ_NAMED(BitBtn1), {80, 130, 89, 30}, [this] { BitBtn1Click(); });
  BitBtn2->setFocus();
}

void TEndTestForm::BitBtn1Click() {
  *confirmed_ = true;
  Release();
  Close();
}

void TEndTestForm::BitBtn2Click() {
  // The flag keeps its initial false, which the caller takes as going on with the test.
  Release();
  Close();
}

} // namespace lq

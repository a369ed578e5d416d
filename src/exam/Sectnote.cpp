/*
 * Shows the test's name and a section notice above a single OK button, which releases and closes
 * the form; no answer is kept, so the caller goes on once ShowModal() returns.
 */
#include "exam/Sectnote.h"

#include "practice/Panels.h"

namespace lq {

TSectionForm::TSectionForm(const QString& notice, const QString& test) : Form(Kind::Dialog, QSize(360, 170)) {
  SetUpNotice(this, "SectionForm");
  Add(LQ_NAMED(Panel1), this, {10, 10, 340, 110}, {}, Panel::Bevel::Raised, Panel::Bevel::Lowered);
  Add(LQ_NAMED(Image1), Panel1, {14, 14, 64, 80}, {}, ":/assets/clipboard.svg");
  LeaveOutOfReading(Image1); // the texts say it all
  Add(LQ_NAMED(Label1), Panel1, {88, 14, 238, 28}, {"Arial", 15}, test);
  // The notice serves twice: as this text and, below, as the form's accessible name.
  Add(LQ_NAMED(Label2), Panel1, {88, 44, 238, 52}, {"Arial", 18, true}, notice);
  for (Label* l : {Label1, Label2})
    SetUpNoticeText(l);
  Form::SetTextColor(Label2, kHighlightColor);
  // No caption: named by what it says.
  setAccessibleName(notice);
  AddOkButton(LQ_NAMED(BitBtn1), {136, 130, 89, 30}, [this] { BitBtn1Click(); });
}

void TSectionForm::BitBtn1Click() {
  Release();
  Close();
}

} // namespace lq

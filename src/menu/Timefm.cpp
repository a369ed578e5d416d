#include "menu/Timefm.h"

#include "practice/Run.h"

namespace lq {

TTimeForm::TTimeForm() : Form(Kind::Dialog, QSize(320, 168)) {
  setObjectName("TimeForm");
  setWindowTitle("Time Allotted");
  SetDesignFont(this, "MS Sans Serif", 13);

  Add(LQ_NAMED(Image1), this, {38, 18, 50, 50}, {}, ":/assets/clock.svg");
  Add(LQ_NAMED(Label1), this, {102, 24, 190, 17}, {}, "The time you have to complete");
  Add(LQ_NAMED(Label2), this, {102, 44, 190, 17}, {}, "this section will be:");

  // The bottom line reads: minutes, "Minutes", seconds, "Seconds"; the
  // opener's texts read as part of the dialog.
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  MakeDisplay(Add(LQ_NAMED(Edit1), this, {72, 86, 26, 19}, {"MS Sans Serif", 13, true}), right);
  Add(LQ_NAMED(Label3), this, {102, 86, 56, 19}, {}, "Minutes");
  MakeDisplay(Add(LQ_NAMED(Edit2), this, {166, 86, 26, 19}, {}), right);
  Add(LQ_NAMED(Label4), this, {196, 86, 60, 19}, {}, "Seconds");
  for (QLineEdit* e : {Edit1, Edit2})
    e->setMaxLength(5);
  for (Label* l : {Label3, Label4})
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Image1->setAccessibleName("Clock");
  // Each box is named by the word after it, and the bottom line is read as
  // the end of the sentence above it, in words.
  Edit1->setAccessibleName(Label3->text());
  Edit2->setAccessibleName(Label4->text());
  ReadAsPartOf(Label3, Edit1);
  ReadAsPartOf(Label4, Edit2);
  ReadAsPartOf(Edit1, Label2);
  ReadAsPartOf(Edit2, Label2);

  AddOkButton(LQ_NAMED(BitBtn1), {116, 124, 89, 30}, [this] { BitBtn1Click(); });
}

void TTimeForm::showEvent(QShowEvent* e) {
  // The opener has written the boxes by now.
  auto number = [](const QLineEdit* box) {
    bool ok = false;
    const int n = box->text().trimmed().toInt(&ok);
    return ok ? n : 0;
  };
  Label2->setAccessibleName(Label2->text() + ' ' + TimeInWords(number(Edit1), number(Edit2)));
  Form::showEvent(e);
}

void TTimeForm::BitBtn1Click() {
  BitBtn1->setCursor(Qt::WaitCursor);
  Release();
  Close();
}

} // namespace lq

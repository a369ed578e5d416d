#include "menu/Timefm.h"

namespace lq {

namespace {
// The opener's texts read as part of the dialog: no frame, no caret stop,
// the dialog's own face colour behind them.
void MakeDisplay(QLineEdit* e) {
  e->setReadOnly(true);
  e->setFrame(false);
  e->setMaxLength(5);
  e->setFocusPolicy(Qt::ClickFocus);
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  e->setContextMenuPolicy(Qt::NoContextMenu);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  e->setPalette(p);
}
} // namespace

TTimeForm::TTimeForm() : Form(Kind::Dialog, QSize(320, 168)) {
  setObjectName("TimeForm");
  setWindowTitle("Time Allotted");
  SetDesignFont(this, "MS Sans Serif", 13);

  Image1 = new Picture(this, ":/assets/clock.svg");
  Image1->setObjectName("Image1");
  Place(Image1, 38, 18, 50, 50);
  Label1 = new Label(this, "The time you have to complete");
  Label1->setObjectName("Label1");
  Place(Label1, 102, 24, 190, 17);
  Label2 = new Label(this, "this section will be:");
  Label2->setObjectName("Label2");
  Place(Label2, 102, 44, 190, 17);

  // The bottom line reads: minutes, "Minutes", seconds, "Seconds".
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  MakeDisplay(Edit1);
  SetDesignFont(Edit1, "MS Sans Serif", 13, true);
  Place(Edit1, 72, 86, 26, 19);
  Label3 = new Label(this, "Minutes");
  Label3->setObjectName("Label3");
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(Label3, 102, 86, 56, 19);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName("Edit2");
  MakeDisplay(Edit2);
  Place(Edit2, 166, 86, 26, 19);
  Label4 = new Label(this, "Seconds");
  Label4->setObjectName("Label4");
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(Label4, 196, 86, 60, 19);

  BitBtn1 = new BitBtn(this, "OK", ":/assets/check.svg");
  BitBtn1->setObjectName("BitBtn1");
  Place(BitBtn1, 116, 124, 89, 30);
  AddDefaultButton(BitBtn1);
  On(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
  BitBtn1->setFocus(); // the one control that takes input
}

void TTimeForm::BitBtn1Click() {
  BitBtn1->setCursor(Qt::WaitCursor);
  Release();
  Close();
}

} // namespace lq

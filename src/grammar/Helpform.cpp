#include "grammar/Helpform.h"

#include <QFontMetrics>

namespace lq {

THelp::THelp() : Form(Kind::Dialog, QSize(480, 244)) {
  setObjectName("Help");
  SetDesignFont(this, "MS Sans Serif", 13);
  Add(LQ_NAMED(Panel1), this, {8, 8, 464, 182}, {}, Panel::Bevel::Lowered, Panel::Bevel::Raised);
  Add(LQ_NAMED(Label1), Panel1, {12, 12, 440, 81}, {"Courier New", 15}, "");
  // Wrapped too: the glossary's "Wrong: ... Right: ..." examples run longer
  // than a line, and an unwrapped label would cut them off.
  Add(LQ_NAMED(Label2), Panel1, {12, 99, 440, 69}, {"Courier New", 15}, "");
  for (Label* l : {Label1, Label2})
    l->setWordWrap(true);
  AddOkButton(LQ_NAMED(OKButton), {196, 202, 89, 30}, [this] { OKButtonClick(); });
}

void THelp::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e); // the design's fonts again, at the new scale
  FitTexts();
}

void THelp::showEvent(QShowEvent* e) {
  Form::showEvent(e);
  FitTexts(); // the opener sets the texts before it shows the dialog
}

void THelp::FitTexts() {
  for (Label* l : {Label1, Label2}) {
    QFont f = l->font();
    while (f.pixelSize() > 6 && QFontMetrics(f).boundingRect(QRect(0, 0, l->width(), 1 << 20), Qt::TextWordWrap,
                                                             l->text()).height() > l->height()) {
      f.setPixelSize(f.pixelSize() - 1);
      l->setFont(f);
    }
  }
}

void THelp::OKButtonClick() {
  Release();
  Close();
}

} // namespace lq

#include "Inform.h"

namespace lq {

TInformation::TInformation() : Form(Kind::Dialog, QSize(420, 300)), MediaPlayer1("TInformation") {
  setObjectName("Information");
  setWindowTitle("Information");
  Panel1 = new Panel(this, Panel::Bevel::None, Panel::Bevel::None);
  Panel1->setObjectName("Panel1");
  Place(Panel1, 0, 0, 420, 250);
  Panel1->hide();
  Edit1 = new QLineEdit(Panel1);
  Edit1->setObjectName("Edit1");
  Place(Edit1, 150, 10, 30, 20);
  Panel2 = new Panel(this, Panel::Bevel::None, Panel::Bevel::None);
  Panel2->setObjectName("Panel2");
  Place(Panel2, 0, 0, 420, 250);
  Panel2->hide();
  Edit2 = new QLineEdit(Panel2);
  Edit2->setObjectName("Edit2");
  Place(Edit2, 150, 10, 30, 20);
  Label13 = new Label(Panel2, "Mild");
  Label13->setObjectName("Label13");
  Place(Label13, 100, 100, 60, 20);
  Label28 = new Label(Panel2, "Rough");
  Label28->setObjectName("Label28");
  Place(Label28, 100, 100, 60, 20);
  Label29 = new Label(Panel2, "antonym");
  Label29->setObjectName("Label29");
  Place(Label29, 100, 200, 60, 20);
  BitBtn1 = new BitBtn(this, "OK", ":/assets/check.svg");
  BitBtn1->setObjectName("BitBtn1");
  Place(BitBtn1, 165, 260, 89, 30);
  AddDefaultButton(BitBtn1);
  On(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
}

void TInformation::ShowGrammarPage(int questions) {
  Edit1->setText(QString::number(questions));
  Panel1->show();
  MediaPlayer1.PlayCue("graminfo.wav");
}

void TInformation::ShowVocabularyPage(int questions, bool antonyms) {
  Edit2->setText(QString::number(questions));
  Panel2->show();
  Label13->setVisible(!antonyms);
  Label28->setVisible(antonyms);
  Label29->setVisible(antonyms);
  MediaPlayer1.PlayCue(antonyms ? "antexp.wav" : "synexp.wav");
}

void TInformation::BitBtn1Click() {
  BitBtn1->setCursor(Qt::WaitCursor);
  Release();
  Close();
}

void TInformation::FormClose() { MediaPlayer1.StopCue(); }

} // namespace lq

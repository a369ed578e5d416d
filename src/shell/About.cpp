#include "shell/About.h"

#include "platform/System.h"

namespace lq {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox()
    : Timer1(this, 5000, true, [this] { Timer1Timer(); }) {
  setObjectName("AboutBox");
  SetDesignFont(this, "MS Sans Serif", 11, true);
  SetTextColor(this, Qt::black);

  Panel1 = new Panel(this, Panel::Bevel::Lowered, Panel::Bevel::Raised, 2);
  Panel1->setObjectName("Panel1");
  Place(Panel1, 8, 8, 617, 421);

  ProgramIcon = new Picture(Panel1, ":/assets/skyline.svg", Picture::Fit::Cover);
  ProgramIcon->setObjectName("ProgramIcon");
  Place(ProgramIcon, 8, 48, 257, 357);
  ProgramIcon->setAccessibleName("City skyline at night");

  ProductName = new Label(Panel1, "Lexiquant");
  ProductName->setObjectName("ProductName");
  SetDesignFont(ProductName, "MS Sans Serif", 24, true);
  PlaceAutoSize(ProductName, 244, 12);

  Version = new Label(Panel1, "Version: 1.0");
  Version->setObjectName("Version");
  SetDesignFont(Version, "MS Sans Serif", 11, true);
  PlaceAutoSize(Version, 444, 36);

  Comments = new Label(Panel1, "Grammar, reading and vocabulary practice for the TOEFL and TOEIC examinations.");
  Comments->setObjectName("Comments");
  Comments->setWordWrap(true);
  SetDesignFont(Comments, "MS Sans Serif", 13, false);
  Place(Comments, 300, 150, 280, 60);

  Edit1 = new QLineEdit("Edit1", Panel1);
  Edit1->setObjectName("Edit1");
  Edit1->hide();
  Place(Edit1, 68, 4, 121, 20);

  Show();
}

TAboutBox::~TAboutBox() {
  if (AboutBox == this)
    AboutBox = nullptr;
}

void TAboutBox::Timer1Timer() {
  if (Edit1->text() == "Exit") {
    Release();
    RequestQuit();
    return;
  }
  Form* welcome = Screens::Create("TForm1");
  welcome->Show();
  Timer1.SetEnabled(false);
}

} // namespace lq

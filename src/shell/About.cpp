#include "shell/About.h"

#include "platform/System.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <future>

namespace lq {

TAboutBox* AboutBox = nullptr;

namespace {
const QString kSkyline = QStringLiteral(":/assets/skyline.svg");
const QRect kSkylineAt(8, 48, 257, 357); // in Panel1

// The skyline is most of the first frame's work, so it is drawn on a worker
// thread while the window is built, at the size the window is about to give
// it and exactly as a Picture draws it. At any other size it is drawn as
// every picture is, when painted.
class EarlyPicture final : public Picture {
public:
  EarlyPicture(QWidget* parent, QSize device, qreal dpr)
      : Picture(parent, kSkyline, Fit::Cover),
        early_(std::async(std::launch::async, [device, dpr] { return Render(device, dpr); })) {}

protected:
  void paintEvent(QPaintEvent* e) override {
    const QSize device = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (early_.valid())
      drawn_ = early_.get();
    if (drawn_.size() != device) {
      drawn_ = QImage();
      Picture::paintEvent(e);
      return;
    }
    QPainter(this).drawImage(0, 0, drawn_);
  }

private:
  static QImage Render(QSize device, qreal dpr) {
    QSvgRenderer r(kSkyline);
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    if (!r.isValid() || image.isNull())
      return {};
    image.fill(Qt::transparent);
    QPainter p(&image);
    Draw(r, p, QSizeF(device), Fit::Cover);
    p.end();
    image.setDevicePixelRatio(dpr);
    return image;
  }

  std::future<QImage> early_;
  QImage drawn_;
};

// The skyline's size once Show() has spread the window over the screen, with
// the edges rounded as Form::Place rounds them.
QSize SkylineDeviceSize(qreal& dpr) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  dpr = screen ? screen->devicePixelRatio() : 1.0;
  const QSize area = screen ? screen->geometry().size() : QSize(640, 480);
  const double s = std::min(area.width() / 640.0, area.height() / 480.0);
  auto sc = [s](int v) { return int(std::lround(v * s)); };
  const QSize size(sc(kSkylineAt.left() + kSkylineAt.width()) - sc(kSkylineAt.left()),
                   sc(kSkylineAt.top() + kSkylineAt.height()) - sc(kSkylineAt.top()));
  return (QSizeF(size) * dpr).toSize();
}
} // namespace

TAboutBox::TAboutBox()
    : Timer1(this, 5000, true, [this] { Timer1Timer(); }) {
  setObjectName("AboutBox");
  // Its caption is the program's name, as a form's is; a screen reader
  // tells the three frameless screens apart by what it is.
  setAccessibleName("Lexiquant: title");
  SetDesignFont(this, "MS Sans Serif", 11, true);
  SetTextColor(this, Qt::black);

  Panel1 = new Panel(this, Panel::Bevel::Lowered, Panel::Bevel::Raised, 2);
  Panel1->setObjectName("Panel1");
  Place(Panel1, 8, 8, 617, 421);

  qreal dpr = 1;
  const QSize skyline = SkylineDeviceSize(dpr);
  ProgramIcon = new EarlyPicture(Panel1, skyline, dpr);
  ProgramIcon->setObjectName("ProgramIcon");
  Place(ProgramIcon, kSkylineAt);
  ProgramIcon->setAccessibleName("City skyline at night");

  // Shown before its texts are placed, so that they are measured once, at
  // the screen's scale, while the window system maps the window.
  Show();

  ProductName = new Label(Panel1, "Lexiquant");
  ProductName->setObjectName("ProductName");
  SetDesignFont(ProductName, "MS Sans Serif", 24, true);
  PlaceAutoSize(ProductName, 244, 12);
  ProductName->show();

  Version = new Label(Panel1, "Version: 1.0");
  Version->setObjectName("Version");
  SetDesignFont(Version, "MS Sans Serif", 11, true);
  PlaceAutoSize(Version, 444, 36);
  Version->show();

  Comments = new Label(Panel1, "Grammar, reading and vocabulary practice for the TOEFL and TOEIC examinations.");
  Comments->setObjectName("Comments");
  Comments->setWordWrap(true);
  SetDesignFont(Comments, "MS Sans Serif", 13, false);
  Place(Comments, 300, 150, 280, 60);
  Comments->show();

  // WordNet's licence asks for its notice wherever its meanings are shown.
  Credits = new Label(Panel1, "Word meanings from WordNet 3.0. WordNet 3.0 Copyright 2006 by Princeton University. "
                              "All rights reserved.");
  Credits->setObjectName("Credits");
  Credits->setWordWrap(true);
  SetDesignFont(Credits, "MS Sans Serif", 11, false);
  Place(Credits, 300, 330, 280, 60);
  Credits->show();

  Edit1 = new QLineEdit("Edit1", Panel1);
  Edit1->setObjectName("Edit1");
  Edit1->hide();
  Place(Edit1, 68, 4, 121, 20);
}

TAboutBox::~TAboutBox() {
  if (AboutBox == this)
    AboutBox = nullptr;
  if (TheTitleWindow() == this)
    SetTitleWindow(nullptr);
}

void TAboutBox::RequestExit() {
  Edit1->setText("Exit");
  Timer1.SetEnabled(true);
  Show();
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

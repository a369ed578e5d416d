#include "shell/Startup.h"

#include "shell/About.h"
#include "assets/Assets.h"
#include "shell/Mainproj.h"
#include "platform/Caret.h"
#include "platform/System.h"
#include "menu/Begmenu.h"
#include "progress/Progress.h"
#include "services/BankChoice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QSvgRenderer>

#include <cstdio>
#include <future>
#include <system_error>

namespace lq {

namespace {
// The sizes the window system asks of a scalable icon.
constexpr int kIconSizes[] = {16, 32, 64, 128};

std::future<void>& earlyWork() {
  static std::future<void> work;
  return work;
}

QList<QImage> DrawIcon() {
  QList<QImage> images;
  QSvgRenderer svg(QStringLiteral(":/assets/icon.svg"));
  if (!svg.isValid())
    return images;
  for (int px : kIconSizes) {
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    p.end();
    images.push_back(image);
  }
  return images;
}

void SetIcon(const QList<QImage>& images) {
  QIcon icon;
  for (const QImage& image : images)
    icon.addPixmap(QPixmap::fromImage(image));
  QApplication::setWindowIcon(icon);
}

// What the first frame need not wait for runs on a worker while the title
// window is built: the system's font list first, which the title's texts
// wait for (the font database locks itself), then the icon at every size.
void StartEarlyWork() {
  auto work = [] {
    QFontDatabase::families();
    QList<QImage> images = DrawIcon();
    QMetaObject::invokeMethod(qApp, [images] { SetIcon(images); }, Qt::QueuedConnection);
  };
  try {
    earlyWork() = std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    SetIcon(DrawIcon()); // no thread to spare
    return;
  }
  // The worker posts to the application, so it ends before the application.
  qAddPostRoutine(FinishEarlyWork);
}
} // namespace

void FinishEarlyWork() {
  if (earlyWork().valid())
    earlyWork().wait();
}

void InitApplication(QApplication& app) {
  InitAssets();
  InstallFontSubstitutions();
  app.setApplicationName(QStringLiteral("Lexiquant"));
  app.setApplicationDisplayName(QStringLiteral("Lexiquant"));
  app.setApplicationVersion(QStringLiteral("1.0"));
  // The desktop file's name, which is the AppStream id too.
  app.setDesktopFileName(QStringLiteral("io.github.lexiquant.Lexiquant"));
  StartEarlyWork();
  // One look on every system; the designs were drawn for it.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    app.setStyle(fusion);
  app.setQuitOnLastWindowClosed(false);
  RestCaretWhenQuiet(app);
}

int ReadCommandLine(const QApplication& app) {
  // --help and --version were answered before Qt started (CommandLine.cpp);
  // what is left, after Qt has taken its own options, is ours.
  QCommandLineParser parser;
  const QCommandLineOption banks(QStringLiteral("banks"), QString(), QStringLiteral("folder"));
  parser.addOption(banks);
  if (!parser.parse(app.arguments()) || !parser.positionalArguments().isEmpty()) {
    const QString error = parser.positionalArguments().isEmpty()
                              ? parser.errorText()
                              : QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
    std::fprintf(stderr, "lexiquant: %s\nTry 'lexiquant --help' for the usage.\n", qPrintable(error));
    return 2;
  }
  StartWithBanks(parser.value(banks));
  return -1;
}

void RegisterScreens() {
  Screens::Register("TForm1", [] { return new TForm1; });
  Screens::Register("TBeginMenu", [] { return new TBeginMenu; });
  Screens::Register("TProgress", [] { return new TProgress; });
}

TAboutBox* StartUp() {
  RegisterScreens();
  AboutBox = new TAboutBox;
  SetTitleWindow(AboutBox);
  return AboutBox;
}

} // namespace lq

#include "shell/Startup.h"

#include "shell/About.h"
#include "assets/Assets.h"
#include "shell/Mainproj.h"
#include "platform/System.h"
#include "menu/Begmenu.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

namespace lq {

void InitApplication(QApplication& app) {
  InitAssets();
  InstallFontSubstitutions();
  app.setApplicationName(QStringLiteral("Lexiquant"));
  app.setApplicationDisplayName(QStringLiteral("Lexiquant"));
  app.setDesktopFileName(QStringLiteral("lexiquant"));
  app.setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
  // One look on every system; the designs were drawn for it.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    app.setStyle(fusion);
  app.setQuitOnLastWindowClosed(false);
}

void RegisterScreens() {
  Screens::Register("TForm1", [] { return new TForm1; });
  Screens::Register("TBeginMenu", [] { return new TBeginMenu; });
}

TAboutBox* StartUp() {
  RegisterScreens();
  AboutBox = new TAboutBox;
  return AboutBox;
}

} // namespace lq

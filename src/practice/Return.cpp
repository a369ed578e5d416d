#include "practice/Return.h"

#include "platform/Convert.h"
#include "platform/Form.h"
#include "platform/System.h"
#include "services/dbf/Dbf.h"

namespace lq {

void BackToMenu(Form* screen) {
  Form* menu = Screens::Create(QStringLiteral("TBeginMenu"));
  screen->Release();
  if (menu)
    menu->Show();
  screen->Close();
}

bool SetUpOrReturn(Form* screen, const std::function<void()>& setUp) {
  try {
    setUp();
    return true;
  } catch (const DatabaseError& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  } catch (const ConvertError& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  BackToMenu(screen);
  return false;
}

} // namespace lq

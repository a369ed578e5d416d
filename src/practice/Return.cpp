/*
 * Moves the learner between a run's results, the menu and the progress screen, and turns a failed
 * set-up into an error box followed by the way back.
 */
#include "practice/Return.h"

#include "platform/Convert.h"
#include "platform/Form.h"
#include "platform/System.h"
#include "services/dbf/Dbf.h"

namespace lq {

void BackToMenu(Form* screen, const WayBack& wayBack) {
  // A screen that was handed no way back stays, rather than leave nothing
  // on screen.
  if (!wayBack)
    return;
  Form* menu = wayBack();
  if (!menu)
    return;
  if (wayBack.Keeps()) {
    menu->Show();
    screen->Close();
    return;
  }
  screen->Release();
  menu->Show();
  screen->Close();
}

void ToProgress(Form* screen) {
  Form* progress = Screens::Create(QStringLiteral("TProgress"));
  auto* back = dynamic_cast<LeadsBack*>(progress);
  if (!back) {
    // Wraps the form already created, so none is made twice, and this way back doesn't keep the
    // screen. If Create gave null, the cast is null too, and BackToMenu leaves the screen up.
    BackToMenu(screen, [progress] { return progress; });
    return;
  }
  back->SetBackTo(screen);
  progress->Show();
  screen->Close();
}

// Other exception types pass through to the caller.
bool SetUpOrReturn(Form* screen, const WayBack& wayBack, const std::function<void()>& setUp) {
  try {
    setUp();
    return true;
  } catch (const DatabaseError& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  } catch (const ConvertError& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  BackToMenu(screen, wayBack);
  return false;
}

} // namespace lq

#pragma once
#include <QString>

#include <functional>

namespace lq {

constexpr unsigned MB_ICONEXCLAMATION = 0x30;

// The system's warning sound. Tests may watch it.
void MessageBeep(unsigned type);
void SetBeepSink(std::function<void(unsigned)> sink);

// Ends the event loop; the process then exits with code 0. Tests watch it.
void RequestQuit();
void SetQuitSink(std::function<void()> sink);

// Maps the classic family names to metric-compatible free fonts.
void InstallFontSubstitutions();

class Form;

// Screens created by name, through factories that start-up registered: the
// title window and the welcome screen reach the next screen without
// including it, so the screens follow each other in a loop while their
// includes run one way.
namespace Screens {
void Register(const QString& name, std::function<Form*()> factory);
Form* Create(const QString& name);
} // namespace Screens

// What the other screens need of the title window, which start-up hands
// over: the request that brings it back in front to end the program.
class TitleWindow {
public:
  virtual void RequestExit() = 0;

protected:
  ~TitleWindow() = default;
};
void SetTitleWindow(TitleWindow* title);
// Null before start-up and after the title window has gone.
TitleWindow* TheTitleWindow();

} // namespace lq

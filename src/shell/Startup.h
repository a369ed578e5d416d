#pragma once

class QApplication;

namespace lq {

class TAboutBox;

// What the process needs before the first screen: style, fonts, pictures,
// the application's name.
void InitApplication(QApplication& app);
// Waits for the font list and the icon that InitApplication has a worker
// prepare; the application waits before it ends. The icon is then posted.
void FinishEarlyWork();
// Fills the screen registry: the one place that knows every screen.
void RegisterScreens();
// Creates the title window, which shows itself and starts the sequence.
TAboutBox* StartUp();

} // namespace lq

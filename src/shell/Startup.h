#pragma once

class QApplication;

namespace lq {

class TAboutBox;

// What the process needs before the first screen: style, fonts, pictures,
// the application's name.
void InitApplication(QApplication& app);
// Waits for the worker that InitApplication starts (the font list, then the
// icon); the application waits for it before it ends. The icon reaches the
// windows through the event loop.
void FinishEarlyWork();
// Fills the screen registry: the one place that knows every screen.
void RegisterScreens();
// Creates the title window, which shows itself and starts the sequence.
TAboutBox* StartUp();

} // namespace lq

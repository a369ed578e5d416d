#pragma once

class QApplication;

namespace lq {

class TAboutBox;

// What the process needs before the first screen: style, fonts, pictures,
// the application's name, the worker that reads the font list and draws the
// icon, and the caret's rest.
void InitApplication(QApplication& app);
// Reads what Qt leaves of the command line (--banks DIR) and puts the bank
// folder of this start in use. Returns -1 to go on, or 2 for a command line
// it does not know, said on the standard error.
int ReadCommandLine(const QApplication& app);
// Waits for the worker that InitApplication starts (the font list, then the
// icon); the application waits for it before it ends. The icon reaches the
// windows through the event loop.
void FinishEarlyWork();
// Fills the screen registry: the welcome screen and the menu, which the
// title window and the welcome screen create by name.
void RegisterScreens();
// Fills the screen registry, then creates the title window, which shows
// itself and starts the sequence, and hands it to the other screens.
TAboutBox* StartUp();

} // namespace lq

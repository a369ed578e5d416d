/*
 * Gives the rest of the program a few process-wide services whose state lives here. A beep or a
 * quit request goes to the installed sink, or to Qt when there is none. Screens are built by
 * looking up a factory under a name, so registration has to come before the first Create for that
 * name.
 */
#include "platform/System.h"

#include "platform/Form.h"

#include <QApplication>
#include <QFont>
#include <QHash>

#include <stdexcept>

namespace lq {

namespace {
std::function<void(unsigned)>& beepSink() {
  static std::function<void(unsigned)> sink;
  return sink;
}
std::function<void()>& quitSink() {
  static std::function<void()> sink;
  return sink;
}
// Built on first use, so a Register call made during static initialisation still finds a live map.
QHash<QString, std::function<Form*()>>& factories() {
  static QHash<QString, std::function<Form*()>> map;
  return map;
}
} // namespace

void MessageBeep(unsigned type) {
  if (beepSink())
    beepSink()(type);
  else
    QApplication::beep();
}

void SetBeepSink(std::function<void(unsigned)> sink) { beepSink() = std::move(sink); }

void RequestQuit() {
  if (quitSink())
    quitSink()();
  else
    QCoreApplication::exit(0);
}

void SetQuitSink(std::function<void()> sink) { quitSink() = std::move(sink); }

void InstallFontSubstitutions() {
  // fontconfig aliases the last three already, but not the first two; all
  // five are named here so that no machine's aliases decide the look.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("System"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

namespace Screens {
// A second factory under the same name replaces the first.
void Register(const QString& name, std::function<Form*()> factory) { factories().insert(name, std::move(factory)); }

Form* Create(const QString& name) {
  auto it = factories().find(name);
  if (it == factories().end())
    throw std::runtime_error(("No screen named " + name).toStdString());
  return it.value()();
}
} // namespace Screens

namespace {
TitleWindow* title = nullptr;
}
// Only the address is kept; ownership stays with the caller, and passing null clears it.
void SetTitleWindow(TitleWindow* t) { title = t; }
TitleWindow* TheTitleWindow() { return title; }

} // namespace lq

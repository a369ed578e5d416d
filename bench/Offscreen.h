#pragma once
// A benchmark draws offscreen on a learner's full-HD screen unless the caller
// chose a platform, so that it runs on any terminal, and alike on every one.
#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

namespace lqbench {

// Call before the application object; `screens` must outlive it.
inline void OffscreenUnlessChosen(QTemporaryFile& screens) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !screens.open())
    return;
  screens.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
}

} // namespace lqbench

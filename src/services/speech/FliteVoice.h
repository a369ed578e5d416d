#pragma once
// Flite's US English voice, made into waves in memory: what the engine plays,
// and what the tests check for every word of the banks without a sound
// device.
#include <QByteArray>
#include <QString>

namespace lq::speech {

struct Wave {
  QByteArray samples; // 16-bit, one channel; empty when Flite made nothing
  int rate = 0;
};

// Whether the voice could be loaded (once, at the first call).
bool HasFliteVoice();
// The voice is not reentrant: one thread at a time.
Wave FliteWave(const QString& text);

} // namespace lq::speech

#include "services/speech/FliteVoice.h"

#include <flite/flite.h>

// The voice's one entry point; its library ships no header.
extern "C" cst_voice* register_cmu_us_slt(const char* voxdir);

namespace lq::speech {

namespace {
// Flite makes what it has no sound for (marks, other scripts) into a
// moment of near silence, peaking about 0.003 of the full scale; a word
// peaks above 0.3.
constexpr int kAudible = 1000;

bool Audible(const cst_wave* w) {
  for (int i = 0; i < w->num_samples; ++i)
    if (w->samples[i] > kAudible || w->samples[i] < -kAudible)
      return true;
  return false;
}

cst_voice* Voice() {
  static cst_voice* voice = [] {
    flite_init();
    return register_cmu_us_slt(nullptr);
  }();
  return voice;
}
} // namespace

bool HasFliteVoice() { return Voice() != nullptr; }

Wave FliteWave(const QString& text) {
  Wave out;
  if (!Voice())
    return out;
  cst_wave* w = flite_text_to_wave(text.toUtf8().constData(), Voice());
  if (!w)
    return out;
  if (w->num_channels == 1 && w->num_samples > 0 && Audible(w)) {
    out.rate = w->sample_rate;
    out.samples = QByteArray(reinterpret_cast<const char*>(w->samples), qsizetype(w->num_samples) * 2);
  }
  delete_wave(w);
  return out;
}

} // namespace lq::speech

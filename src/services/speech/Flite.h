#pragma once
// Flite, offline, driven directly: Qt 6.4's Flite engine loses whole
// utterances when the sound server is not ready for its first write, and
// deletes its output from inside Flite's callback, where a nested event loop
// starts the next utterance on the output being deleted (a crash when
// utterances follow each other quickly).
#include "services/Speech.h"

#include <memory>

namespace lq::speech {

// Flite's US English voice, or none when there is no sound output.
std::unique_ptr<SpeechEngine> CreateFliteEngine();

} // namespace lq::speech

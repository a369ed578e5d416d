#include "services/MediaPlayer.h"

#include "services/Audio.h"
#include "services/DataDir.h"

#include <stdexcept>

namespace lq {

namespace {
struct DeviceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
} // namespace

MediaPlayer::MediaPlayer(const QString& owner) : owner_(owner) {}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::StopCue() {
  try {
    if (!open_ || !device_)
      throw DeviceError("not open");
    device_->Stop();
    device_->Close();
    open_ = false;
  } catch (...) {
    // a stop of a closed player is no failure worth telling
  }
}

void MediaPlayer::OpenDevice() {
  if (open_ && device_) {
    device_->Close();
    open_ = false;
  }
  if (!device_)
    device_ = AudioBackend::Current().CreateDevice(owner_);
  // Checked here, at once: the sound side would report a bad file only
  // later, or never.
  const QString path = FindFileNoCase(DataDirectory(), fileName_);
  if (path.isEmpty() || !IsPlayableWave(path) || !device_ || !device_->Open(path))
    throw DeviceError("cannot open the cue");
  open_ = true;
}

void MediaPlayer::PlayCue(const QString& name) {
  StopCue();
  try {
    fileName_ = name;
    OpenDevice();
    device_->Play();
  } catch (...) {
    // silent by design: the screen goes on exactly as with the cue
  }
}

} // namespace lq

#include "services/MediaPlayer.h"

#include "services/Audio.h"
#include "services/DataDir.h"

namespace lq {

MediaPlayer::MediaPlayer(const QString& owner) : owner_(owner) {}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::StopCue() {
  // a stop of a closed player is no failure worth telling
  if (!open_ || !device_)
    return;
  device_->Stop();
  device_->Close();
  open_ = false;
}

void MediaPlayer::PlayCue(const QString& name) {
  StopCue();
  fileName_ = name;
  if (!device_)
    device_ = AudioBackend::Current().CreateDevice(owner_);
  // Checked here, at once: the sound side would report a bad file only
  // later, or never.
  const QString path = FindFileNoCase(DataDirectory(), fileName_);
  if (path.isEmpty() || !IsPlayableWave(path) || !device_ || !device_->Open(path))
    return; // silent by design: the screen goes on exactly as with the cue
  open_ = true;
  device_->Play();
}

} // namespace lq

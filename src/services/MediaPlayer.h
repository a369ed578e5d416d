#pragma once
#include <QString>

#include <memory>

namespace lq {

class AudioDevice;

// A screen's invisible cue player. Both operations are guarded: every failure
// of the sound side is silent, and neither waits for a cue to end.
class MediaPlayer {
public:
  explicit MediaPlayer(const QString& owner);
  ~MediaPlayer();
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  // Stops the cue in progress, then plays the cue file `name` of the data
  // directory (found without regard to case) from its beginning.
  void PlayCue(const QString& name);
  // Stop, then close; nothing happens when the player is not open.
  void StopCue();

  bool IsOpen() const { return open_; }
  QString FileName() const { return fileName_; }

private:
  QString owner_;
  QString fileName_;
  std::unique_ptr<AudioDevice> device_;
  bool open_ = false;
};

} // namespace lq

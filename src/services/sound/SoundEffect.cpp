// The system's sound, kept in a module of its own: the audio libraries are
// loaded at the first cue instead of at start-up.
#include "services/Audio.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

class SoundEffectDevice final : public lq::AudioDevice {
public:
  bool Open(const QString& path) override {
    Close();
    // With no output, the sound side would accept the cue and never play it.
    if (QMediaDevices::audioOutputs().isEmpty())
      return false;
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
  }
  void Play() override {
    if (effect_)
      effect_->play(); // starts once loaded; never blocks
  }
  void Stop() override {
    if (effect_)
      effect_->stop();
  }
  void Close() override { effect_.reset(); }

private:
  std::unique_ptr<QSoundEffect> effect_;
};

class SoundEffectBackend final : public lq::AudioBackend {
public:
  std::unique_ptr<lq::AudioDevice> CreateDevice(const QString&) override {
    return std::make_unique<SoundEffectDevice>();
  }
};

} // namespace

extern "C" Q_DECL_EXPORT lq::AudioBackend* lexiquant_sound_backend() {
  static SoundEffectBackend backend;
  return &backend;
}

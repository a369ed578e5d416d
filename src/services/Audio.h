#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace lq {

// True when `path` is a readable RIFF/WAVE file of PCM samples with a data
// chunk: what every back-end can play. Checked synchronously, before a cue
// is opened, because the sound side reports bad files only later, if at all.
bool IsPlayableWave(const QString& path);

// One cue player's connection to the sound side.
class AudioDevice {
public:
  virtual ~AudioDevice() = default;
  // `path` is a playable wave file; fails (false) when there is no device.
  virtual bool Open(const QString& path) = 0;
  virtual void Play() = 0; // never waits for the end
  virtual void Stop() = 0;
  virtual void Close() = 0;
};

class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  virtual std::unique_ptr<AudioDevice> CreateDevice(const QString& owner) = 0;

  // The system's sound unless a test installed another (not owned). The
  // system's back-end lives in a module loaded at the first cue, so the
  // sound libraries cost nothing at start-up; without it, cues are silent.
  static AudioBackend& Current();
  static void SetCurrent(AudioBackend* b);
};

// No sound device: every open fails, silently.
class SilentBackend final : public AudioBackend {
public:
  std::unique_ptr<AudioDevice> CreateDevice(const QString& owner) override;
};

// For tests: notes each play and stop, with the time of the program's clock.
class RecordingBackend final : public AudioBackend {
public:
  struct Event {
    qint64 at;
    QString player; // the owning form's class
    QString action; // "play" or "stop"
    QString file;   // the file's name as found on disk
    bool operator==(const Event&) const = default;
  };
  std::unique_ptr<AudioDevice> CreateDevice(const QString& owner) override;
  std::vector<Event> events;
  bool deviceMissing = false; // open fails as with no sound device
  // "play NAME" / "stop NAME" for every event, in order.
  QStringList Log() const;
  void Clear() { events.clear(); }
};

} // namespace lq

#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace lq {

class MediaPlayer;

// What became of a line to be read aloud, for the screen to tell the learner
// when it cannot be heard.
enum class SpeechOutcome {
  Started, // on its way to the sound device (or nothing to say)
  NoVoice, // no speech engine, or no sound device behind it
  Failed,  // the engine could not say it
};

// One voice that can be heard: a speech engine with a sound device behind it.
class SpeechEngine {
public:
  virtual ~SpeechEngine() = default;
  virtual void Say(const QString& text) = 0; // never waits for the end
  virtual void Stop() = 0;
  virtual QString Name() const = 0; // "flite", "speechd" ...
  // The engine has failed and says nothing more.
  virtual bool Broken() const { return false; }
};

class SpeechBackend {
public:
  virtual ~SpeechBackend() = default;
  // An engine, or none when there is no engine or no sound device.
  virtual std::unique_ptr<SpeechEngine> CreateEngine() = 0;

  // The system's speech unless a test installed another (not owned). It
  // lives in a module loaded at the first call, so the speech libraries cost
  // nothing until a review shows; without the module, nothing speaks.
  static SpeechBackend& Current();
  static void SetCurrent(SpeechBackend* b);
};

// No engine: nothing is ever said, and the screens offer no "Listen".
class NoSpeech final : public SpeechBackend {
public:
  std::unique_ptr<SpeechEngine> CreateEngine() override;
};

// For tests: notes each utterance and stop, with the time of the program's
// clock.
class RecordingSpeech final : public SpeechBackend {
public:
  struct Event {
    qint64 at;
    QString action; // "say" or "stop"
    QString text;   // what was said; empty for a stop
    bool operator==(const Event&) const = default;
  };
  std::unique_ptr<SpeechEngine> CreateEngine() override;
  std::vector<Event> events;
  bool engineMissing = false; // as with no engine or no sound device
  bool engineBroken = false;  // as with an engine that fails
  int engines = 0;            // engines created
  // "say TEXT" / "stop" for every event, in order.
  QStringList Log() const;
  // The texts said, in order.
  QStringList Said() const;
  void Clear() { events.clear(); }
};

// A screen's reader. It looks for an engine the first time it is asked, and
// never speaks over the screen's cues: saying stops the cue first.
class Speech {
public:
  explicit Speech(MediaPlayer& cues);
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // Whether anything can be heard; the first call loads the speech side.
  bool Available();
  // Stops the cue and whatever is being said, then says `text`. Silent
  // without an engine, and says so.
  SpeechOutcome Say(const QString& text);
  void Stop();
  // The engine's name; empty without one.
  QString EngineName() const { return engine_ ? engine_->Name() : QString(); }

private:
  MediaPlayer& cues_;
  std::unique_ptr<SpeechEngine> engine_;
  bool looked_ = false;
};

} // namespace lq

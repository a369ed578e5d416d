#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>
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
  // Something said is still being made or played.
  virtual bool Speaking() const { return false; }
  // Called on the engine's thread when something said turned out not to be
  // heard after Say had returned.
  void OnFailure(std::function<void()> failed) { failed_ = std::move(failed); }

protected:
  void ReportFailure() {
    if (failed_)
      failed_();
  }

private:
  std::function<void()> failed_;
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

  // True only the first time it is asked: the learner is told once a run of
  // the program that nothing can be heard.
  bool FirstTrouble() { return !std::exchange(troubleTold_, true); }

private:
  bool troubleTold_ = false;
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
  bool speaking = false;      // what the engines answer to Speaking()
  int engines = 0;            // engines created
  // "say TEXT" / "stop" for every event, in order.
  QStringList Log() const;
  // The texts said, in order.
  QStringList Said() const;
  void Clear() { events.clear(); }
  // As when the engine found, after Say, that what it said was not heard.
  void FailLater();

private:
  friend class RecordingEngine;
  SpeechEngine* live_ = nullptr; // the engine made last, while it lives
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
  bool Speaking() const { return engine_ && engine_->Speaking(); }
  // `tell` hears of the first trouble in this run of the program: no voice
  // found, or a failure, even one found after Say returned.
  void OnFirstTrouble(std::function<void(SpeechOutcome)> tell) { tell_ = std::move(tell); }
  // The engine's name; empty without one.
  QString EngineName() const { return engine_ ? engine_->Name() : QString(); }

private:
  void Trouble(SpeechOutcome outcome);

  MediaPlayer& cues_;
  SpeechBackend* backend_ = nullptr; // where the engine came from
  std::function<void(SpeechOutcome)> tell_; // outlives the engine
  std::unique_ptr<SpeechEngine> engine_;
  bool looked_ = false;
};

} // namespace lq

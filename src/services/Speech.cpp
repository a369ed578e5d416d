/*
 * Reads text aloud through an engine that a backend creates, and tells the listener at most once
 * per backend when nothing can be heard. Speech fetches the backend and engine at its first use
 * and keeps both. Each line said first stops the screen's cue and any earlier speech. Failures
 * arrive either at once, through Broken(), or later, through the engine's callback, and both end
 * in Trouble().
 */
#include "services/Speech.h"

#include "platform/Clock.h"
#include "services/MediaPlayer.h"

#include <QCoreApplication>
#include <QLibrary>

namespace lq {

namespace {
SpeechBackend* installed = nullptr;

// The speech module's one entry point.
using CreateBackend = SpeechBackend* (*)();

SpeechBackend* loadSpeechModule() {
  QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/" LEXIQUANT_SPEECH_MODULE));
  if (auto create = reinterpret_cast<CreateBackend>(module.resolve("lexiquant_speech_backend")))
    return create(); // the module stays loaded for the life of the process
  return nullptr;
}

} // namespace

class RecordingEngine final : public SpeechEngine {
public:
  explicit RecordingEngine(RecordingSpeech* log) : log_(log) { log_->live_ = this; }
  ~RecordingEngine() override {
    // A newer engine may have taken the place already, and its entry must survive this one's end.
    if (log_->live_ == this)
      log_->live_ = nullptr;
  }
  void Say(const QString& text) override { log_->events.push_back({Clock::Current().Now(), "say", text}); }
  void Stop() override { log_->events.push_back({Clock::Current().Now(), "stop", QString()}); }
  QString Name() const override { return QStringLiteral("recording"); }
  bool Broken() const override { return log_->engineBroken; }
  bool Speaking() const override { return log_->speaking; }
  void Fail() { ReportFailure(); }

private:
  RecordingSpeech* log_;
};

SpeechBackend& SpeechBackend::Current() {
  if (installed)
    return *installed;
  // Looked up once, and only when no backend is installed, so tests that install theirs first
  // never load the module. A null result is kept too.
  static SpeechBackend* system = loadSpeechModule();
  static NoSpeech none;
  return system ? *system : none;
}

void SpeechBackend::SetCurrent(SpeechBackend* b) { installed = b; }

std::unique_ptr<SpeechEngine> NoSpeech::CreateEngine() { return nullptr; }

std::unique_ptr<SpeechEngine> RecordingSpeech::CreateEngine() {
  if (engineMissing)
    return nullptr;
  ++engines;
  return std::make_unique<RecordingEngine>(this);
}

void RecordingSpeech::FailLater() {
  if (live_)
    static_cast<RecordingEngine*>(live_)->Fail();
}

QStringList RecordingSpeech::Log() const {
  QStringList out;
  for (const Event& e : events)
    out << (e.text.isEmpty() ? e.action : e.action + ' ' + e.text);
  return out;
}

QStringList RecordingSpeech::Said() const {
  QStringList out;
  for (const Event& e : events)
    if (e.action == QLatin1String("say"))
      out << e.text;
  return out;
}

Speech::Speech(MediaPlayer& cues) : cues_(cues) {}

Speech::~Speech() {
  if (engine_)
    engine_->Stop();
}

bool Speech::Available() {
  if (!looked_) {
    // Set before the search, so a missing engine is not looked for again by this reader.
    looked_ = true;
    backend_ = &SpeechBackend::Current();
    engine_ = backend_->CreateEngine();
    if (engine_)
      engine_->OnFailure([this] { Trouble(SpeechOutcome::Failed); });
    else
      Trouble(SpeechOutcome::NoVoice);
  }
  return engine_ != nullptr;
}

SpeechOutcome Speech::Say(const QString& text) {
  if (!Available())
    return SpeechOutcome::NoVoice;
  // Blank text counts as started and leaves a playing cue alone.
  if (text.trimmed().isEmpty())
    return SpeechOutcome::Started;
  cues_.StopCue();
  engine_->Stop();
  engine_->Say(text);
  // Catches only what fails during the call; anything found later comes through OnFailure.
  if (!engine_->Broken())
    return SpeechOutcome::Started;
  Trouble(SpeechOutcome::Failed);
  return SpeechOutcome::Failed;
}

void Speech::Trouble(SpeechOutcome outcome) {
  // The listener is tested first: FirstTrouble() turns true only once, and asking it with nobody
  // listening would use that up.
  if (tell_ && backend_->FirstTrouble())
    tell_(outcome);
}

void Speech::Stop() {
  if (engine_)
    engine_->Stop();
}

} // namespace lq

// The system's speech, kept in a module of its own: the speech libraries
// are loaded when a review first shows, not at start-up.
#include "services/Speech.h"
#include "services/speech/Flite.h"

#include <QAudioDevice>
#include <QLocale>
#include <QMediaDevices>
#include <QTextToSpeech>

#include <optional>

namespace {

// speech-dispatcher takes the text whole and plays it through its own
// output.
class SpeechdEngine final : public lq::SpeechEngine {
public:
  explicit SpeechdEngine(std::unique_ptr<QTextToSpeech> tts) : tts_(std::move(tts)) {}
  QString Name() const override { return QStringLiteral("speechd"); }
  void Say(const QString& text) override { tts_->say(text); }
  // Whatever state the engine reports: it may still say "error" from a
  // desktop language it has no voice for, though English speaks.
  void Stop() override { tts_->stop(QTextToSpeech::BoundaryHint::Immediate); }

private:
  std::unique_ptr<QTextToSpeech> tts_;
};

// An English voice, the United States' where there is one.
bool ChooseEnglish(QTextToSpeech& tts) {
  std::optional<QLocale> english;
  for (const QLocale& l : tts.availableLocales())
    if (l.language() == QLocale::English && (!english || l.territory() == QLocale::UnitedStates))
      english = l;
  if (!english)
    return false;
  tts.setLocale(*english);
  return tts.locale().language() == QLocale::English && !tts.availableVoices().isEmpty();
}

std::unique_ptr<lq::SpeechEngine> CreateSpeechd() {
  if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
    return nullptr;
  auto tts = std::make_unique<QTextToSpeech>(QStringLiteral("speechd"));
  // No server to talk to. An engine connected but left in error because the
  // desktop's language has no voice is still asked for English.
  if (tts->errorReason() == QTextToSpeech::ErrorReason::Initialization || !ChooseEnglish(*tts))
    return nullptr;
  return std::make_unique<SpeechdEngine>(std::move(tts));
}

class TextToSpeechBackend final : public lq::SpeechBackend {
public:
  std::unique_ptr<lq::SpeechEngine> CreateEngine() override {
    // Without an output there is nothing to hear, whatever the engine says.
    if (QMediaDevices::audioOutputs().isEmpty())
      return nullptr;
    // speech-dispatcher when its server answers; Flite, offline, otherwise.
    if (auto speechd = CreateSpeechd())
      return speechd;
    return lq::speech::CreateFliteEngine();
  }
};

} // namespace

extern "C" Q_DECL_EXPORT lq::SpeechBackend* lexiquant_speech_backend() {
  static TextToSpeechBackend backend;
  return &backend;
}

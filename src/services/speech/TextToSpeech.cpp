// The system's speech, kept in a module of its own: Qt's text-to-speech
// libraries are loaded when a review first shows, not at start-up.
#include "services/Speech.h"

#include <QAudioDevice>
#include <QLocale>
#include <QMediaDevices>
#include <QTextToSpeech>

namespace {

class TextToSpeechEngine final : public lq::SpeechEngine {
public:
  explicit TextToSpeechEngine(std::unique_ptr<QTextToSpeech> tts) : tts_(std::move(tts)) {}
  void Say(const QString& text) override { tts_->say(text); }
  void Stop() override {
    if (tts_->state() == QTextToSpeech::Speaking || tts_->state() == QTextToSpeech::Paused)
      tts_->stop(QTextToSpeech::BoundaryHint::Immediate);
  }

private:
  std::unique_ptr<QTextToSpeech> tts_;
};

// An English voice where the engine has one.
void ChooseEnglish(QTextToSpeech& tts) {
  for (const QLocale& l : tts.availableLocales())
    if (l.language() == QLocale::English) {
      tts.setLocale(l);
      if (l.territory() == QLocale::UnitedStates)
        break;
    }
}

class TextToSpeechBackend final : public lq::SpeechBackend {
public:
  std::unique_ptr<lq::SpeechEngine> CreateEngine() override {
    // Without an output there is nothing to hear, whatever the engine says.
    if (QMediaDevices::audioOutputs().isEmpty())
      return nullptr;
    const QStringList engines = QTextToSpeech::availableEngines();
    // speech-dispatcher when its server answers; Flite, offline, otherwise.
    for (const QString& name : {QStringLiteral("speechd"), QStringLiteral("flite")}) {
      if (!engines.contains(name))
        continue;
      auto tts = std::make_unique<QTextToSpeech>(name);
      if (tts->state() == QTextToSpeech::Error || tts->availableVoices().isEmpty())
        continue;
      ChooseEnglish(*tts);
      return std::make_unique<TextToSpeechEngine>(std::move(tts));
    }
    return nullptr;
  }
};

} // namespace

extern "C" Q_DECL_EXPORT lq::SpeechBackend* lexiquant_speech_backend() {
  static TextToSpeechBackend backend;
  return &backend;
}

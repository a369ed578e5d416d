// The system's speech, kept in a module of its own: Qt's text-to-speech
// libraries are loaded when a review first shows, not at start-up.
#include "services/Speech.h"

#include <QAudioDevice>
#include <QLocale>
#include <QMediaDevices>
#include <QTextToSpeech>

namespace {

// Qt 6.4's Flite engine writes a whole utterance into the sound server's
// buffer at once and gives up on all of it when the buffer is full (under a
// second of speech); so it is handed one word at a time, each as the one
// before ends. speech-dispatcher takes the text whole.
class TextToSpeechEngine final : public lq::SpeechEngine {
public:
  TextToSpeechEngine(std::unique_ptr<QTextToSpeech> tts, QString name)
      : tts_(std::move(tts)), name_(std::move(name)), byWord_(name_ == QLatin1String("flite")) {
    QObject::connect(tts_.get(), &QTextToSpeech::stateChanged, tts_.get(), [this](QTextToSpeech::State s) {
      if ((s == QTextToSpeech::Ready || s == QTextToSpeech::Error) && !pieces_.isEmpty())
        tts_->say(pieces_.takeFirst());
    });
  }
  QString Name() const override { return name_; }
  void Say(const QString& text) override {
    pieces_ = byWord_ ? text.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{text};
    if (!pieces_.isEmpty())
      tts_->say(pieces_.takeFirst());
  }
  void Stop() override {
    pieces_.clear();
    if (tts_->state() == QTextToSpeech::Speaking || tts_->state() == QTextToSpeech::Paused)
      tts_->stop(QTextToSpeech::BoundaryHint::Immediate);
  }

private:
  std::unique_ptr<QTextToSpeech> tts_;
  QString name_;
  bool byWord_;
  QStringList pieces_;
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
      return std::make_unique<TextToSpeechEngine>(std::move(tts), name);
    }
    return nullptr;
  }
};

} // namespace

extern "C" Q_DECL_EXPORT lq::SpeechBackend* lexiquant_speech_backend() {
  static TextToSpeechBackend backend;
  return &backend;
}

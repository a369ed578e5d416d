#include "services/speech/Flite.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "services/speech/FliteVoice.h"

namespace lq::speech {

namespace {

class FliteEngine;

// One voice for the process, and a Flite voice is not reentrant: one thread
// synthesizes (a long sentence takes a tenth of a second), and of the
// requests not yet begun only the latest waits.
class Synthesizer {
public:
  static Synthesizer& Get() {
    static Synthesizer s;
    return s;
  }
  Synthesizer(const Synthesizer&) = delete;
  Synthesizer& operator=(const Synthesizer&) = delete;

  bool HasVoice() const { return voice_; }
  // The wave reaches engine->Play(id, ...) on the engine's thread, unless
  // Forget(engine) comes first.
  void Request(FliteEngine* engine, quint64 id, const QString& text) {
    {
      std::lock_guard lock(m_);
      job_ = Job{engine, id, text};
    }
    cv_.notify_one();
  }
  // A request of `engine`'s is waiting or being made.
  bool Busy(const FliteEngine* engine) {
    std::lock_guard lock(m_);
    return busyFor_ == engine || (job_ && job_->engine == engine);
  }
  // After this, nothing more is posted to `engine`.
  void Forget(const FliteEngine* engine) {
    std::lock_guard lock(m_);
    if (job_ && job_->engine == engine)
      job_.reset();
    if (busyFor_ == engine)
      busyFor_ = nullptr;
  }

private:
  struct Job {
    FliteEngine* engine;
    quint64 id;
    QString text;
  };

  Synthesizer() : voice_(HasFliteVoice()) {
    if (voice_)
      thread_ = std::thread([this] { Run(); });
  }
  ~Synthesizer() {
    {
      std::lock_guard lock(m_);
      quit_ = true;
    }
    cv_.notify_one();
    if (thread_.joinable())
      thread_.join();
  }

  void Run();

  bool voice_ = false;
  std::mutex m_;
  std::condition_variable cv_;
  std::optional<Job> job_;
  const FliteEngine* busyFor_ = nullptr; // whose wave is being made
  bool quit_ = false;
  std::thread thread_;
};

// Plays each wave through an output of its own, made and ended on the
// engine's (the main) thread.
class FliteEngine final : public QObject, public SpeechEngine {
public:
  ~FliteEngine() override {
    Synthesizer::Get().Forget(this);
    Halt();
  }
  QString Name() const override { return QStringLiteral("flite"); }
  void Say(const QString& text) override {
    Stop();
    Synthesizer::Get().Request(this, ++said_, text);
  }
  void Stop() override {
    ++said_; // a wave still on its way belongs to what was stopped
    Synthesizer::Get().Forget(this);
    posted_ = false;
    Halt();
  }

  bool Speaking() const override {
    return Synthesizer::Get().Busy(this) || posted_ || Sounding();
  }
  // A wave is on its way to Play; set under the synthesizer's lock.
  std::atomic<bool> posted_ = false;

  void Play(quint64 id, Wave wave) {
    if (id != said_)
      return;
    posted_ = false;
    if (wave.samples.isEmpty()) {
      ReportFailure(); // Flite made nothing of the text
      return;
    }
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(wave.rate);
    format.setChannelCount(1);
    // The output the system has now: it may have changed since the review
    // opened.
    const QAudioDevice out = QMediaDevices::defaultAudioOutput();
    if (out.isNull() || !out.isFormatSupported(format)) {
      ReportFailure();
      return;
    }
    Halt();
    // Ending an output may run events; what they started wins.
    if (id != said_ || sink_)
      return;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(std::move(wave.samples));
    buffer->open(QIODevice::ReadOnly);
    auto sink = std::make_unique<QAudioSink>(out, format);
    // Running out of samples ends a wave well; any other error loses it.
    QObject::connect(sink.get(), &QAudioSink::stateChanged, this, [this, s = sink.get()](QAudio::State state) {
      if (s == sink_.get() && state == QAudio::StoppedState && s->error() != QAudio::NoError &&
          s->error() != QAudio::UnderrunError)
        ReportFailure();
    });
    sink->start(buffer.get());
    const bool lost = sink->error() != QAudio::NoError && sink->error() != QAudio::UnderrunError;
    buffer_ = std::move(buffer);
    sink_ = std::move(sink);
    waveUs_ = format.durationForBytes(qint32(buffer_->size()));
    if (lost)
      ReportFailure();
  }

private:
  // Until the wave has been heard, not merely handed over: the sound server
  // may hold a second of it or more, and stopping the output loses that.
  bool Sounding() const {
    if (!sink_ || sink_->state() == QAudio::StoppedState)
      return false;
    return sink_->state() == QAudio::ActiveState || sink_->processedUSecs() + kHeardSlackUs < waveUs_;
  }
  static constexpr qint64 kHeardSlackUs = 20000;

  // The members are emptied before anything is ended, so that events run
  // meanwhile find nothing half gone.
  void Halt() {
    std::unique_ptr<QAudioSink> sink = std::move(sink_);
    std::unique_ptr<QBuffer> buffer = std::move(buffer_);
    if (sink)
      sink->stop();
    sink.reset(); // before the buffer it reads
  }

  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QAudioSink> sink_;
  quint64 said_ = 0;
  qint64 waveUs_ = 0; // how long the wave playing lasts
};

void Synthesizer::Run() {
  std::unique_lock lock(m_);
  for (;;) {
    cv_.wait(lock, [this] { return quit_ || job_.has_value(); });
    if (quit_)
      return;
    Job job = std::move(*job_);
    job_.reset();
    busyFor_ = job.engine;
    lock.unlock();
    Wave wave = FliteWave(job.text);
    lock.lock();
    // Posted under the lock: the engine cannot be gone while it is named.
    if (busyFor_ == job.engine) {
      FliteEngine* engine = job.engine;
      engine->posted_ = true;
      QMetaObject::invokeMethod(
          engine, [engine, id = job.id, wave = std::move(wave)]() mutable { engine->Play(id, std::move(wave)); },
          Qt::QueuedConnection);
    }
    busyFor_ = nullptr;
  }
}

} // namespace

std::unique_ptr<SpeechEngine> CreateFliteEngine() {
  if (QMediaDevices::defaultAudioOutput().isNull() || !Synthesizer::Get().HasVoice())
    return nullptr;
  return std::make_unique<FliteEngine>();
}

} // namespace lq::speech

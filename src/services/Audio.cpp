/*
 * Tests whether a file can serve as a cue and hands out the back-end that plays it. The wave test
 * walks the chunk headers at the start of the file and touches no device. Current() picks the
 * installed back-end first, then the one from the sound module, then the silent one, and callers
 * get their devices from it. Recording devices write into the event list of the back-end that made
 * them, so that back-end must outlive them.
 */
#include "services/Audio.h"

#include "platform/Clock.h"
#include "services/dbf/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>
#include <string>

namespace lq {

namespace {
AudioBackend* installed = nullptr;

// Each byte passes through quint8 first: a plain char may be signed, and a byte of 0x80 or more
// would then fill the upper bits with ones. The bytes 44 AC 00 00 give 44100.
quint32 le32(const char* p) {
  return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
         quint32(quint8(p[3])) << 24;
}
quint16 le16(const char* p) { return quint16(quint8(p[0]) | quint8(p[1]) << 8); }
} // namespace

bool IsPlayableWave(const QString& path) {
  // A regular file only: a FIFO in a cue's place would block the screen.
  RegularFile f(QFile::encodeName(path).toStdString());
  if (!f.ok())
    return false;
  // Only this much is examined, so the headers of both the fmt and the data chunk must begin
  // within it; the samples may run past it.
  std::string head(64 * 1024, '\0');
  const long long got = f.Read(head.data(), head.size());
  if (got < 0)
    return false;
  const char* d = head.data();
  const qsizetype n = qsizetype(got);
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
    return false;
  bool pcm = false;
  qsizetype pos = 12;
  while (pos + 8 <= n) {
    const quint32 size = le32(d + pos + 4);
    const qsizetype body = pos + 8;
    if (std::memcmp(d + pos, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > n)
        return false;
      const quint16 tag = le16(d + body);
      const quint16 channels = le16(d + body + 2);
      const quint32 rate = le32(d + body + 4);
      const quint16 bits = le16(d + body + 14);
      // The extensible form keeps its real format tag in the first two bytes of the sub-format, 24
      // bytes into the chunk, where 1 is PCM. The bound on n comes before that read.
      const bool extensible = tag == 0xFFFE && size >= 40 && body + 26 <= n && le16(d + body + 24) == 1;
      pcm = (tag == 1 || extensible) && channels >= 1 && channels <= 8 && rate >= 1000 &&
            rate <= 384000 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!pcm)
        return false;
    } else if (std::memcmp(d + pos, "data", 4) == 0) {
      // A data chunk met before any fmt chunk fails here, since pcm is still false.
      return pcm && size > 0;
    }
    // Chunks are padded to an even length and the size leaves the pad byte out: a body at 20 with
    // size 5 puts the next header at 26.
    pos = body + qsizetype(size) + (size & 1);
  }
  return false;
}

namespace {
// The sound module's one entry point.
using CreateBackend = AudioBackend* (*)();

AudioBackend* loadSoundModule() {
  QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/" LEXIQUANT_SOUND_MODULE));
  if (auto create = reinterpret_cast<CreateBackend>(module.resolve("lexiquant_sound_backend")))
    return create(); // the module stays loaded for the life of the process
  return nullptr;
}
} // namespace

AudioBackend& AudioBackend::Current() {
  if (installed)
    return *installed;
  // Runs once, on the first call with nothing installed. A null result is kept too, so a module
  // that failed to load is not tried again.
  static AudioBackend* system = loadSoundModule();
  static SilentBackend silent;
  return system ? *system : silent;
}

void AudioBackend::SetCurrent(AudioBackend* b) { installed = b; }

namespace {
class NoDevice final : public AudioDevice {
public:
  bool Open(const QString&) override { return false; }
  void Play() override {}
  void Stop() override {}
  void Close() override {}
};

class RecordingDevice final : public AudioDevice {
public:
  RecordingDevice(RecordingBackend* log, QString owner) : log_(log), owner_(std::move(owner)) {}
  bool Open(const QString& path) override {
    // Cleared before the device test, so that a failed open leaves no earlier name for Note to
    // log.
    file_.clear();
    if (log_->deviceMissing)
      return false;
    file_ = QFileInfo(path).fileName();
    return true;
  }
  void Play() override { Note("play"); }
  void Stop() override { Note("stop"); }
  void Close() override { file_.clear(); }

private:
  void Note(const char* action) {
    // Without an open file nothing is noted, so a play after Close or a failed Open leaves no
    // event.
    if (!file_.isEmpty())
      log_->events.push_back({Clock::Current().Now(), owner_, QString::fromLatin1(action), file_});
  }
  RecordingBackend* log_;
  QString owner_;
  QString file_;
};
} // namespace

std::unique_ptr<AudioDevice> SilentBackend::CreateDevice(const QString&) {
  return std::make_unique<NoDevice>();
}

std::unique_ptr<AudioDevice> RecordingBackend::CreateDevice(const QString& owner) {
  return std::make_unique<RecordingDevice>(this, owner);
}

QStringList RecordingBackend::Log() const {
  QStringList out;
  for (const Event& e : events)
    out << e.action + ' ' + e.file;
  return out;
}

} // namespace lq

#include "services/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace lq {

namespace {

// Far more than the few lines the program writes.
constexpr qint64 kMaxSize = 64 * 1024;

// Why the file at `path` cannot be read as our settings, or empty; an
// absent file is fine. Checked before QSettings opens it: opening a FIFO
// would wait for a writer forever, and a device or a huge file would be
// read whole.
QString Unusable(const QString& path) {
  const QFileInfo info(path); // through symbolic links, as the file is read
  if (!info.exists())
    return {};
  if (info.isDir())
    return QStringLiteral("it is a folder, not a file");
  if (!info.isFile())
    return QStringLiteral("it is not an ordinary file");
  if (info.size() > kMaxSize)
    return QStringLiteral("it is too large to be a settings file of Lexiquant");
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral("it cannot be read (%1)").arg(f.errorString());
  const QByteArray bytes = f.read(kMaxSize + 1);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  if (utf8.hasError() || bytes.contains('\0'))
    return QStringLiteral("it is not a settings file of Lexiquant (not text)");
  // Every line a section, a setting or a comment, as QSettings writes them.
  for (QString line : text.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
      continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() > 2)
      continue;
    if (line.indexOf(QLatin1Char('=')) > 0)
      continue;
    return QStringLiteral("it is not a settings file of Lexiquant");
  }
  return {};
}

} // namespace

QString SettingsPath() {
  QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (config.isEmpty())
    config = QDir::home().filePath(QStringLiteral(".config"));
  return QDir(config).filePath(QStringLiteral("lexiquant/lexiquant.conf"));
}

QString ReadSetting(const QString& key, QString* fault) {
  const QString path = SettingsPath();
  if (const QString why = Unusable(path); !why.isEmpty()) {
    if (fault)
      *fault = why;
    return {};
  }
  QSettings settings(path, QSettings::IniFormat);
  const QVariant value = settings.value(key);
  if (settings.status() != QSettings::NoError) {
    if (fault)
      *fault = QStringLiteral("it cannot be read");
    return {};
  }
  // A list or a number written by hand is no folder.
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool WriteSetting(const QString& key, const QString& value, QString* fault) {
  const QString path = SettingsPath();
  if (const QString why = Unusable(path); !why.isEmpty()) {
    *fault = why + QStringLiteral(", and it is left as it is");
    return false;
  }
  QSettings settings(path, QSettings::IniFormat);
  settings.setValue(key, value);
  // Written whole under a lock and renamed into place: a second copy of the
  // program writing at once waits, and then keeps the other's settings too.
  settings.sync();
  switch (settings.status()) {
  case QSettings::NoError:
    return true;
  case QSettings::AccessError:
    *fault = QStringLiteral("it or its folder cannot be written");
    return false;
  case QSettings::FormatError:
    *fault = QStringLiteral("it is not a settings file of Lexiquant");
    return false;
  }
  return false;
}

} // namespace lq

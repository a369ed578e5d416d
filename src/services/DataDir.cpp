#include "services/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lq {

namespace {
QString& overrideDir() {
  static QString dir;
  return dir;
}
} // namespace

QString DataDirectory() {
  if (!overrideDir().isEmpty())
    return overrideDir();
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/lexiquant");
}

void SetDataDirectoryForTesting(const QString& dir) { overrideDir() = dir; }

QString FindFileNoCase(const QString& dir, const QString& name) {
  // A name with a separator could leave the folder: cue and table names are bare.
  if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == "." || name == "..")
    return {};
  QDir d(dir.isEmpty() ? QDir::currentPath() : dir);
  const QFileInfo exact(d.filePath(name));
  if (exact.isFile())
    return exact.filePath();
  // A FIFO or a device under the name is found too (System), so that the
  // one who opens it refuses it by name instead of a file elsewhere being
  // taken; a regular file in another case comes first.
  QString other;
  const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) != 0)
      continue;
    if (QFileInfo(d.filePath(entry)).isFile())
      return d.filePath(entry);
    if (other.isEmpty() || entry == name)
      other = d.filePath(entry);
  }
  return other;
}

} // namespace lq

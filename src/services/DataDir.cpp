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
  // Regular files only: a FIFO or a device of the name would block the
  // reading for ever, or never end.
  const QStringList entries = d.entryList(QDir::Files | QDir::Hidden);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0 && QFileInfo(d.filePath(entry)).isFile())
      return d.filePath(entry);
  return {};
}

} // namespace lq

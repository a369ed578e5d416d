/*
 * Makes a bank's dBase tables from CSV sources with a named outside writer: LibreOffice, ogr2ogr
 * or a Python script. WriterMissing tells whether the tools for a writer are there, and WriteBank
 * does the work. It copies the sources to a temporary folder, runs the writer there, and has Place
 * move each result to its final name. Faults travel as text throughout, an empty string meaning
 * success.
 */
#include "support/BankWriters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace lqtest {

namespace {

// These names serve three times: in the source's file name, as the name of the working copy, and
// as the key to the table's name.
const char* const kKinds[] = {"grammar", "types", "antonyms"};

// Any kind but the first two counts as antonyms.
QString TableOf(const QString& kind) {
  return kind == "grammar" ? "TESTFILE" : (kind == "types" ? "TYPE" : "Ant");
}

// The name a sidecar gets beside the renamed table: another case than the
// table's, as a teacher who renames only the .dbf and then the rest leaves it.
QString SidecarName(const QString& kind, const QString& ext) {
  // For TESTFILE this gives testfile.cpg and Testfile.dbt.
  const QString table = TableOf(kind);
  return (ext == "cpg" ? table.toLower() : table.left(1) + table.mid(1).toLower()) + "." + ext;
}

// Gives an empty string on success, otherwise a sentence for the test's message. A `home` replaces
// HOME for the child alone.
QString Run(const QString& program, const QStringList& args, const QString& home = QString()) {
  QProcess p;
  // Error output joins standard output, so readAll below puts the tool's own complaint in the
  // message.
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (!home.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    p.setProcessEnvironment(env);
  }
  p.start(program, args);
  // Also false when the program cannot be started at all.
  if (!p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished();
    return program + " did not finish";
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return program + " failed: " + QString::fromLocal8Bit(p.readAll());
  return QString();
}

// Moves `from` (a .dbf) and its .dbt and .cpg, where there are any, to the
// names the program opens.
QString Place(const QString& from, const QString& kind, const QString& out) {
  // Drops ".dbf", so `from` must end in it.
  const QString base = from.left(from.size() - 4);
  // QFile::rename does not overwrite: `out` must exist and not yet hold this table.
  if (!QFile::rename(from, QDir(out).filePath(TableOf(kind) + ".dbf")))
    return "the writer made no " + from;
  for (const char* ext : {"dbt", "cpg"})
    if (QFile::exists(base + "." + ext) && !QFile::rename(base + "." + ext, QDir(out).filePath(SidecarName(kind, ext))))
      return "cannot move " + base + "." + ext;
  return QString();
}

} // namespace

// Empty when the writer can be used, otherwise the reason, with the package that would supply it.
QString WriterMissing(const QString& writer) {
  const auto missing = [](const char* program, const char* package) {
    return QStandardPaths::findExecutable(program).isEmpty() ? QString("%1 is not installed (%2)").arg(program, package)
                                                             : QString();
  };
  if (writer.startsWith("lo-"))
    return missing("soffice", "libreoffice-calc-nogui");
  if (writer.startsWith("ogr-"))
    return missing("ogr2ogr", "gdal-bin");
  const char* module = writer == "pyshp" ? "shapefile" : "dbf";
  QProcess p;
  // The same interpreter WriteBank uses; another python3 on the path might have other modules.
  p.start("/usr/bin/python3", {"-c", QString("import %1").arg(module)});
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    return QString("python3 has no module %1 (%2)").arg(module, writer == "pyshp" ? "python3-pyshp" : "python3-dbf");
  return QString();
}

// The first fault ends the work, as later steps run only while `fault` is empty. Tables placed
// before it stay in `out`.
QString WriteBank(const QString& writer, const QString& sources, const QString& prefix, const QString& out) {
  QTemporaryDir work;
  const QDir w(work.path());
  for (const char* kind : kKinds) {
    const QString src = QDir(sources).filePath(prefix + "-" + kind + ".csv");
    if (!QFile::copy(src, w.filePath(QString(kind) + ".csv")))
      return "no source " + src;
  }
  QString fault;
  if (writer.startsWith("lo-")) {
    // CSV in as UTF-8 (76); column 5, LINK, as text, so that an empty link
    // stays empty. One run writes the three.
    const QString filter = writer == "lo-utf8" ? "dbf:dBase:UTF8" : "dbf:dBase:ANSI";
    // A profile of its own keeps the run off the user's settings and apart from a LibreOffice
    // already open, which would otherwise take over the request.
    const QString profile = QUrl::fromLocalFile(w.filePath("profile")).toString();
    QStringList args{"-env:UserInstallation=" + profile, "--headless", "--norestore", "--infilter=CSV:44,34,76,1,5/2",
                     "--convert-to", filter, "--outdir", w.filePath("lo")};
    for (const char* kind : kKinds)
      args << w.filePath(QString(kind) + ".csv");
    fault = Run("soffice", args, work.path());
    for (const char* kind : kKinds) {
      if (fault.isEmpty())
        fault = Place(w.filePath(QString("lo/%1.dbf").arg(kind)), kind, out);
      if (fault.isEmpty() && writer == "lo-ansi") {
        // Written after Place, so that it replaces any .cpg moved there; a count other than 5
        // bytes is a failed write.
        QFile cpg(QDir(out).filePath(SidecarName(kind, "cpg")));
        if (!cpg.open(QIODevice::WriteOnly) || cpg.write("1252\n") != 5)
          fault = "cannot write " + cpg.fileName();
      }
    }
  } else if (writer.startsWith("ogr-")) {
    // Without type detection the CSV's columns would all come in as text.
    QStringList options{"-f", "ESRI Shapefile", "-oo", "AUTODETECT_TYPE=YES"};
    if (writer == "ogr-utf8")
      options << "-lco" << "ENCODING=UTF-8";
    if (writer == "ogr-cp1252")
      options << "-lco" << "ENCODING=CP1252";
    for (const char* kind : kKinds) {
      // ogr2ogr takes the destination before the source.
      if (fault.isEmpty())
        fault = Run("ogr2ogr", options + QStringList{w.filePath("ogr"), w.filePath(QString(kind) + ".csv")});
      if (fault.isEmpty())
        fault = Place(w.filePath(QString("ogr/%1.dbf").arg(kind)), kind, out);
    }
  } else {
    // Any writer named without "lo-" or "ogr-" lands here, and the script is told which one to
    // use.
    const QString script = QDir(sources).filePath("write-bank.py");
    for (const char* kind : kKinds) {
      const QString table = w.filePath(QString(kind) + ".dbf");
      if (fault.isEmpty())
        fault = Run("/usr/bin/python3", {script, writer, kind, w.filePath(QString(kind) + ".csv"), table});
      if (fault.isEmpty())
        fault = Place(table, kind, out);
    }
  }
  return fault;
}

} // namespace lqtest

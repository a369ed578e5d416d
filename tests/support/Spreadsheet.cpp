/*
 * Turns CSV into rows in two ways: a character-by-character parser in memory, and a soffice run
 * that converts the file to flat XML, which is then streamed into cells. The second needs soffice
 * on the PATH, which HaveSpreadsheet tells. Its home, profile and output live in a temporary
 * directory that goes when the call returns.
 */
#include "support/Spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

namespace lqtest {

// `quoted` makes commas and line breaks plain text; `any` tells whether the current record has
// begun. The text a,"b""c" gives the fields a and b"c.
QList<QStringList> ParseCsv(const QByteArray& bytes) {
  const QString csv = QString::fromUtf8(bytes);
  QList<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false, any = false;
  for (qsizetype i = 0; i < csv.size(); ++i) {
    const QChar c = csv[i];
    any = true;
    if (quoted) {
      // The doubled quote is tested first; otherwise its first half would close the field.
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"')
        field += '"', ++i;
      else if (c == '"')
        quoted = false;
      else
        field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record << field;
      field.clear();
    } else if (c == '\n' || (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n')) {
      // Skips the LF of a CRLF pair, which would otherwise end a second, empty record. A CR
      // without LF stays in the field.
      if (c == '\r')
        ++i;
      // A blank line therefore gives a record with one empty field.
      record << field;
      records << record;
      record.clear();
      field.clear();
      any = false;
    } else {
      field += c;
    }
  }
  // A last record without a line break is kept, while a text ending in one gains no extra record.
  if (any) {
    record << field;
    records << record;
  }
  return records;
}

bool HaveSpreadsheet() { return !QStandardPaths::findExecutable("soffice").isEmpty(); }

namespace {

// The text of the cell the reader stands at: its paragraphs, with Calc's
// coded spaces, tabs and line breaks.
QString cellText(QXmlStreamReader& xml) {
  QString text;
  // Depth 1 is the cell element itself, so the loop ends on its end tag and the caller reads on
  // behind the cell.
  int depth = 1, inParagraph = 0, paragraphs = 0;
  while (depth > 0 && !xml.atEnd()) {
    switch (xml.readNext()) {
    case QXmlStreamReader::StartElement:
      ++depth;
      if (xml.name() == QLatin1String("p")) {
        if (paragraphs++)
          text += '\n';
        ++inParagraph;
      } else if (xml.name() == QLatin1String("s")) {
        // Without a count the attribute reads as 0, which means one space.
        text += QString(qMax(1, xml.attributes().value("text:c").toInt()), ' ');
      } else if (xml.name() == QLatin1String("tab")) {
        text += '\t';
      } else if (xml.name() == QLatin1String("line-break")) {
        text += '\n';
      }
      break;
    case QXmlStreamReader::EndElement:
      --depth;
      if (xml.name() == QLatin1String("p"))
        --inParagraph;
      break;
    case QXmlStreamReader::Characters:
      // Text outside paragraphs, such as indentation between tags, is not content.
      if (inParagraph > 0)
        text += xml.text();
      break;
    default: break;
    }
  }
  return text;
}

} // namespace

QList<QList<SheetCell>> OpenInSpreadsheet(const QString& csvPath, QString* fault) {
  QTemporaryDir work;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", work.path());
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  const QString profile = QUrl::fromLocalFile(work.filePath("profile")).toString();
  p.start("soffice", {"-env:UserInstallation=" + profile, "--headless", "--norestore",
                      "--infilter=CSV:44,34,76,1", "--convert-to", "fods", "--outdir", work.filePath("out"),
                      csvPath});
  // Waits up to three minutes. After a kill the process is waited for, so it is gone before its
  // directory is removed.
  if (!p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished();
    *fault = "soffice did not finish";
    return {};
  }
  // The output takes the input's name less its last suffix: words.v2.csv becomes words.v2.fods.
  // Its absence is what counts as a failed conversion.
  QFile sheet(work.filePath("out/" + QFileInfo(csvPath).completeBaseName() + ".fods"));
  if (!sheet.open(QIODevice::ReadOnly)) {
    *fault = "soffice made no sheet: " + QString::fromLocal8Bit(p.readAll());
    return {};
  }
  QList<QList<SheetCell>> rows;
  QXmlStreamReader xml(&sheet);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement())
      continue;
    if (xml.name() == QLatin1String("table-row")) {
      rows.append(QList<SheetCell>());
    } else if (xml.name() == QLatin1String("table-cell") && !rows.isEmpty()) {
      SheetCell cell;
      // Attributes are read before cellText, which moves the reader past them.
      cell.formula = xml.attributes().value("table:formula").toString();
      cell.type = xml.attributes().value("office:value-type").toString();
      // Runs of empty cells come as one; a few stand for them.
      const int repeated = qBound(1, xml.attributes().value("table:number-columns-repeated").toInt(), 4);
      cell.text = cellText(xml);
      // A missing repeat count has become 1 and a count of 1000 has become 4, so padded rows stay
      // short.
      for (int i = 0; i < repeated; ++i)
        rows.last().append(cell);
    }
  }
  // Rows read before the error are still returned, so a caller must look at `fault` too.
  if (xml.hasError())
    *fault = "the sheet could not be read: " + xml.errorString();
  return rows;
}

} // namespace lqtest

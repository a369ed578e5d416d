// Banks as teachers make them, with LibreOffice, ogr2ogr and python3-dbf
// (tests/tools/writers, made by make-fixtures.sh): each reads through the
// program's table layer and through `lexiquant-bank dump KIND` as the text
// of its CSV source, or is refused when it opens, with its reason.
#include "bank/Csv.h"
#include "services/BankFolder.h"
#include "services/GrammarBank.h"
#include "services/Table.h"
#include "services/dbf/Layout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using lq::Table;
namespace dbf = lq::dbf;

namespace {

QString Writers() { return QString(qgetenv("LEXIQUANT_TEST_DATA")) + "/writers"; }

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const dbf::Shape& ShapeOfKind(const QString& kind) {
  if (kind == "grammar")
    return dbf::SentenceShape();
  if (kind == "types")
    return dbf::TypeShape();
  return dbf::AntonymShape();
}

const char* KeyOfKind(const QString& kind) {
  return kind == "grammar" ? "NUMBER_SET" : (kind == "types" ? "TYPE" : "REC_NUM");
}

// The source's rows, each as the shape's fields in the shape's order, found
// in the source by the same names the program looks for.
std::vector<std::vector<std::string>> Expected(const QString& source, const dbf::Shape& shape) {
  const QByteArray text = ReadAll(Writers() + "/" + source);
  const std::vector<lq::bank::CsvRow> rows = lq::bank::ParseCsv(text.toStdString(), source.toStdString());
  std::vector<std::size_t> column;
  for (const dbf::Slot& slot : shape.fields) {
    std::size_t found = SIZE_MAX;
    for (std::string_view name : slot.names)
      for (std::size_t c = 0; c < rows.front().cells.size() && found == SIZE_MAX; ++c)
        if (dbf::EqualNoCase(rows.front().cells[c], name))
          found = c;
    if (found == SIZE_MAX && !slot.optional)
      qFatal("%s has no column %s", qPrintable(source), slot.names.front().data());
    column.push_back(found);
  }
  // An optional field the source leaves out reads empty.
  std::vector<std::vector<std::string>> out;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    std::vector<std::string> cells;
    for (std::size_t c : column)
      cells.push_back(c == SIZE_MAX ? std::string() : rows[r].cells[c]);
    out.push_back(cells);
  }
  return out;
}

struct Output {
  int status;
  QString out;
  QString err;
};

Output Bank(const QStringList& args) {
  QProcess p;
  p.setWorkingDirectory(Writers());
  p.start(LEXIQUANT_BANK_TOOL, args);
  if (!p.waitForFinished(60000))
    return {-1, QString(), "did not finish"};
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void Copy(const QString& from, const QString& to) {
  QFile::remove(to);
  QVERIFY2(QFile::copy(from, to), qPrintable(from));
}

} // namespace

class TestWriters : public QObject {
  Q_OBJECT

private slots:
  void fixtures_data();
  void fixtures();
  void movedFieldsReadRightInTheGrammarBank();
  void aTypeInAnotherCaseShowsItsOwnHelp();
};

void TestWriters::fixtures_data() {
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("refusal");
  const QStringList lines = QString::fromUtf8(ReadAll(Writers() + "/expected.txt")).split('\n');
  int count = 0;
  for (const QString& line : lines) {
    if (line.trimmed().isEmpty() || line.startsWith('#'))
      continue;
    const QStringList parts = line.split(QRegularExpression("\\s+"));
    QVERIFY2(parts.size() >= 4, qPrintable(line));
    const QString refusal = parts[3] == "reads" ? QString() : line.section(QRegularExpression("\\s+"), 4);
    QVERIFY2(parts[3] == "reads" || (parts[3] == "refused" && !refusal.isEmpty()), qPrintable(line));
    QTest::newRow(qPrintable(parts[0])) << parts[0] << parts[1] << parts[2] << refusal;
    ++count;
  }
  // Every file the script writes is listed, and every one listed exists.
  const QStringList written = QDir(Writers()).entryList({"*.dbf"});
  QVERIFY2(written.size() == count, qPrintable(written.join(' ')));
}

void TestWriters::fixtures() {
  QFETCH(QString, fixture);
  QFETCH(QString, kind);
  QFETCH(QString, source);
  QFETCH(QString, refusal);
  const dbf::Shape& shape = ShapeOfKind(kind);

  // The program's table layer, in a folder of the fixture alone (and its
  // .cpg file), under the name the program opens.
  QTemporaryDir dir;
  const QString table = kind == "grammar" ? "TESTFILE.dbf" : (kind == "types" ? "TYPE.dbf" : "Ant.dbf");
  Copy(Writers() + "/" + fixture, dir.filePath(table));
  const QString cpg = QString(fixture).replace(".dbf", ".cpg");
  if (QFile::exists(Writers() + "/" + cpg))
    Copy(Writers() + "/" + cpg, dir.filePath(QString(table).replace(".dbf", ".cpg")));
  Table t;
  t.SetDatabaseName(dir.path());
  t.SetTableName(table);
  t.SetIndexFieldNames(KeyOfKind(kind));
  t.SetShape(&shape);
  const Output dump = Bank({"dump", kind, fixture});
  if (!refusal.isEmpty()) {
    try {
      t.Open();
      QFAIL("the table opened");
    } catch (const lq::DatabaseError& e) {
      const QString m = QString::fromUtf8(e.what());
      QVERIFY2(m.startsWith(table + " cannot be used: " + refusal), qPrintable(m));
      QVERIFY2(m.endsWith("\n\nFile: " + QDir::toNativeSeparators(dir.filePath(table))), qPrintable(m));
    }
    QVERIFY(!t.Active());
    QCOMPARE(dump.status, 1);
    QVERIFY2(dump.err.startsWith("lexiquant-bank: " + fixture + ": " + refusal), qPrintable(dump.err));
    return;
  }
  t.Open();
  const auto rows = Expected(source, shape);
  std::size_t key = 0;
  while (shape.fields[key].need != dbf::Need::Key && shape.fields[key].need != dbf::Need::TextKey)
    ++key;
  for (const auto& row : rows) {
    QVERIFY2(t.FindKey(QString::fromStdString(row[key])), row[key].c_str());
    for (std::size_t s = 0; s < row.size(); ++s)
      QCOMPARE(t.FieldAsString(int(s)), QString::fromStdString(row[s]));
  }
  QCOMPARE(t.RecordCount(), int(rows.size()));

  QVERIFY2(dump.status == 0, qPrintable(dump.err));
  // The dump leaves out the optional fields the file does not have.
  std::vector<std::string> header;
  for (std::size_t s = 0; s < shape.fields.size(); ++s)
    if (t.HasField(int(s)))
      header.emplace_back(shape.fields[s].names.front());
  std::string expected = lq::bank::CsvLine(header) + "\n";
  for (const auto& row : rows) {
    std::vector<std::string> cells;
    for (std::size_t s = 0; s < row.size(); ++s)
      if (t.HasField(int(s)))
        cells.push_back(row[s]);
    expected += lq::bank::CsvLine(cells) + "\n";
  }
  QCOMPARE(dump.out, QString::fromStdString(expected));
}

// A sentence bank with an ID column first, its fields in another order and
// its error type under the name TYPE: the screens read it as a plain one.
void TestWriters::movedFieldsReadRightInTheGrammarBank() {
  QTemporaryDir data;
  lq::SetBankFolder(data.path());
  auto restore = qScopeGuard([] { lq::SetBankFolder(QString()); });
  for (const char* writer : {"lo", "py"}) {
    Copy(Writers() + "/" + writer + "-grammar-moved.dbf", data.filePath("TESTFILE.dbf"));
    Copy(Writers() + "/" + writer + "-types.dbf", data.filePath("TYPE.dbf"));
    // Read as the grammar bank reads it: by the sentence shape.
    Table sentences, types;
    sentences.SetDatabaseName(data.path());
    sentences.SetTableName("TESTFILE");
    sentences.SetIndexName("NUMBER_SET");
    sentences.SetShape(&dbf::SentenceShape());
    sentences.Open();
    QVERIFY(sentences.FindKey("0"));
    QCOMPARE(sentences.FieldAsString(1), QString::fromUtf8("The café on the corner, with its two terraces, are full."));
    QVERIFY(!sentences.FieldAsBoolean(2));
    QCOMPARE(sentences.FieldAsString(2), QString("False"));
    QCOMPARE(sentences.FieldAsString(3), QString("Subject-verb agreement"));
    QVERIFY(sentences.FindKey(sentences.FieldAsString(4)));
    QCOMPARE(sentences.FieldAsString(1), QString::fromUtf8("The café on the corner, with its two terraces, is full."));
    QVERIFY(sentences.FieldAsBoolean(2));
    // Its corrections carry no error type, which the summaries show: the
    // screen refuses the bank before any question, naming the rows.
    lq::GrammarBank bank;
    try {
      bank.OpenSentenceBank();
      QFAIL("a bank whose corrections have no error type opened");
    } catch (const lq::DatabaseError& e) {
      QVERIFY2(QString(e.what()).contains("key 0 (row 2): its correction, key 1, has the error type '' instead of "
                                          "'Subject-verb agreement'"),
               e.what());
    }
    types.SetDatabaseName(data.path());
    types.SetTableName("TYPE");
    types.SetIndexName("Type");
    types.SetShape(&dbf::TypeShape());
    types.Open();
    QVERIFY(types.FindKey("Subject-verb agreement"));
    const lq::GrammarBank::ErrorTypeHelp help{types.FieldAsString(1), types.FieldAsString(2)};
    // TYPE keeps NOTE before EXPLAIN: each still goes where it belongs.
    QVERIFY2(help.explanation.startsWith("The verb agrees with its subject"), qPrintable(help.explanation));
    QCOMPARE(help.explanation.size(), 254);
    QVERIFY2(help.more.startsWith("Wrong: "), qPrintable(help.more));
  }
}

// "Verb tense" in the sentences, "verb tense" in TYPE.
void TestWriters::aTypeInAnotherCaseShowsItsOwnHelp() {
  QTemporaryDir work;
  lq::SetBankFolder(work.path());
  auto restore = qScopeGuard([] { lq::SetBankFolder(QString()); });
  Copy(Writers() + "/ogr-types.dbf", work.filePath("TYPE.dbf"));
  lq::GrammarBank bank;
  QCOMPARE(bank.LookUpErrorType("Verb tense").explanation,
           QString("The tense must fit the time of the action; a finished time such as \"in 2015\" takes the past "
                   "tense, not the present perfect."));
  QCOMPARE(bank.LookUpErrorType("Participle").explanation,
           QString("No explanation is available for this error type."));
  QCOMPARE(bank.LookUpErrorType("Participle").more, QString());
}

QTEST_GUILESS_MAIN(TestWriters)
#include "tst_writers.moc"

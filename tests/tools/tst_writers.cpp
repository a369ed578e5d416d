// Banks as teachers make them, with LibreOffice, ogr2ogr and python3-dbf
// (tests/tools/writers, made by make-fixtures.sh): each reads through the
// program's table layer and through `lexiquant-bank dump KIND` as the text
// of its CSV source, or is refused when it opens, with its reason. And a
// teacher's own small bank, written here and now by each writer installed.
#include "bank/Csv.h"
#include "services/BankFolder.h"
#include "services/GrammarBank.h"
#include "services/Table.h"
#include "services/BankFolder.h"
#include "services/dbf/Layout.h"
#include "support/BankWriters.h"
#include "vocabulary/WordBank.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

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
  void ownBank_data();
  void ownBank();
  void fixtures_data();
  void fixtures();
  void movedFieldsReadRightInTheGrammarBank();
  void aTypeInAnotherCaseShowsItsOwnHelp();

private:
  // Each writer's bank, written once for all its rows.
  struct Written {
    std::unique_ptr<QTemporaryDir> dir;
    QString fault;
  };
  std::map<QString, Written> banks_;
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

namespace {

QString TableOfKind(const QString& kind) {
  return kind == "grammar" ? "TESTFILE.dbf" : (kind == "types" ? "TYPE.dbf" : "Ant.dbf");
}

// Every file of the folder with its bytes, to see that nothing changed them.
std::map<QString, QByteArray> Files(const QString& dir) {
  std::map<QString, QByteArray> out;
  for (const QString& name : QDir(dir).entryList(QDir::Files))
    out[name] = ReadAll(QDir(dir).filePath(name));
  return out;
}

// The bank's table of `kind` opened as the program opens it, each record of
// the source looked up by its key and read in the shape's order; a key
// without a record reads as one cell saying so. Throws the program's error.
std::vector<std::vector<QString>> OpenAsTheProgramDoes(const QString& kind, const QString& dir,
                                                       const std::vector<std::vector<std::string>>& source) {
  std::vector<std::vector<QString>> read;
  const auto missing = [&] { read.push_back({"(no record)"}); };
  if (kind == "antonyms") {
    lq::SetBankFolder(dir);
    auto restore = qScopeGuard([&] { lq::SetBankFolder(QString()); });
    lq::WordBank words;
    words.Choose("Ant");
    words.Open();
    for (const auto& row : source) {
      words.Lookup(QString::fromStdString(row[2]));
      const int key = words.CurrentKey().toInt();
      QStringList avoid;
      for (int k : words.AvoidOf(key))
        avoid << QString::number(k);
      read.push_back({words.Word(), words.Answer(), words.CurrentKey(), avoid.join(' '), words.PartOfSpeech(key)});
    }
    return read;
  }
  // The sentences and their types open together, as the program opens them.
  lq::SetBankFolder(dir);
  auto restore = qScopeGuard([&] { lq::SetBankFolder(QString()); });
  lq::GrammarBank bank;
  bank.OpenSentenceBank();
  Table& t = kind == "grammar" ? bank.Sentences() : bank.Types();
  for (const auto& row : source) {
    if (!t.FindKey(QString::fromStdString(row[0]))) {
      missing();
      continue;
    }
    std::vector<QString> cells;
    for (std::size_t s = 0; s < row.size(); ++s)
      cells.push_back(t.FieldAsString(int(s)));
    read.push_back(cells);
  }
  return read;
}

// "row 3, column EXPLAIN" of each warning `lexiquant-bank check` gives for
// `table` in `dir`.
std::set<QString> Warned(const QString& kind, const QString& dir, const QString& table) {
  QProcess p;
  p.setWorkingDirectory(dir);
  QStringList args{"check", kind, TableOfKind(kind)};
  if (kind == "grammar")
    args << "TYPE.dbf";
  p.start(LEXIQUANT_BANK_TOOL, args);
  p.waitForFinished(60000);
  std::set<QString> cells;
  const QRegularExpression line("^" + QRegularExpression::escape(table) + ": (row \\d+, column \\w+): warning: ");
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (const QRegularExpressionMatch m = line.match(l); m.hasMatch())
      cells.insert(m.captured(1));
  return cells;
}

QString Joined(const std::set<QString>& cells) { return QStringList(cells.begin(), cells.end()).join("; "); }

} // namespace

// A teacher's own bank, written by each writer installed here: its tables
// open through the program's own open with every text exactly as in the
// source; or are refused, naming the table, the row and the field; or, where
// the writer failed silently (a text it cut, a character it had no byte
// for), open with the cells `lexiquant-bank check` warns of, and only those,
// differing from the source.
void TestWriters::ownBank_data() {
  QTest::addColumn<QString>("writer");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("outcome"); // "exact", "warns" or "refused"
  QTest::addColumn<QStringList>("cells"); // warns: each cell warned of; refused: how the reason begins

  const QStringList none;
  // The bank: 15 sentences to ask and their 6 corrections, 3 error types
  // (one explanation over 254 bytes in UTF-8, one over 254 characters), and
  // 12 antonym pairs.
  QTest::newRow("LibreOffice UTF-8: TESTFILE") << "lo-utf8" << "grammar" << "exact" << none;
  QTest::newRow("LibreOffice UTF-8: TYPE, with memos") << "lo-utf8" << "types" << "exact" << none;
  QTest::newRow("LibreOffice UTF-8: Ant, 12 pairs") << "lo-utf8" << "antonyms" << "exact" << none;
  QTest::newRow("LibreOffice ANSI and .cpg: TESTFILE") << "lo-ansi" << "grammar" << "exact" << none;
  QTest::newRow("LibreOffice ANSI and .cpg: TYPE, a memo in CP1252") << "lo-ansi" << "types" << "exact" << none;
  QTest::newRow("LibreOffice ANSI and .cpg: Ant") << "lo-ansi" << "antonyms" << "exact" << none;
  QTest::newRow("LibreOffice ANSI without .cpg: TESTFILE")
      << "lo-ansi-nocpg" << "grammar" << "refused"
      << QStringList{"row 2 (record 1), field SENTENCE: byte 0xFC (\"\u00fc\" in CP1252) is not ASCII"};
  QTest::newRow("ogr2ogr UTF-8: TESTFILE") << "ogr-utf8" << "grammar" << "exact" << none;
  QTest::newRow("ogr2ogr UTF-8: TYPE, cut at 254 bytes")
      << "ogr-utf8" << "types" << "warns" << QStringList{"row 2, column EXPLAIN", "row 3, column EXPLAIN"};
  QTest::newRow("ogr2ogr UTF-8: Ant") << "ogr-utf8" << "antonyms" << "exact" << none;
  QTest::newRow("ogr2ogr CP1252: TESTFILE") << "ogr-cp1252" << "grammar" << "exact" << none;
  QTest::newRow("ogr2ogr CP1252: TYPE, cut at 254 characters")
      << "ogr-cp1252" << "types" << "warns" << QStringList{"row 3, column EXPLAIN"};
  QTest::newRow("ogr2ogr CP1252: Ant") << "ogr-cp1252" << "antonyms" << "exact" << none;
  QTest::newRow("ogr2ogr ISO-8859-1: TESTFILE, '?' for quotes and dashes")
      << "ogr-default" << "grammar" << "warns" << QStringList{};
  QTest::newRow("ogr2ogr ISO-8859-1: TYPE") << "ogr-default" << "types" << "warns" << QStringList{};
  QTest::newRow("ogr2ogr ISO-8859-1: Ant") << "ogr-default" << "antonyms" << "exact" << none;
  QTest::newRow("python3-dbf: TESTFILE") << "python3-dbf" << "grammar" << "exact" << none;
  QTest::newRow("python3-dbf: TYPE, a dBase III memo") << "python3-dbf" << "types" << "exact" << none;
  QTest::newRow("python3-dbf: Ant") << "python3-dbf" << "antonyms" << "exact" << none;
  QTest::newRow("pyshp: TESTFILE") << "pyshp" << "grammar" << "exact" << none;
  QTest::newRow("pyshp: TYPE, cut at 254 bytes")
      << "pyshp" << "types" << "warns" << QStringList{"row 2, column EXPLAIN", "row 3, column EXPLAIN"};
  QTest::newRow("pyshp: Ant") << "pyshp" << "antonyms" << "exact" << none;
}

void TestWriters::ownBank() {
  QFETCH(QString, writer);
  QFETCH(QString, kind);
  QFETCH(QString, outcome);
  QFETCH(QStringList, cells);
  if (const QString missing = lqtest::WriterMissing(writer); !missing.isEmpty())
    QSKIP(qPrintable(missing));
  Written& bank = banks_[writer];
  if (!bank.dir) {
    bank.dir = std::make_unique<QTemporaryDir>();
    bank.fault = lqtest::WriteBank(writer, Writers(), "teacher", bank.dir->path());
  }
  QVERIFY2(bank.fault.isEmpty(), qPrintable(bank.fault));
  const std::unique_ptr<QTemporaryDir>& dir = bank.dir;
  const QString table = TableOfKind(kind);
  const dbf::Shape& shape = ShapeOfKind(kind);
  const auto source = Expected("teacher-" + kind + ".csv", shape);
  const std::map<QString, QByteArray> before = Files(dir->path());
  auto unchanged = qScopeGuard([&] { QVERIFY(Files(dir->path()) == before); });

  std::vector<std::vector<QString>> read;
  QString refusal;
  try {
    read = OpenAsTheProgramDoes(kind, dir->path(), source);
  } catch (const lq::DatabaseError& e) {
    refusal = QString::fromUtf8(e.what());
  }
  if (outcome == "refused") {
    QVERIFY2(refusal.startsWith(table + " cannot be used: " + cells.front()), qPrintable(refusal));
    return;
  }
  QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

  // Each cell, every character, against the source; those that differ must
  // be the ones check warns of.
  QCOMPARE(read.size(), source.size());
  std::set<QString> differ;
  for (std::size_t r = 0; r < source.size(); ++r) {
    QVERIFY2(read[r].size() == source[r].size(), source[r][0].c_str());
    for (std::size_t s = 0; s < source[r].size(); ++s)
      if (read[r][s] != QString::fromStdString(source[r][s]))
        differ.insert(QString("row %1, column %2").arg(r + 2).arg(shape.fields[s].names.front().data()));
  }
  // No warning for a cell that is right.
  const std::set<QString> warned = Warned(kind, dir->path(), table);
  const QString both = "warned: " + Joined(warned) + "\ndiffer: " + Joined(differ);
  QVERIFY2(std::includes(differ.begin(), differ.end(), warned.begin(), warned.end()), qPrintable(both));
  if (outcome == "exact")
    QVERIFY2(differ.empty(), qPrintable(both));
  else if (!cells.isEmpty())
    QVERIFY2(differ == std::set<QString>(cells.begin(), cells.end()) && warned == differ, qPrintable(both));
  else
    QVERIFY2(!warned.empty(), qPrintable(both)); // a '?' after a word ("known?") is told from a question by no one
}

QTEST_GUILESS_MAIN(TestWriters)
#include "tst_writers.moc"

// lexiquant-bank as an author runs it: build, check, dump, and their faults.
#include "services/tables/DbfFixture.h"
#include "BankCsv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using lqtest::Fixture;
using lqtest::GrammarCsv;
using lqtest::TypesCsv;
using lqtest::WordsCsv;

// The fault table below keeps std::function values in a column. Qt Test stores cells by meta-type,
// so the type must be declared at global scope before addColumn and QFETCH name it.
Q_DECLARE_METATYPE(std::function<void(Fixture&)>)

namespace {

// What one run of the tool left behind. Both streams are decoded as UTF-8, so expected texts with
// accents or curly quotes compare as ordinary QStrings.
struct Result {
  // The exit code, or -1 after a crash. The tests expect 0 for success, even with warnings, 1 for
  // a fault in the data or a file, and 2 for a command line that cannot be run.
  int status;
  QString out;
  QString err;
};

// A file that cannot be opened gives an empty array, the same as an empty file, so a caller relies
// on the tool's status to tell the two apart.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  return f.readAll();
}

// Any earlier content is replaced. The file is flushed and closed when f goes out of scope, so the
// tool started next sees all of it. No text mode is set, so line ends reach the disk as given.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  f.write(bytes);
}

// Swaps one whole line of a fixture CSV, found by its exact text. The tests spoil a single record
// this way and leave the others, with their keys and row numbers, as they were.
QString Replace(QString csv, const QString& line, const QString& with) {
  // A text ending in a line break splits into a last empty element, which join turns back into the
  // final line break.
  QStringList lines = csv.split('\n');
  const int at = lines.indexOf(line);
  // A fixture whose wording changed stops the run here. Otherwise the test would go on with an
  // unspoiled bank and fail far from the cause.
  if (at < 0)
    qFatal("no line %s", qPrintable(line));
  // A null string removes the line, so the later rows move up by one. An empty but non-null string
  // would leave a blank line instead.
  if (with.isNull())
    lines.removeAt(at);
  else
    lines[at] = with;
  return lines.join('\n');
}

// The fixture bank for faults that build refuses to write: every question correct.
Fixture GrammarFixture() {
  // The order of the fields matters to the spoiling lambdas below, which reach them by position:
  // fields[0] is NUMBER_SET, and second[2] of a record is its CORRECT value.
  Fixture f({{"NUMBER_SET", 'N', 6}, {"SENTENCE", 'C', 40}, {"CORRECT", 'L', 1}, {"ERROR_TYPE", 'C', 20}, {"LINK", 'N', 6}});
  // Keys run from 0 without a gap, so records[k] has key k and stands on row k + 2, the header
  // being row 1. With T everywhere, no record needs an error type or a link.
  for (int k = 0; k < lq::kGrammarQuestionCount; ++k)
    f.Add({std::to_string(k), "sentence", "T", "", ""});
  return f;
}

// One record under three fields. A dBase III header takes 32 bytes, 32 more for each field and one
// end byte, so this one is 32 + 96 + 1 = 129 bytes long, the number the truncated-file test
// expects.
Fixture TypesFixture() {
  Fixture f({{"TYPE", 'C', 20}, {"EXPLAIN", 'C', 40}, {"NOTE", 'C', 40}});
  f.Add({"Agreement", "explained", ""});
  return f;
}

// A word list with the AVOID and POS columns, each record's values given.
QString WordsCsvWith(const char* answer, int last, const std::function<QString(int)>& avoid,
                     const std::function<QString(int)>& pos) {
  // The answer column's name is the only part of the header that differs between the two kinds of
  // list.
  QStringList lines{QString("WORD,%1,REC_NUM,AVOID,POS").arg(answer)};
  // The first arg fills every %1 with the key. The two-argument arg then fills %2 and %3 in one
  // pass, so nothing in the avoid text is taken for a place marker. Key 7 avoiding 9 as a noun
  // gives 'word7,answer7,7,9,n'.
  for (int k = 0; k < last; ++k)
    lines << QString("word%1,answer%1,%1,%2,%3").arg(k).arg(avoid(k), pos(k));
  // The no-answer record takes the key after the last pair and leaves WORD, AVOID and POS empty.
  lines << QString(",-,%1,,").arg(last);
  return lines.join('\n') + '\n';
}

// Leaves AVOID empty, for lists where only POS matters.
QString NoAvoid(int) { return QString(); }
// One part of speech for the whole list, so that check has no missing or rare POS to warn of and
// the output holds only what a test is after.
QString Nouns(int) { return "n"; }

// A small WordNet database in its own format. The offsets are not where the
// lines start, as a hand-made database's need not be.
void WriteThesaurus(const QString& dir) {
  // The leading blanks set this line apart from the entries, as in WordNet's own files, so a
  // reader has to pass over it.
  const QString licence = "  1 This fixture follows the WordNet file format.\n";
  // In a pointer such as '! 00000020 n 0101', the mark is the relation (! antonym, & similar),
  // then come the target's offset and part of speech, and last the word numbers at both ends. So
  // 0101 ties good to evil, 0201 ties goodness, the second word, to badness, and 0000 ties whole
  // entries. Emergent has no antonym itself and reaches dying through nascent. 'Forsake' and
  // 'dying(p)' try out case and the adjective marker.
  const QMap<QString, QString> files = {
      {"index.noun", "good n 1 1 ! 1 0 00000010  \nevil n 1 1 ! 1 0 00000020  \n"},
      {"data.noun", "00000010 04 n 02 good 0 goodness 0 002 ! 00000020 n 0101 ! 00000070 n 0201 | excellence\n"
                    "00000020 04 n 02 evil 0 bad 0 001 ! 00000010 n 0101 | wrong\n"
                    "00000070 04 n 01 badness 0 000 | the quality\n"},
      {"index.verb", "abandon v 1 0 1 0 00000060  \n"},
      {"data.verb", "00000060 31 v 03 abandon 0 desert 0 Forsake 0 000 | leave behind\n"},
      {"index.adj", "emergent a 1 1 & 1 0 00000050  \nnascent a 1 2 ! & 1 0 00000030  \n"},
      {"data.adj", "00000030 00 a 01 nascent 0 002 ! 00000040 a 0101 & 00000050 a 0000 | being born\n"
                   "00000040 00 a 01 dying(p) 0 001 ! 00000030 a 0101 | ending\n"
                   "00000050 00 s 01 emergent 0 001 & 00000030 a 0000 | coming into existence\n"},
      {"index.adv", ""},
      {"data.adv", ""},
  };
  // The licence line goes before each text, so the two adverb files hold that line alone and are
  // still present and readable.
  for (auto it = files.cbegin(); it != files.cend(); ++it)
    WriteAll(dir + "/" + it.key(), (licence + it.value()).toUtf8());
}

} // namespace

// Each test runs the real program as a child process in a fresh folder and judges it by exit code,
// output and the files it leaves. Qt Test calls a slot once for each row of the table in the slot
// of the same name ending in _data, so a new table needs that exact name and a place under private
// slots.
class TestBank : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this before each row, not just once for a test, so files from one row cannot
  // affect the next.
  void init();

  void roundTrip_data();
  void roundTrip();
  void buildTakesLooseCsv();
  void buildFaults_data();
  void buildFaults();
  void failedBuildKeepsTheOldFile();
  void checkFaults_data();
  void checkFaults();
  void checkFaultsOfFilesBuildWouldRefuse_data();
  void checkFaultsOfFilesBuildWouldRefuse();
  void checkUnreadableFile();
  void checkPassesBanksOfAnySize_data();
  void checkPassesBanksOfAnySize();
  void checkWarnings_data();
  void checkWarnings();
  void checkWithAThesaurus_data();
  void checkWithAThesaurus();
  void dumpForeignFiles_data();
  void dumpForeignFiles();
  void dumpBrokenFiles_data();
  void dumpBrokenFiles();
  void commandLine_data();
  void commandLine();

private:
  // Runs the tool inside the temporary folder. Arguments can then be bare file names, and the
  // messages show 'in.csv:3' rather than a path that changes with each run.
  Result Run(const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir_->path());
    // The arguments go over as a list without a shell, so blanks and quotes in them need no
    // escaping.
    p.start(LEXIQUANT_BANK_TOOL, args);
    // This is also false when the program could not be started, for instance because
    // LEXIQUANT_BANK_TOOL names no executable. Either way qFatal ends the whole run, since no
    // later test could do better.
    if (!p.waitForFinished(60000))
      qFatal("lexiquant-bank did not finish");
    // The exit code means nothing after a crash. -1 matches none of the codes the tests expect, so
    // a crash cannot pass as an ordinary fault.
    if (p.exitStatus() != QProcess::NormalExit)
      return {-1, QString(), "crashed"};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }
  // For the test's own reads and writes: this process does not work in the temporary folder, while
  // the tool does and gets the bare name.
  QString Path(const QString& name) const { return QDir(dir_->path()).filePath(name); }
  void Put(const QString& name, const QString& text) { WriteAll(Path(name), text.toUtf8()); }
  // Writes a table straight from a fixture, past the tool's build command and its checks.
  void Put(const QString& name, const Fixture& f) {
    // The bytes are kept in a named string so that they outlive the call below. They are passed on
    // with their length, because a table holds zero bytes that would end a C string.
    const std::string b = f.Bytes();
    WriteAll(Path(name), QByteArray(b.data(), static_cast<qsizetype>(b.size())));
  }
  // Makes a table the later steps depend on, always by way of in.csv, so a second call overwrites
  // the first one's input. A failed check here returns from Build alone: the test is marked as
  // failed, but its remaining lines still run.
  void Build(const QString& kind, const QString& csv, const QString& out) {
    Put("in.csv", csv);
    const Result r = Run({"build", kind, "in.csv", out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
  }

  // Owns the test's folder. Replacing or destroying the object deletes the folder with all its
  // files.
  std::unique_ptr<QTemporaryDir> dir_;
};

// The new folder is made before the assignment deletes the previous one.
void TestBank::init() { dir_ = std::make_unique<QTemporaryDir>(); }

// Each csv must already be in dump's form: the kind's column order, True and False, quotes only
// where a value needs them, and plain line feeds. Any other spelling would build well and then
// fail the byte comparison.
void TestBank::roundTrip_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("csv");
  QTest::newRow("grammar") << "grammar" << "TESTFILE.dbf" << GrammarCsv();
  QTest::newRow("types") << "types" << "TYPE.dbf" << TypesCsv();
  QTest::newRow("antonyms") << "antonyms" << "Ant.dbf" << WordsCsv("ANTONYM", lq::kAntonymCount);
  QTest::newRow("synonyms") << "synonyms" << "Syn.dbf" << WordsCsv("SYNONYM", lq::kSynonymCount);
  // The same word may stand in several records as long as the partner differs. The rows also leave
  // PARTNER or EXAMPLE empty and put a comma inside a quoted value.
  QTest::newRow("gloss") << "gloss" << "Gloss.dbf"
                         << "WORD,PARTNER,POS,DEFINITION,EXAMPLE\n"
                            "hot,cold,adjective,having a high temperature,a hot stove\n"
                            "hot,spicy,adjective,producing a burning taste,\n"
                            "cold,,adjective,having a low temperature,\"a cold, clear night\"\n";
  // Taken by reference in the lambda below, which WordsCsvWith calls while this list is still
  // alive. Taking the parts in turn gives each of them many records, so check has nothing to warn
  // of.
  const QStringList parts{"n", "v", "adj", "adv"};
  // Every seventh key avoids the two keys after it: 0 gives '1 2', 7 gives '8 9', and 266 is the
  // last with '267 268'. The bound of 270 matters because 280 would give '281 282', and in a list
  // of 281 pairs the first is the no-answer record and the second has no record.
  QTest::newRow("antonyms with AVOID and POS")
      << "antonyms" << "Ant.dbf"
      << WordsCsvWith("ANTONYM", lq::kAntonymCount, [](int k) { return k % 7 || k > 270 ? QString() : QString("%1 %2").arg(k + 1).arg(k + 2); },
                      [&parts](int k) { return parts[k % 4]; });
  // Key 3 alone avoids key 4, and every record with a word is a noun.
  QTest::newRow("synonyms with AVOID only")
      << "synonyms" << "Syn.dbf" << WordsCsvWith("SYNONYM", lq::kSynonymCount, [](int k) { return k == 3 ? "4" : ""; }, Nouns);
}

void TestBank::roundTrip() {
  QFETCH(QString, kind);
  QFETCH(QString, table);
  QFETCH(QString, csv);
  // The table gets the kind's usual file name, as the messages compared below contain it.
  Build(kind, csv, table);
  QStringList checked{"check", kind, table};
  // A sentence bank is checked together with the error types, and both types GrammarCsv uses must
  // have records there. This Build overwrites in.csv, which is no longer needed.
  if (kind == "grammar") {
    Build("types", TypesCsv(), "TYPE.dbf");
    checked << "TYPE.dbf";
  }
  // Taken before check and dump run, for the comparison at the end.
  const QByteArray built = ReadAll(Path(table));
  const Result check = Run(checked);
  QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
  // Key 3's sentence fills its field, as a cut one would.
  QCOMPARE(check.out.section(" warning: ", 0, 0),
           kind == "grammar" ? QString("TESTFILE.dbf: row 5, column SENTENCE:") : QString());
  // Exactly one line for a sentence bank and none for the other kinds. Row 5 is key 3, because the
  // header is row 1 and key 0 is row 2.
  QCOMPARE(check.out.count('\n'), kind == "grammar" ? 1 : 0);
  // No kind is given, so dump has to manage with the table alone.
  const Result dump = Run({"dump", table});
  QCOMPARE(dump.status, 0);
  QCOMPARE(dump.out, csv);
  QCOMPARE(ReadAll(Path(table)), built); // check and dump leave the bank as it was
  // Nothing with .tmp in its name may stay behind after a build that succeeded.
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files).filter(".tmp"), QStringList());
}

// Shows what build accepts beyond dump's own form. The dump at the end of each half shows the
// plain form that such input is brought to.
void TestBank::buildTakesLooseCsv() {
  // A teacher's glossary: only a word and its meaning, in another order.
  WriteAll(Path("gloss.csv"), "Definition,word\r\nhaving a high temperature,hot\r\n");
  const Result g = Run({"build", "gloss", "gloss.csv", "Gloss.dbf"});
  QVERIFY2(g.status == 0, qPrintable(g.err));
  // WORD and DEFINITION are enough for check too, not only for build.
  QCOMPARE(Run({"check", "gloss", "Gloss.dbf"}).status, 0);
  // The columns left out are no fields of the table, in the kind's order.
  QCOMPARE(Run({"dump", "Gloss.dbf"}).out, QString("WORD,DEFINITION\n"
                                                   "hot,having a high temperature\n"));

  // Columns in another order and case, CRLF, a byte-order mark, yes/no flags.
  const QByteArray csv = "\xEF\xBB\xBF"
                         "link,Correct,sentence,error_type,Number_Set\r\n"
                         "1,no,He go.,Agreement,0\r\n"
                         ",YES,He goes.,Agreement,1\r\n";
  // Written as raw bytes, so the byte-order mark and the CRLF line ends reach the tool unchanged.
  WriteAll(Path("in.csv"), csv);
  const Result r = Run({"build", "grammar", "in.csv", "TESTFILE.dbf"});
  QVERIFY2(r.status == 0, qPrintable(r.err));
  // The values come out in the kind's order and spelling: 'no' has become False, 'YES' has become
  // True, and the empty link has stayed empty.
  QCOMPARE(Run({"dump", "TESTFILE.dbf"}).out, QString("NUMBER_SET,SENTENCE,CORRECT,ERROR_TYPE,LINK\n"
                                                      "0,He go.,False,Agreement,1\n"
                                                      "1,He goes.,True,Agreement,\n"));
}

// The fault is the start of the message after the program's name, so a row may give just as much
// as it wants to pin down. The csv column is a byte array because one row needs bytes that are not
// valid UTF-8.
void TestBank::buildFaults_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QByteArray>("csv");
  QTest::addColumn<QString>("fault");

  const QByteArray h = "NUMBER_SET,SENTENCE,CORRECT,ERROR_TYPE,LINK\n";
  // A good record placed before the bad one shows that the reported line is counted and not simply
  // the first. It uses key 0, which the rows that include it must not repeat.
  const QByteArray ok = "0,Fine.,True,,\n";
  // The message has to name the character and its code point as well as the place, so that an
  // author can find it in the text.
  QTest::newRow("not in CP1252") << "grammar" << h + ok + QString::fromUtf8("1,Ĉu?,True,,\n").toUtf8()
                                 << QString::fromUtf8("in.csv:3: SENTENCE: the character Ĉ (U+0108) cannot be written in CP1252");
  // This character lies beyond the 16-bit range and takes two QChars in a QString. The expected
  // text stops before the character itself.
  QTest::newRow("emoji") << "grammar" << h + QString::fromUtf8("0,Hi 🙂,True,,\n").toUtf8()
                         << "in.csv:2: SENTENCE: the character";
  // Over 254 a text becomes a memo, up to what the reader takes.
  QTest::newRow("sentence too long") << "grammar" << h + ok + "1," + QByteArray(65537, 'x') + ",True,,\n"
                                     << "in.csv:3: SENTENCE: 65537 characters; a text holds at most 65536";
  // One more than the limit of 80. Unlike a long sentence, a long error type is refused rather
  // than stored in another way.
  QTest::newRow("error type too long") << "grammar" << h + "0,x,False," + QByteArray(81, 't') + ",1\n"
                                       << "in.csv:2: ERROR_TYPE: 81 characters; the field holds at most 80";
  // Each key breaks the plain form in one way: a leading zero, a sign, a blank on either side, a
  // fraction, an exponent, letters, or a seventh digit. newRow copies the name, so the temporary
  // string may end with the statement.
  for (const char* key : {"017", "-1", "+1", " 5", "5 ", "1.5", "1e3", "abc", "1234567"})
    QTest::newRow(qPrintable(QString("key '%1'").arg(key)))
        << "grammar" << h + ok + QByteArray(key) + ",x,True,,\n"
        << QString("in.csv:3: NUMBER_SET: '%1' is not a key").arg(key);
  // An empty key has its own message, different from that for a badly written one.
  QTest::newRow("empty key") << "grammar" << h + ",x,True,,\n" << "in.csv:2: NUMBER_SET: empty; this column needs a value";
  QTest::newRow("duplicate key") << "grammar" << h + ok + "5,a,True,,\n5,b,True,,\n"
                                 << "in.csv:4: NUMBER_SET: the key 5 is already used on line 3";
  QTest::newRow("bad link") << "grammar" << h + "0,x,False,A,one\n" << "in.csv:2: LINK: 'one' is not a key";
  QTest::newRow("bad flag") << "grammar" << h + "0,x,maybe,,\n"
                            << "in.csv:2: CORRECT: 'maybe' is not a logical value: write True or False";
  QTest::newRow("empty flag") << "grammar" << h + "0,x,,,\n" << "in.csv:2: CORRECT: empty";
  QTest::newRow("empty sentence") << "grammar" << h + "0,,True,,\n" << "in.csv:2: SENTENCE: empty";
  QTest::newRow("tab") << "grammar" << h + "0,a\tb,True,,\n" << "in.csv:2: SENTENCE: a control character";
  QTest::newRow("line break inside quotes") << "grammar" << h + "0,\"a\nb\",True,,\n1,x,True,,\n"
                                            << "in.csv:2: SENTENCE: a control character";
  QTest::newRow("line count after a quoted line break")
      << "types" << QByteArray("TYPE,EXPLAIN,NOTE\nA,x,\"two\nlines\"\nB,say \"hi\",\n") << "in.csv:4: a quote inside a value";
  // dBase pads character fields with blanks, so a blank at the end could not be told from padding
  // when read back.
  QTest::newRow("trailing blank") << "grammar" << h + "0,x ,True,,\n" << "in.csv:2: SENTENCE: the value ends in a blank";
  QTest::newRow("missing column") << "grammar" << QByteArray("NUMBER_SET,SENTENCE,CORRECT,ERROR_TYPE\n0,x,True,\n")
                                  << "in.csv:1: no column LINK";
  // The header alone is enough for this fault; the file has no records at all.
  QTest::newRow("unknown column") << "grammar" << QByteArray("NUMBER_SET,SENTENCE,CORRECT,ERROR_TYPE,LINK,NOTE\n")
                                  << "in.csv:1: unknown column 'NOTE'";
  // Column names are compared without regard to case, so 'type' is a second TYPE.
  QTest::newRow("column twice") << "types" << QByteArray("TYPE,EXPLAIN,NOTE,type\n") << "in.csv:1: the column TYPE appears twice";
  // '1,x,True,' splits into 1, x, True and an empty value after the last comma, which makes four
  // for five columns.
  QTest::newRow("short row") << "grammar" << h + ok + "1,x,True,\n"
                             << "in.csv:3: 4 values, but the header names 5 columns";
  QTest::newRow("unclosed quote") << "grammar" << h + ok + "1,\"x,True,,\n" << "in.csv:3: a quoted value is not closed";
  QTest::newRow("stray quote") << "grammar" << h + "0,say \"hi\",True,,\n"
                               << "in.csv:2: a quote inside a value that does not begin with one";
  QTest::newRow("text after a quote") << "grammar" << h + "0,\"x\"y,True,,\n" << "in.csv:2: text follows the closing quote";
  // The byte E9 is é in CP1252. In UTF-8 it opens a longer sequence, which the comma after it
  // cannot continue.
  QTest::newRow("not UTF-8") << "grammar" << h + ok + "1,caf\xE9,True,,\n" << "in.csv:3: the text is not valid UTF-8";
  QTest::newRow("empty file") << "types" << QByteArray() << "in.csv: the file is empty";
  // For this kind TYPE is the key, so it must be unique just as the numbers are elsewhere.
  QTest::newRow("duplicate error type") << "types" << QByteArray("TYPE,EXPLAIN,NOTE\nA,x,\nA,y,\n")
                                        << "in.csv:3: TYPE: the key A is already used on line 2";
  QTest::newRow("word too long") << "antonyms" << "WORD,ANTONYM,REC_NUM\n" + QByteArray(61, 'w') + ",x,0\n"
                                 << "in.csv:2: WORD: 61 characters; the field holds at most 60";
  // A leading zero is refused here too, although '0' itself is a good key.
  QTest::newRow("synonym key") << "synonyms" << QByteArray("WORD,SYNONYM,REC_NUM\na,b,00\n")
                               << "in.csv:2: REC_NUM: '00' is not a key";
  const QByteArray gh = "WORD,PARTNER,POS,DEFINITION,EXAMPLE\n";
  // Word and partner together identify a gloss and are compared without case, so Hot/Cold repeats
  // hot/cold even though the definitions differ.
  QTest::newRow("gloss: a pair twice") << "gloss" << gh + "hot,cold,adjective,warm,\nHot,Cold,adjective,warmer,\n"
                                       << "in.csv:3: WORD and PARTNER: the same as on line 2";
  QTest::newRow("gloss: no definition") << "gloss" << gh + "hot,cold,adjective,,\n"
                                        << "in.csv:2: DEFINITION: empty; this column needs a value";
  QTest::newRow("gloss: no word") << "gloss" << gh + ",cold,adjective,warm,\n"
                                  << "in.csv:2: WORD: empty; this column needs a value";
  QTest::newRow("gloss: definition too long") << "gloss" << gh + "hot,cold,adjective," + QByteArray(201, 'd') + ",\n"
                                              << "in.csv:2: DEFINITION: 201 characters; the field holds at most 200";
  // PARTNER and EXAMPLE are missing as well, but only DEFINITION is reported, since a gloss may do
  // without the other two.
  QTest::newRow("gloss: no DEFINITION column") << "gloss" << QByteArray("WORD,POS\nhot,adjective\n")
                                               << "in.csv:1: no column DEFINITION";
  // AVOID holds decimal keys with blanks between them. One bad item refuses the whole value, and
  // the message quotes all of it.
  QTest::newRow("avoid list") << "antonyms" << QByteArray("WORD,ANTONYM,REC_NUM,AVOID\na,b,0,3 x\n")
                              << "in.csv:2: AVOID: '3 x' is not a list of keys";
  QTest::newRow("avoid key with a sign") << "synonyms" << QByteArray("WORD,SYNONYM,REC_NUM,AVOID\na,b,0,-3\n")
                                         << "in.csv:2: AVOID: '-3' is not a list of keys";
  // Three characters are just enough for adj and adv. POS stands first here, so the value is found
  // by its column's name and not by its position.
  QTest::newRow("part of speech too wide") << "antonyms" << QByteArray("POS,WORD,ANTONYM,REC_NUM\nnoun,a,b,0\n")
                                           << "in.csv:2: POS: 4 characters; the field holds at most 3";
  // The whole list of columns is expected, so that an author who misspells one sees which names
  // there are and which may be left out.
  QTest::newRow("unknown column names the optional ones") << "antonyms" << QByteArray("WORD,ANTONYM,REC_NUM,PART\n")
                                                          << "in.csv:1: unknown column 'PART'; the antonyms kind has WORD, "
                                                             "ANTONYM, REC_NUM, AVOID (optional), POS (optional)";
}

void TestBank::buildFaults() {
  QFETCH(QString, kind);
  QFETCH(QByteArray, csv);
  QFETCH(QString, fault);
  // Written as bytes, since a way through QString would repair or lose the invalid UTF-8.
  WriteAll(Path("in.csv"), csv);
  const Result r = Run({"build", kind, "in.csv", "out.dbf"});
  QCOMPARE(r.status, 1);
  QVERIFY2(r.err.startsWith("lexiquant-bank: " + fault), qPrintable(r.err));
  // The input must be the only file left. A refused build may leave neither half a table nor a
  // temporary file.
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"in.csv"}); // no output, no temporary
}

void TestBank::failedBuildKeepsTheOldFile() {
  Build("types", TypesCsv(), "TYPE.dbf");
  const QByteArray before = ReadAll(Path("TYPE.dbf"));
  // A repeated key makes this build fail while a good table of the same name is already there.
  Put("in.csv", "TYPE,EXPLAIN,NOTE\nA,x,\nA,y,\n");
  QCOMPARE(Run({"build", "types", "in.csv", "TYPE.dbf"}).status, 1);
  // The old table must be the same to the last byte, so build may not open the output for writing
  // before it knows that the input is good.
  QCOMPARE(ReadAll(Path("TYPE.dbf")), before);
}

// Faults that build lets through, since the test first builds each of these banks and expects
// success. Row numbers are the key plus 2 as long as the keys run from 0 without a gap.
void TestBank::checkFaults_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("csv");
  QTest::addColumn<QString>("types"); // grammar only
  QTest::addColumn<QString>("fault");

  const QString g = GrammarCsv();
  const QString t = TypesCsv();
  // With 640 questions, key 1 links to 640 + 1 = 641 and the last correction is key 1279, so 9999
  // is free.
  QTest::newRow("link to no record") << "grammar"
                                     << Replace(g, "1,Sentence 1 is wrong.,False,Agreement,641", "1,Wrong.,False,Agreement,9999")
                                     << t << "TESTFILE.dbf: key 1 (row 3): LINK 9999 names no record";
  QTest::newRow("link to itself") << "grammar"
                                  << Replace(g, "1,Sentence 1 is wrong.,False,Agreement,641", "1,Wrong.,False,Agreement,1")
                                  << t << "TESTFILE.dbf: key 1 (row 3): the sentence links to itself";
  QTest::newRow("incorrect without link") << "grammar"
                                          << Replace(g, "1,Sentence 1 is wrong.,False,Agreement,641", "1,Wrong.,False,Agreement,")
                                          << t << "TESTFILE.dbf: key 1 (row 3): an incorrect sentence without a link";
  QTest::newRow("incorrect without error type") << "grammar"
                                                << Replace(g, "1,Sentence 1 is wrong.,False,Agreement,641", "1,Wrong.,False,,641")
                                                << t << "TESTFILE.dbf: key 1 (row 3): an incorrect sentence without an error type";
  QTest::newRow("error type not in TYPE") << "grammar"
                                          << Replace(g, "1,Sentence 1 is wrong.,False,Agreement,641", "1,Wrong.,False,Spelling,641")
                                          << t << "TESTFILE.dbf: key 1 (row 3): the error type 'Spelling' has no record in TYPE.dbf";
  // The changed record is 641, but the fault is reported at key 1, the sentence whose link leads
  // there.
  QTest::newRow("correction of another type") << "grammar"
                                              << Replace(g, "641,Sentence 1 corrected.,True,Agreement,", "641,Fixed.,True,Articles,")
                                              << t
                                              << "TESTFILE.dbf: key 1 (row 3): its correction, key 641, has the error type 'Articles' instead of 'Agreement'";
  // The bank is sound and the types table lacks a record. Odd multiples of 3 have the type
  // Articles, but key 3 is the long correct sentence, so key 9 on row 11 is the first to miss it.
  QTest::newRow("error types checked with the bank") << "grammar" << g << Replace(t, "Articles,“An” before a vowel sound; déjà vu.,", QString())
                                                     << "TESTFILE.dbf: key 9 (row 11): the error type 'Articles' has no record in TYPE.dbf";
  // The no-answer record already has an empty word, so this makes a second one.
  QTest::newRow("empty word") << "antonyms" << Replace(WordsCsv("ANTONYM", 281), "word7,answer7,7", ",answer7,7") << QString()
                              << "Ant.dbf: key 7 (row 9): WORD is empty";
  QTest::newRow("empty synonym") << "synonyms" << Replace(WordsCsv("SYNONYM", 346), "word345,answer345,345", "word345,,345")
                                 << QString() << "Syn.dbf: key 345 (row 347): SYNONYM is empty";
  // The later of the two records gets the fault, and the message names the earlier key.
  QTest::newRow("two records, one answer") << "antonyms"
                                           << Replace(WordsCsv("ANTONYM", 281), "word9,answer9,9", "word9,answer3,9")
                                           << QString() << "Ant.dbf: key 9 (row 11): the answer 'answer3' is also the answer of key 3";
  // The last record's text '-' is replaced by a real answer, which a reader could not tell from no
  // answer at all.
  QTest::newRow("no-answer text is a real answer") << "synonyms" << Replace(WordsCsv("SYNONYM", 346), ",-,346", ",answer12,346")
                                                   << QString()
                                                   << "Syn.dbf: key 346 (row 348): the answer 'answer12' is also the answer of key 12";
  QTest::newRow("word is its own answer") << "antonyms" << Replace(WordsCsv("ANTONYM", 281), "word4,answer4,4", "same,same,4")
                                          << QString() << "Ant.dbf: key 4 (row 6): the word is its own ANTONYM";
  // 'fifteen' and 'letters' make 14 characters and the 5 makes 15. Build allows 60 in the field,
  // so only check holds the word to the narrower limit.
  QTest::newRow("word too wide") << "synonyms"
                                 << Replace(WordsCsv("SYNONYM", 346), "word5,answer5,5", "fifteenletters5,answer5,5")
                                 << QString() << "Syn.dbf: key 5 (row 7): the word 'fifteenletters5' is longer than 14 characters";
  // 'thirteen' has 8 characters, é is one and 'tter' has 4, which makes 13 against a limit of 12.
  QTest::newRow("answer too wide") << "antonyms"
                                   << Replace(WordsCsv("ANTONYM", 281), "word6,answer6,6", QString::fromUtf8("word6,thirteen\u00e9tter,6"))
                                   << QString() << QString::fromUtf8("Ant.dbf: key 6 (row 8): the answer 'thirteen\u00e9tter' is longer than 12 characters");
  // Keys 0 to 3 are the pairs and key 4 is the no-answer record, which does not count as one. The
  // row 'five pairs' further down passes, so the two together mark the limit.
  QTest::newRow("four pairs") << "antonyms" << WordsCsv("ANTONYM", 4) << QString()
                              << "Ant.dbf: the list has 4 pairs with a word; a question offers five different answers, "
                                 "so it needs at least 5";
  // The message lists both keys, 5 and the list's own no-answer key 12, because check cannot know
  // which of them was meant to be empty.
  QTest::newRow("two records without a word") << "synonyms" << Replace(WordsCsv("SYNONYM", 12), "word5,answer5,5", ",answer5,5")
                                              << QString()
                                              << "Syn.dbf: key 5 (row 7): WORD is empty, as in keys 5, 12; only one "
                                                 "record, the no-answer record, may leave it empty";
  QTest::newRow("the built-in no-answer text") << "antonyms" << Replace(WordsCsv("ANTONYM", 12), "word5,answer5,5", "word5,(no answer),5")
                                               << QString()
                                               << "Ant.dbf: key 5 (row 7): the answer '(no answer)' is what the review "
                                                  "shows for a question left unanswered";
  // The key is plain and has only five digits, so build takes it. A signed 16-bit number ends at
  // 32767.
  QTest::newRow("a key past 16 bits") << "antonyms" << Replace(WordsCsv("ANTONYM", 12), "word5,answer5,5", "word5,answer5,40000")
                                      << QString()
                                      << "Ant.dbf: row 7, REC_NUM: the key 40000 is above 32767, the largest a word list may have";
  // A record that a link names is a correction and is not asked as a question. These two name each
  // other, which leaves none to ask.
  QTest::newRow("every record linked") << "grammar"
                                       << QString("NUMBER_SET,SENTENCE,CORRECT,ERROR_TYPE,LINK\n1,A wrong.,False,Agreement,2\n"
                                                  "2,B wrong.,False,Agreement,1\n")
                                       << t << "TESTFILE.dbf: every record is named by a LINK, so none is a question";
  // Makes an avoid function that gives one key a list and leaves the others empty. The inner
  // lambda copies key and list because it is called after this one has returned.
  const auto avoiding = [](int key, const QString& list) {
    return [key, list](int k) { return k == key ? list : QString(); };
  };
  // Key 3 exists and 999 does not, so every key in the list has to be looked up, not just the
  // first.
  QTest::newRow("avoid key without a record") << "antonyms" << WordsCsvWith("ANTONYM", 281, avoiding(7, "3 999"), Nouns)
                                              << QString() << "Ant.dbf: key 7 (row 9): AVOID names key 999, which has no record";
  QTest::newRow("avoid own key") << "synonyms" << WordsCsvWith("SYNONYM", 346, avoiding(12, "12"), Nouns) << QString()
                                 << "Syn.dbf: key 12 (row 14): AVOID names the record's own key";
  // Key 281 does exist, so looking it up is not enough to find this fault.
  QTest::newRow("avoid the no-answer key") << "antonyms" << WordsCsvWith("ANTONYM", 281, avoiding(0, "5 281"), Nouns)
                                           << QString()
                                           << "Ant.dbf: key 0 (row 2): AVOID names key 281, the no-answer record, which is never a choice";
  QTest::newRow("unknown part of speech") << "synonyms"
                                          << WordsCsvWith("SYNONYM", 346, NoAvoid, [](int k) { return k == 40 ? "x" : "v"; })
                                          << QString() << "Syn.dbf: key 40 (row 42): POS 'x' is not one of n, v, adj, adv";
}

// A bank is keyed as its author keyed it, of any size: a gap in the keys,
// a list without a no-answer record, a small bank.
void TestBank::checkPassesBanksOfAnySize_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("csv");
  QString gap = GrammarCsv();
  // The lines must be built exactly as GrammarCsv builds them, or Replace stops the run. Key 105,
  // for example, is wrong, of type Articles and linked to 745. The corrections of the removed
  // sentences stay, as correct records that no link names.
  for (int k = 100; k < 110; ++k)
    gap = Replace(gap, k % 2 ? QString("%1,Sentence %1 is wrong.,False,%2,%3").arg(k).arg(k % 3 ? "Agreement" : "Articles").arg(lq::kGrammarQuestionCount + k)
                             : QString("%1,Sentence %1 is right.,True,,").arg(k),
                  QString());
  QTest::newRow("sentences with a gap") << "grammar" << gap;
  QStringList fifteen{"NUMBER_SET,SENTENCE,CORRECT,ERROR_TYPE,LINK"};
  // Odd keys are right and even keys are wrong, each linked to 100 more than itself: key 2 to 102,
  // key 14 to 114.
  for (int k = 1; k <= 15; ++k)
    fifteen << (k % 2 ? QString("%1,Sentence %1.,True,,").arg(k)
                      : QString("%1,Sentence %1 wrong.,False,Agreement,%2").arg(k).arg(100 + k));
  // The corrections for the even keys, 102 to 114, each with the error type of the sentence that
  // links to it. A different type would be a fault.
  for (int k = 2; k <= 15; k += 2)
    fifteen << QString("%1,Sentence %2 right.,True,Agreement,").arg(100 + k).arg(k);
  QTest::newRow("fifteen sentences keyed from 1") << "grammar" << fifteen.join('\n') + '\n';
  QTest::newRow("a list without a no-answer record") << "antonyms" << Replace(WordsCsv("ANTONYM", 281), ",-,281", QString());
  // Keys 0 to 4 are pairs, the fewest that can fill a question with five different answers.
  QTest::newRow("five pairs") << "synonyms" << WordsCsv("SYNONYM", 5);
  QTest::newRow("a synonym list the antonyms' size") << "synonyms" << WordsCsv("SYNONYM", 281);
}

void TestBank::checkPassesBanksOfAnySize() {
  QFETCH(QString, kind);
  QFETCH(QString, csv);
  const QString table = kind == "grammar" ? "TESTFILE.dbf" : (kind == "antonyms" ? "Ant.dbf" : "Syn.dbf");
  // Build must succeed as well, so neither command may insist on the usual number of records.
  Build(kind, csv, table);
  QStringList args{"check", kind, table};
  if (kind == "grammar") {
    Build("types", TypesCsv(), "TYPE.dbf");
    args << "TYPE.dbf";
  }
  const Result r = Run(args);
  QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
  // The fixture's one sentence at the field's full width is warned of; no
  // line says anything of the keys.
  for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts))
    QVERIFY2(line.contains(": warning: the text fills its field"), qPrintable(line));
}

void TestBank::checkFaults() {
  QFETCH(QString, kind);
  QFETCH(QString, csv);
  QFETCH(QString, types);
  QFETCH(QString, fault);
  const QString table = kind == "grammar" ? "TESTFILE.dbf" : (kind == "antonyms" ? "Ant.dbf" : "Syn.dbf");
  // The fault has to survive build, or the test fails here before check has run.
  Build(kind, csv, table);
  QStringList args{"check", kind, table};
  if (kind == "grammar") {
    Build("types", types, "TYPE.dbf");
    args << "TYPE.dbf";
  }
  const Result r = Run(args);
  QCOMPARE(r.status, 1);
  // Looked for anywhere in the output, because one change can bring several faults. An empty word,
  // for instance, may be reported alone and also beside another.
  QVERIFY2(r.out.contains(fault), qPrintable(r.out));
  // The faults themselves go to standard output; the closing count goes to standard error.
  QVERIFY2(r.err.contains("fault"), qPrintable(r.err));
}

// These tables are written from fixtures, as a different program might have written them. Each row
// holds a function that changes one otherwise good table.
void TestBank::checkFaultsOfFilesBuildWouldRefuse_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<std::function<void(Fixture&)>>("spoil");
  QTest::addColumn<QString>("fault");
  using Spoil = std::function<void(Fixture&)>;
  // The explicit Spoil is needed, as a bare lambda has a type of its own that does not match the
  // column. The fixture's 640 records end on row 641, so the added one is on row 642, while the
  // first key 5 is on row 7.
  QTest::newRow("duplicate key") << "grammar" << Spoil([](Fixture& f) { f.Add({"5", "again", "T", "", ""}); })
                                 << "TESTFILE.dbf: key 5: appears in rows 7 and 642 of NUMBER_SET; only the first is ever found";
  // A question mark is how dBase writes a logical field that was never set.
  QTest::newRow("correctness unset") << "grammar" << Spoil([](Fixture& f) { f.records[2].second[2] = "?"; })
                                     << "TESTFILE.dbf: key 2 (row 4): CORRECT is not set";
  QTest::newRow("empty sentence") << "grammar" << Spoil([](Fixture& f) { f.records[4].second[1] = ""; })
                                  << "TESTFILE.dbf: key 4 (row 6): SENTENCE is empty";
  // The field is made a character field, so that the zeros count as part of the key's text.
  QTest::newRow("key not plain") << "grammar" << Spoil([](Fixture& f) {
    f.fields[0] = {"NUMBER_SET", 'C', 6};
    f.records[7].second[0] = "007";
  }) << "TESTFILE.dbf: row 9, NUMBER_SET: the key '007' is not a plain decimal number";
  // Right-aligned in six characters, as a number field would show it. In a character field the
  // blanks belong to the text, so the key is not plain.
  QTest::newRow("key right-aligned") << "grammar" << Spoil([](Fixture& f) {
    f.fields[0] = {"NUMBER_SET", 'C', 6};
    f.records[7].second[0] = "     7";
  }) << "TESTFILE.dbf: row 9, NUMBER_SET: the key '     7' is not a plain decimal number";
  QTest::newRow("no records") << "grammar" << Spoil([](Fixture& f) { f.records.clear(); })
                              << "TESTFILE.dbf: the table has no records; it needs at least one sentence";
  QTest::newRow("flag of the wrong type") << "grammar" << Spoil([](Fixture& f) { f.fields[2] = {"CORRECT", 'C', 5}; })
                                          << "TESTFILE.dbf: field CORRECT is a character field of 5 characters; it must "
                                             "be a logical (Boolean) field, or a one-character field holding T or F";
  // The message gives two numbers for records[30]: row 32, which counts the header, and record 31,
  // which does not.
  QTest::newRow("flag of one character, not T or F") << "grammar" << Spoil([](Fixture& f) {
    f.fields[2] = {"CORRECT", 'C', 1};
    f.records[30].second[2] = "X";
  }) << "TESTFILE.dbf: row 32 (record 31), field CORRECT: 'X' is not a logical value; write T or F";
  // Only the name in the header changes. The values are still in place, so the field must be
  // looked for by name.
  QTest::newRow("key field misnamed") << "grammar" << Spoil([](Fixture& f) { f.fields[0].name = "NUMBER"; })
                                      << "TESTFILE.dbf: no field NUMBER_SET; a sentence bank needs the fields NUMBER_SET, SENTENCE, "
                                         "CORRECT, ERROR_TYPE, LINK, in any order and case";
  // Drops LINK, the last field, from the header. The expected text stops early, since the row
  // above already covers the full list.
  QTest::newRow("field missing") << "grammar" << Spoil([](Fixture& f) { f.fields.pop_back(); })
                                 << "TESTFILE.dbf: no field LINK; a sentence bank needs";
  QTest::newRow("type without explanation") << "types" << Spoil([](Fixture& f) { f.records[0].second[1] = ""; })
                                            << "TYPE.dbf: key Agreement (row 2): EXPLAIN is empty";
  QTest::newRow("empty type") << "types" << Spoil([](Fixture& f) { f.Add({"", "x", ""}); })
                              << "TYPE.dbf: row 3, TYPE: the key is empty";
}

void TestBank::checkFaultsOfFilesBuildWouldRefuse() {
  QFETCH(QString, kind);
  QFETCH(std::function<void(Fixture&)>, spoil);
  QFETCH(QString, fault);
  Fixture grammar = GrammarFixture();
  Fixture types = TypesFixture();
  // Only the table under test is spoiled. The other stays good, so a fault in the output comes
  // from the change.
  spoil(kind == "grammar" ? grammar : types);
  Put("TESTFILE.dbf", grammar);
  Put("TYPE.dbf", types);
  const Result r = kind == "grammar" ? Run({"check", "grammar", "TESTFILE.dbf", "TYPE.dbf"})
                                     : Run({"check", "types", "TYPE.dbf"});
  QCOMPARE(r.status, 1);
  // A table that opens but has faults is reported on standard output, unlike one that cannot be
  // read at all.
  QVERIFY2(r.out.contains(fault), qPrintable(r.out));
}

void TestBank::checkUnreadableFile() {
  // A CSV file under a table's name. Its first byte, the letter T, is 0x54 and stands where dBase
  // keeps its version byte.
  Put("TYPE.dbf", QString("TYPE,EXPLAIN\n"));
  const Result r = Run({"check", "types", "TYPE.dbf"});
  QCOMPARE(r.status, 1);
  // The message is compared in full because its second half tells the user how to get a proper
  // table.
  QCOMPARE(r.err, QString("lexiquant-bank: TYPE.dbf: unknown version byte 0x54: not a dBase III or IV table; the "
                          "file is damaged or is not a dBase table: save it again as dBase, or build it from CSV "
                          "with lexiquant-bank build\n"));
}

// Both streams are compared in full here, so an unexpected extra line fails the test as much as a
// missing one.
void TestBank::checkWarnings_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("csv");
  QTest::addColumn<QString>("out");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("err");

  const QString a = WordsCsv("ANTONYM", 281);
  const QString prefixed = "Ant.dbf: key 7 (row 9): warning: 'possible' and 'impossible' differ only by the negating "
                           "affix im-; the answer is found by its spelling\n";
  const QString suffixed = "Ant.dbf: key 9 (row 11): warning: 'careful' and 'careless' differ only by the affixes "
                           "-ful/-less; the answer is found by its spelling\n";
  // A warning alone leaves the status at 0, so a script that runs check does not stop for it.
  QTest::newRow("prefix put on") << "antonyms" << Replace(a, "word7,answer7,7", "possible,impossible,7") << prefixed << 0
                                 << "lexiquant-bank: 1 warning\n";
  // The affix may be on the word as well as on the answer.
  QTest::newRow("prefix taken off") << "antonyms" << Replace(a, "word8,answer8,8", "unlock,lock,8")
                                    << "Ant.dbf: key 8 (row 10): warning: 'unlock' and 'lock' differ only by the negating "
                                       "affix un-; the answer is found by its spelling\n"
                                    << 0 << "lexiquant-bank: 1 warning\n";
  QTest::newRow("-ful and -less") << "antonyms" << Replace(a, "word9,answer9,9", "careful,careless,9") << suffixed << 0
                                  << "lexiquant-bank: 1 warning\n";
  // The lines come in the order of the keys, and the closing count takes the plural.
  QTest::newRow("two warnings") << "antonyms"
                                << Replace(Replace(a, "word7,answer7,7", "possible,impossible,7"), "word9,answer9,9",
                                           "careful,careless,9")
                                << prefixed + suffixed << 0 << "lexiquant-bank: 2 warnings\n";
  // The fault at key 3 comes before the warning at key 7. A single fault is enough for status 1,
  // and the closing line counts the two sorts apart.
  QTest::newRow("beside a fault") << "antonyms"
                                  << Replace(Replace(a, "word7,answer7,7", "possible,impossible,7"), "word3,answer3,3",
                                             "word3,,3")
                                  << "Ant.dbf: key 3 (row 5): ANTONYM is empty\n" + prefixed << 1
                                  << "lexiquant-bank: 1 fault, 1 warning\n";
  // The list has a POS column, so a record without a value stands out. Lists without the column,
  // as in the rows above, get no such warning.
  QTest::newRow("no part of speech") << "synonyms"
                                     << WordsCsvWith("SYNONYM", 346, NoAvoid, [](int k) { return k == 9 ? "" : "adj"; })
                                     << "Syn.dbf: key 9 (row 11): warning: no POS: its choices are drawn from every part "
                                        "of speech\n"
                                     << 0 << "lexiquant-bank: 1 warning\n";
  // Keys 0 to 3 are the four adverbs. A question needs five answers, so four records cannot fill
  // one. The line has no key or row, as it concerns the list as a whole.
  QTest::newRow("too few of a part of speech")
      << "antonyms" << WordsCsvWith("ANTONYM", 281, NoAvoid, [](int k) { return k < 4 ? "adv" : "n"; })
      << "Ant.dbf: warning: only 4 records of POS adv: their questions take choices of other parts of speech too\n"
      << 0 << "lexiquant-bank: 1 warning\n";
  // Synonyms may share a stem: flammable and inflammable mean the same.
  QTest::newRow("not for synonyms") << "synonyms"
                                    << Replace(WordsCsv("SYNONYM", 346), "word5,answer5,5", "flammable,inflammable,5")
                                    << QString() << 0 << QString();
}

void TestBank::checkWarnings() {
  QFETCH(QString, kind);
  QFETCH(QString, csv);
  QFETCH(QString, out);
  QFETCH(int, status);
  QFETCH(QString, err);
  const QString table = kind == "antonyms" ? "Ant.dbf" : "Syn.dbf";
  // The pairs are unsuitable on purpose, but build has to accept them for check to have something
  // to say.
  Build(kind, csv, table); // build does not judge pairs
  const Result r = Run({"check", kind, table});
  QCOMPARE(r.status, status);
  QCOMPARE(r.out, out);
  QCOMPARE(r.err, err);
}

// Each record's word against the other records' answers: a warning names
// the rival WordNet gives, unless AVOID (on either record) keeps them apart.
void TestBank::checkWithAThesaurus_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("csv");
  QTest::addColumn<QString>("out");
  // Neither list has a POS or AVOID column, so any line in the output comes from the thesaurus.
  const QString a = WordsCsv("ANTONYM", 281), s = WordsCsv("SYNONYM", 346);
  // Key 7 asks for the opposite of good and expects bad. Key 9 has the answer evil, which the
  // small WordNet also gives as good's antonym, so evil could appear as a second right choice.
  const QString good = Replace(Replace(a, "word7,answer7,7", "good,bad,7"), "word9,answer9,9", "word9,evil,9");
  QTest::newRow("an antonym among the answers")
      << "antonyms" << good
      << "Ant.dbf: key 7 (row 9): warning: WordNet gives 'evil' (key 9) as an antonym of 'good' too; name 9 in "
         "AVOID or change one of the two records\n";
  // These lines end in AVOID and POS, as in 'word7,answer7,7,9,n', so Replace, which wants a whole
  // line, would not find them. QString::replace changes just the front part.
  QTest::newRow("kept apart by the word") << "antonyms"
                                          << WordsCsvWith("ANTONYM", 281, [](int k) { return k == 7 ? "9" : ""; }, Nouns)
                                                 .replace("word7,answer7,7", "good,bad,7")
                                                 .replace("word9,answer9,9", "word9,evil,9")
                                          << QString();
  // The same two records, but now key 9 names key 7. One entry is enough to keep both apart.
  QTest::newRow("kept apart by the rival") << "antonyms"
                                           << WordsCsvWith("ANTONYM", 281, [](int k) { return k == 9 ? "7" : ""; }, Nouns)
                                                  .replace("word7,answer7,7", "good,bad,7")
                                                  .replace("word9,answer9,9", "word9,evil,9")
                                           << QString();
  // goodness's own antonym is no antonym of good.
  QTest::newRow("another word's antonym") << "antonyms"
                                          << Replace(Replace(a, "word7,answer7,7", "good,bad,7"), "word9,answer9,9", "word9,badness,9")
                                          << QString();
  // Emergent is a satellite of nascent, whose antonym is written 'dying(p)'. The warning needs
  // both steps: going through the head and dropping the marker.
  QTest::newRow("through the head of a satellite")
      << "antonyms" << Replace(Replace(a, "word3,answer3,3", "emergent,old,3"), "word4,answer4,4", "word4,dying,4")
      << "Ant.dbf: key 3 (row 5): warning: WordNet gives 'dying' (key 4) as an antonym of 'emergent' too; name 4 in "
         "AVOID or change one of the two records\n";
  // Forsake is the record's own answer, though WordNet writes it with a capital, so it must not be
  // reported as its own rival. Desert, the third word of the entry, is the rival.
  QTest::newRow("a synonym among the answers")
      << "synonyms" << Replace(Replace(s, "word20,answer20,20", "abandon,forsake,20"), "word30,answer30,30", "word30,desert,30")
      << "Syn.dbf: key 20 (row 22): warning: WordNet gives 'desert' (key 30) as a synonym of 'abandon' too; name 30 in "
         "AVOID or change one of the two records\n";
  // Goodness shares an entry with good and is the expected answer. Evil is tied to good only as an
  // antonym, which is no rival in a synonym list.
  QTest::newRow("antonyms are no synonyms")
      << "synonyms" << Replace(Replace(s, "word7,answer7,7", "good,goodness,7"), "word9,answer9,9", "word9,evil,9") << QString();
}

void TestBank::checkWithAThesaurus() {
  QFETCH(QString, kind);
  QFETCH(QString, csv);
  QFETCH(QString, out);
  QVERIFY(QDir(dir_->path()).mkdir("wordnet"));
  WriteThesaurus(Path("wordnet"));
  const QString table = kind == "antonyms" ? "Ant.dbf" : "Syn.dbf";
  Build(kind, csv, table);
  // This first run on the same table shows that any line in the next one comes from the option.
  const Result plain = Run({"check", kind, table});
  QCOMPARE(plain.status, 0);
  QCOMPARE(plain.out, QString()); // without the option nothing changes
  // Warnings from the thesaurus leave the status at 0, like the others.
  const Result r = Run({"check", "--thesaurus", "wordnet", kind, table});
  QCOMPARE(r.status, 0);
  QCOMPARE(r.out, out);
  // The option may also follow the kind and take its folder after an equals sign, with the same
  // result.
  QCOMPARE(Run({"check", kind, "--thesaurus=wordnet", table}).out, out);
}

void TestBank::dumpForeignFiles_data() {
  QTest::addColumn<QString>("name");
  // Written by the dbf module for Python (Debian's python3-dbf), see crosscheck.py.
  QTest::newRow("cp437") << "foreign-cp437";
  QTest::newRow("cp850") << "foreign-cp850";
  QTest::newRow("cp1252") << "foreign-cp1252";
}

void TestBank::dumpForeignFiles() {
  QFETCH(QString, name);
  // The path is used by the tool, which runs in the temporary folder, and by this process, which
  // does not. LEXIQUANT_TEST_DATA must therefore hold an absolute path for both to find the same
  // files.
  const QString source = QString(qgetenv("LEXIQUANT_TEST_DATA")) + "/foreign/" + name;
  const Result r = Run({"dump", source + ".dbf"});
  QVERIFY2(r.status == 0, qPrintable(r.err));
  // The expected CSV is UTF-8 whatever the table's code page, so dump has to convert the text.
  QCOMPARE(r.out, QString::fromUtf8(ReadAll(source + ".csv")));
}

void TestBank::dumpBrokenFiles_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("fault");
  Fixture f = TypesFixture();
  // Taken before recordCount is changed below, so the truncated row has no other damage.
  const std::string good = f.Bytes();
  QTest::newRow("empty") << QByteArray() << "the file is empty";
  // Forty bytes cover the first 32 and a part of the first field's entry, while the header gives
  // its own length as 129.
  QTest::newRow("truncated") << QByteArray(good.data(), 40) << "the header length 129 runs past the end of the file";
  QTest::newRow("text file") << QByteArray("TYPE,EXPLAIN\nA,b\n") << "unknown version byte 0x54";
  // The header now claims seven records, but only one was added.
  f.recordCount = 7;
  const std::string counted = f.Bytes();
  QTest::newRow("record count") << QByteArray(counted.data(), static_cast<qsizetype>(counted.size()))
                                << "the record count 7 needs";
}

void TestBank::dumpBrokenFiles() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, fault);
  WriteAll(Path("bad.dbf"), bytes);
  const Result r = Run({"dump", "bad.dbf"});
  QCOMPARE(r.status, 1);
  // Nothing may be printed for a broken table, or a redirected dump would leave a partial CSV that
  // looks complete.
  QCOMPARE(r.out, QString());
  QVERIFY2(r.err.startsWith("lexiquant-bank: bad.dbf: " + fault), qPrintable(r.err));
}

// Each expected text is the start of its stream, and an empty one means that the stream must be
// silent. Help goes to standard output with status 0; a wrong command line goes to standard error
// with status 2.
void TestBank::commandLine_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("err");
  QTest::newRow("no command") << QStringList{} << 2 << "" << "lexiquant-bank: no command given\nUsage: lexiquant-bank COMMAND";
  QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: lexiquant-bank COMMAND" << "";
  QTest::newRow("build --help") << QStringList{"build", "--help"} << 0 << "Usage: lexiquant-bank build KIND IN.csv OUT.dbf" << "";
  QTest::newRow("check --help") << QStringList{"check", "-h"} << 0 << "Usage: lexiquant-bank check grammar" << "";
  QTest::newRow("dump --help") << QStringList{"dump", "--help"} << 0 << "Usage: lexiquant-bank dump [KIND] FILE.dbf" << "";
  QTest::newRow("unknown command") << QStringList{"make"} << 2 << "" << "lexiquant-bank: unknown command 'make'";
  // Neither file exists, so the kind must be judged before any file is opened. Otherwise the
  // status would be 1.
  QTest::newRow("unknown kind") << QStringList{"build", "verbs", "a.csv", "b.dbf"} << 2 << ""
                                << "lexiquant-bank: unknown kind 'verbs'; the kinds are grammar, types, antonyms, synonyms";
  QTest::newRow("build arguments") << QStringList{"build", "types", "a.csv"} << 2 << "" << "lexiquant-bank: build takes KIND IN.csv OUT.dbf";
  QTest::newRow("grammar check alone") << QStringList{"check", "grammar", "TESTFILE.dbf"} << 2 << ""
                                       << "lexiquant-bank: check grammar takes the sentence bank and the error-type table";
  QTest::newRow("dump arguments") << QStringList{"dump"} << 2 << "" << "lexiquant-bank: dump takes [KIND] and one FILE.dbf";
  // From here on status 1 also appears: the command line is right, but a file it names is missing.
  QTest::newRow("missing input") << QStringList{"build", "types", "none.csv", "TYPE.dbf"} << 1 << ""
                                 << "lexiquant-bank: none.csv: cannot open the file";
  QTest::newRow("missing table") << QStringList{"dump", "none.dbf"} << 1 << "" << "lexiquant-bank: none.dbf: cannot open the file";
  // The option is the last argument, so no value follows it. Ant.dbf does not exist either, and
  // the option's fault has to come first.
  QTest::newRow("thesaurus without a folder") << QStringList{"check", "antonyms", "Ant.dbf", "--thesaurus"} << 2 << ""
                                              << "lexiquant-bank: --thesaurus takes the folder of a WordNet database";
  // The folder given does exist, which leaves the kind as the reason to refuse.
  QTest::newRow("thesaurus for grammar") << QStringList{"check", "--thesaurus", ".", "types", "TYPE.dbf"} << 2 << ""
                                         << "lexiquant-bank: --thesaurus checks the antonym and synonym lists only";
  // Ant.dbf is missing too, so the thesaurus must be opened before the table for this message to
  // appear.
  QTest::newRow("no thesaurus there") << QStringList{"check", "--thesaurus", "nowhere", "antonyms", "Ant.dbf"} << 1 << ""
                                      << "lexiquant-bank: nowhere: no WordNet database here: cannot read nowhere/index.noun";
}

void TestBank::commandLine() {
  QFETCH(QStringList, args);
  QFETCH(int, status);
  QFETCH(QString, out);
  QFETCH(QString, err);
  const Result r = Run(args);
  QCOMPARE(r.status, status);
  // Every text starts with an empty string, so an expected silence needs its own test; startsWith
  // alone would accept any output.
  QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.startsWith(out), qPrintable(r.out));
  QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.startsWith(err), qPrintable(r.err));
}

// Supplies main with a QCoreApplication, which QProcess can work with and which needs no display.
// The .moc file included after it holds the meta-object code for the class, as Q_OBJECT is used
// here in a source file and not in a header.
QTEST_GUILESS_MAIN(TestBank)
#include "tst_bank.moc"

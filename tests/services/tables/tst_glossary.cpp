// The glossary as the vocabulary review reads it: fields found by name, a
// word's meaning in its pair before its meaning for any pair, the folders in
// order, and a glossary that cannot be read shows nothing.
#include "services/Glossary.h"
#include "services/tables/DbfFixture.h"
#include "support/Fifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lq;

namespace {
bool Write(const QString& path, const std::string& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

QString Shown(const Glossary& g, const QString& word, const QString& partner) {
  const std::optional<GlossEntry> e = g.Find(word, partner);
  return e ? e->partOfSpeech + "|" + e->definition + "|" + e->example : QString("none");
}
} // namespace

class TestGlossary : public QObject {
  Q_OBJECT
private slots:
  void lookUp_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("shown");
    QTest::newRow("its pair") << "hot" << "cold" << "adjective|having a high temperature|a hot stove";
    QTest::newRow("another pair") << "hot" << "spicy" << "adjective|producing a burning taste|";
    QTest::newRow("any pair") << "cold" << "hot" << "|having a low temperature|";
    QTest::newRow("any case, blanks") << " HOT" << "Cold" << "adjective|having a high temperature|a hot stove";
    QTest::newRow("no entry for the pair, none for any") << "hot" << "warm" << "none";
    QTest::newRow("not there") << "tepid" << "" << "none";
    QTest::newRow("an empty definition is no entry") << "lukewarm" << "" << "none";
    QTest::newRow("the first of two") << "mild" << "" << "adjective|first|";
  }
  void lookUp() {
    QFETCH(QString, word);
    QFETCH(QString, partner);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    // Another order than the shipped one, POS missing in no way that matters,
    // an extra field.
    lqtest::Fixture f({{"EXAMPLE", 'C', 40}, {"DEFINITION", 'C', 60}, {"NOTE", 'C', 10}, {"WORD", 'C', 20},
                       {"POS", 'C', 12}, {"PARTNER", 'C', 20}});
    f.Add({"a hot stove", "having a high temperature", "x", "hot", "adjective", "cold"});
    f.Add({"", "producing a burning taste", "", "hot", "adjective", "spicy"});
    f.Add({"", "having a low temperature", "", "cold", "", ""});
    f.Add({"", "", "", "lukewarm", "adjective", ""});
    f.Add({"", "first", "", "mild", "adjective", ""});
    f.Add({"", "second", "", "mild", "adjective", ""});
    f.Add({"", "deleted", "", "tepid", "adjective", ""}, true);
    QVERIFY(Write(dir.filePath("gloss.DBF"), f.Bytes()));
    Glossary g;
    QVERIFY(!g.Loaded());
    g.Load({dir.path()});
    QVERIFY(g.Loaded());
    QCOMPARE(Shown(g, word, partner), shown);
  }

  // A teacher's glossary of words and meanings alone, in the list's folder,
  // comes before the shipped one; a folder without one is passed over.
  void theFirstFolderThatHasOne() {
    QTemporaryDir teacher, empty, shipped;
    lqtest::Fixture own({{"WORD", 'C', 20}, {"DEFINITION", 'C', 60}});
    own.Add({"hot", "the teacher's meaning"});
    QVERIFY(Write(teacher.filePath("Gloss.dbf"), own.Bytes()));
    lqtest::Fixture ours({{"WORD", 'C', 20}, {"PARTNER", 'C', 20}, {"DEFINITION", 'C', 60}});
    ours.Add({"hot", "cold", "the shipped meaning"});
    ours.Add({"cold", "hot", "the shipped meaning of cold"});
    QVERIFY(Write(shipped.filePath("Gloss.dbf"), ours.Bytes()));
    Glossary g;
    g.Load({empty.path(), teacher.path(), shipped.path()});
    QCOMPARE(Shown(g, "hot", "cold"), QString("|the teacher's meaning|"));
    QCOMPARE(Shown(g, "cold", "hot"), QString("none"));
    g.Load({empty.path(), shipped.path()});
    QCOMPARE(Shown(g, "hot", "cold"), QString("|the shipped meaning|"));
  }

  // Not a glossary, or not a table at all: nothing to show, and no error.
  void aGlossaryThatCannotBeRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    lqtest::Fixture noDefinition({{"WORD", 'C', 20}, {"MEANING", 'C', 60}});
    noDefinition.Add({"hot", "warm"});
    const std::string b = noDefinition.Bytes();
    QTest::newRow("no DEFINITION") << QByteArray(b.data(), qsizetype(b.size()));
    lqtest::Fixture numeric({{"WORD", 'C', 20}, {"DEFINITION", 'N', 6}});
    numeric.Add({"hot", "17"});
    const std::string n = numeric.Bytes();
    QTest::newRow("a numeric DEFINITION") << QByteArray(n.data(), qsizetype(n.size()));
    QTest::newRow("not a table") << QByteArray("WORD,DEFINITION\nhot,warm\n");
    QTest::newRow("cut short") << QByteArray(b.data(), 40);
  }
  void aGlossaryThatCannotBeRead() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(Write(dir.filePath("Gloss.dbf"), bytes.toStdString()));
    Glossary g;
    g.Load({dir.path()});
    QVERIFY(g.Loaded());
    QCOMPARE(g.size(), 0);
    QCOMPARE(Shown(g, "hot", ""), QString("none"));
  }

  // A FIFO would block the review for good: it is passed over unopened, as
  // a glossary that cannot be read is.
  void aGlossaryThatIsNoFileShowsNothing_data() {
    QTest::addColumn<QString>("fifo");
    QTest::newRow("the glossary") << "Gloss.dbf";
    QTest::newRow("its code page file") << "Gloss.cpg";
  }
  void aGlossaryThatIsNoFileShowsNothing() {
    QFETCH(QString, fifo);
    QTemporaryDir dir;
    if (fifo != "Gloss.dbf") {
      lqtest::Fixture f({{"WORD", 'C', 20}, {"DEFINITION", 'C', 60}});
      f.driver = 0; // names no code page: the .cpg would
      f.Add({"hot", "warm"});
      QVERIFY(Write(dir.filePath("Gloss.dbf"), f.Bytes()));
    }
    const lqtest::FifoGuard guard(dir.filePath(fifo));
    QVERIFY(guard.made());
    Glossary g;
    g.Load({dir.path()});
    QVERIFY(g.Loaded());
    QCOMPARE(g.size(), 0);
    QCOMPARE(Shown(g, "hot", ""), QString("none"));
    QVERIFY(!guard.readerOpened());
  }
};

QTEST_MAIN(TestGlossary)
#include "tst_glossary.moc"

// A broken installation: each of the four banks missing or damaged in a
// dozen ways. Every case ends in one error box that names the file and the
// fault, the learner back at a working menu, and not a byte of any file
// changed.
#include "grammar/Gramdata.h"
#include "grammar/Helpform.h"
#include "menu/Begmenu.h"
#include "platform/Random.h"
#include "services/BankSizes.h"
#include "support/Fifo.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <random>

using namespace lq;
using lqtest::FormsOf;

namespace {

quint32 Le32(const QByteArray& b, int at) {
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
         quint32(quint8(b[at + 3])) << 24;
}
quint16 Le16(const QByteArray& b, int at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }
void Put32(QByteArray& b, int at, quint32 v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void Put16(QByteArray& b, int at, quint16 v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}

// The descriptor of the field named `name`, or -1.
int FieldDescriptor(const QByteArray& b, const QByteArray& name) {
  for (int at = 32; at + 32 <= Le16(b, 8) && b[at] != '\r'; at += 32)
    if (b.mid(at, 11).left(int(qstrnlen(b.constData() + at, 11))) == name)
      return at;
  return -1;
}

// The damage a table can come with, applied to a sound copy of it.
using Damage = std::function<QByteArray(const QByteArray&, const QByteArray& keyField, int noAnswerKey)>;

const QMap<QString, Damage>& Damages() {
  static const QMap<QString, Damage> damages = {
      {"empty", [](const QByteArray&, const QByteArray&, int) { return QByteArray(); }},
      {"header cut short", [](const QByteArray& b, const QByteArray&, int) { return b.left(20); }},
      {"records cut short",
       [](const QByteArray& b, const QByteArray&, int) {
         const int records = Le16(b, 8);
         return b.left(records + (b.size() - records) / 2 + 3);
       }},
      {"record count past the end",
       [](const QByteArray& b, const QByteArray&, int) {
         QByteArray d = b;
         Put32(d, 4, Le32(b, 4) + 1000);
         return d;
       }},
      {"header length past the end",
       [](const QByteArray& b, const QByteArray&, int) {
         QByteArray d = b;
         Put16(d, 8, quint16(std::min<qsizetype>(0xFFFF, b.size() + 100)));
         return d;
       }},
      {"descriptors without their end mark",
       [](const QByteArray& b, const QByteArray&, int) {
         QByteArray d = b;
         d[Le16(b, 8) - 1] = ' ';
         return d;
       }},
      {"unknown version byte",
       [](const QByteArray& b, const QByteArray&, int) {
         QByteArray d = b;
         d[0] = char(0x7A);
         return d;
       }},
      {"key field missing",
       [](const QByteArray& b, const QByteArray& key, int) {
         QByteArray d = b;
         const int at = FieldDescriptor(b, key);
         d[at] = 'Q'; // the field is still there, under another name
         return d;
       }},
      {"memo field",
       [](const QByteArray& b, const QByteArray& key, int) {
         QByteArray d = b;
         // The first field that is not the key becomes a memo.
         for (int at = 32; d[at] != '\r'; at += 32)
           if (at != FieldDescriptor(b, key)) {
             d[at + 11] = 'M';
             break;
           }
         return d;
       }},
      // A code page matters only to a text beyond ASCII: an accented letter
      // in the first record's first text.
      {"unknown code page",
       [](const QByteArray& b, const QByteArray& key, int) {
         QByteArray d = b;
         d[29] = char(0xEE);
         int offset = 1;
         for (int at = 32; d[at] != '\r'; offset += quint8(d[at + 16]), at += 32)
           if (d[at + 11] == 'C' && at != FieldDescriptor(b, key)) {
             d[Le16(b, 8) + offset] = char(0xE9);
             break;
           }
         return d;
       }},
      {"random bytes",
       [](const QByteArray&, const QByteArray&, int) {
         std::mt19937 rng(99);
         QByteArray d(3000, '\0');
         for (char& c : d)
           c = char(rng());
         return d;
       }},
      {"no no-answer record",
       [](const QByteArray& b, const QByteArray& key, int noAnswer) {
         QByteArray d = b;
         const int header = Le16(b, 8), length = Le16(b, 10);
         int offset = 1;
         for (int at = 32; at < FieldDescriptor(b, key); at += 32)
           offset += quint8(b[at + 16]);
         const int width = quint8(b[FieldDescriptor(b, key) + 16]);
         for (int r = 0; header + (r + 1) * length <= b.size(); ++r)
           if (b.mid(header + r * length + offset, width).trimmed() == QByteArray::number(noAnswer))
             d[header + r * length] = '*'; // deleted
         return d;
       }},
  };
  return damages;
}

struct Bank {
  const char* file;
  const char* keyField;
  int noAnswerKey; // -1: not a word list
  bool inDataDirOnly;
};
const Bank kBanks[] = {{"TESTFILE.dbf", "NUMBER_SET", -1, true},
                       {"TYPE.dbf", "TYPE", -1, false},
                       {"Ant.dbf", "REC_NUM", kAntonymCount, false},
                       {"Syn.dbf", "REC_NUM", kSynonymCount, false}};

// Every file under `dirs`, by path, with a digest of its bytes.
QMap<QString, QByteArray> Snapshot(const QStringList& dirs) {
  QMap<QString, QByteArray> out;
  for (const QString& dir : dirs)
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      const QString path = it.next();
      QFile f(path);
      if (f.open(QIODevice::ReadOnly))
        out[path] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
  return out;
}

} // namespace

class TestBrokenBanks : public QObject {
  Q_OBJECT
  lqtest::TestScope scope;

private slots:
  void init() { scope.Init({.harness = false, .seed = 5}); }
  void cleanup() { scope.Cleanup(); }

  void aBrokenBankSendsTheLearnerBackToTheMenu_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("damage");
    for (int b = 0; b < int(std::size(kBanks)); ++b) {
      QTest::addRow("%s missing", kBanks[b].file) << b << "missing";
      QTest::addRow("%s a FIFO", kBanks[b].file) << b << "a FIFO"; // would block the open for good
      for (const QString& d : Damages().keys())
        if (d != "no no-answer record" || kBanks[b].noAnswerKey >= 0)
          QTest::addRow("%s %s", kBanks[b].file, qPrintable(d)) << b << d;
    }
  }
  void aBrokenBankSendsTheLearnerBackToTheMenu() {
    QFETCH(int, bank);
    QFETCH(QString, damage);
    const Bank& which = kBanks[bank];
    lqtest::Harness h;
    // A working directory of this test's own: the program looks there first.
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    auto restore = qScopeGuard([&] { QDir::setCurrent(before); });

    const QString shipped = QDir(h.DataDir()).filePath(which.file);
    QFile sound(shipped);
    QVERIFY(sound.open(QIODevice::ReadOnly));
    const QByteArray bytes = sound.readAll();
    sound.close();
    const QString target = which.inDataDirOnly ? shipped : QDir(cwd.path()).filePath(which.file);
    std::unique_ptr<lqtest::FifoGuard> fifo;
    if (damage == "missing") {
      QVERIFY(QFile::remove(shipped));
    } else if (damage == "a FIFO") {
      QFile::remove(target);
      fifo = std::make_unique<lqtest::FifoGuard>(target);
      QVERIFY(fifo->made());
    } else {
      QFile out(target);
      QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(Damages()[damage](bytes, which.keyField, which.noAnswerKey));
    }
    const auto files = Snapshot({h.DataDir(), cwd.path()});

    QString boxText;
    h.ExpectModal("QMessageBox", [&](QWidget* w) {
      boxText = qobject_cast<QMessageBox*>(w)->text();
      lqtest::Dismiss(w);
    });
    if (QString(which.file) == "TYPE.dbf") {
      // The glossary is read only when the learner asks about an error type.
      TGrammarSect* g = lqtest::LaunchGrammar(h, 5);
      LQ_CLICK(g->Button1);
      LQ_CLICK(g->Button5);
      for (int i = 0; i < 5 && !g->Label14->isVisible(); ++i)
        LQ_CLICK(g->SpinButton1Down);
      QVERIFY2(g->Label14->isVisible(), "the seed draws no incorrect sentence");
      LQ_CLICK(g->Label14);
      LQ_MODALS_AS_EXPECTED(h);
      QCOMPARE(FormsOf<THelp>().size(), size_t(0));
      LQ_CLICK(g->Button4); // the summary still works
    } else if (QString(which.file) == "TESTFILE.dbf") {
      lqtest::LaunchGrammar(h, 5);
    } else {
      lqtest::LaunchVocabulary(h, 5, 10, QString(which.file) == "Ant.dbf");
    }
    LQ_MODALS_AS_EXPECTED(h);
    qInfo("%s, %s: \"%s\"", which.file, qPrintable(damage), qPrintable(boxText));
    QVERIFY2(boxText.contains(which.file, Qt::CaseInsensitive) || boxText.contains(QString(which.file).section('.', 0, 0)),
             qPrintable("the box does not name the file: " + boxText));
    if (fifo) {
      QVERIFY2(boxText.contains("it is not a regular file but a FIFO (named pipe)"), qPrintable(boxText));
      QVERIFY(!fifo->readerOpened());
    }

    // Back at a menu that works, and nothing else goes wrong later.
    ProcessPostedEvents();
    QCOMPARE(FormsOf<TGrammarSect>().size() + FormsOf<TVocab>().size(), size_t(0));
    const auto menus = FormsOf<TBeginMenu>();
    QCOMPARE(menus.size(), size_t(1));
    h.clock.Advance(10 * 60 * 1000);
    LQ_CLICK(menus.front()->VocabButton);
    QVERIFY(menus.front()->Panel3->isVisible());
    QVERIFY2(h.unexpectedModals.isEmpty(), qPrintable(h.unexpectedModals.join(',')));
    QCOMPARE(Snapshot({h.DataDir(), cwd.path()}), files);
  }

  // ogr2ogr cannot write a logical field: its CORRECT column is text. Such a
  // bank used to open, take the learner's answers and fail only at
  // "Finished". It is refused before the first question, and the learner is
  // back at a menu that works.
  void aTextCorrectColumnIsRefusedBeforeTheFirstQuestion() {
    lqtest::Harness h;
    const QString bank = QDir(h.DataDir()).filePath("TESTFILE.dbf");
    QFile::remove(bank);
    QVERIFY(QFile::copy(QString(qgetenv("LEXIQUANT_TEST_DATA")) + "/../tools/writers/ogr-grammar.dbf", bank));
    TBeginMenu* menu = lqtest::ReachMenu(h);
    QVERIFY(menu);
    // As a learner starts a run: the section, five questions, ten seconds.
    LQ_CLICK(menu->GrammarButton);
    QTest::keyClicks(menu->Edit2, "5");
    QTest::keyClick(menu->Edit2, Qt::Key_Return);
    h.ExpectModal("TimeForm");
    h.ExpectModal("Information");
    QString boxText, sentence = "unread";
    h.ExpectModal("QMessageBox", [&](QWidget* w) {
      boxText = qobject_cast<QMessageBox*>(w)->text();
      const auto screens = FormsOf<TGrammarSect>();
      if (!screens.empty())
        sentence = screens.front()->Label1->text();
      lqtest::Dismiss(w);
    });
    LQ_CLICK(menu->RadioButton1);
    LQ_MODALS_AS_EXPECTED(h);
    // No sentence of the bank was ever shown.
    QVERIFY2(sentence != "unread" && !sentence.contains("terraces") && !sentence.contains("moved"), qPrintable(sentence));
    QVERIFY2(boxText.startsWith("TESTFILE.dbf cannot be used: field CORRECT is a character field of 80 characters; "
                                "it must be a logical (Boolean) field"),
             qPrintable(boxText));
    QVERIFY2(boxText.endsWith("\n\nFile: " + QDir::toNativeSeparators(bank)), qPrintable(boxText));
    ProcessPostedEvents();
    QCOMPARE(FormsOf<TGrammarSect>().size(), size_t(0));
    const auto menus = FormsOf<TBeginMenu>();
    QCOMPARE(menus.size(), size_t(1));
    h.clock.Advance(60 * 1000);
    LQ_CLICK(menus.front()->VocabButton);
    QVERIFY(menus.front()->Panel3->isVisible());
    QVERIFY2(h.unexpectedModals.isEmpty(), qPrintable(h.unexpectedModals.join(',')));
  }
};

QTEST_MAIN(TestBrokenBanks)
#include "tst_brokenbanks.moc"

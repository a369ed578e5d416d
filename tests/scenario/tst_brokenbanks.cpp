// A broken installation or a teacher's faulty bank: each of the four banks
// missing or damaged in a dozen ways, or faulted by the bank's check. Every
// case ends in one error box that names the file and the fault, the learner
// back at a working menu, and not a byte of any file changed. A bank a run reads is refused before its screen shows: the
// learner meets the box over the menu, never a practice screen, and the
// menu is back as it was before any section was chosen.
#include "exam/Testrep.h"
#include "grammar/Gramdata.h"
#include "grammar/Helpform.h"
#include "menu/Begmenu.h"
#include "platform/Random.h"
#include "services/BankFolder.h"
#include "support/BankSizes.h"
#include "support/Fifo.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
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

// The record (from 0) that "a key that is not a number" damages: row 7 as a
// spreadsheet counts, record 6 as dBase does.
constexpr int kDamagedRecord = 5;


// The cells of a table, for the faults a teacher's own tool may write.
int FieldOffset(const QByteArray& b, const QByteArray& name) {
  int offset = 1;
  for (int at = 32; at < FieldDescriptor(b, name); at += 32)
    offset += quint8(b[at + 16]);
  return offset;
}
int FieldWidth(const QByteArray& b, const QByteArray& name) { return quint8(b[FieldDescriptor(b, name) + 16]); }
int CellAt(const QByteArray& b, const QByteArray& name, int record) {
  return Le16(b, 8) + record * Le16(b, 10) + FieldOffset(b, name);
}
QByteArray Cell(const QByteArray& b, const QByteArray& name, int record) {
  return b.mid(CellAt(b, name, record), FieldWidth(b, name)).trimmed();
}
// As a numeric field is written, right-aligned, unless `left`.
void SetCell(QByteArray& b, const QByteArray& name, int record, const QByteArray& value, bool left = false) {
  const int width = FieldWidth(b, name);
  const QByteArray pad(width - value.size(), ' ');
  b.replace(CellAt(b, name, record), width, left ? value + pad : pad + value);
}
// The key field as text, every key as `key` rewrites it.
void KeysAsText(QByteArray& b, const QByteArray& name, const std::function<QByteArray(int, const QByteArray&)>& key) {
  b[FieldDescriptor(b, name) + 11] = 'C';
  for (int r = 0; r < int(Le32(b, 4)); ++r)
    SetCell(b, name, r, key(r, Cell(b, name, r)), true);
}
// Only the first `records` records.
QByteArray Keep(const QByteArray& b, int records) {
  QByteArray d = b.left(Le16(b, 8) + records * Le16(b, 10)) + '\x1A';
  Put32(d, 4, quint32(records));
  return d;
}

using Fault = std::function<QByteArray(const QByteArray&)>;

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
      // The check names the rows and the field of this one, three of them.
      {"keys right-aligned as text",
       [](const QByteArray& b, const QByteArray& key, int) {
         QByteArray d = b;
         KeysAsText(d, key, [&d, &key](int, const QByteArray& k) {
           return QByteArray(FieldWidth(d, key) - k.size(), ' ') + k;
         });
         return d;
       }},
      // The reader names the row and the field of this one.
      {"a key that is not a number",
       [](const QByteArray& b, const QByteArray& key, int) {
         QByteArray d = b;
         const int at = FieldDescriptor(b, key);
         int offset = 1;
         for (int f = 32; f < at; f += 32)
           offset += quint8(b[f + 16]);
         const int width = quint8(b[at + 16]);
         const int start = Le16(b, 8) + kDamagedRecord * Le16(b, 10) + offset;
         d.replace(start, width, QByteArray(width - 1, ' ') + 'x');
         return d;
       }},
  };
  return damages;
}

struct Bank {
  const char* file;
  const char* keyField;
  int noAnswerKey; // -1: not a word list
};
const Bank kBanks[] = {{"TESTFILE.dbf", "NUMBER_SET", -1},
                       {"TYPE.dbf", "TYPE", -1},
                       {"Ant.dbf", "REC_NUM", kAntonymCount},
                       {"Syn.dbf", "REC_NUM", kSynonymCount}};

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

// Every practice screen or test report that was shown, however briefly.
class ShownScreens : public QObject {
public:
  ShownScreens() { qApp->installEventFilter(this); }
  ~ShownScreens() override { qApp->removeEventFilter(this); }
  QStringList shown;

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show &&
        (qobject_cast<TGrammarSect*>(o) || qobject_cast<TVocab*>(o) || qobject_cast<TTestReport*>(o)))
      shown << o->objectName();
    return false;
  }
};

// What keeps the menu from being as it is before any section is chosen;
// empty when it is.
QString NotIdle(TBeginMenu* m) {
  QStringList wrong;
  if (!m->isVisible() || m->ReleasePending())
    wrong << "not on screen";
  if (!m->Button3->isVisible())
    wrong << "no Exit";
  for (QWidget* panel : {m->Panel1, m->Panel2, m->Panel3})
    if (panel->isVisible())
      wrong << panel->objectName() + " shown";
  if (!m->SelOption->isEnabled())
    wrong << "sections disabled";
  for (RadioButton* b : {m->GrammarButton, m->VocabButton, m->TofelButton, m->ToeikButton, m->RadioButton1,
                         m->RadioButton2, m->RadioButton3, m->RadioButton5, m->RadioButton6})
    if (b->isChecked())
      wrong << b->objectName() + " checked";
  if (!m->Edit2->text().isEmpty())
    wrong << "count \"" + m->Edit2->text() + "\"";
  if (!m->Label1->text().trimmed().isEmpty())
    wrong << "says \"" + m->Label1->text() + "\"";
  return wrong.join(", ");
}

// How a learner asks for a run, or a test, from the idle menu.
enum class Ask { Grammar, Antonyms, Synonyms, Toefl, Toeic };

// Asks for it as a learner does: the section, the list, five questions
// typed with Return, ten seconds clicked; or the test and its OK.
bool AskFor(TBeginMenu* menu, Ask ask) {
  if (ask == Ask::Toefl || ask == Ask::Toeic)
    return lqtest::Click(ask == Ask::Toefl ? menu->TofelButton : menu->ToeikButton) && lqtest::Click(menu->BitBtn1);
  if (ask == Ask::Grammar) {
    if (!lqtest::Click(menu->GrammarButton))
      return false;
  } else if (!lqtest::Click(menu->VocabButton) ||
             !lqtest::Click(ask == Ask::Antonyms ? menu->RadioButton5 : menu->RadioButton6)) {
    return false;
  }
  QTest::keyClicks(menu->Edit2, "5");
  lqtest::Key(menu, Qt::Key_Return);
  return lqtest::Click(menu->RadioButton1);
}

// The reader's own words for the bank the run would read, as the program
// opens it; empty when it opens.
QString ReaderSays(const char* file) {
  try {
    if (QString(file) == "TESTFILE.dbf") {
      GrammarBank bank;
      bank.OpenSentenceBank();
    } else {
      WordBank list;
      list.Choose(QString(file) == "Ant.dbf" ? "Ant" : "Syn");
      list.Open();
    }
  } catch (const DatabaseError& e) {
    return QString::fromUtf8(e.what());
  }
  return QString();
}

} // namespace

class TestBrokenBanks : public QObject {
  Q_OBJECT
  lqtest::TestScope scope;

  // From a new menu, as a learner asks for `ask` with its bank refused: the
  // error box comes over the menu and nothing else does; no practice screen
  // or report is ever made visible, nor made at all while the box is up;
  // after OK the same menu is there, idle, no clock ticks and no cue of a
  // practice screen played. The box's text.
  QString refusedFromTheMenu(lqtest::Harness& h, Ask ask) {
    TBeginMenu* menu = lqtest::ReachMenu(h);
    if (!menu)
      return "no menu";
    QPointer<TBeginMenu> same(menu);
    ShownScreens watch;
    h.audio.Clear();
    h.modalsSeen.clear();
    QString boxText, madeMeanwhile = "no box";
    // Whatever comes is answered, so that a wrong order shows in full.
    for (int i = 0; i < 5; ++i)
      h.OnModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
          boxText = box->text();
          madeMeanwhile = QString("%1 practice screens, %2 reports")
                              .arg(FormsOf<TGrammarSect>().size() + FormsOf<TVocab>().size())
                              .arg(FormsOf<TTestReport>().size());
        }
        lqtest::Dismiss(w);
      });
    const bool asked = AskFor(menu, ask);
    h.ModalFailures(); // the answers left over
    if (!asked)
      return "could not ask for the run";
    ProcessPostedEvents();
    QStringList wrong;
    if (h.modalsSeen != QStringList{"QMessageBox"})
      wrong << "modals: " + h.modalsSeen.join(", ");
    if (madeMeanwhile != "0 practice screens, 0 reports")
      wrong << "while the box was up: " + madeMeanwhile;
    if (!watch.shown.isEmpty())
      wrong << "shown: " + watch.shown.join(", ");
    if (!FormsOf<TGrammarSect>().empty() || !FormsOf<TVocab>().empty() || !FormsOf<TTestReport>().empty())
      wrong << "a practice screen or report is left";
    if (!same || FormsOf<TBeginMenu>().size() != 1)
      wrong << "not the same menu";
    else if (const QString idle = NotIdle(same); !idle.isEmpty())
      wrong << "menu not idle: " + idle;
    h.clock.Advance(10 * 60 * 1000);
    if (h.clock.RunningCount() != 0)
      wrong << QString("%1 timers tick").arg(h.clock.RunningCount());
    for (const auto& e : h.audio.events)
      if (e.player != "TBeginMenu")
        wrong << "a cue of " + e.player;
    if (!h.journal.runs.empty())
      wrong << "a run in the journal";
    if (!wrong.isEmpty())
      return "WRONG: " + wrong.join("; ");
    return boxText;
  }

  // Writes `damage` over the copy of `which` in `dir` (the data directory
  // unless given), where the program reads it.
  // A FIFO in the bank's place is made through `fifo`, which keeps it
  // from blocking the test should it be opened.
  static bool Damage(lqtest::Harness& h, const Bank& which, const QString& damage, const QString& dir = {},
                     std::unique_ptr<lqtest::FifoGuard>* fifo = nullptr) {
    const QString shipped = QDir(h.DataDir()).filePath(which.file);
    QFile sound(shipped);
    if (!sound.open(QIODevice::ReadOnly))
      return false;
    const QByteArray bytes = sound.readAll();
    sound.close();
    if (damage == "missing")
      return QFile::remove(shipped);
    const QString target = dir.isEmpty() ? shipped : QDir(dir).filePath(which.file);
    if (damage == "a FIFO") {
      QFile::remove(target);
      *fifo = std::make_unique<lqtest::FifoGuard>(target);
      return (*fifo)->made();
    }
    QFile out(target);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(Damages()[damage](bytes, which.keyField, which.noAnswerKey)) >= 0;
  }

private slots:
  void init() { scope.Init({.harness = false, .workDir = true, .seed = 5}); }
  void cleanup() { scope.Cleanup(); }

  void aBrokenBankSendsTheLearnerBackToTheMenu_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("damage");
    for (int b = 0; b < int(std::size(kBanks)); ++b) {
      QTest::addRow("%s missing", kBanks[b].file) << b << "missing";
      QTest::addRow("%s a FIFO", kBanks[b].file) << b << "a FIFO"; // would block the open for good
      const bool keyed = QString(kBanks[b].file) != "TYPE.dbf"; // TYPE's key is a text
      for (const QString& d : Damages().keys())
        if (d != "a key that is not a number" || keyed)
          QTest::addRow("%s %s", kBanks[b].file, qPrintable(d)) << b << d;
    }
  }
  void aBrokenBankSendsTheLearnerBackToTheMenu() {
    QFETCH(int, bank);
    QFETCH(QString, damage);
    const Bank& which = kBanks[bank];
    lqtest::Harness h;
    std::unique_ptr<lqtest::FifoGuard> fifo;
    QVERIFY(Damage(h, which, damage, {}, &fifo));
    const auto files = Snapshot({h.DataDir(), scope.WorkDir()});

    QString boxText;
    {
      // TYPE opens with TESTFILE, before any question: never in a review.
      const QString file = which.file;
      const Ask ask = file == "TESTFILE.dbf" || file == "TYPE.dbf" ? Ask::Grammar
                      : file == "Ant.dbf"                          ? Ask::Antonyms
                                                                   : Ask::Synonyms;
      boxText = refusedFromTheMenu(h, ask);
      QVERIFY2(!boxText.startsWith("WRONG") && !boxText.isEmpty(), qPrintable(boxText));
    }
    qInfo("%s, %s: \"%s\"", which.file, qPrintable(damage), qPrintable(boxText));
    QVERIFY2(boxText.contains(which.file, Qt::CaseInsensitive) || boxText.contains(QString(which.file).section('.', 0, 0)),
             qPrintable("the box does not name the file: " + boxText));
    if (fifo) {
      QVERIFY2(boxText.contains("it is not a regular file but a FIFO (named pipe)"), qPrintable(boxText));
      QVERIFY(!fifo->readerOpened());
    }

    // Back at a menu that works, and nothing else goes wrong later.
    ProcessPostedEvents();
    const auto menus = FormsOf<TBeginMenu>();
    QCOMPARE(menus.size(), size_t(1));
    h.clock.Advance(10 * 60 * 1000);
    LQ_CLICK(menus.front()->VocabButton);
    QVERIFY(menus.front()->Panel3->isVisible());
    QVERIFY2(h.unexpectedModals.isEmpty(), qPrintable(h.unexpectedModals.join(',')));
    QCOMPARE(Snapshot({h.DataDir(), scope.WorkDir()}), files);
  }

  // What the bank's check faults, the program refuses as the run is asked
  // for, before any question: the box names the file, the row and the
  // field, and the bank stays as it was. Each as a teacher's own tool might
  // write it.
  void aBankTheCheckFaultsIsRefused_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("says"); // the start of the box; the rest is the file
    QTest::newRow("TESTFILE: a key twice") << 0 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      SetCell(d, "NUMBER_SET", 1, "0");
      return d;
    }) << "TESTFILE.dbf cannot be used: key 0: appears in rows 2 and 3 of NUMBER_SET; only the first is ever found.";
    QTest::newRow("TESTFILE: keys right-aligned as text") << 0 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      KeysAsText(d, "NUMBER_SET", [](int, const QByteArray& k) { return QByteArray(6 - k.size(), ' ') + k; });
      return d;
    }) << "TESTFILE.dbf cannot be used:\nrow 2, NUMBER_SET: the key '     0' is not a plain decimal number; write it "
          "as 7, not 007 or ' 7'.\nrow 3, NUMBER_SET: the key '     1' is not a plain decimal number; write it as 7, "
          "not 007 or ' 7'.\nrow 4, NUMBER_SET: the key '     2' is not a plain decimal number; write it as 7, not 007 "
          "or ' 7'.\n... and ";
    QTest::newRow("TESTFILE: a key zero-padded") << 0 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      KeysAsText(d, "NUMBER_SET", [](int r, const QByteArray& k) { return r == 5 ? "00" + k : k; });
      return d;
    }) << "TESTFILE.dbf cannot be used: row 7, NUMBER_SET: the key '005' is not a plain decimal number; write it as 7, "
          "not 007 or ' 7'.";
    QTest::newRow("TESTFILE: a key missing") << 0 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      SetCell(d, "NUMBER_SET", 1, "");
      return d;
    }) << "TESTFILE.dbf cannot be used: row 3, NUMBER_SET: the key is empty.";
    QTest::newRow("TESTFILE: no records") << 0 << Fault([](const QByteArray& b) { return Keep(b, 0); })
                                          << "TESTFILE.dbf cannot be used: the table has no records; it needs at "
                                             "least one sentence.";
    QTest::newRow("TESTFILE: a link to no record") << 0 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      SetCell(d, "LINK", 0, "99999");
      return d;
    }) << "TESTFILE.dbf cannot be used: key 0 (row 2): LINK 99999 names no record.";
    QTest::newRow("TESTFILE: an error type TYPE lacks") << 0 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      SetCell(d, "ERROR_TYPE", 0, "Word orders", true);
      return d;
    }) << "TESTFILE.dbf cannot be used:\nkey 0 (row 2): the error type 'Word orders' has no record in TYPE.dbf.\n"
          "key 0 (row 2): its correction, key 640, has the error type 'Word order' instead of 'Word orders'.";
    QTest::newRow("TYPE: an explanation missing") << 1 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      SetCell(d, "EXPLAIN", 0, "");
      return d;
    }) << "TYPE.dbf cannot be used: key Subject-verb agreement (row 2): EXPLAIN is empty.";
    QTest::newRow("Ant: four pairs") << 2 << Fault([](const QByteArray& b) { return Keep(b, 4); })
                                     << "Ant.dbf cannot be used: the list has 4 pairs with a word; a question offers "
                                        "five different answers, so it needs at least 5.";
    QTest::newRow("Ant: an answer twice") << 2 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      SetCell(d, "ANTONYM", 5, Cell(b, "ANTONYM", 4), true);
      return d;
    }) << "Ant.dbf cannot be used: key 5 (row 7): the answer 'disown' is also the answer of key 4.";
    QTest::newRow("Syn: a pair without its word") << 3 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      SetCell(d, "WORD", 3, "");
      return d;
    }) << "Syn.dbf cannot be used:\nkey 3 (row 5): WORD is empty, as in keys 3, 346; only one record, the no-answer "
          "record, may leave it empty: write the word of each pair.";
    QTest::newRow("Syn: a key zero-padded") << 3 << Fault([](const QByteArray& b) {
      QByteArray d = b;
      KeysAsText(d, "REC_NUM", [](int r, const QByteArray& k) { return r == 9 ? "0" + k : k; });
      return d;
    }) << "Syn.dbf cannot be used: row 11, REC_NUM: the key '09' is not a plain decimal number; write it as 7, not "
          "007 or ' 7'.";
  }
  void aBankTheCheckFaultsIsRefused() {
    QFETCH(int, bank);
    QFETCH(Fault, fault);
    QFETCH(QString, says);
    const Bank& which = kBanks[bank];
    lqtest::Harness h;
    const QString path = QDir(h.DataDir()).filePath(which.file);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray faulty = fault(file.readAll());
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(faulty) == faulty.size());
    file.close();
    const auto files = Snapshot({h.DataDir(), scope.WorkDir()});
    const QString file_ = which.file;
    const Ask ask = file_ == "TESTFILE.dbf" || file_ == "TYPE.dbf" ? Ask::Grammar
                    : file_ == "Ant.dbf"                           ? Ask::Antonyms
                                                                   : Ask::Synonyms;
    const QString boxText = refusedFromTheMenu(h, ask);
    QVERIFY2(boxText.startsWith(says), qPrintable(boxText));
    QVERIFY2(boxText.endsWith("\n\nFile: " + QDir::toNativeSeparators(path)), qPrintable(boxText));
    QCOMPARE(Snapshot({h.DataDir(), scope.WorkDir()}), files);
  }

  // Each bank a run or a test reads, with a key that is not a number in
  // row 7: the box gives the reader's own words, which name the file, the
  // row and the field, and the learner, back at the idle menu, goes on to
  // a run of a bank that opens.
  void aRefusedBankIsNamedWithItsRowAndField_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("ask");
    QTest::addColumn<int>("then");
    QTest::newRow("grammar") << 0 << int(Ask::Grammar) << int(Ask::Antonyms);
    QTest::newRow("antonyms") << 2 << int(Ask::Antonyms) << int(Ask::Grammar);
    QTest::newRow("synonyms") << 3 << int(Ask::Synonyms) << int(Ask::Antonyms);
    // A test reads its three banks before its first section: the last
    // section's bank refuses the whole test, with nothing taken.
    QTest::newRow("T.O.E.F.L. test, its synonyms") << 3 << int(Ask::Toefl) << int(Ask::Grammar);
    QTest::newRow("T.O.E.I.C. test, its antonyms") << 2 << int(Ask::Toeic) << int(Ask::Synonyms);
    QTest::newRow("T.O.E.I.C. test, its grammar") << 0 << int(Ask::Toeic) << int(Ask::Synonyms);
  }
  void aRefusedBankIsNamedWithItsRowAndField() {
    QFETCH(int, bank);
    QFETCH(int, ask);
    QFETCH(int, then);
    const Bank& which = kBanks[bank];
    lqtest::Harness h;
    QVERIFY(Damage(h, which, "a key that is not a number"));
    const QString reader = ReaderSays(which.file);
    QVERIFY2(reader.startsWith(QString("%1 cannot be used: row %2 (record %3), field %4: ")
                                   .arg(which.file)
                                   .arg(kDamagedRecord + 2)
                                   .arg(kDamagedRecord + 1)
                                   .arg(which.keyField)),
             qPrintable(reader));
    const QString boxText = refusedFromTheMenu(h, Ask(ask));
    QCOMPARE(boxText, reader);

    // The menu, idle, takes a run of a bank that opens to its screen.
    TBeginMenu* menu = FormsOf<TBeginMenu>().front();
    h.ExpectModal("TimeForm");
    h.ExpectModal("Information");
    QVERIFY(AskFor(menu, Ask(then)));
    LQ_MODALS_AS_EXPECTED(h);
    ProcessPostedEvents();
    const auto grammars = FormsOf<TGrammarSect>();
    const auto vocabs = FormsOf<TVocab>();
    QCOMPARE(grammars.size() + vocabs.size(), size_t(1));
    Form* screen = grammars.empty() ? static_cast<Form*>(vocabs.front()) : grammars.front();
    QVERIFY(screen->isVisible());
    QCOMPARE(bool(qobject_cast<TGrammarSect*>(screen)), Ask(then) == Ask::Grammar);
    QVERIFY(!screen->findChild<QLabel*>("Label1")->text().startsWith("Label"));
    QVERIFY(h.unexpectedModals.isEmpty());
  }

  // The box at the size of this run's screen (the suite runs again at 1280
  // x 800 and 1920 x 1080): the screens' message font, scaled as the
  // screens are, and every word and the OK button whole and on the screen,
  // a folder's long name too. Its picture goes to screenshots/.
  void theRefusalAtTheScreensSize_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("folder"); // a teacher's bank folder, made for the test
    QTest::addColumn<QString>("damage");
    QTest::newRow("grammar") << 0 << "" << "a key that is not a number";
    QTest::newRow("antonyms in a folder of a long name") << 2 << "LexiquantQuestionBanksSpringTermUpperIntermediate"
                                                         << "a key that is not a number";
    QTest::newRow("grammar, three faults and more") << 0 << "" << "keys right-aligned as text";
  }
  void theRefusalAtTheScreensSize() {
    QFETCH(int, bank);
    QFETCH(QString, folder);
    QFETCH(QString, damage);
    lqtest::Harness h;
    auto back = qScopeGuard([] { SetBankFolder(QString()); });
    QString dir;
    if (!folder.isEmpty()) {
      QVERIFY(QDir(scope.WorkDir()).mkdir(folder));
      dir = QDir(scope.WorkDir()).filePath(folder);
      SetBankFolder(dir);
    }
    QVERIFY(Damage(h, kBanks[bank], damage, dir));
    const QString reader = ReaderSays(kBanks[bank].file);
    TBeginMenu* menu = lqtest::ReachMenu(h);
    QVERIFY(menu);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const double scale = std::min(screen.width() / 640.0, screen.height() / 480.0);
    const int px = int(std::lround(15 * scale));
    QStringList wrong;
    bool shot = false;
    h.ExpectModal("QMessageBox", [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ProcessPostedEvents();
      shot = lqtest::Screenshot(box, QString("refusal_%1%2_%3x%4")
                                         .arg(QString(kBanks[bank].file).section('.', 0, 0))
                                         .arg(damage.startsWith("keys") ? "_faults" : "")
                                         .arg(screen.width())
                                         .arg(screen.height()));
      // A long word may break anywhere; the words are the reader's.
      if (QString(box->text()).remove(QChar(0x200B)) != reader)
        wrong << "the box says " + box->text();
      auto* text = box->findChild<QLabel*>("qt_msgbox_label");
      if (!text) {
        wrong << "no text";
      } else {
        if (text->font().pixelSize() != px)
          wrong << QString("text of %1 px, not %2").arg(text->font().pixelSize()).arg(px);
        // Laid out as the label wraps it: every line within its width, and
        // all the lines within its height.
        QTextLayout layout(text->text(), text->font());
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
          line.setLineWidth(text->contentsRect().width());
          height += line.height();
          if (line.naturalTextWidth() > text->contentsRect().width() + 0.5)
            wrong << "\"" + text->text().mid(line.textStart(), line.textLength()) + "\" is wider than the text";
        }
        layout.endLayout();
        if (height > text->contentsRect().height() + 0.5)
          wrong << QString("the text needs %1 px, it has %2").arg(height).arg(text->contentsRect().height());
      }
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      if (!ok || ok->font().pixelSize() != px || ok->sizeHint().width() > ok->width() ||
          ok->sizeHint().height() > ok->height())
        wrong << "the OK button is not whole in the font";
      if (!screen.contains(box->frameGeometry()))
        wrong << QString("the box (%1 x %2) leaves the screen").arg(box->width()).arg(box->height());
      for (QWidget* c : box->findChildren<QWidget*>())
        if (c->isVisible() && !box->rect().contains(QRect(c->mapTo(box, QPoint(0, 0)), c->size())))
          wrong << c->objectName() + " lies outside the box";
      lqtest::Dismiss(w);
    });
    QVERIFY(AskFor(menu, bank == 0 ? Ask::Grammar : Ask::Antonyms));
    LQ_MODALS_AS_EXPECTED(h);
    QVERIFY(shot);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
  }

  // What a bank's name may stand for that is no file: a FIFO would block
  // the reading for ever, a device would never end.
  // Found by its listing in another case than the program asks for, and
  // refused by name: never opened, never blocking, and no copy elsewhere
  // taken in its place without a word.
  void aBankThatIsNoFileIsRefusedByName_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("says");
    QTest::newRow("TESTFILE a FIFO") << 0 << "fifo" << "it is not a regular file but a FIFO (named pipe)";
    QTest::newRow("TESTFILE a folder") << 0 << "folder" << "Table TESTFILE.dbf not found";
    QTest::newRow("TESTFILE a link to a device") << 0 << "device" << "it is not a regular file but a character device";
    QTest::newRow("Ant.dbf a FIFO") << 2 << "fifo" << "it is not a regular file but a FIFO (named pipe)";
    QTest::newRow("Syn.dbf a link to a device") << 3 << "device" << "it is not a regular file but a character device";
  }
  void aBankThatIsNoFileIsRefusedByName() {
    QFETCH(int, bank);
    QFETCH(QString, what);
    QFETCH(QString, says);
    const Bank& which = kBanks[bank];
    lqtest::Harness h;
    const QString dir = h.DataDir();
    const QString path = QDir(dir).filePath(QString(which.file).toLower());
    QFile::remove(QDir(dir).filePath(which.file));
    std::unique_ptr<lqtest::FifoGuard> fifo;
    if (what == "fifo") {
      fifo = std::make_unique<lqtest::FifoGuard>(path);
      QVERIFY(fifo->made());
    } else if (what == "folder") {
      QVERIFY(QDir(dir).mkdir(QFileInfo(path).fileName()));
    } else {
      QVERIFY(QFile::link("/dev/zero", path));
    }
    const Ask ask = bank == 0 ? Ask::Grammar : QString(which.file) == "Ant.dbf" ? Ask::Antonyms : Ask::Synonyms;
    const QString boxText = refusedFromTheMenu(h, ask);
    QVERIFY2(boxText.contains(says), qPrintable(boxText));
    if (fifo)
      QVERIFY(!fifo->readerOpened());
  }

  // ogr2ogr cannot write a logical field: its CORRECT column is text. Such a
  // bank used to open, take the learner's answers and fail only at
  // "Finished". It is refused before the first question, before any screen
  // of the run, and the learner is back at a menu that works.
  void aTextCorrectColumnIsRefusedBeforeTheFirstQuestion() {
    lqtest::Harness h;
    const QString bank = QDir(h.DataDir()).filePath("TESTFILE.dbf");
    QFile::remove(bank);
    QVERIFY(QFile::copy(QString(qgetenv("LEXIQUANT_TEST_DATA")) + "/../tools/writers/ogr-grammar.dbf", bank));
    const QString boxText = refusedFromTheMenu(h, Ask::Grammar);
    QVERIFY2(boxText.startsWith("TESTFILE.dbf cannot be used: field CORRECT is a character field of 80 characters; "
                                "it must be a logical (Boolean) field"),
             qPrintable(boxText));
    QVERIFY2(boxText.endsWith("\n\nFile: " + QDir::toNativeSeparators(bank)), qPrintable(boxText));
    const auto menus = FormsOf<TBeginMenu>();
    QCOMPARE(menus.size(), size_t(1));
    LQ_CLICK(menus.front()->VocabButton);
    QVERIFY(menus.front()->Panel3->isVisible());
    QVERIFY2(h.unexpectedModals.isEmpty(), qPrintable(h.unexpectedModals.join(',')));
  }
};

QTEST_MAIN(TestBrokenBanks)
#include "tst_brokenbanks.moc"

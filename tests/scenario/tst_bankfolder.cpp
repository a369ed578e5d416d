// A teacher's bank folder, chosen from the menu as a learner does: Options…,
// Question banks…, the folder; the menu then says which bank is in use, a
// whole run comes from it and the journal names it; Shipped banks goes back.
#include "grammar/Gramdata.h"
#include "grammar/Helpform.h"
#include "menu/Begmenu.h"
#include "menu/Inval.h"
#include "menu/Options.h"
#include "platform/Random.h"
#include "services/BankChoice.h"
#include "services/BankFolder.h"
#include "services/UserSettings.h"
#include "support/BankWriters.h"
#include "support/Fifo.h"
#include "support/Runs.h"
#include "support/Spreadsheet.h"

#include "vocabulary/Vocform.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileDialog>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace lq;

namespace {

QString Quoted(const QString& field) {
  if (!field.contains(',') && !field.contains('"'))
    return field;
  return '"' + QString(field).replace("\"", "\"\"") + '"';
}

// A teacher's bank made as a teacher makes one: the shipped sentences with
// every question marked "[T] ", built with lexiquant-bank from CSV, beside
// the shipped TYPE. `sentences` gets the questions' texts.
bool MakeTeachersBank(const QString& dir, const QString& shipped, QSet<QString>* sentences) {
  QFile source(QStringLiteral(LEXIQUANT_BANK_SOURCES) + "/testfile.csv");
  if (!source.open(QIODevice::ReadOnly))
    return false;
  const QList<QStringList> rows = lqtest::ParseCsv(source.readAll());
  if (rows.size() < 2 || rows[0].value(0) != "NUMBER_SET" || rows[0].value(1) != "SENTENCE")
    return false;
  QStringList lines{rows[0].join(',')};
  for (int i = 1; i < rows.size(); ++i) {
    QStringList r = rows[i];
    if (r.size() < 2)
      continue;
    bool number = false;
    const int key = r[0].toInt(&number);
    if (number && key < 640 && r[1].size() + 4 <= 254) {
      r[1] = "[T] " + r[1];
      sentences->insert(r[1]);
    }
    QStringList quoted;
    for (const QString& f : r)
      quoted << Quoted(f);
    lines << quoted.join(',');
  }
  const QString csv = QDir(dir).filePath("testfile.csv");
  QFile out(csv);
  if (!out.open(QIODevice::WriteOnly) || out.write((lines.join("\r\n") + "\r\n").toUtf8()) < 0)
    return false;
  out.close();
  QProcess tool;
  tool.start(LEXIQUANT_BANK_TOOL, {"build", "grammar", csv, QDir(dir).filePath("TESTFILE.dbf")});
  if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
    qWarning("%s", tool.readAllStandardError().constData());
    return false;
  }
  return QFile::copy(QDir(shipped).filePath("TYPE.dbf"), QDir(dir).filePath("TYPE.dbf"));
}

// The teacher's bank of tests/tools/writers as its CSV sources give it.
struct Sources {
  QMap<QString, bool> questions;        // sentence: correct; the records no LINK names
  QMap<QString, QString> keys;          // a question or a word: its key
  QMap<QString, QString> corrections;   // an incorrect question: its correction
  QMap<QString, QString> types;         // an incorrect question: its error type
  QMap<QString, QString> explanations;  // error type: its EXPLAIN
  QMap<QString, QString> antonyms;      // word: its antonym
};

QList<QStringList> CsvRows(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? lqtest::ParseCsv(f.readAll()).mid(1) : QList<QStringList>();
}

Sources ReadSources(const QString& dir) {
  Sources s;
  QMap<QString, QStringList> byKey; // NUMBER_SET, SENTENCE, CORRECT, ERROR_TYPE, LINK
  QSet<QString> linked;
  for (const QStringList& r : CsvRows(dir + "/teacher-grammar.csv")) {
    byKey[r.value(0)] = r;
    if (!r.value(4).isEmpty())
      linked.insert(r.value(4));
  }
  for (const QStringList& r : std::as_const(byKey)) {
    if (linked.contains(r.value(0)))
      continue;
    s.questions[r.value(1)] = r.value(2) == "True";
    s.keys[r.value(1)] = r.value(0);
    if (r.value(2) != "True") {
      s.corrections[r.value(1)] = byKey.value(r.value(4)).value(1);
      s.types[r.value(1)] = r.value(3);
    }
  }
  for (const QStringList& r : CsvRows(dir + "/teacher-types.csv"))
    s.explanations[r.value(0)] = r.value(1);
  for (const QStringList& r : CsvRows(dir + "/teacher-antonyms.csv")) {
    s.antonyms[r.value(1)] = r.value(2);
    s.keys[r.value(1)] = r.value(0);
  }
  return s;
}

// Every bank file in `dir` with its digest; a FIFO is never opened.
QMap<QString, QString> Snapshot(const QString& dir) {
  QMap<QString, QString> out;
  QDirIterator it(dir, {"*.dbf", "*.dbt", "*.cpg"}, QDir::Files | QDir::System | QDir::Hidden);
  while (it.hasNext()) {
    const QFileInfo f(it.next());
    out[f.filePath()] = f.isFile() && !f.isSymLink() ? lqtest::Sha256Of(f.filePath()) : QString("not a file");
  }
  return out;
}

QMap<QString, QString> Snapshots(const QStringList& dirs) {
  QMap<QString, QString> out;
  for (const QString& d : dirs)
    out.insert(Snapshot(d));
  return out;
}

bool CopyBank(const QString& from, const QString& to, const QStringList& names) {
  if (!QDir().mkpath(to))
    return false;
  for (const QString& n : names)
    if (!QFile::copy(QDir(from).filePath(n), QDir(to).filePath(n)))
      return false;
  return true;
}

} // namespace

class TestBankFolder : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};
  QTemporaryDir banks;
  QString teacher; // the teacher's folder
  QSet<QString> teachersSentences;
  QString evening;  // the same teacher's bank of 15 sentences and 12 pairs, made in LibreOffice
  QString writerFault; // why it could not be made
  Sources source;

  // Options… from the menu, Question banks… by Tab and Space, the folder
  // typed into the dialog with Return, OK by Tab and Return.
  bool ChooseByKeys(TBeginMenu* menu, const QString& dir) {
    return InOptions(menu, [&](TOptions* o) {
      h->ExpectModal("BankFolderDialog", [dir](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        edit->setFocus();
        // Pasted, as a path copied from a file manager: typed key by key,
        // the dialog's completion turns it into a list of the names it meets.
        QGuiApplication::clipboard()->setText(dir);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
      });
      while (o->focusWidget() != o->BanksButton && o->focusWidget() != o->BitBtn1)
        lqtest::Key(o, Qt::Key_Tab);
      if (o->focusWidget() == o->BitBtn1)
        lqtest::Key(o, Qt::Key_Tab);
      QCOMPARE(o->focusWidget(), static_cast<QWidget*>(o->BanksButton));
      lqtest::Key(o, Qt::Key_Space);
      QCOMPARE(o->BanksLine->text(), "In use: " + QFileInfo(dir).fileName());
      lqtest::Key(o, Qt::Key_Tab);
      lqtest::Key(o, Qt::Key_Tab);
      QCOMPARE(o->focusWidget(), static_cast<QWidget*>(o->BitBtn1));
      lqtest::Key(o, Qt::Key_Return);
    });
  }
  TBeginMenu* OnlyMenu() {
    const auto menus = lqtest::FormsOf<TBeginMenu>();
    return menus.size() == 1 ? menus.front() : nullptr;
  }

  // Options from the menu, `inside` run in its modal loop; then the menu again.
  bool InOptions(TBeginMenu* menu, const std::function<void(TOptions*)>& inside) {
    bool ran = false;
    h->ExpectModal("OptionsForm", [&](QWidget* w) {
      auto* o = qobject_cast<TOptions*>(w);
      QVERIFY(o);
      inside(o);
      ran = true;
      if (o->isVisible())
        lqtest::Key(o, Qt::Key_Escape); // Escape closes it
    });
    if (!lqtest::Click(menu->OptionsButton))
      return false;
    return ran && h->ModalFailures().isEmpty() && lqtest::FormsOf<TOptions>().empty();
  }
  // In the folder dialog, the folder chosen (empty: Cancel).
  void ExpectFolderDialog(const QString& dir) {
    h->ExpectModal("BankFolderDialog", [dir](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      QVERIFY(d);
      QCOMPARE(d->fileMode(), QFileDialog::Directory);
      if (dir.isEmpty()) {
        QMetaObject::invokeMethod(d, "reject");
        return;
      }
      d->setDirectory(QFileInfo(dir).path());
      d->selectFile(QFileInfo(dir).fileName());
      QMetaObject::invokeMethod(d, "accept");
    });
  }

private slots:
  void initTestCase() {
    QAccessible::setActive(true);
    teacher = banks.filePath("Mrs Rao's class");
    QVERIFY(QDir().mkpath(teacher));
    QVERIFY(MakeTeachersBank(teacher, LEXIQUANT_SHIPPED, &teachersSentences));
    QVERIFY(teachersSentences.size() > 600);
    evening = banks.filePath("Evening class");
    QVERIFY(QDir().mkpath(evening));
    const QString writers = QString::fromLocal8Bit(qgetenv("LEXIQUANT_TEST_DATA")) + "/../tools/writers";
    source = ReadSources(writers);
    QCOMPARE(source.questions.size(), 15);
    QCOMPARE(source.antonyms.size(), 12);
    writerFault = lqtest::WriterMissing("lo-utf8");
    if (writerFault.isEmpty())
      QVERIFY2((writerFault = lqtest::WriteBank("lo-utf8", writers, "teacher", evening)).isEmpty(),
               qPrintable(writerFault));
  }
  void init() { scope.Init(); }
  void cleanup() { scope.Cleanup(); }

  // The dialog by clicks and keys: what is in use, the folder chosen, Tab
  // through its entries, Escape and Return close it.
  void optionsByClicksAndKeys() {
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    QCOMPARE(menu->BankLine->text(), QString("Questions: shipped banks"));
    QVERIFY(menu->OptionsButton->isVisible());
    QVERIFY(InOptions(menu, [&](TOptions* o) {
      QCOMPARE(o->windowTitle(), QString("Options"));
      QCOMPARE(o->BanksLine->text(), QString("In use: shipped banks"));
      QVERIFY(!o->ShippedButton->isEnabled()); // already in use
      QCOMPARE(o->focusWidget(), static_cast<QWidget*>(o->BitBtn1));
      ExpectFolderDialog(teacher);
      LQ_CLICK(o->BanksButton);
      QCOMPARE(o->BanksLine->text(), QString("In use: Mrs Rao's class"));
      QCOMPARE(o->BanksLine->toolTip(), teacher);
      QVERIFY(o->ShippedButton->isEnabled());
      QCOMPARE(o->focusWidget(), static_cast<QWidget*>(o->BanksButton));
      lqtest::Key(o, Qt::Key_Tab);
      QCOMPARE(o->focusWidget(), static_cast<QWidget*>(o->ShippedButton));
      lqtest::Key(o, Qt::Key_Tab);
      QCOMPARE(o->focusWidget(), static_cast<QWidget*>(o->BitBtn1));
      lqtest::Key(o, Qt::Key_Return); // OK
      QVERIFY(!o->isVisible());
    }));
    QVERIFY(h->boxTexts.isEmpty());
    QCOMPARE(BankFolder(), teacher);
    QCOMPARE(menu->BankLine->text(), QString("Questions: Mrs Rao's class"));
    QCOMPARE(menu->OptionsButton->accessibleDescription(), QString("Questions: Mrs Rao's class"));
    QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(menu->OptionsButton));
    QCOMPARE(ReadSetting(kBankSetting), teacher); // kept for the next start

    // Cancel in the folder dialog changes nothing; Shipped banks goes back.
    QVERIFY(InOptions(menu, [&](TOptions* o) {
      ExpectFolderDialog(QString());
      LQ_CLICK(o->BanksButton);
      QCOMPARE(BankFolder(), teacher);
      QCOMPARE(o->focusWidget(), static_cast<QWidget*>(o->BanksButton)); // the keys go on after Cancel
      LQ_CLICK(o->ShippedButton);
      QCOMPARE(o->BanksLine->text(), QString("In use: shipped banks"));
      QVERIFY(!o->ShippedButton->isEnabled());
    }));
    QVERIFY(ShippedBanksInUse());
    QCOMPARE(menu->BankLine->text(), QString("Questions: shipped banks"));
    QCOMPARE(ReadSetting(kBankSetting), QString());
  }

  // With the shipped set in use and no Documents folder in the home, the
  // dialog opens on a folder that is there, in the program's own text size.
  void theFolderDialogOpensOnAFolderThatIsThere() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir(documents).removeRecursively();
    auto restore = qScopeGuard([&] { QDir().mkpath(documents); });
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(InOptions(menu, [&](TOptions* o) {
      h->ExpectModal("BankFolderDialog", [o](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        QVERIFY(d);
        // What Choose would take at once: a folder that is there.
        QVERIFY(!d->selectedFiles().isEmpty());
        QVERIFY2(QFileInfo(d->selectedFiles().constFirst()).isDir(), qPrintable(d->selectedFiles().constFirst()));
        QCOMPARE(d->font(), o->font());
        QMetaObject::invokeMethod(d, "reject");
      });
      LQ_CLICK(o->BanksButton);
    }));
  }

  // A folder that holds no bank: said, and nothing changes.
  void aFolderThatCannotServe_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no tables") << "empty";
    QTest::newRow("the bank one folder down") << "above";
  }
  void aFolderThatCannotServe() {
    QFETCH(QString, kind);
    const QString dir = banks.filePath(kind);
    QVERIFY(QDir().mkpath(dir));
    if (kind == "above") {
      QVERIFY(QDir().mkpath(dir + "/bank"));
      QVERIFY(QFile::copy(QDir(teacher).filePath("TYPE.dbf"), dir + "/bank/TYPE.dbf"));
    }
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(InOptions(menu, [&](TOptions* o) {
      h->ExpectModal("BankFolderDialog", [&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        d->setDirectory(banks.path());
        d->selectFile(kind);
        QMetaObject::invokeMethod(d, "accept");
      });
      h->ExpectModal("QMessageBox");
      LQ_CLICK(o->BanksButton);
      QCOMPARE(o->BanksLine->text(), QString("In use: shipped banks"));
    }));
    QCOMPARE(h->boxTexts.size(), 1);
    QVERIFY2(h->boxTexts[0].contains(dir) && h->boxTexts[0].contains("The banks in use are unchanged"),
             qPrintable(h->boxTexts[0]));
    QVERIFY(ShippedBanksInUse());
    QVERIFY(!QFile::exists(SettingsPath())); // nothing kept
  }

  // A folder asked for at the start that cannot serve: the first menu says
  // so once, and shows the shipped set.
  void aBadStartFolderIsSaidOnce() {
    StartWithBanks(banks.filePath("nowhere"));
    h->ExpectModal("QMessageBox");
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(h->boxTexts.size(), 1);
    QVERIFY2(h->boxTexts[0].contains("--banks") && h->boxTexts[0].contains("does not exist"),
             qPrintable(h->boxTexts[0]));
    QCOMPARE(menu->BankLine->text(), QString("Questions: shipped banks"));
    // The next menu says nothing more.
    auto* g = qobject_cast<TGrammarSect*>(lqtest::LaunchFromMenu(*h, menu, lqtest::Section::Grammar, 1, 10));
    QVERIFY(g);
    h->ExpectModal("AllAnsform");
    LQ_CLICK(g->SpeedButton1);
    LQ_MODALS_AS_EXPECTED(*h);
    LQ_CLICK(g->Button1);
    LQ_CLICK(g->Button2); // Main Menu
    QCOMPARE(lqtest::FormsOf<TBeginMenu>().size(), size_t(1));
    QCOMPARE(h->boxTexts.size(), 1);
  }

  // The whole way: the teacher's folder chosen from the menu, a run on it
  // with clicks, its journal row naming that folder; then the shipped banks
  // again from the next menu, and a run on them.
  void aRunOnATeachersBankAndBack() {
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(InOptions(menu, [&](TOptions* o) {
      ExpectFolderDialog(teacher);
      LQ_CLICK(o->BanksButton);
      LQ_CLICK(o->BitBtn1);
    }));
    QCOMPARE(menu->BankLine->text(), QString("Questions: Mrs Rao's class"));
    for (bool teachers : {true, false}) {
      auto* g = qobject_cast<TGrammarSect*>(lqtest::LaunchFromMenu(*h, menu, lqtest::Section::Grammar, 3, 10));
      QVERIFY(g);
      QStringList shown;
      for (int i = 0; i < 3; ++i) {
        shown << g->Label1->text();
        if (i == 2)
          h->ExpectModal("AllAnsform");
        LQ_CLICK(i == 1 ? g->SpeedButton2 : g->SpeedButton1);
      }
      LQ_MODALS_AS_EXPECTED(*h);
      LQ_CLICK(g->Button1); // Finished
      for (const QString& s : shown)
        QVERIFY2(teachersSentences.contains(s) == teachers, qPrintable(s));
      QCOMPARE(h->journal.runs.size(), size_t(teachers ? 1 : 2));
      const JournalRun& r = h->journal.runs.back();
      QCOMPARE(r.bankFolder, teachers ? teacher : QString());
      QCOMPARE(r.bankFile, QString("TESTFILE.dbf"));
      QCOMPARE(r.bankSha256, lqtest::Sha256Of(QDir(teachers ? teacher : h->DataDir()).filePath("TESTFILE.dbf")));
      for (int i = 0; i < 3; ++i)
        QCOMPARE(r.answers[size_t(i)].question, shown[i]);
      LQ_CLICK(g->Button2); // Main Menu
      const auto menus = lqtest::FormsOf<TBeginMenu>();
      QCOMPARE(menus.size(), size_t(1));
      menu = menus.front();
      QCOMPARE(menu->BankLine->text(), teachers ? QString("Questions: Mrs Rao's class") : QString("Questions: shipped banks"));
      if (teachers)
        QVERIFY(InOptions(menu, [&](TOptions* o) { LQ_CLICK(o->ShippedButton); }));
    }
  }

  // A teacher's 15 sentences and 12 pairs, saved by LibreOffice from CSV
  // (an explanation as a memo), chosen from the menu by keys: a count above
  // the bank's size refused with the menu's words, a run of the whole bank
  // scored against the source, its review, the journal naming the folder;
  // then Shipped banks, and a run on them. No bank file changes.
  void aTeachersBankFromLibreOffice_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("has");
    QTest::addColumn<QStringList>("refused"); // the notice for one more
    QTest::newRow("15 sentences") << int(lqtest::Section::Grammar) << 15
                                  << QStringList{"This bank has 15 sentences;", "choose 15 or fewer."};
    QTest::newRow("12 antonyms") << int(lqtest::Section::Antonyms) << 12
                                 << QStringList{"This list has 12 antonyms;", "choose 12 or fewer."};
  }
  void aTeachersBankFromLibreOffice() {
    QFETCH(int, section);
    QFETCH(int, has);
    QFETCH(QStringList, refused);
    if (!writerFault.isEmpty())
      QSKIP(qPrintable(writerFault));
    const bool grammar = lqtest::Section(section) == lqtest::Section::Grammar;
    FixRandomSeed(5); // the draws the same each time (the scope sets them free after)
    const auto files = Snapshots({evening, h->DataDir()});
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    QVERIFY(ChooseByKeys(menu, evening));
    QCOMPARE(BankFolder(), evening);
    QCOMPARE(menu->BankLine->text(), QString("Questions: Evening class"));

    QCOMPARE(lqtest::EnterCount(*h, menu, lqtest::Section(section), has + 1), refused);
    QVERIFY(menu->Panel1->isVisible() && !menu->Panel2->isVisible() && menu->Edit2->text().isEmpty());
    Form* screen = lqtest::LaunchAfterCount(*h, menu, has);
    QVERIFY(screen);
    // Every question of the bank once; every fifth (grammar) or fourth
    // (antonyms) answered wrong on purpose.
    const auto wrongOnPurpose = [grammar](int p) { return p % (grammar ? 5 : 4) == 0; };
    const int wrong = has / (grammar ? 5 : 4);
    QStringList shown, given;
    h->ExpectModal("AllAnsform");
    if (grammar) {
      auto* g = qobject_cast<TGrammarSect*>(screen);
      QVERIFY(g);
      for (int p = 1; p <= has; ++p) {
        const QString s = g->Label1->text();
        QVERIFY2(source.questions.contains(s), qPrintable(s));
        shown << s;
        const bool sayCorrect = source.questions[s] != wrongOnPurpose(p);
        if (p % 2)
          LQ_CLICK(sayCorrect ? g->SpeedButton1 : g->SpeedButton2);
        else
          lqtest::Key(g, sayCorrect ? Qt::Key_C : Qt::Key_I);
      }
    } else {
      auto* v = qobject_cast<TVocab*>(screen);
      QVERIFY(v);
      Label* choices[] = {v->Label7, v->Label8, v->Label9, v->Label10, v->Label11};
      SpeedButton* buttons[] = {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
      const Qt::Key letters[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E};
      const QStringList answers = source.antonyms.values();
      for (int p = 1; p <= has; ++p) {
        const QString word = v->Label1->text();
        QVERIFY2(source.antonyms.contains(word), qPrintable(word));
        shown << word;
        QSet<QString> offered;
        int right = -1;
        for (int c = 0; c < 5; ++c) {
          QVERIFY2(answers.contains(choices[c]->text()), qPrintable(choices[c]->text()));
          offered.insert(choices[c]->text());
          if (choices[c]->text() == source.antonyms[word])
            right = c;
        }
        QCOMPARE(offered.size(), 5);
        QVERIFY(right >= 0);
        const int pick = wrongOnPurpose(p) ? (right + 1) % 5 : right;
        given << choices[pick]->text();
        if (p % 2)
          LQ_CLICK(buttons[pick]);
        else
          lqtest::Key(v, letters[pick]);
      }
    }
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(shown.size(), has);
    auto* g = qobject_cast<TGrammarSect*>(screen);
    auto* v = qobject_cast<TVocab*>(screen);
    LQ_CLICK(grammar ? static_cast<QWidget*>(g->Button1) : v->Button1); // Finished
    const auto edit = [&](int n) { return (grammar ? QList<QLineEdit*>{g->Edit5, g->Edit6, g->Edit7}
                                                  : QList<QLineEdit*>{v->Edit5, v->Edit6, v->Edit7})[n]->text().trimmed(); };
    QCOMPARE(edit(0), QString::number(has - wrong));
    QCOMPARE(edit(1), QString::number(wrong));

    QCOMPARE(h->journal.runs.size(), size_t(1));
    const JournalRun r = h->journal.runs.back();
    QCOMPARE(r.bankFolder, evening);
    QCOMPARE(r.bankFile, grammar ? QString("TESTFILE.dbf") : QString("Ant.dbf"));
    QCOMPARE(r.bankSha256, lqtest::Sha256Of(QDir(evening).filePath(r.bankFile)));
    QCOMPARE(r.correct, has - wrong);
    QCOMPARE(edit(2), QString::number(r.percent));
    QCOMPARE(r.answers.size(), size_t(has));
    for (int p = 1; p <= has; ++p) {
      const JournalAnswer& a = r.answers[size_t(p - 1)];
      const QString& q = shown[p - 1];
      QCOMPARE(a.question, q);
      QCOMPARE(a.bankKey, source.keys[q]); // the record shown is the record scored
      QCOMPARE(a.right, !wrongOnPurpose(p));
      if (grammar) {
        QCOMPARE(a.rightAnswer, source.questions[q] ? QString("Correct") : QString("Incorrect"));
        QCOMPARE(a.errorType, source.types.value(q));
      } else {
        QCOMPARE(a.rightAnswer, source.antonyms[q]);
        QCOMPARE(a.givenText, given[p - 1]);
      }
    }

    if (grammar) {
      // All Questions: each sentence with the source's correction, and the
      // explanation of each type from the teacher's TYPE, a memo where it
      // is longer than a field.
      LQ_CLICK(g->Button5);
      QSet<QString> explained;
      for (int p = 1; p <= has; ++p) {
        const QString& q = shown[p - 1];
        QCOMPARE(g->Label1->text(), q);
        QCOMPARE(g->Label17->isVisible(), !source.questions[q]);
        if (!source.questions[q]) {
          QCOMPARE(g->Label17->text(), source.corrections[q]);
          QCOMPARE(g->Label14->text(), source.types[q]);
          if (!explained.contains(source.types[q])) {
            h->ExpectModal("Help", [&](QWidget* w) {
              auto* help = qobject_cast<THelp*>(w);
              QVERIFY(help);
              QCOMPARE(help->Label1->text(), source.explanations[source.types[q]]);
              lqtest::Dismiss(w);
            });
            LQ_CLICK(g->Label14);
            LQ_MODALS_AS_EXPECTED(*h);
            explained.insert(source.types[q]);
          }
        }
        if (p < has)
          LQ_CLICK(g->SpinButton1Down);
      }
      QVERIFY(std::any_of(explained.begin(), explained.end(),
                          [&](const QString& t) { return source.explanations[t].toUtf8().size() > 254; }));
    } else {
      // The review: each error's word, its right answer and the answer given.
      LQ_CLICK(v->Button3);
      for (int e = 0, p = 1; p <= has; ++p) {
        if (!wrongOnPurpose(p))
          continue;
        QCOMPARE(v->Label20->text(), QString("%1 of %2").arg(++e).arg(wrong));
        QCOMPARE(v->Label7->text(), shown[p - 1]);
        QCOMPARE(v->Label9->text(), source.antonyms[shown[p - 1]]);
        QCOMPARE(v->Label10->text(), given[p - 1]);
        if (e < wrong)
          LQ_CLICK(v->SpinButton1Down);
      }
    }
    LQ_CLICK(grammar ? static_cast<QWidget*>(g->Button4) : v->Button4); // Main Menu
    menu = OnlyMenu();
    QVERIFY(menu);
    QCOMPARE(menu->BankLine->text(), QString("Questions: Evening class"));

    // Shipped banks, and a run on them.
    QVERIFY(InOptions(menu, [&](TOptions* o) {
      LQ_CLICK(o->ShippedButton);
      LQ_CLICK(o->BitBtn1);
    }));
    QCOMPARE(menu->BankLine->text(), QString("Questions: shipped banks"));
    screen = lqtest::LaunchFromMenu(*h, menu, lqtest::Section(section), 3, 10);
    QVERIFY(screen);
    h->ExpectModal("AllAnsform");
    for (int p = 0; p < 3; ++p) {
      if (grammar) {
        QVERIFY2(!source.questions.contains(qobject_cast<TGrammarSect*>(screen)->Label1->text()),
                 qPrintable(qobject_cast<TGrammarSect*>(screen)->Label1->text()));
        lqtest::Key(screen, Qt::Key_C);
      } else {
        lqtest::Key(screen, Qt::Key_A);
      }
    }
    LQ_MODALS_AS_EXPECTED(*h);
    LQ_CLICK(grammar ? static_cast<QWidget*>(qobject_cast<TGrammarSect*>(screen)->Button1)
                     : qobject_cast<TVocab*>(screen)->Button1);
    QCOMPARE(h->journal.runs.size(), size_t(2));
    QCOMPARE(h->journal.runs.back().bankFolder, QString());
    QCOMPARE(h->journal.runs.back().bankSha256, lqtest::Sha256Of(QDir(h->DataDir()).filePath(r.bankFile)));
    QVERIFY(h->boxTexts.isEmpty());
    QCOMPARE(Snapshots({evening, h->DataDir()}), files);
  }

  // A folder that holds part of a bank, or is gone, or a FIFO where
  // TESTFILE goes: what is missing is refused by name or comes from the
  // shipped set, as the bank folder's rule says, never mixed; nothing hangs
  // and no bank file changes.
  void aFolderOfPartOfABank_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("grammar"); // "folder", "shipped", or the refusal's words
    QTest::addColumn<QString>("antonyms");
    QTest::newRow("only TYPE.dbf") << "type" << "Table TESTFILE.dbf not found in" << "shipped";
    QTest::newRow("only Ant.dbf") << "ant" << "shipped" << "folder";
    QTest::newRow("a link to a folder") << "link" << "folder" << "folder";
    QTest::newRow("removed after it was chosen") << "removed" << "Table TESTFILE.dbf not found in"
                                                 << "Table Ant.dbf not found in";
    QTest::newRow("TESTFILE a FIFO") << "fifo" << "it is not a regular file but a FIFO (named pipe)" << "folder";
  }
  void aFolderOfPartOfABank() {
    QFETCH(QString, what);
    QFETCH(QString, grammar);
    QFETCH(QString, antonyms);
    if (!writerFault.isEmpty())
      QSKIP(qPrintable(writerFault));
    const QString real = banks.filePath("part " + what);
    const QString dir = what == "link" ? banks.filePath("link to part") : real;
    const QStringList tables = what == "type" ? QStringList{"TYPE.dbf"}
                               : what == "ant" ? QStringList{"Ant.dbf"}
                               : what == "fifo" ? QStringList{"TYPE.dbf", "Ant.dbf"}
                                                : QStringList{"TESTFILE.dbf", "TYPE.dbf", "Type.dbt", "Ant.dbf"};
    QVERIFY(CopyBank(evening, real, tables));
    if (what == "link")
      QVERIFY(QFile::link(real, dir));
    std::unique_ptr<lqtest::FifoGuard> fifo;
    if (what == "fifo") {
      fifo = std::make_unique<lqtest::FifoGuard>(QDir(dir).filePath("TESTFILE.dbf"));
      QVERIFY(fifo->made());
    }
    const auto shipped = Snapshot(h->DataDir()), teachers = Snapshot(real);
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    QVERIFY(ChooseByKeys(menu, dir));
    QCOMPARE(menu->BankLine->text(), "Questions: " + QFileInfo(dir).fileName());
    if (what == "removed")
      QVERIFY(QDir(real).removeRecursively());

    for (const auto& [section, expected] : {std::pair{lqtest::Section::Grammar, grammar},
                                            std::pair{lqtest::Section::Antonyms, antonyms}}) {
      const int boxes = int(h->boxTexts.size());
      const bool refused = expected != "folder" && expected != "shipped";
      Form* screen = nullptr;
      if (refused) {
        QVERIFY(lqtest::EnterCount(*h, menu, section, 1).isEmpty()); // the size is not known: refused at the launch
        h->ExpectModal("QMessageBox");
        LQ_CLICK(menu->RadioButton1);
        LQ_MODALS_AS_EXPECTED(*h);
        QCOMPARE(int(h->boxTexts.size()), boxes + 1);
        const QString box = h->boxTexts.back();
        QVERIFY2(box.contains(expected) && box.contains(QDir::toNativeSeparators(dir)) &&
                     !box.contains(h->DataDir()),
                 qPrintable(box));
        ProcessPostedEvents();
        QVERIFY(lqtest::FormsOf<TGrammarSect>().empty() && lqtest::FormsOf<TVocab>().empty());
        menu = OnlyMenu();
        QVERIFY(menu);
        continue;
      }
      screen = lqtest::LaunchFromMenu(*h, menu, section, 1, 10);
      QVERIFY(screen);
      h->ExpectModal("AllAnsform");
      lqtest::Key(screen, section == lqtest::Section::Grammar ? Qt::Key_C : Qt::Key_A);
      LQ_MODALS_AS_EXPECTED(*h);
      auto* g = qobject_cast<TGrammarSect*>(screen);
      LQ_CLICK(g ? static_cast<QWidget*>(g->Button1) : qobject_cast<TVocab*>(screen)->Button1);
      const JournalRun& r = h->journal.runs.back();
      QCOMPARE(r.bankFolder, expected == "folder" ? dir : QString());
      QCOMPARE(r.bankSha256, lqtest::Sha256Of(QDir(expected == "folder" ? dir : h->DataDir()).filePath(r.bankFile)));
      LQ_CLICK(g ? static_cast<QWidget*>(g->Button2) : qobject_cast<TVocab*>(screen)->Button2); // Main Menu
      menu = OnlyMenu();
      QVERIFY(menu);
      QCOMPARE(menu->BankLine->text(), "Questions: " + QFileInfo(dir).fileName());
    }
    if (fifo)
      QVERIFY(!fifo->readerOpened());
    fifo.reset();
    QCOMPARE(Snapshot(h->DataDir()), shipped);
    if (what != "removed")
      QCOMPARE(Snapshot(real), teachers);
  }

  // The bank's line at the screen sizes learners have: nothing cut off; a
  // long name elided in the middle, the whole path in its tooltip and its
  // description. Rendered to look at.
  void theBankLineAtEachSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("screen");
    for (const char* name : {"", "Mrs Rao's class",
                             "Grammar bank for the evening class of the second term, revised after the mock test"})
      for (const QSize screen : {QSize(1280, 800), QSize(1920, 1080)})
        QTest::addRow("%s %dx%d", *name ? name : "shipped", screen.width(), screen.height())
            << QString(name) << screen;
  }
  void theBankLineAtEachSize() {
    QFETCH(QString, name);
    QFETCH(QSize, screen);
    if (!name.isEmpty()) {
      const QString dir = banks.filePath(name);
      QVERIFY(QDir().mkpath(dir));
      if (!QFile::exists(QDir(dir).filePath("TYPE.dbf")))
        QVERIFY(QFile::copy(QDir(teacher).filePath("TYPE.dbf"), QDir(dir).filePath("TYPE.dbf")));
      SetBankFolder(dir);
    }
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    menu->resize(screen);
    ProcessPostedEvents();
    const QString tag = QString("%1_%2x%3").arg(name.isEmpty() ? "shipped" : name.size() > 20 ? "long" : "short")
                            .arg(screen.width()).arg(screen.height());
    QVERIFY(lqtest::Screenshot(menu, "menu_bank_" + tag));
    for (QLabel* l : {static_cast<QLabel*>(menu->BankLine)}) {
      const QFontMetrics m(l->font());
      QVERIFY2(m.horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
      QVERIFY(l->geometry().bottom() < menu->OptionsButton->geometry().top());
    }
    for (QPushButton* b : {static_cast<QPushButton*>(menu->OptionsButton), static_cast<QPushButton*>(menu->ProgressButton)})
      QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) < b->width(), qPrintable(b->text()));
    QVERIFY(menu->OptionsButton->geometry().right() < menu->ProgressButton->geometry().left());
    const QString shown = name.isEmpty() ? "shipped banks" : name;
    const bool elided = name.size() > 40;
    QCOMPARE(menu->BankLine->text().contains(QChar(0x2026)), elided);
    if (!elided)
      QCOMPARE(menu->BankLine->text(), "Questions: " + shown);
    QCOMPARE(menu->BankLine->accessibleName(), "Questions: " + shown);
    const QString path = name.isEmpty() ? h->DataDir() : banks.filePath(name);
    QCOMPARE(menu->BankLine->toolTip(), path);
    QCOMPARE(menu->BankLine->accessibleDescription(), path);

    // The dialog at the size it takes on that screen.
    QVERIFY(InOptions(menu, [&](TOptions* o) {
      const double s = std::min(screen.width() / 640.0, screen.height() / 480.0);
      o->setFixedSize(QSize(int(o->DesignSize().width() * s), int(o->DesignSize().height() * s)));
      ProcessPostedEvents();
      QVERIFY(lqtest::Screenshot(o, "options_" + tag));
      QVERIFY(QFontMetrics(o->BanksLine->font()).horizontalAdvance(o->BanksLine->text()) <= o->BanksLine->width());
      for (QPushButton* b : {static_cast<QPushButton*>(o->BanksButton), static_cast<QPushButton*>(o->ShippedButton)})
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) < b->width(), qPrintable(b->text()));
      QCOMPARE(o->BanksLine->toolTip(), path);
    }));
  }
};

QTEST_MAIN(TestBankFolder)
#include "tst_bankfolder.moc"

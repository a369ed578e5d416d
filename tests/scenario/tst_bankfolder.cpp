// A teacher's bank folder, chosen from the menu as a learner does: Options…,
// Question banks…, the folder; the menu then says which bank is in use, a
// whole run comes from it and the journal names it; Shipped banks goes back.
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Options.h"
#include "services/BankChoice.h"
#include "services/BankFolder.h"
#include "services/UserSettings.h"
#include "support/Runs.h"
#include "support/Spreadsheet.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace lq;

namespace {

QString Sha256Of(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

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

} // namespace

class TestBankFolder : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};
  QTemporaryDir banks;
  QString teacher; // the teacher's folder
  QSet<QString> teachersSentences;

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
      LQ_CLICK(o->ShippedButton);
      QCOMPARE(o->BanksLine->text(), QString("In use: shipped banks"));
      QVERIFY(!o->ShippedButton->isEnabled());
    }));
    QVERIFY(ShippedBanksInUse());
    QCOMPARE(menu->BankLine->text(), QString("Questions: shipped banks"));
    QCOMPARE(ReadSetting(kBankSetting), QString());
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
      QCOMPARE(r.bankSha256, Sha256Of(QDir(teachers ? teacher : h->DataDir()).filePath("TESTFILE.dbf")));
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

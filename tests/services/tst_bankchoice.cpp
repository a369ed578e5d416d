// Which bank folder a start reads: --banks, then LEXIQUANT_BANKS, then the
// learner's choice kept in the settings file, then the shipped set; a folder
// that cannot serve is said once and the shipped set used. And the settings
// file itself, against whatever lies at its place.
#include "services/BankChoice.h"
#include "services/BankFolder.h"
#include "services/DataDir.h"
#include "services/UserSettings.h"
#include "support/Fifo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace lq;

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestBankChoice : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> tmp;
  QString config; // what XDG_CONFIG_HOME names

  // The folders a row names by a word; anything else is a path as it is.
  QString Folder(const QString& word) const {
    if (word.isEmpty() || word == "data")
      return word == "data" ? tmp->filePath("data") : QString();
    return tmp->filePath(word);
  }

private slots:
  void init() {
    tmp = std::make_unique<QTemporaryDir>();
    config = tmp->filePath("config");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qunsetenv("LEXIQUANT_BANKS");
    for (const char* dir : {"data", "flag bank", "variable bank", "remembered bank", "no tables"})
      QVERIFY(QDir(tmp->path()).mkpath(dir));
    // A table each, in any case of its name; only its name counts here.
    QVERIFY(WriteBytes(tmp->filePath("data/TESTFILE.dbf"), "x"));
    QVERIFY(WriteBytes(tmp->filePath("flag bank/testfile.DBF"), "x"));
    QVERIFY(WriteBytes(tmp->filePath("variable bank/Ant.dbf"), "x"));
    QVERIFY(WriteBytes(tmp->filePath("remembered bank/TYPE.dbf"), "x"));
    QVERIFY(WriteBytes(tmp->filePath("no tables/notes.txt"), "x"));
    QVERIFY(WriteBytes(tmp->filePath("a file"), "x"));
    SetDataDirectoryForTesting(tmp->filePath("data"));
    SetBankFolder(QString());
    TakeBankNotice();
  }
  void cleanup() {
    SetBankFolder(QString());
    SetDataDirectoryForTesting(QString());
    qunsetenv("LEXIQUANT_BANKS");
    qunsetenv("XDG_CONFIG_HOME");
    tmp.reset();
  }

  void theSettingsFileLivesInTheConfigFolder() {
    QCOMPARE(SettingsPath(), config + "/lexiquant/lexiquant.conf");
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(SettingsPath(), QDir::homePath() + "/.config/lexiquant/lexiquant.conf");
  }

  // A row names folders by words (see Folder); `expected` the folder in use.
  void precedence_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("notice"); // what the notice says; empty: none
    const int flag = int(BankSource::Flag), variable = int(BankSource::Variable),
              remembered = int(BankSource::Remembered), shipped = int(BankSource::Shipped);
    QTest::newRow("none") << "" << "" << "" << "" << shipped << QStringList();
    QTest::newRow("remembered") << "" << "" << "remembered bank" << "remembered bank" << remembered << QStringList();
    QTest::newRow("variable over remembered")
        << "" << "variable bank" << "remembered bank" << "variable bank" << variable << QStringList();
    QTest::newRow("flag over both")
        << "flag bank" << "variable bank" << "remembered bank" << "flag bank" << flag << QStringList();
    QTest::newRow("flag alone") << "flag bank" << "" << "" << "flag bank" << flag << QStringList();
    QTest::newRow("bad flag: the shipped set, not the next way")
        << "gone" << "variable bank" << "remembered bank" << "" << shipped
        << QStringList{"given with --banks", "/gone", "it does not exist", "shipped banks are used"};
    QTest::newRow("variable names a file")
        << "" << "a file" << "remembered bank" << "" << shipped
        << QStringList{"named in LEXIQUANT_BANKS", "it is not a folder"};
    QTest::newRow("remembered folder gone")
        << "" << "" << "gone" << "" << shipped
        << QStringList{"chosen in Options", "it does not exist", "Options\u2026 in the menu"};
    QTest::newRow("a folder with no table")
        << "no tables" << "" << "" << "" << shipped << QStringList{"it holds none of a bank's tables"};
    QTest::newRow("the data directory is the shipped set") << "data" << "" << "" << "" << flag << QStringList();
  }
  void precedence() {
    QFETCH(QString, flag);
    QFETCH(QString, variable);
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    QFETCH(int, source);
    QFETCH(QStringList, notice);
    if (!remembered.isEmpty()) {
      QString fault;
      QVERIFY2(WriteSetting(kBankSetting, Folder(remembered), &fault), qPrintable(fault));
    }
    const QByteArray settingsBefore = Bytes(SettingsPath());
    if (!variable.isEmpty())
      qputenv("LEXIQUANT_BANKS", QFile::encodeName(Folder(variable)));
    const BankStart start = StartWithBanks(Folder(flag));
    QCOMPARE(BankFolder(), Folder(expected));
    QCOMPARE(start.folder, Folder(expected));
    QCOMPARE(int(start.source), source);
    QCOMPARE(ShippedBanksInUse(), expected.isEmpty());
    QCOMPARE(BankDisplayName(), expected.isEmpty() ? QString("shipped banks") : expected);
    const QString said = TakeBankNotice();
    QCOMPARE(said.isEmpty(), notice.isEmpty());
    for (const QString& part : notice)
      QVERIFY2(said.contains(part), qPrintable(said));
    QVERIFY(TakeBankNotice().isEmpty()); // once
    // A start never writes the settings: --banks and the variable are for it alone.
    QCOMPARE(Bytes(SettingsPath()), settingsBefore);
  }

  // A relative folder is the working directory's; an empty value is a way
  // not taken.
  void relativeAndEmpty() {
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(tmp->path()));
    const BankStart start = ChooseBankAtStart("flag bank", "", "");
    QVERIFY(QDir::setCurrent(cwd));
    QCOMPARE(start.folder, tmp->filePath("flag bank"));
    QCOMPARE(ChooseBankAtStart("", "", tmp->filePath("flag bank")).source, BankSource::Remembered);
  }

  // The learner's choice: in use at once and kept; a folder that cannot
  // serve changes nothing; the shipped set again.
  void choosingKeepsTheChoice() {
    QString fault, notKept;
    QVERIFY(!ChooseBankFolder(tmp->filePath("no tables"), &fault, &notKept));
    QVERIFY2(fault.contains("none of a bank's tables"), qPrintable(fault));
    QVERIFY(!QFile::exists(SettingsPath())); // nothing written for a refusal
    QVERIFY(ShippedBanksInUse());
    QVERIFY(ChooseBankFolder(tmp->filePath("flag bank"), &fault, &notKept));
    QVERIFY(notKept.isEmpty());
    QCOMPARE(BankFolder(), tmp->filePath("flag bank"));
    QCOMPARE(ReadSetting(kBankSetting), tmp->filePath("flag bank"));
    SetBankFolder(QString());
    StartWithBanks(QString());
    QCOMPARE(BankFolder(), tmp->filePath("flag bank")); // the next start
    QVERIFY(ChooseBankFolder(QString(), &fault, &notKept));
    QVERIFY(ShippedBanksInUse());
    StartWithBanks(QString());
    QVERIFY(ShippedBanksInUse());
    QVERIFY(TakeBankNotice().isEmpty());
  }

  // Whatever lies where the settings file goes: read as no choice, or as
  // the choice; written only when it is a file of ours, else left as it is
  // and the learner told why.
  void whatLiesAtTheSettingsPlace_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("read");     // "chosen": the folder kept; "": none
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("fault");    // a part of the write's fault
    QTest::newRow("absent") << "absent" << "" << true << "";
    QTest::newRow("ours") << "ours" << "chosen" << true << "";
    QTest::newRow("a folder") << "folder" << "" << false << "it is a folder";
    QTest::newRow("a FIFO") << "fifo" << "" << false << "not an ordinary file";
    QTest::newRow("a device") << "device" << "" << false << "not an ordinary file";
    QTest::newRow("a link to a file of ours") << "link" << "chosen" << true << "";
    QTest::newRow("a link to nowhere") << "dangling" << "" << false << "cannot be written";
    QTest::newRow("binary garbage") << "binary" << "" << false << "not a settings file";
    QTest::newRow("text of another kind") << "text" << "" << false << "not a settings file";
    QTest::newRow("huge") << "huge" << "" << false << "too large";
    QTest::newRow("a list by hand") << "list" << "" << true << "";
    QTest::newRow("other settings kept") << "others" << "chosen" << true << "";
  }
  void whatLiesAtTheSettingsPlace() {
    QFETCH(QString, kind);
    QFETCH(QString, read);
    QFETCH(bool, writable);
    QFETCH(QString, fault);
    const QString path = SettingsPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QString chosen = tmp->filePath("flag bank");
    const QByteArray ours = "[banks]\nfolder=" + QFile::encodeName(chosen) + "\n";
    std::unique_ptr<lqtest::FifoGuard> fifo;
    if (kind == "ours") {
      QVERIFY(WriteBytes(path, ours));
    } else if (kind == "folder") {
      QVERIFY(QDir().mkpath(path));
    } else if (kind == "fifo") {
      fifo = std::make_unique<lqtest::FifoGuard>(path);
      QVERIFY(fifo->made());
    } else if (kind == "device") {
      // As root a fault here could replace the system's own /dev/zero: the
      // device is one of the test's own whenever it can make one.
      const QByteArray node = QFile::encodeName(tmp->filePath("zero"));
      const bool own = ::geteuid() == 0 && ::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
      QVERIFY(::symlink(own ? node.constData() : "/dev/zero", QFile::encodeName(path).constData()) == 0);
    } else if (kind == "link") {
      QVERIFY(WriteBytes(tmp->filePath("kept.conf"), ours));
      QVERIFY(::symlink(QFile::encodeName(tmp->filePath("kept.conf")).constData(), QFile::encodeName(path).constData()) == 0);
    } else if (kind == "dangling") {
      QVERIFY(::symlink("nowhere/lexiquant.conf", QFile::encodeName(path).constData()) == 0);
    } else if (kind == "binary") {
      QVERIFY(WriteBytes(path, QByteArray("\x00\xff\xfe[banks]\nfolder=/x\n", 20)));
    } else if (kind == "text") {
      QVERIFY(WriteBytes(path, "these are not the settings you are looking for\n"));
    } else if (kind == "huge") {
      QVERIFY(WriteBytes(path, "[banks]\n" + QByteArray(100 * 1024, ';') + "\nfolder=/x\n"));
    } else if (kind == "list") {
      QVERIFY(WriteBytes(path, "[banks]\nfolder=a, b\n"));
    } else if (kind == "others") {
      QVERIFY(WriteBytes(path, "[language]\nname=fr\n\n" + ours));
    }
    const bool special = kind == "fifo" || kind == "device"; // never opened here either
    const QByteArray before = special ? QByteArray() : Bytes(path);
    QString readFault;
    QCOMPARE(ReadSetting(kBankSetting, &readFault), read == "chosen" ? chosen : QString());
    if (fifo)
      QVERIFY(!fifo->readerOpened()); // looked at, never opened
    QString writeFault;
    const QString other = tmp->filePath("variable bank");
    QCOMPARE(WriteSetting(kBankSetting, other, &writeFault), writable);
    if (!writable) {
      QVERIFY2(writeFault.contains(fault), qPrintable(writeFault));
      if (!special && kind != "folder")
        QCOMPARE(Bytes(path), before); // left as it is
      if (fifo)
        QVERIFY(!fifo->readerOpened());
      QCOMPARE(ReadSetting(kBankSetting), read == "chosen" ? chosen : QString());
      return;
    }
    QCOMPARE(ReadSetting(kBankSetting), other);
    if (kind == "link") {
      QVERIFY(QFileInfo(path).isSymLink()); // the link kept, its file written
      QVERIFY(Bytes(tmp->filePath("kept.conf")).contains(QFile::encodeName(other)));
    }
    if (kind == "others")
      QCOMPARE(QSettings(path, QSettings::IniFormat).value("language/name").toString(), QString("fr"));
    // Nothing left beside it: no lock, no temporary file.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"lexiquant.conf"});
  }

  // Two copies of the program writing at once: each write waits for the
  // other, none fails, and neither loses the other's setting.
  void twoCopiesWriteAtOnce() {
    QProcess a, b;
    for (QProcess* p : {&a, &b})
      p->setProcessChannelMode(QProcess::MergedChannels);
    a.start(LEXIQUANT_SETTINGS_PROBE, {"banks/folder", "/a", "40"});
    b.start(LEXIQUANT_SETTINGS_PROBE, {"other/value", "/b", "40"});
    for (QProcess* p : {&a, &b}) {
      QVERIFY(p->waitForFinished(60000));
      QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAll().constData());
    }
    QCOMPARE(ReadSetting("banks/folder"), QString("/a-39"));
    QCOMPARE(ReadSetting("other/value"), QString("/b-39"));
    QCOMPARE(QDir(QFileInfo(SettingsPath()).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"lexiquant.conf"});
  }
};

QTEST_GUILESS_MAIN(TestBankChoice)
#include "tst_bankchoice.moc"

// The program's own options, asked on a terminal with no display at all.
#include <QProcess>
#include <QTest>

// Every row runs the built program as a process of its own, so what is checked is what a terminal
// would get: exit code, standard output and standard error.
class TestCommandLine : public QObject {
  Q_OBJECT

private slots:
  void answersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("alsoSaid");
    QTest::newRow("--help") << QStringList{"--help"} << "Usage: lexiquant [--banks FOLDER] [QT OPTIONS]" << "--version";
    QTest::newRow("-h") << QStringList{"-h"} << "Usage: lexiquant [--banks FOLDER] [QT OPTIONS]" << "lexiquant(1)";
    QTest::newRow("--version") << QStringList{"--version"} << "lexiquant " LEXIQUANT_VERSION << "";
    QTest::newRow("after a Qt option") << QStringList{"-platform", "xcb", "--version"}
                                       << "lexiquant " LEXIQUANT_VERSION << "";
    // Both options are given and the answer is the version line: the earlier one wins.
    QTest::newRow("the first one asked") << QStringList{"--version", "--help"} << "lexiquant " LEXIQUANT_VERSION
                                         << "";
  }
  void answersWithoutADisplay() {
    QFETCH(QStringList, args);
    QFETCH(QString, firstLine);
    QFETCH(QString, alsoSaid);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets a copy of the environment without these three; with one left in, a desktop
    // session could hide a need for a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      env.remove(name);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(LEXIQUANT_PROGRAM, args);
    // False too if the program could not be started, not just after 20 seconds.
    QVERIFY(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, qPrintable(err));
    QCOMPARE(out.section('\n', 0, 0), firstLine);
    QVERIFY(out.endsWith('\n'));
    QVERIFY2(out.contains(alsoSaid), qPrintable(out));
    // A stray warning fails the row, even where the answer and the exit code are right.
    QCOMPARE(err, QString());
  }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

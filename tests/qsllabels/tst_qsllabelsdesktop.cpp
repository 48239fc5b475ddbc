// Logbook > Print QSL in the built tuvo program on a display of its own, while another program
// (the sqlite3 shell) holds the log for writing: the print mode chosen with the keyboard is not
// stored when the dialog closes, and a warning over the main window says why at once. Once the
// other program lets go, the same keys store it.

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/scopeddbconnection.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("qsllabels");

// From the widget that has the keyboard when the dialog opens (its first section button) to its
// print mode, past the filters as a new dialog sets them on an empty log; then the next mode,
// "QSL Card"; then Escape closes the dialog.
QStringList choosePrintModeAndClose()
{
    QStringList keys;
    for (int i = 0; i < 9; ++i)
        keys << QStringLiteral("Tab");
    keys << QStringLiteral("Down") << QStringLiteral("Escape");
    return keys;
}

} // namespace

class TestQSLLabelsDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutChangedWhileAnotherProgramWrites();
};

void TestQSLLabelsDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestQSLLabelsDesktop::layoutChangedWhileAnotherProgramWrites()
{
    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    const QString dbPath = database.dbPath();
    database.close();

    ScopedDbConnection reader(QStringLiteral("label rows"), dbPath);
    QVERIFY2(reader.open(), qPrintable(reader.errorText()));
    const auto labelRows = [&reader](const QString &condition) {
        QSqlQuery query(reader.database());
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM log_param WHERE name LIKE 'qsllabel/%' AND ") + condition)
                       && query.next()
                   ? query.value(0).toInt()
                   : -1;
    };
    QCOMPARE(labelRows(QStringLiteral("1")), 0);

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("QT_LOGGING_RULES=tuvo.ui.qslprintlabeldialog.runtime.debug=true")}),
             qPrintable(desktop.errorString()));

    PeerProcess shell;
    QVERIFY2(shell.start(QStringLiteral("sqlite3"), {dbPath}, 0, PeerProcess::Readiness::Started),
             qPrintable(shell.errorString()));
    shell.process().write("BEGIN EXCLUSIVE;\nSELECT 'lock held';\n");
    QTRY_VERIFY_WITH_TIMEOUT(shell.output().contains("lock held"), 20000);

    const QString title = QStringLiteral("^Print QSL Labels / Cards$");
    QVERIFY2(desktop.openFromMenu(QStringLiteral("alt+l"), QStringLiteral("l"), title), qPrintable(desktop.errorString()));
    // The dialog has built its first (empty) list of labels: it takes keys.
    QVERIFY2(desktop.waitForOutput("QSL labels built", 30000), desktop.output().right(4000).constData());
    QVERIFY2(desktop.sendKeys(choosePrintModeAndClose()), qPrintable(desktop.errorString()));

    // Told while the other program still holds the log; nothing stored.
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$")), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForOutput("Change not stored: \"the label and card settings\" - \"another program holds "
                                   "the log for writing\"",
                                   10000),
             desktop.output().right(4000).constData());
    QVERIFY(!desktop.windowNames().contains(QStringLiteral("Print QSL Labels / Cards")));
    QCOMPARE(labelRows(QStringLiteral("1")), 0);
    QVERIFY2(desktop.sendKeys({QStringLiteral("Return")}), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000, false), qPrintable(desktop.errorString()));

    // The other program lets go: the same keys store the dialog's settings, the mode among them.
    shell.process().write("ROLLBACK;\n.quit\n");
    shell.process().closeWriteChannel();
    QVERIFY(shell.process().waitForFinished(10000));
    QVERIFY2(desktop.focusMainWindow(), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.openFromMenu(QStringLiteral("alt+l"), QStringLiteral("l"), title), qPrintable(desktop.errorString()));
    // Its first list built again (the output is read while QTRY runs the event loop).
    QTRY_VERIFY_WITH_TIMEOUT(desktop.output().count("QSL labels built") == 2, 30000);
    QVERIFY2(desktop.sendKeys(choosePrintModeAndClose()), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForWindow(title, 30000, false), qPrintable(desktop.errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(labelRows(QStringLiteral("1")), 44, 10000);
    QCOMPARE(labelRows(QStringLiteral("name = 'qsllabel/print_mode' AND CAST(value AS INTEGER) = 1")), 1);
    QCOMPARE(desktop.output().count("Change not stored"), 1);

    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestQSLLabelsDesktop)
#include "tst_qsllabelsdesktop.moc"

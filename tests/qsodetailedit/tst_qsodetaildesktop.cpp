// The built tuvo program on a display of its own: a contact opened from the logbook table with a
// double click, Edit, then Save while the sqlite3 shell holds the log for writing. The box names
// the cause, the window stays in edit mode with nothing stored, and once the shell lets go the
// same Save goes through.

#include <QImage>
#include <QScopeGuard>
#include <QTest>

#include "common/damagedlog.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "models/modeltesthelpers.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("qsodetaildesktop");

// The question about fields marked invalid, answered with its focused button, Yes.
bool saveDespiteValidation(TuvoDesktop &desktop)
{
    return desktop.waitForWindow(QStringLiteral("^Validation$"), 30000) && desktop.sendKeys({QStringLiteral("Return")})
           && desktop.waitForWindow(QStringLiteral("^Validation$"), 30000, false);
}

} // namespace

class TestQSODetailDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void saveUnderAHeldLog();
};

void TestQSODetailDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestQSODetailDesktop::saveUnderAHeldLog()
{
    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    const QString dbPath = database.dbPath();
    // Enough contacts to fill the table where the test double-clicks: each one is the same.
    QVERIFY(ModelTest::exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80) "
        "INSERT INTO contacts (start_time, callsign, band, mode, freq, name, name_intl) "
        "SELECT strftime('%Y-%m-%dT%H:%M:%S.000Z', '2024-01-01', '+' || i || ' minutes'), 'DL1ABC', '20m', 'CW', "
        "14.025, 'Hans', 'Hans' FROM n")));
    database.close();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace}), qPrintable(desktop.errorString()));

    // A click selects a row of the table; once the table shows it selected, a double click there
    // opens it. Around the click only the row changes (elsewhere a clock may tick).
    const QString main = desktop.mainWindow();
    const QSize size = desktop.windowPicture(main).size();
    QVERIFY(!size.isEmpty());
    const QPoint click(qRound(size.width() * 0.4), qRound(size.height() * 0.3));
    const QRect row(click.x() - 100, click.y() - 4, 200, 8);
    const QImage unselected = desktop.settledWindowPicture(main, row, 30000);
    QVERIFY2(!unselected.isNull(), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.clickInMainWindow(0.4, 0.3), qPrintable(desktop.errorString()));
    QVERIFY2(!desktop.waitForPictureChange(main, unselected, row, 30000).isNull(), qPrintable(desktop.errorString()));
    QVERIFY(!desktop.runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"),
                                                              QStringLiteral("2"), QStringLiteral("--delay"),
                                                              QStringLiteral("80"), QStringLiteral("1")})
                 .isNull());
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^QSO Detail$"), 30000), qPrintable(desktop.errorString()));
    QVERIFY(desktop.sendKeys({QStringLiteral("alt+e")}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Edit QSO$"), 30000), qPrintable(desktop.errorString()));

    PeerProcess shell;
    QVERIFY2(shell.start(QStringLiteral("sqlite3"), {dbPath}, 0, PeerProcess::Readiness::Started),
             qPrintable(shell.errorString()));
    shell.process().write("BEGIN EXCLUSIVE;\nSELECT 'lock held';\n");
    QTRY_VERIFY_WITH_TIMEOUT(shell.output().contains("lock held"), 20000);
    const QByteArray before = fileHash(dbPath);

    // Save (the contacts lack what a full one has: saved nevertheless): the box names the cause;
    // the window stays in edit mode; nothing was written.
    QVERIFY(desktop.sendKeys({QStringLiteral("alt+s")}));
    QVERIFY2(saveDespiteValidation(desktop), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Error$"), 30000), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForOutput("Changes not saved - \"another program holds the log for writing\"", 30000),
             desktop.output().right(4000).constData());
    QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Error$"), 30000, false), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Edit QSO$"), 30000), qPrintable(desktop.errorString()));
    QCOMPARE(fileHash(dbPath), before);

    // The other program lets go: the same Save goes through and the window shows the contact.
    shell.process().write("ROLLBACK;\n.quit\n");
    shell.process().closeWriteChannel();
    QVERIFY(shell.process().waitForFinished(10000));
    QVERIFY(desktop.sendKeys({QStringLiteral("alt+s")}));
    QVERIFY2(saveDespiteValidation(desktop), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^QSO Detail$"), 30000), qPrintable(desktop.errorString()));
    QVERIFY(desktop.sendKeys({QStringLiteral("Escape")}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^QSO Detail$"), 30000, false), qPrintable(desktop.errorString()));
    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestQSODetailDesktop)
#include "tst_qsodetaildesktop.moc"

// The built tuvo program on a display of its own, ended by a termination signal as a session's
// logout ends it: with each kind of modal window open (a menu, a box with and without a button
// for Escape, a dialog, a file dialog opened from another dialog) it ends cleanly, before its own
// last resort (exit code 0, its window closed as Quit closes it).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "service/releasecheck.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("signals");

// The program's own last resort ends it ten seconds after the signal whatever holds it, with
// exit code 1: a clean end is told by its exit code, 0. The wait for it only catches a hang.
constexpr int endMs = 60000;

} // namespace

class TestDesktopSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void endsWithModalOpen_data();
    void endsWithModalOpen();

private:
    QTemporaryDir m_config;
};

void TestDesktopSignals::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY(m_config.isValid());
}

void TestDesktopSignals::endsWithModalOpen_data()
{
    QTest::addColumn<QString>("open");

    QTest::newRow("menu") << "menu";
    QTest::newRow("box with a button for Escape") << "about";
    QTest::newRow("box without a button for Escape") << "new version";
    QTest::newRow("dialog") << "settings";
    QTest::newRow("file dialog opened from a dialog") << "pack";
}

void TestDesktopSignals::endsWithModalOpen()
{
    QFETCH(QString, open);

    // The release feed: a newer version only where the row wants its box.
    HttpFixtureServer feed;
    QVERIFY(feed.listen());
    HttpFixtureServer::Reply release;
    release.body = open == QLatin1String("new version") ? QByteArray("{\"tag_name\":\"v99.0.0\"}")
                                                        : QByteArray("{\"tag_name\":\"v" TUVO_VERSION "\"}");
    feed.setReply(QStringLiteral("/repos/%1/releases/latest").arg(ReleaseCheck::repositoryName()), release);

    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    const QString dbPath = database.dbPath();
    database.close();
    QVERIFY(!TestDatabase::storedSetting(dbPath, QStringLiteral("mainwindow/geometry")).isValid());

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("XDG_CONFIG_HOME=")
                            + releaseFeedConfigHome(m_config.path(), programNamespace, feed.url(QString()))}),
             qPrintable(desktop.errorString()));
    const int shown = desktop.windowCount();

    if (open == QLatin1String("menu")) {
        QVERIFY(desktop.sendKeys({QStringLiteral("alt+f")}));
        QVERIFY2(desktop.waitForMoreWindows(shown, 30000), qPrintable(desktop.errorString()));
    } else if (open == QLatin1String("about")) {
        // Help > About; the box takes the menu's place.
        QVERIFY(desktop.sendKeys({QStringLiteral("alt+h")}));
        QVERIFY2(desktop.waitForMoreWindows(shown, 30000), qPrintable(desktop.errorString()));
        QVERIFY(desktop.sendKeys({QStringLiteral("a")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("About"), 30000), qPrintable(desktop.errorString()));
    } else if (open == QLatin1String("new version")) {
        QVERIFY2(desktop.waitForWindow(QStringLiteral("A New Version"), 30000), qPrintable(desktop.errorString()));
    } else if (open == QLatin1String("settings")) {
        QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+f"), QStringLiteral("s")), qPrintable(desktop.errorString()));
        QVERIFY2(desktop.waitForMoreWindows(shown, 30000), qPrintable(desktop.errorString()));
    } else if (open == QLatin1String("pack")) {
        // File > Pack Data && Settings: a passphrase, then the file dialog for the target.
        QVERIFY(desktop.sendKeys({QStringLiteral("alt+f")}));
        QVERIFY2(desktop.waitForMoreWindows(shown, 30000), qPrintable(desktop.errorString()));
        QVERIFY(desktop.sendKeys({QStringLiteral("Down"), QStringLiteral("Return")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("Pack Data & Settings"), 30000),
                 qPrintable(desktop.errorString()));
        const QStringList passphraseDialog = desktop.windowIds();
        QVERIFY(desktop.typeText(QStringLiteral("secret")));
        QVERIFY(desktop.sendKeys({QStringLiteral("Tab")}));
        QVERIFY(desktop.typeText(QStringLiteral("secret")));
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.windowCount() > shown && desktop.windowIds() != passphraseDialog, 30000);
    }

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    const int exitCode = desktop.stop(endMs);
    qInfo("ended %lld ms after the signal", sinceSignal.elapsed());
    QCOMPARE(exitCode, 0);
    // Closed as Quit closes it: the window's layout is kept.
    QVERIFY(TestDatabase::storedSetting(dbPath, QStringLiteral("mainwindow/geometry")).isValid());
    // A pack ended before its target was chosen left nothing of it in the log.
    QVERIFY(!TestDatabase::storedSetting(dbPath, QStringLiteral("security/encryptedpasswords")).isValid());
}

QTEST_MAIN(TestDesktopSignals)
#include "tst_desktopsignals.moc"

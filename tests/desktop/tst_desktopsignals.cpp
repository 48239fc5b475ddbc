// The built tuvo program on a display of its own, ended by a termination signal as a session's
// logout ends it: with each kind of modal window open (a menu, a box with and without a button
// for Escape, a dialog, a file dialog opened from another dialog) it ends within a few seconds,
// cleanly (exit code 0, its window closed as Quit closes it); and an extra band-map window open
// at the signal is there again at the next start, round after round.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "core/releasecheck.h"
#include "core/scopeddbconnection.h"
#include "data/mainlayoutprofile.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("signals");

// A clean end comes well before the program's own last resort, ten seconds after the signal.
constexpr int cleanEndMs = 8000;

// The first value of a settings row in the log file; null when there is none.
QVariant storedSetting(const QString &dbPath, const QString &name)
{
    ScopedDbConnection connection(QStringLiteral("check"), dbPath);
    if (!connection.open())
        return {};
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

} // namespace

class TestDesktopSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void endsWithModalOpen_data();
    void endsWithModalOpen();
    void extraBandMapKept();

private:
    // Keeps a picture of the screen and the program's output when the test failed.
    void keepEvidence(TuvoDesktop &desktop);
    // The program's settings file, pointing its release check at the test's server.
    QString configHome(const QString &feedUrl);

    QTemporaryDir m_config;
    int m_configHomes = 0;
    QString m_evidence;
};

void TestDesktopSignals::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY(m_config.isValid());
}

void TestDesktopSignals::cleanup()
{
    if (!m_evidence.isEmpty())
        qInfo("kept %s", qPrintable(m_evidence));
    m_evidence.clear();
}

void TestDesktopSignals::keepEvidence(TuvoDesktop &desktop)
{
    if (!QTest::currentTestFailed())
        return;
    m_evidence = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/")
                 + QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(m_evidence).path());
    desktop.screenshot(m_evidence);
    qWarning("tuvo said:\n%s", desktop.output().right(20000).constData());
}

QString TestDesktopSignals::configHome(const QString &feedUrl)
{
    const QString home = m_config.filePath(QString::number(++m_configHomes));
    QSettings settings(home + QStringLiteral("/vivodada/Tuvo-") + programNamespace + QStringLiteral(".conf"),
                       QSettings::IniFormat);
    settings.setValue(QStringLiteral("releasefeed/baseurl"), feedUrl);
    settings.sync();
    return home;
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
    QVERIFY(!storedSetting(dbPath, QStringLiteral("mainwindow/geometry")).isValid());

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { keepEvidence(desktop); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("XDG_CONFIG_HOME=") + configHome(feed.url(QString()))}),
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
        QVERIFY2(desktop.waitForWindowNamed(QStringLiteral("About"), 30000), qPrintable(desktop.errorString()));
    } else if (open == QLatin1String("new version")) {
        QVERIFY2(desktop.waitForWindowNamed(QStringLiteral("A New Version"), 30000), qPrintable(desktop.errorString()));
    } else if (open == QLatin1String("settings")) {
        QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+f"), QStringLiteral("s")), qPrintable(desktop.errorString()));
        QVERIFY2(desktop.waitForMoreWindows(shown, 30000), qPrintable(desktop.errorString()));
    } else if (open == QLatin1String("pack")) {
        // File > Pack Data && Settings: a passphrase, then the file dialog for the target.
        QVERIFY(desktop.sendKeys({QStringLiteral("alt+f")}));
        QVERIFY2(desktop.waitForMoreWindows(shown, 30000), qPrintable(desktop.errorString()));
        QVERIFY(desktop.sendKeys({QStringLiteral("Down"), QStringLiteral("Return")}));
        QVERIFY2(desktop.waitForWindowNamed(QStringLiteral("Pack Data & Settings"), 30000),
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
    const int exitCode = desktop.stop(cleanEndMs);
    qInfo("ended %lld ms after the signal", sinceSignal.elapsed());
    QCOMPARE(exitCode, 0);
    // Closed as Quit closes it: the window's layout is kept.
    QVERIFY(storedSetting(dbPath, QStringLiteral("mainwindow/geometry")).isValid());
    // A pack ended before its target was chosen left nothing of it in the log.
    QVERIFY(!storedSetting(dbPath, QStringLiteral("security/encryptedpasswords")).isValid());
}

// An extra band map floats in a window of its own, which a termination signal must not close
// before the main window has stored it.
void TestDesktopSignals::extraBandMapKept()
{
    const QString bandmapId = QStringLiteral("bandmap1700000000000");
    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    LogParam::setMainWindowBandmapWidgets(MainLayoutProfilesManager::toDBStringList(
        QList<std::pair<QString, QString>>{{bandmapId, QStringLiteral("20m")}}));
    const QString dbPath = database.dbPath();
    database.close();

    HttpFixtureServer feed;
    QVERIFY(feed.listen());
    const QString config = configHome(feed.url(QString()));

    // The windows close in no fixed order: several rounds.
    for (int round = 1; round <= 4; ++round) {
        TuvoDesktop desktop;
        const auto evidence = qScopeGuard([&] { keepEvidence(desktop); });
        QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                               {QStringLiteral("XDG_CONFIG_HOME=") + config}),
                 qPrintable(desktop.errorString()));
        QVERIFY2(desktop.waitForWindowNamed(QStringLiteral("Bandmap 20m"), 30000),
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(desktop.errorString())));
        QCOMPARE(desktop.stop(cleanEndMs), 0);
        const QString stored = storedSetting(dbPath, QStringLiteral("mainwindow/bandmapwidgets")).toString();
        QVERIFY2(stored.contains(bandmapId), qPrintable(QStringLiteral("round %1: \"%2\"").arg(round).arg(stored)));
    }
}

QTEST_MAIN(TestDesktopSignals)
#include "tst_desktopsignals.moc"

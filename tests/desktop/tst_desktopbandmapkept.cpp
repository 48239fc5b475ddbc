// The built tuvo program on a display of its own, ended by a termination signal as a session's
// logout ends it: an extra band-map window open at the signal is there again at the next start,
// round after round.

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "data/mainlayoutprofile.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("signals");

// The program's own last resort ends it ten seconds after the signal whatever holds it, with
// exit code 1: a clean end is told by its exit code, 0. The wait for it only catches a hang.
constexpr int endMs = 60000;

} // namespace

class TestDesktopBandmapKept : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void extraBandMapKept();

private:
    QTemporaryDir m_config;
};

void TestDesktopBandmapKept::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY(m_config.isValid());
}

// An extra band map floats in a window of its own, which a termination signal must not close
// before the main window has stored it.
void TestDesktopBandmapKept::extraBandMapKept()
{
    const QString bandmapId = QStringLiteral("bandmap1700000000000");
    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    QVERIFY(LogParam::setMainWindowBandmapWidgets(MainLayoutProfilesManager::toDBStringList(
        QList<std::pair<QString, QString>>{{bandmapId, QStringLiteral("20m")}})));
    const QString dbPath = database.dbPath();
    database.close();

    HttpFixtureServer feed;
    QVERIFY(feed.listen());
    const QString config = releaseFeedConfigHome(m_config.path(), programNamespace, feed.url(QString()));

    // The windows close in no fixed order: several rounds.
    for (int round = 1; round <= 4; ++round) {
        TuvoDesktop desktop;
        const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
        QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                               {QStringLiteral("XDG_CONFIG_HOME=") + config}),
                 qPrintable(desktop.errorString()));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("Bandmap 20m"), 30000),
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(desktop.errorString())));
        QCOMPARE(desktop.stop(endMs), 0);
        const QString stored = TestDatabase::storedSetting(dbPath, QStringLiteral("mainwindow/bandmapwidgets")).toString();
        QVERIFY2(stored.contains(bandmapId), qPrintable(QStringLiteral("round %1: \"%2\"").arg(round).arg(stored)));
    }
}

QTEST_MAIN(TestDesktopBandmapKept)
#include "tst_desktopbandmapkept.moc"

// The built tuvo program on a display of its own: Logbook > Awards, chosen with the keyboard as
// an operator would, opens the awards dialog on the station's own entity and computes its DXCC
// table from the log.

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include "awardtestlog.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "data/stationprofile.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("awards");

} // namespace

class TestDesktopAwards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menuOpensAwards();
};

void TestDesktopAwards::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestDesktopAwards::menuOpensAwards()
{
    TestDatabase database;
    QVERIFY(database.isValid());
    QVERIFY(loadAwardSql(QStringLiteral("log.sql")));
    StationProfile station;
    station.profile_name = QStringLiteral("home");
    station.callsign = QStringLiteral("OK1XYZ");
    station.locator = QStringLiteral("JO70FD");
    // Not the lowest own entity of the log (230): the dialog opens on the station's.
    station.dxcc = 503;
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(station.profile_name));
    // No reference list is fetched at start.
    for (const char *key : {"LOV/cty_url", "LOV/clublogcty_url", "LOV/sat_url", "LOV/sotasummits_url",
                            "LOV/wwffdirectory_url", "LOV/iota_url", "LOV/pota_url", "LOV/membershipcontent_url"})
        QVERIFY(LogParam::setLOVSourceUrl(QString::fromLatin1(key), QString()));
    database.close();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] {
        if (!QTest::currentTestFailed())
            return;
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/desktop-awards.png");
        QDir().mkpath(QFileInfo(path).path());
        desktop.screenshot(path);
        qWarning("kept %s; tuvo said:\n%s", qPrintable(path), desktop.output().right(20000).constData());
    });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("QT_LOGGING_RULES=tuvo.awards.bandtableaward.runtime.debug=true;"
                                           "tuvo.ui.awardsdialog.runtime.debug=true")}),
             qPrintable(desktop.errorString()));

    // Logbook > Awards. The dialog is a window of its own that stays, so the menu's closing is
    // not waited for.
    const int windows = desktop.windowCount();
    QVERIFY2(desktop.sendKeys({QStringLiteral("alt+l")}), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForMoreWindows(windows, 30000), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.sendKeys({QStringLiteral("a")}), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForOutput("Selected own entity \"503\"", 30000), desktop.output().right(2000).constData());
    QVERIFY2(desktop.waitForOutput("FROM (SELECT id, name, prefix FROM (SELECT id, name, prefix, deleted, cont FROM "
                                   "dxcc_entities_clublog",
                                   30000),
             desktop.output().right(2000).constData());

    QCOMPARE(desktop.stop(), 0);
}

QTEST_GUILESS_MAIN(TestDesktopAwards)
#include "tst_desktopawards.moc"

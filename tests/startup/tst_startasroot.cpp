// The built tuvo program started the way a root session without any desktop services starts it:
// as the root user without the web engine's sandbox switch, with no session bus and so no
// Secret Service, on a log whose default layout shows the online map. The window must come up
// and be painted with its layout, and a termination signal must end the program within a few
// seconds, cleanly, with the log whole. With the sandbox switch given, the same must hold with
// the web engine running.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "common/testdatabase.h"
#include "common/tuvoprocess.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"
#include "data/stationprofile.h"

namespace {

const char *const listAddressKeys[] = {"LOV/cty_url", "LOV/clublogcty_url", "LOV/sat_url",
                                       "LOV/sotasummits_url", "LOV/wwffdirectory_url", "LOV/iota_url",
                                       "LOV/pota_url", "LOV/membershipcontent_url"};

} // namespace

class TestStartAsRoot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void paintedAndEndedBySignal_data();
    void paintedAndEndedBySignal();
};

void TestStartAsRoot::initTestCase()
{
    if (geteuid() != 0)
        QSKIP("the web engine's refusal is the root user's");
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-asroot"));
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestStartAsRoot::paintedAndEndedBySignal_data()
{
    QTest::addColumn<bool>("sandboxOff");

    QTest::newRow("no sandbox switch: no web views") << false;
    QTest::newRow("sandbox switched off: web views run") << true;
}

void TestStartAsRoot::paintedAndEndedBySignal()
{
    QFETCH(bool, sandboxOff);

    TestDatabase database;
    QVERIFY(database.isValid());
    const QString dbPath = database.dbPath();
    StationProfile profile;
    profile.profile_name = QStringLiteral("home");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(profile.profile_name, profile);
    QVERIFY(StationProfilesManager::instance()->save());
    StationProfilesManager::instance()->setCurProfile1(profile.profile_name);
    for (const char *key : listAddressKeys)
        QVERIFY(LogParam::setLOVSourceUrl(QString::fromLatin1(key), QString()));
    // No service is asked for anything at start; the solar data asks a closed port.
    for (auto *set : {&LogParam::setSolarBannerRootURL, &LogParam::setSolarDataRootURL,
                      &LogParam::setAuroraForecastRootURL, &LogParam::setMufStationsRootURL,
                      &LogParam::setDxTrendRootURL})
        set(QStringLiteral("http://127.0.0.1:9/"));
    database.close();

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcessEnvironment environment = isolatedTuvoEnvironment(root);
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    // Without a display D-Bus cannot be launched either: no keyring anywhere.
    environment.remove(QStringLiteral("DISPLAY"));
    if (sandboxOff)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

    QProcess tuvo;
    tuvo.setProcessEnvironment(environment);
    tuvo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tuvo.start(qEnvironmentVariable("TUVO_BINARY"), {QStringLiteral("--namespace"), QStringLiteral("asroot")});
    QVERIFY2(tuvo.waitForStarted(30000), qPrintable(tuvo.errorString()));
    const auto killLeftover = qScopeGuard([&tuvo] {
        if (tuvo.state() != QProcess::NotRunning) {
            tuvo.kill();
            tuvo.waitForFinished(10000);
        }
    });

    // The layout line comes after the online map's first paint, and so after its web view was
    // made or refused.
    QByteArray output;
    QTRY_VERIFY2_WITH_TIMEOUT((output += tuvo.readAllStandardOutput()).contains(tuvoLayoutPaintedLine)
                                  || tuvo.state() == QProcess::NotRunning,
                              "the window painted with its layout", 120000);
    QVERIFY2(output.contains(tuvoPaintedLine), output.constData());
    QVERIFY2(output.contains(tuvoLayoutPaintedLine), "tuvo ended before its window was painted with its layout");
    QCOMPARE(tuvo.state(), QProcess::Running);

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    tuvo.terminate();
    QVERIFY2(tuvo.waitForFinished(30000), "tuvo did not end after a termination signal");
    qInfo("ended %lld ms after the signal", sinceSignal.elapsed());
    QCOMPARE(tuvo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tuvo.exitCode(), 0);

    ScopedDbConnection connection(QStringLiteral("AsRootCheck"), dbPath);
    QVERIFY2(connection.open(), qPrintable(connection.errorText()));
    QSqlQuery check(connection.database());
    QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
}

QTEST_MAIN(TestStartAsRoot)
#include "tst_startasroot.moc"

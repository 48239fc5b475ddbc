// The built tuvo program on a display of its own, with the canned-answer program of
// tools/qsl-services.py playing eQSL and QRZ.com: Service > Upload, then Upload with the
// keyboard, marks the contacts in the log file as the two services took them.

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"
#include "data/stationprofile.h"
#include "qslmerge/qslmergetestutil.h"
#include "service/eqsl/eqslbase.h"
#include "service/qrzcom/qrzbase.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("upload");

} // namespace

class TestUploadDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eqslAndQrzMarkTheLog();
};

void TestUploadDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY2(!qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty(), "no session bus for the Secret Service");
}

void TestUploadDesktop::eqslAndQrzMarkTheLog()
{
    TestDatabase database;
    QVERIFY(database.isValid());
    const QString dbPath = database.dbPath();
    // A station, so that no settings dialog opens first, and no reference list to fetch.
    StationProfile station;
    station.profile_name = QStringLiteral("home");
    station.callsign = QStringLiteral("OK1XYZ");
    station.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(station.profile_name));
    for (const char *key : {"LOV/cty_url", "LOV/clublogcty_url", "LOV/sat_url", "LOV/sotasummits_url",
                            "LOV/wwffdirectory_url", "LOV/iota_url", "LOV/pota_url", "LOV/membershipcontent_url"})
        QVERIFY(LogParam::setLOVSourceUrl(QString::fromLatin1(key), QString()));
    QList<qlonglong> ids;
    for (const char *callsign : {"W1AW", "DL1ABC"}) {
        ids << addContact({{QStringLiteral("callsign"), QLatin1String(callsign)},
                           {QStringLiteral("station_callsign"), QStringLiteral("OK1XYZ")},
                           {QStringLiteral("eqsl_qsl_sent"), QStringLiteral("Q")}});
        QVERIFY(ids.last() > 0);
    }
    QVERIFY(EQSLBase::saveUsernamePassword(QStringLiteral("OK1XYZ"), QStringLiteral("desk&pw")));
    QVERIFY(QRZBase::saveLogbookAPIKey(QStringLiteral("DESK-KEY-1"), QRZBase::getInternalAPIUsername()));
    QVERIFY(LogParam::setUploadQSOEnabled(QStringLiteral("eqsl"), true));
    QVERIFY(LogParam::setUploadQSOEnabled(QStringLiteral("qrzcom"), true));
    QVERIFY(LogParam::setUploadQSOLastCall(QStringLiteral("OK1XYZ")));
    database.close();

    // The canned answers; it points the log's site roots at itself before tuvo starts.
    PeerProcess services;
    QVERIFY2(services.start(QStringLiteral("python3"),
                            {QStringLiteral(TUVO_TOOLS_DIR "/qsl-services.py"), QStringLiteral("--port"),
                             QStringLiteral("{port}"), QStringLiteral("--db"), dbPath},
                            PeerProcess::freeTcpPort(), PeerProcess::Readiness::OutputLine, 20000,
                            QStringLiteral("serving")),
             qPrintable(services.errorString()));

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] {
        if (!QTest::currentTestFailed())
            return;
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/uploaddesktop.png");
        QDir().mkpath(QFileInfo(path).path());
        desktop.screenshot(path);
        qWarning("tuvo said:\n%s", desktop.output().right(20000).constData());
    });
    // The program reads the key and the password from the same Secret Service.
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                            QStringLiteral("QT_LOGGING_RULES=tuvo.*.debug=true")}),
             qPrintable(desktop.errorString()));

    // Service > Upload (the first entry; the dialog it opens keeps a window more on screen, so
    // the menu helper cannot wait for the count to drop), then the default button, "Upload".
    const int windows = desktop.windowCount();
    QVERIFY(desktop.sendKeys({QStringLiteral("alt+r")}));
    QVERIFY2(desktop.waitForMoreWindows(windows, 30000), qPrintable(desktop.errorString()));
    QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Upload QSOs$"), 30000), qPrintable(desktop.errorString()));
    QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));

    ScopedDbConnection connection(QStringLiteral("UploadCheck"), dbPath);
    QVERIFY2(connection.open(), qPrintable(connection.errorText()));
    const auto marked = [&connection]() {
        QSqlQuery query(connection.database());
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE eqsl_qsl_sent = 'Y' AND "
                                       "qrzcom_qso_upload_status = 'Y' AND eqsl_qslsdate = date('now') AND "
                                       "qrzcom_qso_upload_date = date('now')"))
            || !query.next())
            return -1;
        return query.value(0).toInt();
    };
    QTRY_COMPARE_WITH_TIMEOUT(marked(), 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(services.output().contains("POST /api"), 10000);
    QVERIFY(services.output().contains("POST /qslcard/ImportADIF.cfm"));

    // The closing message, then the program ends cleanly.
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Information$"), 30000), qPrintable(desktop.errorString()));
    QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
    QCOMPARE(desktop.stop(), 0);

    // A whole run at full verbosity: the password and the key show nowhere, plain or encoded.
    const QByteArray output = desktop.output();
    QVERIFY(output.contains("uploadqsodialog"));
    for (const QByteArray &secret : {QByteArray("desk&pw"), QByteArray("desk%26pw"), QByteArray("DESK-KEY-1")})
        QVERIFY2(!output.contains(secret) && !services.output().contains(secret), secret.constData());
}

QTEST_MAIN(TestUploadDesktop)
#include "tst_uploaddesktop.moc"

// File > Settings > Save in the built tuvo program on a display of its own, while another
// program (the sqlite3 shell) holds the log for writing: the window keeps answering while Save
// waits, Save then says it could not store anything and stores nothing, and once the other
// program lets go the same Save stores the settings.

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"
#include "data/stationprofile.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("settingssave");

const char *const listAddressKeys[] = {"LOV/cty_url", "LOV/clublogcty_url", "LOV/sat_url",
                                       "LOV/sotasummits_url", "LOV/wwffdirectory_url", "LOV/iota_url",
                                       "LOV/pota_url", "LOV/membershipcontent_url"};

// The setting Save writes whatever the form holds: its row exists only once a save stored it.
const QString savedRow = QStringLiteral("network/listener/wsjtx/port");

int lines(const QByteArray &output, const QByteArray &text)
{
    int count = 0;
    for (const QByteArray &line : output.split('\n'))
        count += line.contains(text) ? 1 : 0;
    return count;
}

} // namespace

class TestSettingsSaveDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void saveWhileAnotherProgramWrites();
};

void TestSettingsSaveDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY2(!qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty(), "no session bus for the Secret Service");
}

void TestSettingsSaveDesktop::saveWhileAnotherProgramWrites()
{
    TestDatabase database;
    QVERIFY(database.isValid());
    StationProfile station;
    station.profile_name = QStringLiteral("home");
    station.callsign = QStringLiteral("OK1XYZ");
    station.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(station.profile_name));
    for (const char *key : listAddressKeys)
        QVERIFY(LogParam::setLOVSourceUrl(QString::fromLatin1(key), QString()));
    const QString dbPath = database.dbPath();
    database.close();

    ScopedDbConnection reader(QStringLiteral("saved rows"), dbPath);
    QVERIFY2(reader.open(), qPrintable(reader.errorText()));
    const auto savedRows = [&reader] {
        QSqlQuery query(reader.database());
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM log_param WHERE name = :name"));
        query.bindValue(QStringLiteral(":name"), savedRow);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    };
    QCOMPARE(savedRows(), 0);

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    // The program's keyring is this test's: the dialog reads the service keys from it.
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                            QStringLiteral("QT_LOGGING_RULES=tuvo.ui.settingsdialog.*.debug=true")}),
             qPrintable(desktop.errorString()));

    PeerProcess shell;
    QVERIFY2(shell.start(QStringLiteral("sqlite3"), {dbPath}, 0, PeerProcess::Readiness::Started),
             qPrintable(shell.errorString()));
    shell.process().write("BEGIN IMMEDIATE;\nSELECT 'lock held';\n");
    QTRY_VERIFY_WITH_TIMEOUT(shell.output().contains("lock held"), 20000);

    // File > Settings, then Save (Enter: the dialog's default button).
    QVERIFY2(desktop.openFromMenu(QStringLiteral("alt+f"), QStringLiteral("s"), QStringLiteral("^Settings$")),
             qPrintable(desktop.errorString()));
    QVERIFY(desktop.waitForOutput("SettingsDialog::SettingsDialog", 30000));
    QVERIFY2(desktop.sendKeys({QStringLiteral("Return")}), qPrintable(desktop.errorString()));

    // While the other program holds on, Save asks again and again from the window's own event
    // loop: the window answers. Then it gives up and says so, having stored nothing.
    QVERIFY2(desktop.waitForOutput("Settings not saved", 90000), desktop.output().right(4000).constData());
    QVERIFY2(lines(desktop.output(), "SettingsDialog::tryWritingLog") >= 10, desktop.output().right(4000).constData());
    QCOMPARE(savedRows(), 0);
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Error$")), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.sendKeys({QStringLiteral("Return")}), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Error$"), 30000, false), qPrintable(desktop.errorString()));

    // The other program lets go: the same dialog saves.
    shell.process().write("ROLLBACK;\n.quit\n");
    shell.process().closeWriteChannel();
    QVERIFY(shell.process().waitForFinished(10000));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Settings$")), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.sendKeys({QStringLiteral("Return")}), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForOutput("Settings saved", 30000), desktop.output().right(4000).constData());
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Settings$"), 30000, false), qPrintable(desktop.errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(savedRows(), 1, 10000);
    QCOMPARE(lines(desktop.output(), "Settings not saved"), 1);

    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestSettingsSaveDesktop)
#include "tst_settingssavedesktop.moc"

// The built tuvo program on a display of its own, while another program (the sqlite3 shell) holds
// the log for writing: an activity chosen in the Activity menu of the status bar is refused at
// once, the menu goes on ticking the activity in use ("Classic"), nothing of the activity's
// profiles, layout or band-map guide is stored, and one box says why while the lock is still
// held. Once the shell lets go the same choice stores all of it.

#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/scopeddbconnection.h"
#include "data/activityprofile.h"
#include "data/antprofile.h"
#include "data/mainlayoutprofile.h"
#include "data/stationprofile.h"
#include "settings/logwritelock.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("activitymenu");
const QString activityName = QStringLiteral("Field Day");

// Besides what prepareDesktopLog stores (the station "home", current): the antennas "Dipole"
// (current) and "Yagi", the station "portable", and the activity "Field Day" with its layout,
// which switches to both and to the example band-map guide. No activity is current.
bool prepareActivity()
{
    AntProfilesManager *antennas = AntProfilesManager::instance();
    for (const QString &name : {QStringLiteral("Dipole"), QStringLiteral("Yagi")}) {
        AntProfile antenna;
        antenna.profile_name = name;
        antennas->addProfile(name, antenna);
    }
    StationProfile portable;
    portable.profile_name = QStringLiteral("portable");
    portable.callsign = QStringLiteral("OK1XYZ/P");
    portable.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(portable.profile_name, portable);
    MainLayoutProfile layout = MainLayoutProfile::getClassicLayout();
    layout.profile_name = activityName;
    MainLayoutProfilesManager::instance()->addProfile(activityName, layout);
    ActivityProfile activity;
    activity.profile_name = activityName;
    activity.profiles.insert(ActivityProfile::ANT_PROFILE, {QStringLiteral("Yagi"), {}});
    activity.profiles.insert(ActivityProfile::STATION_PROFILE, {portable.profile_name, {}});
    activity.profiles.insert(ActivityProfile::MAIN_LAYOUT_PROFILE, {activityName, {}});
    activity.profiles.insert(ActivityProfile::BANDMAP_GUIDE_PROFILE, {QStringLiteral("iaru-region-1"), {}});
    ActivityProfilesManager::instance()->addProfile(activityName, activity);
    return antennas->save() && antennas->setCurProfile1(QStringLiteral("Dipole"))
           && StationProfilesManager::instance()->save() && MainLayoutProfilesManager::instance()->save()
           && ActivityProfilesManager::instance()->save();
}

// The name of the activity the menu last showed in use, from the program's output.
QString activityShown(const QByteArray &output)
{
    const QByteArray marker("Activity in use: \"");
    const qsizetype at = output.lastIndexOf(marker);
    if (at < 0)
        return QString();
    const qsizetype from = at + marker.size();
    return QString::fromUtf8(output.mid(from, output.indexOf('"', from) - from));
}

// Opens the Activity menu (the first button of the status bar, at its left end) and picks the
// first activity below "Classic".
bool chooseFirstActivity(TuvoDesktop &desktop)
{
    const int windows = desktop.windowCount();
    return desktop.clickInMainWindow(0.02, 0.99) && desktop.waitForMoreWindows(windows, 30000)
           && desktop.sendKeys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
}

} // namespace

class TestDesktopActivityMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedUnderAnotherProgramsLock();

private:
    QTemporaryDir m_config;
};

void TestDesktopActivityMenu::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY(m_config.isValid());
}

void TestDesktopActivityMenu::refusedUnderAnotherProgramsLock()
{
    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    QVERIFY(prepareActivity());
    const QString dbPath = database.dbPath();
    database.close();

    ScopedDbConnection reader(QStringLiteral("stored rows"), dbPath);
    QVERIFY2(reader.open(), qPrintable(reader.errorText()));
    // The selected row of each table the activity switches, and the band-map guide's values.
    const auto stored = [&reader] {
        QStringList rows;
        for (const char *table : {"ant_profiles", "station_profiles", "main_layout_profiles", "activity_profiles"}) {
            QSqlQuery query(reader.database());
            const QString selected =
                query.exec(QStringLiteral("SELECT profile_name FROM %1 WHERE selected = 1").arg(QLatin1String(table)))
                        && query.next()
                    ? query.value(0).toString()
                    : QStringLiteral("none");
            rows << QLatin1String(table) + QLatin1Char('=') + selected;
        }
        QSqlQuery query(reader.database());
        if (query.exec(QStringLiteral("SELECT name, value FROM log_param WHERE name IN "
                                      "('bandmap/guide/currentprofile', 'bandmap/guide/enabled') ORDER BY name"))) {
            while (query.next())
                rows << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
        }
        return rows;
    };
    const QStringList before{QStringLiteral("ant_profiles=Dipole"), QStringLiteral("station_profiles=home"),
                             QStringLiteral("main_layout_profiles=none"), QStringLiteral("activity_profiles=none")};
    QCOMPARE(stored(), before);

    HttpFixtureServer feed;
    QVERIFY(feed.listen());
    const QString config = releaseFeedConfigHome(m_config.path(), programNamespace, feed.url(QString()));
    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("XDG_CONFIG_HOME=") + config,
                            QStringLiteral("QT_LOGGING_RULES=tuvo.ui.mainwindow.runtime.debug=true")}),
             qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForOutput("Activity in use: \"Classic\"", 30000), desktop.output().right(3000).constData());

    // ---- Under the lock
    LogWriteLock lock(LogWriteLock::Holder::OtherProgram, dbPath);
    QVERIFY2(lock.hold(), qPrintable(lock.errorText()));
    QVERIFY2(chooseFirstActivity(desktop), qPrintable(desktop.errorString()));
    // The refusal is said while the shell still holds the lock: the window did not wait for it.
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000), qPrintable(desktop.errorString()));
    QVERIFY(LogWriteLock::isHeld(dbPath));
    QVERIFY2(desktop.waitForOutput("Change not stored: \"the activity to Field Day\"", 30000),
             desktop.output().right(3000).constData());
    QVERIFY(desktop.output().contains("another program holds the log for writing"));
    QCOMPARE(stored(), before);
    QCOMPARE(activityShown(desktop.output()), QStringLiteral("Classic"));
    QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000, false), qPrintable(desktop.errorString()));

    // ---- The shell lets go: the same choice stores the activity whole.
    lock.release();
    QVERIFY(desktop.focusMainWindow());
    QVERIFY2(chooseFirstActivity(desktop), qPrintable(desktop.errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(stored(),
                              (QStringList{QStringLiteral("ant_profiles=Yagi"), QStringLiteral("station_profiles=portable"),
                                           QStringLiteral("main_layout_profiles=Field Day"),
                                           QStringLiteral("activity_profiles=Field Day"),
                                           QStringLiteral("bandmap/guide/currentprofile=iaru-region-1"),
                                           QStringLiteral("bandmap/guide/enabled=1")}),
                              30000);
    QTRY_COMPARE_WITH_TIMEOUT(activityShown(desktop.output()), activityName, 30000);
    // One refusal, while the lock was held.
    QCOMPARE(desktop.output().count("Change not stored:"), 1);
    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestDesktopActivityMenu)
#include "tst_desktopactivitymenu.moc"

// Activities: their JSON configuration, their rows, and applying one, which switches the
// other profile managers and the band-map guide on a migrated database.

#include <memory>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "common/statementwatch.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/sqlitehandle.h"
#include "data/activityprofile.h"
#include "data/antprofile.h"
#include "data/bandmapguide.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/stationprofile.h"
#include "models/logbookmodel.h"
#include "profiles/profiletables.h"
#include "settings/logwritelock.h"

namespace {

ActivityProfile fromJson(const QString &name, const char *json)
{
    return ActivityProfile(name, QJsonDocument::fromJson(QByteArray(json)));
}

// A band-map guide "g1" stored beside the example.
bool storeGuideG1()
{
    return LogParam::setBandmapGuideProfiles(
        QStringLiteral(R"({"version":1,"profiles":[{"id":"g1","title":"Mine","ranges":[]}]})"));
}

// "All": every kind switched to "A2", the guide to "g1".
ActivityProfile everyKindToA2()
{
    return fromJson(QStringLiteral("All"), R"({"profiles": [
                        {"profileType": 0, "name": "A2"}, {"profileType": 1, "name": "A2"},
                        {"profileType": 2, "name": "A2"}, {"profileType": 3, "name": "A2"},
                        {"profileType": 4, "name": "A2"}, {"profileType": 5, "name": "g1"}]})");
}

// The selection of every table an activity switches, and the band-map guide.
QStringList storedSelections()
{
    QStringList rows;
    for (const char *table : {"ant_profiles", "station_profiles", "rig_profiles", "rot_profiles",
                              "main_layout_profiles", "activity_profiles"})
        rows << ProfileTables::selectionRows(QLatin1String(table)).join(QLatin1Char(' '));
    rows << LogParam::getBandmapGuideCurrentProfile() + (LogParam::getBandmapGuideEnabled() ? " on" : " off");
    return rows;
}

// The current profile name of every kind an activity can switch.
QStringList currentNames()
{
    return {AntProfilesManager::instance()->getCurProfile1().profile_name,
            StationProfilesManager::instance()->getCurProfile1().profile_name,
            RigProfilesManager::instance()->getCurProfile1().profile_name,
            RotProfilesManager::instance()->getCurProfile1().profile_name,
            MainLayoutProfilesManager::instance()->getCurProfile1().profile_name};
}

ActivityProfile::ProfileSelection selection(const QString &name)
{
    return ActivityProfile::ProfileSelection{name, {}};
}

} // namespace

class TestActivityProfile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void readConfiguration_data();
    void readConfiguration();
    void writeConfiguration();
    void configurationRoundTrip();

    void rowsKeyedByTheirName();
    void saveWritesConfigAsJsonBytes();

    void applySwitchesEveryKind();
    void applyWithUnknownRigSwitchesTheOthers();
    void applyUnknownTypeAndNoSelections();
    void noCurrentActivityAppliesNothing();
    void saveAppliesCurrentActivityAgain();
    void switchStoredWholeOrRefused();
    void bandmapGuideRules_data();
    void bandmapGuideRules();

private:
    // Owns the test database; every profile manager reads and writes it, so it must outlive the
    // tests and is reset only in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
};

void TestActivityProfile::initTestCase()
{
    // The database has to exist before any manager saves, because each save writes that kind's
    // table.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());

    // The process-wide managers that activities switch, each with two profiles.
    for (const QString &name : {QStringLiteral("A1"), QStringLiteral("A2")}) {
        // Each kind gets the same two names, A1 and A2: init makes A1 current, so a switch to A2
        // shows in currentNames() and in the stored selections.
        AntProfile ant;
        ant.profile_name = name;
        AntProfilesManager::instance()->addProfile(name, ant);
        StationProfile station;
        station.profile_name = name;
        station.callsign = QStringLiteral("OK1") + name;
        station.locator = QStringLiteral("JO70");
        StationProfilesManager::instance()->addProfile(name, station);
        RigProfile rig;
        rig.profile_name = name;
        RigProfilesManager::instance()->addProfile(name, rig);
        RotProfile rot;
        rot.profile_name = name;
        RotProfilesManager::instance()->addProfile(name, rot);
        MainLayoutProfile layout;
        layout.profile_name = name;
        MainLayoutProfilesManager::instance()->addProfile(name, layout);
    }
    // Saving writes the profiles into their tables, so the rows that storedSelections() reads
    // exist and a switch has a selection to store.
    QVERIFY(AntProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(RigProfilesManager::instance()->save());
    QVERIFY(RotProfilesManager::instance()->save());
    QVERIFY(MainLayoutProfilesManager::instance()->save());
}

void TestActivityProfile::cleanupTestCase()
{
    // Destroying the database here, after the last test, keeps it open for every test, including
    // the managers' process-wide instances.
    m_db.reset();
}

void TestActivityProfile::init()
{
    // Each test starts from A1 current in every kind, an empty activity table and a switched-off
    // guide with no stored guides; tests that need a guide store one themselves.
    QVERIFY(AntProfilesManager::instance()->setCurProfile1(QStringLiteral("A1")));
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(QStringLiteral("A1")));
    QVERIFY(RigProfilesManager::instance()->setCurProfile1(QStringLiteral("A1")));
    QVERIFY(RotProfilesManager::instance()->setCurProfile1(QStringLiteral("A1")));
    QVERIFY(MainLayoutProfilesManager::instance()->setCurProfile1(QStringLiteral("A1")));
    ProfileTables::exec(QStringLiteral("DELETE FROM activity_profiles"));
    QVERIFY(LogParam::setBandmapGuideProfiles(QString()));
    QVERIFY(LogParam::setBandmapGuideCurrentProfile(QString()));
    QVERIFY(LogParam::setBandmapGuideEnabled(false));
}

void TestActivityProfile::readConfiguration_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<ActivityProfile>("expected");

    ActivityProfile named;
    named.profile_name = QStringLiteral("Act");

    // With an unparsable document even the name passed in is dropped: the expected value is a
    // default activity, whose profile_name is empty, while the test passes "Act".
    QTest::newRow("not JSON: the empty activity") << QByteArray("{oops") << ActivityProfile();
    // The activityName key is ignored when reading; only the name argument is used, so "Other"
    // never appears.
    QTest::newRow("name comes from the row, not activityName")
        << QByteArray(R"({"activityName": "Other"})") << named;

    ActivityProfile layout = named;
    // profileType 4 reads as MAIN_LAYOUT_PROFILE.
    layout.profiles.insert(ActivityProfile::MAIN_LAYOUT_PROFILE, selection(QStringLiteral("Act")));
    QTest::newRow("as a migrated layout row")
        << QByteArray(R"({"activityName": "Act", "profiles": [{"profileType": 4, "name": "Act"}]})") << layout;

    ActivityProfile antenna = named;
    antenna.profiles.insert(ActivityProfile::ANT_PROFILE, selection(QStringLiteral("Yagi")));
    // A selection without profileType reads as type 0, ANT_PROFILE.
    QTest::newRow("missing profileType reads as antenna")
        << QByteArray(R"({"profiles": [{"name": "Yagi"}]})") << antenna;

    ActivityProfile later = named;
    later.profiles.insert(ActivityProfile::RIG_PROFILE, selection(QStringLiteral("second")));
    // Two selections of type 2 go to the same key of the profiles map, so the second, "second",
    // overwrites "first".
    QTest::newRow("a later selection of a kind wins")
        << QByteArray(R"({"profiles": [{"profileType": 2, "name": "first"}, {"profileType": 2, "name": "second"}]})")
        << later;

    ActivityProfile connect = named;
    ActivityProfile::ProfileSelection rig = selection(QStringLiteral("IC-7300"));
    rig.params.insert(ActivityProfile::CONNECT, false);
    connect.profiles.insert(ActivityProfile::RIG_PROFILE, rig);
    // Every parameter name other than "connect" is also read as CONNECT, so "power": false comes
    // later and overwrites "connect": true, leaving CONNECT false.
    QTest::newRow("unknown parameter name overrides connect")
        << QByteArray(R"({"profiles": [{"profileType": 2, "name": "IC-7300", "params": [)"
                      R"({"name": "connect", "value": true}, {"name": "power", "value": false}]}]})")
        << connect;

    ActivityProfile fields = named;
    fields.fieldValues.insert(LogbookModel::COLUMN_CONTEST_ID, QStringLiteral("CQ-WW-CW"));
    fields.fieldValues.insert(LogbookModel::COLUMN_STX_STRING, QString());
    // fieldID 50 is COLUMN_CONTEST_ID and 145 COLUMN_STX_STRING; QJsonValue::toString on a number
    // gives an empty string, so 599 is kept as an empty value rather than dropped.
    QTest::newRow("a number as field value reads as empty text")
        << QByteArray(R"({"fieldValues": [{"fieldID": 50, "value": "CQ-WW-CW"}, {"fieldID": 145, "value": 599}]})")
        << fields;
}

void TestActivityProfile::readConfiguration()
{
    QFETCH(QByteArray, json);
    QFETCH(ActivityProfile, expected);

    // Every row reads with the name "Act", which is why the expected activities are built from
    // named.
    const ActivityProfile activity(QStringLiteral("Act"), QJsonDocument::fromJson(json));
    QCOMPARE(activity.profile_name, expected.profile_name);
    // Comparing names and keys first makes a failure point at the part that differs before the
    // whole-record comparison.
    QCOMPARE(activity.profiles.keys(), expected.profiles.keys());
    QVERIFY(activity == expected);
    // paramNames maps CONNECT to "connect" whatever the document held.
    QCOMPARE(activity.paramNames.value(ActivityProfile::CONNECT), QStringLiteral("connect"));
}

void TestActivityProfile::writeConfiguration()
{
    // An empty activity writes only activityName, as an empty string; no profiles or fieldValues
    // keys appear.
    QCOMPARE(QJsonDocument::fromJson(ActivityProfile().toJson()).object(),
             QJsonObject({{QStringLiteral("activityName"), QString()}}));

    ActivityProfile activity;
    activity.profile_name = QStringLiteral("SOTA");
    ActivityProfile::ProfileSelection rig = selection(QStringLiteral("KX2"));
    rig.params.insert(ActivityProfile::CONNECT, true);
    activity.profiles.insert(ActivityProfile::RIG_PROFILE, rig);
    // toJson writes indented JSON, so the output holds line breaks.
    const QByteArray json = activity.toJson();
    QVERIFY(json.contains('\n'));   // indented

    const QJsonObject root = QJsonDocument::fromJson(json).object();
    // fieldValues is left out entirely when the map is empty, not written as an empty array.
    QVERIFY(!root.contains(QStringLiteral("fieldValues")));
    const QJsonObject written = root.value(QStringLiteral("profiles")).toArray().at(0).toObject();
    // RIG_PROFILE is written as the number 2, the same value readConfiguration reads back as a rig
    // selection.
    QCOMPARE(written.value(QStringLiteral("profileType")).toInt(), 2);
    QCOMPARE(written.value(QStringLiteral("name")).toString(), QStringLiteral("KX2"));
    const QJsonObject param = written.value(QStringLiteral("params")).toArray().at(0).toObject();
    QCOMPARE(param.value(QStringLiteral("name")).toString(), QStringLiteral("connect"));
    // The parameter value is written as a JSON boolean, not as text or a number.
    QVERIFY(param.value(QStringLiteral("value")).isBool());
    QVERIFY(param.value(QStringLiteral("value")).toBool());
}

void TestActivityProfile::configurationRoundTrip()
{
    ActivityProfile activity;
    activity.profile_name = QStringLiteral("Satellite");
    ActivityProfile::ProfileSelection rot = selection(QStringLiteral("Yaesu"));
    rot.params.insert(ActivityProfile::CONNECT, true);
    activity.profiles.insert(ActivityProfile::ROT_PROFILE, rot);
    activity.profiles.insert(ActivityProfile::STATION_PROFILE, selection(QStringLiteral("Home")));
    // An empty guide id is a real selection (it switches the guide off, see bandmapGuideRules) and
    // has to survive the round trip.
    activity.profiles.insert(ActivityProfile::BANDMAP_GUIDE_PROFILE, selection(QString()));
    activity.fieldValues.insert(LogbookModel::COLUMN_PROP_MODE, QStringLiteral("SAT"));
    activity.fieldValues.insert(LogbookModel::COLUMN_SAT_NAME, QStringLiteral("QO-100"));

    // The round trip passes through toJson and the reading constructor, covering selections,
    // parameters and field values together.
    const ActivityProfile back(activity.profile_name, QJsonDocument::fromJson(activity.toJson()));
    QVERIFY(back == activity);
}

void TestActivityProfile::rowsKeyedByTheirName()
{
    // Two rows cannot be read, one with malformed JSON and one with an empty config, beside one
    // good row.
    ProfileTables::exec(QStringLiteral(
        "INSERT INTO activity_profiles(profile_name, config, selected) VALUES "
        "('Broken one', '{not json', NULL), ('Broken two', '', NULL), "
        "('Good', '{\"activityName\": \"Good\", \"profiles\": [{\"profileType\": 0, \"name\": \"A2\"}]}', NULL)"));

    // The warnings come out while the manager's constructor loads the rows, so both have to be
    // expected before it is built.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"Broken one\" has an unreadable")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"Broken two\" has an unreadable")));
    ActivityProfilesManager manager;
    QCOMPARE(manager.profileNameList(), QStringList({"Broken one", "Broken two", "Good"}));
    const ActivityProfile broken = manager.getProfile(QStringLiteral("Broken one"));
    QCOMPARE(broken.profile_name, QStringLiteral("Broken one"));
    // An unreadable row still becomes an activity under its row's name, with no selections.
    QVERIFY(broken.profiles.isEmpty());

    // Saving keeps every row under its own name.
    QVERIFY(manager.save());
    // selectionRows lists "name=selected" for every row; NULL means not selected, so saving
    // selected none of the three.
    QCOMPARE(ProfileTables::selectionRows(QStringLiteral("activity_profiles")),
             QStringList({"Broken one=NULL", "Broken two=NULL", "Good=NULL"}));

    // A broken activity applied switches nothing but still reports that it was applied.
    QSignalSpy finished(&manager, &ActivityProfilesManager::changeFinished);
    // Applying an activity without selections still returns true.
    QVERIFY(manager.setCurProfile1(QStringLiteral("Broken two")));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("Broken two"));
    // Order is antenna, station, rig, rotator, layout; all stay at A1.
    QCOMPARE(currentNames(), QStringList({"A1", "A1", "A1", "A1", "A1"}));
}

void TestActivityProfile::saveWritesConfigAsJsonBytes()
{
    ActivityProfile activity = fromJson(QStringLiteral("Field Day"),
                                        R"({"profiles": [{"profileType": 1, "name": "A2"}],
                                            "fieldValues": [{"fieldID": 50, "value": "ARRL-FD"}]})");
    ActivityProfilesManager manager;
    manager.addProfile(activity.profile_name, activity);
    QVERIFY(manager.save());

    // typeof() shows the SQLite storage class: config is stored as a blob, not as text.
    QSqlQuery query(QStringLiteral("SELECT typeof(config), config FROM activity_profiles"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("blob"));
    // A fresh manager reads the blob back from the table and must rebuild the same activity.
    ActivityProfilesManager reloaded;
    QVERIFY(reloaded.getProfile(QStringLiteral("Field Day")) == activity);
}

void TestActivityProfile::applySwitchesEveryKind()
{
    QVERIFY(storeGuideG1());
    ActivityProfilesManager manager;
    manager.addProfile(QStringLiteral("All"), everyKindToA2());
    QSignalSpy finished(&manager, &ActivityProfilesManager::changeFinished);
    // Spying on the rig manager checks that a switch is announced exactly once per kind, not once
    // per step.
    QSignalSpy rigChanged(RigProfilesManager::instance(), &ProfileSignalSlot::profileChanged);

    QVERIFY(manager.setCurProfile1(QStringLiteral("All")));

    // All five kinds took A2 from the single activity.
    QCOMPARE(currentNames(), QStringList({"A2", "A2", "A2", "A2", "A2"}));
    QCOMPARE(LogParam::getBandmapGuideCurrentProfile(), QStringLiteral("g1"));
    // Selecting a known guide also switches the guide on, though init left it off.
    QVERIFY(LogParam::getBandmapGuideEnabled());
    QCOMPARE(rigChanged.size(), 1);
    QCOMPARE(finished.size(), 1);
    // changeFinished carries the activity's name as its first argument.
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("All"));
}

void TestActivityProfile::applyWithUnknownRigSwitchesTheOthers()
{
    ActivityProfilesManager manager;
    manager.addProfile(QStringLiteral("Portable"),
                       fromJson(QStringLiteral("Portable"), R"({"profiles": [
                           {"profileType": 0, "name": "A2"}, {"profileType": 2, "name": "Gone"},
                           {"profileType": 3, "name": "A2"}]})"));
    QSignalSpy finished(&manager, &ActivityProfilesManager::changeFinished);

    // The warning names the missing profile and its table; it has to be expected before the call.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("Cannot set Current Profile to .*Gone.*rig_profiles")));
    // One unknown profile does not stop the switch, and the call still returns true.
    QVERIFY(manager.setCurProfile1(QStringLiteral("Portable")));

    // Antenna and rotator switched to A2; the rig stays at A1 because "Gone" does not exist;
    // station and layout are not in this activity and stay at A1.
    QCOMPARE(currentNames(), QStringList({"A2", "A1", "A1", "A2", "A1"}));
    QCOMPARE(finished.size(), 1);
}

void TestActivityProfile::applyUnknownTypeAndNoSelections()
{
    ActivityProfilesManager manager;
    manager.addProfile(QStringLiteral("Future"),
                       fromJson(QStringLiteral("Future"), R"({"profiles": [
                           {"profileType": 6, "name": "x"}, {"profileType": 1, "name": "A2"}]})"));
    manager.addProfile(QStringLiteral("Nothing"), fromJson(QStringLiteral("Nothing"), R"({"activityName": "Nothing"})"));
    QSignalSpy finished(&manager, &ActivityProfilesManager::changeFinished);

    // Type 6 is not a known kind: it only warns, and the station selection of type 1 in the same
    // activity is still applied.
    QTest::ignoreMessage(QtWarningMsg, "Unknown Activity profile 6");
    QVERIFY(manager.setCurProfile1(QStringLiteral("Future")));
    QCOMPARE(currentNames().at(1), QStringLiteral("A2"));

    // An activity with no selections at all still reports that it finished, as the second
    // emission.
    QVERIFY(manager.setCurProfile1(QStringLiteral("Nothing")));
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.at(1).at(0).toString(), QStringLiteral("Nothing"));
}

void TestActivityProfile::noCurrentActivityAppliesNothing()
{
    ActivityProfilesManager manager;
    manager.addProfile(QStringLiteral("Rig"),
                       fromJson(QStringLiteral("Rig"), R"({"profiles": [{"profileType": 2, "name": "A2"}]})"));
    QSignalSpy finished(&manager, &ActivityProfilesManager::changeFinished);

    // With no current activity, neither setAllProfiles, choosing the empty name nor save emits
    // changeFinished or switches the rig.
    QVERIFY(manager.setAllProfiles());
    QVERIFY(manager.setCurProfile1(QString()));   // "Classic": no activity
    QVERIFY(manager.save());

    QCOMPARE(finished.size(), 0);
    QCOMPARE(currentNames().at(2), QStringLiteral("A1"));
}

void TestActivityProfile::saveAppliesCurrentActivityAgain()
{
    ActivityProfilesManager manager;
    manager.addProfile(QStringLiteral("Rig"),
                       fromJson(QStringLiteral("Rig"), R"({"profiles": [{"profileType": 2, "name": "A2"}]})"));
    // The activity switches the rig to A2; the next line sets it back by hand, so only a second
    // apply can bring A2 back.
    QVERIFY(manager.setCurProfile1(QStringLiteral("Rig")));
    QVERIFY(RigProfilesManager::instance()->setCurProfile1(QStringLiteral("A1")));
    QSignalSpy finished(&manager, &ActivityProfilesManager::changeFinished);

    // Saving applies the current activity again, which overrides the manual choice of A1.
    QVERIFY(manager.save());

    QCOMPARE(currentNames().at(2), QStringLiteral("A2"));
    QCOMPARE(finished.size(), 1);
    // The current activity's row is stored as selected.
    QCOMPARE(ProfileTables::selectionRows(QStringLiteral("activity_profiles")), QStringList({"Rig=1"}));
}

// Under another program's lock a switch is refused at once and whole: no profile, no layout and
// no guide is stored or made current, and nobody hears of a switch. Once the log is free the
// switch is stored in one transaction, and announced after its commit.
void TestActivityProfile::switchStoredWholeOrRefused()
{
    // The activity is saved first so its row exists; before records the stored selections against
    // which the refused switch is compared.
    QVERIFY(storeGuideG1());
    ActivityProfilesManager manager;
    manager.addProfile(QStringLiteral("All"), everyKindToA2());
    QVERIFY(manager.save());
    const QStringList before = storedSelections();

    // Whether the log's transaction was committed when each announcement went out.
    QStringList heard;
    // sqlite3_get_autocommit returns nonzero only when no transaction is open on the connection,
    // so note records whether each announcement came inside the transaction or after it.
    sqlite3 *handle = openSqliteHandle(QSqlDatabase::database());
    QVERIFY(handle);
    const auto note = [&heard, handle](const QString &what) {
        heard << what + (sqlite3_get_autocommit(handle) ? QStringLiteral(" after commit") : QStringLiteral(" inside"));
    };
    // listener is the context object of every connection, so they are dropped when it goes out of
    // scope, before note and heard are destroyed.
    QObject listener;
    connect(&manager, &ProfileSignalSlot::profileChanged, &listener, [&note] { note(QStringLiteral("activity")); });
    connect(RigProfilesManager::instance(), &ProfileSignalSlot::profileChanged, &listener,
            [&note] { note(QStringLiteral("rig")); });
    connect(MainLayoutProfilesManager::instance(), &ProfileSignalSlot::profileChanged, &listener,
            [&note] { note(QStringLiteral("layout")); });
    connect(BandmapGuide::instance(), &BandmapGuide::changed, &listener, [&note] { note(QStringLiteral("guide")); });
    connect(&manager, &ActivityProfilesManager::changeFinished, &listener, [&note] { note(QStringLiteral("finished")); });

    {
        // The lock is taken as another program on the same database file and held until the block
        // ends.
        LogWriteLock lock(LogWriteLock::Holder::OtherProgram, m_db->dbPath());
        QVERIFY2(lock.hold(), qPrintable(lock.errorText()));
        LogWriteTransaction::Outcome outcome;
        // The switch returns false, and outcome says why instead of the call waiting for the lock.
        QVERIFY(!manager.setCurProfile1(QStringLiteral("All"), &outcome));
        // The refusal neither waited for nor took over the other holder's lock.
        QVERIFY(LogWriteLock::isHeld(m_db->dbPath()));
        QVERIFY(outcome.busy);
        QCOMPARE(outcome.reason(), QStringLiteral("another program holds the log for writing"));
    }
    // Nothing was stored: every table's selection, the activity and the guide are as before.
    QCOMPARE(storedSelections(), before);
    QCOMPARE(currentNames(), QStringList({"A1", "A1", "A1", "A1", "A1"}));
    // The refused activity was not made current either.
    QCOMPARE(manager.getCurProfile1().profile_name, QString());
    QCOMPARE(heard, QStringList());

    // StatementWatch records the statements that follow, so the writes of one successful switch
    // can be checked.
    StatementWatch watch;
    QVERIFY(watch.isValid());
    QVERIFY(manager.setCurProfile1(QStringLiteral("All")));

    const QStringList writes = watch.writes();
    // More than two writes means selections were written between BEGIN and COMMIT; the list is
    // printed on failure.
    QVERIFY2(writes.size() > 2, qPrintable(writes.join(QLatin1Char('\n'))));
    QCOMPARE(writes.first(), QStringLiteral("BEGIN IMMEDIATE"));
    QCOMPARE(writes.last(), QStringLiteral("COMMIT"));
    // Exactly two transaction statements: every kind's selection, the layout and the guide are
    // stored in one transaction, without nested or extra ones.
    QCOMPARE(writes.filter(QRegularExpression(QStringLiteral("^(BEGIN|COMMIT|END|ROLLBACK)"))).size(), 2);
    // In each of the five profile tables A2 is selected and A1 cleared, the activity "All" is
    // selected, and the guide is "g1" and on.
    QCOMPARE(storedSelections(), QStringList({"A1=NULL A2=1", "A1=NULL A2=1", "A1=NULL A2=1", "A1=NULL A2=1",
                                              "A1=NULL A2=1", "All=1", "g1 on"}));
    QCOMPARE(currentNames(), QStringList({"A2", "A2", "A2", "A2", "A2"}));
    // Sorting drops the order of the announcements, which is not checked; only that each one came
    // after the commit.
    heard.sort();
    QCOMPARE(heard, QStringList({"activity after commit", "finished after commit", "guide after commit",
                                 "layout after commit", "rig after commit"}));
}

void TestActivityProfile::bandmapGuideRules_data()
{
    QTest::addColumn<QString>("storedGuides");
    QTest::addColumn<QString>("guideId");
    QTest::addColumn<QVariant>("expectedCurrent");
    QTest::addColumn<QVariant>("expectedEnabled");

    // g2 has a title of blanks only, and g3 gives its title under the key "name" instead of
    // "title".
    const QString guides = QStringLiteral(
        R"({"version":1,"profiles":[{"id":"g1","title":"One","ranges":[]},{"id":"g2","title":"  ","ranges":[]},)"
        R"({"id":"g3","name":"Old form","ranges":[]}]})");

    // Before each row the guide is "old", switched on.
    QTest::newRow("empty id switches the guide off") << guides << QString() << QVariant("old") << QVariant(false);
    // An id that no stored guide has changes neither the current guide nor whether it is on.
    QTest::newRow("unknown id leaves the guide alone") << guides << QStringLiteral("nope") << QVariant("old")
                                                       << QVariant(true);
    QTest::newRow("stored id becomes current") << guides << QStringLiteral("g1") << QVariant("g1") << QVariant(true);
    // A guide whose title is only blanks counts as not stored, so g2 is treated like an unknown
    // id.
    QTest::newRow("a guide without a title is not stored") << guides << QStringLiteral("g2") << QVariant("old")
                                                           << QVariant(true);
    QTest::newRow("title under its old key") << guides << QStringLiteral("g3") << QVariant("g3") << QVariant(true);
    // With no guides stored, the id "iaru-region-1" is still accepted and becomes current.
    QTest::newRow("nothing stored: the example guide") << QString() << QStringLiteral("iaru-region-1")
                                                       << QVariant("iaru-region-1") << QVariant(true);
}

void TestActivityProfile::bandmapGuideRules()
{
    QFETCH(QString, storedGuides);
    QFETCH(QString, guideId);
    QFETCH(QVariant, expectedCurrent);
    QFETCH(QVariant, expectedEnabled);

    // Each row starts from its own guide list, with "old" current and the guide on.
    QVERIFY(LogParam::setBandmapGuideProfiles(storedGuides));
    QVERIFY(LogParam::setBandmapGuideCurrentProfile(QStringLiteral("old")));
    QVERIFY(LogParam::setBandmapGuideEnabled(true));

    ActivityProfilesManager manager;
    QSignalSpy guideChanged(BandmapGuide::instance(), &BandmapGuide::changed);
    // The call returns true in every row, also when it leaves the guide alone.
    QVERIFY(manager.applyBandmapGuideProfile(guideId));

    QCOMPARE(LogParam::getBandmapGuideCurrentProfile(), expectedCurrent.toString());
    QCOMPARE(LogParam::getBandmapGuideEnabled(), expectedEnabled.toBool());
    // The band map and the rig panel hear of every switch, and only of a switch.
    const bool switched = expectedCurrent.toString() != QStringLiteral("old") || !expectedEnabled.toBool();
    QCOMPARE(guideChanged.isEmpty(), !switched);
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestActivityProfile)
#include "tst_activityprofile.moc"

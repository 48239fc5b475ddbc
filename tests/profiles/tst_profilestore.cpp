// The profile store shared by every kind, exercised through real managers on a migrated
// database: selection in memory and in the table, the all-or-nothing save, and readers on
// worker threads while the GUI thread switches and saves.

#include <atomic>
#include <memory>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "common/testdatabase.h"
#include "data/antprofile.h"
#include "data/rigprofile.h"
#include "data/stationprofile.h"
#include "profiles/profiletables.h"

using ProfileTables::selectionRows;

namespace {

// Builds an antenna profile whose description is derived from its name and whose only other
// variable value is the offset, so two calls with the same arguments give equal records and tests
// can compare whole profiles against a fresh call.
AntProfile ant(const QString &name, double offset = 0)
{
    AntProfile profile;
    profile.profile_name = name;
    profile.desc = name + QStringLiteral(" antenna");
    profile.azimuth_beamwidth = 60;
    profile.azimuth_offset = offset;
    return profile;
}

// Adds one antenna profile per name and saves them.
bool saveAntennas(AntProfilesManager &manager, const QStringList &names)
{
    // A name that is already held is replaced rather than added twice, as
    // addReplacesAndNamesSortCaseSensitively checks, so nothing reaches the table until the save.
    for (const QString &name : names)
        manager.addProfile(name, ant(name));
    return manager.save();
}

// Gives the profile a callsign, so its row passes the station table's NOT NULL check, unlike the
// hand-built profiles in the failed-save tests.
StationProfile station(const QString &name, const QString &callsign)
{
    StationProfile profile;
    profile.profile_name = name;
    profile.callsign = callsign;
    profile.locator = QStringLiteral("JO70");
    return profile;
}

// A rig profile whose every text is derived from its name and whose numbers from its index,
// so that a torn copy is visible.
RigProfile consistentRig(const QString &name, int index)
{
    // For example consistentRig("rig2", 2) gives port "rig2/port", host "rig2.example", args "rig2
    // args", model 2, netport 4002 and rit_offset 0.2.
    RigProfile rig;
    rig.profile_name = name;
    rig.port_pathname = name + QStringLiteral("/port");
    rig.hostname = name + QStringLiteral(".example");
    rig.rigctld_args = name + QStringLiteral(" args");
    rig.model = index;
    rig.netport = quint16(4000 + index);
    rig.rit_offset = index / 10.0;
    return rig;
}

// Accepts either the default record or one that matches consistentRig field for field; a copy that
// mixes fields of two profiles fails at least one comparison, e.g. name "rig3" with model 1 fails
// on the port, netport and final name checks.
bool isConsistentRig(const RigProfile &rig)
{
    // The empty record counts as whole, because removing the current profile leaves no current one
    // and a reader may see that moment.
    if (rig == RigProfile())
        return true;
    const int index = rig.model;
    return rig.port_pathname == rig.profile_name + QStringLiteral("/port")
           && rig.hostname == rig.profile_name + QStringLiteral(".example")
           && rig.rigctld_args == rig.profile_name + QStringLiteral(" args") && rig.netport == quint16(4000 + index)
           && rig.rit_offset == index / 10.0 && rig.profile_name == QStringLiteral("rig%1").arg(index);
}

// Anchored at the start; matches the warning getProfile gives for a name the store does not hold,
// and is shared by getProfileOfMissingName and the message counter of the threaded test.
const QRegularExpression notFoundWarning(QStringLiteral("^Profile .* not found"));

} // namespace

// All slots use one migrated test database; init restores every profile table before each test
// function, so rows, selections and renames of one test never reach the next.
class TestProfileStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void noSelectedRowGivesEmptyCurrent();
    void selectionFollowsSwitches();
    void unknownNameChangesNothing();
    void emptyNameClearsSelection();
    void reselectingEmitsAgain();
    void constructorReadsSelectedRow();
    void getProfileOfMissingName_data();
    void getProfileOfMissingName();
    void addReplacesAndNamesSortCaseSensitively();
    void removeCurrentClearsSelectionWithTheSave();
    void removeOtherKeepsCurrent();
    void saveMarksCurrentRowAgain();
    void saveOfEmptyStoreDeletesEveryRow();
    void failedSaveKeepsTable();
    void failedSaveInsideCallersTransaction();
    void missingTableLeavesStoreEmpty();

    void workersReadWhileGuiSwitchesAndSaves();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestProfileStore::initTestCase()
{
    // The database must be valid before snapshotAll records the tables' initial state, which init
    // later restores.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    ProfileTables::snapshotAll();
}

void TestProfileStore::cleanupTestCase()
{
    m_db.reset();
}

void TestProfileStore::init()
{
    // QtTest calls init before every test function, so each one starts from the snapshot taken in
    // initTestCase.
    ProfileTables::restoreAll();
}

void TestProfileStore::noSelectedRowGivesEmptyCurrent()
{
    // The selected column is left out, so no row is marked: the current profile is the empty
    // record, yet the profile is still readable by name.
    ProfileTables::exec(QStringLiteral("INSERT INTO ant_profiles(profile_name, desc) VALUES ('Yagi', 'x')"));
    AntProfilesManager manager;
    QCOMPARE(manager.getCurProfile1(), AntProfile());
    QCOMPARE(manager.getProfile(QStringLiteral("Yagi")).desc, QStringLiteral("x"));
}

void TestProfileStore::selectionFollowsSwitches()
{
    AntProfilesManager manager;
    QVERIFY(saveAntennas(manager, {"A", "B"}));
    // Created after the save, so only the two switches are counted.
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);

    QVERIFY(manager.setCurProfile1(QStringLiteral("A")));
    // A switch writes the selection at once, without a save: 1 on the chosen row and NULL, not 0,
    // on all the others.
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"A=1", "B=NULL"}));
    QVERIFY(manager.setCurProfile1(QStringLiteral("B")));
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"A=NULL", "B=1"}));

    QCOMPARE(manager.getCurProfile1(), ant(QStringLiteral("B")));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("A"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("B"));
}

void TestProfileStore::unknownNameChangesNothing()
{
    AntProfilesManager manager;
    QVERIFY(saveAntennas(manager, {"A"}));
    QVERIFY(manager.setCurProfile1(QStringLiteral("A")));
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);

    // ignoreMessage also makes the test fail if the warning naming the profile and the table is
    // not logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^Cannot set Current Profile to .*\"Nope\".*because is not not a valid "
                                           "profile name.*ant_profiles")));
    // A refused switch returns false, emits nothing and leaves both memory and table on "A".
    QVERIFY(!manager.setCurProfile1(QStringLiteral("Nope")));

    QCOMPARE(spy.size(), 0);
    QCOMPARE(manager.getCurProfile1().profile_name, QStringLiteral("A"));
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"A=1"}));
}

void TestProfileStore::emptyNameClearsSelection()
{
    AntProfilesManager manager;
    QVERIFY(saveAntennas(manager, {"A", "B"}));
    QVERIFY(manager.setCurProfile1(QStringLiteral("A")));
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);

    // An empty name is accepted: it returns true, sets every row to NULL and announces an empty
    // name.
    QVERIFY(manager.setCurProfile1(QString()));

    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"A=NULL", "B=NULL"}));
    QCOMPARE(manager.getCurProfile1(), AntProfile());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString());
}

void TestProfileStore::reselectingEmitsAgain()
{
    AntProfilesManager manager;
    QVERIFY(saveAntennas(manager, {"A"}));
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);

    QVERIFY(manager.setCurProfile1(QStringLiteral("A")));
    // Choosing the current profile again still emits, so listeners cannot treat profileChanged as
    // meaning a different name.
    QVERIFY(manager.setCurProfile1(QStringLiteral("A")));

    QCOMPARE(spy.size(), 2);
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"A=1"}));
}

void TestProfileStore::constructorReadsSelectedRow()
{
    // Of the selected values NULL, 1 and 0, the constructor takes only the row marked 1 as
    // current.
    ProfileTables::exec(QStringLiteral("INSERT INTO ant_profiles(profile_name, desc, selected) "
                                       "VALUES ('A', 'a', NULL), ('B', 'b', 1), ('C', 'c', 0)"));
    AntProfilesManager manager;
    QCOMPARE(manager.getCurProfile1().desc, QStringLiteral("b"));
}

void TestProfileStore::getProfileOfMissingName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("warns");
    // Empty names return the empty record with no warning (failOnWarning turns one into a
    // failure); unknown names warn, and "yagi" shows that lookup is case-sensitive.
    QTest::newRow("empty name, silently") << QString() << false;
    QTest::newRow("unknown name, with a warning") << QStringLiteral("Ghost") << true;
    QTest::newRow("differs in letter case") << QStringLiteral("yagi") << true;
}

void TestProfileStore::getProfileOfMissingName()
{
    QFETCH(QString, name);
    QFETCH(bool, warns);

    AntProfilesManager manager;
    manager.addProfile(QStringLiteral("Yagi"), ant(QStringLiteral("Yagi")));
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, notFoundWarning);
    else
        QTest::failOnWarning(notFoundWarning);
    QCOMPARE(manager.getProfile(name), AntProfile());
}

void TestProfileStore::addReplacesAndNamesSortCaseSensitively()
{
    AntProfilesManager manager;
    manager.addProfile(QStringLiteral("b"), ant(QStringLiteral("b")));
    manager.addProfile(QStringLiteral("A"), ant(QStringLiteral("A")));
    manager.addProfile(QStringLiteral("a"), ant(QStringLiteral("a"), 1));
    // The second add under "a" replaces the first, leaving one "a" with offset 2; names sort by
    // character code, so "A" comes before "a" and "b".
    manager.addProfile(QStringLiteral("a"), ant(QStringLiteral("a"), 2));

    QCOMPARE(manager.profileNameList(), QStringList({"A", "a", "b"}));
    QCOMPARE(manager.getProfile(QStringLiteral("a")).azimuth_offset, 2.0);
}

void TestProfileStore::removeCurrentClearsSelectionWithTheSave()
{
    AntProfilesManager manager;
    QVERIFY(saveAntennas(manager, {"A", "B"}));
    QVERIFY(manager.setCurProfile1(QStringLiteral("A")));
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);

    // Removing the current profile clears it in memory at once but emits nothing until the save,
    // which deletes the row and announces an empty name.
    manager.removeProfile(QStringLiteral("A"));

    QCOMPARE(spy.size(), 0);
    QCOMPARE(manager.getCurProfile1(), AntProfile());
    QCOMPARE(manager.profileNameList(), QStringList({"B"}));
    // Nothing is written before the next save: the row and its selection go with it.
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"A=1", "B=NULL"}));

    QVERIFY(manager.save());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString());
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"B=NULL"}));
}

void TestProfileStore::removeOtherKeepsCurrent()
{
    AntProfilesManager manager;
    QVERIFY(saveAntennas(manager, {"A", "B"}));
    QVERIFY(manager.setCurProfile1(QStringLiteral("A")));

    // Removing a profile that is not current keeps the current one, and the table is untouched
    // before any save.
    manager.removeProfile(QStringLiteral("B"));

    QCOMPARE(manager.getCurProfile1().profile_name, QStringLiteral("A"));
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"A=1", "B=NULL"}));
}

void TestProfileStore::saveMarksCurrentRowAgain()
{
    AntProfilesManager manager;
    QVERIFY(saveAntennas(manager, {"A", "B"}));
    QVERIFY(manager.setCurProfile1(QStringLiteral("B")));
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);

    manager.addProfile(QStringLiteral("C"), ant(QStringLiteral("C")));
    // The save rewrites the rows and marks the current one again, emitting profileChanged("B")
    // once although the current name did not change; a fresh manager then reads the same selection
    // and names.
    QVERIFY(manager.save());

    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"A=NULL", "B=1", "C=NULL"}));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("B"));

    AntProfilesManager reloaded;
    QCOMPARE(reloaded.getCurProfile1(), ant(QStringLiteral("B")));
    QCOMPARE(reloaded.profileNameList(), QStringList({"A", "B", "C"}));
}

void TestProfileStore::saveOfEmptyStoreDeletesEveryRow()
{
    ProfileTables::exec(QStringLiteral("INSERT INTO ant_profiles(profile_name) VALUES ('A'), ('B')"));
    // The manager loads A and B from the table; once both are removed, the save deletes every row
    // and announces an empty current name.
    AntProfilesManager manager;
    manager.removeProfile(QStringLiteral("A"));
    manager.removeProfile(QStringLiteral("B"));
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);

    QVERIFY(manager.save());

    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString());
}

void TestProfileStore::failedSaveKeepsTable()
{
    StationProfilesManager manager;
    manager.addProfile(QStringLiteral("Home"), station(QStringLiteral("Home"), QStringLiteral("OK1AA")));
    manager.addProfile(QStringLiteral("Portable"), station(QStringLiteral("Portable"), QStringLiteral("OK1AA/P")));
    QVERIFY(manager.save());
    QVERIFY(manager.setCurProfile1(QStringLiteral("Portable")));
    // Taken after a successful save and switch, so it holds Home=NULL and Portable=1.
    const QStringList before = selectionRows(QStringLiteral("station_profiles"));

    // A profile never given a callsign: the table's NOT NULL refuses its row. It sorts between
    // the good ones, so rows are written both before and after the failure.
    StationProfile noCallsign;
    noCallsign.locator = QStringLiteral("JN79");
    manager.addProfile(QStringLiteral("Contest"), noCallsign);
    // Replaces Home with a new callsign, so an undone save shows up as the old callsign after
    // reloading.
    manager.addProfile(QStringLiteral("Home"), station(QStringLiteral("Home"), QStringLiteral("OK1ZZ")));
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Station Profile DB insert error .*NOT NULL")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Profiles not saved")));
    LogWriteTransaction::Outcome outcome;
    // The failure is the insert error, logged at info level, followed by the "Profiles not saved"
    // warning; the outcome reports neither stored nor busy.
    QVERIFY(!manager.save(&outcome));
    QVERIFY(!outcome.stored);
    QVERIFY(!outcome.busy);

    // Equal rows and a reload that still reads OK1AA and Portable show the whole save was undone,
    // including the rows written around the refused one.
    QCOMPARE(selectionRows(QStringLiteral("station_profiles")), before);
    StationProfilesManager reloaded;
    QCOMPARE(reloaded.getProfile(QStringLiteral("Home")).callsign, QStringLiteral("OK1AA"));
    QCOMPARE(reloaded.getCurProfile1().profile_name, QStringLiteral("Portable"));
    // Memory keeps every edit; nothing was stored, so nothing is announced.
    QCOMPARE(manager.profileNameList(), QStringList({"Contest", "Home", "Portable"}));
    QCOMPARE(manager.getProfile(QStringLiteral("Home")).callsign, QStringLiteral("OK1ZZ"));
    QCOMPARE(spy.size(), 0);
}

void TestProfileStore::failedSaveInsideCallersTransaction()
{
    StationProfilesManager manager;
    manager.addProfile(QStringLiteral("Home"), station(QStringLiteral("Home"), QStringLiteral("OK1AA")));
    QVERIFY(manager.save());

    // A transaction is opened before the save, and a row is written to another table inside it, to
    // check what the failed write leaves of the caller's work.
    QSqlDatabase db = QSqlDatabase::database();
    QVERIFY(db.transaction());
    ProfileTables::exec(QStringLiteral("INSERT INTO ant_profiles(profile_name) VALUES ('Outer')"));
    manager.addProfile(QStringLiteral("Broken"), StationProfile());
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Station Profile DB insert error")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Profiles not saved")));
    // writeProfiles is called inside the open transaction and fails on "Broken", an empty profile
    // without a callsign.
    QVERIFY(!manager.writeProfiles());
    // Only the save's own work is undone; the caller's transaction goes on.
    QVERIFY(db.commit());

    // After commit, the station table holds only the earlier Home row while the caller's "Outer"
    // row is kept.
    QCOMPARE(selectionRows(QStringLiteral("station_profiles")), QStringList({"Home=NULL"}));
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"Outer=NULL"}));
}

void TestProfileStore::missingTableLeavesStoreEmpty()
{
    ProfileTables::exec(QStringLiteral("INSERT INTO ant_profiles(profile_name, selected) VALUES ('A', 1)"));
    // With the table renamed, every statement on ant_profiles fails to prepare; row A and its
    // selection stay in the renamed table.
    ProfileTables::exec(QStringLiteral("ALTER TABLE ant_profiles RENAME TO ant_profiles_away"));

    // The constructor's select fails with a warning and an info message, and the store stays
    // empty.
    QTest::ignoreMessage(QtWarningMsg, "Cannot prepare select");
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Ant Profile DB select error ")));
    AntProfilesManager manager;
    QCOMPARE(manager.profileNameList(), QStringList());
    QCOMPARE(manager.getCurProfile1(), AntProfile());

    // Nothing can be written: no statement runs and no reselect is announced.
    manager.addProfile(QStringLiteral("B"), ant(QStringLiteral("B")));
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);
    QTest::ignoreMessage(QtWarningMsg, "cannot prepare Delete statement");
    // The save stops when its delete statement cannot be prepared and emits nothing.
    QVERIFY(!manager.save());
    QCOMPARE(spy.size(), 0);

    ProfileTables::exec(QStringLiteral("ALTER TABLE ant_profiles_away RENAME TO ant_profiles"));
    // Once renamed back, row A still has its selection, so the failed save wrote nothing.
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"A=1"}));
}

namespace {
// Atomic because the handler runs on the reader threads as well as the GUI thread.
std::atomic<int> g_notFoundWarnings{0};
// The handler in place before countNotFound, reinstalled once the readers are joined.
QtMessageHandler g_previousHandler = nullptr;

// Only not-found warnings are counted and swallowed; other messages go to the previous handler,
// and are dropped if there was none.
void countNotFound(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && notFoundWarning.match(message).hasMatch())
        ++g_notFoundWarnings;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Stops and joins the reader threads however the test function ends.
struct Readers
{
    // Polled by each reader loop and set only by the destructor.
    std::atomic<bool> stop{false};
    QList<QThread *> threads;
    // Runs when the block ends, including an early return from a failing QVERIFY, so the threads
    // never outlive the manager they read; stop must be set before wait, or wait would block on
    // endless loops.
    ~Readers()
    {
        stop = true;
        for (QThread *thread : std::as_const(threads)) {
            thread->wait();
            // Threads from QThread::create have no parent, so they are deleted here after joining.
            delete thread;
        }
    }
};
} // namespace

// The rig, rotator and CW threads read profiles while the GUI thread switches the current
// one, adds, removes and saves. Every read must be a whole record: the empty one or a
// consistent profile, and the current profile is never a name the map no longer holds.
void TestProfileStore::workersReadWhileGuiSwitchesAndSaves()
{
    // The stable profiles rig0 to rig3 are never removed, so readers may always ask for them.
    RigProfilesManager manager;
    static constexpr int stableCount = 4;
    for (int i = 0; i < stableCount; ++i) {
        const QString name = QStringLiteral("rig%1").arg(i);
        manager.addProfile(name, consistentRig(name, i));
    }
    QVERIFY(manager.save());

    g_notFoundWarnings = 0;
    // Installed before any reader starts, so every not-found warning is counted.
    g_previousHandler = qInstallMessageHandler(countNotFound);
    std::atomic<int> torn{0};
    // reads proves the workers ran at least one full loop; torn counts any read that was not
    // whole.
    std::atomic<long> reads{0};
    {
        Readers readers;
        for (int w = 0; w < 4; ++w) {
            // Captures by reference; safe because Readers, declared after these locals, joins the
            // threads before they go out of scope.
            readers.threads << QThread::create([&manager, &readers, &torn, &reads] {
                while (!readers.stop.load()) {
                    if (!isConsistentRig(manager.getCurProfile1()))
                        ++torn;
                    // Names listed a moment ago may be gone by now; only the stable ones are read.
                    if (manager.profileNameList().size() < stableCount)
                        ++torn;
                    for (int i = 0; i < stableCount; ++i) {
                        // Each stable lookup must return a whole record and must not warn; a
                        // warning would be counted by countNotFound.
                        if (!isConsistentRig(manager.getProfile(QStringLiteral("rig%1").arg(i))))
                            ++torn;
                    }
                    ++reads;
                }
            });
            // Started after being appended, so the destructor joins every thread that runs.
            readers.threads.last()->start();
        }

        // "rig4" with index 4, so its record also passes isConsistentRig.
        const QString transient = QStringLiteral("rig%1").arg(stableCount);
        for (int round = 0; round < 2000; ++round) {
            // Each round selects a stable profile, adds and selects the transient one, replaces
            // the next stable one with an equal new record, then removes the transient one,
            // leaving no current profile; rounds 0, 50 and so on up to 1950 also save, 40 times in
            // all.
            QVERIFY(manager.setCurProfile1(QStringLiteral("rig%1").arg(round % stableCount)));
            manager.addProfile(transient, consistentRig(transient, stableCount));
            QVERIFY(manager.setCurProfile1(transient));
            // Replacing a record while workers copy it.
            const QString replaced = QStringLiteral("rig%1").arg((round + 1) % stableCount);
            manager.addProfile(replaced, consistentRig(replaced, (round + 1) % stableCount));
            manager.removeProfile(transient);
            if (round % 50 == 0)
                QVERIFY(manager.save());
        }
    }
    // Reinstalled only after the block has joined every reader, so no thread calls countNotFound
    // any more.
    qInstallMessageHandler(g_previousHandler);

    // No not-found warning means no reader of the current or a stable profile ever hit a name
    // missing from the store.
    QCOMPARE(g_notFoundWarnings.load(), 0);
    QCOMPARE(torn.load(), 0);
    QVERIFY(reads.load() > 0);
}

QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profilestore.moc"

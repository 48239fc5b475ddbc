// Every profile kind on a migrated database: rows written by save() read back equal, rows
// with NULLs load as the kind defines, the seeded profiles load as given, and the records'
// own rules (port types, join conditions, summaries, stream forms, layout text forms).

#include <memory>

#include <QBuffer>
#include <QDataStream>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "common/testdatabase.h"
#include "cwkey/drivers/cwkey.h"
#include "data/antprofile.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "profiles/profiletables.h"

namespace {

// Saves one profile through a manager and loads it again through a fresh one.
template<typename Manager, typename Profile>
Profile savedAndLoaded(const Profile &profile)
{
    {
        // The first manager is destroyed before the reload, so the result comes from the table and
        // not from a manager's memory.
        Manager manager;
        manager.addProfile(profile.profile_name, profile);
        // A failed save returns a default record, so the caller's comparison fails instead of
        // passing on stale data.
        if (!manager.save())
            return Profile();
    }
    Manager reloaded;
    return reloaded.getProfile(profile.profile_name);
}

// Saves the profile as the current one, then makes a fresh manager on a thread of its own and
// reads it there: "names|current name".
template<typename Manager, typename Profile>
QString readOnAWorker(const Profile &profile)
{
    {
        Manager manager;
        manager.addProfile(profile.profile_name, profile);
        // The profile is both saved and made current, so a manager that could read the table would
        // report its name after the bar.
        if (!manager.save() || !manager.setCurProfile1(profile.profile_name))
            return QStringLiteral("not saved");
    }
    QString seen;
    // The second manager is constructed on the worker thread, which is the case under test; seen
    // is written there and read only after wait().
    std::unique_ptr<QThread> worker(QThread::create([&seen] {
        Manager manager;
        seen = manager.profileNameList().join(QLatin1Char(',')) + QLatin1Char('|')
               + manager.getCurProfile1().profile_name;
    }));
    worker->start();
    // Waiting at most ten seconds turns a hang into a failing comparison with a marker text.
    if (!worker->wait(10000))
        return QStringLiteral("worker stuck");
    // "|" means no profile names and an empty current name.
    return seen;
}

// Streams a record as a QVariant, which works only when its operators are registered with
// its metatype.
template<typename Profile>
Profile streamedAsVariant(const Profile &profile)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QVariant::fromValue(profile);
    }
    QDataStream in(bytes);
    QVariant variant;
    in >> variant;
    // value<Profile>() gives a default record if the variant does not hold a Profile, so a failed
    // stream shows up as an inequality.
    return variant.value<Profile>();
}

// Every field holds a non-default value, so a column that is not saved or loaded shows up as a
// difference.
StationProfile fullStation()
{
    StationProfile p;
    p.profile_name = QStringLiteral("Home");
    p.callsign = QStringLiteral("OK1ABC");
    p.locator = QStringLiteral("JO70FD");
    p.operator_name = QStringLiteral("Jan");
    p.operator_callsign = QStringLiteral("OK1XYZ");
    p.qth_name = QStringLiteral("Praha");
    p.iota = QStringLiteral("EU-001");
    p.pota = QStringLiteral("OK-0001");
    p.sota = QStringLiteral("OK/PL-001");
    p.sig = QStringLiteral("CASTLE");
    p.sig_info = QStringLiteral("Karlstejn");
    p.vucc = QStringLiteral("JO70,JO80");
    p.wwff = QStringLiteral("OKFF-0001");
    // The three numbers are nonzero, so they also take part in the join condition (a zero number
    // is left out).
    p.ituz = 28;
    p.cqz = 15;
    p.dxcc = 503;
    p.country = QStringLiteral("Czech Republic");
    p.county = QStringLiteral("Central");
    p.darc_dok = QStringLiteral("A01");
    return p;
}

RigProfile fullRig()
{
    RigProfile p;
    p.profile_name = QStringLiteral("IC-7300");
    p.port_pathname = QStringLiteral("/dev/ttyUSB0");
    p.hostname = QStringLiteral("shack.local");
    p.flowcontrol = QStringLiteral("hardware");
    p.parity = QStringLiteral("even");
    // Negative and fractional offsets check that these columns keep sign and fraction.
    p.rit_offset = -0.0015;
    p.xit_offset = 0.002;
    p.default_pwr = 75.5;
    p.assigned_cw_key = QStringLiteral("WinKey");
    p.ptt_type = QStringLiteral("RIG");
    p.ptt_port_pathname = QStringLiteral("/dev/ttyUSB1");
    p.rts = QStringLiteral("high");
    p.dtr = QStringLiteral("low");
    p.rigctld_path = QStringLiteral("/usr/bin/rigctld");
    p.rigctld_args = QStringLiteral("-vvv");
    p.model = 3073;
    p.baudrate = 115200;
    p.stopbits = 1.5f;
    p.pollinterval = 500;
    p.txfreq_start = 1.8f;
    p.txfreq_end = 54.1f;
    p.driver = 1;
    // 65535 is the largest value that fits in 16 bits; 70000 below is cut to its low 16 bits.
    p.netport = 65535;
    // 0x94 is 148.
    p.civaddr = 0x94;
    p.rigctld_port = 4533;
    p.databits = 8;
    p.get_freq = p.get_mode = p.get_vfo = p.get_pwr = p.get_rit = p.get_ptt = p.qsy_wiping = true;
    // get_xit is true in a default record, so false here checks that the column is really written.
    p.get_xit = false;
    p.get_key_speed = p.key_speed_sync = p.dxspot2rig = p.share_rigctld = p.get_split = true;
    return p;
}

RotProfile fullRot()
{
    RotProfile p;
    p.profile_name = QStringLiteral("Yaesu");
    p.model = 603;
    p.port_pathname = QStringLiteral("/dev/ttyS0");
    p.hostname = QStringLiteral("rot.local");
    p.netport = 4533;
    p.baudrate = 9600;
    p.databits = 7;
    // Two stop bits, unlike the rig's 1.5.
    p.stopbits = 2;
    p.flowcontrol = QStringLiteral("software");
    p.parity = QStringLiteral("odd");
    p.driver = 2;
    return p;
}

CWKeyProfile fullCWKey()
{
    CWKeyProfile p;
    p.profile_name = QStringLiteral("WinKey");
    // Enum values of CWKey; key_mode differs from the default IAMBIC_B checked in cwKeyDefaults.
    p.model = CWKey::WINKEY_KEYER;
    p.default_speed = 28;
    p.key_mode = CWKey::ULTIMATE;
    p.port_pathname = QStringLiteral("/dev/ttyACM0");
    p.baudrate = 1200;
    p.hostname = QStringLiteral("keyer.local");
    p.netport = 6789;
    p.paddle_swap = true;
    p.paddle_only_sidetone = true;
    p.sidetone_frequency = 650;
    return p;
}

} // namespace

class TestProfileKinds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void savedProfilesLoadEqual();
    void recordsStreamThroughVariants();
    void madeOffTheWindowThreadLoadsNothingAndSaysSo();

    void stationJoinCondition_data();
    void stationJoinCondition();
    void stationJoinMatchesContacts();
    void stationSummary_data();
    void stationSummary();
    void stationFindByCallsign();
    void stationStreamOrder();

    void rigNullColumns_data();
    void rigNullColumns();
    void rigCivAddressStorage_data();
    void rigCivAddressStorage();
    void rigPortType_data();
    void rigPortType();
    void rigSummaryAndEmptyRecord();
    void rigSaveEmitsCurrentName();

    void rotNullDriverAndPortType();

    void antennaNullAnglesAndStream();

    void cwKeyConversions_data();
    void cwKeyConversions();
    void cwKeyDefaults();

    void cwShortcutSeedAndRoundTrip();
    void cwShortcutShortListDoesNotInherit();

    void rotButtonsSeedAndRoundTrip();
    void rotButtonsNullBearing();

    void layoutIdLists_data();
    void layoutIdLists();
    void layoutPairLists_data();
    void layoutPairLists();
    void layoutRoundTripKeepsZeroBytes();
    void layoutNullTabsAndForeignBase64();
    void layoutClassicAndEquality();
    void layoutStream();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestProfileKinds::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The tables are snapshotted once after the database is made; init restores them before each
    // test, so rows inserted by one test do not reach the next.
    ProfileTables::snapshotAll();
}

void TestProfileKinds::cleanupTestCase()
{
    m_db.reset();
}

void TestProfileKinds::madeOffTheWindowThreadLoadsNothingAndSaysSo()
{
    // The database connection belongs to this thread: a manager made elsewhere cannot read
    // its table, and says so instead of standing there empty without a word.
    const auto refusal = [](const char *table) {
        // The message names the table of the manager that was first made on another thread.
        return QRegularExpression(QStringLiteral("The profile manager of %1 was first used on .* instead of the "
                                                 "window's thread")
                                      .arg(QLatin1String(table)));
    };
    // The critical message is emitted on the worker and has to be expected before the worker
    // starts.
    QTest::ignoreMessage(QtCriticalMsg, refusal("cwkey_profiles"));
    // "|" shows the worker's manager loaded no names and no current profile, although the profile
    // was saved just before.
    QCOMPARE((readOnAWorker<CWKeyProfilesManager>(fullCWKey())), QStringLiteral("|"));
    QTest::ignoreMessage(QtCriticalMsg, refusal("rig_profiles"));
    QCOMPARE((readOnAWorker<RigProfilesManager>(fullRig())), QStringLiteral("|"));
    QTest::ignoreMessage(QtCriticalMsg, refusal("rot_profiles"));
    QCOMPARE((readOnAWorker<RotProfilesManager>(fullRot())), QStringLiteral("|"));

    // Made here, the same managers hold the profiles, and a worker reads them.
    CWKeyProfilesManager keys;
    // A manager made on this thread reads the same rows and has the current profile that
    // readOnAWorker set.
    QCOMPARE(keys.getCurProfile1(), fullCWKey());
    QString seen;
    // The worker only reads a manager already loaded on this thread, which works.
    std::unique_ptr<QThread> worker(QThread::create([&] { seen = keys.getCurProfile1().profile_name; }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QCOMPARE(seen, fullCWKey().profile_name);
}

void TestProfileKinds::init()
{
    ProfileTables::restoreAll();
}

void TestProfileKinds::savedProfilesLoadEqual()
{
    // The extra parentheses keep the comma of the template arguments from splitting QCOMPARE's
    // arguments.
    QCOMPARE((savedAndLoaded<StationProfilesManager>(fullStation())), fullStation());
    QCOMPARE((savedAndLoaded<RigProfilesManager>(fullRig())), fullRig());
    QCOMPARE((savedAndLoaded<RotProfilesManager>(fullRot())), fullRot());
    QCOMPARE((savedAndLoaded<CWKeyProfilesManager>(fullCWKey())), fullCWKey());

    AntProfile ant;
    ant.profile_name = QStringLiteral("Dipole");
    ant.desc = QStringLiteral("40 m dipole");
    ant.azimuth_beamwidth = 60;
    ant.azimuth_offset = -12.5;
    // Beamwidth and a negative fractional offset round-trip through the antenna table.
    QCOMPARE((savedAndLoaded<AntProfilesManager>(ant)), ant);

    RigProfile noCivAddress = fullRig();
    // civaddr -1 means no address and is stored as NULL (see rigCivAddressStorage); it must load
    // as -1 again.
    noCivAddress.civaddr = -1;
    QCOMPARE((savedAndLoaded<RigProfilesManager>(noCivAddress)), noCivAddress);
}

void TestProfileKinds::recordsStreamThroughVariants()
{
    QCOMPARE(streamedAsVariant(fullStation()), fullStation());
    QCOMPARE(streamedAsVariant(fullRig()), fullRig());
    QCOMPARE(streamedAsVariant(fullRot()), fullRot());
    QCOMPARE(streamedAsVariant(fullCWKey()), fullCWKey());

    AntProfile ant;
    ant.profile_name = QStringLiteral("Yagi");
    ant.desc = QStringLiteral("5 el");
    ant.azimuth_beamwidth = 42.5;
    ant.azimuth_offset = 7;
    QCOMPARE(streamedAsVariant(ant), ant);

    // Only some of the shortcut slots are filled; the lists are compared as a whole, empty slots
    // included.
    CWShortcutProfile shortcuts;
    shortcuts.profile_name = QStringLiteral("S&P");
    shortcuts.shortDescs[6] = QStringLiteral("73");
    shortcuts.macros[0] = QStringLiteral("<DXCALL> 5NN");
    const CWShortcutProfile shortcutsBack = streamedAsVariant(shortcuts);
    QCOMPARE(shortcutsBack.shortDescs, shortcuts.shortDescs);
    QCOMPARE(shortcutsBack.macros, shortcuts.macros);

    RotUsrButtonsProfile buttons;
    buttons.profile_name = QStringLiteral("EU");
    buttons.shortDescs = QStringList({"W", "", "", "JA"});
    // -1 values mark unset buttons and must come back unchanged.
    buttons.values = {270, -1, -1, 35.5};
    const RotUsrButtonsProfile buttonsBack = streamedAsVariant(buttons);
    QCOMPARE(buttonsBack.shortDescs, buttons.shortDescs);
    QCOMPARE(buttonsBack.values, buttons.values);
}

void TestProfileKinds::stationJoinCondition_data()
{
    QTest::addColumn<StationProfile>("profile");
    QTest::addColumn<QStringList>("terms");

    // The callsign and locator terms appear in every condition, also for an empty record.
    const QStringList fixed{QStringLiteral("contacts.station_callsign = station_profiles.callsign"),
                            QStringLiteral("contacts.my_gridsquare = station_profiles.locator")};
    QTest::newRow("empty record: the two fixed terms") << StationProfile() << fixed;

    StationProfile zones;
    // ituz 0 is left out while dxcc 230 is kept, so only nonzero numbers add terms.
    zones.ituz = 0;
    zones.dxcc = 230;
    QTest::newRow("a zero number takes no part")
        << zones << fixed + QStringList{QStringLiteral("contacts.my_dxcc = station_profiles.dxcc")};

    // Two fixed terms plus fifteen from the fields make seventeen; the order follows this list,
    // not the record's declaration order.
    QTest::newRow("every field: seventeen terms in order")
        << fullStation()
        << fixed
               + QStringList{
                   QStringLiteral("contacts.my_name_intl = station_profiles.operator_name"),
                   QStringLiteral("contacts.my_city_intl = station_profiles.qth_name"),
                   QStringLiteral("contacts.my_iota = station_profiles.iota"),
                   QStringLiteral("contacts.my_sota_ref = station_profiles.sota"),
                   QStringLiteral("contacts.my_sig_intl = station_profiles.sig"),
                   QStringLiteral("contacts.my_sig_info_intl = station_profiles.sig_info"),
                   QStringLiteral("contacts.my_vucc_grids = station_profiles.vucc"),
                   QStringLiteral("contacts.my_wwff_ref = station_profiles.wwff"),
                   QStringLiteral("contacts.my_pota_ref = station_profiles.pota"),
                   QStringLiteral("contacts.my_itu_zone = station_profiles.ituz"),
                   QStringLiteral("contacts.my_cq_zone = station_profiles.cqz"),
                   QStringLiteral("contacts.my_dxcc = station_profiles.dxcc"),
                   QStringLiteral("contacts.my_cnty = station_profiles.county"),
                   QStringLiteral("contacts.operator = station_profiles.operator_callsign"),
                   QStringLiteral("contacts.my_darc_dok = station_profiles.darc_dok"),
               };
}

void TestProfileKinds::stationJoinCondition()
{
    QFETCH(StationProfile, profile);
    QFETCH(QStringList, terms);
    // The terms are joined with " AND " and wrapped in one pair of parentheses.
    QCOMPARE(profile.getContactInnerJoin(), QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
}

void TestProfileKinds::stationJoinMatchesContacts()
{
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1ABC");
    profile.locator = QStringLiteral("JO70FD");
    profile.iota = QStringLiteral("EU-001");
    StationProfilesManager manager;
    manager.addProfile(profile.profile_name, profile);
    // The profile is saved so the join below finds its row in station_profiles.
    QVERIFY(manager.save());

    // Only DL1A matches every term: DL1B has a NULL iota, which never equals anything in SQL, and
    // DL1C and DL1D differ in letter case in one of the compared columns.
    ProfileTables::exec(QStringLiteral(
        "INSERT INTO contacts(callsign, start_time, end_time, freq, band, mode, station_callsign, my_gridsquare, "
        "my_iota) VALUES "
        "('DL1A', '2024-01-01T10:00:00', '2024-01-01T10:01:00', 14.1, '20m', 'SSB', 'OK1ABC', 'JO70FD', 'EU-001'), "
        "('DL1B', '2024-01-01T10:00:00', '2024-01-01T10:01:00', 14.1, '20m', 'SSB', 'OK1ABC', 'JO70FD', NULL), "
        "('DL1C', '2024-01-01T10:00:00', '2024-01-01T10:01:00', 14.1, '20m', 'SSB', 'OK1ABC', 'JO70FD', 'eu-001'), "
        "('DL1D', '2024-01-01T10:00:00', '2024-01-01T10:01:00', 14.1, '20m', 'SSB', 'ok1abc', 'JO70FD', 'EU-001')"));

    QSqlQuery query;
    // The join text is inserted with arg() as part of an EXISTS subquery, while the profile name
    // is bound as a parameter.
    QVERIFY(query.prepare(QStringLiteral("SELECT callsign FROM contacts WHERE EXISTS (SELECT 1 FROM station_profiles "
                                         "WHERE station_profiles.profile_name = :stationProfileName AND %1)")
                              .arg(profile.getContactInnerJoin())));
    query.bindValue(QStringLiteral(":stationProfileName"), profile.profile_name);
    // On failure the database's error text is printed.
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QStringList matched;
    while (query.next())
        matched << query.value(0).toString();
    QCOMPARE(matched, QStringList({"DL1A"}));
}

void TestProfileKinds::stationSummary_data()
{
    QTest::addColumn<StationProfile>("profile");
    QTest::addColumn<QString>("html");

    // Even an empty record shows the callsign label; the text ends with two spaces.
    QTest::newRow("empty record") << StationProfile() << QStringLiteral("<b>Logging Station Callsign:</b> <br/>  ");

    StationProfile zones;
    zones.callsign = QStringLiteral("OK1ABC");
    zones.cqz = 14;
    zones.dxcc = 230;
    // Without ITU the blank before the CQZ part stays, giving "<br/> " followed by CQZ and DXCC.
    QTest::newRow("missing ITU keeps its blank")
        << zones
        << QStringLiteral("<b>Logging Station Callsign:</b> OK1ABC<br/> <b>My CQZ:</b> 14 <b>My DXCC:</b> 230");

    StationProfile dok;
    dok.callsign = QStringLiteral("DL1ABC");
    dok.darc_dok = QStringLiteral("<i>B01</i>");
    // The DOK line is shown as text: its markup is escaped, not rendered.
    QTest::newRow("only DOK, inserted as text")
        << dok
        << QStringLiteral("<b>Logging Station Callsign:</b> DL1ABC<br/><b>My DARC DOK:</b> &lt;i&gt;B01&lt;/i&gt;<br/>  ");

    StationProfile listed;
    listed.callsign = QStringLiteral("V21ABC");
    listed.country = QStringLiteral("Antigua & Barbuda");
    listed.qth_name = QStringLiteral("<font color=red size=6>St. John's</font><img src=file:///etc/hostname>");
    // City and country are escaped too: "&" becomes "&amp;" and the tags become visible text.
    QTest::newRow("names from the lists as text")
        << listed
        << QStringLiteral("<b>Logging Station Callsign:</b> V21ABC<br/><b>My City:</b> &lt;font color=red "
                          "size=6&gt;St. John's&lt;/font&gt;&lt;img src=file:///etc/hostname&gt;<br/><b>My Country:</b> "
                          "Antigua &amp; Barbuda<br/>  ");

    StationProfile lines;
    lines.locator = QStringLiteral("JO70");
    lines.qth_name = QStringLiteral("Praha");
    lines.country = QStringLiteral("Czech Republic");
    lines.sig_info = QStringLiteral("X");
    lines.pota = QStringLiteral("OK-0001");
    lines.ituz = 28;
    // The lines follow a fixed order: gridsquare, city, country, activity info, POTA, and ITU
    // last.
    QTest::newRow("lines in their fixed order")
        << lines
        << QStringLiteral("<b>Logging Station Callsign:</b> <br/><b>My Gridsquare:</b> JO70<br/><b>My City:</b> "
                          "Praha<br/><b>My Country:</b> Czech Republic<br/><b>My Spec. Interes Activity Info:</b> "
                          "X<br/><b>My POTA Ref:</b> OK-0001<br/><b>My ITU:</b> 28  ");
}

void TestProfileKinds::stationSummary()
{
    QFETCH(StationProfile, profile);
    QFETCH(QString, html);
    QCOMPARE(profile.toHTMLString(), html);
}

void TestProfileKinds::stationFindByCallsign()
{
    StationProfilesManager manager;
    // With no profiles, findByCallsign returns a default record.
    QCOMPARE(manager.findByCallsign(QStringLiteral("OK1ABC")), StationProfile());

    StationProfile portable = fullStation();
    portable.profile_name = QStringLiteral("portable");
    portable.qth_name = QStringLiteral("Brno");
    StationProfile home = fullStation();
    home.profile_name = QStringLiteral("Home");
    manager.addProfile(portable.profile_name, portable);
    manager.addProfile(home.profile_name, home);

    // "Home" sorts before "portable"; the argument's letter case does not matter.
    QCOMPARE(manager.findByCallsign(QStringLiteral("ok1abc")), home);
    // The match is on the whole callsign, so a "/P" suffix finds nothing.
    QCOMPARE(manager.findByCallsign(QStringLiteral("OK1ABC/P")), StationProfile());
}

void TestProfileKinds::stationStreamOrder()
{
    // The stream writes pota after wwff, not in declaration order.
    StationProfile p;
    p.wwff = QStringLiteral("W");
    p.pota = QStringLiteral("P");
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << p;
    }
    QDataStream in(bytes);
    QString text;
    // The thirteenth string read is pota.
    for (int i = 0; i < 13; ++i)
        in >> text;
    QCOMPARE(text, QStringLiteral("P"));
    // After the strings comes ituz as a 32-bit integer, 0 in an empty record.
    qint32 ituz = -1;
    in >> ituz;
    QCOMPARE(ituz, 0);
}

void TestProfileKinds::rigNullColumns_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("values");
    QTest::addColumn<RigProfile>("expected");

    RigProfile expected;
    expected.profile_name = QStringLiteral("R");
    expected.rts = expected.dtr = QStringLiteral("none");
    // get_xit reads false from a row that leaves it out, though a default RigProfile has it true.
    expected.get_xit = false;

    // Every nullable column NULL: IFNULL supplies line signals, CI-V address and rigctld port;
    // the rest read as 0, false or an empty text.
    QTest::newRow("every nullable column NULL")
        << QStringLiteral("profile_name, model, default_pwr, get_ptt, qsy_wiping, get_key_speed, assigned_cw_key, "
                          "key_speed_sync, driver, dxspot2rig, share_rigctld, rigctld_port, get_split")
        << QStringLiteral("'R', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL") << expected;

    RigProfile defaults = expected;
    defaults.default_pwr = 100;
    defaults.get_key_speed = true;
    defaults.assigned_cw_key = QStringLiteral(" ");
    defaults.rigctld_port = 4532;
    // With only name and model given, the columns' defaults appear: default_pwr 100, get_key_speed
    // true, assigned_cw_key " ", rigctld_port 4532.
    QTest::newRow("column defaults of the migrations") << QStringLiteral("profile_name, model")
                                                        << QStringLiteral("'R', 1") << defaults;

    RigProfile narrowed = defaults;
    narrowed.civaddr = 88;
    narrowed.rts = QStringLiteral("high");
    // 70000 - 65536 = 4464.
    narrowed.netport = 4464;   // 70000 keeps only its low 16 bits
    narrowed.databits = 8;
    QTest::newRow("stored values, narrowed to their fields")
        << QStringLiteral("profile_name, model, civaddr, rts, netport, databits") << QStringLiteral("'R', 1, 88, 'high', 70000, 8")
        << narrowed;
}

void TestProfileKinds::rigNullColumns()
{
    QFETCH(QString, columns);
    QFETCH(QString, values);
    QFETCH(RigProfile, expected);

    // Column list and values are inserted into the SQL text as given by the row.
    ProfileTables::exec(QStringLiteral("INSERT INTO rig_profiles(%1) VALUES (%2)").arg(columns, values));
    RigProfilesManager manager;
    const RigProfile loaded = manager.getProfile(QStringLiteral("R"));
    // Single fields are compared before the whole record so a failure names the field that
    // differs.
    QCOMPARE(loaded.rts, expected.rts);
    QCOMPARE(loaded.dtr, expected.dtr);
    QCOMPARE(loaded.civaddr, expected.civaddr);
    QCOMPARE(loaded.rigctld_port, expected.rigctld_port);
    QCOMPARE(loaded.rigctld_path, QString(""));
    QCOMPARE(loaded.netport, expected.netport);
    QCOMPARE(loaded.default_pwr, expected.default_pwr);
    QCOMPARE(loaded.get_key_speed, expected.get_key_speed);
    QCOMPARE(loaded, expected);
}

void TestProfileKinds::rigCivAddressStorage_data()
{
    QTest::addColumn<int>("civaddr");
    QTest::addColumn<QVariant>("stored");
    // -1 stores NULL, while 0 is stored as 0; both load back unchanged.
    QTest::newRow("not set is NULL") << -1 << QVariant();
    QTest::newRow("0x58 is 88") << 0x58 << QVariant(88);
    QTest::newRow("zero is a real address") << 0 << QVariant(0);
}

void TestProfileKinds::rigCivAddressStorage()
{
    QFETCH(int, civaddr);
    QFETCH(QVariant, stored);

    RigProfile rig;
    rig.profile_name = QStringLiteral("R");
    // civaddr is a 16-bit field, so the int from the data row is narrowed first.
    rig.civaddr = qint16(civaddr);
    QCOMPARE((savedAndLoaded<RigProfilesManager>(rig)).civaddr, rig.civaddr);

    // init restored the table, so the only row is the one just saved.
    QSqlQuery query(QStringLiteral("SELECT civaddr FROM rig_profiles"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(query.value(0).toInt(), stored.toInt());
}

void TestProfileKinds::rigPortType_data()
{
    QTest::addColumn<int>("driver");
    QTest::addColumn<QString>("hostname");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("type");

    // A record with nothing set is serial.
    QTest::newRow("empty record") << 0 << QString() << QString() << int(RigProfile::SERIAL_ATTACHED);
    // Drivers 2 and 3 are the special kind whatever host or port is set.
    QTest::newRow("OmniRig v2 with a host") << 3 << QStringLiteral("h") << QString()
                                            << int(RigProfile::SPECIAL_OMNIRIG_ATTACHED);
    QTest::newRow("OmniRig v1") << 2 << QString() << QStringLiteral("COM1")
                                << int(RigProfile::SPECIAL_OMNIRIG_ATTACHED);
    // A host without a port means network.
    QTest::newRow("Hamlib over the network") << 1 << QStringLiteral("h") << QString()
                                             << int(RigProfile::NETWORK_ATTACHED);
    // A host together with a port still counts as serial.
    QTest::newRow("host and port: serial") << 1 << QStringLiteral("h") << QStringLiteral("/dev/ttyUSB0")
                                           << int(RigProfile::SERIAL_ATTACHED);
}

void TestProfileKinds::rigPortType()
{
    QFETCH(int, driver);
    QFETCH(QString, hostname);
    QFETCH(QString, port);
    QFETCH(int, type);

    RigProfile rig;
    rig.driver = driver;
    rig.hostname = hostname;
    rig.port_pathname = port;
    QCOMPARE(int(rig.getPortType()), type);

    // The rotator follows the same rule without the OmniRig case.
    RotProfile rot;
    rot.driver = driver;
    rot.hostname = hostname;
    rot.port_pathname = port;
    // Network only with a host and no port; the driver plays no part for the rotator.
    QCOMPARE(int(rot.getPortType()),
             int(!hostname.isEmpty() && port.isEmpty() ? RotProfile::NETWORK_ATTACHED : RotProfile::SERIAL_ATTACHED));
}

void TestProfileKinds::rigSummaryAndEmptyRecord()
{
    RigProfile rig;
    rig.profile_name = QStringLiteral("Home");
    // A record with only a name shows just the rig line.
    QCOMPARE(rig.toHTMLString(), QStringLiteral("<b>My Rig:</b> Home<br/>"));

    RigProfile noXit;
    noXit.get_xit = false;
    // A default record has get_xit true, so false makes it unequal.
    QVERIFY(noXit != RigProfile());
    QCOMPARE(RigProfile().model, 1);
    // A default rig has model 1 and civaddr -1 (no address).
    QCOMPARE(RigProfile().civaddr, qint16(-1));
}

void TestProfileKinds::rigSaveEmitsCurrentName()
{
    RigProfilesManager manager;
    manager.addProfile(QStringLiteral("A"), fullRig());
    QVERIFY(manager.save());
    QVERIFY(manager.setCurProfile1(QStringLiteral("A")));
    QSignalSpy spy(&manager, &ProfileSignalSlot::profileChanged);
    // Saving while "A" is current emits profileChanged once, with the current name.
    QVERIFY(manager.save());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("A"));
}

void TestProfileKinds::rotNullDriverAndPortType()
{
    // NULL driver loads as 0; columns left out load as 0 or empty text.
    ProfileTables::exec(QStringLiteral("INSERT INTO rot_profiles(profile_name, model, driver) VALUES ('R', 2, NULL)"));
    RotProfilesManager manager;
    const RotProfile rot = manager.getProfile(QStringLiteral("R"));
    QCOMPARE(rot.driver, 0);
    QCOMPARE(rot.model, 2);
    QCOMPARE(rot.baudrate, 0u);
    QCOMPARE(rot.flowcontrol, QString());
    // A default rotator has model 1; the row's model 2 was kept.
    QCOMPARE(RotProfile().model, 1);
}

void TestProfileKinds::antennaNullAnglesAndStream()
{
    // Row T stores texts: 'wide' is not a number and reads as 0.0, while '-3.5' reads as -3.5.
    ProfileTables::exec(QStringLiteral("INSERT INTO ant_profiles(profile_name, desc, azimuth_beamwidth, azimuth_offset) "
                                       "VALUES ('N', NULL, NULL, NULL), ('T', 'x', 'wide', '-3.5')"));
    AntProfilesManager manager;
    QCOMPARE(manager.getProfile(QStringLiteral("N")).azimuth_beamwidth, 0.0);
    QCOMPARE(manager.getProfile(QStringLiteral("N")).azimuth_offset, 0.0);
    QCOMPARE(manager.getProfile(QStringLiteral("T")).azimuth_beamwidth, 0.0);
    QCOMPARE(manager.getProfile(QStringLiteral("T")).azimuth_offset, -3.5);
    // With no current profile, getCurProfile1 gives a default record, with offset 0.
    QCOMPARE(manager.getCurProfile1().azimuth_offset, 0.0);

    AntProfile ant;
    ant.profile_name = QStringLiteral("n");
    ant.desc = QStringLiteral("d");
    ant.azimuth_beamwidth = 1;
    ant.azimuth_offset = 2;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << ant;
    }
    QDataStream in(bytes);
    QString name, desc;
    double width = 0, offset = 0;
    in >> name >> desc >> width >> offset;
    QCOMPARE(QStringList({name, desc}), QStringList({"n", "d"}));
    QCOMPARE(width, 1.0);
    QCOMPARE(offset, 2.0);
    QVERIFY(in.atEnd());
}

void TestProfileKinds::cwKeyConversions_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("keyMode");
    QTest::addColumn<int>("sidetone");
    QTest::addColumn<int>("warnings");

    // Columns follow the INSERT below: name, model, speed, key mode, port, baud rate, host, net
    // port, two paddle flags, sidetone frequency.
    QTest::newRow("every nullable column NULL")
        << QStringLiteral("'K', 3, 20, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL") << 3 << 0 << 0 << 0;
    // Model 7 is unknown but kept as 7, with one "Unknown Mode" warning.
    QTest::newRow("unknown model 7 is kept")
        << QStringLiteral("'K', 7, 20, 1, NULL, NULL, NULL, NULL, 0, 0, 700") << 7 << 1 << 700 << 1;
    // A key mode of -1 loads as 4 and warns once.
    QTest::newRow("negative key mode gives 4")
        << QStringLiteral("'K', 0, 20, -1, NULL, NULL, NULL, NULL, 0, 0, 700") << 0 << 4 << 700 << 1;
    QTest::newRow("4 passes unchanged")
        << QStringLiteral("'K', 4, 20, 4, NULL, NULL, NULL, NULL, 0, 0, 700") << 4 << 4 << 700 << 0;
}

void TestProfileKinds::cwKeyConversions()
{
    QFETCH(QString, row);
    QFETCH(int, model);
    QFETCH(int, keyMode);
    QFETCH(int, sidetone);
    QFETCH(int, warnings);

    ProfileTables::exec(QStringLiteral("INSERT INTO cwkey_profiles(profile_name, model, default_speed, key_mode, "
                                       "port_pathname, baudrate, hostname, netport, paddle_swap, "
                                       "paddle_only_sidetone, sidetone_frequency) VALUES (%1)")
                            .arg(row));
    // ignoreMessage covers a single message, so it is registered once per expected warning.
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unknown Mode")));
    // failOnWarning makes the rows that expect no warning fail if one appears.
    if (warnings == 0)
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Unknown Mode")));

    CWKeyProfilesManager manager;
    const CWKeyProfile key = manager.getProfile(QStringLiteral("K"));
    QCOMPARE(int(key.model), model);
    QCOMPARE(int(key.key_mode), keyMode);
    QCOMPARE(key.sidetone_frequency, sidetone);
    // The remaining columns are NULL in every row: numbers read 0 and flags false.
    QCOMPARE(key.default_speed, 20);
    QCOMPARE(key.baudrate, 0u);
    QCOMPARE(key.netport, quint16(0));
    QVERIFY(!key.paddle_swap && !key.paddle_only_sidetone);
}

void TestProfileKinds::cwKeyDefaults()
{
    const CWKeyProfile empty;
    // A default key record uses IAMBIC_B and an 800 sidetone.
    QCOMPARE(int(empty.key_mode), int(CWKey::IAMBIC_B));
    QCOMPARE(empty.sidetone_frequency, 800);
    CWKeyProfile named;
    named.profile_name = QStringLiteral("x");
    // The name takes part in equality.
    QVERIFY(named != empty);
}

void TestProfileKinds::cwShortcutSeedAndRoundTrip()
{
    CWShortcutProfilesManager manager;
    // "Run" is seeded with five named macros; its last two of seven slots are empty.
    const CWShortcutProfile run = manager.getProfile(QStringLiteral("Run"));
    QCOMPARE(run.shortDescs, QStringList({"CQ", "QRZ?", "AGN?", "Text", "End", "", ""}));
    QCOMPARE(run.macros.at(0), QStringLiteral("CQ CQ CQ DE <MYCALL> <MYCALL> <MYCALL> K"));
    QCOMPARE(run.macros.at(4), QStringLiteral("<DXCALL> DE <MYCALL> TNX FER QSO GL 73 <DXCALL> DE <MYCALL>"));
    QCOMPARE(run.macros.mid(5), QStringList({"", ""}));

    CWShortcutProfile sp;
    sp.profile_name = QStringLiteral("S&P");
    for (int i = 0; i < CWShortcutProfile::macroCount; ++i) {
        sp.shortDescs[i] = QStringLiteral("F%1").arg(i + 1);
        // The single quotes check that macro texts are stored without being cut or changed.
        sp.macros[i] = QStringLiteral("<DXCALL> <RST> %1 'quoted'").arg(i);
    }
    const CWShortcutProfile back = savedAndLoaded<CWShortcutProfilesManager>(sp);
    QCOMPARE(back.shortDescs, sp.shortDescs);
    QCOMPARE(back.macros, sp.macros);
}

void TestProfileKinds::cwShortcutShortListDoesNotInherit()
{
    // "A" sorts first and fills every slot; "B" was given shorter lists by its caller.
    CWShortcutProfile full;
    full.profile_name = QStringLiteral("A");
    full.shortDescs.fill(QStringLiteral("a"));
    full.macros.fill(QStringLiteral("aa"));
    CWShortcutProfile cut;
    cut.profile_name = QStringLiteral("B");
    cut.shortDescs = QStringList({"b"});
    cut.macros = QStringList({"bb"});

    CWShortcutProfilesManager manager;
    manager.addProfile(full.profile_name, full);
    manager.addProfile(cut.profile_name, cut);
    QVERIFY(manager.save());

    CWShortcutProfilesManager reloaded;
    const CWShortcutProfile back = reloaded.getProfile(QStringLiteral("B"));
    // B's lists are padded with empty strings up to seven; nothing is carried over from A, which
    // was read before it.
    QCOMPARE(back.shortDescs, QStringList({"b", "", "", "", "", "", ""}));
    QCOMPARE(back.macros, QStringList({"bb", "", "", "", "", "", ""}));
}

void TestProfileKinds::rotButtonsSeedAndRoundTrip()
{
    RotUsrButtonsProfilesManager manager;
    // "Basic" is seeded with the four compass points and their bearings.
    const RotUsrButtonsProfile basic = manager.getProfile(QStringLiteral("Basic"));
    QCOMPARE(basic.shortDescs, QStringList({"N", "S", "W", "E"}));
    QCOMPARE(basic.values, QList<double>({0, 180, 270, 90}));

    RotUsrButtonsProfile dx;
    dx.profile_name = QStringLiteral("DX");
    dx.shortDescs = QStringList({"JA", "", "VK", "W"});
    // An empty label and the bearing -1 round-trip as given.
    dx.values = {45.5, -1, 100.25, 300};
    const RotUsrButtonsProfile back = savedAndLoaded<RotUsrButtonsProfilesManager>(dx);
    QCOMPARE(back.shortDescs, dx.shortDescs);
    QCOMPARE(back.values, dx.values);
}

void TestProfileKinds::rotButtonsNullBearing()
{
    ProfileTables::exec(QStringLiteral("INSERT INTO rot_user_buttons_profiles(profile_name, button1_short, "
                                       "button2_value) VALUES ('X', 'one', NULL)"));
    RotUsrButtonsProfilesManager manager;
    const RotUsrButtonsProfile x = manager.getProfile(QStringLiteral("X"));
    // NULL and unset labels read as empty text.
    QCOMPARE(x.shortDescs, QStringList({"one", "", "", ""}));
    // A NULL bearing reads as 0 (north); unset columns keep the table default -1.
    QCOMPARE(x.values, QList<double>({-1, 0, -1, -1}));
}

void TestProfileKinds::layoutIdLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("writtenBack");

    // Empty text gives an empty list and writes back empty.
    QTest::newRow("empty") << QString() << QList<int>() << QString();
    QTest::newRow("three ids") << QStringLiteral("15,17,16") << QList<int>({15, 17, 16}) << QStringLiteral("15,17,16");
    // An empty part reads as 0 and is written back as "0", so "1,,2" becomes "1,0,2".
    QTest::newRow("empty part reads 0") << QStringLiteral("1,,2") << QList<int>({1, 0, 2}) << QStringLiteral("1,0,2");
    // Text that is not a number also reads as 0.
    QTest::newRow("not a number reads 0") << QStringLiteral("a,3") << QList<int>({0, 3}) << QStringLiteral("0,3");
}

void TestProfileKinds::layoutIdLists()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, ids);
    QFETCH(QString, writtenBack);
    QCOMPARE(MainLayoutProfilesManager::toIntList(text), ids);
    QCOMPARE(MainLayoutProfilesManager::toDBStringList(ids), writtenBack);
}

using PairList = QList<std::pair<QString, QString>>;

void TestProfileKinds::layoutPairLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PairList>("pairs");
    QTest::addColumn<QStringList>("skipped");

    QTest::newRow("empty") << QString() << PairList() << QStringList();
    QTest::newRow("two pairs") << QStringLiteral("x/20m,y/40m")
                               << PairList({{"x", "20m"}, {"y", "40m"}}) << QStringList();
    // A part without exactly one slash is skipped with a warning; the other pairs are kept.
    QTest::newRow("malformed part skipped") << QStringLiteral("x/20m,bad,y/40m")
                                            << PairList({{"x", "20m"}, {"y", "40m"}}) << QStringList({"bad"});
    QTest::newRow("three pieces skipped") << QStringLiteral("a/b/c") << PairList() << QStringList({"a/b/c"});
    // "x/" gives an empty band, not a skipped part.
    QTest::newRow("empty band") << QStringLiteral("x/") << PairList({{"x", ""}}) << QStringList();
}

void TestProfileKinds::layoutPairLists()
{
    QFETCH(QString, text);
    QFETCH(PairList, pairs);
    QFETCH(QStringList, skipped);

    // Each skipped part warns once with exactly this text.
    for (const QString &part : std::as_const(skipped))
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("Unexpected number of Bandmap widget params \"%1\"").arg(part)));
    QCOMPARE(MainLayoutProfilesManager::toPairStringList(text), pairs);
    // Written back only when nothing was skipped, since a skipped part cannot come back.
    if (skipped.isEmpty())
        QCOMPARE(MainLayoutProfilesManager::toDBStringList(pairs), text);
}

void TestProfileKinds::layoutRoundTripKeepsZeroBytes()
{
    MainLayoutProfile layout = MainLayoutProfile::getClassicLayout();
    layout.profile_name = QStringLiteral("Contest");
    layout.row_B = {50, 145};
    // The geometry bytes include a zero byte inside.
    layout.main_geometry = QByteArray("\x01\xd9\xd0\xcb\x00\x03\x00\x00\x00\x00", 10);
    // 300 zero bytes followed by two high bytes: a store that stopped at the first zero byte would
    // lose everything.
    layout.main_state = QByteArray(300, '\0') + QByteArray("\xff\xfe", 2);
    layout.dark_mode = 2;
    layout.tabsexpanded = false;
    layout.addlbandmaps = {{QStringLiteral("bandmapWidget1"), QStringLiteral("40m")}};

    // Every field set above, zero bytes and bandmap pairs included, loads back equal.
    QCOMPARE((savedAndLoaded<MainLayoutProfilesManager>(layout)), layout);

    // The Base64 columns hold the standard text form, stored as bytes.
    QSqlQuery query(QStringLiteral("SELECT main_geometry, typeof(main_geometry) FROM main_layout_profiles"));
    QVERIFY(query.next());
    // The stored value is the Base64 text of the bytes, held in a blob.
    QCOMPARE(query.value(0).toByteArray(), layout.main_geometry.toBase64());
    QCOMPARE(query.value(1).toString(), QStringLiteral("blob"));
}

void TestProfileKinds::layoutNullTabsAndForeignBase64()
{
    // The stored text has a space and a character outside the Base64 alphabet; the expected bytes
    // show they are skipped instead of making the load fail.
    ProfileTables::exec(QStringLiteral("INSERT INTO main_layout_profiles(profile_name, main_geometry, tabsexpanded) "
                                       "VALUES ('L', 'AQ I*D', NULL)"));
    MainLayoutProfilesManager manager;
    const MainLayoutProfile layout = manager.getProfile(QStringLiteral("L"));
    // A NULL tabsexpanded reads false, while a default record has it true (checked below).
    QVERIFY(!layout.tabsexpanded);
    QCOMPARE(layout.main_geometry, QByteArray("\x01\x02\x03", 3));
    // Columns left NULL give an empty id list and dark_mode 0.
    QVERIFY(layout.row_A.isEmpty());
    QCOMPARE(layout.dark_mode, 0);
    QVERIFY(MainLayoutProfile().tabsexpanded);
}

void TestProfileKinds::layoutClassicAndEquality()
{
    const MainLayoutProfile classic = MainLayoutProfile::getClassicLayout();
    // The classic layout fills rows and detail columns with fixed field ids and leaves row_B
    // empty.
    QCOMPARE(classic.row_A, QList<int>({107, 126, 12, 48}));
    QVERIFY(classic.row_B.isEmpty());
    QCOMPARE(classic.detail_col_A, QList<int>({15, 17, 16, 19, 20, 34, 151}));
    QCOMPARE(classic.detail_col_B, QList<int>({54, 21, 165, 140, 155, 135, 137}));
    QCOMPARE(classic.detail_col_C, QList<int>({56, 152}));
    QVERIFY(classic.tabsexpanded);

    MainLayoutProfile named = classic;
    named.profile_name = QStringLiteral("x");
    // The name takes part in equality.
    QVERIFY(named != classic);

    MainLayoutProfile bare;
    bare.profile_name = QStringLiteral("x");
    QVERIFY(bare != MainLayoutProfile());

    MainLayoutProfile swapped = classic;
    std::swap(swapped.row_A[0], swapped.row_A[1]);
    // The order of ids takes part in equality.
    QVERIFY(swapped != classic);
}

void TestProfileKinds::layoutStream()
{
    MainLayoutProfile layout = MainLayoutProfile::getClassicLayout();
    layout.profile_name = QStringLiteral("S");
    layout.main_state = QByteArray("\0\1", 2);
    layout.addlbandmaps = {{QStringLiteral("a"), QStringLiteral("2m")}, {QStringLiteral("b"), QStringLiteral("6m")}};
    // A layout with zero bytes and two bandmap pairs streams through a QVariant unchanged.
    QCOMPARE(streamedAsVariant(layout), layout);

    // Reading into a used record replaces its lists.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << MainLayoutProfile();
    }
    QDataStream in(bytes);
    in >> layout;
    // Reading a default record into the filled layout leaves it equal to a default record.
    QCOMPARE(layout, MainLayoutProfile());
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestProfileKinds)
#include "tst_profilekinds.moc"

// The spot road of the DX-cluster panel on a real log with the real country file: what
// processDxSpot reads out of a comment, what it looks up in the log, and which spots the filter
// stage lets into the table.
#include <QSqlQuery>
#include <QTest>

#include <memory>

#include "common/formtestsetup.h"
#include "common/httpfixtureserver.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/callsign.h"
#include "data/data.h"
#include "service/membershipqe.h"
#include "service/potaqe.h"
#include "ui/dxwidget.h"

namespace {

// What one panel announced, in order: "new CALL" for newSpot, "filtered CALL" for
// newFilteredSpot.
struct Announcements
{
    // Every spot received from newSpot, in arrival order.
    QList<DxSpot> spots;
    // Every spot received from newFilteredSpot, in arrival order.
    QList<DxSpot> filtered;
    // Interleaves both signals so a test can check which came first.
    QStringList order;
    QList<QMetaObject::Connection> connections;

    // spotOf keeps a local Announcements on a widget that outlives it. Disconnecting here keeps
    // the lambdas from writing through a dead this pointer when later spots arrive.
    ~Announcements()
    {
        for (const QMetaObject::Connection &connection : std::as_const(connections))
            QObject::disconnect(connection);
    }

    // The widget itself is the receiver context, so the connections also end when the widget is
    // destroyed.
    void follow(DxWidget &widget)
    {
        connections << QObject::connect(&widget, &DxWidget::newSpot, &widget, [this](const DxSpot &spot) {
            spots << spot;
            order << QStringLiteral("new ") + spot.callsign;
        });
        connections << QObject::connect(&widget, &DxWidget::newFilteredSpot, &widget, [this](const DxSpot &spot) {
            filtered << spot;
            order << QStringLiteral("filtered ") + spot.callsign;
        });
    }
};

// The spot the panel makes of one cluster line.
DxSpot spotOf(DxWidget &widget, const QString &call, const QString &freqKHz, const QString &comment,
              const QString &spotter = QStringLiteral("DL1XYZ"))
{
    // A fresh Announcements for each call means only the spot from this line is seen.
    Announcements seen;
    seen.follow(widget);
    // An empty QDateTime makes the panel stamp the spot with the current UTC time, as spotTime
    // shows.
    widget.processDxSpot(spotter, freqKHz, call, comment, QDateTime());
    // A refused line announces nothing; the caller then gets a default DxSpot.
    return seen.spots.isEmpty() ? DxSpot() : seen.spots.constLast();
}

// Writes the contact straight into the log table, bypassing any form.
bool insertContact(const QString &callsign, const QString &band, const QString &mode, int dxcc,
                   const QString &contest = QString())
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, dxcc, contest_id)"
                                 " VALUES (:callsign, :start, :band, :mode, :dxcc, :contest)"));
    query.bindValue(QStringLiteral(":callsign"), callsign);
    // The start time is ten minutes ago in UTC. This puts it inside the dupe window that
    // contestDupeAnnouncedNeverListed opens an hour back.
    query.bindValue(QStringLiteral(":start"),
                    QDateTime::currentDateTimeUtc().addSecs(-600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    query.bindValue(QStringLiteral(":band"), band);
    query.bindValue(QStringLiteral(":mode"), mode);
    query.bindValue(QStringLiteral(":dxcc"), dxcc);
    // An empty contest is bound as NULL rather than as an empty string.
    query.bindValue(QStringLiteral(":contest"), contest.isEmpty() ? QVariant() : QVariant(contest));
    return query.exec();
}

qint64 hz(double freqMHz)
{
    return qRound64(freqMHz * 1e6);
}

// Back to the filters a fresh installation has.
void defaultFilters()
{
    // Deleting the stored rows first also removes keys that no setter below writes, such as the
    // dedup time and frequency, which an earlier test might have left behind.
    for (const char *key : {"dxc/filter/dx/moderegexp", "dxc/filter/dx/contregexp", "dxc/filter/spotter/contregexp",
                            "dxc/filter/excludedbands", "dxc/filter/dx/dxccstatus", "dxc/filter/dedup",
                            "dxc/filter/deduptime", "dxc/filter/dedupfreq", "dxc/filter/dx/memberlists"}) {
        QSqlQuery query;
        query.prepare(QStringLiteral("DELETE FROM log_param WHERE name = :name"));
        query.bindValue(QStringLiteral(":name"), QString::fromLatin1(key));
        query.exec();
    }
    QVERIFY(LogParam::setDXCFilterExcludedBands({}));
    // Each pattern lists NOTHING and every choice, so nothing is filtered out by mode or
    // continent.
    QVERIFY(LogParam::setDXCFilterDXModeRegExp(QStringLiteral("NOTHING|PHONE|CW|FTx|DIGITAL")));
    QVERIFY(LogParam::setDXCFilterDXContRegExp(QStringLiteral("NOTHING|AF|AN|AS|EU|NA|OC|SA")));
    QVERIFY(LogParam::setDXCFilterSpotterContRegExp(QStringLiteral("NOTHING|AF|AN|AS|EU|NA|OC|SA")));
    // 63 is the default mask; neverListed shows that 62 shuts out new entities.
    QVERIFY(LogParam::setDXCFilterDXDxccStatus(63));
    QVERIFY(LogParam::setDXCFilterDXMemberLists({}));
    // Dedup is turned off, so only announcedOnceFilteredAfter sees repeated spots hidden.
    QVERIFY(LogParam::setDXCFilterDedup(false));
}

} // namespace

class TestDxSpots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void modeFromComment_data();
    void modeFromComment();
    void splitFromComment_data();
    void splitFromComment();
    void referencesFromComment_data();
    void referencesFromComment();
    void potaActivatorFallback();

    void statusFollowsStoredContacts();
    void contestDupeAnnouncedNeverListed();
    void spotTime();
    void membershipsFromTheLog();
    void debugStreamPrintsText();

    void defaultFiltersPassAll();
    void neverListed_data();
    void neverListed();
    void unknownStatusNeverPasses();
    void noCallsignRefused_data();
    void noCallsignRefused();
    void bandExclusion_data();
    void bandExclusion();
    void bandPatternEscapesNames();
    void modeFilterActsOnArrivingSpots();
    void announcedOnceFilteredAfter();

private:
    // The log opened once for the whole run; init empties it before each test.
    std::unique_ptr<TestDatabase> m_db;
    // Has to stay alive while any panel may still ask the POTA cache for activators.
    std::unique_ptr<HttpFixtureServer> m_server;
};

void TestDxSpots::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);

    // The POTA spot cache reads the activator list from this server once it starts.
    m_server = FormTestSetup::serveActivators();
    QVERIFY(m_server);
}

// Runs before every test function. An empty log and the default filters keep contacts and settings
// from leaking between tests.
void TestDxSpots::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    defaultFilters();
}

// ---- Mode

void TestDxSpots::modeFromComment_data()
{
    // The frequency is in kHz, as a cluster line gives it.
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("comment");
    // Checked as an integer against spot.bandPlanMode, alongside the group string.
    QTest::addColumn<int>("bandPlanMode");
    QTest::addColumn<QString>("group");

    QTest::newRow("keyword on a phone segment") << "14250.0" << "CW tnx" << 1 << "CW";
    QTest::newRow("keyword in angle brackets, any case") << "14250.0" << "loud <cw>" << 1 << "CW";
    // A comma or dash right after the keyword breaks the word boundary, so the band plan's mode
    // for 14250 kHz applies instead.
    QTest::newRow("keyword glued to a comma is no match") << "14250.0" << "CW, tnx" << 7 << "PHONE";
    QTest::newRow("keyword glued to a dash is no match") << "14250.0" << "CW-tnx" << 7 << "PHONE";
    // The FT8 keyword beats the band plan, even on a frequency the plan gives to CW.
    QTest::newRow("FT8 on a CW sub-band stays FTx") << "14025.0" << "FT8 -10dB" << 3 << "FTx";
    QTest::newRow("FT4") << "14080.0" << "ft4" << 4 << "FTx";
    QTest::newRow("FT2") << "14080.0" << "<FT2>" << 5 << "FTx";
    QTest::newRow("RTTY") << "14250.0" << "rtty contest" << 2 << "DIGITAL";
    QTest::newRow("CW comes before FT8 whatever the order") << "14025.0" << "FT8 CW" << 1 << "CW";
    // A bare SSB becomes LSB below 10 MHz and USB from 10 MHz up; the rows at 9999.9 and 10000.0
    // kHz pin down the boundary, for band plan phone and for <FM> alike.
    QTest::newRow("SSB below 10 MHz is LSB") << "7150.0" << "SSB" << 6 << "PHONE";
    QTest::newRow("SSB above 10 MHz is USB") << "14250.0" << "SSB" << 7 << "PHONE";
    QTest::newRow("band plan 7.150 is LSB") << "7150.0" << "" << 6 << "PHONE";
    QTest::newRow("band plan 14.250 is USB") << "14250.0" << "" << 7 << "PHONE";
    QTest::newRow("phone just below 10 MHz is LSB") << "9999.9" << "" << 6 << "PHONE";
    QTest::newRow("phone from exactly 10 MHz is USB") << "10000.0" << "" << 7 << "PHONE";
    QTest::newRow("FM keyword below 10 MHz is LSB") << "9999.9" << "<FM>" << 6 << "PHONE";
    QTest::newRow("FM keyword at 10 MHz is USB") << "10000.0" << "<FM>" << 7 << "PHONE";
    // An explicit USB or LSB keyword is kept, whatever the frequency would suggest.
    QTest::newRow("USB keyword kept on 40 m") << "7150.0" << "usb" << 7 << "PHONE";
    QTest::newRow("LSB keyword kept on 20 m") << "14250.0" << "LSB" << 6 << "PHONE";
    QTest::newRow("band plan CW") << "14025.0" << "" << 1 << "CW";
}

void TestDxSpots::modeFromComment()
{
    QFETCH(QString, freq);
    QFETCH(QString, comment);
    QFETCH(int, bandPlanMode);
    QFETCH(QString, group);

    // A new panel for each row, so no earlier spot can play a part.
    DxWidget widget;
    const DxSpot spot = spotOf(widget, QStringLiteral("DL1ABC"), freq, comment);
    QCOMPARE(int(spot.bandPlanMode), bandPlanMode);
    QCOMPARE(spot.modeGroupString, group);
}

// ---- Split

void TestDxSpots::splitFromComment_data()
{
    QTest::addColumn<QString>("comment");
    // Unlike readSplit on its own, processDxSpot leaves freqTX at zero when there is no split.
    QTest::addColumn<qint64>("txHz");   // 0: no split

    // All rows use 14025 kHz, so "cw up 2" gives 14025 + 2 = 14027 kHz.
    QTest::newRow("cw up 2") << "cw up 2" << qint64(14027000);
    QTest::newRow("bare UP") << "UP" << qint64(14026000);
    QTest::newRow("5 DN") << "5 DN" << qint64(14020000);
    QTest::newRow("down 3") << "down 3" << qint64(14022000);
    QTest::newRow("QSX in kHz") << "QSX 14030" << qint64(14030000);
    QTest::newRow("QSX in MHz") << "QSX 14.030" << qint64(14030000);
    QTest::newRow("listening") << "listening 14.035" << qint64(14035000);
    QTest::newRow("UP 0 falls through to bare UP") << "UP 0" << qint64(14026000);
    QTest::newRow("range counts its first number") << "up 2-5" << qint64(14027000);
    QTest::newRow("2 up") << "2 up" << qint64(14027000);
    QTest::newRow("no split") << "tnx qso" << qint64(0);
    QTest::newRow("UP inside a word") << "SUPER" << qint64(0);
}

void TestDxSpots::splitFromComment()
{
    QFETCH(QString, comment);
    QFETCH(qint64, txHz);

    DxWidget widget;
    const DxSpot spot = spotOf(widget, QStringLiteral("DL1ABC"), QStringLiteral("14025.0"), comment);
    // The received frequency stays as it was; only freqTX changes.
    QCOMPARE(hz(spot.freq), qint64(14025000));
    QCOMPARE(hz(spot.freqTX), txHz);
}

// ---- References

void TestDxSpots::referencesFromComment_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("wwff");
    QTest::addColumn<QString>("pota");
    QTest::addColumn<QString>("sota");
    QTest::addColumn<QString>("iota");
    QTest::addColumn<QString>("flags");   // W, P, S, I for the four contains flags

    // The station's entity and continent come from the country file through the call, not from the
    // row.
    QTest::newRow("WWFF padded") << "DL1ABC" << "14025" << "dlff-12" << "DLFF-0012" << "" << "" << "" << "W";
    QTest::newRow("WWFF keyword alone") << "DL1ABC" << "14025" << "wwff activation" << "" << "" << "" << "" << "W";
    QTest::newRow("POTA padded") << "K1XYZ" << "14285" << "POTA US-123" << "" << "US-0123" << "" << "" << "P";
    QTest::newRow("POTA five digits kept") << "K1XYZ" << "14285" << "US-12345" << "" << "US-12345" << "" << "" << "P";
    QTest::newRow("POTA of another country is none") << "K1XYZ" << "14285" << "DE-0123" << "" << "" << "" << "" << "";
    // G4XYZ resolves to an entity whose POTA prefix is GB, so GB-0123 is accepted.
    QTest::newRow("POTA GB for an English station") << "G4XYZ" << "14285" << "GB-0123 park" << "" << "GB-0123" << ""
                                                    << "" << "P";
    QTest::newRow("POTA before an at sign") << "DL1ABC" << "14025" << "de-0042@home" << "" << "DE-0042" << "" << ""
                                            << "P";
    QTest::newRow("SOTA") << "G4XYZ" << "14285" << "G/LD-001" << "" << "" << "G/LD-001" << "" << "S";
    QTest::newRow("SOTA padded") << "G4XYZ" << "14285" << "sota g/ld-1" << "" << "" << "G/LD-001" << "" << "S";
    QTest::newRow("no SOTA with FT8") << "G4XYZ" << "14074" << "G/LD-001 FT8" << "" << "" << "" << "" << "";
    QTest::newRow("IOTA of a European station") << "DL1ABC" << "14025" << "eu 5" << "" << "" << "" << "EU-005" << "I";
    // ZS1ABC is not European, so "eu 5" is not an IOTA reference for it.
    QTest::newRow("IOTA of an African station is none") << "ZS1ABC" << "14025" << "eu 5" << "" << "" << "" << ""
                                                        << "";
    QTest::newRow("IOTA keyword alone") << "ZS1ABC" << "14025" << "IOTA dxped" << "" << "" << "" << "" << "I";
    // Q1ABC resolves to no entity. The POTA and IOTA references are dropped, and only the POTA
    // keyword flag stays.
    QTest::newRow("unknown station: keyword only") << "Q1ABC" << "14025" << "POTA US-123 eu 5" << "" << "" << ""
                                                   << "" << "P";
}

void TestDxSpots::referencesFromComment()
{
    QFETCH(QString, call);
    QFETCH(QString, freq);
    QFETCH(QString, comment);
    QFETCH(QString, wwff);
    QFETCH(QString, pota);
    QFETCH(QString, sota);
    QFETCH(QString, iota);
    QFETCH(QString, flags);

    DxWidget widget;
    const DxSpot spot = spotOf(widget, call, freq, comment);
    QCOMPARE(spot.wwffRef, wwff);
    QCOMPARE(spot.potaRef, pota);
    QCOMPARE(spot.sotaRef, sota);
    QCOMPARE(spot.iotaRef, iota);
    QCOMPARE(spot.containsWWFF, flags.contains(QLatin1Char('W')));
    QCOMPARE(spot.containsPOTA, flags.contains(QLatin1Char('P')));
    QCOMPARE(spot.containsSOTA, flags.contains(QLatin1Char('S')));
    QCOMPARE(spot.containsIOTA, flags.contains(QLatin1Char('I')));
    // The panel trims the comment it receives; apart from that, no reference it finds may alter
    // the text.
    QCOMPARE(spot.comment, comment.trimmed());
}

// With no reference in the comment, the POTA activator list served by the fixture server can
// supply one.
void TestDxSpots::potaActivatorFallback()
{
    DxWidget widget;
    // The activator list has K1ABC in US-0001 on 14.244 MHz.
    const DxSpot spot = spotOf(widget, QStringLiteral("K1ABC"), QStringLiteral("14245.0"), QStringLiteral("  cq  "));
    QCOMPARE(spot.potaRef, QStringLiteral("US-0001"));
    QVERIFY(spot.containsPOTA);
    QCOMPARE(spot.comment, QStringLiteral("cq [+] POTA US-0001"));

    // Too far away in frequency, or a reference in the comment: the list is not used.
    const DxSpot away = spotOf(widget, QStringLiteral("K1ABC"), QStringLiteral("14260.0"), QStringLiteral("cq"));
    QVERIFY(away.potaRef.isEmpty());
    QVERIFY(!away.containsPOTA);
    QCOMPARE(away.comment, QStringLiteral("cq"));
    // A reference in the comment wins even at the listed frequency, and the comment stays
    // untouched.
    const DxSpot own = spotOf(widget, QStringLiteral("K1ABC"), QStringLiteral("14244.0"), QStringLiteral("US-0777"));
    QCOMPARE(own.potaRef, QStringLiteral("US-0777"));
    QCOMPARE(own.comment, QStringLiteral("US-0777"));
}

// ---- The log

void TestDxSpots::statusFollowsStoredContacts()
{
    DxWidget widget;
    // Confirms the country file puts DL1ABC in entity 230, so the contact inserted below counts
    // for the same entity.
    const int germany = Data::instance()->lookupDxcc(QStringLiteral("DL1ABC")).dxcc;
    QCOMPARE(germany, 230);
    // With an empty log, the entity itself is new.
    QCOMPARE(spotOf(widget, QStringLiteral("DL1ABC"), QStringLiteral("14025"), QString()).status, DxccStatus::NewEntity);

    QVERIFY(insertContact(QStringLiteral("DL2AAA"), QStringLiteral("20m"), QStringLiteral("CW"), germany));
    // Cleared after the direct insert so that the lookups below are made against the log as it now
    // stands.
    Data::instance()->clearDXCCStatusCache();
    // 20 m CW, as stored, counts as worked. 40 m CW is a new band, 20 m phone is a new mode, and
    // 40 m phone is new in both band and mode.
    QCOMPARE(spotOf(widget, QStringLiteral("DL1ABC"), QStringLiteral("14025"), QString()).status, DxccStatus::Worked);
    QCOMPARE(spotOf(widget, QStringLiteral("DL1ABC"), QStringLiteral("7025"), QString()).status, DxccStatus::NewBand);
    QCOMPARE(spotOf(widget, QStringLiteral("DL1ABC"), QStringLiteral("14250"), QString()).status, DxccStatus::NewMode);
    QCOMPARE(spotOf(widget, QStringLiteral("DL1ABC"), QStringLiteral("7150"), QString()).status, DxccStatus::NewBandMode);
}

void TestDxSpots::contestDupeAnnouncedNeverListed()
{
    // Dupe type 3 and a dupe date an hour back make the stored contest contact, ten minutes old,
    // count for 20 m and the CW group.
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST-CONTEST")));
    QVERIFY(LogParam::setContestDupeType(3));   // same band and mode group
    QVERIFY(LogParam::setContestDupeDate(QDateTime::currentDateTimeUtc().addSecs(-3600)));
    QVERIFY(insertContact(QStringLiteral("OK1ABC"), QStringLiteral("20m"), QStringLiteral("CW"), 503,
                          QStringLiteral("TEST-CONTEST")));

    DxWidget widget;
    Announcements seen;
    seen.follow(widget);
    // Three spots: 20 m CW, 40 m CW and 20 m phone.
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025"), QStringLiteral("OK1ABC"), QString());
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("7025"), QStringLiteral("OK1ABC"), QString());
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14250"), QStringLiteral("OK1ABC"), QString());

    // Only the first spot matches the contest contact in band and mode group, so only it has a
    // dupe count.
    QCOMPARE(seen.spots.size(), 3);
    QCOMPARE(seen.spots.at(0).dupeCount, quint64(1));
    QCOMPARE(seen.spots.at(1).dupeCount, quint64(0));
    QCOMPARE(seen.spots.at(2).dupeCount, quint64(0));
    // The dupe reaches the alerts, never the table, the band map or the rig.
    QCOMPARE(seen.order, QStringList({"new OK1ABC", "new OK1ABC", "filtered OK1ABC", "new OK1ABC", "filtered OK1ABC"}));
    // The first spot that reaches newFilteredSpot is therefore the 40 m one, at 7025 kHz.
    QCOMPARE(hz(seen.filtered.at(0).freq), qint64(7025000));
}

void TestDxSpots::spotTime()
{
    DxWidget widget;
    Announcements seen;
    seen.follow(widget);

    // Taken on both sides of the call, so the stamped time must fall between them to the second.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025"), QStringLiteral("DL1ABC"), QString(),
                         QDateTime());
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // An explicit time has to come back unchanged, as the second spot shows.
    const QDateTime shdx(QDate(2026, 3, 1), QTime(12, 34), Qt::UTC);
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14026"), QStringLiteral("DL2ABC"), QString(), shdx);

    QCOMPARE(seen.spots.size(), 2);
    const QDateTime now = seen.spots.at(0).dateTime;
    QCOMPARE(now.timeSpec(), Qt::UTC);
    QVERIFY(now.toSecsSinceEpoch() >= before.toSecsSinceEpoch());
    QVERIFY(now.toSecsSinceEpoch() <= after.toSecsSinceEpoch());
    QCOMPARE(seen.spots.at(1).dateTime, shdx);

    // A frequency that is no number: no band, and so never listed.
    const DxSpot broken = spotOf(widget, QStringLiteral("DL3ABC"), QStringLiteral("14O25"), QString());
    QCOMPARE(broken.freq, 0.0);
    QVERIFY(broken.band.isEmpty());
    QCOMPARE(seen.filtered.size(), 2);
}

void TestDxSpots::membershipsFromTheLog()
{
    QVERIFY(FormTestSetup::exec(QStringLiteral("DELETE FROM membership")));
    // Two club rows for DL1ABC, each valid across the current time.
    QVERIFY(FormTestSetup::exec(QStringLiteral("INSERT INTO membership (callsign, member_id, valid_from, valid_to, clubid)"
                                               " VALUES ('DL1ABC', '1', '2000-01-01', '2099-12-31', 'AGCW'),"
                                               " ('DL1ABC', '2', '2000-01-01', '2099-12-31', 'DARC')")));
    // Only clubs in the enabled lists are attached to spots.
    QVERIFY(MembershipQE::instance()->saveEnabledClubLists({QStringLiteral("AGCW"), QStringLiteral("DARC")}));

    DxWidget widget;
    const DxSpot spot = spotOf(widget, QStringLiteral("DL1ABC"), QStringLiteral("14025"), QString());
    // Both clubs come back in the order they were stored.
    QCOMPARE(spot.memberList2StringList(), QStringList({"AGCW", "DARC"}));
    QCOMPARE(spot.dxcc.cont, QStringLiteral("EU"));
    // The spotter DL1XYZ is looked up as well; continent and band are filled in along the way.
    QCOMPARE(spot.dxcc_spotter.dxcc, 230);
    QCOMPARE(spot.band, QStringLiteral("20m"));

    // The member filter: only clubs of the set, and a switched-on filter without a club
    // ("DUMMYCLUB" alone) lets nothing through.
    Announcements seen;
    seen.follow(widget);
    QVERIFY(LogParam::setDXCFilterDXMemberLists({QStringLiteral("DUMMYCLUB"), QStringLiteral("DARC")}));
    // The panel reads the filter settings only when reloadSetting runs, so without this call the
    // new member list would not apply.
    widget.reloadSetting();
    QVERIFY(widget.isFilterEnabled());
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025"), QStringLiteral("DL1ABC"), QString());
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14026"), QStringLiteral("DL2ABC"), QString());
    // DL1ABC is a DARC member and is listed. DL2ABC belongs to no club, so it is announced but
    // never listed.
    QCOMPARE(seen.order, QStringList({"new DL1ABC", "filtered DL1ABC", "new DL2ABC"}));
    // Removes the club rows so later tests see no memberships.
    QVERIFY(FormTestSetup::exec(QStringLiteral("DELETE FROM membership")));
}

void TestDxSpots::debugStreamPrintsText()
{
    DxWidget widget;
    const DxSpot spot = spotOf(widget, QStringLiteral("DL1ABC"), QStringLiteral("14025"), QStringLiteral("up 2"));
    QString text;
    QDebug(&text) << spot;
    // The stream must begin with exactly the text of toString and carry no quotes.
    QVERIFY2(text.startsWith(spot.toString()), qPrintable(text));
    QVERIFY(text.startsWith(QLatin1String("DxSpot ")));
    QVERIFY(text.contains(QLatin1String("Callsign: DL1ABC")));
    QVERIFY(!text.contains(QLatin1Char('"')));
}

// ---- Filter stage

void TestDxSpots::defaultFiltersPassAll()
{
    DxWidget widget;
    QVERIFY(!widget.isFilterEnabled());
    // With default settings the filter is off and the "filtered" label is hidden.
    QVERIFY(!widget.findChild<QWidget *>(QStringLiteral("filteredLabel"))->isVisibleTo(&widget));

    Announcements seen;
    seen.follow(widget);
    // Six spots spread over HF and 2 m, from calls on several continents.
    const QList<std::pair<QString, QString>> spots{{"DL1ABC", "14025"}, {"K1XYZ", "7150"},   {"JA1ABC", "21074"},
                                                   {"ZS1ABC", "28400"}, {"G4XYZ", "144300"}, {"DL2ABC", "3520"}};
    for (const auto &[call, freq] : spots)
        widget.processDxSpot(QStringLiteral("K1TTT"), freq, call, QString());
    // With the defaults, every spot announced is also listed.
    QCOMPARE(seen.filtered.size(), spots.size());
}

void TestDxSpots::neverListed_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("call");

    // Each row changes one setting so that it alone shuts out a 20 m CW spot from DL1ABC.
    QTest::newRow("mode NOTHING alone") << "mode" << "NOTHING" << "DL1ABC";
    QTest::newRow("DX continent NOTHING alone") << "cont" << "NOTHING" << "DL1ABC";
    QTest::newRow("spotter continent NOTHING alone") << "spotter" << "NOTHING" << "DL1ABC";
    QTest::newRow("DX continent without Europe") << "cont" << "NOTHING|AF|AN|AS|NA|OC|SA" << "DL1ABC";
    QTest::newRow("DUMMYCLUB alone") << "members" << "DUMMYCLUB" << "DL1ABC";
    // The only row with a bare number: the mask 62, which no longer lets new entities through.
    QTest::newRow("status mask without new entity") << "status" << "62" << "DL1ABC";
    // No setting changes here. Q1ABC has no entity, and that by itself keeps the spot out of the
    // table.
    QTest::newRow("unknown call") << "" << "" << "Q1ABC";
}

void TestDxSpots::neverListed()
{
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(QString, call);

    if (setting == u"mode")
        QVERIFY(LogParam::setDXCFilterDXModeRegExp(value));
    else if (setting == u"cont")
        QVERIFY(LogParam::setDXCFilterDXContRegExp(value));
    else if (setting == u"spotter")
        QVERIFY(LogParam::setDXCFilterSpotterContRegExp(value));
    else if (setting == u"members")
        QVERIFY(LogParam::setDXCFilterDXMemberLists({value}));
    else if (setting == u"status")
        QVERIFY(LogParam::setDXCFilterDXDxccStatus(value.toUInt()));

    DxWidget widget;
    // Any changed setting turns the filter on and shows the label; the unknown-call row keeps both
    // off.
    QCOMPARE(widget.isFilterEnabled(), !setting.isEmpty());
    QCOMPARE(widget.findChild<QWidget *>(QStringLiteral("filteredLabel"))->isVisibleTo(&widget), !setting.isEmpty());
    Announcements seen;
    seen.follow(widget);
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025"), call, QStringLiteral("cw"));
    // Always announced once, yet never passed on and never put into the table.
    QCOMPARE(seen.spots.size(), 1);
    QCOMPARE(seen.filtered.size(), 0);
    QCOMPARE(widget.findChild<QAbstractItemModel *>(QStringLiteral("dxTableModel"))->rowCount(), 0);
}

void TestDxSpots::noCallsignRefused_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("spotter");
    QTest::addColumn<bool>("announced");

    // 3 + 29 = 32 characters, the longest call the rows expect to be accepted.
    const QString longest = QStringLiteral("DL1") + QString(29, QLatin1Char('A'));   // 32 characters
    QTest::newRow("32 characters") << longest << "DL1XYZ" << true;
    QTest::newRow("33 characters") << longest + QLatin1Char('A') << "DL1XYZ" << false;
    // 3 + 4997 = 5000 characters.
    QTest::newRow("5,000 characters") << QStringLiteral("JA1") + QString(4997, QLatin1Char('B')) << "DL1XYZ" << false;
    QTest::newRow("a control character") << QStringLiteral("JA1\u0007ABC") << "DL1XYZ" << false;
    QTest::newRow("a line feed") << QStringLiteral("JA1ABC\n") << "DL1XYZ" << false;
    // A call without any digit is refused.
    QTest::newRow("no digit") << QStringLiteral("JAABC") << "DL1XYZ" << false;
    QTest::newRow("empty") << QString() << "DL1XYZ" << false;
    QTest::newRow("slashes kept") << QStringLiteral("DL/JA1ABC/P") << "DL1XYZ" << true;
    QTest::newRow("spotter of 33 characters") << QStringLiteral("JA1ABC") << longest + QLatin1Char('A') << false;
    QTest::newRow("spotter with a control character") << QStringLiteral("JA1ABC") << QStringLiteral("DL1\u001bXYZ") << false;
    // SK3W, a skimmer's spotter, must be accepted.
    QTest::newRow("spotter of a skimmer") << QStringLiteral("JA1ABC") << QStringLiteral("SK3W") << true;
}

void TestDxSpots::noCallsignRefused()
{
    QFETCH(QString, call);
    QFETCH(QString, spotter);
    QFETCH(bool, announced);

    DxWidget widget;
    Announcements seen;
    seen.follow(widget);
    widget.processDxSpot(spotter, QStringLiteral("14025"), call, QStringLiteral("cw"));
    QCOMPARE(seen.spots.size(), announced ? 1 : 0);
    // A refused line is neither announced nor listed. An accepted one passes the default filters,
    // so both counts are always equal.
    QCOMPARE(seen.filtered.size(), seen.spots.size());
    QCOMPARE(widget.findChild<QAbstractItemModel *>(QStringLiteral("dxTableModel"))->rowCount(), announced ? 1 : 0);
}

void TestDxSpots::unknownStatusNeverPasses()
{
    DxWidget widget;
    // Built by hand so that only the status and dupe count vary between the three checks.
    DxSpot spot;
    spot.callsign = QStringLiteral("DL1ABC");
    spot.freq = 14.025;
    spot.band = QStringLiteral("20m");
    spot.modeGroupString = QStringLiteral("CW");
    spot.dxcc = Data::instance()->lookupDxcc(spot.callsign);
    // The spotter is given the same entity, so the spotter-continent filter has a continent to
    // test.
    spot.dxcc_spotter = spot.dxcc;
    spot.status = DxccStatus::Confirmed;
    QVERIFY(widget.spotPassesFilters(spot));
    spot.status = DxccStatus::UnknownStatus;
    // UnknownStatus is rejected even with filters that allow everything.
    QVERIFY(!widget.spotPassesFilters(spot));
    spot.status = DxccStatus::NewEntity;
    spot.dupeCount = 2;
    // A dupe count above zero rejects the spot even when its entity is new.
    QVERIFY(!widget.spotPassesFilters(spot));
}

void TestDxSpots::bandExclusion_data()
{
    QTest::addColumn<QStringList>("excluded");
    // The bands of the spots that reach the table, in arrival order.
    QTest::addColumn<QStringList>("listed");   // of the 2 m, 2 mm and 20 m spots

    QTest::newRow("none") << QStringList() << QStringList({"2m", "2mm", "20m"});
    QTest::newRow("2mm hides 2 mm only") << QStringList({"2mm"}) << QStringList({"2m", "20m"});
    QTest::newRow("2m hides 2 m only") << QStringList({"2m"}) << QStringList({"2mm", "20m"});
    QTest::newRow("20m hides 20 m only") << QStringList({"20m"}) << QStringList({"2m", "2mm"});
    // Exclusion is case-sensitive: "20M" hides nothing.
    QTest::newRow("case counts") << QStringList({"20M"}) << QStringList({"2m", "2mm", "20m"});
}

void TestDxSpots::bandExclusion()
{
    QFETCH(QStringList, excluded);
    QFETCH(QStringList, listed);

    // 2mm is enabled only for these three spots and disabled again before any check.
    QVERIFY(FormTestSetup::exec(QStringLiteral("UPDATE bands SET enabled = 1 WHERE name = '2mm'")));
    QVERIFY(LogParam::setDXCFilterExcludedBands(excluded));
    DxWidget widget;
    // Holds whenever the exclusion really hides a band; "20M" hides none, so the filter stays off.
    QCOMPARE(widget.isFilterEnabled(), !listed.contains(QStringLiteral("20m")) || listed.size() < 3);
    Announcements seen;
    seen.follow(widget);
    // 144300 kHz is on 2 m, 144000000 kHz falls in 2mm (as checked below), and 14025 kHz is on 20
    // m.
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("144300"), QStringLiteral("DL1ABC"), QString());
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("144000000"), QStringLiteral("DL2ABC"), QString());
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025"), QStringLiteral("DL3ABC"), QString());
    // Reset before the comparisons, since a failing QCOMPARE returns at once and would leave 2mm
    // enabled.
    QVERIFY(FormTestSetup::exec(QStringLiteral("UPDATE bands SET enabled = 0 WHERE name = '2mm'")));

    QCOMPARE(seen.spots.size(), 3);
    QCOMPARE(seen.spots.at(1).band, QStringLiteral("2mm"));
    QStringList bands;
    for (const DxSpot &spot : std::as_const(seen.filtered))
        bands << spot.band;
    QCOMPARE(bands, listed);
}

void TestDxSpots::bandPatternEscapesNames()
{
    QVERIFY(FormTestSetup::exec(QStringLiteral("UPDATE bands SET enabled = 1 WHERE name = '1.25m'")));
    DxWidget widget;
    // Read while 1.25m is enabled, then the band is disabled again right away.
    const QString pattern = widget.bandFilterRegExp();
    QVERIFY(FormTestSetup::exec(QStringLiteral("UPDATE bands SET enabled = 0 WHERE name = '1.25m'")));

    // The pattern starts with NOTHING, and each enabled band is anchored as ^(?:name)$ with its
    // dot escaped.
    QVERIFY2(pattern.startsWith(QLatin1String("NOTHING|^(?:")), qPrintable(pattern));
    QVERIFY2(pattern.contains(QLatin1String("|^(?:1\\.25m)$")), qPrintable(pattern));
    const QRegularExpression regExp(pattern, QRegularExpression::CaseInsensitiveOption);
    QVERIFY(regExp.match(QStringLiteral("1.25m")).hasMatch());
    // The dot is matched literally, so 1x25m fails.
    QVERIFY(!regExp.match(QStringLiteral("1x25m")).hasMatch());
    QVERIFY(!regExp.match(QStringLiteral("2mm")).hasMatch());   // 2mm is not enabled
    // The anchors keep 2m from matching a longer band name.
    QVERIFY(regExp.match(QStringLiteral("2m")).hasMatch());
}

void TestDxSpots::modeFilterActsOnArrivingSpots()
{
    DxWidget widget;
    Announcements seen;
    seen.follow(widget);
    auto *model = widget.findChild<QAbstractItemModel *>(QStringLiteral("dxTableModel"));
    // Listed while FTx is still allowed.
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14074"), QStringLiteral("JA1ABC"), QStringLiteral("FT8"));
    QCOMPARE(model->rowCount(), 1);

    // FTx unticked in the filter dialog.
    QVERIFY(LogParam::setDXCFilterDXModeRegExp(QStringLiteral("NOTHING|PHONE|CW|DIGITAL")));
    // The new mode pattern takes effect only after reloadSetting.
    widget.reloadSetting();
    QVERIFY(widget.isFilterEnabled());
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14074"), QStringLiteral("JA2ABC"), QStringLiteral("FT8"));
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14080"), QStringLiteral("JA3ABC"), QStringLiteral("FT4"));
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14080"), QStringLiteral("JA4ABC"), QStringLiteral("FT2"));
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025"), QStringLiteral("JA5ABC"), QStringLiteral("CW"));

    // All five spots are announced, but only the CW spot joins the earlier FT8 one. The newest row
    // comes first, and column 1 holds the callsign.
    QCOMPARE(seen.spots.size(), 5);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("JA5ABC"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("JA1ABC"));
}

void TestDxSpots::announcedOnceFilteredAfter()
{
    // Set before the panel is built, so it reads the setting when created.
    QVERIFY(LogParam::setDXCFilterDedup(true));
    DxWidget widget;
    Announcements seen;
    seen.follow(widget);
    const QDateTime time(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025"), QStringLiteral("JA1ABC"), QString(), time);
    // The same call 0.2 kHz away and one second later is announced again but not listed.
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025.2"), QStringLiteral("JA1ABC"), QString(),
                         time.addSecs(1));
    // Q1ABC has no entity: it is announced, yet never listed.
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025"), QStringLiteral("Q1ABC"), QString(), time);
    QCOMPARE(seen.order,
             QStringList({"new JA1ABC", "filtered JA1ABC", "new JA1ABC", "new Q1ABC"}));
}

// A full QApplication, since the panel is a widget.
QTEST_MAIN(TestDxSpots)

#include "tst_dxspots.moc"

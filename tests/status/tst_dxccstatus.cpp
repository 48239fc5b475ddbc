/*
 * Tests how Data works out the DXCC status of an entity, band and mode against a small log in a
 * fresh test database, and how it counts contest dupes. init clears the contacts, log parameters,
 * station profile and status cache, then stores the same six contacts, so each test starts from
 * one known state. The status tests compare Data::dxccStatus under changing confirmation rules and
 * station profiles. They also check that the static derivation dxccNewStatusWhenQSOAdded matches a
 * fresh query once a contact is stored, and follow the cache as it fills, is invalidated, evicts
 * and is emptied by writes. The dupe tests count earlier contest contacts under each dupe rule and
 * check the static count updates for an added or deleted contact.
 */
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScopeGuard>
#include <QTest>

#include <ctime>
#include <memory>

#include "common/testdatabase.h"
#include "core/logparam.h"
#include "database/databasetestutil.h"
#include "data/data.h"
#include "data/stationprofile.h"

namespace {

// One contact for addContact to store. init and countDupe build these by aggregate initialisation,
// so the field order decides what each log row means. Confirmations default to "N".
struct Contact
{
    QString callsign;
    QString startTime;   // UTC, ISO
    QString band;
    QString mode;
    int dxcc = 0;
    // A zero here is stored as NULL, not 0, so the contact carries no own entity.
    int myDxcc = 0;
    QString paper = QStringLiteral("N");
    QString lotw = QStringLiteral("N");
    QString eqsl = QStringLiteral("N");
    QString contestId;
};

// The new row's id, or -1.
qlonglong addContact(const Contact &contact)
{
    // Built without a database argument, so it runs on the application's default connection, the
    // one the migrated test database uses.
    QSqlQuery query;
    query.prepare(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, band, mode, dxcc, my_dxcc, qsl_rcvd,"
        " lotw_qsl_rcvd, eqsl_qsl_rcvd, contest_id) VALUES (:callsign, :start, :band, :mode, :dxcc,"
        " :mydxcc, :paper, :lotw, :eqsl, :contest)"));
    query.bindValue(QStringLiteral(":callsign"), contact.callsign);
    query.bindValue(QStringLiteral(":start"), contact.startTime);
    query.bindValue(QStringLiteral(":band"), contact.band);
    query.bindValue(QStringLiteral(":mode"), contact.mode);
    query.bindValue(QStringLiteral(":dxcc"), contact.dxcc);
    query.bindValue(QStringLiteral(":mydxcc"), contact.myDxcc ? QVariant(contact.myDxcc) : QVariant());
    query.bindValue(QStringLiteral(":paper"), contact.paper);
    query.bindValue(QStringLiteral(":lotw"), contact.lotw);
    query.bindValue(QStringLiteral(":eqsl"), contact.eqsl);
    // An empty contest id is stored as NULL; the last contact of the countDupe log relies on this
    // to belong to no contest.
    query.bindValue(QStringLiteral(":contest"),
                    contact.contestId.isEmpty() ? QVariant() : QVariant(contact.contestId));
    // On failure the warning names the database error and -1 comes back, which every caller
    // rejects with a "> 0" check.
    if (!query.exec()) {
        qWarning() << "Cannot insert a contact" << query.lastError().text();
        return -1;
    }
    // The id lets tests update or delete exactly this row later.
    return query.lastInsertId().toLongLong();
}

// Makes a station profile of that entity (0: a profile without one) the current one; -1
// selects none.
bool selectStation(int dxcc)
{
    // The profile manager is a process-wide instance, so the profile chosen here stays current for
    // later status queries until another call changes it.
    StationProfilesManager *manager = StationProfilesManager::instance();
    // Success needs both the call to succeed and the current profile to equal a
    // default-constructed one, so "no profile" is checked, not assumed.
    if (dxcc < 0)
        return manager->setCurProfile1(QString()) && manager->getCurProfile1() == StationProfile();
    StationProfile profile;
    profile.profile_name = QStringLiteral("home");
    profile.callsign = QStringLiteral("OK1TST");
    profile.locator = QStringLiteral("JO70");
    profile.dxcc = dxcc;
    // Every call adds under the same name; the check on the next line confirms that the current
    // profile now carries the requested entity.
    manager->addProfile(profile.profile_name, profile);
    return manager->setCurProfile1(profile.profile_name) && manager->getCurProfile1().dxcc == dxcc;
}

// A record holding only the dxcc field, enough for invalidateDXCCStatusCache to learn which entity
// a saved contact touched.
QSqlRecord contactRecord(int dxcc)
{
    QSqlRecord record;
    record.append(QSqlField(QStringLiteral("dxcc"), QMetaType(QMetaType::Int)));
    record.setValue(QStringLiteral("dxcc"), dxcc);
    return record;
}

// Entity codes used in the stored log and as station entities. The tests use them only by name; 1
// and 1000 upward serve as entities absent from the log.
constexpr int DL = 230;
constexpr int EA = 281;
constexpr int ZL = 170;
constexpr int OK = 503;
constexpr int G = 223;

} // namespace

// Statuses and dupes against a small log in a new, migrated database.
class TestDxccStatus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dxccStatus_data();
    void dxccStatus();
    void newStatusWhenQSOAdded_data();
    void newStatusWhenQSOAdded();
    // Checks the derivation against the database for every row and contact of a small grid, rather
    // than a table of hand-picked cases.
    void derivationAgreesWithTheLog();

    // The cache tests ask isDxccStatusCached directly, so they tell an answer read from the cache
    // apart from one queried again.
    void invalidationOnlyForTheTouchedEntity();
    void invalidationKeepsOtherStationEntities();
    void ftxAndDigitalAreCachedApart();
    void leastRecentlyUsedIsEvicted();
    void logChangesEmptyTheCache_data();
    void logChangesEmptyTheCache();
    void statusFollowsTheLog();
    void failuresAreNotCached();

    // Dupe counting reads the contest id, dupe rule and dupe date from LogParam, which each test
    // sets first.
    void countDupe_data();
    void countDupe();
    void dupeNewCount_data();
    void dupeNewCount();

private:
    // Owns the test database for the whole run; it must outlive m_data, which queries it.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Data> m_data;
};

void TestDxccStatus::initTestCase()
{
    // The database is created and checked before Data is built, so Data starts against a valid,
    // migrated schema.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_data = std::make_unique<Data>();
}

// Every test starts with the small log below, no station profile, the default confirmation
// rules, no contest and an empty status cache.
void TestDxccStatus::init()
{
    QVERIFY(execSql(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(execSql(QStringLiteral("DELETE FROM log_param")));
    // Drops LogParam's cached values so they match the just-emptied log_param table; without it a
    // rule from the previous test could still apply.
    LogParam::clearCache();
    QVERIFY(selectStation(-1));
    // Cleared last, after the log and profile reset, so no status computed from the previous
    // test's state survives.
    m_data->clearDXCCStatusCache();

    // Four DL contacts from OK: 20m SSB confirmed by paper, 40m CW by LoTW, 20m FT8 by eQSL, and
    // 17m CW unconfirmed. One EA contact was made from a G station, and one ZL contact is in a
    // mode that is in no group.
    const QList<Contact> log{
        {"DL1AA", "2026-04-01T10:00:00", "20m", "SSB", DL, OK, "Y", "N", "N"},
        {"DL1AB", "2026-04-01T10:10:00", "40m", "CW", DL, OK, "N", "Y", "N"},
        {"DL1AC", "2026-04-01T10:20:00", "20m", "FT8", DL, OK, "N", "N", "Y"},
        {"DL1AD", "2026-04-01T10:30:00", "17m", "CW", DL, OK},
        {"EA1AA", "2026-04-01T10:40:00", "20m", "SSB", EA, G},
        {"ZL1AA", "2026-04-01T10:50:00", "20m", "NOSUCHMODE", ZL, OK},
    };
    for (const Contact &contact : log)
        QVERIFY(addContact(contact) > 0);
}

void TestDxccStatus::cleanupTestCase()
{
    // Data is destroyed before the database, the reverse of their creation.
    m_data.reset();
    m_db.reset();
}

void TestDxccStatus::dxccStatus_data()
{
    QTest::addColumn<int>("station");   // -1 no profile selected
    QTest::addColumn<QString>("confirmedBy");   // of "L" LoTW, "P" paper, "E" eQSL
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<DxccStatus>("status");

    using S = DxccStatus;
    // Entity 1 is absent from the log, so it is new whatever the band and mode.
    QTest::newRow("entity never worked") << -1 << "LP" << 1 << "20m" << "SSB" << S::NewEntity;
    QTest::newRow("paper QSL counts") << -1 << "LP" << DL << "20m" << "SSB" << S::Confirmed;
    // The group name PHONE gives the same answer as the mode SSB, so a query may name either.
    QTest::newRow("group name instead of mode") << -1 << "LP" << DL << "20m" << "PHONE" << S::Confirmed;
    QTest::newRow("paper QSL not counted") << -1 << "L" << DL << "20m" << "SSB" << S::Worked;
    QTest::newRow("no confirmation counted") << -1 << "" << DL << "40m" << "CW" << S::Worked;
    QTest::newRow("LoTW counts") << -1 << "L" << DL << "40m" << "CW" << S::Confirmed;
    // With LoTW and paper counted, the eQSL-only FT8 contact is just worked, so eQSL stays off
    // unless "E" is given.
    QTest::newRow("eQSL off by default") << -1 << "LP" << DL << "20m" << "FT8" << S::Worked;
    QTest::newRow("eQSL counts") << -1 << "E" << DL << "20m" << "FT8" << S::Confirmed;
    QTest::newRow("FTx is digital") << -1 << "E" << DL << "20m" << "FTx" << S::Confirmed;
    QTest::newRow("another digital mode") << -1 << "E" << DL << "20m" << "RTTY" << S::Confirmed;
    QTest::newRow("confirmed on another band") << -1 << "LPE" << DL << "17m" << "CW" << S::Worked;
    // DL has 20m (SSB, FT8) and the CW group (40m, 17m), but no 20m CW contact, so the slot is new
    // although every confirmation counts.
    QTest::newRow("confirmed in another group") << -1 << "LPE" << DL << "20m" << "CW" << S::NewSlot;
    QTest::newRow("band and group worked apart") << -1 << "LP" << DL << "40m" << "SSB" << S::NewSlot;
    QTest::newRow("new band") << -1 << "LP" << DL << "80m" << "CW" << S::NewBand;
    QTest::newRow("new band, digital") << -1 << "LP" << DL << "15m" << "FTx" << S::NewBand;
    // EA was worked only on 20m SSB, so 40m CW misses both the band and the group.
    QTest::newRow("new band and mode") << -1 << "LP" << EA << "40m" << "CW" << S::NewBandMode;
    QTest::newRow("new mode") << -1 << "LP" << EA << "20m" << "CW" << S::NewMode;
    // A mode in no group still sees the worked band, so only the mode is new.
    QTest::newRow("unknown mode, worked band") << -1 << "LP" << DL << "20m" << "NOSUCHMODE" << S::NewMode;
    QTest::newRow("unknown mode, new band") << -1 << "LP" << DL << "80m" << "NOSUCHMODE" << S::NewBandMode;
    // Even the exact slot of the stored ZL contact is new in mode, since that mode belongs to no
    // group.
    QTest::newRow("worked in an unknown mode") << -1 << "LPE" << ZL << "20m" << "NOSUCHMODE" << S::NewMode;
    // The ZL contact marks 20m as worked but fills no mode group, so SSB on 20m is a new mode.
    QTest::newRow("worked only in an unknown mode") << -1 << "LPE" << ZL << "20m" << "SSB" << S::NewMode;
    // A profile whose entity is 0 filters nothing, so the EA contact made from G counts.
    QTest::newRow("station without entity") << 0 << "LP" << EA << "20m" << "SSB" << S::Worked;
    QTest::newRow("station entity filters") << G << "LP" << EA << "20m" << "SSB" << S::Worked;
    // With G current only contacts whose own entity is G count, and every DL contact is from OK.
    QTest::newRow("other station entity") << G << "LP" << DL << "20m" << "SSB" << S::NewEntity;
    QTest::newRow("own station entity") << OK << "LP" << DL << "20m" << "SSB" << S::Confirmed;
    // The only EA contact was made from G, so the OK station has not worked EA.
    QTest::newRow("contacts of another station") << OK << "LP" << EA << "20m" << "SSB" << S::NewEntity;
}

void TestDxccStatus::dxccStatus()
{
    QFETCH(int, station);
    QFETCH(QString, confirmedBy);
    QFETCH(int, dxcc);
    QFETCH(QString, band);
    QFETCH(QString, mode);
    QFETCH(DxccStatus, status);

    // The station is selected before the rules are set, and each rule is on exactly when its
    // letter appears in confirmedBy.
    QVERIFY(selectStation(station));
    QVERIFY(LogParam::setDxccConfirmedByLotw(confirmedBy.contains(QLatin1Char('L'))));
    QVERIFY(LogParam::setDxccConfirmedByPaper(confirmedBy.contains(QLatin1Char('P'))));
    QVERIFY(LogParam::setDxccConfirmedByEqsl(confirmedBy.contains(QLatin1Char('E'))));

    QCOMPARE(m_data->dxccStatus(dxcc, band, mode), status);
    // The second, identical query must give the same status once the first has filled the cache.
    QCOMPARE(m_data->dxccStatus(dxcc, band, mode), status);   // from the cache
}

// Statuses are passed as plain ints and cast, so the rows can also feed 0 and 3, which the row
// names mark as zero and not a status.
void TestDxccStatus::newStatusWhenQSOAdded_data()
{
    QTest::addColumn<int>("old");
    QTest::addColumn<int>("qsoDxcc");
    QTest::addColumn<QString>("qsoBand");
    QTest::addColumn<QString>("qsoMode");
    QTest::addColumn<int>("status");

    // The row: entity DL on 20m in CW.
    QTest::newRow("other entity") << 1 << EA << "20m" << "CW" << 1;
    QTest::newRow("new entity, same slot") << 1 << DL << "20m" << "CW" << 16;
    QTest::newRow("new entity, same band") << 1 << DL << "20m" << "PHONE" << 4;
    QTest::newRow("new entity, same group") << 1 << DL << "40m" << "CW" << 2;
    QTest::newRow("new entity, neither") << 1 << DL << "40m" << "PHONE" << 6;
    QTest::newRow("new band and mode, same band") << 6 << DL << "20m" << "DIGITAL" << 4;
    QTest::newRow("new band, same band") << 2 << DL << "20m" << "PHONE" << 8;
    QTest::newRow("new band, same group") << 2 << DL << "40m" << "CW" << 2;
    QTest::newRow("new mode, same group") << 4 << DL << "40m" << "CW" << 8;
    QTest::newRow("new mode, same band") << 4 << DL << "20m" << "PHONE" << 4;
    QTest::newRow("new slot, same slot") << 8 << DL << "20m" << "CW" << 16;
    QTest::newRow("new slot elsewhere") << 8 << DL << "40m" << "PHONE" << 8;
    QTest::newRow("worked stays") << 16 << DL << "20m" << "CW" << 16;
    QTest::newRow("confirmed stays") << 32 << DL << "20m" << "CW" << 32;
    QTest::newRow("confirmed, other band") << 32 << DL << "40m" << "CW" << 32;
    QTest::newRow("unknown, same slot") << 64 << DL << "20m" << "CW" << 64;
    QTest::newRow("unknown, other band") << 64 << DL << "40m" << "CW" << 64;
    // By these rows, zero and 3 both end at 64 unless the contact falls in the row's own slot, and
    // a contact of another entity leaves the old value as it is.
    QTest::newRow("zero, same slot") << 0 << DL << "20m" << "CW" << 16;
    QTest::newRow("zero, other band") << 0 << DL << "40m" << "CW" << 64;
    QTest::newRow("not a status, other band") << 3 << DL << "40m" << "CW" << 64;
}

void TestDxccStatus::newStatusWhenQSOAdded()
{
    QFETCH(int, old);
    QFETCH(int, qsoDxcc);
    QFETCH(QString, qsoBand);
    QFETCH(QString, qsoMode);
    QFETCH(int, status);

    // Static and without database access: the row stays DL on 20m in CW, and only the added
    // contact varies.
    const DxccStatus result = Data::dxccNewStatusWhenQSOAdded(
        static_cast<DxccStatus>(old), DL, QStringLiteral("20m"), QStringLiteral("CW"), qsoDxcc,
        qsoBand, qsoMode);
    // Compared as ints, so a mismatch prints the raw values, including ones that are no named
    // status.
    QCOMPARE(static_cast<int>(result), status);
}

// For every row of a band and mode group and every contact that could be saved, the derived
// status is the one the log gives once the contact is stored.
void TestDxccStatus::derivationAgreesWithTheLog()
{
    const QStringList bands{QStringLiteral("20m"), QStringLiteral("40m"), QStringLiteral("80m")};
    const QList<std::pair<QString, QString>> modes{{QStringLiteral("CW"), QStringLiteral("CW")},
                                                   {QStringLiteral("SSB"), QStringLiteral("PHONE")},
                                                   {QStringLiteral("FT8"), QStringLiteral("DIGITAL")}};
    // DL is partly worked, EA barely, and 1 not at all, which covers rows starting from several
    // different statuses.
    for (const int entity : {DL, EA, 1}) {
        for (const QString &qsoBand : bands) {
            for (const auto &[qsoMode, qsoGroup] : modes) {
                // Each row's status before the contact is stored, keyed by band and group joined,
                // as in "40mPHONE".
                QHash<QString, DxccStatus> before;
                for (const QString &band : bands) {
                    for (const auto &mode : modes)
                        before.insert(band + mode.second, m_data->dxccStatus(entity, band, mode.second));
                }
                // Stored with a mode name, while the derivation below is given the group name;
                // both must lead to the same status.
                const qlonglong id = addContact({"X1X", "2026-04-02T00:00:00", qsoBand, qsoMode, entity, OK});
                QVERIFY(id > 0);
                // Without this the following dxccStatus calls could answer from the cache and
                // compare the derivation with the old status.
                m_data->invalidateDXCCStatusCache(contactRecord(entity));

                for (const QString &band : bands) {
                    for (const auto &mode : modes) {
                        const DxccStatus derived = Data::dxccNewStatusWhenQSOAdded(
                            before.value(band + mode.second), entity, band, mode.second, entity,
                            qsoBand, qsoGroup);
                        const QByteArray where = QStringLiteral("entity %1, row %2 %3, contact %4 %5")
                                                     .arg(entity).arg(band, mode.second, qsoBand, qsoMode)
                                                     .toUtf8();
                        QVERIFY2(derived == m_data->dxccStatus(entity, band, mode.second), where.constData());
                    }
                }
                // The contact is removed and its entity invalidated again, so the next round's
                // "before" values come from the original log.
                QVERIFY(execSql(QStringLiteral("DELETE FROM contacts WHERE id = %1").arg(id)));
                m_data->invalidateDXCCStatusCache(contactRecord(entity));
            }
        }
    }
}

void TestDxccStatus::invalidationOnlyForTheTouchedEntity()
{
    // Wraps the C strings as QLatin1String so each check can be written on one line.
    const auto cached = [this](int dxcc, const char *band, const char *mode) {
        return m_data->isDxccStatusCached(dxcc, QLatin1String(band), QLatin1String(mode));
    };
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::NewBand);
    QCOMPARE(m_data->dxccStatus(EA, QStringLiteral("40m"), QStringLiteral("SSB")), DxccStatus::NewBand);
    QVERIFY(cached(DL, "80m", "CW"));
    QVERIFY(cached(EA, "40m", "SSB"));

    // The slots drop the cached answers of the contact's entity only.
    m_data->invalidateDXCCStatusCache(contactRecord(DL));
    QVERIFY(!cached(DL, "80m", "CW"));
    QVERIFY(cached(EA, "40m", "SSB"));
    // The set form takes unsigned entities; 1 has nothing cached, and listing it must not disturb
    // anything.
    m_data->invalidateSetOfDXCCStatusCache({static_cast<uint>(EA), 1u});
    QVERIFY(!cached(EA, "40m", "SSB"));

    // Both queries fill the cache again, so the clear below has two entries to remove.
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::NewBand);
    QCOMPARE(m_data->dxccStatus(EA, QStringLiteral("40m"), QStringLiteral("SSB")), DxccStatus::NewBand);
    m_data->clearDXCCStatusCache();
    QVERIFY(!cached(DL, "80m", "CW"));
    QVERIFY(!cached(EA, "40m", "SSB"));
}

void TestDxccStatus::invalidationKeepsOtherStationEntities()
{
    QVERIFY(selectStation(OK));
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::NewBand);

    // A contact saved while another station profile is current drops that station's entries.
    QVERIFY(selectStation(G));
    m_data->invalidateDXCCStatusCache(contactRecord(DL));
    QVERIFY(selectStation(OK));
    // The entry cached while OK was current survives an invalidation made under G, so entries
    // belong to the station entity as well as the worked entity.
    QVERIFY(m_data->isDxccStatusCached(DL, QStringLiteral("80m"), QStringLiteral("CW")));

    m_data->invalidateDXCCStatusCache(contactRecord(DL));
    QVERIFY(!m_data->isDxccStatusCached(DL, QStringLiteral("80m"), QStringLiteral("CW")));
}

// "FTx" is asked as the group "DIGITAL" but cached under "FTx": the same answer, apart.
void TestDxccStatus::ftxAndDigitalAreCachedApart()
{
    // On 40m DL has CW only, and digital only on 20m (FT8), so the 40m digital slot is new.
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("40m"), QStringLiteral("FTx")), DxccStatus::NewSlot);
    QVERIFY(m_data->isDxccStatusCached(DL, QStringLiteral("40m"), QStringLiteral("FTx")));
    QVERIFY(!m_data->isDxccStatusCached(DL, QStringLiteral("40m"), QStringLiteral("DIGITAL")));
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("40m"), QStringLiteral("DIGITAL")), DxccStatus::NewSlot);
    QVERIFY(m_data->isDxccStatusCached(DL, QStringLiteral("40m"), QStringLiteral("DIGITAL")));
}

void TestDxccStatus::leastRecentlyUsedIsEvicted()
{
    // Each call caches one new key, for entities 1000 upward that the log lacks.
    const auto fill = [this](int from, int count) {
        for (int entity = from; entity < from + count; ++entity)
            m_data->dxccStatus(1000 + entity, QStringLiteral("20m"), QStringLiteral("CW"));
    };

    // DL is asked first, then the cache fills: a hit on DL keeps it when one status more comes.
    const int others = Data::statusCacheSize - 2;
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::NewBand);
    QCOMPARE(m_data->dxccStatus(EA, QStringLiteral("80m"), QStringLiteral("SSB")), DxccStatus::NewBand);
    fill(0, others);
    QVERIFY(m_data->isDxccStatusCached(EA, QStringLiteral("80m"), QStringLiteral("SSB")));
    // This hit on DL makes EA the least recently used entry.
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::NewBand);
    // One more entry overflows the cache and must push out EA, not DL.
    fill(others, 1);
    QVERIFY(!m_data->isDxccStatusCached(EA, QStringLiteral("80m"), QStringLiteral("SSB")));
    QVERIFY(m_data->isDxccStatusCached(DL, QStringLiteral("80m"), QStringLiteral("CW")));
    QVERIFY(m_data->isDxccStatusCached(1000 + others, QStringLiteral("20m"), QStringLiteral("CW")));
}

// Whatever writes to the log, the next status asked sees it: a change of a column a status is
// read from empties the cache; a change of any other column leaves it.
void TestDxccStatus::logChangesEmptyTheCache_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("emptied");

    QTest::newRow("contact added") << "INSERT INTO contacts (callsign, start_time, band, mode, dxcc)"
                                      " VALUES ('G1AA', '2026-04-02T00:00:00', '20m', 'CW', 223)"
                                   << true;
    QTest::newRow("contact deleted") << "DELETE FROM contacts WHERE callsign = 'ZL1AA'" << true;
    for (const char *column : {"dxcc", "my_dxcc"})
        QTest::addRow("%s changed", column) << QStringLiteral("UPDATE contacts SET %1 = 1 WHERE callsign = 'ZL1AA'")
                                                   .arg(QLatin1String(column))
                                            << true;
    QTest::newRow("band changed") << "UPDATE contacts SET band = '10m' WHERE callsign = 'ZL1AA'" << true;
    QTest::newRow("mode changed") << "UPDATE contacts SET mode = 'CW' WHERE callsign = 'ZL1AA'" << true;
    for (const char *column : {"qsl_rcvd", "lotw_qsl_rcvd", "eqsl_qsl_rcvd"})
        QTest::addRow("%s changed", column) << QStringLiteral("UPDATE contacts SET %1 = 'Y' WHERE callsign = 'ZL1AA'")
                                                   .arg(QLatin1String(column))
                                            << true;
    // Moving FT8 to another group changes statuses as surely as a contact does; the test's scope
    // guard moves it back.
    QTest::newRow("mode group changed") << "UPDATE modes SET dxcc = 'PHONE' WHERE name = 'FT8'" << true;
    QTest::newRow("name changed") << "UPDATE contacts SET name = 'Hans' WHERE callsign = 'ZL1AA'" << false;
    QTest::newRow("QSL date changed") << "UPDATE contacts SET qsl_rdate = '2026-05-01' WHERE callsign = 'ZL1AA'"
                                      << false;
    QTest::newRow("upload state changed")
        << "UPDATE contacts SET clublog_qso_upload_status = 'Y' WHERE callsign = 'ZL1AA'" << false;
}

void TestDxccStatus::logChangesEmptyTheCache()
{
    QFETCH(QString, statement);
    QFETCH(bool, emptied);
    // The guard puts FT8 back in its group even when a failed check returns from the test early,
    // so later rows and tests see the usual modes.
    const auto restoreModes = qScopeGuard([] { execSql(QStringLiteral("UPDATE modes SET dxcc = 'DIGITAL' WHERE name = 'FT8'")); });

    // Fills the cache with one entry whose survival shows whether the write emptied it.
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::NewBand);
    QVERIFY(execSql(statement));
    // A query for another key sits between the write and the check, so a cache that notices writes
    // when asked has done so before DL's entry is inspected.
    m_data->dxccStatus(EA, QStringLiteral("20m"), QStringLiteral("SSB"));
    QCOMPARE(m_data->isDxccStatusCached(DL, QStringLiteral("80m"), QStringLiteral("CW")), !emptied);
}

// The status follows the contacts as they are written, inside a transaction that changed them
// too, and after that transaction was rolled back.
void TestDxccStatus::statusFollowsTheLog()
{
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::NewBand);
    // No invalidate call follows this insert: the status must see it on its own.
    const qlonglong id = addContact({"DL2AA", "2026-04-02T00:00:00", "80m", "CW", DL, OK});
    QVERIFY(id > 0);
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::Worked);
    QVERIFY(execSql(QStringLiteral("UPDATE contacts SET lotw_qsl_rcvd = 'Y' WHERE id = %1").arg(id)));
    // The LoTW confirmation counts under the default rules left by init, so the status moves to
    // Confirmed.
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::Confirmed);

    QSqlDatabase db = QSqlDatabase::database();
    QVERIFY(db.transaction());
    // Rolls the transaction back if a check inside it fails and returns early.
    auto rollback = qScopeGuard([&db] { db.rollback(); });
    QVERIFY(execSql(QStringLiteral("DELETE FROM contacts WHERE id = %1").arg(id)));
    // Inside the open transaction the status sees the deletion, which is not yet committed.
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::NewBand);
    // Dismissed first so the guard does not roll back a second time after the explicit rollback.
    rollback.dismiss();
    QVERIFY(db.rollback());
    // The rollback brings the contact back, and the status must show it rather than the answer
    // given inside the transaction.
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("80m"), QStringLiteral("CW")), DxccStatus::Confirmed);
}

void TestDxccStatus::failuresAreNotCached()
{
    // Renaming the table makes the status query fail to prepare.
    QVERIFY(execSql(QStringLiteral("ALTER TABLE contacts RENAME TO contacts_away")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot prepare Select statement")));
    // The failure gives UnknownStatus; the next lines show it was not kept, since the same query
    // gives Confirmed once the table is back.
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("20m"), QStringLiteral("SSB")), DxccStatus::UnknownStatus);
    QVERIFY(execSql(QStringLiteral("ALTER TABLE contacts_away RENAME TO contacts")));
    QCOMPARE(m_data->dxccStatus(DL, QStringLiteral("20m"), QStringLiteral("SSB")), DxccStatus::Confirmed);
}

void TestDxccStatus::countDupe_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("contest");
    QTest::addColumn<QString>("dupeDate");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<quint64>("count");

    // The dupe start; the countDupe log has one contest contact a second before it.
    const QString start = QStringLiteral("2026-04-01T12:00:00Z");
    const QString c = QStringLiteral("TEST-CONTEST");
    // Rule 0 counts all five contacts of the contest, ignoring the start; rule 1 drops the one
    // before it, leaving four.
    QTest::newRow("rule 0: the whole contest") << 0 << c << start << "K1ABC" << "20m" << "CW" << quint64(5);
    QTest::newRow("rule 1: since the start") << 1 << c << start << "K1ABC" << "20m" << "CW" << quint64(4);
    // On 20m since the start there are the CW and the unknown-mode contacts.
    QTest::newRow("rule 2: same band") << 2 << c << start << "K1ABC" << "20m" << "CW" << quint64(2);
    QTest::newRow("rule 2: band not worked") << 2 << c << start << "K1ABC" << "80m" << "CW" << quint64(0);
    QTest::newRow("rule 3: same band and group") << 3 << c << start << "K1ABC" << "20m" << "CW" << quint64(1);
    QTest::newRow("rule 3: group name") << 3 << c << start << "K1ABC" << "40m" << "PHONE" << quint64(1);
    // LSB finds nothing, although the stored 40m contact is SSB; the mode name and the group name
    // do find it.
    QTest::newRow("rule 3: mode of the group") << 3 << c << start << "K1ABC" << "40m" << "LSB" << quint64(0);
    QTest::newRow("rule 3: mode name") << 3 << c << start << "K1ABC" << "40m" << "SSB" << quint64(1);
    // FTx finds the 15m FT8 contact.
    QTest::newRow("rule 3: FTx") << 3 << c << start << "K1ABC" << "15m" << "FTx" << quint64(1);
    QTest::newRow("rule 3: other group") << 3 << c << start << "K1ABC" << "20m" << "DIGITAL" << quint64(0);
    QTest::newRow("rule 4: never") << 4 << c << start << "K1ABC" << "20m" << "CW" << quint64(0);
    QTest::newRow("other callsign") << 1 << c << start << "K1ABD" << "20m" << "CW" << quint64(0);
    // Only the 14:00 contact belongs to the other contest.
    QTest::newRow("other contest") << 1 << "OTHER" << start << "K1ABC" << "20m" << "CW" << quint64(1);
    // With no contest set nothing counts, not even the contact stored without a contest id.
    QTest::newRow("no contest") << 1 << "" << start << "K1ABC" << "20m" << "CW" << quint64(0);
    QTest::newRow("no dupe date") << 0 << c << "" << "K1ABC" << "20m" << "CW" << quint64(0);
    QTest::newRow("no callsign") << 0 << c << start << "" << "20m" << "CW" << quint64(0);
    // A start in local time (two hours east of UTC) is the same instant as 12:00 UTC.
    QTest::newRow("rule 1: local-time start") << 1 << c << "local:2026-04-01T14:00:00" << "K1ABC" << "20m"
                                              << "CW" << quint64(4);
    QTest::newRow("rule 1: local-time start, one second later")
        << 1 << c << "local:2026-04-01T14:00:01" << "K1ABC" << "20m" << "CW" << quint64(3);
    QTest::newRow("rule 1: start with an offset") << 1 << c << "2026-04-01T14:00:00+02:00" << "K1ABC" << "20m"
                                                  << "CW" << quint64(4);
}

void TestDxccStatus::countDupe()
{
    QFETCH(int, rule);
    QFETCH(QString, contest);
    QFETCH(QString, dupeDate);
    QFETCH(QString, callsign);
    QFETCH(QString, band);
    QFETCH(QString, mode);
    QFETCH(quint64, count);

    const QString c = QStringLiteral("TEST-CONTEST");
    const QList<Contact> log{
        {"K1ABC", "2026-04-01T11:59:59", "20m", "CW", 291, OK, "N", "N", "N", c},   // before the start
        {"K1ABC", "2026-04-01T12:00:00", "20m", "CW", 291, OK, "N", "N", "N", c},
        {"K1ABC", "2026-04-01T12:30:00", "40m", "SSB", 291, OK, "N", "N", "N", c},
        {"K1ABC", "2026-04-01T13:00:00", "20m", "NOSUCHMODE", 291, OK, "N", "N", "N", c},
        {"K1ABC", "2026-04-01T13:30:00", "15m", "FT8", 291, OK, "N", "N", "N", c},
        {"K1ABC", "2026-04-01T14:00:00", "20m", "CW", 291, OK, "N", "N", "N", "OTHER"},
        {"K1ABC", "2026-04-01T14:30:00", "20m", "CW", 291, OK},
    };
    for (const Contact &contact : log)
        QVERIFY(addContact(contact) > 0);

    QVERIFY(LogParam::setContestDupeType(rule));
    QVERIFY(LogParam::setContestId(contest));
    // Keeps the current zone so the guard below can restore it, or unset it if it was unset, for
    // the rows that follow.
    const bool zoneSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray zone = qgetenv("TZ");
    const auto restoreZone = qScopeGuard([zoneSet, zone] {
        if (zoneSet)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        // tzset makes the C library reread TZ after each change.
        tzset();
    });
    if (dupeDate.startsWith(QLatin1String("local:"))) {
        // In POSIX TZ syntax the sign is reversed, so "UTC-2" is two hours east of UTC.
        qputenv("TZ", "UTC-2");
        tzset();
        // Without its "local:" prefix the text has no offset and is read as local time in the zone
        // just set.
        QVERIFY(LogParam::setContestDupeDate(QDateTime::fromString(dupeDate.mid(6), Qt::ISODate)));
    } else if (!dupeDate.isEmpty()) {
        // An empty dupe date leaves the date unset, which the "no dupe date" row expects to count
        // nothing.
        QVERIFY(LogParam::setContestDupeDate(QDateTime::fromString(dupeDate, Qt::ISODate)));
    }

    // Static: it reads the stored contacts and the LogParam settings made above.
    QCOMPARE(Data::countDupe(callsign, band, mode), count);
}

void TestDxccStatus::dupeNewCount_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("contest");
    QTest::addColumn<quint64>("count");
    QTest::addColumn<QString>("qsoBand");
    QTest::addColumn<QString>("qsoMode");
    QTest::addColumn<quint64>("added");
    QTest::addColumn<quint64>("deleted");

    // The row: 20m CW.
    QTest::newRow("no contest") << 1 << false << quint64(2) << "20m" << "CW" << quint64(2) << quint64(2);
    QTest::newRow("rule 1") << 1 << true << quint64(2) << "40m" << "PHONE" << quint64(3) << quint64(1);
    // Deleting when the count is 0 leaves 0 rather than wrapping the unsigned value.
    QTest::newRow("rule 1, never below 0") << 1 << true << quint64(0) << "20m" << "CW" << quint64(1) << quint64(0);
    // Under rule 2 only the band matters, so 20m PHONE moves a 20m CW count both ways.
    QTest::newRow("rule 2, same band") << 2 << true << quint64(1) << "20m" << "PHONE" << quint64(2) << quint64(0);
    QTest::newRow("rule 2, other band") << 2 << true << quint64(1) << "40m" << "CW" << quint64(1) << quint64(1);
    QTest::newRow("rule 3, same slot") << 3 << true << quint64(1) << "20m" << "CW" << quint64(2) << quint64(0);
    QTest::newRow("rule 3, other group") << 3 << true << quint64(1) << "20m" << "PHONE" << quint64(1) << quint64(1);
    QTest::newRow("rule 4") << 4 << true << quint64(1) << "20m" << "CW" << quint64(1) << quint64(1);
    // Rules 4 and 0 both leave the count unchanged for an added or a deleted contact.
    QTest::newRow("rule 0") << 0 << true << quint64(1) << "20m" << "CW" << quint64(1) << quint64(1);
}

void TestDxccStatus::dupeNewCount()
{
    QFETCH(int, rule);
    QFETCH(bool, contest);
    QFETCH(quint64, count);
    QFETCH(QString, qsoBand);
    QFETCH(QString, qsoMode);
    QFETCH(quint64, added);
    QFETCH(quint64, deleted);

    QVERIFY(LogParam::setContestDupeType(rule));
    QVERIFY(LogParam::setContestId(contest ? QStringLiteral("TEST-CONTEST") : QString()));

    const QString band = QStringLiteral("20m");
    const QString mode = QStringLiteral("CW");
    // Both updates start from the same count, one for an added contact and one for a deleted one.
    QCOMPARE(Data::dupeNewCountWhenQSOAdded(count, band, mode, qsoBand, qsoMode), added);
    QCOMPARE(Data::dupeNewCountWhenQSODelected(count, band, mode, qsoBand, qsoMode), deleted);
}

// Builds main with an application object and runs every private slot in order, with init before
// each test.
QTEST_MAIN(TestDxccStatus)
#include "tst_dxccstatus.moc"

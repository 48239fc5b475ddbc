/*
 * Tests the time zone of a position, both through Data::getIANATimeZone on the compiled-in table
 * and through TimeZoneLocator on tables built by Table. A table has a 64-byte little-endian
 * header, NUL-ended zone names, principal locations, a row index and per-row runs of grid columns.
 * Positions on land take the zone of their grid run; at sea they take the nearest location or a
 * nautical Etc zone. Zone names that come back are checked against QTimeZone. Table builds a valid
 * two-row table that each malformed case spoils in one field, and TimeZoneLocator::open must
 * return null for every such table.
 */
#include <QFile>
#include <QTest>
#include <QTimeZone>
#include <QtEndian>

#include "data/data.h"
#include "data/timezonelocator.h"

// Time zone of a position, from the compiled-in table of zone borders, and how the table is
// checked before it is used.
class TestTimeZones : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void zoneOfPosition_data();
    void zoneOfPosition();
    void placesNearBorders_data();
    void placesNearBorders();
    void landPositionsGiveValidZones();
    void everyZoneOfTheTableIsKnown();
    void smallTable_data();
    void smallTable();
    void malformedTableIsRefused_data();
    void malformedTableIsRefused();

private:
    // Created once in initTestCase and shared by every lookup test.
    Data *m_data = nullptr;
};

namespace {

// A table in the locator's format, built field by field so that a test can spoil one of them.
struct Table
{
    // Angles are in millionths of a degree: two rows of four 90-degree cells, starting at -90
    // latitude and -180 longitude, cover the whole globe.
    quint32 rows = 2;
    quint32 cols = 4;
    qint32 south = -90000000;
    qint32 west = -180000000;
    quint32 cell = 90000000;
    QList<QByteArray> zones{"Europe/Prague", "Asia/Tokyo"};
    // Each delta, override and chop spoils one field when it is non-zero; at their defaults the
    // table is valid.
    qint32 zoneCountDelta = 0;
    bool namesEndWithNul = true;
    struct Place
    {
        qint32 lat, lon;
        // A location's zone is a 1-based index into zones, so 1 is Europe/Prague; a run's zone 0
        // marks sea.
        quint16 zone;
    };
    QList<Place> places{{-40000000, -100000000, 1}};
    // Runs of each row, south to north: first column, zone number.
    QList<QList<std::pair<quint16, quint16>>> runs{{{0, 0}, {2, 2}}, {{0, 1}}};
    qint32 rowIndexFirstDelta = 0;
    qint32 runCountDelta = 0;
    quint32 namesOffsetOverride = 0;
    int chop = 0;

    static void put32(QByteArray &out, quint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    }
    static void put16(QByteArray &out, quint16 value)
    {
        char bytes[2];
        qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    }
    static void align(QByteArray &out)
    {
        while (out.size() % 4)
            out.append('\0');
    }

    // The header is the 8-byte magic plus 14 u32 fields, 64 bytes in all, so every offset is
    // counted from the file start. With the default names, 13+1+10+1 = 25 name bytes are padded to
    // 28, which puts places at 92, the row index at 104, runs at 116 and the end at 128.
    QByteArray bytes() const
    {
        QByteArray names = zones.join('\0');
        if (namesEndWithNul)
            names.append('\0');
        quint32 runCount = 0;
        for (const auto &row : runs)
            runCount += quint32(row.size());

        QByteArray body;
        const quint32 namesOffset = 64;
        body.append(names);
        align(body);
        const quint32 placesOffset = 64 + quint32(body.size());
        for (const Place &place : places) {
            put32(body, quint32(place.lat));
            put32(body, quint32(place.lon));
            put16(body, place.zone);
            put16(body, 0);
        }
        const quint32 rowIndexOffset = 64 + quint32(body.size());
        quint32 at = 0;
        // The row index holds each row's first run plus a final total, so the default runs of 2
        // and 1 give 0, 2 and 3. runCountDelta shifts both the total and the header's run count.
        for (int row = 0; row < runs.size(); ++row) {
            put32(body, at + (row == 0 ? quint32(rowIndexFirstDelta) : 0));
            at += quint32(runs.at(row).size());
        }
        put32(body, at + quint32(runCountDelta));
        const quint32 runsOffset = 64 + quint32(body.size());
        for (const auto &row : runs) {
            for (const auto &[column, zone] : row) {
                put16(body, column);
                put16(body, zone);
            }
        }

        QByteArray out("TUVOTZR1");
        for (const quint32 value : {rows, cols, quint32(south), quint32(west), cell,
                                    quint32(qint32(zones.size()) + zoneCountDelta),
                                    namesOffsetOverride ? namesOffsetOverride : namesOffset, quint32(names.size()),
                                    quint32(places.size()), placesOffset, rowIndexOffset, runsOffset,
                                    runCount + quint32(runCountDelta), 0u})
            put32(out, value);
        out.append(body);
        out.chop(chop);
        return out;
    }
};

} // namespace

void TestTimeZones::initTestCase()
{
    m_data = new Data;
}

void TestTimeZones::cleanupTestCase()
{
    delete m_data;
}

void TestTimeZones::zoneOfPosition_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("zone");

    QTest::newRow("Prague area") << 50.0 << 14.4 << "Europe/Prague";
    // Swapping the arguments lands in the sea and is answered by the nearest location, so the
    // order latitude, longitude matters.
    QTest::newRow("swapped order: at sea off Yemen") << 14.4 << 50.0 << "Asia/Riyadh";
    QTest::newRow("New York") << 40.71 << -74.0 << "America/New_York";
    QTest::newRow("Sydney") << -33.87 << 151.2 << "Australia/Sydney";
    QTest::newRow("Tokyo") << 35.68 << 139.77 << "Asia/Tokyo";
    QTest::newRow("Honolulu") << 21.3 << -157.86 << "Pacific/Honolulu";
    // Both +180 and -180 give the same zone.
    QTest::newRow("Fiji across the antimeridian") << -16.5 << 180.0 << "Pacific/Fiji";
    QTest::newRow("Fiji at -180") << -16.5 << -180.0 << "Pacific/Fiji";
    // At sea the nearest principal location answers, or far from all of them the nautical zone.
    QTest::newRow("Atlantic off Lisbon") << 38.7 << -10.3 << "Europe/Lisbon";
    QTest::newRow("North Sea") << 56.0 << 3.0 << "Europe/London";
    // These names match longitude / 15 rounded to whole hours with the Etc sign reversed: -130 /
    // 15 ≈ -8.7 gives Etc/GMT+9, 80 / 15 ≈ 5.3 gives Etc/GMT-5, and 2 / 15 rounds to Etc/GMT.
    QTest::newRow("South Pacific, open sea") << -45.0 << -130.0 << "Etc/GMT+9";
    QTest::newRow("South Atlantic, open sea at 0") << -50.0 << 2.0 << "Etc/GMT";
    QTest::newRow("Indian Ocean, open sea east") << -45.0 << 80.0 << "Etc/GMT-5";
    // A latitude beyond 90, a longitude beyond 180, NaN or infinity gives an empty string instead
    // of a zone.
    QTest::newRow("off the globe") << 91.0 << 0.0 << "";
    QTest::newRow("beyond the antimeridian") << 0.0 << 180.5 << "";
    QTest::newRow("not a number") << qQNaN() << 10.0 << "";
    QTest::newRow("infinite") << 10.0 << qInf() << "";
}

void TestTimeZones::zoneOfPosition()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QString, zone);
    QCOMPARE(m_data->getIANATimeZone(lat, lon), zone);
}

void TestTimeZones::placesNearBorders_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("zone");

    // Towns a few kilometres from a border, whose nearest principal location lies across it,
    // and a town on the other side.
    QTest::newRow("Vigo") << 42.2406 << -8.7207 << "Europe/Madrid";
    QTest::newRow("Badajoz") << 38.8794 << -6.9707 << "Europe/Madrid";
    QTest::newRow("Elvas, across from Badajoz") << 38.8807 << -7.1628 << "Europe/Lisbon";
    QTest::newRow("Gdansk") << 54.3520 << 18.6466 << "Europe/Warsaw";
    QTest::newRow("Kaliningrad") << 54.7104 << 20.4522 << "Europe/Kaliningrad";
    QTest::newRow("Brest, France") << 48.3904 << -4.4861 << "Europe/Paris";
    QTest::newRow("Brest, Belarus") << 52.0976 << 23.7341 << "Europe/Minsk";
    QTest::newRow("Terespol, across from Brest") << 52.0750 << 23.6160 << "Europe/Warsaw";
    QTest::newRow("Uzhhorod") << 48.6208 << 22.2879 << "Europe/Kyiv";
    QTest::newRow("Michalovce, west of Uzhhorod") << 48.7543 << 21.9195 << "Europe/Bratislava";
    QTest::newRow("Grodno") << 53.6694 << 23.8131 << "Europe/Minsk";
    QTest::newRow("Bialystok") << 53.1325 << 23.1688 << "Europe/Warsaw";
    QTest::newRow("El Paso") << 31.7619 << -106.4850 << "America/Denver";
    QTest::newRow("Ciudad Juarez") << 31.6904 << -106.4245 << "America/Ciudad_Juarez";
    QTest::newRow("Tijuana") << 32.5149 << -117.0382 << "America/Tijuana";
    QTest::newRow("San Diego") << 32.7157 << -117.1611 << "America/Los_Angeles";
    QTest::newRow("Lakhdenpokhya") << 61.5194 << 30.1928 << "Europe/Moscow";
    QTest::newRow("Joensuu") << 62.6010 << 29.7636 << "Europe/Helsinki";
}

void TestTimeZones::placesNearBorders()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QString, zone);
    QCOMPARE(m_data->getIANATimeZone(lat, lon), zone);
    // Also confirms that the platform's time zone database knows the expected name.
    QVERIFY(QTimeZone(zone.toUtf8()).isValid());
}

void TestTimeZones::landPositionsGiveValidZones()
{
    // A spread of inhabited places, big countries' interiors among them.
    const QList<QPair<double, double>> places = {
        {50.0, 14.4},   {61.5, 105.3},  {-23.7, 133.9}, {64.2, -149.5}, {-15.8, -47.9},
        {23.4, 25.7},   {35.9, 104.2},  {-1.3, 36.8},   {56.1, -106.3}, {72.0, -40.0},
        {-75.0, 0.0},   {19.4, -99.1},  {28.6, 77.2},   {-41.3, 174.8}, {64.1, -21.9},
    };
    for (const auto &[lat, lon] : places) {
        const QString zone = m_data->getIANATimeZone(lat, lon);
        QVERIFY2(!zone.isEmpty(), qPrintable(QStringLiteral("%1 %2").arg(lat).arg(lon)));
        QVERIFY2(QTimeZone(zone.toUtf8()).isValid(), qPrintable(zone));
    }
}

void TestTimeZones::everyZoneOfTheTableIsKnown()
{
    QFile file(QStringLiteral(":/res/data/timezone21.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Small enough to keep in the program, and mapped rather than copied.
    QVERIFY(file.size() < 4 * 1024 * 1024);
    // The locator reads a view of the mapping, which must stay valid while the locator is used;
    // file is declared first and so outlives locator.
    const uchar *memory = file.map(0, file.size());
    QVERIFY(memory);
    const auto locator = TimeZoneLocator::open(QByteArrayView(reinterpret_cast<const char *>(memory), file.size()));
    QVERIFY(locator);
    QVERIFY(locator->zoneNames().size() > 300);
    for (const QString &zone : locator->zoneNames())
        QVERIFY2(QTimeZone(zone.toUtf8()).isValid(), qPrintable(zone));
}

void TestTimeZones::smallTable_data()
{
    // Floats are used because locator->lookup is called with these values directly.
    QTest::addColumn<float>("lat");
    QTest::addColumn<float>("lon");
    QTest::addColumn<QString>("zone");

    // Two rows of four cells of 90 degrees; the south-west half of the south row is sea.
    QTest::newRow("north row") << 45.0f << -100.0f << "Europe/Prague";
    // Latitude 90 belongs to the north row and is not refused as off the grid.
    QTest::newRow("north pole") << 90.0f << 0.0f << "Europe/Prague";
    QTest::newRow("south row, second run") << -45.0f << 100.0f << "Asia/Tokyo";
    // Longitude 0 falls in column (0 + 180) / 90 = 2, where the Tokyo run starts.
    QTest::newRow("first column of the second run") << -45.0f << 0.0f << "Asia/Tokyo";
    QTest::newRow("last point before the second run: sea") << -45.0f << -0.001f << "Etc/GMT";
    QTest::newRow("antimeridian at +180 is the first column") << 45.0f << 180.0f << "Europe/Prague";
    QTest::newRow("antimeridian at -180") << 45.0f << -180.0f << "Europe/Prague";
    QTest::newRow("sea near the location") << -45.0f << -100.0f << "Europe/Prague";
    // Far from the only location, the nautical zone follows: -30 / 15 = -2 gives Etc/GMT+2, and
    // -170 / 15 ≈ -11.3 gives Etc/GMT+11.
    QTest::newRow("sea far from every location") << -80.0f << -30.0f << "Etc/GMT+2";
    QTest::newRow("sea far west") << -10.0f << -170.0f << "Etc/GMT+11";
}

void TestTimeZones::smallTable()
{
    QFETCH(float, lat);
    QFETCH(float, lon);
    QFETCH(QString, zone);

    const QByteArray table = Table().bytes();
    const auto locator = TimeZoneLocator::open(table);
    QVERIFY(locator);
    QCOMPARE(locator->zoneNames(), QStringList({"Europe/Prague", "Asia/Tokyo"}));
    QCOMPARE(locator->lookup(lat, lon), zone);
}

void TestTimeZones::malformedTableIsRefused_data()
{
    QTest::addColumn<QByteArray>("table");

    QTest::newRow("empty") << QByteArray();
    // Only the magic is replaced; the rest of a valid table follows it.
    QTest::newRow("foreign format") << QByteArray("TZif2\0\0\0", 8) + Table().bytes().mid(8);
    // 40 bytes are fewer than the 64-byte header.
    QTest::newRow("header cut short") << Table().bytes().left(40);
    Table t;
    t.chop = 2;
    // Cuts the last run in half.
    QTest::newRow("last run cut short") << t.bytes();
    t = Table();
    // Four 45-degree columns cover only 180 of the 360 degrees of longitude.
    t.cell = 45000000;
    QTest::newRow("grid not covering the globe") << t.bytes();
    t = Table();
    t.south = -80000000;
    QTest::newRow("grid shifted") << t.bytes();
    t = Table();
    t.zoneCountDelta = 1;
    QTest::newRow("fewer names than zones") << t.bytes();
    t = Table();
    t.namesEndWithNul = false;
    QTest::newRow("last name not ended") << t.bytes();
    t = Table();
    // Names containing path parts or a blank are refused.
    t.zones[1] = "../../etc/passwd";
    QTest::newRow("name that is a path") << t.bytes();
    t = Table();
    t.zones[1] = "Asia/To kyo";
    QTest::newRow("name with a blank") << t.bytes();
    t = Table();
    // Zone 0 marks sea in runs but is not allowed for a location; 3 exceeds the two names.
    t.places[0].zone = 0;
    QTest::newRow("location without zone") << t.bytes();
    t = Table();
    t.places[0].zone = 3;
    QTest::newRow("location with an unknown zone") << t.bytes();
    t = Table();
    // 91000000 is 91 degrees.
    t.places[0].lat = 91000000;
    QTest::newRow("location off the globe") << t.bytes();
    t = Table();
    // The row index must start at run 0.
    t.rowIndexFirstDelta = 1;
    QTest::newRow("row index not starting at the first run") << t.bytes();
    t = Table();
    // Raises both the header count and the index total by one, past the runs actually stored.
    t.runCountDelta = 1;
    QTest::newRow("runs counted beyond the table") << t.bytes();
    t = Table();
    // Each row's runs must begin at column 0, rise strictly, and stay below the column count of 4.
    t.runs[0][0].first = 1;
    QTest::newRow("row not starting at column 0") << t.bytes();
    t = Table();
    t.runs[0][1].first = 0;
    QTest::newRow("columns not rising") << t.bytes();
    t = Table();
    t.runs[0][1].first = 4;
    QTest::newRow("column beyond the grid") << t.bytes();
    t = Table();
    t.runs[1][0].second = 3;
    QTest::newRow("run with an unknown zone") << t.bytes();
    t = Table();
    // A names offset far past the end of the table must be refused rather than read.
    t.namesOffsetOverride = 0x7fffff00;
    QTest::newRow("names beyond the table") << t.bytes();
}

void TestTimeZones::malformedTableIsRefused()
{
    QFETCH(QByteArray, table);
    QVERIFY(!TimeZoneLocator::open(table));
}

QTEST_GUILESS_MAIN(TestTimeZones)
#include "tst_timezones.moc"

#include <QFile>
#include <QTest>
#include <QTimeZone>

#include "data/data.h"
#include "data/timezonelocator.h"

// Time zone of a position, from the compiled-in table of the zones' principal locations.
class TestTimeZones : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void zoneOfPosition_data();
    void zoneOfPosition();
    void landPositionsGiveValidZones();
    void everyZoneOfTheTableIsKnown();
    void malformedTableIsRefused_data();
    void malformedTableIsRefused();

private:
    Data *m_data = nullptr;
};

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
    QTest::newRow("swapped order") << 14.4 << 50.0 << "Asia/Riyadh";
    QTest::newRow("New York") << 40.71 << -74.0 << "America/New_York";
    QTest::newRow("Sydney") << -33.87 << 151.2 << "Australia/Sydney";
    QTest::newRow("Tokyo") << 35.68 << 139.77 << "Asia/Tokyo";
    QTest::newRow("Honolulu") << 21.3 << -157.86 << "Pacific/Honolulu";
    QTest::newRow("South Pacific, open sea") << -45.0 << -130.0 << "Etc/GMT+9";
    QTest::newRow("South Atlantic, open sea at 0") << -50.0 << 2.0 << "Etc/GMT";
    QTest::newRow("Indian Ocean, open sea east") << -45.0 << 80.0 << "Etc/GMT-5";
    QTest::newRow("off the globe") << 91.0 << 0.0 << "";
    QTest::newRow("not a number") << qQNaN() << 10.0 << "";
}

void TestTimeZones::zoneOfPosition()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QString, zone);
    QCOMPARE(m_data->getIANATimeZone(lat, lon), zone);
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
    QFile file(QStringLiteral(":/res/data/timezones.tab"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto locator = TimeZoneLocator::open(file.readAll());
    QVERIFY(locator);
    QVERIFY(locator->size() > 300);
    file.seek(0);
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('#'))
            continue;
        const QByteArray zone = line.split(' ').last();
        QVERIFY2(QTimeZone(zone).isValid(), zone.constData());
    }
}

void TestTimeZones::malformedTableIsRefused_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("foreign format") << QByteArray("TZif2\0\0\0", 8);
    QTest::newRow("header only") << QByteArray("# tuvo-timezones 1\n");
    QTest::newRow("latitude out of range") << QByteArray("# tuvo-timezones 1\n95.0 10.0 Europe/Prague\n");
    QTest::newRow("bad zone name") << QByteArray("# tuvo-timezones 1\n50.0 10.0 ../../etc\n");
    QTest::newRow("missing field") << QByteArray("# tuvo-timezones 1\n50.0 Europe/Prague\n");
}

void TestTimeZones::malformedTableIsRefused()
{
    QFETCH(QByteArray, table);
    QVERIFY(!TimeZoneLocator::open(table));
}

QTEST_GUILESS_MAIN(TestTimeZones)
#include "tst_timezones.moc"

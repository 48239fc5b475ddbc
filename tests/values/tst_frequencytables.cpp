/*
 * Checks the static lookup tables behind EmergencyFrequency and IBPBeacon. The emergency tests
 * cover lookup of a frequency within a tolerance and first-match lookup inside a band. They also
 * check that both lookups return pointers into the one shared list. The beacon tests check the
 * size and order of the band and station tables, then the time-sliced schedule. In that schedule,
 * transmittingStation and nextStation take a band index and milliseconds since the epoch and
 * return indices into the station list.
 */
#include <QDateTime>
#include <QTest>

#include "data/emergencyfrequency.h"
#include "data/ibpbeacon.h"

class TestFrequencyTables : public QObject
{
    Q_OBJECT
private slots:
    void findEmergency_data();
    void findEmergency();
    void emergencyInBand_data();
    void emergencyInBand();
    void returnedRowsPointIntoTheTable();

    void beaconTablesKeepScheduleOrder();
    void beaconSchedule_data();
    void beaconSchedule();
};

void TestFrequencyTables::findEmergency_data()
{
    QTest::addColumn<double>("freq");
    // 0.0 stands for "no entry", so the zero-frequency row below must also find nothing.
    QTest::addColumn<double>("found"); // 0: none

    QTest::newRow("on the frequency") << 14.300 << 14.300;
    QTest::newRow("half a kHz below") << 14.2995 << 14.300;
    QTest::newRow("half a kHz above") << 14.3005 << 14.300;
    // The rows put the edge of the match window exactly 1 kHz from the entry, inclusive. 14.299
    // and 14.301 still match, while 14.30101 and anything 1.5 kHz away do not.
    QTest::newRow("edge below") << 14.299 << 14.300;
    QTest::newRow("edge above") << 14.301 << 14.300;
    QTest::newRow("1.5 kHz above") << 14.3015 << 0.0;
    QTest::newRow("1.5 kHz below") << 14.2985 << 0.0;
    QTest::newRow("just beyond the edge") << 14.30101 << 0.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    // The tolerance is an absolute frequency difference on every band: 0.1 kHz off the 70 cm entry
    // still matches.
    QTest::newRow("70 cm FM") << 433.5501 << 433.550;
}

void TestFrequencyTables::findEmergency()
{
    QFETCH(double, freq);
    QFETCH(double, found);

    const EmergencyFreqEntry *entry = EmergencyFrequency::findEmergency(freq);
    if (found == 0.0) {
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    QCOMPARE(entry->freq, found);
}

void TestFrequencyTables::emergencyInBand_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("found"); // 0: none

    QTest::newRow("20 m") << 14.0 << 14.35 << 14.300;
    QTest::newRow("2 m") << 144.0 << 146.0 << 145.550;
    QTest::newRow("above the frequency") << 14.301 << 14.35 << 0.0;
    // A zero-width band still finds an entry that lies on both edges, so both bounds are
    // inclusive. When low is above high, nothing is found; the bounds are not swapped.
    QTest::newRow("both edges on it") << 3.76 << 3.76 << 3.760;
    QTest::newRow("low above high") << 14.35 << 14.0 << 0.0;
    // When several entries fall inside the band, the first one in table order is returned, and
    // 3.760 is the earliest.
    QTest::newRow("wide range gives the first row") << 0.0 << 500.0 << 3.760;
}

void TestFrequencyTables::emergencyInBand()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, found);

    const EmergencyFreqEntry *entry = EmergencyFrequency::inBand(low, high);
    if (found == 0.0) {
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    QCOMPARE(entry->freq, found);
}

void TestFrequencyTables::returnedRowsPointIntoTheTable()
{
    const QList<EmergencyFreqEntry> &table = EmergencyFrequency::list();
    // Both calls must return the same object, so list() gives a reference to one static table.
    QCOMPARE(&EmergencyFrequency::list(), &table);
    QCOMPARE(table.size(), 7);

    const EmergencyFreqEntry *entry = EmergencyFrequency::findEmergency(7.110);
    // The result must be the table's own element at index 1, not a copy, so callers can compare it
    // by address with entries from list().
    QCOMPARE(entry, &table.at(1));
    QCOMPARE(entry->mode, QStringLiteral("LSB"));
}

void TestFrequencyTables::beaconTablesKeepScheduleOrder()
{
    const QList<IBPBeacon::Band> &bands = IBPBeacon::bands();
    // The schedule takes the band as an index into this list, so the order is fixed: 0 is 20m and
    // 4 is 10m.
    QCOMPARE(bands.size(), 5);
    QCOMPARE(bands.first().name, QStringLiteral("20m"));
    QCOMPARE(bands.first().freq, 14.1);
    QCOMPARE(bands.last().name, QStringLiteral("10m"));

    const QList<IBPBeacon::Station> &stations = IBPBeacon::beacons();
    // Station indices returned by the schedule count into this list of 18, which starts with 4U1UN
    // and ends with YV5B.
    QCOMPARE(stations.size(), 18);
    QCOMPARE(stations.first().callsign, QStringLiteral("4U1UN"));
    QCOMPARE(stations.last().callsign, QStringLiteral("YV5B"));
    QCOMPARE(&IBPBeacon::beacons(), &stations);
}

void TestFrequencyTables::beaconSchedule_data()
{
    QTest::addColumn<QDateTime>("utc");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("station");
    QTest::addColumn<int>("next");

    // These rows treat 12:03:00 UTC as the start of a 180 s cycle. The cycle is split into 18
    // slots of 10 s, one slot per station.
    const QDateTime cycleStart(QDate(2026, 4, 1), QTime(12, 3, 0), Qt::UTC);
    QTest::newRow("cycle start, 20 m") << cycleStart << 0 << 0 << 1;
    // Each band runs one slot behind the band before it. At cycle start, 17 m therefore has
    // station 17 while 20 m has station 0, and 15 m has station 16. The next index wraps from 17
    // back to 0.
    QTest::newRow("cycle start, 17 m") << cycleStart << 1 << 17 << 0;
    QTest::newRow("cycle start, 15 m") << cycleStart << 2 << 16 << 17;
    // 9999 ms is still inside slot 0, so slot boundaries fall on whole 10-second marks.
    QTest::newRow("last second of the first slot") << cycleStart.addMSecs(9999) << 0 << 0 << 1;
    QTest::newRow("second slot, 20 m") << cycleStart.addSecs(10) << 0 << 1 << 2;
    QTest::newRow("second slot, 17 m") << cycleStart.addSecs(10) << 1 << 0 << 1;
    QTest::newRow("last slot, 20 m") << cycleStart.addSecs(170) << 0 << 17 << 0;
    // In the last slot (170 s), band 4 is four slots behind station 17, giving 13, with 14 next.
    QTest::newRow("last slot, 10 m") << cycleStart.addSecs(170) << 4 << 13 << 14;
    QTest::newRow("next cycle") << cycleStart.addSecs(180) << 0 << 0 << 1;
    // The epoch also lands on a cycle start, so slots are counted from 0 ms in steps of 180 s.
    QTest::newRow("epoch") << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC) << 0 << 0 << 1;
    // One millisecond before the epoch must fall in the last slot of the previous cycle (17, then
    // 0), so negative times round down to the earlier slot.
    QTest::newRow("before the epoch") << QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC) << 0 << 17 << 0;
}

void TestFrequencyTables::beaconSchedule()
{
    QFETCH(QDateTime, utc);
    QFETCH(int, band);

    QTEST(IBPBeacon::transmittingStation(band, utc.toMSecsSinceEpoch()), "station");
    QTEST(IBPBeacon::nextStation(band, utc.toMSecsSinceEpoch()), "next");
}

QTEST_GUILESS_MAIN(TestFrequencyTables)
#include "tst_frequencytables.moc"

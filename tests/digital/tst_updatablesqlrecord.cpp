// Joining the parts of one contact: which parts belong together, which value of a column
// wins, and when the joined record leaves, on a real timer.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlField>
#include <QTest>

#include "core/debuglog.h"
#include "data/updatablesqlrecord.h"

namespace {

constexpr int interval = 500;

// A record of text columns; a value "<null>" is a NULL, "<real>" a NULL REAL column.
QSqlRecord record(const QList<std::pair<QString, QString>> &columns)
{
    QSqlRecord ret;
    for (const auto &[name, value] : columns) {
        if (value == QLatin1String("<real>")) {
            ret.append(QSqlField(name, QMetaType(QMetaType::Double)));
            continue;
        }
        QSqlField field(name, QMetaType(QMetaType::QString));
        if (value != QLatin1String("<null>"))
            field.setValue(value);
        ret.append(field);
    }
    return ret;
}

// "name=value" for each column in order; NULL shows as "name=<null>".
QString describe(const QSqlRecord &record)
{
    QStringList parts;
    for (int i = 0; i < record.count(); ++i) {
        const QVariant value = record.value(i);
        parts << record.fieldName(i) + QLatin1Char('=')
                     + (value.isNull() ? QStringLiteral("<null>") : value.toString());
    }
    return parts.join(QLatin1Char(' '));
}

QStringList emitted(const QSignalSpy &spy)
{
    QStringList ret;
    for (const QList<QVariant> &arguments : spy)
        ret << describe(arguments.at(0).value<QSqlRecord>());
    return ret;
}

} // namespace

using Parts = QList<QSqlRecord>;

class TestUpdatableSQLRecord : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void merging_data();
    void merging();
    void timing_data();
    void timing();
    void destructionDropsThePendingRecord();
    void emitStoreRecordSendsAtOnce();
};

void TestUpdatableSQLRecord::initTestCase()
{
    applyDebugLevel(4);
}

void TestUpdatableSQLRecord::merging_data()
{
    QTest::addColumn<Parts>("parts");
    // What leaves at once while the parts are fed, then what leaves when the interval ends.
    QTest::addColumn<QStringList>("atOnce");
    QTest::addColumn<QString>("afterInterval");

    const auto key = [](const char *call, const char *mode, const char *submode) {
        return QList<std::pair<QString, QString>>{{"callsign", call}, {"mode", mode}, {"submode", submode}};
    };

    QTest::newRow("first value of a column wins, gaps are filled, new columns appended")
        << Parts{record(key("DL1ABC", "FT8", "") + QList<std::pair<QString, QString>>{{"rst_sent", "-10"}, {"name", ""}}),
                 record(key("DL1ABC", "FT8", "") + QList<std::pair<QString, QString>>{
                     {"rst_sent", "-11"}, {"name", "Hans"}, {"state", "BY"}})}
        << QStringList()
        << "callsign=DL1ABC mode=FT8 submode= rst_sent=-10 name=Hans state=BY";
    QTest::newRow("a NULL is a gap, also in a number column")
        << Parts{record(key("DL1ABC", "FT8", "") + QList<std::pair<QString, QString>>{{"srx", "<real>"}, {"qth", "<null>"}}),
                 record(key("DL1ABC", "FT8", "") + QList<std::pair<QString, QString>>{{"srx", "17"}, {"qth", "Bonn"}})}
        << QStringList() << "callsign=DL1ABC mode=FT8 submode= srx=17 qth=Bonn";
    QTest::newRow("an empty later value does not clear an earlier one")
        << Parts{record(key("DL1ABC", "FT8", "") + QList<std::pair<QString, QString>>{{"name", "Hans"}}),
                 record(key("DL1ABC", "FT8", "") + QList<std::pair<QString, QString>>{{"name", ""}})}
        << QStringList() << "callsign=DL1ABC mode=FT8 submode= name=Hans";
    QTest::newRow("NULL and empty submode match")
        << Parts{record(key("DL1ABC", "FT8", "")), record(key("DL1ABC", "FT8", "<null>"))}
        << QStringList() << "callsign=DL1ABC mode=FT8 submode=";
    QTest::newRow("three parts join")
        << Parts{record(key("DL1ABC", "MFSK", "FT4") + QList<std::pair<QString, QString>>{{"a", "1"}}),
                 record(key("DL1ABC", "MFSK", "FT4") + QList<std::pair<QString, QString>>{{"b", "2"}}),
                 record(key("DL1ABC", "MFSK", "FT4") + QList<std::pair<QString, QString>>{{"a", "3"}, {"c", "4"}})}
        << QStringList() << "callsign=DL1ABC mode=MFSK submode=FT4 a=1 b=2 c=4";
    QTest::newRow("callsigns compare case-sensitively")
        << Parts{record(key("DL1ABC", "FT8", "")), record(key("dl1abc", "FT8", ""))}
        << QStringList{"callsign=DL1ABC mode=FT8 submode="} << "callsign=dl1abc mode=FT8 submode=";
    QTest::newRow("another callsign sends the pending record at once")
        << Parts{record(key("DL1ABC", "FT8", "") + QList<std::pair<QString, QString>>{{"name", "Hans"}}),
                 record(key("OK1XYZ", "FT8", ""))}
        << QStringList{"callsign=DL1ABC mode=FT8 submode= name=Hans"} << "callsign=OK1XYZ mode=FT8 submode=";
    QTest::newRow("another mode does not match")
        << Parts{record(key("DL1ABC", "FT8", "")), record(key("DL1ABC", "MFSK", "FT4"))}
        << QStringList{"callsign=DL1ABC mode=FT8 submode="} << "callsign=DL1ABC mode=MFSK submode=FT4";
    QTest::newRow("a missing submode column does not match a non-empty one")
        << Parts{record({{"callsign", "DL1ABC"}, {"mode", "MFSK"}}), record(key("DL1ABC", "MFSK", "FT4"))}
        << QStringList{"callsign=DL1ABC mode=MFSK"} << "callsign=DL1ABC mode=MFSK submode=FT4";
    QTest::newRow("a missing submode column does not match a NULL one")
        << Parts{record({{"callsign", "DL1ABC"}, {"mode", "FT8"}}), record(key("DL1ABC", "FT8", "<null>"))}
        << QStringList{"callsign=DL1ABC mode=FT8"} << "callsign=DL1ABC mode=FT8 submode=<null>";
    QTest::newRow("records without the columns match")
        << Parts{record({{"name", "Hans"}}), record({{"qth", "Bonn"}})}
        << QStringList() << "name=Hans qth=Bonn";
    QTest::newRow("A, B, A gives three records")
        << Parts{record(key("DL1ABC", "FT8", "")), record(key("OK1XYZ", "FT8", "")), record(key("DL1ABC", "FT8", ""))}
        << QStringList{"callsign=DL1ABC mode=FT8 submode=", "callsign=OK1XYZ mode=FT8 submode="}
        << "callsign=DL1ABC mode=FT8 submode=";
}

void TestUpdatableSQLRecord::merging()
{
    QFETCH(Parts, parts);
    QFETCH(QStringList, atOnce);
    QFETCH(QString, afterInterval);

    // Which parts join does not depend on the interval: a short one keeps the table quick.
    constexpr int shortInterval = 100;
    UpdatableSQLRecord merger(shortInterval);
    QSignalSpy spy(&merger, &UpdatableSQLRecord::recordReady);
    for (const QSqlRecord &part : parts)
        merger.updateRecord(part);
    QCOMPARE(emitted(spy), atOnce);
    QVERIFY(merger.hasPendingRecord());

    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), atOnce.size() + 1, 5000);
    QCOMPARE(emitted(spy).last(), afterInterval);
    QVERIFY(!merger.hasPendingRecord());
    // Nothing more follows.
    QTest::qWait(2 * shortInterval);
    QCOMPARE(spy.count(), atOnce.size() + 1);
}

void TestUpdatableSQLRecord::timing_data()
{
    // Milliseconds before each part of one contact, counted from the part before it.
    QTest::addColumn<QList<int>>("gaps");
    for (const int gap : {100, 300, 450})
        QTest::addRow("second part %d ms after the first", gap) << QList<int>{0, gap};
    for (const int gap : {560, 800})
        QTest::addRow("second part %d ms after the first", gap) << QList<int>{0, gap};
    QTest::newRow("third part 400 ms after the second") << QList<int>{0, 400, 400};
    QTest::newRow("third part 300 ms after the second") << QList<int>{0, 100, 300};
}

void TestUpdatableSQLRecord::timing()
{
    QFETCH(QList<int>, gaps);

    // Wide margins: the test reads the gaps it really got and expects from them, so a slow
    // machine changes the expectation rather than failing. Gaps within the margin of the
    // interval are skipped.
    constexpr int margin = 40;

    UpdatableSQLRecord merger(interval);
    QElapsedTimer clock;
    QList<qint64> emittedAt;
    connect(&merger, &UpdatableSQLRecord::recordReady, this, [&](const QSqlRecord &) {
        emittedAt << clock.elapsed();
    });

    clock.start();
    QList<qint64> fedAt;
    for (const int gap : gaps) {
        if (gap > 0)
            QTest::qWait(gap - int(clock.elapsed() - (fedAt.isEmpty() ? 0 : fedAt.last())));
        fedAt << clock.elapsed();
        merger.updateRecord(record({{"callsign", "DL1ABC"}, {"mode", "FT8"}, {"submode", ""}}));
    }

    // The records expected from the gaps really taken, and when each should leave.
    QList<qint64> expectedAt;
    for (int i = 1; i < fedAt.size(); ++i) {
        const qint64 gap = fedAt.at(i) - fedAt.at(i - 1);
        if (qAbs(gap - interval) < margin)
            QSKIP("The machine stretched a gap to the interval itself");
        if (gap > interval)
            expectedAt << fedAt.at(i - 1) + interval;
    }
    expectedAt << fedAt.last() + interval;

    QTRY_COMPARE_WITH_TIMEOUT(emittedAt.size(), expectedAt.size(), 5000);
    QTest::qWait(300);
    QCOMPARE(emittedAt.size(), expectedAt.size());
    for (int i = 0; i < expectedAt.size(); ++i) {
        // Never before the interval ends after the last part. How late is the machine's business:
        // the count above already shows that no part was merged into the wrong record.
        QVERIFY2(emittedAt.at(i) >= expectedAt.at(i),
                 qPrintable(QStringLiteral("record %1 left at %2 ms, before %3 ms")
                                .arg(i).arg(emittedAt.at(i)).arg(expectedAt.at(i))));
    }
}

void TestUpdatableSQLRecord::destructionDropsThePendingRecord()
{
    int count = 0;
    {
        UpdatableSQLRecord merger(100);
        connect(&merger, &UpdatableSQLRecord::recordReady, this, [&count] { ++count; });
        merger.updateRecord(record({{"callsign", "DL1ABC"}}));
    }
    QTest::qWait(300);
    QCOMPARE(count, 0);
}

void TestUpdatableSQLRecord::emitStoreRecordSendsAtOnce()
{
    UpdatableSQLRecord merger(interval);
    QSignalSpy spy(&merger, &UpdatableSQLRecord::recordReady);

    merger.emitStoreRecord();
    QCOMPARE(spy.count(), 0);

    merger.updateRecord(record({{"callsign", "DL1ABC"}}));
    merger.emitStoreRecord();
    QCOMPARE(emitted(spy), QStringList{"callsign=DL1ABC"});

    // The timer stopped with it: nothing leaves a second time.
    QTest::qWait(interval + 100);
    QCOMPARE(spy.count(), 1);
}

QTEST_GUILESS_MAIN(TestUpdatableSQLRecord)
#include "tst_updatablesqlrecord.moc"

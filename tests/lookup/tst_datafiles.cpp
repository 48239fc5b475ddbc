/*
 * Checks the data a `Data` object serves from its compiled-in resources and static tables: legacy
 * mode names, propagation and satellite mode lists, contest names, DXCC records with their flag
 * images, enum value lists and zone ranges. `initTestCase` builds one `TestDatabase` and one
 * `Data` that every test function shares, and `cleanupTestCase` frees them in reverse order. The
 * last test calls the lookups that need database tables and expects empty results, each after the
 * prepare warning it produces.
 */
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "common/testdatabase.h"
#include "data/data.h"

// The compiled-in JSON data, flags, value lists and modes, read by a lookup object on a
// database without any tables.
class TestDataFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void legacyMode_data();
    void legacyMode();
    void legacyModeFileHoldsAllNames();
    void propagationModes();
    void satModes();
    void contests();
    void dxccRecords_data();
    void dxccRecords();
    void everyFlagHasBothImages();
    void valueLists();
    void withoutDatabaseLookupsAreEmpty();

private:
    // Shared by every test function, created in `initTestCase` and deleted in `cleanupTestCase`.
    TestDatabase *m_db = nullptr;
    Data *m_data = nullptr;
};

void TestDataFiles::initTestCase()
{
    // The database is created and checked before `Data` exists, and it outlives `Data` in
    // `cleanupTestCase`.
    m_db = new TestDatabase(false);
    QVERIFY(m_db->isValid());
    m_data = new Data;
}

void TestDataFiles::cleanupTestCase()
{
    // Deleted in reverse order of creation, `Data` before the database it was built on.
    delete m_data;
    delete m_db;
}

void TestDataFiles::legacyMode_data()
{
    // An empty mode and submode in a row means `legacyMode` has no entry for that name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");

    QTest::newRow("PSK63RC4") << "PSK63RC4" << "PSK" << "P63R4";
    QTest::newRow("USB") << "USB" << "SSB" << "USB";
    // The upper-case form of this name maps to PSK, so the lower-case row shows the name match is
    // case-sensitive.
    QTest::newRow("lower case is no legacy name") << "psk63rc4" << "" << "";
    QTest::newRow("name itself as submode") << "8PSK250F" << "PSK" << "8PSK250F";
    QTest::newRow("TOR") << "TOR" << "SITORB" << "SITORB";
    QTest::newRow("OLIVIA 4/2K") << "OLIVIA 4/2K" << "OLIVIA" << "OLIVIA 4/1K";
    QTest::newRow("PSK500C2") << "PSK500C2" << "PSK" << "2xP500";
    QTest::newRow("CONTESTI4/1000") << "CONTESTI4/1000" << "CONTESTI" << "CT4/1K";
    QTest::newRow("MT63-2KL") << "MT63-2KL" << "MT63" << "MT63";
    QTest::newRow("THRB") << "THRB" << "THRB" << "TB1";
    // FT8 is a current mode rather than a legacy name, so both parts come back empty.
    QTest::newRow("current mode") << "FT8" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestDataFiles::legacyMode()
{
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    // `legacyMode` returns a pair; `first` is the mode and `second` the submode.
    const auto [gotMode, gotSubmode] = m_data->legacyMode(name);
    QCOMPARE(gotMode, mode);
    QCOMPARE(gotSubmode, submode);
}

void TestDataFiles::legacyModeFileHoldsAllNames()
{
    // Reads the resource JSON directly and compares each key's "mode" with `legacyMode`, so a name
    // that the lookup fails to map breaks the test.
    QFile file(QStringLiteral(":/res/data/legacy_modes.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    // The entry count pins the file's contents; adding or removing a legacy name means updating
    // 172.
    QCOMPARE(object.size(), 172);
    for (auto it = object.begin(); it != object.end(); ++it)
        QCOMPARE(m_data->legacyMode(it.key()).first, it.value()[QStringLiteral("mode")].toString());
}

void TestDataFiles::propagationModes()
{
    const QStringList list = m_data->propagationModesList();
    QCOMPARE(list.size(), 21);
    // The list starts with an empty string ahead of the 20 named modes, giving 21 entries.
    QCOMPARE(list.at(0), QString());
    QCOMPARE(list.at(1), QStringLiteral("Aircraft Scatter"));
    QCOMPARE(list.last(), QStringLiteral("Tropospheric ducting"));
    QCOMPARE(m_data->propagationModeTextToID(QStringLiteral("Line of Sight")), QStringLiteral("LOS"));
    // The text-to-ID match is case-sensitive: the same words in lower case give an empty ID.
    QCOMPARE(m_data->propagationModeTextToID(QStringLiteral("line of sight")), QString());
    QCOMPARE(m_data->propagationModeIDToText(QStringLiteral("EME")), QStringLiteral("Earth-Moon-Earth"));
}

void TestDataFiles::satModes()
{
    const QStringList list = m_data->satModesList();
    QCOMPARE(list.size(), 13);
    QCOMPARE(list.first(), QStringLiteral("A/U (29 / 435)"));
    QCOMPARE(list.last(), QStringLiteral("V/V (145 / 145)"));
    QCOMPARE(m_data->satModeTextToID(QStringLiteral("L/X (1268 / 10450)")), QStringLiteral("LX"));
    // Only the full display text maps to an ID; the short "X/L" form gives an empty string.
    QCOMPARE(m_data->satModeTextToID(QStringLiteral("X/L")), QString());
}

void TestDataFiles::contests()
{
    // Without a log only the identifiers of the resource, ascending.
    const QStringList list = m_data->contestList();
    // With no log tables, the list holds only the resource identifiers, sorted by `QString`'s
    // case-sensitive `operator<`.
    QCOMPARE(list.size(), 256);
    QVERIFY(std::is_sorted(list.cbegin(), list.cend()));
    QVERIFY(list.contains(QStringLiteral("RSGB-21/28-CW")));
    QVERIFY(list.contains(QStringLiteral("EU SPRINT")));
    QCOMPARE(m_data->contestName(QStringLiteral("CQ-WW-CW")), QStringLiteral("CQ WW DX Contest (CW)"));
    QCOMPARE(m_data->contestName(QStringLiteral("ARRL-FIELD-DAY")), QStringLiteral("ARRL Field Day"));
    QCOMPARE(m_data->contestName(QStringLiteral("IARU-HF")), QStringLiteral("IARU HF World Championship"));
    // Some contest names carry an "(import-only)" suffix as part of the stored name.
    QCOMPARE(m_data->contestName(QStringLiteral("VIRGINIA QSO PARTY")),
             QStringLiteral("Virginia QSO Party (import-only)"));
}

void TestDataFiles::dxccRecords_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cqz");
    QTest::addColumn<int>("ituz");
    // The flag column is a `QVariant`, so a null value can mark an entity without a flag, as the
    // deleted rows below do.
    QTest::addColumn<QVariant>("flag");

    QTest::newRow("Canada") << 1 << "Canada" << 5 << 9 << QVariant("CA");
    QTest::newRow("Alaska") << 6 << "Alaska" << 1 << 1 << QVariant("US");
    QTest::newRow("England") << 223 << "England" << 14 << 27 << QVariant("england");
    QTest::newRow("Kosovo") << 522 << "Republic of Kosovo" << 15 << 28 << QVariant("XK");
    QTest::newRow("UN HQ") << 289 << "United Nations HQ" << 5 << 8 << QVariant("united-nations");
    QTest::newRow("deleted: Canal Zone") << 28 << "Canal Zone" << 7 << 11 << QVariant();
    QTest::newRow("deleted: Sikkim") << 231 << "Sikkim" << 22 << 41 << QVariant();
    QTest::newRow("deleted: Penguin Is.") << 493 << "Penguin Is." << 38 << 57 << QVariant();
}

void TestDataFiles::dxccRecords()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, cqz);
    QFETCH(int, ituz);
    QFETCH(QVariant, flag);

    // `flags` maps DXCC id to a record; 402 records are expected, including deleted entities.
    QCOMPARE(m_data->flags.size(), 402);
    QVERIFY(m_data->flags.contains(id));
    const QVariantMap record = m_data->flags.value(id);
    QCOMPARE(record.value(QStringLiteral("id")).toInt(), id);
    QCOMPARE(record.value(QStringLiteral("name")).toString(), name);
    QCOMPARE(record.value(QStringLiteral("cqz")).toInt(), cqz);
    QCOMPARE(record.value(QStringLiteral("ituz")).toInt(), ituz);
    // Compares nullness first, so a missing flag and a present one cannot pass as equal strings;
    // the text is compared only when a flag is expected.
    QCOMPARE(record.value(QStringLiteral("flag")).isNull(), flag.isNull());
    if (!flag.isNull())
        QCOMPARE(record.value(QStringLiteral("flag")).toString(), flag.toString());
}

void TestDataFiles::everyFlagHasBothImages()
{
    int withoutFlag = 0;
    // `std::as_const` keeps the range-for from detaching the shared container.
    for (const QVariantMap &record : std::as_const(m_data->flags)) {
        const QVariant flag = record.value(QStringLiteral("flag"));
        if (flag.isNull()) {
            ++withoutFlag;
            continue;
        }
        const QString name = flag.toString();
        // A missing resource gives a null `QImage` whose size fails the checks below, and the flag
        // name is printed with the failure.
        const QImage small(QStringLiteral(":/flags/16/%1.png").arg(name));
        const QImage large(QStringLiteral(":/flags/64/%1.png").arg(name));
        QVERIFY2(small.size() == QSize(16, 11), qPrintable(name));
        QVERIFY2(large.size() == QSize(64, 48), qPrintable(name));
    }
    // 45 records without a flag, so 357 of the 402 records have both image sizes checked.
    QCOMPARE(withoutFlag, 45);
}

void TestDataFiles::valueLists()
{
    // The keys must match this exact list in this order.
    QCOMPARE(m_data->qsoCompleteEnum.keys(),
             (QStringList{" ", "?", "N", "NIL", "Y"}));
    QCOMPARE(m_data->qslViaEnum.value(QStringLiteral(" ")), QStringLiteral("Blank"));
    QCOMPARE(m_data->eqslAgEnum.value(QStringLiteral("Y")), QStringLiteral("Confirmed (AG)"));
    QCOMPARE(m_data->morseKeyTypeEnum.size(), 8);

    const QStringList &continents = Data::getContinentList();
    // `getContinentList` hands out the same object each time, shown by comparing the two
    // addresses.
    QCOMPARE(&continents, &Data::getContinentList());
    QCOMPARE(continents, (QStringList{"AF", "AN", "AS", "EU", "NA", "OC", "SA"}));
    // CQ zones run from 1 to 40 and ITU zones from 1 to 90, both inclusive.
    QCOMPARE(Data::getCQZMin(), 1);
    QCOMPARE(Data::getCQZMax(), 40);
    QCOMPARE(Data::getITUZMin(), 1);
    QCOMPARE(Data::getITUZMax(), 90);
}

void TestDataFiles::withoutDatabaseLookupsAreEmpty()
{
    // Called twice, and each call must warn, so a failed lookup is not remembered and the second
    // call queries again.
    for (int i = 0; i < 2; ++i) {
        QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
        QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK1ABC")), DxccEntity());
    }
    QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
    QCOMPARE(m_data->lookupDxccClublog(QStringLiteral("OK1ABC"), QDateTime::currentDateTimeUtc()), DxccEntity());
    QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
    QCOMPARE(m_data->lookupDxccID(503), DxccEntity());
    QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
    QCOMPARE(m_data->lookupDxccIDClublog(503), DxccEntity());
    // No warning is set up to be ignored here, so an empty callsign is expected to return before
    // any statement is prepared.
    QCOMPARE(m_data->lookupDxcc(QString()), DxccEntity());
    // `dxccFlag` answers from the in-memory records: 1 gives "CA", while 28 (a deleted entity
    // without a flag) and the unknown id 0 give empty strings.
    QCOMPARE(m_data->dxccFlag(1), QStringLiteral("CA"));
    QCOMPARE(m_data->dxccFlag(28), QString());
    QCOMPARE(m_data->dxccFlag(0), QString());

    QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
    QCOMPARE(m_data->lookupPOTA(QStringLiteral("K-0001")).reference, QString());
    QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
    QCOMPARE(m_data->lookupSOTA(QStringLiteral("OK/JC-001")).summitCode, QString());
    QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
    QCOMPARE(m_data->lookupWWFF(QStringLiteral("OKFF-0001")).reference, QString());
    // These list lookups return empty without tables and with no warning set up to be ignored.
    QVERIFY(m_data->potaIDList().isEmpty());
    QVERIFY(m_data->sigIDList().isEmpty());
    QVERIFY(m_data->submodesForMode(QStringLiteral("SSB")).isEmpty());
    // An empty submode is accepted for any mode, but "USB" is rejected because no submodes for
    // "SSB" could be loaded.
    QVERIFY(m_data->isSubmodeForMode(QStringLiteral("SSB"), QString()));
    QVERIFY(!m_data->isSubmodeForMode(QStringLiteral("SSB"), QStringLiteral("USB")));
    // Without the tables no completer is built and a null pointer comes back.
    QCOMPARE(Data::createCountyCompleter(291, this), nullptr);
}

QTEST_MAIN(TestDataFiles)
#include "tst_datafiles.moc"

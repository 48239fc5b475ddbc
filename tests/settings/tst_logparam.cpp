// The settings store on a real database: its cache, the stored form of every value type, the
// list encoding and the group operations. The generic operations are private, so everything
// goes through the typed accessors that the rest of the program calls.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/adifrecoveryconfig.h"
#include "core/dbschemamigration.h"
#include "core/logparam.h"
#include "rawsettings.h"

using Action = std::function<void()>;
using Reader = std::function<QVariant()>;
// QTest data columns need registered metatypes, so the std::function aliases are declared here to
// serve as actions and readers in data rows.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Reader)

class TestLogParam : public QObject
{
    Q_OBJECT
private slots:
    // One database serves every case; init empties its settings table and the store's cache before
    // each case.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void writeReplacesCachedValue();
    void nullValueReadsDefault();
    void emptyTextIsAValue_data();
    void emptyTextIsAValue();
    void missesAreCachedUntilTheTableChanges();
    void missesFollowTransactionsAndOtherConnections();
    void migrationRunLeavesNothingCached();
    void failedWriteKeepsOldValue();
    void missingTableGivesDefaultsAndFailedWrites();
    void leastRecentlyUsedKeyIsEvicted();
    void missesDoNotEvictValues();

    void listCodecRoundTrip_data();
    void listCodecRoundTrip();
    void listDecoding_data();
    void listDecoding();

    void storedForms_data();
    void storedForms();
    void readConversions_data();
    void readConversions();

    void bandmapPanelsSharingAHead();
    void groupPrefixesAreNotPatterns();
    void removalDropsCachedValues();
    void keyEqualToPrefixListsNothing();
    void removingEmptyStateKeyKeepsOtherStates();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestLogParam::initTestCase()
{
    // Every read and write logs a few debug lines; keep the test output readable.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestLogParam::cleanupTestCase()
{
    // The database is released before the cache is cleared, so no cached values outlive it.
    m_db.reset();
    LogParam::clearCache();
}

void TestLogParam::init()
{
    // Every case starts from an empty table and an empty cache.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM log_param")));
    LogParam::clearCache();
}

void TestLogParam::writeReplacesCachedValue()
{
    // A successful write returns true, and the following read is served from the value the write
    // cached.
    QVERIFY(LogParam::setContestId(QStringLiteral("CQ-WW-CW")));
    QCOMPARE(LogParam::getContestId(), QStringLiteral("CQ-WW-CW"));

    // A change behind the store's back stays unseen while the value is cached ...
    QVERIFY(RawSettings::write(QStringLiteral("contest/contestid"), QStringLiteral("raw")));
    QCOMPARE(LogParam::getContestId(), QStringLiteral("CQ-WW-CW"));

    // ... and a write through the store replaces it.
    QVERIFY(LogParam::setContestId(QStringLiteral("ARRL-DX-SSB")));
    QCOMPARE(LogParam::getContestId(), QStringLiteral("ARRL-DX-SSB"));
    // The raw row confirms that the write reached the table and did not only change the cache.
    QCOMPARE(RawSettings::value(QStringLiteral("contest/contestid")).toString(),
             QStringLiteral("ARRL-DX-SSB"));
}

// A row holding NULL reads as the getter's default, like a missing row: "CW" for the mode and
// 100.0 for the power.
void TestLogParam::nullValueReadsDefault()
{
    QVERIFY(RawSettings::write(QStringLiteral("newcontact/mode"), QVariant()));
    QVERIFY(RawSettings::write(QStringLiteral("newcontact/power"), QVariant()));
    // RawSettings::type reports the SQLite storage class of the stored value.
    QCOMPARE(RawSettings::type(QStringLiteral("newcontact/mode")), QStringLiteral("null"));

    // The second pass reads from the cache, so the default must also hold for a cached NULL.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(LogParam::getNewContactMode(), QStringLiteral("CW"));
        QCOMPARE(LogParam::getNewContactPower(), 100.0);
    }

    QVERIFY(LogParam::setNewContactMode(QStringLiteral("SSB")));
    QCOMPARE(LogParam::getNewContactMode(), QStringLiteral("SSB"));

    // A null text written through the store is NULL again, and reads as the default.
    QVERIFY(LogParam::setLogId(QStringLiteral("{x}")));
    QCOMPARE(LogParam::getLogId(), QStringLiteral("{x}"));
    // A null QString is stored as NULL, and getLogId's default is an empty string.
    QVERIFY(LogParam::setLogId(QString()));
    QCOMPARE(RawSettings::type(QStringLiteral("logid")), QStringLiteral("null"));
    QCOMPARE(LogParam::getLogId(), QString());
}

// Each row gives a key, a reader, the default when no row exists, and the value when the row holds
// empty text. Empty text is a value, converted by type rather than replaced by the default: the
// SNR default -41 becomes 0, the one-entry server list becomes empty, and the date default
// 1900-01-01 becomes an invalid date.
void TestLogParam::emptyTextIsAValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Reader>("read");
    QTest::addColumn<QVariant>("fresh");
    QTest::addColumn<QVariant>("empty");

    QTest::newRow("int") << QStringLiteral("wsjtx/filter/snr")
                         << Reader([] { return QVariant(LogParam::getWsjtxFilterSNR()); })
                         << QVariant(-41) << QVariant(0);
    QTest::newRow("unsigned int")
        << QStringLiteral("dxc/filter/dx/dxccstatus")
        << Reader([] { return QVariant(LogParam::getDXCFilterDXDxccStatus()); })
        << QVariant(63u) << QVariant(0u);
    QTest::newRow("bool") << QStringLiteral("newcontact/tabsexpand")
                          << Reader([] { return QVariant(LogParam::getNewContactTabsExpand()); })
                          << QVariant(true) << QVariant(false);
    QTest::newRow("double") << QStringLiteral("newcontact/freq")
                            << Reader([] { return QVariant(LogParam::getNewContactFreq()); })
                            << QVariant(3.5) << QVariant(0.0);
    QTest::newRow("text") << QStringLiteral("newcontact/mode")
                          << Reader([] { return QVariant(LogParam::getNewContactMode()); })
                          << QVariant(QStringLiteral("CW")) << QVariant(QString());
    QTest::newRow("list") << QStringLiteral("dxc/serverlist")
                          << Reader([] { return QVariant(LogParam::getDXCServerList().size()); })
                          << QVariant(1) << QVariant(0);
    QTest::newRow("date") << QStringLiteral("downloadqsl/lotw/lastdate")
                          << Reader([] {
                                 return QVariant(LogParam::getDownloadQSLLastDate(
                                     QStringLiteral("lotw")));
                             })
                          << QVariant(QDate(1900, 1, 1)) << QVariant(QDate());
}

void TestLogParam::emptyTextIsAValue()
{
    QFETCH(QString, key);
    QFETCH(Reader, read);
    QFETCH(QVariant, fresh);
    QFETCH(QVariant, empty);

    QCOMPARE(read(), fresh);
    QVERIFY(RawSettings::write(key, QStringLiteral("")));
    // Clearing the cache makes the next read go to the table, whatever the first read left cached.
    LogParam::clearCache();
    QCOMPARE(read(), empty);
}

void TestLogParam::missesAreCachedUntilTheTableChanges()
{
    // A key without a row is answered from the cache after its first read ...
    QCOMPARE(LogParam::getNewContactMode(), QStringLiteral("CW"));
    QCOMPARE(LogParam::getNewContactPower(), 100.0);

    // ... until the store writes it ...
    QVERIFY(LogParam::setNewContactMode(QStringLiteral("FM")));
    QCOMPARE(LogParam::getNewContactMode(), QStringLiteral("FM"));

    // ... or another writer stores it by SQL (a migration step, the developer console).
    QVERIFY(RawSettings::write(QStringLiteral("newcontact/power"), QStringLiteral("5")));
    QCOMPARE(LogParam::getNewContactPower(), 5.0);

    // A removal turns cached values into misses.
    QVERIFY(LogParam::setContestSeqno(5, QStringLiteral("20m")));
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("20m")), 5);
    QVERIFY(LogParam::removeContestSeqnos());
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("20m")), 1);
    QVERIFY(LogParam::setContestSeqno(9, QStringLiteral("20m")));
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("20m")), 9);

    // A cached value stays as the store read it; clearing the cache makes changes by other
    // means visible.
    QVERIFY(RawSettings::write(QStringLiteral("contest/seqnos/20m"), QStringLiteral("12")));
    // A cached value is not refreshed by a raw write, unlike a cached miss.
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("20m")), 9);
    LogParam::clearCache();
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("20m")), 12);
}

void TestLogParam::missesFollowTransactionsAndOtherConnections()
{
    QCOMPARE(LogParam::getNewContactMode(), QStringLiteral("CW"));

    // Inside a transaction the row is seen, and after its rollback the key is missing again.
    QSqlQuery query;
    // The transaction is opened on the default connection, which the raw write and the store's
    // read then share.
    QVERIFY(query.exec(QStringLiteral("BEGIN")));
    QVERIFY(RawSettings::write(QStringLiteral("newcontact/mode"), QStringLiteral("RTTY")));
    QCOMPARE(LogParam::getNewContactMode(), QStringLiteral("RTTY"));
    QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
    // After the rollback the row is gone, and the key must read as its default again.
    QCOMPARE(LogParam::getNewContactMode(), QStringLiteral("CW"));

    // A write through the store inside a transaction that is rolled back leaves no miss behind
    // that hides a later row.
    QCOMPARE(LogParam::getNewContactPower(), 100.0);
    QVERIFY(query.exec(QStringLiteral("BEGIN")));
    QVERIFY(LogParam::setNewContactMode(QStringLiteral("SSB")));
    QCOMPARE(LogParam::getNewContactMode(), QStringLiteral("SSB"));
    QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
    QCOMPARE(LogParam::getNewContactMode(), QStringLiteral("CW"));
    // Writing the power after the rollback must be seen, so the miss recorded earlier may not hide
    // it.
    QVERIFY(RawSettings::write(QStringLiteral("newcontact/power"), QStringLiteral("50")));
    QCOMPARE(LogParam::getNewContactPower(), 50.0);

    // A row another connection commits is read once it is committed.
    QCOMPARE(LogParam::getContestId(), QString());
    {
        // A second connection to the same file, under its own name, commits the row from outside
        // the store.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_db->dbPath());
        QVERIFY(other.open());
        QSqlQuery insert(other);
        QVERIFY(insert.exec(QStringLiteral("INSERT INTO log_param (name, value) VALUES ('contest/contestid', 'CQ-WW-CW')")));
        other.close();
    }
    // The connection is removed only after the block ends, because Qt warns when a connection is
    // removed while a QSqlDatabase or QSqlQuery still refers to it.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // The read is retried for up to a second, so the store may notice the committed row a little
    // later than the commit.
    QTRY_COMPARE_WITH_TIMEOUT(LogParam::getContestId(), QStringLiteral("CQ-WW-CW"), 1000);
}

// Migration steps write settings in SQL: nothing the store read before a run may hide what the
// run stored.
void TestLogParam::migrationRunLeavesNothingCached()
{
    // The database is replaced by a fresh one built with false, and migrated one version at a time
    // up to 35.
    m_db.reset();
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(m_db->isValid());
    DBSchemaMigration migration;
    for (int version = 1; version <= 35; ++version)
        QVERIFY(migration.migrate(version));
    // A mode regexp containing FT8 is written and read, so the store has it cached before the
    // remaining steps run.
    QVERIFY(RawSettings::write(QStringLiteral("dxc/filter/dx/moderegexp"), QStringLiteral("NOTHING|CW|FT8")));
    LogParam::clearCache();
    QCOMPARE(LogParam::getDXCFilterDXModeRegExp(), QStringLiteral("NOTHING|CW|FT8"));
    QCOMPARE(LogParam::getContestId(), QString());

    QVERIFY(migration.run());
    QCOMPARE(migration.getVersion(), DBSchemaMigration::latestVersion);
    // A later migration step rewrites FT8 as FTx; the read must see that, so the run must not
    // leave the earlier read cached.
    QCOMPARE(LogParam::getDXCFilterDXModeRegExp(), QStringLiteral("NOTHING|CW|FTx"));
}

void TestLogParam::failedWriteKeepsOldValue()
{
    QVERIFY(LogParam::setContestId(QStringLiteral("old")));
    QCOMPARE(LogParam::getContestId(), QStringLiteral("old"));
    QCOMPARE(LogParam::getLogId(), QString());

    // The database refuses every further write of these two keys.
    QSqlQuery query;
    // The trigger aborts any insert of the two names, whether the key already has a row (contest
    // id) or not (log id).
    QVERIFY(query.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON log_param "
        "WHEN NEW.name IN ('contest/contestid', 'logid') BEGIN SELECT RAISE(ABORT, 'no'); END")));
    // The trigger is dropped when the function returns, even if a check fails first, so later
    // cases can write these keys.
    const auto dropTrigger =
        qScopeGuard([] { QSqlQuery().exec(QStringLiteral("DROP TRIGGER refuse")); });

    // The write reports failure, and both the cache and the table keep "old".
    QVERIFY(!LogParam::setContestId(QStringLiteral("new")));
    QCOMPARE(LogParam::getContestId(), QStringLiteral("old"));
    QCOMPARE(RawSettings::value(QStringLiteral("contest/contestid")).toString(),
             QStringLiteral("old"));

    // The failed write leaves the key without a row, and it still reads as the empty default.
    QVERIFY(!LogParam::setLogId(QStringLiteral("{id}")));
    QCOMPARE(LogParam::getLogId(), QString());
    QVERIFY(!RawSettings::exists(QStringLiteral("logid")));

    // Other keys are still written.
    QVERIFY(LogParam::setContestFilter(QStringLiteral("f")));
    QCOMPARE(LogParam::getContestFilter(), QStringLiteral("f"));
}

void TestLogParam::missingTableGivesDefaultsAndFailedWrites()
{
    QSqlQuery query;
    // With the table renamed away, every query on log_param fails; the guard renames it back when
    // the function returns.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE log_param RENAME TO log_param_away")));
    const auto restoreTable = qScopeGuard([] {
        QSqlQuery().exec(QStringLiteral("ALTER TABLE log_param_away RENAME TO log_param"));
    });

    // Reads fall back to defaults (frequency 3.5, a one-entry server list), writes and group
    // removal return false, and the widget id list is empty.
    QCOMPARE(LogParam::getNewContactFreq(), 3.5);
    QCOMPARE(LogParam::getDXCServerList().size(), 1);
    QVERIFY(!LogParam::setContestId(QStringLiteral("x")));
    QVERIFY(LogParam::getBandmapWidgetIds().isEmpty());
    QVERIFY(!LogParam::removeBandmapWidget(QStringLiteral("bm1")));
    QCOMPARE(LogParam::getContestId(), QString());
}

void TestLogParam::leastRecentlyUsedKeyIsEvicted()
{
    // One more key than the 300 values the cache keeps.
    const int keys = 301;
    for (int i = 0; i < keys; ++i)
        QVERIFY(LogParam::setContestSeqno(i + 1000, QStringLiteral("b%1").arg(i)));
    for (int i = 0; i < keys; ++i)
        QCOMPARE(LogParam::getContestSeqno(QStringLiteral("b%1").arg(i)), i + 1000);

    QSqlQuery query;
    // Every row is overwritten behind the store's back, so only reads served from the cache still
    // return the original numbers.
    QVERIFY(query.exec(QStringLiteral("UPDATE log_param SET value = '-1'")));

    // The last 300 reads are still served from the cache; the first was pushed out.
    for (int i = keys - 1; i >= 1; --i)
        QCOMPARE(LogParam::getContestSeqno(QStringLiteral("b%1").arg(i)), i + 1000);
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("b0")), -1);
}

void TestLogParam::missesDoNotEvictValues()
{
    // The contest id is read once, so it is held as a cached value.
    QVERIFY(LogParam::setContestId(QStringLiteral("hot")));
    QCOMPARE(LogParam::getContestId(), QStringLiteral("hot"));
    // 400 misses, more than the 300 values the cache holds.
    for (int i = 0; i < 400; ++i)
        QCOMPARE(LogParam::getContestSeqno(QStringLiteral("never%1").arg(i)), 1);

    // The raw write is not seen, which shows "hot" is still cached and the misses did not push it
    // out.
    QVERIFY(RawSettings::write(QStringLiteral("contest/contestid"), QStringLiteral("cold")));
    QCOMPARE(LogParam::getContestId(), QStringLiteral("hot"));
}

// Elements are joined with "," and a "," or "\" inside an element is escaped with a backslash. An
// empty list and a list of one empty element both store empty text and read back as an empty list.
void TestLogParam::listCodecRoundTrip_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("readBack");

    const QStringList plain{QStringLiteral("a"), QStringLiteral("bc")};
    QTest::newRow("plain elements") << plain << QStringLiteral("a,bc") << plain;
    const QStringList escapes{QStringLiteral("a,b"), QStringLiteral("c\\d"), QString()};
    QTest::newRow("comma, backslash, empty last")
        << escapes << QStringLiteral("a\\,b,c\\\\d,") << escapes;
    const QStringList empties{QString(), QString()};
    QTest::newRow("two empty elements") << empties << QStringLiteral(",") << empties;
    const QStringList inner{QStringLiteral("x"), QString(), QStringLiteral("y")};
    QTest::newRow("empty element inside") << inner << QStringLiteral("x,,y") << inner;
    const QStringList trailingEscape{QStringLiteral("a\\"), QStringLiteral("b")};
    QTest::newRow("element ending in backslash")
        << trailingEscape << QStringLiteral("a\\\\,b") << trailingEscape;
    QTest::newRow("empty list") << QStringList() << QString() << QStringList();
    QTest::newRow("one empty element") << QStringList{QString()} << QString() << QStringList();
    const QStringList unicode{QStringLiteral("Ž,ø"), QStringLiteral("日本")};
    QTest::newRow("non-ASCII") << unicode << QStringLiteral("Ž\\,ø,日本") << unicode;
}

void TestLogParam::listCodecRoundTrip()
{
    QFETCH(QStringList, list);
    QFETCH(QString, stored);
    QFETCH(QStringList, readBack);

    QVERIFY(LogParam::setDXCFilterExcludedBands(list));
    const QString key = QStringLiteral("dxc/filter/excludedbands");
    // Stored as text even when empty: NULL would read as the default.
    QCOMPARE(RawSettings::type(key), QStringLiteral("text"));
    QCOMPARE(RawSettings::value(key).toString(), stored);
    QCOMPARE(LogParam::getDXCFilterExcludedBands(), readBack);
}

// Hand-written stored forms: a trailing lone backslash is dropped, a backslash before an ordinary
// character yields that character, an escaped comma at the end stays in the element, and a leading
// separator gives an empty first element.
void TestLogParam::listDecoding_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("list");

    QTest::newRow("trailing lone backslash") << QStringLiteral("ab\\") << QStringList{"ab"};
    QTest::newRow("lone separator") << QStringLiteral(",") << QStringList{QString(), QString()};
    QTest::newRow("escaped ordinary character") << QStringLiteral("\\x,y")
                                                << QStringList{"x", "y"};
    QTest::newRow("escaped separator at end") << QStringLiteral("a\\,") << QStringList{"a,"};
    QTest::newRow("leading separator") << QStringLiteral(",a") << QStringList{QString(), "a"};
}

void TestLogParam::listDecoding()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, list);

    // The row is written raw, then read through the member-list getter with the list decoding.
    QVERIFY(RawSettings::write(QStringLiteral("memberlist/enabledlists"), stored));
    QCOMPARE(LogParam::getEnabledMemberlists(), list);
}

// Each row writes one value through a setter, then checks the key, the SQLite storage class and
// the stored bytes.
void TestLogParam::storedForms_data()
{
    QTest::addColumn<Action>("write");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("storageClass");
    QTest::addColumn<QByteArray>("stored");

    // Adds one row; the key is taken as UTF-8 and the storage class as Latin-1.
    auto row = [](const char *name, const Action &write, const char *key, const char *storage,
                  const QByteArray &stored) {
        QTest::newRow(name) << write << QString::fromUtf8(key) << QString::fromLatin1(storage)
                            << stored;
    };

    // Bools are stored as the text "1" or "0".
    row("bool true", [] { TUVO_STORED(LogParam::setDXCAutoconnect(true)); }, "dxc/autoconnect", "text", "1");
    row("bool false", [] { TUVO_STORED(LogParam::setNewContactTabsExpand(false)); }, "newcontact/tabsexpand",
        "text", "0");
    row("int", [] { TUVO_STORED(LogParam::setWsjtxFilterSNR(-41)); }, "wsjtx/filter/snr", "text", "-41");
    // The largest unsigned int is stored in full, not as a negative number.
    row("unsigned int", [] { TUVO_STORED(LogParam::setCloudlogStationId(4294967295u)); },
        "services/cloudlog/logbook/stationid", "text", "4294967295");
    row("double with fraction", [] { TUVO_STORED(LogParam::setNewContactFreq(3.5)); }, "newcontact/freq",
        "text", "3.5");
    // A double with no fraction is still written with ".0".
    row("double without fraction", [] { TUVO_STORED(LogParam::setNewContactPower(100.0)); },
        "newcontact/power", "text", "100.0");
    // A null string is stored as NULL; an empty string is stored as empty text.
    row("null text", [] { TUVO_STORED(LogParam::setContestFilter(QString())); }, "contest/filter", "null", "");
    row("empty text", [] { TUVO_STORED(LogParam::setContestFilter(QStringLiteral(""))); }, "contest/filter",
        "text", "");
    row("text", [] { TUVO_STORED(LogParam::setContestFilter(QStringLiteral("Ωmega 73"))); },
        "contest/filter", "text", "Ωmega 73");
    // Byte arrays are stored as a blob holding their Base64 text: the bytes 00 01 FE FF become
    // "AAH+/w==".
    row("byte array",
        [] { TUVO_STORED(LogParam::setMainWindowGeometry(QByteArray("\x00\x01\xfe\xff", 4))); },
        "mainwindow/geometry", "blob", "AAH+/w==");
    // Colours are written as #AARRGGBB, so alpha 0x80 comes before red, green and blue.
    row("colour", [] { TUVO_STORED(LogParam::setQSLLabelTextColor(QColor(0x10, 0x20, 0x30, 0x80))); },
        "qsllabel/text_color", "text", "#80102030");
    row("date", [] { TUVO_STORED(LogParam::setLastBackupDate(QDate(2024, 2, 29))); }, "last_backup", "text",
        "2024-02-29");
    const QDate date(2024, 2, 29);
    const QTime time(12, 34, 56, 789);
    // Date-times are written in ISO form with milliseconds: UTC ends in "Z", a fixed offset as
    // "+02:00", and local time has no zone suffix.
    row("date-time in UTC",
        [=] { TUVO_STORED(LogParam::setContestDupeDate(QDateTime(date, time, Qt::UTC))); },
        "contest/dupeDate", "text", "2024-02-29T12:34:56.789Z");
    row("date-time with offset",
        [=] { TUVO_STORED(LogParam::setContestDupeDate(QDateTime(date, time, Qt::OffsetFromUTC, 7200))); },
        "contest/dupeDate", "text", "2024-02-29T12:34:56.789+02:00");
    row("date-time in local time",
        [=] { TUVO_STORED(LogParam::setContestDupeDate(QDateTime(date, time, Qt::LocalTime))); },
        "contest/dupeDate", "text", "2024-02-29T12:34:56.789");
    row("set of one int", [] { TUVO_STORED(LogParam::setExportAdiColumns(QStringLiteral("min"), {42})); },
        "exportadi/min", "text", "42");
    row("status colour map",
        [] {
            // The status colour map is stored as a JSON blob with its keys sorted and colours
            // written as "#rrggbb".
            QVERIFY(LogParam::setQSOStatusColors({{QStringLiteral("newentity"), QStringLiteral("#ff0000")},
                                          {QStringLiteral("confirmed"), QColor(Qt::green)}}));
        },
        "gui/qso_status_colors", "blob", R"({"confirmed":"#00ff00","newentity":"#ff0000"})");
    // A server name containing a comma is escaped by the list encoding.
    row("string list", [] { TUVO_STORED(LogParam::setDXCServerList({QStringLiteral("a,b")})); },
        "dxc/serverlist", "text", "a\\,b");
    row("variant passed through",
        [] { TUVO_STORED(LogParam::setBandmapZoom(QStringLiteral("bm1"), QStringLiteral("20m"), 3)); },
        "bandmap/bm1/20m/zoom", "text", "3");
    row("reference-list date",
        [=] { TUVO_STORED(LogParam::setLOVLastUpdate(QStringLiteral("LOV/last_cty_update"), date)); },
        "LOV/last_cty_update", "text", "2024-02-29");
    // The value is already Base64 text and is Base64-encoded once more when stored.
    row("credential container encoded twice",
        [] { TUVO_STORED(LogParam::setEncryptedPasswords(QByteArray("UE1HUg=="))); },
        "security/encryptedpasswords", "blob", "VUUxSFVnPT0=");
    // The state's JSON is stored as text under "adifrecovery/state/" followed by the given key.
    row("recovery state JSON",
        [] {
            AdifRecoveryState state;
            state.path = QStringLiteral("/x.adi");
            state.offset = 10;
            QVERIFY(LogParam::setAdifRecoveryState(QStringLiteral("k"), state));
        },
        "adifrecovery/state/k", "text",
        R"({"lastMessage":"","lastRecoveryAt":"","offset":10,"path":"/x.adi"})");
}

void TestLogParam::storedForms()
{
    QFETCH(Action, write);
    QFETCH(QString, key);
    QFETCH(QString, storageClass);
    QFETCH(QByteArray, stored);

    write();
    QCOMPARE(RawSettings::type(key), storageClass);
    // A NULL row has no bytes to compare.
    if (storageClass != QLatin1String("null"))
        QCOMPARE(RawSettings::value(key).toByteArray(), stored);
}

// Each row stores raw text under a key, reads it through a typed getter, and gives the value the
// getter must return.
void TestLogParam::readConversions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Reader>("read");
    QTest::addColumn<QVariant>("expected");

    const Reader readBool([] { return QVariant(LogParam::getDXCAutoconnect()); });
    const char *boolKey = "dxc/autoconnect";
    // "0" and "false" in any letter case read as false; any other text, "no" included, reads as
    // true.
    QTest::newRow("bool 0") << boolKey << "0" << readBool << QVariant(false);
    QTest::newRow("bool false") << boolKey << "false" << readBool << QVariant(false);
    QTest::newRow("bool FaLsE") << boolKey << "FaLsE" << readBool << QVariant(false);
    QTest::newRow("bool 1") << boolKey << "1" << readBool << QVariant(true);
    QTest::newRow("bool true") << boolKey << "true" << readBool << QVariant(true);
    QTest::newRow("bool other text") << boolKey << "no" << readBool << QVariant(true);

    const Reader readInt([] { return QVariant(LogParam::getAlertAging()); });
    // Text that is not a whole number reads as 0, not as the default; a fraction is not truncated.
    QTest::newRow("int text") << "alert/aging" << "ten" << readInt << QVariant(0);
    QTest::newRow("int with fraction") << "alert/aging" << "2.5" << readInt << QVariant(0);
    const Reader readUInt([] { return QVariant(LogParam::getWsjtxFilterDxccStatus()); });
    // A negative number reads as 0 for an unsigned setting rather than wrapping around.
    QTest::newRow("uint negative") << "wsjtx/filter/dxccstatus" << "-1" << readUInt
                                   << QVariant(0u);
    const Reader readDouble([] { return QVariant(LogParam::getNewContactPower()); });
    QTest::newRow("double text") << "newcontact/power" << "lots" << readDouble << QVariant(0.0);
    QTest::newRow("double exponent") << "newcontact/power" << "1.5e3" << readDouble
                                     << QVariant(1500.0);

    const Reader readDate([] { return QVariant(LogParam::getLastBackupDate()); });
    // Month 13 gives an invalid date.
    QTest::newRow("date malformed") << "last_backup" << "2024-13-01" << readDate
                                    << QVariant(QDate());
    const Reader readDateTime([] { return QVariant(LogParam::getContestDupeDate()); });
    // Text without a zone reads as local time, and a "Z" suffix reads as UTC.
    QTest::newRow("date-time without zone")
        << "contest/dupeDate" << "2024-02-29T12:34:56.789" << readDateTime
        << QVariant(QDateTime(QDate(2024, 2, 29), QTime(12, 34, 56, 789), Qt::LocalTime));
    QTest::newRow("date-time in UTC")
        << "contest/dupeDate" << "2024-02-29T12:34:56Z" << readDateTime
        << QVariant(QDateTime(QDate(2024, 2, 29), QTime(12, 34, 56), Qt::UTC));
    QTest::newRow("date-time malformed") << "contest/dupeDate" << "soon" << readDateTime
                                         << QVariant(QDateTime());

    const Reader readText([] { return QVariant(LogParam::getQSLLabelTextColor()); });
    // Colour names are accepted; unparsable text gives each getter its own default, black for the
    // text colour and white for the background.
    QTest::newRow("colour name") << "qsllabel/text_color" << "red" << readText
                                 << QVariant(QColor(Qt::red));
    QTest::newRow("text colour not a colour") << "qsllabel/text_color" << "inky" << readText
                                              << QVariant(QColor(Qt::black));
    const Reader readBackground(
        [] { return QVariant(LogParam::getQSLLabelCardLabelBackgroundColor()); });
    QTest::newRow("background not a colour")
        << "qsllabel/card_label_background_color" << "#12" << readBackground
        << QVariant(QColor(Qt::white));
    const Reader readImage(
        [] { return QVariant(LogParam::getQSLLabelCardBackgroundImage().isNull()); });
    // Text that does not load as an image gives a null image.
    QTest::newRow("image not an image") << "qsllabel/card_background_image" << "bm90IGEgcG5n"
                                        << readImage << QVariant(true);

    const Reader readColors([] { return QVariant(LogParam::getQSOStatusColors()); });
    // JSON that is not an object, or does not parse, gives an empty map.
    QTest::newRow("colours array") << "gui/qso_status_colors" << "[1,2]" << readColors
                                   << QVariant(QVariantMap());
    QTest::newRow("colours broken JSON") << "gui/qso_status_colors" << "{\"a\":" << readColors
                                         << QVariant(QVariantMap());
    QTest::newRow("colours object")
        << "gui/qso_status_colors" << R"({"worked":"#123456"})" << readColors
        << QVariant(QVariantMap{{QStringLiteral("worked"), QStringLiteral("#123456")}});

    const Reader readColumns(
        [] { return QVariant::fromValue(LogParam::getExportAdiColumns(QStringLiteral("s"), {1})); });
    // Columns are comma-separated integers; a non-number element becomes 0, and empty text gives
    // an empty set rather than the {1} default.
    QTest::newRow("columns three numbers") << "exportadi/s" << "3,10,42" << readColumns
                                           << QVariant::fromValue(QSet<int>{3, 10, 42});
    QTest::newRow("columns non-number") << "exportadi/s" << "3,x" << readColumns
                                        << QVariant::fromValue(QSet<int>{3, 0});
    QTest::newRow("columns empty text") << "exportadi/s" << "" << readColumns
                                        << QVariant::fromValue(QSet<int>{});

    const Reader readBytes([] { return QVariant(LogParam::getAlertWidgetState()); });
    // Base64 text stored in a text row is still decoded to bytes.
    QTest::newRow("bytes from text") << "alert/widgetstate" << "AAH+/w==" << readBytes
                                     << QVariant(QByteArray("\x00\x01\xfe\xff", 4));

    const Reader readExportPath(
        [] { return QVariant(LogParam::getQSLLabelImageExportPath(QStringLiteral("/def"))); });
    // An empty stored path gives the caller's default.
    QTest::newRow("export path empty") << "qsllabel/image_export_path" << "" << readExportPath
                                       << QVariant(QStringLiteral("/def"));
    QTest::newRow("export path set") << "qsllabel/image_export_path" << "/cards"
                                     << readExportPath << QVariant(QStringLiteral("/cards"));
}

void TestLogParam::readConversions()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(Reader, read);
    QFETCH(QVariant, expected);

    // A null string would be stored as NULL, which reads as the default, so it is written as empty
    // text instead.
    QVERIFY(RawSettings::write(key, stored.isNull() ? QStringLiteral("") : stored));
    QCOMPARE(read(), expected);
}

// "bm1" is a head of "bm10", so removing bm1 must leave bm10's settings in place.
void TestLogParam::bandmapPanelsSharingAHead()
{
    const QString bm1 = QStringLiteral("bm1");
    const QString bm10 = QStringLiteral("bm10");
    QVERIFY(LogParam::setBandmapShowIBP(bm1, false));
    QVERIFY(LogParam::setBandmapZoom(bm1, QStringLiteral("20m"), 4));
    QVERIFY(LogParam::setBandmapShowIBP(bm10, false));
    QVERIFY(LogParam::setBandmapScrollFreq(bm10, QStringLiteral("40m"), 7.01));
    QVERIFY(LogParam::setBandmapGuideEnabled(true));

    // Widget ids come from the keys stored per panel; the guide setting adds no id.
    QStringList ids = LogParam::getBandmapWidgetIds();
    ids.sort();
    QCOMPARE(ids, (QStringList{bm1, bm10}));

    // After removal bm1 reads defaults: showIBP true and the zoom default 9 passed by the caller.
    QVERIFY(LogParam::removeBandmapWidget(bm1));
    QVERIFY(LogParam::getBandmapShowIBP(bm1));
    QCOMPARE(LogParam::getBandmapZoom(bm1, QStringLiteral("20m"), 9), QVariant(9));
    QVERIFY(!LogParam::getBandmapShowIBP(bm10));
    QCOMPARE(LogParam::getBandmapScrollFreq(bm10, QStringLiteral("40m")), 7.01);
    QVERIFY(LogParam::getBandmapGuideEnabled());
    QCOMPARE(LogParam::getBandmapWidgetIds(), QStringList{bm10});
}

void TestLogParam::groupPrefixesAreNotPatterns()
{
    // Letter case, "_" and "%" in a prefix are taken literally.
    QVERIFY(LogParam::setBandmapShowIBP(QStringLiteral("BM1"), false));
    QVERIFY(LogParam::setBandmapShowIBP(QStringLiteral("bmX"), false));
    QVERIFY(LogParam::setBandmapShowIBP(QStringLiteral("bm_"), false));
    QVERIFY(LogParam::setMapLayerState(QStringLiteral("onlinemap"), QStringLiteral("grid"), true));
    // "OnlineMap" differs from "onlinemap" only in letter case and must stay out of the onlinemap
    // listing.
    QVERIFY(LogParam::setMapLayerState(QStringLiteral("OnlineMap"), QStringLiteral("aurora"), true));

    QCOMPARE(LogParam::getMapLayerStateKeys(QStringLiteral("onlinemap")),
             QStringList{QStringLiteral("grid")});
    QVERIFY(LogParam::getMapLayerStateKeys(QStringLiteral("online_ap")).isEmpty());
    QVERIFY(LogParam::getMapLayerStateKeys(QStringLiteral("%")).isEmpty());

    QVERIFY(LogParam::removeBandmapWidget(QStringLiteral("bm1")));
    // "bm%" matches no id literally, and the removal still returns true.
    QVERIFY(LogParam::removeBandmapWidget(QStringLiteral("bm%")));
    QVERIFY(RawSettings::exists(QStringLiteral("bandmap/BM1/showibp")));
    QVERIFY(RawSettings::exists(QStringLiteral("bandmap/bmX/showibp")));
    QVERIFY(LogParam::removeBandmapWidget(QStringLiteral("bm_")));
    QVERIFY(!RawSettings::exists(QStringLiteral("bandmap/bm_/showibp")));
    QVERIFY(RawSettings::exists(QStringLiteral("bandmap/bmX/showibp")));

    // Seqnos for the empty band and for 20m are both removed, while the seqno type survives the
    // group removal.
    QVERIFY(LogParam::setContestSeqno(3, QString()));
    QVERIFY(LogParam::setContestSeqno(4, QStringLiteral("20m")));
    QVERIFY(LogParam::setContestSeqnoType(2));
    QVERIFY(LogParam::removeContestSeqnos());
    QCOMPARE(LogParam::getContestSeqno(QString()), 1);
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("20m")), 1);
    QCOMPARE(LogParam::getContestSeqnoType(), 2);
}

void TestLogParam::removalDropsCachedValues()
{
    QVERIFY(LogParam::setDXCTrendContinent(QStringLiteral("EU")));
    QCOMPARE(LogParam::getDXCTrendContinent(QStringLiteral("NA")), QStringLiteral("EU"));
    QVERIFY(LogParam::removeDXCTrendContinent());
    // The removal also drops the cached "EU", so the caller's default "NA" comes back.
    QCOMPARE(LogParam::getDXCTrendContinent(QStringLiteral("NA")), QStringLiteral("NA"));
    QVERIFY(!RawSettings::exists(QStringLiteral("dxc/trendContinent")));
}

void TestLogParam::keyEqualToPrefixListsNothing()
{
    // A key equal to the prefix itself, and a setting stored under an empty panel id, add no entry
    // to the widget id list.
    QVERIFY(RawSettings::write(QStringLiteral("bandmap/"), QStringLiteral("x")));
    QVERIFY(LogParam::setBandmapSpotAging(QString(), 5));
    QVERIFY(LogParam::getBandmapWidgetIds().isEmpty());
    QVERIFY(LogParam::setBandmapSpotAging(QStringLiteral("bm2"), 5));
    QCOMPARE(LogParam::getBandmapWidgetIds(), QStringList{QStringLiteral("bm2")});
}

void TestLogParam::removingEmptyStateKeyKeepsOtherStates()
{
    AdifRecoveryState state;
    state.offset = 77;
    QVERIFY(LogParam::setAdifRecoveryState(QStringLiteral("abc"), state));
    QVERIFY(LogParam::setAdifRecoveryState(QStringLiteral("abcd"), state));

    // Removing the empty key or "ab" must not remove the states under "abc" and "abcd". Each call
    // still returns true.
    QVERIFY(LogParam::removeAdifRecoveryState(QString()));
    QVERIFY(LogParam::removeAdifRecoveryState(QStringLiteral("ab")));
    QCOMPARE(LogParam::getAdifRecoveryState(QStringLiteral("abc")).offset, 77);

    QVERIFY(LogParam::removeAdifRecoveryState(QStringLiteral("abc")));
    // After removal the state reads with its default offset -1, while "abcd" keeps 77.
    QCOMPARE(LogParam::getAdifRecoveryState(QStringLiteral("abc")).offset, -1);
    QCOMPARE(LogParam::getAdifRecoveryState(QStringLiteral("abcd")).offset, 77);
}

QTEST_MAIN(TestLogParam)
#include "tst_logparam.moc"

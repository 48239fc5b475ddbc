// The stored JSON forms of the watched start-up ADI files and their load points, and the key
// under which a load point is kept.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include "core/adifrecoveryconfig.h"

class TestAdifRecoveryConfig : public QObject
{
    Q_OBJECT
private slots:
    // Silences debug output from every logging category under "tuvo" so the test log shows only
    // results.
    void initTestCase();

    void configsFromJson_data();
    void configsFromJson();
    void configsToJson();
    void stateFromJson_data();
    void stateFromJson();
    void stateToJson_data();
    void stateToJson();
    void stateKeyFollowsTheFileNotItsSpelling();
};

namespace {

// Builds the config the reader is expected to produce. The defaults (enabled, empty profile,
// status "Q") match what the reader fills in for missing or mistyped members, so rows can omit
// them.
AdifRecoveryConfig config(const QString &path, bool enabled = true,
                          const QString &profile = QString(),
                          const QString &status = QStringLiteral("Q"))
{
    AdifRecoveryConfig result;
    result.enabled = enabled;
    result.stationProfileName = profile;
    result.qslSentStatusDefault = status;
    result.path = path;
    return result;
}

// Builds an expected load point. Rows pass -1 as the offset and an invalid time where the JSON
// lacks or rejects those members.
AdifRecoveryState state(const QString &path, qint64 offset, const QDateTime &at,
                        const QString &message)
{
    AdifRecoveryState result;
    result.path = path;
    result.offset = offset;
    result.lastRecoveryAt = at;
    result.lastMessage = message;
    return result;
}

} // namespace

void TestAdifRecoveryConfig::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false"));
}

void TestAdifRecoveryConfig::configsFromJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QList<AdifRecoveryConfig>>("configs");

    const QString a = QStringLiteral("/logs/a.adi");
    QTest::newRow("complete entry")
        << R"([{"enabled":false,"path":"/logs/a.adi","qslSentStatusDefault":"N","stationProfileName":"Home"}])"
        << QList<AdifRecoveryConfig>{config(a, false, QStringLiteral("Home"), QStringLiteral("N"))};
    // Only the path is given, so the entry reads as enabled, with no profile and status "Q".
    QTest::newRow("missing members take defaults")
        << R"([{"path":"/logs/a.adi"}])" << QList<AdifRecoveryConfig>{config(a)};
    // A string where a bool is expected and a number where a string is expected are ignored, not
    // converted: "no" does not disable the entry.
    QTest::newRow("members of the wrong type take defaults")
        << R"([{"path":"/logs/a.adi","enabled":"no","qslSentStatusDefault":7}])"
        << QList<AdifRecoveryConfig>{config(a)};
    // An explicit empty status is kept as empty on reading, unlike on writing, where configsToJson
    // shows it becomes "Q".
    QTest::newRow("empty status stays empty")
        << R"([{"path":"/logs/a.adi","qslSentStatusDefault":""}])"
        << QList<AdifRecoveryConfig>{config(a, true, QString(), QString())};
    // Entries whose path is blank after trimming or absent are dropped, as are array elements that
    // are not objects. The path " /b.adi" is kept with its leading space, so paths are not trimmed
    // when stored.
    QTest::newRow("blank paths and non-objects dropped")
        << R"([{"path":"  "},{"enabled":true},42,"x",{"path":"/logs/a.adi"},{"path":" /b.adi"}])"
        << QList<AdifRecoveryConfig>{config(a), config(QStringLiteral(" /b.adi"))};
    QTest::newRow("order kept") << R"([{"path":"/z.adi"},{"path":"/a.adi"}])"
                                << QList<AdifRecoveryConfig>{config(QStringLiteral("/z.adi")),
                                                             config(QStringLiteral("/a.adi"))};
    // A lone object is not treated as a one-entry list; anything but a top-level array gives an
    // empty list.
    QTest::newRow("object, not array") << R"({"path":"/logs/a.adi"})"
                                       << QList<AdifRecoveryConfig>();
    QTest::newRow("empty text") << QString() << QList<AdifRecoveryConfig>();
    QTest::newRow("broken JSON") << R"([{"path":"/a.adi")" << QList<AdifRecoveryConfig>();
}

void TestAdifRecoveryConfig::configsFromJson()
{
    QFETCH(QString, json);
    QFETCH(QList<AdifRecoveryConfig>, configs);
    QCOMPARE(adifRecoveryConfigsFromJson(json), configs);
}

void TestAdifRecoveryConfig::configsToJson()
{
    // The second entry has a whitespace-only path and must be left out of the output; the third
    // has backslashes, quotes and an empty status.
    const QList<AdifRecoveryConfig> configs{
        config(QStringLiteral("/logs/ü.adi"), false, QStringLiteral("Portable")),
        config(QStringLiteral(" \t"), true, QStringLiteral("dropped")),
        config(QStringLiteral("C:\\log\\\"q\".adi"), true, QString(), QString()),
    };
    // Keys come out in alphabetical order, "ü" stays as a UTF-8 character, backslashes and quotes
    // are escaped, the empty status is written as "Q" and the empty profile as "".
    const QString expectedJson = QString::fromUtf8(
        R"([{"enabled":false,"path":"/logs/ü.adi","qslSentStatusDefault":"Q",)"
        R"("stationProfileName":"Portable"},{"enabled":true,)"
        R"("path":"C:\\log\\\"q\".adi","qslSentStatusDefault":"Q","stationProfileName":""}])");
    const QString json = adifRecoveryConfigsToJson(configs);
    QCOMPARE(json, expectedJson);

    // Reading the output back gives the two surviving entries, the third now with status "Q"
    // because that is what was written.
    QList<AdifRecoveryConfig> expected{configs.at(0), configs.at(2)};
    expected[1].qslSentStatusDefault = QStringLiteral("Q");
    QCOMPARE(adifRecoveryConfigsFromJson(json), expected);
    QCOMPARE(adifRecoveryConfigsToJson({}), QStringLiteral("[]"));
}

void TestAdifRecoveryConfig::stateFromJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<AdifRecoveryState>("expected");

    // The expected instant for the time rows, in UTC.
    const QDateTime at(QDate(2025, 1, 31), QTime(23, 59, 58), Qt::UTC);
    QTest::newRow("complete")
        << R"({"lastMessage":"m","lastRecoveryAt":"2025-01-31T23:59:58Z","offset":4096,"path":"/a"})"
        << state(QStringLiteral("/a"), 4096, at, QStringLiteral("m"));
    // 6,000,000,000 exceeds 2^31, so the offset must be read as a 64-bit integer without
    // truncation; the other members keep their defaults.
    QTest::newRow("offset beyond 32 bits") << R"({"offset":6000000000})"
                                           << state(QString(), 6'000'000'000, {}, {});
    QTest::newRow("offset missing") << R"({"path":"/a"})"
                                    << state(QStringLiteral("/a"), -1, {}, {});
    // A number written as a string is rejected, leaving the offset at -1 rather than 12.
    QTest::newRow("offset not a number") << R"({"offset":"12"})" << state({}, -1, {}, {});
    // 01:59:58 at +02:00 on 1 February is 23:59:58 UTC on 31 January, so it equals the UTC time
    // above; QDateTime equality compares instants.
    QTest::newRow("time with offset")
        << R"({"lastRecoveryAt":"2025-02-01T01:59:58+02:00"})" << state({}, -1, at, {});
    QTest::newRow("time empty") << R"({"lastRecoveryAt":""})" << state({}, -1, {}, {});
    QTest::newRow("time malformed") << R"({"lastRecoveryAt":"yesterday"})"
                                    << state({}, -1, {}, {});
    // A top-level array, empty text and broken JSON all give a default-constructed state.
    QTest::newRow("array") << "[1]" << AdifRecoveryState();
    QTest::newRow("empty text") << QString() << AdifRecoveryState();
    QTest::newRow("broken JSON") << R"({"offset":)" << AdifRecoveryState();
}

void TestAdifRecoveryConfig::stateFromJson()
{
    QFETCH(QString, json);
    QFETCH(AdifRecoveryState, expected);

    const AdifRecoveryState read = adifRecoveryStateFromJson(json);
    QCOMPARE(read.path, expected.path);
    QCOMPARE(read.offset, expected.offset);
    QCOMPARE(read.lastRecoveryAt, expected.lastRecoveryAt);
    QCOMPARE(read.lastRecoveryAt.isValid(), expected.lastRecoveryAt.isValid());
    QCOMPARE(read.lastMessage, expected.lastMessage);
}

void TestAdifRecoveryConfig::stateToJson_data()
{
    QTest::addColumn<AdifRecoveryState>("state");
    QTest::addColumn<QString>("json");

    // A default state has offset -1, empty strings, and its invalid time written as an empty
    // string.
    QTest::newRow("default") << AdifRecoveryState()
                             << R"({"lastMessage":"","lastRecoveryAt":"","offset":-1,"path":""})";
    // 01:59:58.500 at +7200 seconds is written as 23:59:58Z the day before, without the half
    // second. The 6,000,000,000 offset is written as a plain integer.
    QTest::newRow("time converted to UTC, milliseconds dropped")
        << state(QStringLiteral("/a.adi"), 6'000'000'000,
                 QDateTime(QDate(2025, 2, 1), QTime(1, 59, 58, 500), Qt::OffsetFromUTC, 7200),
                 QStringLiteral("Too many ADIF records for automatic recovery"))
        << R"({"lastMessage":"Too many ADIF records for automatic recovery",)"
           R"("lastRecoveryAt":"2025-01-31T23:59:58Z","offset":6000000000,"path":"/a.adi"})";
}

void TestAdifRecoveryConfig::stateToJson()
{
    QFETCH(AdifRecoveryState, state);
    QFETCH(QString, json);
    QCOMPARE(adifRecoveryStateToJson(state), json);
}

void TestAdifRecoveryConfig::stateKeyFollowsTheFileNotItsSpelling()
{
    // The directory is removed when the test ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The canonical form of the temporary directory is used so the expected path has no symbolic
    // links in it and matches what the key function resolves to.
    const QString canonicalDir = QDir(dir.path()).canonicalPath();
    const QString file = canonicalDir + QStringLiteral("/wsjtx_log.adi");
    QFile adi(file);
    QVERIFY(adi.open(QIODevice::WriteOnly));
    adi.close();
    const QString link = canonicalDir + QStringLiteral("/link.adi");
    // A symbolic link to the same file, used to show that the key follows the target.
    QVERIFY(QFile::link(file, link));

    const QString profile = QStringLiteral("Home");
    // The expected key: the canonical file path, the 0x1F separator character and the profile,
    // UTF-8 encoded, hashed with SHA-256 and written as 64 hex digits.
    const QByteArray identity = (file + QChar(0x1F) + profile).toUtf8();
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex());
    QCOMPARE(expected.size(), 64);

    QCOMPARE(adifRecoveryStateKey(file, profile), expected);
    // Whitespace around the profile is trimmed before hashing.
    QCOMPARE(adifRecoveryStateKey(file, QStringLiteral("  Home\t")), expected);
    QCOMPARE(adifRecoveryStateKey(link, profile), expected);
    // A "/./" segment is resolved away before hashing.
    QCOMPARE(adifRecoveryStateKey(canonicalDir + QStringLiteral("/./wsjtx_log.adi"), profile),
             expected);
    // A relative name is resolved against the current directory. The previous directory is
    // restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the directory changed for later tests.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(canonicalDir));
    const QString relative = adifRecoveryStateKey(QStringLiteral("wsjtx_log.adi"), profile);
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(relative, expected);

    // Another profile watches the same file from its own load point.
    QVERIFY(adifRecoveryStateKey(file, QStringLiteral("Portable")) != expected);
    // A file that does not exist (yet) is keyed by its absolute path.
    const QString missing = canonicalDir + QStringLiteral("/later.adi");
    // With no file to resolve, the absolute path comes back unchanged.
    QCOMPARE(normalizeAdifRecoveryPath(missing), missing);
    QCOMPARE(normalizeAdifRecoveryPath(link), file);
}

QTEST_GUILESS_MAIN(TestAdifRecoveryConfig)
#include "tst_adifrecoveryconfig.moc"

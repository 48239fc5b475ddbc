/*
 * Tests three static helpers of Data that need no database: removeAccents, which turns text into
 * printable ASCII plus CR and LF; safeQueryString, which masks credential items of a URL query;
 * and MHz2UserFriendlyFreq, which picks a frequency unit. accentTableShape walks the packed
 * AccentTable directly and checks its layout and size. Only secretNeverReachesDebugLog touches
 * files: it points the data directory at a temporary directory and sends a warning through the
 * debug log to check that only the masked form is written.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "common/testdatabase.h"
#include "core/accenttable.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "data/data.h"

using QueryItems = QList<QPair<QString, QString>>;

// The ASCII form of texts, masked request queries and frequency units.
class TestTextForms : public QObject
{
    Q_OBJECT
private slots:
    void removeAccents_data();
    void removeAccents();
    void removeAccentsGivesOnlyPrintableAsciiForTheWholePlane();
    void accentTableShape();

    void safeQueryString_data();
    void safeQueryString();
    void secretNeverReachesDebugLog();

    void userFriendlyFreq_data();
    void userFriendlyFreq();
};

void TestTextForms::removeAccents_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ascii unchanged") << QStringLiteral("OK1ABC/P 59 [test] ~{}") << QStringLiteral("OK1ABC/P 59 [test] ~{}");
    QTest::newRow("umlaut") << QStringLiteral("Müller") << QStringLiteral("Muller");
    QTest::newRow("polish") << QStringLiteral("Łódź") << QStringLiteral("Lodz");
    QTest::newRow("sharp s") << QStringLiteral("Straße") << QStringLiteral("Strasse");
    QTest::newRow("cyrillic") << QStringLiteral("Жук") << QStringLiteral("Zhuk");
    // A combining mark has no entry and becomes '?', so decomposed text keeps its base letter
    // followed by '?'.
    QTest::newRow("combining mark has no entry") << QStringLiteral("e\u0301") << QStringLiteral("e?");
    // Control characters below 32 and DEL are dropped, except CR and LF.
    QTest::newRow("tab and DEL dropped, CR LF kept") << QStringLiteral("a\tb\r\nc\x01\x7f") << QStringLiteral("ab\r\nc");
    // Each UTF-16 unit is handled on its own, so a character outside the BMP gives one '?' for
    // each of its two surrogates.
    QTest::newRow("emoji: two surrogates") << QStringLiteral("73 \U0001F600") << QStringLiteral("73 ??");
    // Dropping every character can leave an empty result.
    QTest::newRow("only control chars") << QStringLiteral("\t\x02") << QString();
    QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << QStringLiteral("?");
    QTest::newRow("soft hyphen, BOM, private use") << QStringLiteral("\u00AD\uFEFF\uE000") << QStringLiteral("???");
    // Entries can be several characters long: the degree sign becomes "deg", the half sign " 1/2 "
    // with its own spaces, and thorn becomes "th".
    QTest::newRow("latin-1 symbols")
        << QStringLiteral("\u00A0\u00A9\u00AE\u00B0\u00B5\u00BD\u00C4\u00C6\u00D7\u00D8\u00DF\u00E4\u00FE")
        << QStringLiteral(" (c)(r)degu 1/2 AAExOssath");
    QTest::newRow("latin extended") << QStringLiteral("\u0141\u0152") << QStringLiteral("LOE");
    QTest::newRow("cyrillic long") << QStringLiteral("\u0416\u0429") << QStringLiteral("ZhShch");
    QTest::newRow("punctuation") << QStringLiteral("\u2013\u2026\u20AC\u2122") << QStringLiteral("-...EUR(tm)");
    QTest::newRow("east asian") << QStringLiteral("\u4E00\u5317\uAC00") << QStringLiteral("Yi Bei ga");
    QTest::newRow("fullwidth") << QStringLiteral("\uFF21") << QStringLiteral("A");
    QTest::newRow("hebrew overrides")
        << QStringLiteral("\u05B0\u05C3\u05D7\u05D8\u05DA\u05EF\uFB1D\uFB4F")
        << QStringLiteral("?.HTKHYYYiEL");
    // The line separator becomes one space and the paragraph separator becomes two.
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a b  c");
}

void TestTextForms::removeAccents()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Data::removeAccents(input), expected);
}

void TestTextForms::removeAccentsGivesOnlyPrintableAsciiForTheWholePlane()
{
    // Every one of the 65536 code units is included, lone surrogates and non-characters among
    // them.
    QString all;
    for (int code = 0; code <= 0xFFFF; ++code)
        all.append(QChar(static_cast<char16_t>(code)));
    const QString ascii = Data::removeAccents(all);
    for (const QChar ch : ascii) {
        const char16_t c = ch.unicode();
        // The failure message is the offending code, so one bad entry can be found directly.
        QVERIFY2((c >= 32 && c <= 126) || c == u'\r' || c == u'\n', qPrintable(QString::number(c)));
    }
}

void TestTextForms::accentTableShape()
{
    // Every entry is 1 to 13 printable characters and the entries tile the packed table.
    int entries = 0;
    qint32 expectedOffset = 0;
    // Each slot covers the code AccentTable::first + i; a negative offset means the code has no
    // entry. An entry is one length byte followed by that many characters, so an entry "deg" at
    // offset 10 takes bytes 10 to 13 and the next one must start at 14.
    for (int i = 0; i < AccentTable::indexSize; ++i) {
        const qint32 offset = AccentTable::index[i];
        if (offset < 0)
            continue;
        QCOMPARE(offset, expectedOffset);
        const int length = static_cast<unsigned char>(AccentTable::packed[offset]);
        QVERIFY2(length >= 1 && length <= 13, qPrintable(QString::number(i + AccentTable::first, 16)));
        for (int k = 1; k <= length; ++k) {
            const char c = AccentTable::packed[offset + k];
            QVERIFY(c >= 32 && c <= 126);
        }
        expectedOffset += length + 1;
        ++entries;
    }
    // The last entry must end exactly at packedSize, leaving no gap and no trailing bytes.
    QCOMPARE(expectedOffset, AccentTable::packedSize);
    QCOMPARE(entries, AccentTable::entryCount);
    // Built from a newer transliteration release than the one whose table had 40,431 entries
    // in 196,240 bytes: a few symbols more, never fewer.
    QVERIFY(entries >= 40431 && entries <= 40450);
    QVERIFY(AccentTable::packedSize >= 196240 && AccentTable::packedSize <= 196400);
}

void TestTextForms::safeQueryString_data()
{
    QTest::addColumn<QueryItems>("items");
    QTest::addColumn<QString>("expected");

    using Items = QueryItems;
    QTest::newRow("login, password, code")
        << Items{{"login", "ok1abc"}, {"password", "s3cret"}, {"code", "12345"}}
        << QStringLiteral("login=ok1abc&password=***MASKED***&code=***MASKED***");
    // Names are matched without regard to case, and the items keep their order.
    QTest::newRow("names in any case")
        << Items{{"Password", "a"}, {"CODE", "b"}, {"Login", "c"}}
        << QStringLiteral("Password=***MASKED***&CODE=***MASKED***&Login=c");
    QTest::newRow("service keys and tokens")
        << Items{{"KEY", "abcd-1234"}, {"key", "k"}, {"api", "app"}, {"passwd", "p"},
                 {"api_key", "x"}, {"token", "t"}, {"s", "sess"}, {"session_id", "id"}}
        << QStringLiteral("KEY=***MASKED***&key=***MASKED***&api=***MASKED***&passwd=***MASKED***"
                          "&api_key=***MASKED***&token=***MASKED***&s=***MASKED***&session_id=***MASKED***");
    QTest::newRow("HamQTH login: password as p")
        << Items{{"u", "ok1abc"}, {"p", "s3cret"}}
        << QStringLiteral("u=ok1abc&p=***MASKED***");
    QTest::newRow("HamQTH lookup: session as id")
        << Items{{"id", "09b0ae90050be03c452ad235a1f2915ad684393c"}, {"callsign", "OK1ABC"}, {"prg", "Tuvo"}}
        << QStringLiteral("id=***MASKED***&callsign=OK1ABC&prg=Tuvo");
    // "apicode" is not masked, so a name must match as a whole and not as a prefix. Unmasked
    // values have '&', '=' and the space percent-encoded, while '+' and '/' are left as they are.
    QTest::newRow("other items keep order and encoding")
        << Items{{"callsign", "OK1ABC/P"}, {"qso", "a&b=c d+e"}, {"apicode", "x"}}
        << QStringLiteral("callsign=OK1ABC/P&qso=a%26b%3Dc%20d+e&apicode=x");
    // Values that are already percent-encoded are not encoded a second time.
    QTest::newRow("values percent-encoded before stay so")
        << Items{{"u", "op%2B1%40x%20y"}, {"p", "s%2Bx"}, {"callsign", "DL/OK1ABC/P"}}
        << QStringLiteral("u=op%2B1%40x%20y&p=***MASKED***&callsign=DL/OK1ABC/P");
    QTest::newRow("empty query") << Items{} << QString();
}

void TestTextForms::safeQueryString()
{
    QFETCH(QueryItems, items);
    QFETCH(QString, expected);
    QUrlQuery query;
    query.setQueryItems(items);
    QCOMPARE(Data::safeQueryString(query), expected);
}

void TestTextForms::secretNeverReachesDebugLog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The log file is created under the temporary directory, which must exist before file logging
    // is enabled.
    TestDatabase::useDataDir(dir.path());
    QVERIFY(QDir().mkpath(LogDatabase::dataDir().path()));

    const QString secret = QStringLiteral("Zq9-very-secret-#&=");
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("login"), QStringLiteral("ok1abc"));
    query.addQueryItem(QStringLiteral("password"), secret);
    query.addQueryItem(QStringLiteral("KEY"), secret);
    query.addQueryItem(QStringLiteral("p"), secret);
    query.addQueryItem(QStringLiteral("id"), secret);

    // The handler is installed and file logging enabled before the warning. After it, the handler
    // is removed and the file closed before the file is opened here for reading. The debug level
    // is set to 0 for the write and to 4 afterwards.
    qInstallMessageHandler(debugMessageOutput);
    applyDebugLevel(0);
    setDebugLogToFileEnabled(true);
    qWarning() << "request:" << Data::safeQueryString(query);
    // The file name is read while file logging is still enabled.
    const QString path = getDebugLogFileName();
    qInstallMessageHandler(nullptr);
    setDebugLogToFileEnabled(false);
    closeDebugLogFile();
    applyDebugLevel(4);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    QVERIFY(log.contains("login=ok1abc&password=***MASKED***&KEY=***MASKED***&p=***MASKED***&id=***MASKED***"));
    QVERIFY(!log.contains("very-secret"));
    // The percent-encoded form of the value is checked too, so an encoded copy would also fail the
    // test.
    QVERIFY(!log.contains(QUrl::toPercentEncoding(secret)));
}

void TestTextForms::userFriendlyFreq_data()
{
    QTest::addColumn<double>("freqMHz");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("decimals");

    // Below 1 kHz the value stays in Hz with 0 decimals. From each lower boundary (1 kHz, 1 MHz, 1
    // GHz) the larger unit is used with 3 decimals.
    QTest::newRow("500 Hz") << 0.0005 << 500.0 << "Hz" << 0;
    QTest::newRow("1 kHz edge") << 0.001 << 1.0 << "kHz" << 3;
    QTest::newRow("999 kHz") << 0.999 << 999.0 << "kHz" << 3;
    QTest::newRow("1 MHz edge") << 1.0 << 1.0 << "MHz" << 3;
    QTest::newRow("999.999 MHz") << 999.999 << 999.999 << "MHz" << 3;
    QTest::newRow("1 GHz edge") << 1000.0 << 1.0 << "GHz" << 3;
    // The unit is chosen from the signed value: -0.0015 MHz stays at -1500 Hz, while +0.0015 MHz
    // becomes 1.5 kHz.
    QTest::newRow("negative RIT") << -0.0015 << -1500.0 << "Hz" << 0;
    QTest::newRow("positive RIT") << 0.0015 << 1.5 << "kHz" << 3;
}

void TestTextForms::userFriendlyFreq()
{
    QFETCH(double, freqMHz);
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(int, decimals);

    QString gotUnit;
    // Starts at 99 so that a call leaving decimals unset fails the comparison.
    unsigned char gotDecimals = 99;
    QVERIFY(qFuzzyCompare(Data::MHz2UserFriendlyFreq(freqMHz, gotUnit, gotDecimals), value));
    QCOMPARE(gotUnit, unit);
    QCOMPARE(int(gotDecimals), decimals);
}

QTEST_GUILESS_MAIN(TestTextForms)
#include "tst_textforms.moc"

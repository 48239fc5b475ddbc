/*
 * Runs Callsign through data-driven Qt tests. Each row of parts_data gives a raw input and the
 * expected host prefix, base, base prefix, number, suffix and WPX prefix. parts builds one
 * Callsign per row and compares every getter against those columns. A second table checks that the
 * shared pattern from callsignRegEx ignores case and matches raw text as typed. The column names
 * given to addColumn must match the strings passed to QTEST, because QTEST looks up the expected
 * value by that name.
 */
#include <QRegularExpression>
#include <QTest>

#include "data/callsign.h"

class TestCallsign : public QObject
{
    Q_OBJECT
private slots:
    void parts_data();
    void parts();
    void validatorTakesRawInput_data();
    void validatorTakesRawInput();
};

void TestCallsign::parts_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("basePrefix");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("wpx");

    // The lambda keeps each row on one line. It converts every C string with fromLatin1 and
    // streams the values in the same order as the addColumn calls, which QTest needs for the
    // column types to line up.
    auto row = [](const char *name, const char *input, bool valid, const char *host, const char *base,
                  const char *prefix, const char *number, const char *suffix, const char *wpx) {
        QTest::newRow(name) << QString::fromLatin1(input) << valid << QString::fromLatin1(host)
                            << QString::fromLatin1(base) << QString::fromLatin1(prefix)
                            << QString::fromLatin1(number) << QString::fromLatin1(suffix)
                            << QString::fromLatin1(wpx);
    };

    // Not a callsign: every part and the WPX prefix stay empty.
    row("empty", "", false, "", "", "", "", "", "");
    row("digit-letter prefix needs a digit", "3DA0RU", false, "", "", "", "", "", "");
    row("three letters before the digit", "XOK1ABC", false, "", "", "", "", "", "");
    row("slash only", "/", false, "", "", "", "", "", "");

    // Prefix alternatives, tried in order: letter-digit, one or two letters, digit-letter.
    row("one-letter prefix", "K1ABC", true, "", "K1ABC", "K", "1", "", "K1");
    row("letter-digit prefix", "E71A", true, "", "E71A", "E7", "1", "", "E71");
    // Taking E7 as a letter-digit prefix would leave no digit for the number. The parse therefore
    // falls back to the single letter E, with 7 as the number, and the WPX is E7.
    row("letter-digit falls back to letter", "E7A", true, "", "E7A", "E", "7", "", "E7");
    row("digit-letter prefix", "9A1AA", true, "", "9A1AA", "9A", "1", "", "9A1");
    row("digit-letter prefix with zero", "2E0ABC", true, "", "2E0ABC", "2E", "0", "", "2E0");
    row("two-digit number", "OK12ABC", true, "", "OK12ABC", "OK", "12", "", "OK12");

    // Case and trailing text.
    row("lower case", "ok1abc/p", true, "", "OK1ABC", "OK", "1", "P", "OK1");
    // Text after the base that is not a slash suffix is dropped; it does not make the input
    // invalid.
    row("trailing text ignored", "OK1ABC-7", true, "", "OK1ABC", "OK", "1", "", "OK1");
    row("trailing slash alone", "OK1ABC/", true, "", "OK1ABC", "OK", "1", "", "OK1");
    // Only the text after the first slash that follows the base becomes the suffix, so /QRP is not
    // kept here.
    row("only the first suffix", "OK1ABC/P/QRP", true, "", "OK1ABC", "OK", "1", "P", "OK1");

    // Host prefix.
    row("host prefix ending in a letter", "DL/OK1ABC", true, "DL", "OK1ABC", "OK", "1", "", "DL0");
    row("host prefix and suffix", "DL/OK1ABC/P", true, "DL", "OK1ABC", "OK", "1", "P", "DL0");
    row("host prefix ending in a digit", "VE3/W1AW", true, "VE3", "W1AW", "W", "1", "", "VE3");
    row("host prefix wins over suffix", "KH6/W1AW/P", true, "KH6", "W1AW", "W", "1", "P", "KH6");
    // When both sides of the slash look like callsigns, these rows treat the first as the host and
    // the second as the base, whichever is longer. The WPX is then the host plus 0, as in W1ABC0.
    row("callsign after the slash", "W1ABC/VP2E", true, "W1ABC", "VP2E", "VP", "2", "", "W1ABC0");
    row("callsign before the slash", "VP2E/W1ABC", true, "VP2E", "W1ABC", "W", "1", "", "VP2E0");

    // Suffix rules.
    row("digit suffix", "W1AW/4", true, "", "W1AW", "W", "1", "4", "W4");
    row("zero suffix", "W1AW/0", true, "", "W1AW", "W", "1", "0", "W0");
    // Operating suffixes such as P, AM, MM, QRP and LGT are kept as the suffix and leave the WPX
    // as prefix plus number.
    row("portable", "W1AW/P", true, "", "W1AW", "W", "1", "P", "W1");
    row("aeronautical mobile", "W1AW/AM", true, "", "W1AW", "W", "1", "AM", "W1");
    row("maritime mobile", "W1AW/MM", true, "", "W1AW", "W", "1", "MM", "W1");
    row("QRP", "W1AW/QRP", true, "", "W1AW", "W", "1", "QRP", "W1");
    row("lighthouse", "W1AW/LGT", true, "", "W1AW", "W", "1", "LGT", "W1");
    // A two-digit suffix is kept as the suffix but leaves the WPX as W1.
    row("number suffix", "W1AW/12", true, "", "W1AW", "W", "1", "12", "W1");
    // An eleven-digit suffix, too large for a 32-bit integer, is expected to become the WPX
    // exactly as written.
    row("number beyond 32 bits", "W1AW/12345678901", true, "", "W1AW", "W", "1", "12345678901",
        "12345678901");
    // A location suffix ending in a digit becomes the WPX unchanged. A location of letters only,
    // such as VE below, gets 0 appended.
    row("location ending in a digit", "W1AW/KH6", true, "", "W1AW", "W", "1", "KH6", "KH6");
    row("location of letters", "W1AW/VE", true, "", "W1AW", "W", "1", "VE", "VE0");
}

void TestCallsign::parts()
{
    QFETCH(QString, input);

    // Every getter is compared even for invalid rows, so an invalid input must also leave each
    // part empty.
    const Callsign callsign(input);
    QTEST(callsign.isValid(), "valid");
    QTEST(callsign.getHostPrefix(), "host");
    QTEST(callsign.getBase(), "base");
    QTEST(callsign.getBasePrefix(), "basePrefix");
    QTEST(callsign.getBasePrefixNumber(), "number");
    QTEST(callsign.getSuffix(), "suffix");
    QTEST(callsign.getWPXPrefix(), "wpx");
}

void TestCallsign::validatorTakesRawInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("matches");

    QTest::newRow("lower case") << QStringLiteral("ok1abc") << true;
    QTest::newRow("mixed case with suffix") << QStringLiteral("Ok1Abc/p") << true;
    QTest::newRow("no number") << QStringLiteral("OKABC") << false;
}

void TestCallsign::validatorTakesRawInput()
{
    QFETCH(QString, input);

    const QRegularExpression regEx = Callsign::callsignRegEx();
    // Callers match user text directly, so the pattern itself must carry CaseInsensitiveOption
    // rather than depend on upper-cased input.
    QVERIFY(regEx.patternOptions() & QRegularExpression::CaseInsensitiveOption);
    QTEST(regEx.match(input).hasMatch(), "matches");
}

QTEST_GUILESS_MAIN(TestCallsign)
#include "tst_callsign.moc"

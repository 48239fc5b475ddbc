/*
 * Runs the ADI import of AdiFormat against a test database and checks what each run stores, which
 * log lines it writes and what its counters and notices say. Each test builds ADI text in memory
 * and passes it to the import helper. The helper sets up an AdiFormat from a semicolon-separated
 * option string, connects its progress and finished signals, runs the import and collects the log
 * lines, counters and notices into an ImportResult. The duplicate question goes to a free function
 * that takes its answers from the shared list `answers` and counts the calls in `asked`. init
 * empties that list, the counter and the contacts table before every test and every data row, so
 * each row starts from an empty log. Some tests add triggers or tables, change the journal mode or
 * empty the country list for one import, and undo the change before they check anything.
 */
#include <QBuffer>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>

#include <memory>

#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "data/data.h"
#include "logformat/adiformat.h"
#include "logformathelpers.h"

// The import run against a real database with the real country file: completion, the tests a
// record must pass, the duplicate window and question, the import log and its counters, and
// that a run keeps all or nothing.
class TestImportRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void logLines_data();
    void logLines();
    void completion_data();
    void completion();
    void zonesWithAndWithoutDxcc_data();
    void zonesWithAndWithoutDxcc();
    void duplicateWindow_data();
    void duplicateWindow();
    void duplicateWindowWithinTheFile_data();
    void duplicateWindowWithinTheFile();
    void duplicateWindowAtEveryStartMinute();
    void contactWithoutBandIsFoundAgain_data();
    void contactWithoutBandIsFoundAgain();
    void duplicateQuestion_data();
    void duplicateQuestion();
    void singleRecordFailureKeepsTheOthers_data();
    void singleRecordFailureKeepsTheOthers();
    void duplicatesWithinTheFile_data();
    void duplicatesWithinTheFile();
    void unpreparedInsertKeepsNothing();
    void failedCommitKeepsNothing();
    void emptyInput();
    void logWithoutWriteAheadJournal();
    void positionEvery1000Records_data();
    void positionEvery1000Records();
    void textNotTakenAsWrittenIsSaid_data();
    void textNotTakenAsWrittenIsSaid();
    void valuesThatCannotBeTheirFieldRejectTheRecord_data();
    void valuesThatCannotBeTheirFieldRejectTheRecord();
    void valuesAtAndAroundTheirLimits_data();
    void valuesAtAndAroundTheirLimits();
    void linesOfAKindAreCapped_data();
    void linesOfAKindAreCapped();
    void emptyCountryListIsSaidOnce();
    void summaryAgreesWithTheStoredRows_data();
    void summaryAgreesWithTheStoredRows();

private:
    // Created in initTestCase and released in cleanupTestCase. Every QSqlQuery in the tests is
    // built without a connection name, so it runs on the default connection.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// The answers the duplicate question gives, in order, and how often it was asked.
QList<LogFormat::duplicateQSOBehaviour> answers;
// init resets this counter. A test that runs several asking imports in one function has to reset
// it between them, as duplicateWindowWithinTheFile does.
int asked = 0;

// The "ask" option hands this function to the format. Both records are ignored, so the answer
// depends only on the order in which the questions come.
LogFormat::duplicateQSOBehaviour answer(QSqlRecord *imported, QSqlRecord *inLog)
{
    Q_UNUSED(imported);
    Q_UNUSED(inLog);
    ++asked;
    // Answers are used up front first. When the list is empty the answer is ASK_NEXT, and the
    // duplicateQuestion rows show that the record is then imported and the next duplicate is asked
    // about again.
    return answers.isEmpty() ? LogFormat::ASK_NEXT : answers.takeFirst();
}

// Holds everything one run reports. `lines` and `notices` are read only after runImport has
// returned.
struct ImportResult
{
    // runImport's return value, which is the number of contacts stored.
    unsigned long imported = 0;
    // Written by runImport through a pointer. It counts warnings, not records: one record can add
    // two warnings.
    unsigned long warnings = 0;
    unsigned long errors = 0;
    QStringList lines;
    // importNotices(): the summary that the run prints at the top of its log.
    QStringList notices;
    // The number of importPosition signals, counted by a connected lambda.
    int positions = 0;
    // One entry for each finished signal. A list, so a test can tell "never emitted" (empty) apart
    // from "emitted with 0".
    QList<int> finished;
};

// Options: "fill" (fill missing DXCC), "profile" (OK1XYZ, JO70, DXCC 503, ...), "range=from..to",
// "ask" (the duplicate question with the answers set).
ImportResult import(const QByteArray &adi, const QString &options = QStringLiteral("fill"))
{
    // A copy, because QBuffer needs a non-const QByteArray to work on.
    QByteArray data = adi;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    // Used only with the "profile" option. Its names carry accents so that completion can check
    // the plain and the _intl columns separately.
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JO70");
    profile.operator_name = QStringLiteral("Jiří");
    profile.qth_name = QStringLiteral("Plzeň");
    profile.dxcc = 503;
    profile.cqz = 15;
    profile.country = QStringLiteral("Czech Republic");
    bool withProfile = false;
    // An empty option string sets nothing, so DXCC filling is off; unknown options are skipped.
    for (const QString &option : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // For "range=2024-01-06..2024-01-31", mid(6, 10) is "2024-01-06", and mid(18, 10) skips
        // the ".." at positions 16 and 17 to give "2024-01-31". Both dates must therefore be
        // written as exactly ten ISO characters.
        if (option == QLatin1String("fill"))
            format.setFillMissingDxcc(true);
        else if (option == QLatin1String("profile"))
            withProfile = true;
        else if (option == QLatin1String("ask"))
            format.setDuplicateQSOCallback(&answer);
        else if (option.startsWith(QLatin1String("range=")))
            format.setFilterDateRange(QDate::fromString(option.mid(6, 10), Qt::ISODate),
                                      QDate::fromString(option.mid(18, 10), Qt::ISODate));
    }

    ImportResult result;
    // The format is the context object, so both connections end when it is destroyed at the end of
    // this function. The lambdas write into result while runImport is running.
    QObject::connect(&format, &LogFormat::importPosition, &format, [&result] { ++result.positions; });
    QObject::connect(&format, &LogFormat::finished, &format, [&result](int count) { result.finished << count; });
    QString log;
    QTextStream logStream(&log);
    // The profile goes in as nullptr unless "profile" was given. The counters are filled through
    // the pointers.
    result.imported = format.runImport(logStream, withProfile ? &profile : nullptr, &result.warnings, &result.errors);
    // SkipEmptyParts drops the empty piece after the last newline, so the list holds exactly the
    // lines that were written.
    result.lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.notices = format.importNotices();
    return result;
}

// Returns -1 when the query gives no row, and -1 never equals an expected count.
int contactCount()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    return query.next() ? query.value(0).toInt() : -1;
}

// column=value of the one stored contact with that callsign; "<null>" for NULL.
QStringList storedColumns(const QString &callsign, const QStringList &columns)
{
    // If several rows match, the first row returned is the one used.
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM contacts WHERE callsign = ?"));
    query.addBindValue(callsign);
    // A one-element list that names the missing contact, so that QCOMPARE shows why it failed.
    if (!query.exec() || !query.next())
        return {QStringLiteral("no contact ") + callsign};
    QStringList values;
    for (const QString &column : columns) {
        const QVariant value = query.value(column);
        // NULL shows as "<null>" so that it is never confused with an empty string.
        values << column + QLatin1Char('=') + (value.isNull() ? QStringLiteral("<null>") : value.toString());
    }
    return values;
}

// The base record has no station callsign and no <EOR>. Tests append `station` and "<EOR>", and
// make variants by replacing "DL1AB", "20240105" or "1200". "1200" appears only in TIME_ON.
const QByteArray dl1ab("<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1200<BAND:3>20m<MODE:2>CW");
const QByteArray station("<STATION_CALLSIGN:6>OK1XYZ");

// The i-th of many five-letter callsigns with the given prefix ("DL" gives DL1AA, DL2AA ...).
QByteArray numberedCall(const char *prefix, int i)
{
    QByteArray call(prefix);
    call += char('0' + i % 10);
    call += char('A' + (i / 10) % 26);
    call += char('A' + (i / 260) % 26);
    return call;
}

} // namespace

// Prepares shared state that rows rely on. A named summit and an unnamed one serve the altitude
// row of completion. The two lookups confirm that the country file resolves DL1AB to 230 and Q1ABC
// to nothing, as the logLines rows for the own entity assume.
void TestImportRun::initTestCase()
{
    m_db = importTestDatabase();
    QVERIFY(m_db);
    QSqlQuery query;
    // OK/KA-001 has an empty name on purpose: completion expects no altitude for it.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO sota_summits (summit_code, summit_name, altm) VALUES "
                                      "('OK/PL-001', 'Klinovec', 1244), ('OK/KA-001', '', 900)")));
    QCOMPARE(Data::instance()->lookupDxcc(QStringLiteral("DL1AB")).dxcc, 230);
    QCOMPARE(Data::instance()->lookupDxcc(QStringLiteral("Q1ABC")).dxcc, 0);
}

void TestImportRun::cleanupTestCase()
{
    m_db.reset();
}

// QTest calls this before every test function and before every data row, so no row sees contacts,
// answers or questions left by another.
void TestImportRun::init()
{
    QVERIFY(clearContacts());
    answers.clear();
    asked = 0;
}

// Each row gives the input, the options, the exact log lines and the three counters. logLines also
// checks the finished signal and the stored row count against the same `imported`.
void TestImportRun::logLines_data()
{
    QTest::addColumn<QByteArray>("adi");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("imported");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("errors");

    // The "fill" option supplies the missing DXCC from the callsign, so the record passes with no
    // warning.
    QTest::newRow("imported, its country from the callsign")
        << dl1ab + station + "<EOR>" << "fill" << QStringList{"[QSO#1]: Imported (2024-01-05; DL1AB; CW)"} << 1 << 0
        << 0;
    // The summary in parentheses keeps its mode slot empty when the mode is missing, as in
    // "(2024-01-05; DL1AB; )".
    QTest::newRow("no mode: minimal fields")
        << QByteArray("<CALL:5>DL1AB<QSO_DATE:8>20240105<BAND:3>20m") + station + "<EOR>" << "fill"
        << QStringList{"[QSO#1]: Error - A minimal set of fields not present (mode) (2024-01-05; DL1AB; )"}
        << 0 << 0 << 1;
    // ADIF asks for a band or a frequency: a frequency in no band is kept, without a band.
    for (const QByteArray &freq : {QByteArray("0.1"), QByteArray("14025"), QByteArray("0"), QByteArray("0.0001"),
                                   QByteArray("1000000000"), QByteArray(" 7.5 ")}) {
        // The FREQ length comes from freq.size(), so " 7.5 " is written as a 5-byte value. The
        // expected warning shows the trimmed "7.5". Zero and 1000000000 are read as numbers in no
        // band, not as missing.
        QTest::addRow("no band, frequency %s in no band: kept with a warning", freq.constData())
            << QByteArray("<CALL:5>DL1AB<QSO_DATE:8>20240105<FREQ:") + QByteArray::number(freq.size()) + ">" + freq
                   + "<MODE:2>CW" + station + "<EOR>"
            << "fill"
            << QStringList{QStringLiteral("[QSO#1]: Warning - The frequency %1 MHz lies in no band; the contact is "
                                          "kept without a band (2024-01-05; DL1AB; CW)")
                               .arg(QString::fromLatin1(freq.trimmed())),
                           "[QSO#1]: Imported (2024-01-05; DL1AB; CW)"}
            << 1 << 1 << 0;
    }
    // These values give no usable frequency: a minus sign, a decimal comma, text, nan and inf. The
    // record then counts as having no band and is rejected.
    for (const QByteArray &freq : {QByteArray("-14.025"), QByteArray("14,025"), QByteArray("abc"), QByteArray("nan"),
                                   QByteArray("inf")}) {
        QTest::addRow("no band, frequency %s: minimal fields", freq.constData())
            << QByteArray("<CALL:5>DL1AB<QSO_DATE:8>20240105<FREQ:") + QByteArray::number(freq.size()) + ">" + freq
                   + "<MODE:2>CW" + station + "<EOR>"
            << "fill"
            << QStringList{"[QSO#1]: Error - A minimal set of fields not present (band) (2024-01-05; DL1AB; CW)"}
            << 0 << 0 << 1;
    }
    // A frequency in no band satisfies the band requirement, so only the mode is named.
    QTest::newRow("frequency in no band, no mode: only the mode missing")
        << QByteArray("<CALL:5>DL1AB<QSO_DATE:8>20240105<FREQ:5>14025") + station + "<EOR>" << "fill"
        << QStringList{"[QSO#1]: Error - A minimal set of fields not present (mode) (2024-01-05; DL1AB; )"}
        << 0 << 0 << 1;
    QTest::newRow("frequency in no band, no call: only the call missing")
        << QByteArray("<QSO_DATE:8>20240105<FREQ:5>14025<MODE:2>CW") + station + "<EOR>" << "fill"
        << QStringList{"[QSO#1]: Error - A minimal set of fields not present (call) (2024-01-05; ; CW)"}
        << 0 << 0 << 1;
    // All missing fields are named in one line, in the order band, mode. Row 294 shows start_time
    // placed before them.
    QTest::newRow("no band and no mode: both named")
        << QByteArray("<CALL:5>DL1AB<QSO_DATE:8>20240105") + station + "<EOR>" << "fill"
        << QStringList{"[QSO#1]: Error - A minimal set of fields not present (band, mode) (2024-01-05; DL1AB; )"}
        << 0 << 0 << 1;
    // The empty option string turns DXCC filling off. Even DL1AB, which resolves, is then an error
    // rather than a warning.
    QTest::newRow("no DXCC and no filling: rejected although the callsign resolves")
        << dl1ab + station + "<EOR>" << ""
        << QStringList{"[QSO#1]: Error - DXCC Info is missing (2024-01-05; DL1AB; CW)"} << 0 << 0 << 1;
    // A DXCC number that is given but unknown gives only a warning. Compare the row above, where
    // no number at all gives an error.
    QTest::newRow("DXCC in neither list: warned, imported")
        << dl1ab + "<DXCC:3>999<COUNTRY:4>Nowh" + station + "<EOR>" << ""
        << QStringList{"[QSO#1]: Warning - DXCC Info is missing (2024-01-05; DL1AB; CW)",
                       "[QSO#1]: Imported (2024-01-05; DL1AB; CW)"}
        << 1 << 1 << 0;
    QTest::newRow("no station callsign and no profile")
        << dl1ab + "<EOR>" << "fill"
        << QStringList{"[QSO#1]: Error - no Station Callsign present (2024-01-05; DL1AB; CW)"} << 0 << 0 << 1;
    // Q1ABC resolves to DXCC 0, as initTestCase checks, so the own-entity step warns and the
    // record is still stored.
    QTest::newRow("own entity unknown: warned, imported")
        << dl1ab + "<STATION_CALLSIGN:5>Q1ABC<EOR>" << "fill"
        << QStringList{"[QSO#1]: Warning - Cannot find My DXCC Entity Info (2024-01-05; DL1AB; CW)",
                       "[QSO#1]: Imported (2024-01-05; DL1AB; CW)"}
        << 1 << 1 << 0;
    // Both DXCC steps warn for one record, so warnings becomes 2 while imported is 1.
    QTest::newRow("both DXCC steps warn: two warnings for one record")
        << dl1ab + "<DXCC:3>999<STATION_CALLSIGN:5>Q1ABC<EOR>" << ""
        << QStringList{"[QSO#1]: Warning - DXCC Info is missing (2024-01-05; DL1AB; CW)",
                       "[QSO#1]: Warning - Cannot find My DXCC Entity Info (2024-01-05; DL1AB; CW)",
                       "[QSO#1]: Imported (2024-01-05; DL1AB; CW)"}
        << 1 << 2 << 0;
    // The station callsign is the profile's, but MY_DXCC 291 differs from the profile's 503. The
    // run then reports no station callsign instead of using the profile.
    QTest::newRow("own DXCC other than the profile's under the profile's callsign")
        << dl1ab + "<MY_DXCC:3>291" + station + "<EOR>" << "fill;profile"
        << QStringList{"[QSO#1]: Error - no Station Callsign present (2024-01-05; DL1AB; CW)"} << 0 << 0 << 1;
    QTest::newRow("own DXCC of the profile: filled from it")
        << dl1ab + "<MY_DXCC:3>503" + station + "<EOR>" << "fill;profile"
        << QStringList{"[QSO#1]: Imported (2024-01-05; DL1AB; CW)"} << 1 << 0 << 0;
    // A record outside the range is a warning, not an error, and is not stored. So imported is 0
    // and warnings is 1.
    QTest::newRow("outside the date range")
        << dl1ab + station + "<EOR>" << "fill;range=2024-01-06..2024-01-31"
        << QStringList{"[QSO#1]: Warning - Outside the selected Date Range (2024-01-05; DL1AB; CW)"} << 0 << 1 << 0;
    // The second record is the first with its date set to 20240131 and its time to 2359. Both ends
    // of the range are inclusive up to the last minute of the last day.
    QTest::newRow("date range includes both days")
        << dl1ab + station + "<EOR>" + QByteArray(dl1ab).replace("20240105", "20240131").replace("1200", "2359")
               + station + "<EOR>"
        << "fill;range=2024-01-05..2024-01-31"
        << QStringList{"[QSO#1]: Imported (2024-01-05; DL1AB; CW)", "[QSO#2]: Imported (2024-01-31; DL1AB; CW)"}
        << 2 << 0 << 0;
    // The stray text yields a warning before the Imported line of its own record. The unfinished
    // "<CALL:4>DL2B" becomes record 2, with a warning line that has no summary in parentheses and
    // counts as the second warning.
    QTest::newRow("reader problems first, counted, numbered with their record")
        << QByteArray("<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1200 stray <BAND:3>20m<MODE:2>CW") + station
               + "<EOR><CALL:4>DL2B"
        << "fill"
        << QStringList{"[QSO#1]: Warning - Text outside any field was skipped: \"stray\" (2024-01-05; DL1AB; CW)",
                       "[QSO#1]: Imported (2024-01-05; DL1AB; CW)",
                       "[QSO#2]: Warning - The input ends inside a record: 1 field(s) without <EOR> were not read"}
        << 1 << 2 << 0;
    // A rejected record still takes its number, so DL1AB is #2. Its summary leaves the missing
    // date empty: "(; DL2B; )".
    QTest::newRow("records numbered as read, rejected ones too")
        << QByteArray("<CALL:4>DL2B<EOR>") + dl1ab + station + "<EOR>" << "fill"
        << QStringList{"[QSO#1]: Error - A minimal set of fields not present (start_time, band, mode) (; DL2B; )",
                       "[QSO#2]: Imported (2024-01-05; DL1AB; CW)"}
        << 1 << 0 << 1;
}

// init has emptied the log, so contactCount must equal the imported count exactly. The finished
// signal must have fired exactly once, with that same count.
void TestImportRun::logLines()
{
    QFETCH(QByteArray, adi);
    QFETCH(QString, options);
    QFETCH(QStringList, lines);
    QFETCH(int, imported);
    QFETCH(int, warnings);
    QFETCH(int, errors);

    const ImportResult result = import(adi, options);
    QCOMPARE(result.lines, lines);
    QCOMPARE(int(result.imported), imported);
    QCOMPARE(int(result.warnings), warnings);
    QCOMPARE(int(result.errors), errors);
    QCOMPARE(result.finished, QList<int>{imported});
    QCOMPARE(contactCount(), imported);
}

// Each row lists "column=value" pairs that DL1AB's stored row must show after one import.
void TestImportRun::completion_data()
{
    QTest::addColumn<QByteArray>("adi");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("columns");

    // The band is derived from 14.074 and stored next to the frequency as given.
    QTest::newRow("band from the frequency")
        << QByteArray("<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1200<FREQ:6>14.074<MODE:2>CW") + station + "<EOR>"
        << "fill" << QStringList{"band=20m", "freq=14.074"};
    // 14025 lies in no band, so band stays NULL while freq keeps the value as written.
    QTest::newRow("frequency in no band: kept without a band")
        << QByteArray("<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1200<FREQ:5>14025<MODE:2>CW") + station + "<EOR>"
        << "fill" << QStringList{"band=<null>", "freq=14025"};
    // The record's own CQZ of 99 is kept, while the ITU zone, continent and prefix come from the
    // callsign's entity.
    QTest::newRow("entity from the callsign; zones only where empty")
        << dl1ab + station + "<CQZ:2>99<EOR>" << "fill"
        << QStringList{"dxcc=230", "country=Fed. Rep. of Germany", "country_intl=Fed. Rep. of Germany", "cont=EU",
                       "cqz=99", "ituz=28", "pfx=DL1"};
    // No "fill" option here. The given number 503 replaces the COUNTRY text "Germany" with its own
    // name and fills the empty CQ zone with 15, while the given CONT "AF" stands.
    QTest::newRow("entity by number replaces the country text")
        << dl1ab + "<DXCC:3>503<COUNTRY:7>Germany<CONT:2>AF" + station + "<EOR>" << ""
        << QStringList{"dxcc=503", "country=Czech Republic", "cont=AF", "cqz=15"};
    // Without a profile the own entity comes from the station callsign W1ABC. MY_CQ_ZONE 4 from
    // the record stands, and no grid is invented.
    QTest::newRow("own entity from the station callsign without a profile")
        << dl1ab + "<STATION_CALLSIGN:5>W1ABC<MY_CQ_ZONE:1>4<EOR>" << "fill"
        << QStringList{"my_dxcc=291", "my_country=United States", "my_cq_zone=4", "my_itu_zone=8",
                       "my_gridsquare=<null>"};
    // The record's MY_GRIDSQUARE JN69 beats the profile's JO70. The plain name and city drop their
    // accents while the _intl columns keep them. my_itu_zone shows 0, because the profile here
    // sets no ITU zone.
    QTest::newRow("own station from the profile: empty columns, numbers as text, accents removed")
        << dl1ab + "<MY_GRIDSQUARE:4>JN69<EOR>" << "fill;profile"
        << QStringList{"station_callsign=OK1XYZ", "my_dxcc=503", "my_gridsquare=JN69", "my_name=Jiri",
                       "my_name_intl=Jiří", "my_city=Plzen", "my_city_intl=Plzeň", "my_cq_zone=15",
                       "my_itu_zone=0", "my_country=Czech Republic", "my_iota=<null>", "operator=<null>"};
    // The record's station callsign is not the profile's, so nothing is taken from the profile: no
    // grid and no name.
    QTest::newRow("other station callsign than the profile's: own entity looked up")
        << dl1ab + "<STATION_CALLSIGN:5>DL9XX<EOR>" << "fill;profile"
        << QStringList{"my_dxcc=230", "my_gridsquare=<null>", "my_name=<null>"};
    QTest::newRow("prefix kept when given")
        << dl1ab + "<PFX:3>DA1" + station + "<EOR>" << "fill" << QStringList{"pfx=DA1"};
    // Computed from the two locators when DISTANCE is absent. The expected value has one decimal,
    // matching the rounding in completion.
    QTest::newRow("distance from both locators, kept when given")
        << dl1ab + "<GRIDSQUARE:4>JO62<MY_GRIDSQUARE:4>JN79" + station + "<EOR>" << "fill"
        << QStringList{"distance=361.7"};
    // "ok/pl-001" in lower case still finds OK/PL-001. OK/KA-001 has an empty name, so my_altitude
    // stays NULL.
    QTest::newRow("altitude from the summit list, only for a summit with a name")
        << dl1ab + "<SOTA_REF:9>ok/pl-001<MY_SOTA_REF:9>OK/KA-001" + station + "<EOR>" << "fill"
        << QStringList{"altitude=1244", "my_altitude=<null>"};
}

// Only the columns named by the row are read back, in the row's order, so a row checks exactly
// what it lists.
void TestImportRun::completion()
{
    QFETCH(QByteArray, adi);
    QFETCH(QString, options);
    QFETCH(QStringList, columns);

    const ImportResult result = import(adi, options);
    QCOMPARE(int(result.imported), 1);
    QStringList names;
    for (const QString &column : columns)
        names << column.section(QLatin1Char('='), 0, 0);
    QStringList stored = storedColumns(QStringLiteral("DL1AB"), names);
    // Distances as the operator reads them: to a tenth of a kilometre.
    for (QString &value : stored) {
        // mid(9) skips "distance=", and the stored double is rewritten with one decimal before the
        // comparison.
        if (value.startsWith(QLatin1String("distance=")))
            value = QStringLiteral("distance=") + QString::number(value.mid(9).toDouble(), 'f', 1);
    }
    QCOMPARE(stored, columns);
}

// Each row gives a callsign, the DXCC its entity has and optional zone fields from the record. It
// also gives the zones expected in both runs of zonesWithAndWithoutDxcc.
void TestImportRun::zonesWithAndWithoutDxcc_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QByteArray>("dxcc");
    QTest::addColumn<QByteArray>("ownFields");
    QTest::addColumn<QStringList>("zones");

    // The prefixes' zones of the country file, none of them the entity's own.
    QTest::newRow("W6 in the USA") << QByteArray("W6ABC") << QByteArray("291") << QByteArray()
                                   << QStringList{"cqz=3", "ituz=6"};
    QTest::newRow("VE8 in Canada") << QByteArray("VE8ABC") << QByteArray("1") << QByteArray()
                                   << QStringList{"cqz=1", "ituz=3"};
    QTest::newRow("BY9G in China") << QByteArray("BY9GAA") << QByteArray("318") << QByteArray()
                                   << QStringList{"cqz=23", "ituz=43"};
    QTest::newRow("UA9H in Asiatic Russia") << QByteArray("UA9HAA") << QByteArray("15") << QByteArray()
                                            << QStringList{"cqz=18", "ituz=31"};
    // With both zones in the record, nothing from the prefix replaces them.
    QTest::newRow("the record's own zones stand")
        << QByteArray("W6ABC") << QByteArray("291") << QByteArray("<CQZ:1>4<ITUZ:1>7")
        << QStringList{"cqz=4", "ituz=7"};
    // The zones are filled one by one: the given CQ zone stays, and only the missing ITU zone
    // comes from the prefix.
    QTest::newRow("the record's CQ zone stands, the ITU zone from the prefix")
        << QByteArray("W6ABC") << QByteArray("291") << QByteArray("<CQZ:1>4") << QStringList{"cqz=4", "ituz=6"};
}

// The same station gets the same zones whether or not its record carries a DXCC number.
void TestImportRun::zonesWithAndWithoutDxcc()
{
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, dxcc);
    QFETCH(QByteArray, ownFields);
    QFETCH(QStringList, zones);

    // The DXCC field is left for the loop to add, so both runs share every other byte of the
    // record.
    const QByteArray record = "<CALL:" + QByteArray::number(call.size()) + ">" + call
                              + "<QSO_DATE:8>20240105<TIME_ON:4>1200<BAND:3>20m<MODE:2>CW" + ownFields + station;
    // The same record is imported into an emptied log twice, first with <DXCC:n> and then without
    // it.
    for (const bool withDxcc : {true, false}) {
        QVERIFY(clearContacts());
        const QByteArray adi = record + (withDxcc ? "<DXCC:" + QByteArray::number(dxcc.size()) + ">" + dxcc : "")
                               + "<EOR>";
        const ImportResult result = import(adi, QStringLiteral("fill"));
        QCOMPARE(int(result.imported), 1);
        const QString what = withDxcc ? QStringLiteral("with DXCC") : QStringLiteral("without DXCC");
        // Without the number, the callsign must resolve to the same DXCC the row gives, so the two
        // runs compare the same entity.
        QCOMPARE(storedColumns(QString::fromLatin1(call), {QStringLiteral("dxcc")}),
                 QStringList{QStringLiteral("dxcc=") + QString::fromLatin1(dxcc)});
        const QStringList stored = storedColumns(QString::fromLatin1(call), {QStringLiteral("cqz"), QStringLiteral("ituz")});
        // The message names the run ("with DXCC" or "without DXCC") and the zones actually stored.
        QVERIFY2(stored == zones, qPrintable(what + QStringLiteral(": ") + stored.join(QLatin1Char(' '))));
    }
}

// Each row is imported after a stored DL1AB at 12:00 on 20m CW. `duplicate` says whether the
// question must be asked.
void TestImportRun::duplicateWindow_data()
{
    QTest::addColumn<QByteArray>("adi");
    QTest::addColumn<bool>("duplicate");

    // The callsign is written in lower case, yet the 29-minute rows must still count as duplicates
    // of the stored DL1AB.
    const QByteArray base("<CALL:5>dl1ab<QSO_DATE:8>20240105<BAND:3>20m<MODE:2>CW<STATION_CALLSIGN:6>OK1XYZ");
    // 12:29 is 29 minutes after 12:00 and is a duplicate. 12:30 is exactly 30 minutes after and is
    // not, so the window is open at 30 minutes.
    QTest::newRow("29 minutes later") << base + "<TIME_ON:4>1229<EOR>" << true;
    QTest::newRow("30 minutes later") << base + "<TIME_ON:4>1230<EOR>" << false;
    // The window reaches back as well: 11:31 is inside it and 11:30 is outside.
    QTest::newRow("29 minutes earlier") << base + "<TIME_ON:4>1131<EOR>" << true;
    QTest::newRow("30 minutes earlier") << base + "<TIME_ON:4>1130<EOR>" << false;
    QTest::newRow("band and mode in other case")
        << QByteArray("<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1200<BAND:3>20M<MODE:2>cw<STATION_CALLSIGN:6>"
                      "OK1XYZ<EOR>")
        << true;
    // replace turns base's 20m into 40m, so only the band differs from the stored contact.
    QTest::newRow("other band") << QByteArray(base).replace("20m", "40m") + "<TIME_ON:4>1200<EOR>" << false;
    // A satellite name on one side and none on the other makes the two contacts different.
    QTest::newRow("satellite name against none") << base + "<TIME_ON:4>1200<SAT_NAME:4>AO-7<EOR>" << false;
}

// The first import uses the default "fill" options without asking. The second asks and answers
// SKIP_ONE, so a duplicate ends up not stored, and its warning is the first line.
void TestImportRun::duplicateWindow()
{
    QFETCH(QByteArray, adi);
    QFETCH(bool, duplicate);

    QCOMPARE(int(import(dl1ab + station + "<EOR>").imported), 1);
    answers = {LogFormat::SKIP_ONE};
    const ImportResult result = import(adi, QStringLiteral("fill;ask"));
    QCOMPARE(asked, duplicate ? 1 : 0);
    QCOMPARE(int(result.imported), duplicate ? 0 : 1);
    if (duplicate)
        QVERIFY(result.lines.constFirst().startsWith(QStringLiteral("[QSO#1]: Warning - Duplicate (2024-01-05; DL1AB;")));
}

// Each row pairs a first and a second record and runs both in the log and in the same file.
void TestImportRun::contactWithoutBandIsFoundAgain_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("sameFile");
    QTest::addColumn<bool>("duplicate");

    // 14025 lies in no band, as the logLines rows show, so this contact is stored without a band.
    const QByteArray withoutBand =
        "<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1200<FREQ:5>14025<MODE:2>CW" + station + "<EOR>";
    // 7040 lies in no band as well. Two contacts without a band match each other even when their
    // frequencies differ.
    const QByteArray otherFrequency = QByteArray(withoutBand).replace("<FREQ:5>14025", "<FREQ:4>7040");
    const QByteArray withBand = dl1ab + station + "<EOR>";
    for (const bool sameFile : {false, true}) {
        const char *where = sameFile ? "in the same file" : "in the log";
        QTest::addRow("without a band, again %s", where) << withoutBand << withoutBand << sameFile << true;
        QTest::addRow("without a band, another frequency in none %s", where)
            << withoutBand << otherFrequency << sameFile << true;
        QTest::addRow("without a band, then with one %s", where) << withoutBand << withBand << sameFile << false;
        QTest::addRow("with a band, then without %s", where) << withBand << withoutBand << sameFile << false;
    }
}

// A contact kept without a band is found again when the same file is imported twice: it is
// a duplicate of one without a band, never of one with a band.
void TestImportRun::contactWithoutBandIsFoundAgain()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, sameFile);
    QFETCH(bool, duplicate);

    // Only in the log case is the first record stored by a run of its own.
    if (!sameFile)
        QCOMPARE(int(import(first).imported), 1);
    answers = {LogFormat::SKIP_ONE};
    const ImportResult result = import(sameFile ? first + second : second, QStringLiteral("fill;ask"));
    QCOMPARE(asked, duplicate ? 1 : 0);
    QCOMPARE(contactCount(), duplicate ? 1 : 2);
    QCOMPARE(result.lines.filter(QStringLiteral("Warning - Duplicate (2024-01-05; DL1AB; CW)")).size(),
             duplicate ? 1 : 0);
}

// The same rows as duplicateWindow; here the 12:00 contact comes from earlier in the same file.
void TestImportRun::duplicateWindowWithinTheFile_data()
{
    duplicateWindow_data();
}

// The same window when the first contact comes from the same file: waiting in the same batch,
// or inserted batches before (the search then looks beyond the contacts stored before the run).
void TestImportRun::duplicateWindowWithinTheFile()
{
    QFETCH(QByteArray, adi);
    QFETCH(bool, duplicate);

    // A contact stored before the run, with another callsign, so that the log is not empty.
    QCOMPARE(int(import(QByteArray(dl1ab).replace("DL1AB", "DL9ZZ") + station + "<EOR>").imported), 1);
    for (const int between : {0, 20}) {
        QByteArray file = dl1ab + station + "<EOR>";
        for (int i = 1; i <= between; ++i)
            file += QByteArray(dl1ab).replace("DL1AB", numberedCall("OK", i)) + station + "<EOR>";
        file += adi;
        answers = {LogFormat::SKIP_ONE};
        asked = 0;
        const ImportResult result = import(file, QStringLiteral("fill;ask"));
        QCOMPARE(asked, duplicate ? 1 : 0);
        // Stored rows: the between others, the first DL1AB, and the second only when it is no
        // duplicate. With between = 20 and a duplicate, that is 21.
        QCOMPARE(int(result.imported), between + (duplicate ? 1 : 2));
        if (duplicate)
            QVERIFY(result.lines.at(between + 1).startsWith(
                QStringLiteral("[QSO#%1]: Warning - Duplicate (2024-01-05; DL1AB;").arg(between + 2)));
        QSqlQuery query;
        // Only DL9ZZ is left for the next pass, so the log is not empty when that pass starts.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts WHERE callsign <> 'DL9ZZ'")));
    }
}

// The window is 30 minutes to the second, at every start minute of a day: a difference of
// exactly 30 minutes must never come out as a few microseconds less.
void TestImportRun::duplicateWindowAtEveryStartMinute()
{
    const auto record = [](const QByteArray &call, const QDateTime &start) {
        // TIME_ON carries seconds (HHmmss), so 29:59 can be written.
        return "<CALL:" + QByteArray::number(call.size()) + '>' + call + "<QSO_DATE:8>"
               + start.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "<TIME_ON:6>"
               + start.toString(QStringLiteral("HHmmss")).toLatin1() + "<BAND:3>20m<MODE:2>CW" + station
               + "<EOR>\n";
    };
    // One callsign a minute, each first logged at its minute; then contacts 29:59 and 30:00
    // later and earlier.
    const QDateTime day(QDate(2024, 1, 5), QTime(0, 0), Qt::UTC);
    QByteArray first;
    QByteArray second;
    // numberedCall gives 1440 distinct calls (DL0AA to DL9NF), far below its limit of 6760. Every
    // probe therefore meets only its own stored contact.
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const QByteArray call = numberedCall("DL", minute);
        const QDateTime start = day.addSecs(minute * 60);
        first += record(call, start);
        // ±1799 seconds is 29:59 and lies inside the window; ±1800 is exactly 30:00 and lies
        // outside. For minute 0, −1800 falls on the previous day, and record writes that date.
        for (const int seconds : {1799, 1800, -1799, -1800})
            second += record(call, start.addSecs(seconds));
    }
    // The first import must store all 1440 contacts, one per callsign.
    QCOMPARE(int(import(first).imported), 24 * 60);

    // Static, so that the callback below, which captures nothing, can still reach it.
    static QStringList questions;
    questions.clear();
    QByteArray data = second;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    format.setFillMissingDxcc(true);
    // Records "CALL seconds", where seconds is the stored start's distance to the imported start
    // (e.g. "DL0AA -1799"), then skips the record.
    format.setDuplicateQSOCallback([](QSqlRecord *imported, QSqlRecord *inLog) {
        const QDateTime importedStart = imported->value(QStringLiteral("start_time")).toDateTime();
        const QDateTime storedStart = inLog->value(QStringLiteral("start_time")).toDateTime();
        questions << imported->value(QStringLiteral("callsign")).toString() + QLatin1Char(' ')
                         + QString::number(storedStart.secsTo(importedStart));
        return LogFormat::SKIP_ONE;
    });
    QString log;
    QTextStream logStream(&log);
    // No profile and no counters are passed; this test reads only the return value and the log.
    const unsigned long imported = format.runImport(logStream, nullptr, nullptr, nullptr);

    QStringList outside;
    for (const QString &question : std::as_const(questions)) {
        // Any question whose time difference is not ±1799 came from a probe outside the window.
        if (qAbs(question.section(QLatin1Char(' '), 1).toInt()) != 1799)
            outside << question;
    }
    QVERIFY2(outside.isEmpty(), qPrintable(QString::number(outside.size()) + QStringLiteral(" asked outside the window, e.g. ")
                                           + outside.value(0)));
    // Two inside probes per callsign give 2 × 1440 = 2880 questions.
    QCOMPARE(questions.size(), 2 * 24 * 60);
    // The 2880 outside probes are stored, since the 2880 inside ones were skipped. On failure the
    // message shows the first 2000 characters of the log.
    QVERIFY2(int(imported) == 2 * 24 * 60, qPrintable(log.left(2000)));
}

// Four records at 12:01 to 12:04 follow a stored one at 12:00, all inside each other's window.
// Each given list is the run of answers.
void TestImportRun::duplicateQuestion_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QList<LogFormat::duplicateQSOBehaviour>>("given");
    QTest::addColumn<int>("timesAsked");
    QTest::addColumn<QString>("outcomes");  // per record: I imported, D skipped as duplicate

    using L = QList<LogFormat::duplicateQSOBehaviour>;
    // Without the callback there is no question, and every duplicate is imported.
    QTest::newRow("no question: every duplicate imported") << false << L() << 0 << "IIII";
    // ACCEPT_ONE imports, SKIP_ONE skips, and ASK_NEXT imports. All four records are asked about,
    // which gives "IDII".
    QTest::newRow("accept one, then asked again")
        << true << L{LogFormat::ACCEPT_ONE, LogFormat::SKIP_ONE, LogFormat::ASK_NEXT, LogFormat::ACCEPT_ONE} << 4
        << "IDII";
    // After ACCEPT_ALL the remaining three records are imported without a question.
    QTest::newRow("accept all: no further test") << true << L{LogFormat::ACCEPT_ALL} << 1 << "IIII";
    // SKIP_ONE skips the first. SKIP_ALL skips the second and every later one without a further
    // question, so the count stays at 2.
    QTest::newRow("skip all: no further question") << true << L{LogFormat::SKIP_ONE, LogFormat::SKIP_ALL} << 2
                                                   << "DDDD";
}

// A pre-stored 12:00 contact is what every record of the file duplicates.
void TestImportRun::duplicateQuestion()
{
    QFETCH(bool, ask);
    QFETCH(QList<LogFormat::duplicateQSOBehaviour>, given);
    QFETCH(int, timesAsked);
    QFETCH(QString, outcomes);

    QCOMPARE(int(import(dl1ab + station + "<EOR>").imported), 1);
    QByteArray adi;
    // replace("1200", time) changes only TIME_ON, so the four records differ only in their minute.
    for (const char *time : {"1201", "1202", "1203", "1204"})
        adi += QByteArray(dl1ab).replace("1200", time) + station + "<EOR>";
    answers = given;
    const ImportResult result = import(adi, ask ? QStringLiteral("fill;ask") : QStringLiteral("fill"));
    QCOMPARE(asked, timesAsked);
    QString actual;
    // One line per record: a skipped duplicate writes only its Duplicate warning, and any other
    // record writes its Imported line.
    for (const QString &line : result.lines)
        actual += line.contains(QLatin1String("Duplicate")) ? QLatin1Char('D') : QLatin1Char('I');
    QCOMPARE(actual, outcomes);
    // Each skipped duplicate adds exactly one warning, and nothing else warns.
    QCOMPARE(int(result.warnings), int(outcomes.count(QLatin1Char('D'))));
}

// failing = -1 stands for the first and the last record together.
void TestImportRun::singleRecordFailureKeepsTheOthers_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("failing");

    QTest::newRow("3 records, the 2nd refused") << 3 << 2;
    QTest::newRow("40 records, the 20th refused") << 40 << 20;
    QTest::newRow("40 records, the 1st and the 40th refused") << 40 << -1;
}

// A record the database refuses is reported in its place; the run goes on and keeps the
// others, however many are inserted together.
void TestImportRun::singleRecordFailureKeepsTheOthers()
{
    QFETCH(int, records);
    QFETCH(int, failing);

    QByteArray adi;
    // The records to refuse; for the -1 row these are 1 and records.
    QList<int> refused = failing > 0 ? QList<int>{failing} : QList<int>{1, records};
    for (int i = 1; i <= records; ++i) {
        adi += QByteArray(dl1ab).replace("DL1AB", numberedCall("DL", i)) + station;
        if (refused.contains(i))
            adi += "<ANT_PATH:1>X";
        adi += "<EOR>";
    }
    const ImportResult result = import(adi);
    QCOMPARE(int(result.imported), records - int(refused.size()));
    QCOMPARE(int(result.errors), int(refused.size()));
    // One line per record, refused or not, in file order.
    QCOMPARE(result.lines.size(), records);
    for (int i = 1; i <= records; ++i) {
        const QString line = result.lines.at(i - 1);
        const QString expected = refused.contains(i)
                                     ? QStringLiteral("[QSO#%1]: Error - Cannot insert to database - FOREIGN KEY "
                                                      "constraint failed (2024-01-05; %2; CW)")
                                     : QStringLiteral("[QSO#%1]: Imported (2024-01-05; %2; CW)");
        // The placeholder %1 takes the record number and %2 takes its callsign.
        QCOMPARE(line, expected.arg(i).arg(QString::fromLatin1(numberedCall("DL", i))));
    }
    QCOMPARE(contactCount(), records - int(refused.size()));
    QSqlQuery query(QStringLiteral("SELECT callsign FROM contacts ORDER BY id"));
    QStringList order;
    while (query.next())
        order << query.value(0).toString();
    // The row with the lowest id is the first record that was not refused, so stored order follows
    // the file.
    QCOMPARE(order.constFirst(), QString::fromLatin1(numberedCall("DL", refused.contains(1) ? 2 : 1)));
}

// Each row places the duplicate pair among other contacts at a different distance.
void TestImportRun::duplicatesWithinTheFile_data()
{
    QTest::addColumn<int>("before");   // unrelated records before the pair
    QTest::addColumn<int>("between");  // unrelated records between the pair

    QTest::newRow("pair at the start") << 0 << 0;
    QTest::newRow("pair apart inside one batch") << 3 << 5;
    QTest::newRow("pair across batches") << 10 << 20;
}

// The second of two contacts 10 minutes apart in one file is a duplicate of the first, wherever
// they stand.
void TestImportRun::duplicatesWithinTheFile()
{
    QFETCH(int, before);
    QFETCH(int, between);

    const auto other = [](int i) {
        return QByteArray(dl1ab).replace("DL1AB", numberedCall("OK", i)) + station + "<EOR>";
    };
    QByteArray adi;
    int n = 0;
    for (int i = 0; i < before; ++i)
        adi += other(++n);
    adi += dl1ab + station + "<EOR>";
    for (int i = 0; i < between; ++i)
        adi += other(++n);
    // 12:10 is ten minutes after the first, inside the 30-minute window, so this record is asked
    // about once and skipped.
    adi += QByteArray(dl1ab).replace("1200", "1210") + station + "<EOR>";
    adi += other(++n);

    answers = {LogFormat::SKIP_ONE};
    const ImportResult result = import(adi, QStringLiteral("fill;ask"));
    QCOMPARE(asked, 1);
    QCOMPARE(int(result.imported), n + 1);
    QCOMPARE(result.lines.at(before + between + 1),
             QStringLiteral("[QSO#%1]: Warning - Duplicate (2024-01-05; DL1AB; CW)").arg(before + between + 2));
    QCOMPARE(contactCount(), n + 1);
}

// When the insert cannot be prepared, the run stores nothing and reports it once. That line has no
// record number, the finished signal does not fire, and no transaction is left open.
void TestImportRun::unpreparedInsertKeepsNothing()
{
    // A trigger naming a table that does not exist makes every insert into contacts fail to
    // prepare.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER broken_insert AFTER INSERT ON contacts BEGIN "
                                      "INSERT INTO no_such_table VALUES (1); END")));
    const ImportResult result = import(dl1ab + station + "<EOR>");
    // The trigger is dropped before the checks. A failing QCOMPARE returns from the function, and
    // the trigger would otherwise break every later test.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER broken_insert")));

    QCOMPARE(int(result.imported), 0);
    QCOMPARE(int(result.errors), 1);
    QCOMPARE(result.lines.size(), 1);
    QVERIFY2(result.lines.constFirst().startsWith(QStringLiteral("Error - Cannot insert to database - ")),
             qPrintable(result.lines.constFirst()));
    QVERIFY(result.finished.isEmpty());
    QCOMPARE(contactCount(), 0);
    // No transaction was left open.
    QVERIFY(QSqlDatabase::database().transaction());
    QVERIFY(QSqlDatabase::database().rollback());
}

// Two contacts are inserted before the third breaks the commit. The counters and the table must
// still show nothing stored, and one error.
void TestImportRun::failedCommitKeepsNothing()
{
    // A deferred foreign key is checked only at the commit: the third contact breaks it.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE commit_guard_parent (id INTEGER PRIMARY KEY)")));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE commit_guard (parent INTEGER REFERENCES "
                                      "commit_guard_parent(id) DEFERRABLE INITIALLY DEFERRED)")));
    // Fires only for DL3CD and inserts a row pointing at parent 7, which the parent table never
    // has.
    QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER commit_guard_insert AFTER INSERT ON contacts "
                                      "WHEN NEW.callsign = 'DL3CD' BEGIN INSERT INTO commit_guard VALUES (7); END")));
    const QByteArray adi = dl1ab + station + "<EOR>" + QByteArray(dl1ab).replace("DL1AB", "DL2BC") + station
                           + "<EOR>" + QByteArray(dl1ab).replace("DL1AB", "DL3CD") + station + "<EOR>";
    const ImportResult result = import(adi);
    // All three objects are dropped before any check can return early, so no later test inherits
    // them.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER commit_guard_insert")));
    QVERIFY(query.exec(QStringLiteral("DROP TABLE commit_guard")));
    QVERIFY(query.exec(QStringLiteral("DROP TABLE commit_guard_parent")));

    QCOMPARE(int(result.imported), 0);
    QCOMPARE(int(result.errors), 1);
    // Nothing is listed as imported: the log says at its top that the import was rolled back.
    QCOMPARE(result.lines.size(), 1);
    QVERIFY2(result.lines.constFirst().startsWith(QStringLiteral("Error - Cannot commit to database - ")),
             qPrintable(result.lines.constFirst()));
    // The line ends by telling the reader that the whole run was undone, not just one record.
    QVERIFY2(result.lines.constFirst().endsWith(QStringLiteral("nothing was imported: the import was rolled back, "
                                                               "and the log is as it was before it")),
             qPrintable(result.lines.constFirst()));
    QVERIFY(result.finished.isEmpty());
    QCOMPARE(contactCount(), 0);
    QVERIFY(QSqlDatabase::database().transaction());
    QVERIFY(QSqlDatabase::database().rollback());
}

// With no records at all, one position is still reported and finished fires with 0.
void TestImportRun::emptyInput()
{
    const ImportResult result = import(QByteArray());
    QCOMPARE(int(result.imported), 0);
    QCOMPARE(result.positions, 1);
    QCOMPARE(result.finished, QList<int>{0});
    QVERIFY(result.lines.isEmpty());
}

// A log that cannot hold a write-ahead journal is written through the default connection, with
// the same outcome, a refused record and all.
void TestImportRun::logWithoutWriteAheadJournal()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("delete"));
    query.finish();

    QByteArray adi;
    for (int i = 1; i <= 20; ++i) {
        adi += QByteArray(dl1ab).replace("DL1AB", numberedCall("DL", i)) + station;
        if (i == 18)
            adi += "<ANT_PATH:1>X";
        adi += "<EOR>";
    }
    const ImportResult result = import(adi);
    // WAL is restored right after the import and before any check, so a failed check cannot leave
    // the journal mode changed.
    QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
    query.finish();

    QCOMPARE(int(result.imported), 19);
    QCOMPARE(int(result.errors), 1);
    QVERIFY(result.lines.at(17).startsWith(QStringLiteral("[QSO#18]: Error - Cannot insert to database - ")));
    QCOMPARE(contactCount(), 19);
}

// Together with emptyInput (0 records → 1 position), these rows expect 2 positions for 1000
// records and 3 for 2500.
void TestImportRun::positionEvery1000Records_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("withoutMode");  // record number lacking its mode, 0 for none
    QTest::addColumn<int>("positions");

    QTest::newRow("2500 records") << 2500 << 0 << 3;
    // Every record read counts, refused or not.
    QTest::newRow("the 1000th without a mode") << 1000 << 1000 << 2;
}

void TestImportRun::positionEvery1000Records()
{
    QFETCH(int, records);
    QFETCH(int, withoutMode);
    QFETCH(int, positions);

    QByteArray adi;
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 1; i <= records; ++i) {
        // One record an hour keeps every record out of the next one's 30-minute window, so none is
        // asked about or skipped as a duplicate.
        const QDateTime when = start.addSecs(3600LL * i);
        adi += "<CALL:5>DL1AB<QSO_DATE:8>" + when.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "<TIME_ON:4>"
               + when.toString(QStringLiteral("hhmm")).toLatin1() + "<BAND:3>20m" + station;
        if (i != withoutMode)
            adi += "<MODE:2>CW";
        adi += "<EOR>\n";
    }
    const ImportResult result = import(adi);
    QCOMPARE(int(result.imported), records - (withoutMode ? 1 : 0));
    QCOMPARE(result.positions, positions);
}

// A text value that is not stored exactly as its bytes were written gets a warning line that
// names the field: NUL characters are left out (the text after them is kept), bytes that are
// no UTF-8 are read as Latin-1.
void TestImportRun::textNotTakenAsWrittenIsSaid_data()
{
    QTest::addColumn<QByteArray>("fields");     // join the fields of DL1AB's record
    QTest::addColumn<QStringList>("warnings");  // the texts of the record's warning lines
    QTest::addColumn<QStringList>("columns");   // stored

    // The length is the byte count including NULs, since the QByteArray(data, size) values keep
    // them.
    const auto tag = [](const char *name, const QByteArray &value) {
        return QByteArray("<") + name + ':' + QByteArray::number(value.size()) + '>' + value;
    };
    const QString nul = QStringLiteral("The field %1 holds NUL characters: they were left out, the text after them "
                                       "was kept");
    const QString latin1 = QStringLiteral("Field \"%1\" is not UTF-8; it was read as Latin-1");

    QTest::newRow("NUL inside a comment") << tag("COMMENT", QByteArray("a\0b", 3)) << QStringList{nul.arg("COMMENT")}
                                          << QStringList{"comment=ab", "comment_intl=ab"};
    QTest::newRow("NUL first and last") << tag("QTH", QByteArray("\0Brno\0", 6)) << QStringList{nul.arg("QTH")}
                                        << QStringList{"qth=Brno", "qth_intl=Brno"};
    QTest::newRow("NULs in two fields: a line each")
        << tag("NAME", QByteArray("Jo\0hn", 5)) + tag("NOTES", QByteArray("x\0\0y", 4))
        << QStringList{nul.arg("NAME"), nul.arg("NOTES")} << QStringList{"name_intl=John", "notes_intl=xy"};
    // 0xF6 alone is no UTF-8; read as Latin-1 it becomes ö, in both name and name_intl.
    QTest::newRow("Latin-1 name") << tag("NAME", "J\xF6rg") << QStringList{latin1.arg("NAME")}
                                  << QStringList{QStringLiteral("name_intl=J\u00F6rg"), QStringLiteral("name=J\u00F6rg")};
    QTest::newRow("Latin-1 in two fields: a line each")
        << tag("NAME", "J\xF6rg") + tag("QTH", "M\xFCnchen")
        << QStringList{latin1.arg("NAME"), latin1.arg("QTH")}
        << QStringList{QStringLiteral("name_intl=J\u00F6rg"), QStringLiteral("qth_intl=M\u00FCnchen")};
    // The warning quotes the field name as the file wrote it, "Name", not its upper-case form.
    QTest::newRow("field name as written") << tag("Name", "J\xF6rg") << QStringList{latin1.arg("Name")}
                                           << QStringList{QStringLiteral("name_intl=J\u00F6rg")};
    QTest::newRow("UTF-8 name: no line") << tag("NAME", "J\xC3\xB6rg") << QStringList{}
                                         << QStringList{QStringLiteral("name_intl=J\u00F6rg")};
    // A UTF-8 lead byte with no continuation is read as Latin-1 too, so "J\xC3" is stored as JÃ.
    QTest::newRow("UTF-8 cut short is no UTF-8") << tag("NAME", "J\xC3") << QStringList{latin1.arg("NAME")}
                                                 << QStringList{QStringLiteral("name_intl=J\u00C3")};
    // A value with both problems gets both lines, Latin-1 first. The NUL is dropped and both é
    // bytes are read as Latin-1.
    QTest::newRow("NUL and a Latin-1 byte in one value")
        << tag("COMMENT", QByteArray("\xE9t\0\xE9", 4)) << QStringList{latin1.arg("COMMENT"), nul.arg("COMMENT")}
        << QStringList{QStringLiteral("comment_intl=\u00E9t\u00E9")};
    QTest::newRow("plain text: no line") << tag("COMMENT", "tnx fer QSO") << QStringList{}
                                         << QStringList{"comment_intl=tnx fer QSO"};
}

// Expected lines: one warning per listed text, in the row's order, then the record's Imported
// line.
void TestImportRun::textNotTakenAsWrittenIsSaid()
{
    QFETCH(QByteArray, fields);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, columns);

    const ImportResult result = import(dl1ab + fields + station + "<EOR>");
    QStringList expected;
    for (const QString &warning : std::as_const(warnings))
        expected << QStringLiteral("[QSO#1]: Warning - %1 (2024-01-05; DL1AB; CW)").arg(warning);
    expected << QStringLiteral("[QSO#1]: Imported (2024-01-05; DL1AB; CW)");
    QCOMPARE(result.lines, expected);
    // Every listed line counts once, so the warnings counter equals the number of texts.
    QCOMPARE(int(result.warnings), warnings.size());
    QCOMPARE(int(result.imported), 1);
    QStringList names;
    for (const QString &column : std::as_const(columns))
        names << column.section(QLatin1Char('='), 0, 0);
    QCOMPARE(storedColumns(QStringLiteral("DL1AB"), names), columns);
}

// A callsign, band, mode, grid, date or time that cannot be one (too long for what it stands
// for, or with a control character) rejects its record with a line that names the field; text
// fields keep whatever they hold.
void TestImportRun::valuesThatCannotBeTheirFieldRejectTheRecord_data()
{
    QTest::addColumn<QByteArray>("field");       // replaces or joins the fields of DL1AB's record
    QTest::addColumn<QString>("rejectedField");  // empty: imported

    const auto tag = [](const char *name, const QByteArray &value) {
        return QByteArray("<") + name + ':' + QByteArray::number(value.size()) + '>' + value;
    };
    // "DL1AB/" plus 26 P's is 32 characters and is accepted; with 27 P's it is 33 and is rejected.
    QTest::newRow("callsign of 32 characters") << tag("CALL", "DL1AB/" + QByteArray(26, 'P')) << "";
    QTest::newRow("callsign of 33 characters") << tag("CALL", "DL1AB/" + QByteArray(27, 'P')) << "CALL";
    QTest::newRow("callsign of 5 MB") << tag("CALL", QByteArray(5 * 1024 * 1024, 'A')) << "CALL";
    QTest::newRow("callsign with a NUL") << tag("CALL", QByteArray("DL1\0AB", 6)) << "CALL";
    QTest::newRow("callsign with a control character") << tag("CALL", "DL1\x01" "AB") << "CALL";
    // A trailing CR LF does not make a callsign rejectable, unlike the NUL and the 0x01 above.
    QTest::newRow("callsign with a line break at its end") << tag("CALL", "DL1AB\r\n") << "";
    QTest::newRow("station callsign of 100 characters") << tag("STATION_CALLSIGN", QByteArray(100, 'K'))
                                                        << "STATION_CALLSIGN";
    QTest::newRow("operator with an escape") << tag("OPERATOR", "OK1\x1bXYZ") << "OPERATOR";
    // "20m" plus 13 spaces is 16 characters and is accepted, while 17 m's are rejected.
    QTest::newRow("band of 16 characters") << tag("BAND", "20m" + QByteArray(13, ' ')) << "";
    QTest::newRow("band of 17 characters") << tag("BAND", QByteArray(17, 'm')) << "BAND";
    QTest::newRow("mode of 33 characters") << tag("MODE", QByteArray(33, 'C')) << "MODE";
    QTest::newRow("submode with a DEL") << tag("SUBMODE", "USB\x7f") << "SUBMODE";
    QTest::newRow("grid of 17 characters") << tag("GRIDSQUARE", QByteArray(17, 'J')) << "GRIDSQUARE";
    QTest::newRow("own grid with a NUL") << tag("MY_GRIDSQUARE", QByteArray("JO70\0", 5)) << "MY_GRIDSQUARE";
    QTest::newRow("date of 1 MB") << tag("QSO_DATE", "20240105" + QByteArray(1024 * 1024, '0')) << "QSO_DATE";
    QTest::newRow("time with a control character") << tag("TIME_ON", "12\x02" "00") << "TIME_ON";
    QTest::newRow("QSL date of 17 characters") << tag("QSLRDATE", QByteArray(17, '2')) << "QSLRDATE";
    // Free-text fields are not rejected for size or control characters; the record is stored.
    QTest::newRow("comment of 1 MB") << tag("COMMENT", QByteArray(1024 * 1024, 'c')) << "";
    QTest::newRow("notes with control characters") << tag("NOTES", "a\x01" "b\x02" "c") << "";
    QTest::newRow("name with a NUL") << tag("NAME", QByteArray("Jo\0hn", 5)) << "";
}

// A second record, DL2CD, follows each row's record. It must always be stored, to show that a
// rejection affects only its own record.
void TestImportRun::valuesThatCannotBeTheirFieldRejectTheRecord()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, rejectedField);

    // A later field of the same name replaces the earlier one.
    const ImportResult result = import(dl1ab + station + field + "<EOR>" + QByteArray(dl1ab).replace("DL1AB", "DL2CD")
                                       + station + "<EOR>");
    if (rejectedField.isEmpty()) {
        QCOMPARE(int(result.imported), 2);
        QCOMPARE(int(result.errors), 0);
        return;
    }
    QCOMPARE(int(result.imported), 1);
    QCOMPARE(int(result.errors), 1);
    QCOMPARE(result.lines.size(), 2);
    const QString line = result.lines.constFirst();
    QVERIFY2(line.startsWith(QStringLiteral("[QSO#1]: Error - The field %1 cannot be what it stands for: ")
                                 .arg(rejectedField)),
             qPrintable(line.left(200)));
    // The line stays short, whatever the value.
    QVERIFY2(line.size() < 200, qPrintable(line.left(200)));
    QCOMPARE(result.lines.at(1), QStringLiteral("[QSO#2]: Imported (2024-01-05; DL2CD; CW)"));
    QCOMPARE(contactCount(), 1);
}

// A value longer than its field can hold is cut to the field's limit, with a warning that names
// the field and the length it had; a key value (the callsign) that long refuses its record. Each
// at the limit, one short of it, one over it, and far beyond what the reader keeps of any value.
void TestImportRun::valuesAtAndAroundTheirLimits_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("key");

    const struct
    {
        const char *field;
        const char *kind;
        int limit;
        bool key;
        int far;
    } fields[] = {{"COMMENT", "free text", AdiFormat::FreeTextLength, false, 5 * 1024 * 1024},
                  {"STATE", "code", AdiFormat::fieldLimit(QStringLiteral("state")).maxLength, false, 1024 * 1024},
                  {"CALL", "key", 32, true, 1024 * 1024}};
    for (const auto &field : fields) {
        // limit − 1 and limit must be stored whole, while limit + 1 and `far` go over; `far` is 1
        // MiB or 5 MiB.
        for (const int length : {field.limit - 1, field.limit, field.limit + 1, field.far}) {
            QTest::addRow("%s (%s) of %d", field.field, field.kind, length)
                << QByteArray(field.field) << field.limit << length << field.key;
        }
    }
}

// Values below or at the limit are stored whole. A key over the limit rejects its record, and any
// other field over the limit is stored cut to the limit with one warning.
void TestImportRun::valuesAtAndAroundTheirLimits()
{
    QFETCH(QByteArray, field);
    QFETCH(int, limit);
    QFETCH(int, length);
    QFETCH(bool, key);

    // A callsign begins as one; every value is text that shows where it was cut.
    QByteArray value = field == "CALL" ? QByteArray("DL1AB/") : QByteArray();
    // Each letter depends on its index (index 6 → 'G'), so a value cut at the wrong place differs
    // from value.left(limit).
    while (value.size() < length)
        value += char('A' + value.size() % 26);
    const QByteArray tag = '<' + field + ':' + QByteArray::number(length) + '>';
    const ImportResult result = import(dl1ab + station + tag + value + "<EOR>");
    const QString callsign = field == "CALL" ? QString::fromLatin1(value) : QStringLiteral("DL1AB");

    if (length <= limit) {
        QCOMPARE(result.lines, QStringList{QStringLiteral("[QSO#1]: Imported (2024-01-05; %1; CW)").arg(callsign)});
        QCOMPARE(int(result.warnings + result.errors), 0);
        // CALL is stored in the callsign column; the other fields are stored in their lower-case
        // names.
        const QString column = field == "CALL" ? QStringLiteral("callsign") : QString::fromLatin1(field.toLower());
        QCOMPARE(storedColumns(callsign, {column}), QStringList{column + QLatin1Char('=') + QString::fromLatin1(value)});
        return;
    }
    QCOMPARE(result.lines.size(), key ? 1 : 2);
    const QString line = result.lines.constFirst();
    if (key) {
        QCOMPARE(int(result.imported), 0);
        QCOMPARE(int(result.errors), 1);
        // %L2 formats the length with the locale's digit grouping, as the import writes it.
        const QString reason = QStringLiteral("[QSO#1]: Error - The field %1 cannot be what it stands for: its value has "
                                              "%L2 characters, at most %3 are expected")
                                   .arg(QString::fromLatin1(field))
                                   .arg(length)
                                   .arg(limit);
        QVERIFY2(line.startsWith(reason), qPrintable(line.left(300)));
        QCOMPARE(contactCount(), 0);
        return;
    }
    QCOMPARE(int(result.imported), 1);
    QCOMPARE(int(result.warnings), 1);
    QCOMPARE(int(result.errors), 0);
    QCOMPARE(line, QStringLiteral("[QSO#1]: Warning - The field %1 has %L2 characters, more than the %L3 it can hold; "
                                  "the rest of it was left out (2024-01-05; DL1AB; CW)")
                       .arg(QString::fromLatin1(field))
                       .arg(length)
                       .arg(limit));
    const QString column = QString::fromLatin1(field.toLower());
    QCOMPARE(storedColumns(QStringLiteral("DL1AB"), {column}),
             QStringList{column + QLatin1Char('=') + QString::fromLatin1(value.left(limit))});
}

// Of each kind of warning or error the log keeps the first lines and says how many more there
// were; the counters count them all, and every imported contact keeps its line.
void TestImportRun::linesOfAKindAreCapped_data()
{
    QTest::addColumn<int>("broken");

    const int cap = LogFormat::ImportLinesPerKind;
    for (const int broken : {cap - 1, cap, cap + 1, cap + 2, 3 * cap})
        QTest::addRow("%d", broken) << broken;
}

// Each broken record yields one error and one warning, two different kinds, so each kind reaches
// its cap separately.
void TestImportRun::linesOfAKindAreCapped()
{
    QFETCH(int, broken);
    const int cap = LogFormat::ImportLinesPerKind;

    // Each broken record lacks its mode, and has a tag without length; then one good record
    // for each broken one.
    QByteArray adi;
    for (int i = 0; i < broken; ++i)
        adi += "<CALL:5>DL1AB<QSO_DATE:8>20240105<BAND:3>20m<NAME:>" + station + "<EOR>\n";
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < broken; ++i) {
        // The good DL2CD records are an hour apart, so none is a duplicate of another.
        const QDateTime when = start.addSecs(3600LL * i);
        adi += "<CALL:5>DL2CD<QSO_DATE:8>" + when.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "<TIME_ON:4>"
               + when.toString(QStringLiteral("hhmm")).toLatin1() + "<BAND:3>20m<MODE:2>CW" + station + "<EOR>\n";
    }
    const ImportResult result = import(adi);

    QCOMPARE(int(result.imported), broken);
    QCOMPARE(int(result.errors), broken);
    QCOMPARE(int(result.warnings), broken);
    // Only the "… and N more like this" lines begin with "… and ".
    const QStringList more = result.lines.filter(QRegularExpression(QStringLiteral("^… and ")));
    const int kept = std::min(broken, cap);
    QCOMPARE(result.lines.filter(QStringLiteral("Error - A minimal set of fields")).size(), kept);
    QCOMPARE(result.lines.filter(QStringLiteral("Warning - Field \"NAME\" has no length")).size(), kept);
    QCOMPARE(result.lines.filter(QStringLiteral("Imported (")).size(), broken);
    if (broken <= cap) {
        QVERIFY(more.isEmpty());
    } else {
        // Example with broken = cap + 2: each kind keeps cap lines and adds one line "… and 2 more
        // like this".
        QCOMPARE(more, (QStringList{QStringLiteral("… and %L1 more like this").arg(broken - cap),
                                    QStringLiteral("… and %L1 more like this").arg(broken - cap)}));
        // Each count follows the last line kept of its kind.
        const qsizetype firstMore = result.lines.indexOf(more.constFirst());
        // The line before the first count belongs to record #cap, the last broken record whose
        // line was kept.
        QVERIFY(result.lines.at(firstMore - 1).startsWith(QStringLiteral("[QSO#%1]: ").arg(cap)));
    }
    // Lines: cap or fewer per kind, one per good record, and at most two count lines. With broken
    // = cap + 2: 2·cap + (cap + 2) + 2.
    QCOMPARE(result.lines.size(), 2 * kept + broken + more.size());
}

// A log without the country list (the first start offline) rejects every record without a
// DXCC number: the log says why once, at its top, instead of a line for each.
void TestImportRun::emptyCountryListIsSaidOnce()
{
    QByteArray adi;
    for (int i = 0; i < 50; ++i)
        adi += QByteArray(dl1ab).replace("DL1AB", numberedCall("DL", i)) + station + "<EOR>\n";
    adi += dl1ab + "<DXCC:3>230" + station + "<EOR>\n";
    ImportResult result;
    {
        // The emptied list holds only inside this block; the checks below run after it ends.
        const EmptiedCountryList emptied;
        QVERIFY(emptied.isValid());
        result = import(adi);
    }

    const QStringList &lines = result.lines;
    QCOMPARE(int(result.imported), 1);
    QCOMPARE(int(result.errors), 50);
    // The reason appears once as a notice, not as fifty record lines; the counters still count all
    // fifty errors.
    QCOMPARE(result.notices.size(), 1);
    const QString notice = result.notices.constFirst();
    QVERIFY2(notice.startsWith(QStringLiteral("The country list is empty: it could not be downloaded")),
             qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("50 contact(s) without a DXCC entity number were not imported")),
             qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("1 contact(s) were imported without the details of their DXCC "
                                            "entities")),
             qPrintable(notice));
    // Both of its DXCC steps lacked the list: one contact without its details, one warning, as
    // the notice counts it.
    QCOMPARE(int(result.warnings), 1);
    // Contacts were left out, so the notice opens the log as an error line.
    QCOMPARE(lines.constFirst(), QStringLiteral("Error - ") + notice);
    QVERIFY(lines.filter(QStringLiteral("DXCC Info is missing")).isEmpty());
    // Just the notice and record #51's Imported line; the fifty rejections add no line of their
    // own.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1), QStringLiteral("[QSO#51]: Imported (2024-01-05; DL1AB; CW)"));
}

// Every count and notice of an import agrees with the contacts it stored: the imported count,
// the contacts the notice says came without the details of their entities, the warnings and
// errors (each listed on a line or counted by the notice), and the notice's own severity.
void TestImportRun::summaryAgreesWithTheStoredRows_data()
{
    QTest::addColumn<QString>("file");   // "own export": the program's ADI export of what "foreign" stores
    QTest::addColumn<QByteArray>("foreign");
    QTest::addColumn<bool>("countryList");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("imported");
    QTest::addColumn<int>("withoutDetails");
    QTest::addColumn<int>("notImported");   // said by the notice

    // Three contacts an hour apart with different callsigns, so neither duplicates nor DXCC
    // numbers get in the way.
    const QByteArray three = dl1ab + station + "<EOR>\n"
                             + QByteArray(dl1ab).replace("DL1AB", "G4ABC").replace("1200", "1300") + station
                             + "<EOR>\n" + QByteArray(dl1ab).replace("DL1AB", "W1AW").replace("1200", "1400")
                             + station + "<EOR>\n";
    // DL1AB carries only its DXCC number. G4ABC carries its entity's names and zones and the
    // station's own. Offline only DL1AB lacks details.
    const QByteArray withNumbers = dl1ab + "<DXCC:3>230" + station + "<EOR>\n"
                                   + QByteArray(dl1ab).replace("DL1AB", "G4ABC").replace("1200", "1300")
                                   + "<DXCC:3>223<COUNTRY:7>England<CQZ:2>14<ITUZ:2>27<CONT:2>EU"
                                   + "<MY_DXCC:3>503<MY_COUNTRY:14>Czech Republic<MY_CQ_ZONE:2>15<MY_ITU_ZONE:2>28"
                                   + station + "<EOR>\n";
    // No STATION_CALLSIGN: even with "fill" the record is rejected for that reason, not for DXCC,
    // so the notice says nothing about it.
    const QByteArray noStation = dl1ab + "<DXCC:3>230<EOR>\n";
    // An extra DL1AB at 09:00 without a DXCC number, three hours from the 12:00 one, so it is no
    // duplicate. Offline it is the one the notice counts as not stored.
    const QByteArray mixed = withNumbers + QByteArray(dl1ab).replace("1200", "0900") + station + "<EOR>\n";

    // A file written by runExport must import again fully and cleanly, with or without the country
    // list.
    QTest::newRow("own export, with the country list") << "own export" << three << true << "" << 3 << 0 << 0;
    QTest::newRow("own export, offline without the country list") << "own export" << three << false << "" << 3 << 0
                                                                   << 0;
    QTest::newRow("own export, offline, with a profile") << "own export" << three << false << "profile" << 3 << 0
                                                          << 0;
    QTest::newRow("foreign file without profile, with the list") << "foreign" << noStation << true << "fill" << 0 << 0
                                                                 << 0;
    QTest::newRow("foreign file without profile, offline") << "foreign" << noStation << false << "fill" << 0 << 0
                                                           << 0;
    QTest::newRow("offline: numbers without names") << "foreign" << withNumbers << false << "fill" << 2 << 1 << 0;
    QTest::newRow("offline: numbers without names, with a profile")
        << "foreign" << withNumbers << false << "fill;profile" << 2 << 1 << 0;
    QTest::newRow("offline: one without its number") << "foreign" << mixed << false << "fill" << 2 << 1 << 1;
    QTest::newRow("with the list: nothing to say") << "foreign" << mixed << true << "fill" << 3 << 0 << 0;
}

// For "own export" the rows are first stored with "fill" and exported, then the log is emptied.
// The export is then re-imported, with the same counts expected.
void TestImportRun::summaryAgreesWithTheStoredRows()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, foreign);
    QFETCH(bool, countryList);
    QFETCH(QString, options);
    QFETCH(int, imported);
    QFETCH(int, withoutDetails);
    QFETCH(int, notImported);

    QByteArray adi = foreign;
    if (file == QLatin1String("own export")) {
        QCOMPARE(int(import(foreign).imported), imported);
        QByteArray exported;
        QBuffer buffer(&exported);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QTextStream stream(&buffer);
        AdiFormat format(stream, true);
        QCOMPARE(format.runExport(), long(imported));
        // The stream is flushed so that `exported` holds every byte before it is used as input.
        stream.flush();
        adi = exported;
        QVERIFY(clearContacts());
    }

    ImportResult result;
    {
        // Empties the list only for rows without it, and only for the import inside this block.
        std::unique_ptr<EmptiedCountryList> emptied;
        if (!countryList) {
            emptied = std::make_unique<EmptiedCountryList>();
            QVERIFY(emptied->isValid());
        }
        result = import(adi, options);
    }

    // What was stored.
    QCOMPARE(int(result.imported), imported);
    QCOMPARE(contactCount(), imported);
    QCOMPARE(result.lines.filter(QRegularExpression(QStringLiteral("^\\[QSO#\\d+\\]: Imported "))).size(), imported);
    // A row lacks details when any country name, continent, zone or own zone is missing. This must
    // match the count the notice reports.
    QSqlQuery lacking(QStringLiteral(
        "SELECT COUNT(*) FROM contacts WHERE COALESCE(country, country_intl, '') = '' OR cqz IS NULL"
        " OR ituz IS NULL OR COALESCE(cont, '') = '' OR COALESCE(my_country, my_country_intl, '') = ''"
        " OR my_cq_zone IS NULL OR my_itu_zone IS NULL"));
    QVERIFY(lacking.next());
    QCOMPARE(lacking.value(0).toInt(), withoutDetails);

    // What the summary says of it.
    const QString notice = result.notices.value(0);
    // A notice is written only when something was stored without details or left out.
    QCOMPARE(result.notices.size(), withoutDetails + notImported > 0 ? 1 : 0);
    const QString detailsText = QStringLiteral("%1 contact(s) were imported without the details").arg(withoutDetails);
    QCOMPARE(notice.contains(detailsText), withoutDetails > 0);
    // Checked without the number too, so that a notice naming a different count still fails when
    // there should be none.
    QCOMPARE(notice.contains(QStringLiteral("were imported without the details")), withoutDetails > 0);
    const QString rejectedText = QStringLiteral("%1 contact(s) without a DXCC entity number were not imported").arg(notImported);
    QCOMPARE(notice.contains(rejectedText), notImported > 0);

    // Each warning and error is on a line of its own, or counted by the notice.
    const QStringList recordLines = result.lines.mid(result.notices.size());
    const int warningLines = int(recordLines.filter(QStringLiteral("Warning - ")).size());
    const int errorLines = int(recordLines.filter(QStringLiteral("Error - ")).size());
    // Each warning is either on a line or among the contacts counted in the notice, never both and
    // never neither; the same holds for errors.
    QCOMPARE(int(result.warnings), warningLines + withoutDetails);
    QCOMPARE(int(result.errors), errorLines + notImported);
    if (!notice.isEmpty()) {
        // An error only where the notice tells of contacts left out.
        QCOMPARE(result.lines.constFirst(),
                 (notImported > 0 ? QStringLiteral("Error - ") : QStringLiteral("Warning - ")) + notice);
    }
    // Every record read has its "Imported" or its error line, besides its warnings.
    QCOMPARE(int(result.imported) + errorLines, int(recordLines.size()) - warningLines);
}

// Runs the tests under a QCoreApplication with no GUI; the moc include below supplies the Q_OBJECT
// code for a class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestImportRun)
#include "tst_importrun.moc"

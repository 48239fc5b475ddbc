/*
 * Checks the log-format engine: LogFormat::open picks a concrete format by name or by type, a
 * fresh object starts with empty filters and exports every field, each setter stores its value in
 * the matching option member, and the base class neither reads nor writes. A subclass in an
 * anonymous namespace lifts the protected option members into public view, so tests call the
 * public setters and then read the members directly. Each test builds its own text stream over a
 * local string or buffer, so no state passes between tests.
 */
#include <QBuffer>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>

#include "core/loglocale.h"
#include "logformat/adiformat.h"

// The format engine: the factory, the options and what a new object holds.
class TestLogFormat : public QObject
{
    Q_OBJECT
private slots:
    void openByName_data();
    void openByName();
    void openByTypeOutOfRange();
    void newObjectDefaults();
    void setters();
    void sentPaperQslStatuses_data();
    void sentPaperQslStatuses();
    void baseFormatReadsNothing();
    void adiConstructorFlag();
};

namespace {

// Shows the option members.
class OptionsView : public LogFormat
{
public:
    using LogFormat::LogFormat;
    using LogFormat::defaults;
    using LogFormat::duplicateQSOCallback;
    using LogFormat::exportedFields;
    using LogFormat::fillMissingDxcc;
    using LogFormat::filterEndDate;
    using LogFormat::filterMyCallsign;
    using LogFormat::filterMyGridsquare;
    using LogFormat::filterSendVia;
    using LogFormat::filterSentPaperQSL;
    using LogFormat::filterStartDate;
    using LogFormat::filterStationProfile;
    using LogFormat::filterStationProfileEnabled;
    using LogFormat::locale;
    using LogFormat::potaOnly;
    using LogFormat::userFilter;
    using LogFormat::whereClause;
};

// Matches the duplicate-QSO callback signature and ignores both records; it always answers
// SKIP_ALL, so a test can tell that the stored pointer is the one called back.
LogFormat::duplicateQSOBehaviour skipAll(QSqlRecord *, QSqlRecord *)
{
    return LogFormat::SKIP_ALL;
}

} // namespace

void TestLogFormat::openByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isAdi");

    QTest::newRow("ADI") << "ADI" << true;
    QTest::newRow("Adi") << "Adi" << true;
    QTest::newRow("adi") << "adi" << true;
    // Matching ignores case but does no trimming or prefix matching: a leading blank, the longer
    // name "adif" and the empty string all give null.
    QTest::newRow("blank before adi") << " adi" << false;
    QTest::newRow("adif") << "adif" << false;
    QTest::newRow("empty") << "" << false;
}

void TestLogFormat::openByName()
{
    QFETCH(QString, name);
    QFETCH(bool, isAdi);

    QString text;
    QTextStream stream(&text);
    // The caller owns the returned object, hence the unique_ptr, which also holds a null result.
    std::unique_ptr<LogFormat> format(LogFormat::open(name, stream));
    QCOMPARE(qobject_cast<AdiFormat *>(format.get()) != nullptr, isAdi);
    if (!isAdi)
        QVERIFY(!format);
}

void TestLogFormat::openByTypeOutOfRange()
{
    QString text;
    QTextStream stream(&text);
    // Type values outside the enum's range, here 6 and -1, return null instead of a format.
    QVERIFY(!LogFormat::open(static_cast<LogFormat::Type>(6), stream));
    QVERIFY(!LogFormat::open(static_cast<LogFormat::Type>(-1), stream));
    std::unique_ptr<LogFormat> adi(LogFormat::open(LogFormat::ADI, stream));
    QVERIFY(qobject_cast<AdiFormat *>(adi.get()));
    // The factory sets no QObject parent, so only the caller's unique_ptr deletes the object.
    QVERIFY(!adi->parent());
}

void TestLogFormat::newObjectDefaults()
{
    QString text;
    QTextStream stream(&text);
    OptionsView format(stream);
    // exportedFields starts as the single wildcard "*", while each filter, pointer and flag
    // checked below starts empty, null, invalid or false.
    QCOMPARE(format.exportedFields, QStringList{QStringLiteral("*")});
    QVERIFY(!format.defaults);
    QVERIFY(!format.duplicateQSOCallback);
    QVERIFY(!format.fillMissingDxcc);
    QVERIFY(!format.potaOnly);
    QVERIFY(!format.filterStartDate.isValid());
    QVERIFY(!format.filterEndDate.isValid());
    QVERIFY(format.filterMyCallsign.isEmpty());
    QVERIFY(format.filterMyGridsquare.isEmpty());
    QVERIFY(format.filterSendVia.isEmpty());
    QVERIFY(format.filterSentPaperQSL.isEmpty());
    // A default-constructed StationProfile goes with the enabled flag being off, meaning no
    // profile filter.
    QVERIFY(format.filterStationProfile == StationProfile());
    QVERIFY(!format.filterStationProfileEnabled);
    QVERIFY(format.userFilter.isEmpty());
    QVERIFY(format.whereClause.isEmpty());
    QVERIFY(format.takeReadProblems().isEmpty());
    // The user's date format, made once.
    QVERIFY(!format.locale().formatDateShortWithYYYY().isEmpty());
    // Comparing addresses shows that locale() hands back a reference to one held object rather
    // than a new one per call.
    QCOMPARE(&format.locale(), &format.locale());
}

void TestLogFormat::setters()
{
    QString text;
    QTextStream stream(&text);
    OptionsView format(stream);
    // setDefaults keeps a pointer to this map, not a copy (checked below by address), so the map
    // must outlive the format object.
    QMap<QString, QString> defaults{{QStringLiteral("qsl_sent"), QStringLiteral("Q")}};

    format.setDefaults(defaults);
    format.setDuplicateQSOCallback(&skipAll);
    format.setFillMissingDxcc(true);
    format.setFilterDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    format.setExportedFields({QStringLiteral("callsign"), QStringLiteral("band")});
    format.setFilterMyCallsign(QStringLiteral("OK1ABC"));
    format.setFilterMyGridsquare(QStringLiteral("JN79"));
    format.setFilterSendVia(QStringLiteral(" "));
    format.setPotaOnly(true);
    format.setUserFilter(QStringLiteral("my filter"));
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1ABC");
    // Setting a profile also switches filterStationProfileEnabled on; the profile is stored by
    // value, so the later change to the local copy does not reach the format.
    format.setFilterStationProfile(profile);
    profile.callsign = QStringLiteral("changed after");

    QCOMPARE(format.defaults, &defaults);
    QCOMPARE(format.duplicateQSOCallback(nullptr, nullptr), LogFormat::SKIP_ALL);
    QVERIFY(format.fillMissingDxcc);
    QCOMPARE(format.filterStartDate, QDate(2024, 1, 1));
    QCOMPARE(format.filterEndDate, QDate(2024, 12, 31));
    QCOMPARE(format.exportedFields, (QStringList{QStringLiteral("callsign"), QStringLiteral("band")}));
    QCOMPARE(format.filterMyCallsign, QStringLiteral("OK1ABC"));
    QCOMPARE(format.filterMyGridsquare, QStringLiteral("JN79"));
    QCOMPARE(format.filterSendVia, QStringLiteral(" "));
    QVERIFY(format.potaOnly);
    QCOMPARE(format.userFilter, QStringLiteral("my filter"));
    QVERIFY(format.filterStationProfileEnabled);
    QCOMPARE(format.filterStationProfile.profile_name, QStringLiteral("Home"));
    QCOMPARE(format.filterStationProfile.callsign, QStringLiteral("OK1ABC"));
}

void TestLogFormat::sentPaperQslStatuses_data()
{
    QTest::addColumn<bool>("no");
    QTest::addColumn<bool>("ignore");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QStringList>("expected");

    // The list always starts with 'R' and 'Q'; the no, ignore and sent flags add 'N', 'I' and 'Y'
    // in that order, each already wrapped in single quotes.
    QTest::newRow("none") << false << false << false << QStringList{"'R'", "'Q'"};
    QTest::newRow("all") << true << true << true << QStringList{"'R'", "'Q'", "'N'", "'I'", "'Y'"};
    QTest::newRow("ignored only") << false << true << false << QStringList{"'R'", "'Q'", "'I'"};
}

void TestLogFormat::sentPaperQslStatuses()
{
    QFETCH(bool, no);
    QFETCH(bool, ignore);
    QFETCH(bool, sent);
    QFETCH(QStringList, expected);

    QString text;
    QTextStream stream(&text);
    OptionsView format(stream);
    format.setFilterSentPaperQSL(no, ignore, sent);
    QCOMPARE(format.filterSentPaperQSL, expected);
    // A second call appends.
    format.setFilterSentPaperQSL(false, false, false);
    // The second call adds its own 'R' and 'Q' without clearing the list or dropping duplicates,
    // e.g. the "none" row ends with four entries.
    QCOMPARE(format.filterSentPaperQSL.size(), expected.size() + 2);
}

void TestLogFormat::baseFormatReadsNothing()
{
    // The stream holds a complete record, so a false return shows that the base class does not
    // parse, not that the input was empty.
    QString text = QStringLiteral("<CALL:4>DL1A<EOR>");
    QTextStream stream(&text);
    LogFormat format(stream);
    QSqlRecord record;
    LogFormat::DXCCCreditRecord credit;
    QVERIFY(!format.importNext(record));
    QVERIFY(!format.importNextDXCCCredit(credit));
    format.exportStart();
    format.exportContact(record);
    format.exportEnd();
    // Export calls on the base class write nothing, so the string still holds only the original
    // text.
    QCOMPARE(text, QStringLiteral("<CALL:4>DL1A<EOR>"));
}

// The flag switches the device's line-end translation off; the encoding is Latin-1 always.
void TestLogFormat::adiConstructorFlag()
{
    QBuffer on;
    // Both buffers open with QIODevice::Text so that the flag's effect on text mode can be seen.
    on.open(QIODevice::ReadWrite | QIODevice::Text);
    QTextStream onStream(&on);
    AdiFormat translated(onStream, true);
    QVERIFY(!on.isTextModeEnabled());
    QCOMPARE(onStream.encoding(), QStringConverter::Latin1);

    QBuffer off;
    off.open(QIODevice::ReadWrite | QIODevice::Text);
    QTextStream offStream(&off);
    AdiFormat kept(offStream, false);
    QVERIFY(off.isTextModeEnabled());
    QCOMPARE(offStream.encoding(), QStringConverter::Latin1);
}

// Runs the tests under QCoreApplication with no GUI; the moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestLogFormat)
#include "tst_logformat.moc"

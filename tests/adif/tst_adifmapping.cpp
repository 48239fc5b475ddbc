/*
 * Drives AdiFormat, with no help from other helpers, over a TestDatabase copy of the "contacts"
 * table, and checks the columns it fills. Each test either maps ADI bytes onto a fresh record of
 * that table and reads columns back through shown, or, for the round trip, inserts a sample row,
 * exports it as ADI, re-imports it and compares the two rows through comparable. All helpers share
 * the default database connection, so initTestCase must set it up before any test runs. The time
 * zone it sets holds for the whole run.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>

#include "common/testdatabase.h"
#include "logformat/adiformat.h"

// ADIF records onto "contacts" records, on the real schema: the column rules, the time and
// mode rules, defaults, "_intl" twins and unknown fields; then every exported column through
// an ADI write and read.
class TestAdifMapping : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void mapping_data();
    void mapping();
    void absentFieldsLeaveNoValue();
    void recordLayoutChangeIsFollowed();
    void hostileInputsMapped();
    void roundTripEveryColumn();

private:
    // Owns the test database for the whole run; cleanupTestCase drops it after the last test.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Reads the column list of "contacts" from the default connection, so it is only meaningful once
// initTestCase has built the TestDatabase; a missing table yields an empty record.
QSqlRecord contactsRecord()
{
    return QSqlDatabase::database().record(QStringLiteral("contacts"));
}

// "<no column>" keeps a missing column apart from a null value "<null>". Dates and date-times are
// written in ISO form so the expected strings do not depend on locale, e.g. a UTC time prints as
// "2024-03-05T12:34:56Z".
QString shown(const QSqlRecord &record, const QString &column)
{
    const int index = record.indexOf(column);
    if (index < 0)
        return QStringLiteral("<no column>");
    if (record.isNull(index))
        return QStringLiteral("<null>");
    const QVariant value = record.value(index);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

// Reads the one record of adi and maps it onto a fresh "contacts" record.
QSqlRecord mapAdi(const QByteArray &adi, QMap<QString, QString> *defaults = nullptr)
{
    // QBuffer needs a non-const byte array, hence the copy of the input.
    QByteArray data = adi;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    // Defaults are set only when the caller has some; mapping() passes a null pointer for rows
    // with an empty defaults string.
    if (defaults)
        format.setDefaults(*defaults);
    format.importStart();
    QSqlRecord record = contactsRecord();
    // An empty QSqlRecord tells the caller that no record was read; mapping() fails on it through
    // isEmpty.
    if (!format.importNext(record))
        return QSqlRecord();
    return record;
}

} // namespace

void TestAdifMapping::initTestCase()
{
    // A zone of UTC+5:30 makes any local-time slip in the mapping shift the expected "Z" times by
    // five and a half hours, so it cannot pass unnoticed. tzset makes the C library take up the
    // new TZ.
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Pins the schema, which the column loops and the count of exported columns in
    // roundTripEveryColumn rely on.
    QVERIFY2(contactsRecord().count() == 181, "the schema has no table contacts of 181 columns");
}

void TestAdifMapping::cleanupTestCase()
{
    m_db.reset();
}

void TestAdifMapping::mapping_data()
{
    QTest::addColumn<QByteArray>("adi");
    QTest::addColumn<QString>("defaults");      // name=value;name=value
    // Each row lists only the columns it is about; every other column goes unchecked.
    QTest::addColumn<QStringList>("expected");  // column=value, value "<null>" for no value

    // Lower-case call, band and mode in the shared prefix show which columns get upper-cased and
    // which stay lower-case.
    const QByteArray base("<CALL:4>dl1a<BAND:3>20M<MODE:2>cw<QSO_DATE:8>20240305");

    QTest::newRow("only table fields: no fields JSON, statuses N, end from start")
        << base + "<TIME_ON:6>123456<EOR>" << ""
        << QStringList{"callsign=DL1A", "band=20m", "mode=CW", "submode=<null>",
                       "start_time=2024-03-05T12:34:56Z", "end_time=2024-03-05T12:34:56Z",
                       "fields=<null>", "qsl_rcvd=N", "qsl_sent=N", "lotw_qsl_rcvd=N", "eqsl_qsl_sent=N",
                       "dcl_qsl_rcvd=N", "clublog_qso_upload_status=<null>", "eqsl_ag=<null>",
                       "gridsquare=<null>", "name=<null>", "name_intl=<null>"};
    QTest::newRow("end time without end date takes the start date")
        << base + "<TIME_ON:4>1234<TIME_OFF:4>1300<EOR>" << ""
        << QStringList{"start_time=2024-03-05T12:34:00Z", "end_time=2024-03-05T13:00:00Z"};
    QTest::newRow("past midnight without end date: end before start, both kept")
        << base + "<TIME_ON:4>2350<TIME_OFF:4>0010<EOR>" << ""
        << QStringList{"start_time=2024-03-05T23:50:00Z", "end_time=2024-03-05T00:10:00Z"};
    QTest::newRow("end date and time given")
        << base + "<TIME_ON:4>2350<QSO_DATE_OFF:8>20240306<TIME_OFF:6>001005<EOR>" << ""
        << QStringList{"start_time=2024-03-05T23:50:00Z", "end_time=2024-03-06T00:10:05Z"};
    QTest::newRow("five-character time_on takes time_off")
        << base + "<TIME_ON:5>12:34<TIME_OFF:4>1300<EOR>" << ""
        << QStringList{"start_time=2024-03-05T13:00:00Z", "end_time=2024-03-05T13:00:00Z"};
    QTest::newRow("date without any time is midnight")
        << base + "<EOR>" << ""
        << QStringList{"start_time=2024-03-05T00:00:00Z", "end_time=2024-03-05T00:00:00Z"};
    QTest::newRow("no date: no start or end")
        << QByteArray("<CALL:4>DL1A<TIME_ON:4>1234<EOR>") << ""
        << QStringList{"start_time=<null>", "end_time=<null>"};
    QTest::newRow("FT4 becomes MFSK/FT4 whatever the submode")
        << QByteArray("<CALL:4>DL1A<MODE:3>ft4<SUBMODE:3>xyz<EOR>") << ""
        << QStringList{"mode=MFSK", "submode=FT4"};
    QTest::newRow("legacy USB") << QByteArray("<MODE:3>USB<EOR>") << "" << QStringList{"mode=SSB", "submode=USB"};
    QTest::newRow("legacy PSK31") << QByteArray("<MODE:5>PSK31<EOR>") << ""
                                  << QStringList{"mode=PSK", "submode=PSK31"};
    QTest::newRow("current mode, submode upper-cased")
        << QByteArray("<MODE:3>ssb<SUBMODE:3>lsb<EOR>") << "" << QStringList{"mode=SSB", "submode=LSB"};
    // Names are lower-cased as keys of the JSON object. The ":M" type marker and the CR LF inside
    // a value are kept, and an empty value stays as an empty string.
    QTest::newRow("application and unknown fields into fields JSON")
        << QByteArray("<CALL:4>DL1A<APP_TEST_X:3>abc<My_New_Field:0><app_other_y:4:M>a\r\nb<EOR>") << ""
        << QStringList{"fields={\"app_other_y\":\"a\\r\\nb\",\"app_test_x\":\"abc\",\"my_new_field\":\"\"}",
                       "callsign=DL1A"};
    // The plain column comes from the twin with its accents dropped: "Jiří" gives name "Jiri".
    // COMMENT alone fills comment_intl with the same text.
    QTest::newRow("plain field from its _intl twin")
        << QByteArray("<NAME_INTL:6>Ji\xC5\x99\xC3\xAD<COMMENT:5>hello<EOR>") << ""
        << QStringList{"name=Jiri", QString::fromUtf8("name_intl=Ji\u0159\u00ed"), "comment=hello",
                       "comment_intl=hello", "fields=<null>"};
    // A default for the twin fills the plain column too, folded: "Grüße" gives comment "Grusse".
    QTest::newRow("default for comment_intl fills both")
        << QByteArray("<CALL:4>DL1A<EOR>") << QString::fromUtf8("comment_intl=Gr\u00fc\u00dfe")
        << QStringList{QString::fromUtf8("comment_intl=Gr\u00fc\u00dfe"), "comment=Grusse"};
    QTest::newRow("comment present: its twin is set before the defaults")
        << QByteArray("<COMMENT:5>hello<EOR>") << "comment_intl=default"
        << QStringList{"comment=hello", "comment_intl=hello"};
    // An empty EQSL_QSL_SENT counts as absent and takes its default Q. The given QSL_SENT Y wins
    // over its default.
    QTest::newRow("defaults fill absent and empty fields only")
        << QByteArray("<QSL_SENT:1>Y<EQSL_QSL_SENT:0><EOR>") << "qsl_sent=Q;eqsl_qsl_sent=Q;lotw_qsl_sent=Q"
        << QStringList{"qsl_sent=Y", "eqsl_qsl_sent=Q", "lotw_qsl_sent=Q"};
    QTest::newRow("a default for an unknown field lands in fields")
        << QByteArray("<CALL:4>DL1A<EOR>") << "app_test_x=1"
        << QStringList{"fields={\"app_test_x\":\"1\"}"};
    // Of ten grid characters, the first eight go to gridsquare and the last two to gridsquare_ext,
    // replacing XX from the file. my_gridsquare keeps all ten, and all are upper-cased.
    QTest::newRow("ten-character grid split, lower case")
        << QByteArray("<GRIDSQUARE:10>jn79ab12cd<GRIDSQUARE_EXT:2>XX<MY_GRIDSQUARE:10>jo70aa11bb<EOR>") << ""
        << QStringList{"gridsquare=JN79AB12", "gridsquare_ext=CD", "my_gridsquare=JO70AA11BB"};
    QTest::newRow("grid with blanks trimmed, ext from the file kept")
        << QByteArray("<GRIDSQUARE:6> jn79 <GRIDSQUARE_EXT:2>xx<EOR>") << ""
        << QStringList{"gridsquare=JN79", "gridsquare_ext=xx"};
    // Words and lower case map to codes ("queued" to Q, "yes" and "v" to Y). Values outside a
    // column's set become null: "bugs", the non-existent date 20240230, and V for the HRDLOG
    // status.
    QTest::newRow("parsed statuses and dates")
        << QByteArray("<QSL_RCVD:1>v<QSL_SENT:6>queued<LOTW_QSL_RCVD:3>yes<CLUBLOG_QSO_UPLOAD_STATUS:8>modified"
                      "<QRZCOM_QSO_DOWNLOAD_STATUS:1>i<EQSL_AG:1>u<MORSE_KEY_TYPE:3>bug<MY_MORSE_KEY_TYPE:4>bugs"
                      "<QSLRDATE:8>20240310<LOTW_QSLSDATE:8>20240230<HRDLOG_QSO_UPLOAD_STATUS:1>V<EOR>") << ""
        << QStringList{"qsl_rcvd=Y", "qsl_sent=Q", "lotw_qsl_rcvd=Y", "clublog_qso_upload_status=M",
                       "qrzcom_qso_download_status=I", "eqsl_ag=U", "morse_key_type=BUG",
                       "my_morse_key_type=<null>", "qsl_rdate=2024-03-10", "lotw_qslsdate=<null>",
                       "hrdlog_qso_upload_status=<null>", "fields=<null>"};
    // Free texts keep their blanks and case, references and callsigns are upper-cased, and band_rx
    // is lower-cased.
    QTest::newRow("texts as they stand, references upper-cased")
        << QByteArray("<NAME:4> Jo <RST_SENT:3>5nn<POTA_REF:6>k-0001<STATION_CALLSIGN:6>ok1abc"
                      "<BAND_RX:4>70CM<FREQ:6>14.074<DXCC:3>291<EOR>") << ""
        << QStringList{"name= Jo ", "name_intl= Jo ", "rst_sent=5nn", "pota_ref=K-0001",
                       "station_callsign=OK1ABC", "band_rx=70cm", "freq=14.074", "dxcc=291"};
}

void TestAdifMapping::mapping()
{
    QFETCH(QByteArray, adi);
    QFETCH(QString, defaults);
    QFETCH(QStringList, expected);

    QMap<QString, QString> defaultMap;
    // section(..., 1) keeps everything after the first '=', so a default value may itself contain
    // '='.
    for (const QString &pair : defaults.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        defaultMap.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));

    const QSqlRecord record = mapAdi(adi, defaults.isEmpty() ? nullptr : &defaultMap);
    QVERIFY(!record.isEmpty());
    for (const QString &check : expected) {
        const QString column = check.section(QLatin1Char('='), 0, 0);
        const QString value = check.section(QLatin1Char('='), 1);
        QString actual = shown(record, column);
        // The fields JSON is re-serialised compactly so stored spacing does not matter.
        // QJsonObject orders keys alphabetically, which is why the expected JSON lists keys in
        // that order.
        if (column == QLatin1String("fields") && value != QLatin1String("<null>"))
            actual = QString::fromUtf8(QJsonDocument::fromJson(actual.toUtf8()).toJson(QJsonDocument::Compact));
        // Comparing the whole "column=value" text makes a failure message name the column.
        QCOMPARE(column + QLatin1Char('=') + actual, check);
    }
}

// A record without fields leaves every column of the (cleared) record without value, except
// the QSL statuses, whose absence means "N".
void TestAdifMapping::absentFieldsLeaveNoValue()
{
    // The first record carries an application field so that fields gets a value, which the later
    // clearing must remove; the second record is empty.
    QByteArray data("<CALL:4>DL1A<APP_X_Y:1>z<EOR><EOR>");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    QSqlRecord record = contactsRecord();
    QVERIFY(format.importNext(record));
    // After clearing, any value left in the record can only have come from mapping the empty
    // second record.
    record.clearValues();
    QVERIFY(format.importNext(record));

    const QStringList statuses{"qsl_rcvd", "qsl_sent", "lotw_qsl_rcvd", "lotw_qsl_sent", "eqsl_qsl_rcvd",
                               "eqsl_qsl_sent", "dcl_qsl_rcvd", "dcl_qsl_sent"};
    for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i);
        // The row id is never set by the mapping.
        if (column == QLatin1String("id"))
            continue;
        const QString expected = statuses.contains(column) ? QStringLiteral("N") : QStringLiteral("<null>");
        QCOMPARE(column + QLatin1Char('=') + shown(record, column), column + QLatin1Char('=') + expected);
    }
}

// The same format object may map onto records of another column order.
void TestAdifMapping::recordLayoutChangeIsFollowed()
{
    QByteArray data("<CALL:4>DL1A<BAND:3>20m<EOR><CALL:4>DL2B<BAND:3>40m<EOR>");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);

    QSqlRecord full = contactsRecord();
    QVERIFY(format.importNext(full));
    QCOMPARE(shown(full, QStringLiteral("callsign")), QStringLiteral("DL1A"));

    // A two-column record in its own column order: the values must land by column name, not at the
    // positions used for the full record.
    QSqlRecord small;
    small.append(QSqlField(QStringLiteral("band"), QMetaType::fromType<QString>()));
    small.append(QSqlField(QStringLiteral("callsign"), QMetaType::fromType<QString>()));
    QVERIFY(format.importNext(small));
    // The mapping must not add columns, such as fields, to a record that lacks them.
    QCOMPARE(small.count(), 2);
    QCOMPARE(shown(small, QStringLiteral("callsign")), QStringLiteral("DL2B"));
    QCOMPARE(shown(small, QStringLiteral("band")), QStringLiteral("40m"));
}

// Inputs made to break the reader, and any input the fuzzer ever broke it with, are read and
// mapped without harm: reading ends, and records are bounded by the input.
void TestAdifMapping::hostileInputsMapped()
{
    const QDir dir(QStringLiteral(TUVO_TEST_DATA_DIR "/adif/hostile"));
    const QFileInfoList files = dir.entryInfoList(QDir::Files);
    // An empty directory would let the loop pass without checking anything.
    QVERIFY(!files.isEmpty());
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextStream stream(&file);
        AdiFormat format(stream, true);
        QSqlRecord record = contactsRecord();
        int records = 0;
        while (format.importNext(record)) {
            record.clearValues();
            // Every record ends with the five characters "<EOR>", so a file of n bytes holds at
            // most n / 5 + 1 records. A reader that keeps returning records breaks this bound and
            // fails the test instead of hanging it.
            QVERIFY2(++records <= info.size() / 5 + 1, qPrintable(info.fileName()));
        }
    }
}

namespace {

// A stored value for every column of "contacts" that survives ADI, chosen by the column's
// kind: valid codes for the enumerated columns, dates as the database keeps them, numbers,
// line breaks in the multi-line fields.
QVariant sampleValue(const QSqlField &field, int position)
{
    // Fixed values for columns where a generic sample would not survive the trip. Enumerated
    // columns get valid codes, times are in the stored form with milliseconds, grids are already
    // split the way the mapping splits them, and multi-line texts hold CR LF.
    static const QMap<QString, QVariant> fixed = {
        {"start_time", "2024-03-05T12:34:56.000Z"}, {"end_time", "2024-03-05T12:40:00.000Z"},
        {"callsign", "OK1ABC"}, {"band", "20m"}, {"band_rx", "40m"}, {"mode", "MFSK"}, {"submode", "FT4"},
        {"freq", 14.074}, {"freq_rx", 7.0745}, {"tx_pwr", 100.5}, {"rx_pwr", 5.0}, {"distance", 1234.5},
        {"altitude", 1602.0}, {"my_altitude", 8.25}, {"max_bursts", 3.0},
        {"gridsquare", "JN79AB12"}, {"gridsquare_ext", "CD"}, {"my_gridsquare", "JO70AA11BB"},
        {"my_gridsquare_ext", "EF"}, {"cont", "EU"}, {"ant_path", "G"},
        {"qsl_rcvd", "Y"}, {"qsl_sent", "Q"}, {"lotw_qsl_rcvd", "R"}, {"lotw_qsl_sent", "Y"},
        {"eqsl_qsl_rcvd", "I"}, {"eqsl_qsl_sent", "R"}, {"dcl_qsl_rcvd", "Y"}, {"dcl_qsl_sent", "I"},
        {"qsl_rcvd_via", "B"}, {"qsl_sent_via", "D"}, {"qso_complete", "NIL"}, {"qso_random", "Y"},
        {"force_init", "N"}, {"silent_key", "N"}, {"swl", "Y"},
        {"clublog_qso_upload_status", "Y"}, {"hrdlog_qso_upload_status", "N"},
        {"qrzcom_qso_upload_status", "M"}, {"hamlogeu_qso_upload_status", "Y"},
        {"hamqth_qso_upload_status", "N"}, {"qrzcom_qso_download_status", "I"}, {"eqsl_ag", "U"},
        {"morse_key_type", "BUG"}, {"my_morse_key_type", "SK"},
        {"fields", "{\"app_test_x\": \"abc\", \"my_future_field\": \"1\"}"},
        {"address", "Street 1\r\nCity"}, {"notes", "line one\r\nline two"}, {"qslmsg", "tnx\r\n73"},
        {"qslmsg_rcvd", "cu\r\nagn"}, {"rig", "IC-7300\r\n100 W"}};

    const QString name = field.name();
    if (fixed.contains(name))
        return fixed.value(name);
    // The day cycles through 1 to 28, so every generated date is valid; position 40 gives 40 % 28
    // + 1 = 13, that is "2024-04-13".
    if (name.endsWith(QLatin1String("date")))
        return QStringLiteral("2024-04-%1").arg(position % 28 + 1, 2, 10, QLatin1Char('0'));
    // Integer columns get distinct values, e.g. position 5 gives 16. The doubles end in .5, which
    // binary represents exactly, so the text form reads back unchanged.
    if (field.metaType().id() == QMetaType::Int || field.metaType().id() == QMetaType::LongLong)
        return position * 3 + 1;
    if (field.metaType().id() == QMetaType::Double)
        return position + 0.5;
    // Upper case: some columns are upper-cased on the way in or out.
    return QStringLiteral("%1 V%2").arg(name.toUpper()).arg(position);
}

// Column names are quoted, and values are bound in the same order as the names, so both loops must
// skip the same column, id. The new row's id comes from lastInsertId.
bool insertContact(const QSqlRecord &record, qlonglong &id)
{
    QStringList names, marks;
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i) == QLatin1String("id"))
            continue;
        names << QLatin1Char('"') + record.fieldName(i) + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("INSERT INTO contacts (%1) VALUES (%2)")
                           .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
        return false;
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i) != QLatin1String("id"))
            query.addBindValue(record.value(i));
    }
    if (!query.exec()) {
        qWarning() << query.lastError().text();
        return false;
    }
    id = query.lastInsertId().toLongLong();
    return true;
}

// Returns an empty record when the query fails or finds no row; callers test isEmpty.
QSqlRecord selectContact(qlonglong id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return QSqlRecord();
    return query.record();
}

// Normalises before comparing: null becomes "<null>", and fields JSON is compacted so spacing and
// key order do not count. Times are parsed with milliseconds and printed in UTC without them, e.g.
// "2024-03-05T12:34:56.000Z" becomes "2024-03-05T12:34:56Z".
QString comparable(const QString &column, const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("<null>");
    if (column == QLatin1String("fields"))
        return QString::fromUtf8(QJsonDocument::fromJson(value.toByteArray()).toJson(QJsonDocument::Compact));
    if (column == QLatin1String("start_time") || column == QLatin1String("end_time"))
        return QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toUTC().toString(Qt::ISODate);
    return value.toString();
}

} // namespace

// A contact with a value in every column goes into the database, out as ADI, back in through
// the reader and the mapping, and into the database again: every column but the row id comes
// back the same.
void TestAdifMapping::roundTripEveryColumn()
{
    QSqlRecord original = contactsRecord();
    int exported = 0;
    for (int i = 0; i < original.count(); ++i) {
        const QString name = original.fieldName(i);
        if (name == QLatin1String("id"))
            continue;
        // Counts the columns that exportFieldTable marks as exported.
        if (AdiFormat::exportFieldTable.value(name).exported)
            ++exported;
        original.setValue(i, sampleValue(original.field(i), i));
    }
    QCOMPARE(exported, 158);
    // ADI carries the plain form of a text pair only: the twins read back as copies.
    for (auto it = AdiFormat::INTLFields.cbegin(); it != AdiFormat::INTLFields.cend(); ++it)
        original.setValue(it.value(), original.value(it.key()));

    qlonglong firstId = 0;
    QVERIFY(insertContact(original, firstId));
    // The re-read row, not the in-memory record, is the baseline, so conversions made by the
    // database on insert apply to both sides.
    const QSqlRecord stored = selectContact(firstId);
    QVERIFY(!stored.isEmpty());

    QByteArray adi;
    {
        QBuffer buffer(&adi);
        buffer.open(QIODevice::WriteOnly);
        QTextStream stream(&buffer);
        AdiFormat writer(stream, true);
        writer.exportStart();
        writer.exportContact(stored);
    }

    QBuffer buffer(&adi);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat reader(stream, true);
    reader.importStart();
    QSqlRecord mapped = contactsRecord();
    QVERIFY(reader.importNext(mapped));
    // The export must read back without problems, and as exactly one record.
    QVERIFY(reader.takeReadProblems().isEmpty());
    QVERIFY(!reader.importNext(mapped));

    qlonglong secondId = 0;
    QVERIFY(insertContact(mapped, secondId));
    const QSqlRecord again = selectContact(secondId);

    for (int i = 0; i < stored.count(); ++i) {
        const QString column = stored.fieldName(i);
        if (column == QLatin1String("id"))
            continue;
        const QString before = comparable(column, stored.value(i));
        // A column without a stored value would compare null with null and prove nothing, so every
        // column must have one.
        QVERIFY2(before != QLatin1String("<null>"), qPrintable(column));
        QCOMPARE(column + QLatin1Char('=') + comparable(column, again.value(column)),
                 column + QLatin1Char('=') + before);
    }
}

// Runs the tests under a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestAdifMapping)
#include "tst_adifmapping.moc"

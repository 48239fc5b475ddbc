/*
 * Checks AdiFormat's static ADIF knowledge and the exact bytes its ADI writer produces. The table
 * tests read exportFieldTable and INTLFields directly. The classification, line-break, parser,
 * date, time, grid and _intl twin tests call the static helpers with data-driven rows. The writer
 * tests build a QSqlRecord with record(), pass it through exportBytes() and compare the exact
 * bytes. initTestCase sets a non-UTC process time zone before any test runs, so a writer that used
 * local time instead of UTC would produce wrong bytes. Each writer test makes its own buffer,
 * stream and AdiFormat, so the rows share no state.
 */
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>

#include "logformat/adiformat.h"

// The static knowledge of ADIF (field tables, classification, value parsers, normalisation)
// and the ADI writer's bytes.
class TestAdiFormat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // fieldTableShape checks counts and naming rules across the whole table; fieldTableRows checks
    // the mapping and format code of chosen single rows.
    void fieldTableShape();
    void fieldTableRows_data();
    void fieldTableRows();
    void intlPairs();

    void validFieldName_data();
    void validFieldName();
    void multilineField_data();
    void multilineField();
    void lineBreaks_data();
    void lineBreaks();

    void parsers_data();
    void parsers();
    void parseDateAndTime_data();
    void parseDateAndTime();
    void gridNormalisation_data();
    void gridNormalisation();
    void intlTwins_data();
    void intlTwins();

    void header();
    void fixtureContactBytes();
    void minimalContactFieldOrder();
    void formatters_data();
    void formatters();
    void handBuiltRecordWithoutTypesWritesNoTableField();
};

namespace {

// The field gets the value's own meta type, so records built with record() carry typed fields.
// handBuiltRecordWithoutTypesWritesNoTableField shows that the writer skips table fields without a
// type, so this typing decides whether a field is written at all.
QSqlField field(const QString &name, const QVariant &value)
{
    QSqlField f(name, value.metaType(), QStringLiteral("contacts"));
    f.setValue(value);
    return f;
}

// Appends the fields in the order listed; QSqlRecord::append does not replace a field of the same
// name, so a repeated name would add a second field.
QSqlRecord record(std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    QSqlRecord r;
    for (const auto &[name, value] : fields)
        r.append(field(QString::fromLatin1(name), value));
    return r;
}

// What exportContact writes for a record, as bytes of the Latin-1 stream.
QByteArray exportBytes(const QSqlRecord &r, QMap<QString, QString> *extra = nullptr)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    format.exportContact(r, extra);
    // QTextStream buffers its output. Flushing moves every written character into the buffer, so
    // out holds the whole export when it is returned.
    stream.flush();
    return out;
}

} // namespace

void TestAdiFormat::initTestCase()
{
    // Start and end times must come out in UTC whatever zone the machine is in.
    qputenv("TZ", "America/Denver");
    // tzset makes the C library read TZ again; without it, the changed environment might not reach
    // local-time conversions in this process.
    tzset();
}

void TestAdiFormat::fieldTableShape()
{
    const auto &table = AdiFormat::exportFieldTable;
    // The per-code counts below add up to this size: 119 + 2 + 15 + 14 + 0 + 8 = 158. So every row
    // uses one of these codes and no row uses TIME.
    QCOMPARE(table.size(), 158);

    QMap<int, int> perCode;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // Every row is exported, has no ADIF type letter and has a lower-case ADIF name; the key
        // is printed so a failure names the column.
        QVERIFY2(it->exported, qPrintable(it.key()));
        QVERIFY2(it->adifType.isEmpty(), qPrintable(it.key()));
        QCOMPARE(it->adifName, it->adifName.toLower());
        ++perCode[it->formatCode];
        // Only these three columns are renamed on export. Every other key must equal its ADIF
        // name, so a newly renamed column has to be added to this condition.
        const bool renamed = it.key() == QLatin1String("callsign") || it.key() == QLatin1String("qsl_rdate")
                             || it.key() == QLatin1String("qsl_sdate");
        if (!renamed)
            QCOMPARE(it->adifName, it.key());
    }
    QCOMPARE(perCode.value(AdiFormat::TEXT), 119);
    QCOMPARE(perCode.value(AdiFormat::LOWER), 2);
    QCOMPARE(perCode.value(AdiFormat::UPPER), 15);
    QCOMPARE(perCode.value(AdiFormat::DATE), 14);
    QCOMPARE(perCode.value(AdiFormat::TIME), 0);
    QCOMPARE(perCode.value(AdiFormat::QSLSTATUS), 8);

    // Columns with rules of their own are not in the table.
    for (const char *column : {"id", "start_time", "end_time", "fields", "CALLSIGN"})
        QVERIFY(!table.contains(QString::fromLatin1(column)));
    // QMap::value on a missing key returns a default-constructed ExportFieldParams. The test pins
    // that default as not exported with the TEXT code, so callers can look up any column without
    // calling contains() first.
    const AdiFormat::ExportFieldParams missing = table.value(QStringLiteral("no_such_column"));
    QVERIFY(!missing.exported);
    QCOMPARE(missing.formatCode, int(AdiFormat::TEXT));
}

void TestAdiFormat::fieldTableRows_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("adifName");
    QTest::addColumn<int>("formatCode");

    // The rows cover the three renamed columns, at least one column of each code in use, and
    // upload/download status columns that stay TEXT. In formatters, a QSLSTATUS value "N" is
    // dropped, while TEXT keeps it.
    QTest::newRow("callsign") << "callsign" << "call" << int(AdiFormat::TEXT);
    QTest::newRow("qsl_rdate") << "qsl_rdate" << "qslrdate" << int(AdiFormat::DATE);
    QTest::newRow("qsl_sdate") << "qsl_sdate" << "qslsdate" << int(AdiFormat::DATE);
    QTest::newRow("band") << "band" << "band" << int(AdiFormat::LOWER);
    QTest::newRow("band_rx") << "band_rx" << "band_rx" << int(AdiFormat::LOWER);
    QTest::newRow("pota_ref") << "pota_ref" << "pota_ref" << int(AdiFormat::UPPER);
    QTest::newRow("eqsl_ag") << "eqsl_ag" << "eqsl_ag" << int(AdiFormat::UPPER);
    QTest::newRow("qrzcom_qso_download_date") << "qrzcom_qso_download_date" << "qrzcom_qso_download_date"
                                              << int(AdiFormat::DATE);
    QTest::newRow("dcl_qsl_sent") << "dcl_qsl_sent" << "dcl_qsl_sent" << int(AdiFormat::QSLSTATUS);
    QTest::newRow("upload status is text") << "clublog_qso_upload_status" << "clublog_qso_upload_status"
                                           << int(AdiFormat::TEXT);
    QTest::newRow("download status is text") << "qrzcom_qso_download_status" << "qrzcom_qso_download_status"
                                             << int(AdiFormat::TEXT);
    QTest::newRow("qslmsg_rcvd") << "qslmsg_rcvd" << "qslmsg_rcvd" << int(AdiFormat::TEXT);
}

void TestAdiFormat::fieldTableRows()
{
    QFETCH(QString, column);
    QFETCH(QString, adifName);
    QFETCH(int, formatCode);

    // contains() is checked first, because a missing column would otherwise compare the default
    // parameters and fail less clearly.
    QVERIFY(AdiFormat::exportFieldTable.contains(column));
    const AdiFormat::ExportFieldParams params = AdiFormat::exportFieldTable.value(column);
    QCOMPARE(params.adifName, adifName);
    QCOMPARE(params.formatCode, formatCode);
}

void TestAdiFormat::intlPairs()
{
    const auto &pairs = AdiFormat::INTLFields;
    // INTLFields is a QMap, so its keys are sorted and firstKey/lastKey are the alphabetical ends
    // of the 19 plain columns.
    QCOMPARE(pairs.size(), 19);
    QCOMPARE(pairs.firstKey(), QStringLiteral("address"));
    QCOMPARE(pairs.lastKey(), QStringLiteral("sig_info"));
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        // The twin name is always the plain name plus "_intl", and no twin is a key of the export
        // table, so ADI export never writes a twin directly.
        QCOMPARE(it.value(), it.key() + QStringLiteral("_intl"));
        // ADI carries the plain field only.
        QCOMPARE(AdiFormat::exportFieldTable.value(it.key()).formatCode, int(AdiFormat::TEXT));
        QVERIFY(!AdiFormat::exportFieldTable.contains(it.value()));
    }
}

void TestAdiFormat::validFieldName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    // From the rows, a valid name starts with an ASCII letter and holds only ASCII letters, digits
    // and underscores. It must not start with "xml" in any case. An "APP_" name needs a non-empty
    // program part and a non-empty field part. For example, "APP_TEST_" fails, while a bare "APP"
    // passes as an ordinary name.
    QTest::newRow("upper-case ADIF name") << "CALL" << true;
    QTest::newRow("lower-case ADIF name") << "call" << true;
    QTest::newRow("with digits and underscore") << "my_sig_info2" << true;
    QTest::newRow("application field") << "APP_N1MM_EXCHANGE1" << true;
    QTest::newRow("application field, lower case") << "app_test_x" << true;
    QTest::newRow("application field, one-letter parts") << "app_a_b" << true;
    QTest::newRow("APP_ with one part only") << "APP_TEST" << false;
    QTest::newRow("APP_ with empty program part") << "APP__FIELD" << false;
    QTest::newRow("APP_ with empty field part") << "APP_TEST_" << false;
    QTest::newRow("APP alone") << "APP" << true;
    QTest::newRow("begins with xml") << "xmlfield" << false;
    QTest::newRow("begins with XmL") << "XmLfield" << false;
    QTest::newRow("begins with a digit") << "9call" << false;
    QTest::newRow("begins with an underscore") << "_call" << false;
    QTest::newRow("contains a blank") << "my call" << false;
    QTest::newRow("contains a hyphen") << "my-call" << false;
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("n\u00e4me") << false;
    QTest::newRow("empty") << "" << false;
}

void TestAdiFormat::validFieldName()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(AdiFormat::isValidFieldName(name), valid);
}

void TestAdiFormat::multilineField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("nameIsMultiline");
    QTest::addColumn<bool>("fieldIsMultiline");

    // isMultilineFieldName judges by the name alone, ignoring case ("NOTES"). isMultilineField
    // lets a type letter override the name in either direction: "S" makes notes single-line, and
    // the lower-case "m" makes comment multi-line. An empty type falls back to the name.
    // Application fields and _intl names count as multi-line by name.
    QTest::newRow("notes, no type") << "notes" << "" << true << true;
    QTest::newRow("NOTES in upper case") << "NOTES" << "" << true << true;
    QTest::newRow("notes typed S") << "notes" << "S" << true << false;
    QTest::newRow("comment, no type") << "comment" << "" << false << false;
    QTest::newRow("comment typed m") << "comment" << "m" << false << true;
    QTest::newRow("application field") << "App_Test_X" << "" << true << true;
    QTest::newRow("qslmsg_rcvd") << "qslmsg_rcvd" << "" << true << true;
    QTest::newRow("rig_intl") << "rig_intl" << "" << true << true;
    QTest::newRow("address typed M") << "address" << "M" << true << true;
}

void TestAdiFormat::multilineField()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, nameIsMultiline);
    QFETCH(bool, fieldIsMultiline);
    QCOMPARE(AdiFormat::isMultilineFieldName(name), nameIsMultiline);
    QCOMPARE(AdiFormat::isMultilineField(name, type), fieldIsMultiline);
}

void TestAdiFormat::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("multiline");
    QTest::addColumn<QString>("expected");

    // CR LF, a lone CR and a lone LF each count as one break. A single-line field drops the breaks
    // without putting anything in their place, as "onetwothreefour" shows.
    const QString mixed = QStringLiteral("one\r\ntwo\rthree\nfour");
    QTest::newRow("multi-line: every break becomes CR LF") << mixed << true << "one\r\ntwo\r\nthree\r\nfour";
    QTest::newRow("single-line: lines joined") << mixed << false << "onetwothreefour";
    // LF followed by CR is not read as one pair: "a\n\rb" holds two breaks, so each becomes its
    // own CR LF.
    QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << true << "a\r\n\r\nb";
    QTest::newRow("no break") << QStringLiteral("plain") << true << "plain";
}

void TestAdiFormat::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(bool, multiline);
    QFETCH(QString, expected);
    // The third argument is the line break written into multi-line text.
    QCOMPARE(AdiFormat::normalizeLineBreaks(text, multiline, QStringLiteral("\r\n")), expected);
}

void TestAdiFormat::parsers_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QString>("input");
    // none is a default-constructed QString, which is null and differs from the empty string "". A
    // null result means the parser rejects the input.
    QTest::addColumn<QString>("expected");   // a null QString: no value

    const QString none;
    // qslRcvd and qslSent never return null: unknown and empty input both fall back to "N". A
    // status of the other direction is rejected too, so "Q" is not received and "V" is not sent.
    QTest::newRow("qsl_rcvd v") << "qslRcvd" << "v" << "Y";
    QTest::newRow("qsl_rcvd yes") << "qslRcvd" << "yes" << "Y";
    QTest::newRow("qsl_rcvd Y") << "qslRcvd" << "Y" << "Y";
    QTest::newRow("qsl_rcvd requested") << "qslRcvd" << "requested" << "R";
    QTest::newRow("qsl_rcvd i") << "qslRcvd" << "i" << "I";
    QTest::newRow("qsl_rcvd Q is not a received status") << "qslRcvd" << "Q" << "N";
    QTest::newRow("qsl_rcvd X") << "qslRcvd" << "X" << "N";
    QTest::newRow("qsl_rcvd empty") << "qslRcvd" << "" << "N";
    QTest::newRow("qsl_sent queued") << "qslSent" << "queued" << "Q";
    QTest::newRow("qsl_sent y") << "qslSent" << "y" << "Y";
    QTest::newRow("qsl_sent R") << "qslSent" << "R" << "R";
    QTest::newRow("qsl_sent I") << "qslSent" << "I" << "I";
    QTest::newRow("qsl_sent V") << "qslSent" << "V" << "N";
    QTest::newRow("qsl_sent empty") << "qslSent" << "" << "N";
    // uploadStatus, downloadStatus, eqslAg and morseKeyType return null for values outside their
    // own sets and for empty input. In the rows, whole words such as "modified", "Yes" and "bug"
    // map to their codes.
    QTest::newRow("upload modified") << "uploadStatus" << "modified" << "M";
    QTest::newRow("upload y") << "uploadStatus" << "y" << "Y";
    QTest::newRow("upload N") << "uploadStatus" << "N" << "N";
    QTest::newRow("upload V") << "uploadStatus" << "V" << none;
    QTest::newRow("upload empty") << "uploadStatus" << "" << none;
    QTest::newRow("download i") << "downloadStatus" << "i" << "I";
    QTest::newRow("download M") << "downloadStatus" << "M" << none;
    QTest::newRow("download empty") << "downloadStatus" << "" << none;
    QTest::newRow("eqsl_ag u") << "eqslAg" << "u" << "U";
    QTest::newRow("eqsl_ag Yes") << "eqslAg" << "Yes" << "Y";
    QTest::newRow("eqsl_ag M") << "eqslAg" << "M" << none;
    QTest::newRow("eqsl_ag empty") << "eqslAg" << "" << none;
    QTest::newRow("morse key bug") << "morseKeyType" << "bug" << "BUG";
    QTest::newRow("morse key CPU") << "morseKeyType" << "CPU" << "CPU";
    // Morse key types must match a whole word exactly: "BUGS" is rejected although it starts with
    // "BUG", and " SK" is rejected because blanks are not trimmed.
    QTest::newRow("morse key BUGS") << "morseKeyType" << "BUGS" << none;
    QTest::newRow("morse key with blank") << "morseKeyType" << " SK" << none;
    QTest::newRow("morse key empty") << "morseKeyType" << "" << none;
}

void TestAdiFormat::parsers()
{
    QFETCH(QString, parser);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    // Every row's parser name must be a key here; for a missing key, QMap::value would return a
    // null function pointer, and the call would dereference it.
    const QMap<QString, QString (*)(const QString &)> parsers = {
        {QStringLiteral("qslRcvd"), &AdiFormat::parseQslRcvd},
        {QStringLiteral("qslSent"), &AdiFormat::parseQslSent},
        {QStringLiteral("uploadStatus"), &AdiFormat::parseUploadStatus},
        {QStringLiteral("downloadStatus"), &AdiFormat::parseDownloadStatus},
        {QStringLiteral("eqslAg"), &AdiFormat::parseEqslAg},
        {QStringLiteral("morseKeyType"), &AdiFormat::parseMorseKeyType},
    };
    const QString result = parsers.value(parser)(input);
    QCOMPARE(result, expected);
    // QCOMPARE on QString treats null and empty as equal, so this line checks separately that "no
    // value" and "empty value" are told apart.
    QCOMPARE(result.isNull(), expected.isNull());
}

void TestAdiFormat::parseDateAndTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QDate>("expectedDate");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QTime>("expectedTime");

    // From the rows, a date must be exactly eight digits, yyyyMMdd, and a time must be four or six
    // digits, HHmm or HHmmss. Separators, letters, wrong lengths and impossible values such as 30
    // February, hour 24 or minute 60 give an invalid QDate or QTime.
    QTest::newRow("date and time with seconds") << "20240305" << QDate(2024, 3, 5) << "123456" << QTime(12, 34, 56);
    QTest::newRow("time without seconds") << "19991231" << QDate(1999, 12, 31) << "2359" << QTime(23, 59);
    QTest::newRow("midnight") << "20000101" << QDate(2000, 1, 1) << "0000" << QTime(0, 0);
    QTest::newRow("30 February, hour 24") << "20240230" << QDate() << "2400" << QTime();
    QTest::newRow("hyphens, colon") << "2024-03-05" << QDate() << "12:34" << QTime();
    QTest::newRow("minute 60") << "20240305" << QDate(2024, 3, 5) << "1260" << QTime();
    QTest::newRow("seven and five characters") << "2024030" << QDate() << "12345" << QTime();
    QTest::newRow("letters") << "2024O3O5" << QDate() << "12a4" << QTime();
    QTest::newRow("empty") << "" << QDate() << "" << QTime();
}

void TestAdiFormat::parseDateAndTime()
{
    QFETCH(QString, date);
    QFETCH(QDate, expectedDate);
    QFETCH(QString, time);
    QFETCH(QTime, expectedTime);
    QCOMPARE(AdiFormat::parseDate(date), expectedDate);
    QCOMPARE(AdiFormat::parseTime(time), expectedTime);
}

void TestAdiFormat::gridNormalisation_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("expectedGrid");
    QTest::addColumn<QString>("expectedExt");

    // The grid is trimmed and upper-cased. Eight characters stay in gridsquare. Ten characters are
    // split: the first eight stay, and the last two replace gridsquare_ext in upper case, so
    // "keep" becomes "CD". A grid of only blanks is left exactly as it was, not trimmed to empty.
    QTest::newRow("four characters, lower case, blanks") << " jn79 " << "keep" << "JN79" << "keep";
    QTest::newRow("eight characters are not split") << "jn79ab12" << "keep" << "JN79AB12" << "keep";
    QTest::newRow("ten characters are split") << "jn79ab12cd" << "keep" << "JN79AB12" << "CD";
    QTest::newRow("only blanks stay as they are") << "   " << "keep" << "   " << "keep";
}

void TestAdiFormat::gridNormalisation()
{
    QFETCH(QString, grid);
    QFETCH(QString, ext);
    QFETCH(QString, expectedGrid);
    QFETCH(QString, expectedExt);

    QSqlRecord r = record({{"gridsquare", grid}, {"gridsquare_ext", ext}, {"my_gridsquare", QStringLiteral("jo70aa11bb")}});
    AdiFormat::normalizeGridFields(r);
    QCOMPARE(r.value(QStringLiteral("gridsquare")).toString(), expectedGrid);
    QCOMPARE(r.value(QStringLiteral("gridsquare_ext")).toString(), expectedExt);
    QCOMPARE(r.value(QStringLiteral("my_gridsquare")).toString(), QStringLiteral("jo70aa11bb"));
}

void TestAdiFormat::intlTwins_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("intl");
    QTest::addColumn<QString>("expectedPlain");
    QTest::addColumn<QString>("expectedIntl");

    const QString city = QString::fromUtf8("\u0158\u00ed\u010dany");
    // A missing plain value is made from the twin with accents stripped, giving "Ricany". A
    // missing twin is copied from the plain value. Two values that are both set are left as they
    // are, even when they differ. A character that has no ASCII form becomes "?".
    QTest::newRow("plain from twin, accents removed") << "" << city << "Ricany" << city;
    QTest::newRow("twin from plain, unchanged") << "Praha" << "" << "Praha" << "Praha";
    QTest::newRow("both set and different stay") << "Praha" << city << "Praha" << city;
    QTest::newRow("no ASCII form becomes ?") << "" << QString(QChar(0xFFFF)) << "?" << QString(QChar(0xFFFF));
    QTest::newRow("both empty") << "" << "" << "" << "";
}

// The same rule on a contact map and on a record.
void TestAdiFormat::intlTwins()
{
    QFETCH(QString, plain);
    QFETCH(QString, intl);
    QFETCH(QString, expectedPlain);
    QFETCH(QString, expectedIntl);

    QMap<QString, QVariant> contact;
    if (!plain.isEmpty())
        contact.insert(QStringLiteral("qth"), plain);
    if (!intl.isEmpty())
        contact.insert(QStringLiteral("qth_intl"), intl);
    AdiFormat::preprocessINTLFields(contact);
    QCOMPARE(contact.value(QStringLiteral("qth")).toString(), expectedPlain);
    QCOMPARE(contact.value(QStringLiteral("qth_intl")).toString(), expectedIntl);
    if (expectedPlain.isEmpty())
        QVERIFY(contact.isEmpty());

    // The record always has both columns, with empty strings for absent values, so the record
    // overload must treat an empty value the way the map overload treats a missing key.
    QSqlRecord r = record({{"qth", plain}, {"qth_intl", intl}});
    AdiFormat::preprocessINTLFields(r);
    QCOMPARE(r.value(QStringLiteral("qth")).toString(), expectedPlain);
    QCOMPARE(r.value(QStringLiteral("qth_intl")).toString(), expectedIntl);

    // A record without the twin column is left alone.
    QSqlRecord plainOnly = record({{"qth", plain}});
    // With no qth_intl column, the single-pair overload must not append one: the record still has
    // exactly one field.
    AdiFormat::preprocessINTLField(QStringLiteral("qth"), QStringLiteral("qth_intl"), plainOnly);
    QCOMPARE(plainOnly.count(), 1);
}

void TestAdiFormat::header()
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    // The timestamp has whole seconds, so the window starts one second before exportStart to allow
    // for the truncation.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    format.exportStart();
    stream.flush();

    // The header is matched with a pattern because CREATED_TIMESTAMP changes on each run. The
    // pattern requires a leading blank, upper-case tag names, one field per line, and <EOH>
    // followed by an empty line.
    const QRegularExpression shape(QStringLiteral(
        "^ <ADIF_VER:5>3\\.1\\.7\n<PROGRAMID:4>Tuvo\n<PROGRAMVERSION:6>0\\.51\\.0\n"
        "<CREATED_TIMESTAMP:15>(\\d{8} \\d{6})\n<EOH>\n\n$"));
    const QRegularExpressionMatch match = shape.match(QString::fromLatin1(out));
    QVERIFY2(match.hasMatch(), out.constData());
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMdd hhmmss"));
    QVERIFY(stamp.isValid());
    // fromString reads the digits as local time. They are put back into a UTC QDateTime
    // unconverted, so the digits as written must fall inside the UTC window. A stamp in the
    // machine's zone set in initTestCase would be hours off and fail.
    QDateTime stampUtc(stamp.date(), stamp.time(), Qt::UTC);
    QVERIFY(stampUtc >= before);
    QVERIFY(stampUtc <= QDateTime::currentDateTimeUtc().addSecs(1));
}

// One contact that touches every rule of the writer: field order, transliteration and its
// length, line breaks of multi-line and single-line fields, omitted values, case rules,
// UTC times, kept and caller's extra fields.
void TestAdiFormat::fixtureContactBytes()
{
    // The fields column is JSON. An entry is either a plain value or an object with a value and a
    // type. It mixes names that isValidFieldName accepts and rejects, with a number and an empty
    // string beside them.
    const QString fields = QStringLiteral(R"({
        "app_test_multi": {"value": "first\nsecond", "type": "M"},
        "APP_Test_Case": "kept case",
        "9invalid": "skipped",
        "xmlname": "skipped",
        "app_test_number": 5,
        "app_test_empty": ""
    })");
    // The start time 23:34:56 at -02:00 is 01:34:56 UTC on 6 March, so the written date rolls over
    // to the next day. gridsquare has ten characters and blanks, so the split rule applies.
    // sat_name is a null string and qth an empty one.
    const QSqlRecord r = record({
        {"id", 17},
        {"start_time", QStringLiteral("2024-03-05T23:34:56.000-02:00")},
        {"end_time", QStringLiteral("2024-03-06T01:40:00.000Z")},
        {"callsign", QStringLiteral("OK1ABC")},
        {"rst_sent", QStringLiteral("599")},
        {"freq", 14.074},
        {"band", QStringLiteral("20M")},
        {"mode", QStringLiteral("MFSK")},
        {"submode", QStringLiteral("FT4")},
        {"name", QString::fromUtf8("Ji\u0159\u00ed \u00d1and\u00fa")},
        {"gridsquare", QStringLiteral(" jn79ab12cd ")},
        {"gridsquare_ext", QVariant(QMetaType::fromType<QString>())},
        {"dxcc", 503},
        {"qsl_rcvd", QStringLiteral("N")},
        {"qsl_rdate", QStringLiteral("2024-03-10")},
        {"qsl_sent", QStringLiteral("Y")},
        {"tx_pwr", 100.0},
        {"fields", fields},
        {"address", QStringLiteral("Street 1\nCity\r\nCountry")},
        {"address_intl", QString::fromUtf8("Stra\u00dfe 1")},
        {"comment", QStringLiteral("line one\r\nline two")},
        {"clublog_qso_upload_status", QStringLiteral("N")},
        {"notes", QStringLiteral("a\rb")},
        {"pota_ref", QStringLiteral("k-0001")},
        {"sat_name", QString()},
        {"qth", QStringLiteral("")},
    });
    QMap<QString, QString> extra = {{QStringLiteral("app_eqsl_qth_nickname"), QStringLiteral("Home")},
                                    {QStringLiteral("APP_X_Y"), QStringLiteral("z")}};

    // TUVO_TEST_DATA_DIR comes from the build. The whole file is compared byte for byte, so any
    // change in field order, length prefix, case or line ending fails the test.
    QFile expected(QStringLiteral(TUVO_TEST_DATA_DIR "/adif/fixture-contact.adi"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(exportBytes(r, &extra), expected.readAll());
}

void TestAdiFormat::minimalContactFieldOrder()
{
    // The output puts call, band and mode first, then qso_date and time_on from start_time, then
    // <eor> and an empty line, all with lower-case tags. id, the null end_time and the null fields
    // column write nothing. 2024-01-02 03:04:05 UTC becomes 20240102 and 030405.
    const QSqlRecord r = record({
        {"id", 1},
        {"start_time", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC)},
        {"end_time", QVariant(QMetaType::fromType<QString>())},
        {"callsign", QStringLiteral("DL1A")},
        {"band", QStringLiteral("40m")},
        {"mode", QStringLiteral("CW")},
        {"fields", QVariant(QMetaType::fromType<QString>())},
    });
    QCOMPARE(exportBytes(r), QByteArray("<call:4>DL1A\n<band:3>40m\n<mode:2>CW\n"
                                        "<qso_date:8>20240102\n<time_on:6>030405\n<eor>\n\n"));
}

void TestAdiFormat::formatters_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // Reals are written in their shortest form, without a trailing ".0" and without an exponent:
    // 0.00001 stays decimal.
    QTest::newRow("real in shortest form") << int(AdiFormat::TEXT) << QVariant(14.074) << "14.074";
    QTest::newRow("whole real without decimals") << int(AdiFormat::TEXT) << QVariant(7.0) << "7";
    QTest::newRow("small real without exponent") << int(AdiFormat::TEXT) << QVariant(0.00001) << "0.00001";
    QTest::newRow("integer") << int(AdiFormat::TEXT) << QVariant(qlonglong(291)) << "291";
    QTest::newRow("lower") << int(AdiFormat::LOWER) << QVariant(QStringLiteral("20M")) << "20m";
    QTest::newRow("upper") << int(AdiFormat::UPPER) << QVariant(QStringLiteral("k-0001")) << "K-0001";
    // A DATE value may be ISO text or a QDate. Anything else formats to an empty string.
    QTest::newRow("ISO date text") << int(AdiFormat::DATE) << QVariant(QStringLiteral("2024-03-10")) << "20240310";
    QTest::newRow("date value") << int(AdiFormat::DATE) << QVariant(QDate(2024, 3, 10)) << "20240310";
    QTest::newRow("date not a date") << int(AdiFormat::DATE) << QVariant(QStringLiteral("10.3.2024")) << "";
    QTest::newRow("time") << int(AdiFormat::TIME) << QVariant(QTime(1, 2, 3)) << "010203";
    // QSLSTATUS drops only an upper-case "N": the lower-case "n" is written as it stands.
    QTest::newRow("QSL status N omitted") << int(AdiFormat::QSLSTATUS) << QVariant(QStringLiteral("N")) << "";
    QTest::newRow("QSL status n kept") << int(AdiFormat::QSLSTATUS) << QVariant(QStringLiteral("n")) << "n";
    QTest::newRow("QSL status R") << int(AdiFormat::QSLSTATUS) << QVariant(QStringLiteral("R")) << "R";
    // A code outside the enum, here 42, is formatted as plain text.
    QTest::newRow("unknown code as text") << 42 << QVariant(QStringLiteral("Ab")) << "Ab";
}

void TestAdiFormat::formatters()
{
    QFETCH(int, code);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    QString text;
    QTextStream stream(&text);
    // formatValue is a member function, so an AdiFormat over a string stream is built just to call
    // it.
    AdiFormat format(stream, true);
    QCOMPARE(format.formatValue(code, value), expected);
}

// Fields without a value type (a record built by hand) are not written; the times are.
void TestAdiFormat::handBuiltRecordWithoutTypesWritesNoTableField()
{
    QSqlRecord r;
    // A QSqlField built from a name alone has no value type, so setting a value leaves it untyped,
    // unlike the fields made by field().
    QSqlField call(QStringLiteral("callsign"));
    call.setValue(QStringLiteral("DL1A"));
    r.append(call);
    // A stored time without zone is UTC, not the machine's local time.
    r.append(field(QStringLiteral("start_time"), QStringLiteral("2024-01-02 03:04:05")));
    // The call is missing from the output, while the date and time from start_time are still
    // written.
    QCOMPARE(exportBytes(r), QByteArray("<qso_date:8>20240102\n<time_on:6>030405\n<eor>\n\n"));
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAdiFormat)
#include "tst_adiformat.moc"

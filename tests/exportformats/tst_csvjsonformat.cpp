/*
 * Runs stored contacts through the CSV and JSON export formats and checks the exact text they
 * produce. init empties the contacts table before every test, so each test sees only the rows it
 * inserts. exportStored calls exportStart, then exportContact once per stored record, then
 * exportEnd, writing into an in-memory buffer. CSV output is split back into named rows by
 * parseCsv, and JSON output is parsed with QJsonDocument. Other tests drive runExport with a field
 * subset and a date range, export to a device that fails every write, and create formats by name
 * through the factory.
 */
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>

#include "common/testdatabase.h"
#include "exporthelpers.h"
#include "logformat/csvformat.h"
#include "logformat/jsonformat.h"

// CSV and JSON exports of real stored contacts: quoting, the union header, the document
// shape and what each format does with dates, empty values, line breaks and accents.
class TestCsvJsonFormat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void csvQuoting_data();
    void csvQuoting();
    void csvExport();
    void csvHeaderOrder();
    void csvEmptyExport();
    void jsonExport();
    void jsonEmptyExport();
    void exportRunWithFieldSubset_data();
    void exportRunWithFieldSubset();
    void fullDiskFailsTheRun_data();
    void fullDiskFailsTheRun();
    void factory();

private:
    // The stored contacts through a format, as UTF-8 bytes.
    static QByteArray exportStored(LogFormat::Type type, QMap<QString, QString> *extraFields = nullptr);

    // Created once in initTestCase and kept for the whole run, so the database stays available
    // across every test and every init call.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// The rows of a CSV text (quoted cells with doubled quotes and line breaks), each a map from
// the header's names to the cells.
QList<QMap<QString, QString>> parseCsv(const QString &text, QStringList *header)
{
    // lines collects finished rows and cells the current row, while quoted marks a position inside
    // a quoted cell, where commas and line breaks are kept as text.
    QList<QStringList> lines;
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote: for "say ""hi""" each
            // pair adds one quote, and ++i skips the second of the pair.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                // A lone quote only closes the quoted part; any later characters before the next
                // comma still join the same cell.
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells << cell;
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            cells << cell;
            lines << cells;
            cells.clear();
            cell.clear();
        } else {
            cell += c;
        }
    }
    *header = lines.isEmpty() ? QStringList() : lines.takeFirst();
    QList<QMap<QString, QString>> rows;
    for (const QStringList &line : lines) {
        // A row with the wrong cell count only warns. Extra cells are dropped, and missing names
        // get no entry, so value() returns an empty QString for them.
        if (line.size() != header->size())
            qWarning() << "row of" << line.size() << "cells under" << header->size() << "names";
        QMap<QString, QString> row;
        for (qsizetype i = 0; i < line.size() && i < header->size(); ++i)
            row.insert(header->at(i), line.at(i));
        rows << row;
    }
    return rows;
}

// Two contacts that show the differences between the formats.
bool storeFixtureContacts()
{
    // The first contact carries CRLF line breaks, a comma and quotes in its comment, an accented
    // intl name, a lowercase extended grid and two kept fields in its fields JSON. The second has
    // no end time and few values. The && skips the second insert if the first fails.
    return insertContact({{"callsign", "DL1ABC"},
                           {"band", "20M"},
                           {"mode", "CW"},
                           {"freq", 14.025},
                           {"start_time", QDateTime(QDate(2024, 6, 1), QTime(14, 25, 7), Qt::UTC)},
                           {"end_time", QDateTime(QDate(2024, 6, 1), QTime(14, 26, 0), Qt::UTC)},
                           {"name", "Hans Muller"},
                           {"name_intl", QString::fromUtf8("Hans Müller")},
                           {"comment", "rig: 100 W, \"dipole\"\r\nnice"},
                           {"notes", "line one\r\nline two"},
                           {"gridsquare", "jo62qm12ab"},
                           {"qsl_sent", "N"},
                           {"qsl_sdate", "2024-06-02"},
                           {"fields", "{\"app_test_points\": \"3\", \"zz_kept\": \"x\"}"}})
               > 0
           && insertContact({{"callsign", "K1ABC"},
                           {"band", "40m"},
                           {"mode", "SSB"},
                           {"start_time", QDateTime(QDate(2024, 6, 2), QTime(1, 2, 3), Qt::UTC)},
                           {"qsl_sent", "Y"}})
                  > 0;
}

} // namespace

void TestCsvJsonFormat::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestCsvJsonFormat::init()
{
    QSqlQuery query;
    // Each test starts from an empty table, so counts such as two or three exported records hold
    // no matter which tests ran before.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
}

QByteArray TestCsvJsonFormat::exportStored(LogFormat::Type type, QMap<QString, QString> *extraFields)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    std::unique_ptr<LogFormat> format(LogFormat::open(type, stream));
    // With no format for the type, the result is empty, which differs from an empty CSV export
    // ("\n").
    if (!format)
        return QByteArray();
    format->exportStart();
    for (const QSqlRecord &record : storedContacts())
        format->exportContact(record, extraFields);
    format->exportEnd();
    // QTextStream buffers its output; without the flush, bytes may still be short when it is
    // returned.
    stream.flush();
    return bytes;
}

void TestCsvJsonFormat::csvQuoting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");

    // Quoting is added only for a comma, a double quote, LF or CR, and an inner quote is doubled.
    // Semicolons and surrounding blanks are left bare.
    QTest::newRow("plain") << "DL1ABC" << "DL1ABC";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("comma") << "a, b" << "\"a, b\"";
    QTest::newRow("double quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    QTest::newRow("line feed") << "one\ntwo" << "\"one\ntwo\"";
    QTest::newRow("carriage return") << "one\rtwo" << "\"one\rtwo\"";
    QTest::newRow("semicolon and blanks stay bare") << " a; b " << " a; b ";
}

void TestCsvJsonFormat::csvQuoting()
{
    QFETCH(QString, value);
    QFETCH(QString, quoted);
    QString text;
    QTextStream stream(&text);
    // csvStringValue needs an instance, so one is built over a throwaway string.
    CSVFormat format(stream);
    QCOMPARE(format.csvStringValue(value), quoted);
}

void TestCsvJsonFormat::csvExport()
{
    QVERIFY(storeFixtureContacts());
    const QByteArray bytes = exportStored(LogFormat::CSV);
    const QString text = QString::fromUtf8(bytes);
    // The accented name is checked as raw bytes, so the stream must write UTF-8.
    QVERIFY(bytes.contains("Hans M\xc3\xbcller"));
    // The comment is one quoted cell with its quotes doubled and its CRLF kept, and a comma on
    // each side shows it is neither the first nor the last column.
    QVERIFY(text.contains(QStringLiteral(",\"rig: 100 W, \"\"dipole\"\"\r\nnice\",")));

    QStringList header;
    const QList<QMap<QString, QString>> rows = parseCsv(text, &header);
    QCOMPARE(rows.size(), 2);
    const QMap<QString, QString> &first = rows.at(0);
    const QMap<QString, QString> &second = rows.at(1);

    // The stored callsign comes out as call, band is lowercased (20M becomes 20m), and start_time
    // and end_time are split into yyyy-MM-dd dates and hh:mm:ss times.
    QCOMPARE(first.value("call"), QStringLiteral("DL1ABC"));
    QCOMPARE(first.value("band"), QStringLiteral("20m"));
    QCOMPARE(first.value("freq"), QStringLiteral("14.025"));
    QCOMPARE(first.value("qso_date"), QStringLiteral("2024-06-01"));
    QCOMPARE(first.value("time_on"), QStringLiteral("14:25:07"));
    QCOMPARE(first.value("qso_date_off"), QStringLiteral("2024-06-01"));
    QCOMPARE(first.value("time_off"), QStringLiteral("14:26:00"));
    QCOMPARE(first.value("qslsdate"), QStringLiteral("2024-06-02"));
    // Neither transliterated nor rewrapped, and the grid as stored.
    QCOMPARE(first.value("comment"), QStringLiteral("rig: 100 W, \"dipole\"\r\nnice"));
    QCOMPARE(first.value("notes"), QStringLiteral("line one\r\nline two"));
    QCOMPARE(first.value("name_intl"), QString::fromUtf8("Hans Müller"));
    QCOMPARE(first.value("gridsquare"), QStringLiteral("jo62qm12ab"));
    QCOMPARE(first.value("gridsquare_ext"), QString());
    // A stored qsl_sent of "N" gives an empty cell, while "Y" in the second contact is written.
    QCOMPARE(first.value("qsl_sent"), QString());
    QCOMPARE(second.value("qsl_sent"), QStringLiteral("Y"));
    // Kept fields of one record are columns, empty in the other.
    QCOMPARE(first.value("app_test_points"), QStringLiteral("3"));
    QCOMPARE(first.value("zz_kept"), QStringLiteral("x"));
    QVERIFY(header.contains(QStringLiteral("zz_kept")));
    QCOMPARE(second.value("zz_kept"), QString());
    // The end of the second contact is NULL: no time_off, yet the column stays.
    QCOMPARE(second.value("time_off"), QString());
    // A column empty in every record is still a column.
    QVERIFY(header.contains(QStringLiteral("web")));
    QVERIFY(header.contains(QStringLiteral("address_intl")));
    // What never leaves the program as a field.
    for (const char *name : {"id", "callsign", "start_time", "end_time", "fields"})
        QVERIFY2(!header.contains(QString::fromLatin1(name)), name);
}

void TestCsvJsonFormat::csvHeaderOrder()
{
    // The kept field starts with an uppercase letter, and the extras start with a digit and an
    // underscore, to place them in the sort order.
    QVERIFY(insertContact({{"callsign", "DL1ABC"}, {"fields", "{\"Upper_kept\": \"u\"}"}}) > 0);
    QMap<QString, QString> extra{{QStringLiteral("1st"), QStringLiteral("one")},
                                 {QStringLiteral("_under"), QStringLiteral("u")},
                                 {QStringLiteral("a_index"), QStringLiteral("again")}};
    const QString text = QString::fromUtf8(exportStored(LogFormat::CSV, &extra));
    QStringList header;
    const QList<QMap<QString, QString>> rows = parseCsv(text, &header);
    // The header is sorted by plain QString order, that is by UTF-16 code: '1' (0x31) < 'U' (0x55)
    // < '_' (0x5F) < 'a' (0x61), so these four names come first.
    QCOMPARE(header.mid(0, 4), QStringList({"1st", "Upper_kept", "_under", "a_index"}));
    QStringList sorted = header;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(header, sorted);
    // A later field of the same name replaces the earlier value.
    QCOMPARE(rows.value(0).value("a_index"), QStringLiteral("again"));
}

void TestCsvJsonFormat::csvEmptyExport()
{
    // With no contacts the output is only the line feed that ends an empty header line.
    QCOMPARE(exportStored(LogFormat::CSV), QByteArray("\n"));
}

void TestCsvJsonFormat::jsonExport()
{
    QVERIFY(storeFixtureContacts());
    // A contact without a single value that is written: an empty object.
    QVERIFY(insertContact({{"callsign", ""}}) > 0);
    const QByteArray bytes = exportStored(LogFormat::JSON);
    // Exactly the indented form of the document.
    QCOMPARE(bytes, QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Indented));
    QVERIFY(bytes.startsWith("{\n    \"header\": {\n        \"adif_ver\": \"3.1.7\",\n"));
    QVERIFY(bytes.contains("Hans M\xc3\xbcller"));

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject root = document.object();
    // QJsonObject returns its keys sorted, so this checks the exact key set and not just their
    // presence.
    QCOMPARE(root.keys(), QStringList({"header", "records"}));
    const QJsonObject header = root.value("header").toObject();
    QCOMPARE(header.keys(), QStringList({"adif_ver", "created_timestamp", "programid", "programversion"}));
    QCOMPARE(header.value("programid").toString(), QStringLiteral("Tuvo"));
    QCOMPARE(header.value("programversion").toString(), QStringLiteral("0.51.0"));
    // Eight date digits, a space, then six time digits.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{8} \\d{6}$"))
                .match(header.value("created_timestamp").toString())
                .hasMatch());

    const QJsonArray records = root.value("records").toArray();
    QCOMPARE(records.size(), 3);
    QVERIFY(records.at(2).toObject().isEmpty());
    const QJsonObject first = records.at(0).toObject();
    QCOMPARE(first.value("call").toString(), QStringLiteral("DL1ABC"));
    QCOMPARE(first.value("band").toString(), QStringLiteral("20m"));
    // Unlike the CSV export, JSON uses compact yyyyMMdd dates and hhmmss times.
    QCOMPARE(first.value("qso_date").toString(), QStringLiteral("20240601"));
    QCOMPARE(first.value("time_on").toString(), QStringLiteral("142507"));
    QCOMPARE(first.value("qslsdate").toString(), QStringLiteral("20240602"));
    // The CRLF in notes becomes a plain LF, while the CRLF in comment is removed completely,
    // whereas CSV keeps both as stored.
    QCOMPARE(first.value("notes").toString(), QStringLiteral("line one\nline two"));
    QCOMPARE(first.value("comment").toString(), QStringLiteral("rig: 100 W, \"dipole\"nice"));
    QCOMPARE(first.value("name_intl").toString(), QString::fromUtf8("Hans Müller"));
    QCOMPARE(first.value("gridsquare").toString(), QStringLiteral("jo62qm12ab"));
    QCOMPARE(first.value("app_test_points").toString(), QStringLiteral("3"));
    // Values that are empty or not written are left out entirely, whereas CSV keeps a column for
    // them.
    QVERIFY(!first.contains("gridsquare_ext"));
    QVERIFY(!first.contains("qsl_sent"));
    QVERIFY(!first.contains("web"));
    const QJsonObject second = records.at(1).toObject();
    QCOMPARE(second.value("qsl_sent").toString(), QStringLiteral("Y"));
    QVERIFY(!second.contains("time_off"));
    // Every written value is a JSON string, numbers such as freq included.
    for (const QJsonValue &record : records) {
        for (const QJsonValue &value : record.toObject())
            QVERIFY(value.isString());
    }
}

void TestCsvJsonFormat::jsonEmptyExport()
{
    QString text;
    QTextStream stream(&text);
    JsonFormat format(stream);
    // A second run on the same object starts afresh.
    QVERIFY(insertContact({{"callsign", "DL1ABC"}}) > 0);
    format.exportStart();
    format.exportContact(storedContacts().value(0));
    // This second exportStart drops the contact from the first run, so the output has a full
    // four-key header and an empty records array.
    format.exportStart();
    format.exportEnd();
    stream.flush();
    QCOMPARE(text.toUtf8(), QJsonDocument::fromJson(text.toUtf8()).toJson(QJsonDocument::Indented));
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(root.value("header").toObject().size(), 4);
    QVERIFY(root.value("records").isArray());
    QVERIFY(root.value("records").toArray().isEmpty());
}

void TestCsvJsonFormat::exportRunWithFieldSubset_data()
{
    // Stored as int and cast back with LogFormat::Type(type) when opening the format.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("tail");   // the end of the output, from the records on

    QTest::newRow("CSV") << int(LogFormat::CSV) << QByteArray("band,call\n20m,DL1ABC\n");
    QTest::newRow("JSON") << int(LogFormat::JSON)
                          << QByteArray("    \"records\": [\n        {\n            \"band\": \"20m\",\n"
                                        "            \"call\": \"DL1ABC\"\n        }\n    ]\n}\n");
}

void TestCsvJsonFormat::exportRunWithFieldSubset()
{
    QFETCH(int, type);
    QFETCH(QByteArray, tail);

    QVERIFY(insertContact({{"callsign", "DL1ABC"}, {"band", "20m"}, {"mode", "CW"},
                           {"start_time", QDateTime(QDate(2024, 6, 1), QTime(14, 25), Qt::UTC)}}) > 0);
    QVERIFY(insertContact({{"callsign", "K1ABC"}, {"band", "40m"}, {"mode", "CW"},
                           {"start_time", QDateTime(QDate(2024, 7, 1), QTime(14, 25), Qt::UTC)}}) > 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    std::unique_ptr<LogFormat> format(LogFormat::open(LogFormat::Type(type), stream));
    // Fields are chosen by stored column names; callsign is written as call, and sorting puts band
    // before call.
    format->setExportedFields({QStringLiteral("callsign"), QStringLiteral("band")});
    // The range June 1 to June 30 takes in the contact on June 1 and leaves out the one on July 1.
    format->setFilterDateRange(QDate(2024, 6, 1), QDate(2024, 6, 30));
    // runExport returns the number of contacts exported, here 1; the failure test shows -1 on
    // error.
    QCOMPARE(format->runExport(), 1L);
    QVERIFY(format->lastError().isEmpty());
    stream.flush();
    // Only the chosen columns, of the contact in the date range.
    QVERIFY2(bytes.endsWith(tail), bytes.constData());
    // For CSV the tail is the whole output, header line included; JSON has the header object
    // before the records, so only its end is compared.
    if (type == int(LogFormat::CSV))
        QCOMPARE(bytes, tail);
}

void TestCsvJsonFormat::fullDiskFailsTheRun_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("CSV") << int(LogFormat::CSV);
    QTest::newRow("JSON") << int(LogFormat::JSON);
}

void TestCsvJsonFormat::fullDiskFailsTheRun()
{
    QFETCH(int, type);
    // /dev/full opens normally but fails every write for lack of space; where it does not exist
    // the test is skipped.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    QVERIFY(insertContact({{"callsign", "DL1ABC"}}) > 0);
    QFile file(QStringLiteral("/dev/full"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream stream(&file);
    std::unique_ptr<LogFormat> format(LogFormat::open(LogFormat::Type(type), stream));
    // A failed run logs a warning beginning "Export failed:"; ignoreMessage expects it, and the
    // test fails if it never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Export failed:")));
    QCOMPARE(format->runExport(), -1L);
    QVERIFY2(format->lastError().startsWith(QStringLiteral("Cannot write the exported file")),
             qPrintable(format->lastError()));
}

void TestCsvJsonFormat::factory()
{
    QString text;
    QTextStream stream(&text);
    std::unique_ptr<LogFormat> csv(LogFormat::open(QStringLiteral("CSV"), stream));
    QVERIFY(qobject_cast<CSVFormat *>(csv.get()));
    // The name is given as "Json", not in capitals, and still yields a JsonFormat.
    std::unique_ptr<LogFormat> json(LogFormat::open(QStringLiteral("Json"), stream));
    QVERIFY(qobject_cast<JsonFormat *>(json.get()));
    QSqlRecord record;
    // On a stream with nothing to read, importNext returns false.
    QVERIFY(!json->importNext(record));
}

// A QCoreApplication is enough; the tests need no GUI.
QTEST_GUILESS_MAIN(TestCsvJsonFormat)
#include "tst_csvjsonformat.moc"

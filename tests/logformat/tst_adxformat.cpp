/*
 * Tests the ADX log format against a scratch log database. Contacts are stored with insertContact,
 * written through AdxFormat into an in-memory buffer or a temporary file, and checked against
 * expected text, a reference file or xmllint's verdict. Reading is checked by feeding byte arrays
 * through importStart and repeated readContact or importNext calls. After each call the problems
 * the format queued are collected with takeReadProblems. Round-trip tests export stored rows,
 * import them back and compare column by column, and every test starts from an empty contacts
 * table.
 */
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTextStream>

#include <memory>

#include "common/testdatabase.h"
#include "logformat/adxformat.h"
#include "logformathelpers.h"

// The ADX format: the document it writes, what it reads (case, application fields, missing
// header, malformed XML) and that a written log reads back as the same contacts.
class TestAdxFormat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void documentOfTwoContacts();
    void fieldElements_data();
    void fieldElements();
    void writtenDocumentIsWellFormed();
    void readContacts_data();
    void readContacts();
    void malformedDocumentFile();
    void badByteFarIntoTheDocument();
    void writeThenReadGivesTheSameContacts();
    void applicationFieldsComeBackAsStored_data();
    void applicationFieldsComeBackAsStored();
    void longValuesAreCutAsRead_data();
    void longValuesAreCutAsRead();
    void openByName();

private:
    // Holds the log database for the whole test case; cleanupTestCase drops it after the last
    // test.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// The column layout of the contacts table as the default connection reports it, without values; it
// serves as the record the import fills.
QSqlRecord contactsRecord()
{
    return QSqlDatabase::database().record(QStringLiteral("contacts"));
}

// A record of "contacts" as a query gives it (every column text, NULL a null text) with the
// given columns set.
QSqlRecord contactRecord(const QVariantMap &values)
{
    // Fields follow the table's column order, not the map's, so exportContact sees them in table
    // order; a column absent from values gets a null QString rather than an invalid variant.
    const QSqlRecord table = contactsRecord();
    QSqlRecord record;
    for (int i = 0; i < table.count(); ++i) {
        QSqlField field(table.fieldName(i), QMetaType::fromType<QString>(), QStringLiteral("contacts"));
        field.setValue(values.value(table.fieldName(i), QVariant(QMetaType::fromType<QString>())));
        record.append(field);
    }
    return record;
}

// The document the whole-log export writes, with the creation time replaced by "STAMP".
QByteArray exportDocument()
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    AdxFormat format(stream);
    // A negative count means the export failed; the error text is returned in place of the
    // document so the comparison in the test shows it.
    if (format.runExport() < 0)
        return QByteArray("export failed: ") + format.lastError().toUtf8();
    stream.flush();
    // The creation time differs on every run; masking it (eight date digits, a space, six time
    // digits) lets the output match a fixed reference file.
    static const QRegularExpression stamp(QStringLiteral("<CREATED_TIMESTAMP>\\d{8} \\d{6}</CREATED_TIMESTAMP>"));
    return QString::fromUtf8(out).replace(stamp, QStringLiteral("<CREATED_TIMESTAMP>STAMP</CREATED_TIMESTAMP>")).toUtf8();
}

// The elements exportContact writes for one record, one per line, without indentation.
QStringList recordElements(const QSqlRecord &record)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    AdxFormat format(stream);
    // exportStart and exportEnd frame the single record, so the text has the document's own
    // wrapping around one RECORD element.
    format.exportStart();
    format.exportContact(record);
    format.exportEnd();
    const QString document = QString::fromUtf8(out);
    // 8 is the length of "<RECORD>", so from points just past the opening tag and the slice up to
    // "</RECORD>" holds only the field elements.
    const qsizetype from = document.indexOf(QLatin1String("<RECORD>")) + 8;
    const qsizetype to = document.indexOf(QLatin1String("</RECORD>"));
    QStringList lines;
    // Splitting on line feeds means a value holding one shows as two entries, as in "<NOTES>a" and
    // "b</NOTES>"; trimming drops indentation and blank lines.
    for (const QString &line : document.mid(from, to - from).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

// Flattens one read contact to "key=value" pairs joined by ';' in the QMap's sorted key order, so
// {call: dl1a, band: 20M} gives "band=20M;call=dl1a".
QString render(const QMap<QString, QVariant> &contact)
{
    QStringList parts;
    for (auto it = contact.cbegin(); it != contact.cend(); ++it) {
        QString value;
        // Application fields arrive as a nested map of type and value; they print as
        // {type:N,value:3}, again in key order.
        if (it.value().typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = it.value().toMap();
            QStringList members;
            for (auto m = map.cbegin(); m != map.cend(); ++m)
                members << m.key() + QLatin1Char(':') + m.value().toString();
            value = QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
        } else {
            value = it.value().toString();
        }
        // Line feeds become a literal backslash and n so every contact stays a single list entry.
        parts << it.key() + QLatin1Char('=') + value.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    }
    return parts.join(QLatin1Char(';'));
}

// What readAdx gathered: one rendered line per delivered contact, and each problem as "ERROR text"
// or "WARNING text" in the order reported.
struct ReadResult
{
    QStringList contacts;
    QStringList problems;
};

ReadResult readAdx(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdxFormat format(stream);
    format.importStart();
    ReadResult result;
    while (true) {
        QMap<QString, QVariant> contact;
        // Problems are taken after every call, including the last one that returns false, so an
        // error that ends the reading is still collected.
        const bool read = format.readContact(contact);
        for (const LogFormat::ReadProblem &problem : format.takeReadProblems())
            result.problems << QStringLiteral("%1 %2").arg(problem.severity == LogFormat::ERROR ? "ERROR" : "WARNING",
                                                           problem.text);
        if (!read)
            break;
        result.contacts << render(contact);
    }
    format.importEnd();
    return result;
}

// Runs xmllint --noout on the file; true only for a normal exit with code 0. Without xmllint on
// the path it returns false with "no xmllint" as output, so the calling QVERIFY2 fails with that
// message.
bool xmllintAccepts(const QString &path, QString &output)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        output = QStringLiteral("no xmllint");
        return false;
    }
    QProcess process;
    process.start(xmllint, {QStringLiteral("--noout"), path});
    // Waits at most 30 seconds; what xmllint writes to standard error becomes the failure message.
    process.waitForFinished(30000);
    output = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

void TestAdxFormat::initTestCase()
{
    // Unlike importTestDatabase, no country file is loaded here; malformedDocumentFile relies on
    // DXCC lookups finding nothing.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestAdxFormat::cleanupTestCase()
{
    m_db.reset();
}

void TestAdxFormat::init()
{
    // Every test starts with no contacts, so exports and round trips see only the rows that test
    // inserts.
    QVERIFY(clearContacts());
}

void TestAdxFormat::documentOfTwoContacts()
{
    // The first contact carries a numeric freq, CR LF and LF line breaks, a ten-character
    // gridsquare and application fields both as plain text and as a value-with-type object; the
    // second sets QSL statuses.
    QVERIFY(insertContact({{"callsign", "OK1ABC"},
                           {"start_time", "2024-03-06T01:34:56.000Z"},
                           {"end_time", "2024-03-06T01:40:00.000Z"},
                           {"band", "20m"},
                           {"mode", "MFSK"},
                           {"submode", "FT4"},
                           {"freq", 14.074},
                           {"name", "Jiri"},
                           {"name_intl", "Jiří"},
                           {"notes", "first\r\nsecond"},
                           {"comment", "one\ntwo"},
                           {"gridsquare", "jn79ab12cd"},
                           {"fields", R"({"app_abc_points":"3","app_my_log_x":{"value":"7","type":"n"}})"}})
            > 0);
    QVERIFY(insertContact({{"callsign", "DL1A"},
                           {"start_time", "2024-03-05T23:00:00.000Z"},
                           {"band", "40m"},
                           {"mode", "CW"},
                           {"qsl_sent", "Y"},
                           {"qsl_rcvd", "N"}})
            > 0);

    // The whole export, timestamp masked, must equal this reference file once both are decoded as
    // UTF-8.
    QFile expected(QStringLiteral(TUVO_TEST_DATA_DIR "/logformat/two-contacts.adx"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const QByteArray document = exportDocument();
    QCOMPARE(QString::fromUtf8(document), QString::fromUtf8(expected.readAll()));
}

void TestAdxFormat::fieldElements_data()
{
    QTest::addColumn<QVariantMap>("columns");
    QTest::addColumn<QStringList>("elements");

    // An empty column and a QSL status of N both produce no element, so only CALL remains.
    QTest::newRow("empty column and status N: no element")
        << QVariantMap{{"callsign", "DL1A"}, {"name", ""}, {"qsl_sent", "N"}} << QStringList{"<CALL>DL1A</CALL>"};
    // The _intl twin is written after every other field, not at its column's place.
    QTest::newRow("accents kept, intl twin after all other fields")
        << QVariantMap{{"name", "Jiri"}, {"name_intl", "Jiří"}, {"callsign", "OK1A"}}
        << QStringList{"<CALL>OK1A</CALL>", "<NAME>Jiri</NAME>", "<NAME_INTL>Jiří</NAME_INTL>"};
    // In notes CR LF shrinks to one line feed; in the comment the break is removed entirely, so
    // "c\r\nd" becomes "cd".
    QTest::newRow("multi-line notes: one line feed; comment: one line")
        << QVariantMap{{"notes", "a\r\nb"}, {"comment", "c\r\nd"}}
        << QStringList{"<COMMENT>cd</COMMENT>", "<NOTES>a", "b</NOTES>"};
    QTest::newRow("application field as text (no type) and as object")
        << QVariantMap{{"fields", R"({"app_abc_points":"3","app_xyz_rank":{"value":"3","type":"n"}})"}}
        << QStringList{R"(<APP PROGRAMID="abc" FIELDNAME="points">3</APP>)",
                       R"(<APP PROGRAMID="xyz" FIELDNAME="rank" TYPE="N">3</APP>)"};
    // The first underscore after "app_" splits program id from field name, so "app_my_log_x" gives
    // program "my" and field "log_x".
    QTest::newRow("program id ends at the first underscore")
        << QVariantMap{{"fields", R"({"app_my_log_x":"1"})"}}
        << QStringList{R"(<APP PROGRAMID="my" FIELDNAME="log_x">1</APP>)"};
    // Each of <, >, & and " is escaped, including the & of an existing "&amp;", so the value reads
    // back exactly as stored.
    QTest::newRow("markup in a value is text")
        << QVariantMap{{"name", "<b>&amp;\"x\"</b>"}} << QStringList{"<NAME>&lt;b&gt;&amp;amp;&quot;x&quot;&lt;/b&gt;</NAME>"};
    // U+0001 and U+001F are dropped while the tab, which XML allows, stays.
    QTest::newRow("control characters XML cannot hold are left out")
        << QVariantMap{{"name_intl", QString::fromUtf16(u"a\x01" "b\x1F" "c\tz")}}
        << QStringList{"<NAME_INTL>abc\tz</NAME_INTL>"};
}

void TestAdxFormat::fieldElements()
{
    QFETCH(QVariantMap, columns);
    QFETCH(QStringList, elements);

    // The other columns are null in the record, so only the listed elements may appear.
    QCOMPARE(recordElements(contactRecord(columns)), elements);
}

void TestAdxFormat::writtenDocumentIsWellFormed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A real file is needed because xmllint reads from a path.
    const QString path = dir.filePath(QStringLiteral("out.adx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    {
        QTextStream stream(&file);
        AdxFormat format(stream);
        format.exportStart();
        // An extra field whose name is no application field is an ordinary element.
        QMap<QString, QString> extra{{QStringLiteral("app_abc_"), QStringLiteral("v")},
                                     {QStringLiteral("app_x"), QStringLiteral("w")}};
        // The name_intl value mixes a BEL, markup characters, U+FFFF and a lone high surrogate;
        // the written document must still pass xmllint.
        format.exportContact(contactRecord({{"callsign", "DL1A"},
                                            {"name_intl", QString::fromUtf16(u"\x07<&>\xFFFF\xD800")},
                                            {"notes_intl", "x\r\ny"}}),
                             &extra);
        format.exportEnd();
        // An empty lastError means neither exportContact nor exportEnd reported a failure.
        QVERIFY(format.lastError().isEmpty());
    }
    // The stream, destroyed at the end of the block, has flushed its text; closing the file then
    // leaves the bytes complete for xmllint.
    file.close();
    QString output;
    QVERIFY2(xmllintAccepts(path, output), qPrintable(output));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // "app_abc_" has an empty field name and "app_x" no second underscore, so both come out as
    // upper-cased plain elements, not APP elements.
    QVERIFY(bytes.contains("<APP_ABC_>v</APP_ABC_>"));
    QVERIFY(bytes.contains("<APP_X>w</APP_X>"));
}

void TestAdxFormat::readContacts_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("contacts");
    QTest::addColumn<QStringList>("problems");

    // Field names match in any case and are reported in lower case; values keep their case.
    QTest::newRow("lower-case fields, no header")
        << QByteArray("<ADX><RECORDS><RECORD><call>dl1a</call><Band>20M</Band></RECORD></RECORDS></ADX>")
        << QStringList{"band=20M;call=dl1a"} << QStringList();
    // Everything inside HEADER is passed over, even a RECORD, so only Y is read.
    QTest::newRow("header skipped, even a record inside it")
        << QByteArray("<?xml version=\"1.0\"?><ADX><HEADER><RECORD><CALL>X</CALL></RECORD></HEADER>"
                      "<RECORDS><RECORD><CALL>Y</CALL></RECORD></RECORDS></ADX>")
        << QStringList{"call=Y"} << QStringList();
    // Of two NAME elements the later is kept; the reference resolves to U+010D and the surrounding
    // spaces survive.
    QTest::newRow("entities resolved, nothing trimmed, later field wins")
        << QByteArray("<ADX><RECORDS><RECORD><NAME>old</NAME><NAME> J&amp;K &#x10D; </NAME></RECORD></RECORDS></ADX>")
        << QStringList{"name= J&K \u010D "} << QStringList();
    // The key is "app_" plus program id and field name in lower case; the type, upper-cased, sits
    // with the value in a nested map.
    QTest::newRow("application fields: attributes in any case")
        << QByteArray("<ADX><RECORDS><RECORD><app programid=\"MyLog\" FieldName=\"Points\" type=\"n\">3</app>"
                      "<APP PROGRAMID=\"abc\" FIELDNAME=\"x\">v</APP></RECORD></RECORDS></ADX>")
        << QStringList{"app_abc_x=v;app_mylog_points={type:N,value:3}"} << QStringList();
    // Without FIELDNAME the key is only "app" and the value a plain string.
    QTest::newRow("application field without field name")
        << QByteArray("<ADX><RECORDS><RECORD><APP PROGRAMID=\"abc\">v</APP></RECORD></RECORDS></ADX>")
        << QStringList{"app=v"} << QStringList();
    // An empty RECORD is still delivered, as an empty contact rendered "".
    QTest::newRow("records found inside another element of ADX")
        << QByteArray("<ADX><WRAP><RECORDS><RECORD><CALL>A</CALL></RECORD><RECORD/></RECORDS></WRAP></ADX>")
        << QStringList{"call=A", ""} << QStringList();
    // A RECORD nested in an unknown element under RECORDS is skipped together with that element.
    QTest::newRow("other elements inside RECORDS passed over")
        << QByteArray("<ADX><RECORDS><NOTE><RECORD><CALL>X</CALL></RECORD></NOTE><RECORD><CALL>B</CALL></RECORD>"
                      "</RECORDS></ADX>")
        << QStringList{"call=B"} << QStringList();
    // Unlike field names, ADX and RECORDS must be upper case; otherwise nothing is read and a
    // single warning says so.
    QTest::newRow("lower-case root: nothing, and a warning")
        << QByteArray("<adx><records><record><CALL>A</CALL></record></records></adx>") << QStringList()
        << QStringList{"WARNING The file holds no ADX element with RECORDS"};
    QTest::newRow("field with a child element: the record is not delivered")
        << QByteArray("<ADX><RECORDS><RECORD><CALL>A</CALL></RECORD>\n<RECORD><CALL>B<B>x</B></CALL></RECORD>"
                      "<RECORD><CALL>C</CALL></RECORD></RECORDS></ADX>")
        << QStringList{"call=A"}
        << QStringList{"ERROR The ADX document is not well formed at line 2, column 18: Expected character data."};
    // The document is 64 characters long and ends inside a closing tag, so the error falls at
    // column 64; only A, whose record closed, is delivered.
    QTest::newRow("cut document")
        << QByteArray("<ADX><RECORDS><RECORD><CALL>A</CALL></RECORD><RECORD><CALL>B</CA") << QStringList{"call=A"}
        << QStringList{"ERROR The ADX document is not well formed at line 1, column 64: Premature end of document."};
    // An ADI-style tag is refused as an XML name, so nothing at all is read.
    QTest::newRow("not XML at all")
        << QByteArray("<CALL:4>DL1A<EOR>") << QStringList()
        << QStringList{"ERROR The ADX document is not well formed at line 1, column 8: Invalid XML name."};
    // An empty RECORDS element gives no contacts and no problem.
    QTest::newRow("empty records") << QByteArray("<ADX><HEADER/><RECORDS/></ADX>") << QStringList() << QStringList();

    // A byte that is no UTF-8 is reported where it stands (line and column from 1).
    QTest::newRow("sequence cut by the next character")
        << QByteArray("<ADX><RECORDS><RECORD><CALL>DL1AB</CALL></RECORD>\n<RECORD><NAME>x\xC3(</NAME></RECORD>"
                      "</RECORDS></ADX>")
        << QStringList()
        << QStringList{"ERROR The ADX document is not well formed at line 2, column 16: Encountered incorrectly "
                       "encoded content."};
    // An entity declared as an outside file is never opened; its uses read as nothing, and the
    // import says so, naming it.
    QTest::newRow("external entity: named")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE ADX [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>\n"
                      "<ADX><RECORDS><RECORD><CALL>DL&ext;1AB</CALL></RECORD></RECORDS></ADX>")
        << QStringList{"call=DL1AB"}
        << QStringList{"WARNING The entity \"ext\" refers to \"file:///etc/hostname\" outside the file, which is "
                       "never opened: every value that uses it lacks its text"};
    // An internal entity expands in place, "&op;1AB" becoming "OK1AB", and raises no warning.
    QTest::newRow("internal entity: no warning")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE ADX [<!ENTITY op \"OK\">]>\n"
                      "<ADX><RECORDS><RECORD><CALL>&op;1AB</CALL></RECORD></RECORDS></ADX>")
        << QStringList{"call=OK1AB"} << QStringList();
}

void TestAdxFormat::readContacts()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, contacts);
    QFETCH(QStringList, problems);

    // Both the delivered contacts and the problems are compared, so a row checks what survives an
    // error as well as the error's text.
    const ReadResult result = readAdx(document);
    QCOMPARE(result.contacts, contacts);
    QCOMPARE(result.problems, problems);
}

// The reader decodes the document in large blocks and stops at the block with a bad byte: the
// line says where the byte itself stands, however far into the document.
void TestAdxFormat::badByteFarIntoTheDocument()
{
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n<RECORDS>\n";
    for (int i = 0; i < 300; ++i)
        document += "<RECORD><CALL>DL1AB</CALL><NAME>Jos\xC3\xA9</NAME></RECORD>\n";
    // The 0xFF byte follows "<RECORD>" 8, "<NAME>" 6, "José" 4, "</NAME>" 7, "<CALL>" 6 and "DL2"
    // 3 characters, 34 in all, so it sits at column 35; the two-byte é counts once.
    document += "<RECORD><NAME>Jos\xC3\xA9</NAME><CALL>DL2\xFF" "AB</CALL></RECORD>\n</RECORDS></ADX>\n";

    const ReadResult result = readAdx(document);
    // How many good records arrive depends on where the block holding the bad byte begins, so only
    // the bound of 300 is checked.
    QVERIFY(result.contacts.size() <= 300);
    QCOMPARE(result.problems, QStringList{"ERROR The ADX document is not well formed at line 304, column 35: "
                                          "Encountered incorrectly encoded content."});
}

// The import run keeps the records before the break and says where the document broke.
void TestAdxFormat::malformedDocumentFile()
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/logformat/broken-record.adx"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextStream stream(&file);
    AdxFormat format(stream);
    // Missing DXCC numbers are to be looked up, which the empty country data of this database
    // cannot answer.
    format.setFillMissingDxcc(true);
    QString log;
    QTextStream logStream(&log);
    unsigned long warnings = 0, errors = 0;
    StationProfile profile;
    profile.callsign = QStringLiteral("OK1XYZ");
    // runImport returns how many contacts it imported: none, as both whole records fail for their
    // DXCC and the third breaks the document.
    QCOMPARE(format.runImport(logStream, &profile, &warnings, &errors), 0UL);
    // No country data here: the two whole records are rejected for their DXCC, which the log
    // says once, at its top.
    const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("Error - The country list is empty")), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(0).contains(QStringLiteral("2 contact(s) without a DXCC entity number were not imported")),
             qPrintable(lines.at(0)));
    QCOMPARE(lines.at(1), QStringLiteral("[QSO#3]: Error - The ADX document is not well formed at line 22, "
                                         "column 28: Opening and ending tag mismatch."));
    // Three errors: the two DXCC rejections, shown in the log as one summary line, and the broken
    // document.
    QCOMPARE(errors, 3UL);
}

void TestAdxFormat::writeThenReadGivesTheSameContacts()
{
    // Every value is one the import gives back as the same text, such as the gridsquare split into
    // JN79AB12 and CD, freq as text and fields in the indented JSON the import stores, since the
    // comparison is textual.
    const QList<QVariantMap> contacts{
        {{"callsign", "DL1A/P"},
         {"start_time", "2023-12-31T23:59:59.000Z"},
         {"end_time", "2024-01-01T00:10:00.000Z"},
         {"band", "40m"},
         {"mode", "CW"},
         {"comment", "a <b> & \"c\""},
         {"comment_intl", "a <b> & \"c\""},
         {"qsl_sent", "N"},
         {"qsl_rcvd", "Y"}},
        {{"callsign", "OK1ABC"},
         {"start_time", "2024-03-06T01:34:56.000Z"},
         {"end_time", "2024-03-06T01:40:00.000Z"},
         {"band", "20m"},
         {"mode", "MFSK"},
         {"submode", "FT4"},
         {"freq", "14.074"},
         {"name", "Jiri"},
         {"name_intl", "Jiří"},
         {"qth", "Brno"},
         {"qth_intl", "Brno"},
         {"notes", "first\nsecond"},
         {"notes_intl", "první\ndruhá"},
         {"gridsquare", "JN79AB12"},
         {"gridsquare_ext", "CD"},
         {"qsl_sent", "Y"},
         {"qsl_rcvd", "N"},
         {"lotw_qslrdate", "2024-03-10"},
         {"fields", "{\n    \"app_abc_points\": {\n        \"type\": \"N\",\n        \"value\": \"3\"\n    }\n}\n"}}};
    for (const QVariantMap &columns : contacts)
        QVERIFY(insertContact(columns) > 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.adx"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QTextStream stream(&file);
        AdxFormat format(stream);
        // runExport returns the number of contacts written, 2 here; the block ends stream and file
        // so the file is complete before xmllint reads it.
        QCOMPARE(format.runExport(), 2L);
    }
    QString output;
    QVERIFY2(xmllintAccepts(path, output), qPrintable(output));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextStream stream(&file);
    AdxFormat format(stream);
    format.importStart();
    // The id column is left out of the record the import fills; every other column is checked
    // against what was inserted.
    QSqlRecord record = contactsRecord();
    record.remove(record.indexOf(QStringLiteral("id")));
    for (const QVariantMap &columns : contacts) {
        // Values are cleared before each read so a column the import does not set cannot carry
        // over from the previous contact.
        record.clearValues();
        QVERIFY(format.importNext(record));
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            QVariant value = record.value(it.key());
            // Times and dates come back typed; ISO text, with milliseconds for times, matches the
            // strings inserted, such as "2023-12-31T23:59:59.000Z".
            if (value.typeId() == QMetaType::QDateTime)
                value = value.toDateTime().toString(Qt::ISODateWithMs);
            else if (value.typeId() == QMetaType::QDate)
                value = value.toDate().toString(Qt::ISODate);
            // The key is on both sides so a failure names the column.
            QCOMPARE(it.key() + QLatin1Char('=') + value.toString(), it.key() + QLatin1Char('=') + it.value().toString());
        }
    }
    record.clearValues();
    // A third call finds no record and returns false, and reading the whole file queued no
    // problem.
    QVERIFY(!format.importNext(record));
    QVERIFY(format.takeReadProblems().isEmpty());
}

void TestAdxFormat::applicationFieldsComeBackAsStored_data()
{
    QTest::addColumn<QString>("fields");

    // Each row is a fields JSON as stored: a bare string has no type, an object carries type and
    // value.
    QTest::newRow("type unknown") << R"({"app_abc_points":"3"})";
    QTest::newRow("type unknown, two lines") << R"({"app_abc_note":"one\ntwo"})";
    QTest::newRow("number") << R"({"app_abc_points":{"type":"N","value":"3"}})";
    QTest::newRow("multi-line string") << R"({"app_abc_note":{"type":"M","value":"one\ntwo"}})";
    QTest::newRow("string") << R"({"app_abc_name":{"type":"S","value":"Jan"}})";
    QTest::newRow("mixed") << R"({"app_abc_points":"3","app_xyz_rank":{"type":"N","value":"7"}})";
}

// A contact's application fields survive a trip through an ADX file: the import stores the
// same fields JSON the export started from.
void TestAdxFormat::applicationFieldsComeBackAsStored()
{
    QFETCH(QString, fields);

    QVERIFY(insertContact({{"callsign", "OK1ABC"},
                           {"start_time", "2024-03-06T01:34:56.000Z"},
                           {"band", "20m"},
                           {"mode", "CW"},
                           {"fields", fields}})
            > 0);
    QByteArray document;
    {
        QBuffer buffer(&document);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QTextStream stream(&buffer);
        AdxFormat format(stream);
        // One contact is exported into the buffer; leaving the block destroys stream and format,
        // so the bytes are flushed before reading.
        QCOMPARE(format.runExport(), 1L);
    }

    QBuffer buffer(&document);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QTextStream stream(&buffer);
    AdxFormat format(stream);
    format.importStart();
    QSqlRecord record = contactsRecord();
    QVERIFY(format.importNext(record));
    // Compared as JSON objects, so key order and whitespace of the stored text do not matter,
    // unlike the textual check of writeThenReadGivesTheSameContacts.
    const QJsonObject read = QJsonDocument::fromJson(record.value(QStringLiteral("fields")).toByteArray()).object();
    QCOMPARE(read, QJsonDocument::fromJson(fields.toUtf8()).object());
}

// A value longer than the longest field holds is cut before the XML reader sees it: never a
// character or a reference cut in two, the length it had told with it; the field's limit then
// cuts it further, or refuses the record for a callsign. Markup that long ends the document.
void TestAdxFormat::longValuesAreCutAsRead_data()
{
    QTest::addColumn<QByteArray>("field");      // an element of the second record
    QTest::addColumn<QString>("column");        // where it goes
    QTest::addColumn<QString>("stored");        // its value in the record; null: not read
    QTest::addColumn<QStringList>("problems");

    // The ADX reader uses the ADI format's free-text limit; the rows are built from it rather than
    // from a fixed number.
    const int kept = AdiFormat::FreeTextLength;
    const QString cut = QStringLiteral("WARNING The field COMMENT has %L1 characters, more than the %L2 it can hold; "
                                       "the rest of it was left out");
    // 70,000 bytes of x are cut to kept characters, and the warning tells the full 70,000.
    QTest::newRow("comment of 70,000 bytes")
        << "<COMMENT>" + QByteArray(70000, 'x') + "</COMMENT>" << "comment" << QString(kept, QLatin1Char('x'))
        << QStringList{cut.arg(70000).arg(kept)};
    // The x's fill all but 3 of the limit and the 7-byte reference "&#x10D;" would cross it, so it
    // is dropped whole with what follows; the told length is raw bytes, kept - 3 + 7 + 2.
    QTest::newRow("reference where the comment is cut")
        << "<COMMENT>" + QByteArray(kept - 3, 'x') + "&#x10D;yy</COMMENT>" << "comment"
        << QString(kept - 3, QLatin1Char('x')) << QStringList{cut.arg(kept - 3 + 9).arg(kept)};
    // The two-byte UTF-8 č starts one short of the limit and would end past it, so it is dropped
    // whole; the told length kept - 1 + 2 + 2 = kept + 3 counts bytes.
    QTest::newRow("UTF-8 character where the comment is cut")
        << "<COMMENT>" + QByteArray(kept - 1, 'x') + "\xC4\x8Dyy</COMMENT>" << "comment"
        << QString(kept - 1, QLatin1Char('x')) << QStringList{cut.arg(kept + 3).arg(kept)};
    // Inside CDATA the ] characters are plain text, and the cut applies to them the same way.
    QTest::newRow("CDATA section of 70,000 bytes")
        << "<COMMENT><![CDATA[" + QByteArray(70000, ']') + "]]></COMMENT>" << "comment" << QString(kept, QLatin1Char(']'))
        << QStringList{cut.arg(70000).arg(kept)};
    // Plain text and CDATA together reach the limit without crossing it and no warning comes, so
    // the CDATA delimiters do not count toward the length.
    QTest::newRow("comment at the limit, in two pieces")
        << "<COMMENT>" + QByteArray(kept / 2, 'x') + "<![CDATA[" + QByteArray(kept / 2, 'y') + "]]></COMMENT>"
        << "comment" << QString(kept / 2, QLatin1Char('x')) + QString(kept / 2, QLatin1Char('y')) << QStringList();
    // A callsign this long is not cut but refused with an error; its limit is 32 characters.
    QTest::newRow("callsign of 100,000 characters")
        << "<CALL>" + QByteArray(100000, 'K') + "</CALL>" << "callsign" << QString()
        << QStringList{QStringLiteral("ERROR The field CALL cannot be what it stands for: its value has 100,000 "
                                      "characters, at most 32 are expected")};
    // The document ends a mebibyte into the tag.
    QTest::newRow("attribute of 2 MB ends the document")
        << "<APP PROGRAMID=\"" + QByteArray(2 * 1024 * 1024, 'p') + "\" FIELDNAME=\"x\">v</APP>" << "fields"
        << QString() << QStringList{QStringLiteral("ERROR The ADX document is not well formed at line 1, column 1048686: "
                                                   "Premature end of document.")};
}

void TestAdxFormat::longValuesAreCutAsRead()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QStringList, problems);

    // The first record must read cleanly; the row's field goes into the second, after MODE. That
    // element starts at column 111, so a cut one mebibyte into it is reported at column 110 +
    // 1,048,576 = 1,048,686.
    QByteArray data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ADX><RECORDS><RECORD><CALL>DL1AB</CALL></RECORD>"
                      "<RECORD><MODE>CW</MODE>"
                      + field + "</RECORD></RECORDS></ADX>";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdxFormat format(stream);
    format.importStart();
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    // The first record reads with DL1AB and no problem, so any problem found later belongs to the
    // second.
    QVERIFY(format.importNext(record));
    QCOMPARE(record.value(QStringLiteral("callsign")).toString(), QStringLiteral("DL1AB"));
    QVERIFY(format.takeReadProblems().isEmpty());
    // Cleared so the second read's values are its own.
    record.clearValues();
    const bool read = format.importNext(record);
    QStringList found;
    for (const LogFormat::ReadProblem &problem : format.takeReadProblems()) {
        found << QStringLiteral("%1 %2").arg(problem.severity == LogFormat::ERROR ? "ERROR" : "WARNING",
                                            problem.text);
    }
    format.importEnd();
    QCOMPARE(found, problems);
    // A record still comes back when a value was only cut or the callsign was refused, the latter
    // with an error naming CALL; a document ended by the long attribute yields none.
    QCOMPARE(read, !stored.isNull() || problems.constFirst().contains(QLatin1String("CALL")));
    // The stored value is checked only in rows that expect one.
    if (!stored.isNull())
        QCOMPARE(record.value(column).toString(), stored);
}

void TestAdxFormat::openByName()
{
    QString text;
    QTextStream stream(&text);
    // LogFormat::open picks the format by name or by type; both must give an AdxFormat.
    std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("ADX"), stream));
    QVERIFY(qobject_cast<AdxFormat *>(format.get()));
    std::unique_ptr<LogFormat> byType(LogFormat::open(LogFormat::ADX, stream));
    QVERIFY(qobject_cast<AdxFormat *>(byType.get()));
    // open also sets the stream's encoding to UTF-8.
    QCOMPARE(stream.encoding(), QStringConverter::Utf8);
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestAdxFormat)
#include "tst_adxformat.moc"

/*
 * Checks that the whole-log ADI export gives the same text whether it reads the contacts table
 * itself or gets the same rows as QSqlRecord lists. In each data row, one column changes value
 * from one contact to the next. exportText runs the export both ways and removes the creation time
 * stamp, so the two texts can be compared exactly. readColumnGivesColumnValue checks
 * SqliteStatement::readColumn on its own: reading into a QVariant that already holds the previous
 * row's value must give what columnValue gives, and an earlier copy of that QVariant must stay
 * unchanged.
 */
#include <QBuffer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>

#include <limits>
#include <memory>

#include "common/testdatabase.h"
#include "core/sqlitestatement.h"
#include "logformat/logformat.h"
#include "logformat/logformathelpers.h"

// The whole-log ADI export writes the rows it reads itself, reusing what it read for the row
// before: row after row of changing values must come out as the general writer writes the
// same rows handed over as records.
class TestExportAdiRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void rowsWriteAsRecords_data();
    void rowsWriteAsRecords();
    void readColumnGivesColumnValue();

private:
    // Owns the test database for the whole run; every test function works on its contacts table,
    // and cleanupTestCase releases it.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Contact number of a case, a minute apart, with the columns of more.
QVariantMap contact(int number, const QVariantMap &more)
{
    // The minute comes from the number, padded to two digits: number 7 gives callsign DL7A and
    // start 2024-01-01T10:07:00.000Z. Contacts therefore sort by start time in value order, for
    // numbers up to 59.
    QVariantMap columns{{QStringLiteral("callsign"), QStringLiteral("DL%1A").arg(number)},
                        {QStringLiteral("start_time"), QStringLiteral("2024-01-01T10:%1:00.000Z").arg(number, 2, 10, QLatin1Char('0'))},
                        {QStringLiteral("band"), QStringLiteral("20m")},
                        {QStringLiteral("mode"), QStringLiteral("CW")}};
    // The extra columns go in after the defaults, so QVariantMap::insert replaces a default with
    // the same key, as the start-time row does.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        columns.insert(it.key(), it.value());
    return columns;
}

// The ADI text of the whole log, without the header's time stamp: from the run's own rows, or
// from the same rows read through QSqlQuery and handed over as records.
QString exportText(bool asRecords)
{
    // The export writes into out through the buffer and the text stream, so the whole log can be
    // read back as bytes afterwards.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    std::unique_ptr<LogFormat> format(LogFormat::open(LogFormat::ADI, stream));
    long written = 0;
    if (asRecords) {
        QList<QSqlRecord> records;
        // Same table and the same start-time order the contacts were given, so both runs see the
        // rows in one order.
        QSqlQuery query(QStringLiteral("SELECT * FROM contacts ORDER BY start_time"));
        while (query.next())
            records << query.record();
        // Both runs return the number written, or a negative value on failure, which is checked
        // below.
        written = format->runExport(records);
    } else {
        written = format->runExport();
    }
    // Without the flush, text still held in the stream would be missing from out.
    stream.flush();
    // A failed run returns its error text, so the comparison that follows shows the error instead
    // of a silent mismatch.
    if (written < 0)
        return QStringLiteral("failed: ") + format->lastError();
    // Removes the whole time-stamp line, newline included; the two runs happen at different
    // moments and would otherwise never match.
    static const QRegularExpression stamp(QStringLiteral("CREATED_TIMESTAMP[^\\n]*\\n"));
    return QString::fromLatin1(out).remove(stamp);
}

} // namespace

void TestExportAdiRows::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestExportAdiRows::cleanupTestCase()
{
    m_db.reset();
}

void TestExportAdiRows::init()
{
    // init runs before every test function and before every data row, so each case starts with no
    // contacts.
    QVERIFY(clearContacts());
}

void TestExportAdiRows::rowsWriteAsRecords_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariantList>("values");  // one contact per value, in start order
    QTest::addColumn<QStringList>("written");  // fields the export must hold

    // A null of string type, kept apart from the empty string in the rows below.
    const QVariant null(QMetaType::fromType<QString>());
    // Short and long texts alternate, so a value reused from the row before must not keep anything
    // of a longer earlier text.
    QTest::newRow("text longer and shorter")
        << "name" << QVariantList{"Jo", "Jonathan Smith", "Al", "Jonathan Smithers"}
        << QStringList{"<name:2>Jo\n", "<name:14>Jonathan Smith\n", "<name:2>Al\n", "<name:17>Jonathan Smithers\n"};
    // Accented letters come out plain, and the length counts the plain text: "Ödön Ürge" is
    // written as Odon Urge with length 9.
    QTest::newRow("accents between plain texts")
        << "name" << QVariantList{"Jiri", "Jiří", "Jan", "Ödön Ürge", "Ed"}
        << QStringList{"<name:4>Jiri\n", "<name:4>Jiri\n", "<name:3>Jan\n", "<name:9>Odon Urge\n", "<name:2>Ed\n"};
    // CR LF inside a value is kept, so "a\r\nb" has length 4. Only the first two values have
    // expected fields.
    QTest::newRow("line breaks of a multi-line field")
        << "notes" << QVariantList{"a\r\nb", "one", "x\ny", "z\rw"}
        << QStringList{"<notes:4>a\r\nb\n", "<notes:3>one\n"};
    // Null and empty values write no comment field; the contact is still exported, so five <eor>
    // marks are expected.
    QTest::newRow("text, no value, empty, text")
        << "comment" << QVariantList{"x", null, "", "yy", null}
        << QStringList{"<comment:1>x\n", "<comment:2>yy\n"};
    // The smallest qint64 needs 20 characters, the sign included; text stored in the number column
    // is written as it is.
    QTest::newRow("numbers and text in a number column")
        << "cqz" << QVariantList{14, -5, "x1", null, qlonglong(std::numeric_limits<qint64>::min()), 0, 40}
        << QStringList{"<cqz:2>14\n", "<cqz:2>-5\n", "<cqz:2>x1\n", "<cqz:20>-9223372036854775808\n", "<cqz:1>0\n"};
    // 7.0 is written as 7 and 1e-7 in plain decimal, 0.0000001 with length 9.
    QTest::newRow("real numbers")
        << "freq" << QVariantList{14.074, 7.0, null, 1e-7, 144.174999999}
        << QStringList{"<freq:6>14.074\n", "<freq:1>7\n", "<freq:9>0.0000001\n"};
    // A time with an offset is converted: 12:00:04+02:00 becomes time_on 100004. The invalid
    // dates, garbage and the empty text have no expected fields.
    QTest::newRow("start time forms")
        << "start_time"
        << QVariantList{"2024-01-01T10:00:00.000Z", "2024-01-01T10:00:01Z", "2024-01-01T10:00:02",
                        "2024-01-01 10:00:03", "2024-01-01T12:00:04+02:00", "2024-01-01T10:00:05.5Z",
                        "2024-02-29T23:59:59.999Z", "2024-13-01T10:00:00Z", "2023-02-29T10:00:00Z", "garbage", ""}
        << QStringList{"<qso_date:8>20240101\n<time_on:6>100000\n", "<time_on:6>100001\n", "<time_on:6>100002\n",
                       "<time_on:6>100003\n", "<time_on:6>100004\n", "<qso_date:8>20240229\n<time_on:6>235959\n"};
    // The locator is trimmed and upper-cased. The first eight characters go to gridsquare and the
    // rest to gridsquare_ext: " jn79ab12cd" gives JN79AB12 and CD.
    QTest::newRow("locators")
        << "gridsquare" << QVariantList{" jn79ab12cd", "jo62", "JN79AB12", "", null, "io91wm"}
        << QStringList{"<gridsquare:8>JN79AB12\n<gridsquare_ext:2>CD\n", "<gridsquare:4>JO62\n", "<gridsquare:6>IO91WM\n"};
    QTest::newRow("QSL status")
        << "qsl_sent" << QVariantList{"Y", "N", "R", "I", "N"}
        << QStringList{"<qsl_sent:1>Y\n", "<qsl_sent:1>R\n", "<qsl_sent:1>I\n"};
    // A plain string entry and a typed object both become fields, the type letter after the
    // length; "Ärger" comes out as Arger with length 5.
    QTest::newRow("kept fields")
        << "fields"
        << QVariantList{R"({"app_x_y":"1","my_field":{"value":"v","type":"S"}})", "not json", null,
                        R"({"1bad":"x","app_z_w":"Ärger"})"}
        << QStringList{"<app_x_y:1>1\n", "<my_field:1:S>v\n", "<app_z_w:5>Arger\n"};
}

void TestExportAdiRows::rowsWriteAsRecords()
{
    QFETCH(QString, column);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, written);

    for (int i = 0; i < values.size(); ++i) {
        // Contact i gets minute i, so start order matches value order.
        QVERIFY(insertContact(contact(i, {{column, values.at(i)}})) > 0);
    }

    const QString fromRows = exportText(false);
    // One <eor> per contact: no row is dropped, whatever value it holds.
    QCOMPARE(fromRows.count(QLatin1String("<eor>")), values.size());
    // The field itself is the failure message, so a failure names the missing field.
    for (const QString &field : std::as_const(written))
        QVERIFY2(fromRows.contains(field), qPrintable(field));
    // Both paths must give exactly the same text, not just contain the same fields.
    QCOMPARE(fromRows, exportText(true));
}

// A text read into the value of the row before gives what a fresh read gives, whatever the
// two were.
void TestExportAdiRows::readColumnGivesColumnValue()
{
    QSqlQuery create;
    // v has no declared type, so each value keeps its own SQLite storage class: text, null,
    // integer, real or blob.
    QVERIFY(create.exec(QStringLiteral("CREATE TEMP TABLE readcolumn (n INTEGER PRIMARY KEY, v)")));
    // Texts of different lengths mix with the empty text, null, an integer, a real and a blob, so
    // the reused value changes type as well as length.
    const QVariantList values{"ab", "abcdef", "x", "", QVariant(QMetaType::fromType<QString>()), "ü", "plain",
                              5, "after number", 2.5, QByteArray("\x00\x01", 2), "after blob", "ab"};
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO readcolumn (v) VALUES (?)")));
    for (const QVariant &value : values) {
        insert.addBindValue(value);
        QVERIFY(insert.exec());
    }

    SqliteStatement select;
    // Prepared on the default connection, the same one the QSqlQuery inserts used, so the
    // temporary table is visible to it.
    QVERIFY(select.prepare(QSqlDatabase::database(), QStringLiteral("SELECT v FROM readcolumn ORDER BY n")));
    QVariant reused;
    QVariant previous;
    int rows = 0;
    while (select.step() == SqliteStatement::Row) {
        // The reference value from a fresh read of the same column.
        const QVariant fresh = select.columnValue(0);
        const QVariant before = reused;  // shares the text: the read must leave this copy alone
        // reused still holds the previous row's value here; readColumn must replace it completely.
        select.readColumn(0, reused);
        QCOMPARE(reused.metaType(), fresh.metaType());
        QCOMPARE(reused.isNull(), fresh.isNull());
        QCOMPARE(reused, fresh);
        // before shares data with the previous value; if readColumn wrote into that shared data,
        // this copy would no longer equal the previous fresh value. On the first row both are
        // invalid QVariants.
        QCOMPARE(before, previous);
        previous = fresh;
        ++rows;
    }
    // Every inserted row must have been stepped through.
    QCOMPARE(rows, values.size());
}

QTEST_GUILESS_MAIN(TestExportAdiRows)
#include "tst_exportadirows.moc"

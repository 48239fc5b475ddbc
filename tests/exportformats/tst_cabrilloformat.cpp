/*
 * Tests CabrilloFormat against the templates stored in the test database: the template list and
 * its columns, the option lists, formatField, the header and QSO lines of whole logs, a failing
 * write, and stored line breaks that must never start a line. addTemplate stores extra templates
 * named "Test …", which init deletes again together with all contacts before each test. exportLog
 * drives one format object through setters, exportStart, exportContact for each stored contact and
 * exportEnd, and returns the text. templateId finds seeded templates by name through templateList.
 */
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "common/testdatabase.h"
#include "exporthelpers.h"
#include "logformat/cabrilloformat.h"

// Cabrillo logs from the templates of a real database: the stored templates, the option
// lists, the column formatters and the exact text of a log.
class TestCabrilloFormat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void seededTemplatesInNameOrder();
    void seededTemplateColumns_data();
    void seededTemplateColumns();
    void unknownTemplate();
    void deletingTemplateRemovesColumns();
    void nullFormatterReadsEmpty();
    void optionLists();

    void formatField_data();
    void formatField();
    void frequencyThroughEachSeededTemplate_data();
    void frequencyThroughEachSeededTemplate();

    void cqwwCwLog();
    void fullDiskFailsTheRun();
    void bareLogWithoutTemplateOrHeader();
    void headerOrder();
    void addressAtMostSixLines();
    void soapboxWrappedAt75();
    void transmitterColumn_data();
    void transmitterColumn();
    void missingColumnIsEmpty();
    void factoryMakesCabrillo();
    void lineBreaksStartNoLine_data();
    void lineBreaksStartNoLine();

private:
    // Scans templateList for an exact name match and returns -1 when none matches; tests then see
    // the "Template not found" warning for -1.
    int templateId(const QString &name) const;
    // A template of the user's, removed again after the test; its id, or -1.
    static int addTemplate(const QString &name, const QList<CabrilloFormat::ColumnDef> &columns);
    // The transmitter id defaults to 0; tests with a transmitter column pass 1.
    QString exportLog(int templateId, const CabrilloFormat::HeaderData &header, int transmitterId = 0);

    std::unique_ptr<TestDatabase> m_db;
};

void TestCabrilloFormat::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestCabrilloFormat::init()
{
    QSqlQuery query;
    // Only templates whose names start with "Test " are deleted, which are the names addTemplate
    // gives, so the seeded templates stay for every test.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM cabrillo_templates WHERE name LIKE 'Test %'")));
}

int TestCabrilloFormat::addTemplate(const QString &name, const QList<CabrilloFormat::ColumnDef> &columns)
{
    QSqlQuery query;
    // The contest name for the header is the name without the prefix, upper-cased: "Doomed" is
    // stored as "Test Doomed" with contest DOOMED.
    query.prepare(QStringLiteral("INSERT INTO cabrillo_templates (name, contest_name_for_header) VALUES (:name, :contest)"));
    query.bindValue(QStringLiteral(":name"), QStringLiteral("Test ") + name);
    query.bindValue(QStringLiteral(":contest"), name.toUpper());
    // Callers treat any id not above 0 as failure.
    if (!query.exec())
        return -1;
    // Read before the query is prepared again for the columns, since lastInsertId refers to the
    // last statement run.
    const int id = query.lastInsertId().toInt();
    // One prepared insert is run once per column, with all placeholders bound again each time.
    query.prepare(QStringLiteral("INSERT INTO cabrillo_template_columns "
                                 "(template_id, position, db_field, width, formatter, label) "
                                 "VALUES (:id, :position, :field, :width, :formatter, :label)"));
    for (const CabrilloFormat::ColumnDef &column : columns) {
        // Null texts are stored as NULL.
        query.bindValue(QStringLiteral(":id"), id);
        query.bindValue(QStringLiteral(":position"), column.position);
        query.bindValue(QStringLiteral(":field"), column.dbField);
        query.bindValue(QStringLiteral(":width"), column.width);
        query.bindValue(QStringLiteral(":formatter"), column.formatter);
        query.bindValue(QStringLiteral(":label"), column.label);
        // A failing column returns -1 but leaves the template and its earlier columns stored until
        // the next init deletes them.
        if (!query.exec())
            return -1;
    }
    return id;
}

int TestCabrilloFormat::templateId(const QString &name) const
{
    for (const CabrilloFormat::TemplateInfo &info : CabrilloFormat::templateList()) {
        if (info.name == name)
            return info.id;
    }
    return -1;
}

// The whole log of the stored contacts, as the dialog writes it.
QString TestCabrilloFormat::exportLog(int templateId, const CabrilloFormat::HeaderData &header, int transmitterId)
{
    QString text;
    // Writes into a QString, so a test can compare the exact text.
    QTextStream stream(&text);
    CabrilloFormat format(stream);
    format.setTemplateId(templateId);
    format.setHeaderData(header);
    format.setTransmitterId(transmitterId);
    // The template, header and transmitter must all be set before exportStart, which starts the
    // log.
    format.exportStart();
    // Contacts come in by id, which is insertion order.
    for (const QSqlRecord &record : storedContacts())
        format.exportContact(record);
    format.exportEnd();
    // The text may still be held in the stream until this flush.
    stream.flush();
    return text;
}

void TestCabrilloFormat::seededTemplatesInNameOrder()
{
    QStringList names;
    QStringList contests;
    QStringList modes;
    // The list is expected to be sorted by name; the comparisons below check this order.
    for (const CabrilloFormat::TemplateInfo &info : CabrilloFormat::templateList()) {
        names << info.name;
        contests << info.contestNameForHeader;
        modes << info.defaultCategoryMode;
    }
    // Nine seeded templates, in alphabetical order.
    QCOMPARE(names, QStringList({"ARRL DX CW", "ARRL DX SSB", "ARRL VHF JAN", "CQ VHF", "CQ WPX CW", "CQ WPX SSB",
                                 "CQ WW CW", "CQ WW SSB", "IARU HF"}));
    QCOMPARE(contests, QStringList({"ARRL-DX-CW", "ARRL-DX-SSB", "ARRL-VHF-JAN", "CQ-VHF", "CQ-WPX-CW",
                                    "CQ-WPX-SSB", "CQ-WW-CW", "CQ-WW-SSB", "IARU-HF"}));
    QCOMPARE(modes, QStringList({"CW", "SSB", "MIXED", "MIXED", "CW", "SSB", "CW", "SSB", "MIXED"}));

    // A lookup by id must return the same fields as the list entry of that template.
    const CabrilloFormat::TemplateInfo wpx = CabrilloFormat::templateInfo(templateId(QStringLiteral("CQ WPX SSB")));
    QCOMPARE(wpx.name, QStringLiteral("CQ WPX SSB"));
    QCOMPARE(wpx.contestNameForHeader, QStringLiteral("CQ-WPX-SSB"));
    QCOMPARE(wpx.defaultCategoryMode, QStringLiteral("SSB"));
}

void TestCabrilloFormat::seededTemplateColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("columns");

    // position:db_field:width:formatter, joined by blanks.
    const QString hf = QStringLiteral("1:freq:5:freq_khz 2:mode:2:mode_cabrillo 3:start_time:10:date_yyyy_mm_dd "
                                      "4:start_time:4:time_hhmm 5:station_callsign:13:upper 6:rst_sent:3: ");
    // The transmitter column has no field, width 1 and the transmitter_id formatter, and is
    // written as 11::1:transmitter_id.
    const QString tx = QStringLiteral(" 11::1:transmitter_id");
    // An empty formatter leaves nothing after the last colon, so a column such as rst_sent reads
    // "6:rst_sent:3:", followed by the joining blank.
    QTest::newRow("CQ WW CW") << "CQ WW CW"
                              << hf + "7:my_cq_zone:6: 8:callsign:13:upper 9:rst_rcvd:3: 10:cqz:6:" + tx;
    QTest::newRow("CQ WPX SSB") << "CQ WPX SSB"
                                << hf + "7:stx:6:padded_nr 8:callsign:13:upper 9:rst_rcvd:3: 10:srx:6:padded_nr" + tx;
    QTest::newRow("ARRL DX CW") << "ARRL DX CW"
                                << hf + "7:stx_string:6: 8:callsign:13:upper 9:rst_rcvd:3: 10:srx_string:6:" + tx;
    QTest::newRow("IARU HF has no transmitter column")
        << "IARU HF" << hf + "7:stx_string:6: 8:callsign:13:upper 9:rst_rcvd:3: 10:srx_string:6:";
    // CQ VHF has wider callsign columns of 17, locators, and no report or transmitter column.
    QTest::newRow("CQ VHF") << "CQ VHF"
                            << "1:freq:5:freq_khz 2:mode:2:mode_cabrillo 3:start_time:10:date_yyyy_mm_dd "
                               "4:start_time:4:time_hhmm 5:station_callsign:17:upper 6:my_gridsquare:6:upper "
                               "7:callsign:17:upper 8:gridsquare:6:upper";
}

void TestCabrilloFormat::seededTemplateColumns()
{
    QFETCH(QString, name);
    QFETCH(QString, columns);

    QStringList described;
    // A null formatter goes through arg() as empty text, the same as an empty one.
    for (const CabrilloFormat::ColumnDef &column : CabrilloFormat::loadTemplateColumns(templateId(name))) {
        described << QStringLiteral("%1:%2:%3:%4").arg(column.position).arg(column.dbField).arg(column.width).arg(
            column.formatter);
    }
    QCOMPARE(described.join(QLatin1Char(' ')), columns);
}

void TestCabrilloFormat::unknownTemplate()
{
    // The expected warning must actually appear, or the test fails; with it the message does not
    // show as noise.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Template not found: 4711")));
    const CabrilloFormat::TemplateInfo info = CabrilloFormat::templateInfo(4711);
    // An unknown id gives id -1, empty texts and no columns.
    QCOMPARE(info.id, -1);
    QVERIFY(info.name.isEmpty());
    QVERIFY(info.contestNameForHeader.isEmpty());
    QVERIFY(info.defaultCategoryMode.isEmpty());
    QVERIFY(CabrilloFormat::loadTemplateColumns(4711).isEmpty());
}

void TestCabrilloFormat::deletingTemplateRemovesColumns()
{
    const int id = addTemplate(QStringLiteral("Doomed"), {{1, "callsign", 13, "", ""}, {2, "band", 4, "", ""}});
    QVERIFY(id > 0);
    QCOMPARE(CabrilloFormat::loadTemplateColumns(id).size(), 2);

    QSqlQuery query;
    // Only the template row is deleted; the count of zero shows that its columns went with it.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM cabrillo_templates WHERE id = %1").arg(id)));
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM cabrillo_template_columns WHERE template_id = %1").arg(id)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    QVERIFY(CabrilloFormat::loadTemplateColumns(id).isEmpty());
}

void TestCabrilloFormat::nullFormatterReadsEmpty()
{
    // Stored out of order: the columns come back by position.
    const int id = addTemplate(QStringLiteral("Plain"),
                               {{2, "callsign", 0, QString(), QString()}, {1, "name", 0, "upper", "N"}});
    // The callsign column was given a null QString and the name column the formatter "upper" and
    // label N.
    QVERIFY(id > 0);
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM cabrillo_template_columns "
                                      "WHERE template_id = %1 AND formatter IS NULL").arg(id)));
    QVERIFY(query.next());
    // Exactly one stored formatter is NULL, that of the callsign column; "upper" is stored as
    // text.
    QCOMPARE(query.value(0).toInt(), 1);

    const QList<CabrilloFormat::ColumnDef> columns = CabrilloFormat::loadTemplateColumns(id);
    QCOMPARE(columns.size(), 2);
    QCOMPARE(columns.at(0).dbField, QStringLiteral("name"));
    QCOMPARE(columns.at(0).label, QStringLiteral("N"));
    QCOMPARE(columns.at(1).dbField, QStringLiteral("callsign"));
    // A NULL formatter reads back as empty, the plain-text formatter.
    QVERIFY(columns.at(1).formatter.isEmpty());

    QVERIFY(insertContact({{"callsign", "dl1abc"}, {"name", "Hans"}}) > 0);
    const QString log = exportLog(id, CabrilloFormat::HeaderData());
    // Columns are written in position order, each after one blank. Width 0 adds no padding, so
    // "upper" gives HANS, and the callsign without a formatter stays dl1abc.
    QVERIFY2(log.contains(QStringLiteral("\nQSO: HANS dl1abc\n")), qPrintable(log));
}

void TestCabrilloFormat::optionLists()
{
    // Takes the value, the first of each pair; the second is the display text, such as 160m.
    const auto values = [](const QList<CabrilloFormat::Option> &options) {
        QStringList list;
        for (const CabrilloFormat::Option &option : options)
            list << option.first;
        return list;
    };
    const QStringList bands = values(CabrilloFormat::bandOptions());
    // 17 band values with ALL first, and 1.2G right after 902.
    QCOMPARE(bands.size(), 17);
    QCOMPARE(bands.first(), QStringLiteral("ALL"));
    QCOMPARE(bands.indexOf(QStringLiteral("1.2G")), bands.indexOf(QStringLiteral("902")) + 1);
    QCOMPARE(CabrilloFormat::bandOptions().at(1).second, QStringLiteral("160m"));
    QCOMPARE(values(CabrilloFormat::stationOptions()).size(), 10);
    QCOMPARE(values(CabrilloFormat::operatorOptions()),
             QStringList({"SINGLE-OP", "MULTI-OP", "CHECKLOG"}));
    QCOMPARE(values(CabrilloFormat::modeOptions()), QStringList({"CW", "SSB", "RTTY", "FM", "DIGI", "MIXED"}));

    // Every formatter offered to the template editor is one the exporter knows; the first is
    // plain text.
    const QStringList formatters = values(CabrilloFormat::formatterOptions());
    // The first formatter is the empty value, plain text.
    QCOMPARE(formatters, QStringList({"", "freq_khz", "time_hhmm", "date_yyyy_mm_dd", "rst_short", "upper",
                                      "mode_cabrillo", "padded_nr", "transmitter_id"}));
    QVERIFY(CabrilloFormat::formatterOptions().first().first.isEmpty());
}

void TestCabrilloFormat::formatField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("formatter");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    // freq_khz reads the value as MHz and writes whole kHz: 14.025 gives 14025.
    QTest::newRow("kHz of 14.025") << "14.025" << "freq_khz" << 5 << "14025";
    // 1.8305 MHz is 1830.5 kHz, cut to 1830 and padded to width 5 with one trailing blank.
    QTest::newRow("kHz cut toward zero") << "1.8305" << "freq_khz" << 5 << "1830 ";
    QTest::newRow("kHz of a whole MHz") << "7" << "freq_khz" << 0 << "7000";
    // These rows check that 4.004 and 8.014 give exactly 4004 and 8014 kHz, not one less after
    // cutting.
    QTest::newRow("kHz of 4.004 stays exact") << "4.004" << "freq_khz" << 0 << "4004";
    QTest::newRow("kHz of 8.014 stays exact") << "8.014" << "freq_khz" << 0 << "8014";
    // 0.1375 MHz is 137.5 kHz, cut to 137; width 0 adds no padding.
    QTest::newRow("kHz of 0.1375") << "0.1375" << "freq_khz" << 0 << "137";
    // 10368.1 MHz is written as its band value 10G.
    QTest::newRow("10 GHz as its band designator") << "10368.1" << "freq_khz" << 0 << "10G";
    // Whole kHz up to 30 MHz, the band designator above; at and around the band edges.
    QTest::newRow("29.999 MHz in kHz") << "29.999" << "freq_khz" << 5 << "29999";
    // Whole kHz run up to 30 MHz and also between the bands above it, as the 8 m and 5 m rows
    // show.
    QTest::newRow("30 MHz in no band, whole kHz") << "30" << "freq_khz" << 5 << "30000";
    QTest::newRow("8 m has no designator") << "40.68" << "freq_khz" << 5 << "40680";
    QTest::newRow("just below 6 m") << "49.999" << "freq_khz" << 5 << "49999";
    // Both edges of 50 to 54 MHz give 50; 54.001 is outside and goes back to kHz.
    QTest::newRow("lower edge of 6 m") << "50" << "freq_khz" << 5 << "50   ";
    QTest::newRow("upper edge of 6 m") << "54" << "freq_khz" << 5 << "50   ";
    QTest::newRow("5 m has no designator") << "54.001" << "freq_khz" << 5 << "54001";
    QTest::newRow("4 m") << "70.2" << "freq_khz" << 5 << "70   ";
    QTest::newRow("2 m") << "144.05" << "freq_khz" << 5 << "144  ";
    QTest::newRow("upper edge of 2 m") << "148" << "freq_khz" << 5 << "144  ";
    // Outside 2 m the kHz take six digits, 148001, and are not cut to the width of 5.
    QTest::newRow("above 2 m: all six digits") << "148.001" << "freq_khz" << 5 << "148001";
    QTest::newRow("1.25 m") << "223.5" << "freq_khz" << 5 << "222  ";
    // 420 MHz already counts as 70 cm and gives the value 432.
    QTest::newRow("lower edge of 70 cm") << "420" << "freq_khz" << 5 << "432  ";
    QTest::newRow("33 cm") << "903.1" << "freq_khz" << 5 << "902  ";
    QTest::newRow("23 cm") << "1296.2" << "freq_khz" << 5 << "1.2G ";
    QTest::newRow("13 cm") << "2320.1" << "freq_khz" << 5 << "2.3G ";
    QTest::newRow("9 cm") << "3400.1" << "freq_khz" << 5 << "3.4G ";
    QTest::newRow("6 cm") << "5760.1" << "freq_khz" << 5 << "5.7G ";
    QTest::newRow("1.25 cm") << "24048.1" << "freq_khz" << 5 << "24G  ";
    QTest::newRow("6 mm") << "47088.1" << "freq_khz" << 5 << "47G  ";
    // 76032 MHz gives 75G, the listed value for 4 mm.
    QTest::newRow("4 mm") << "76032" << "freq_khz" << 5 << "75G  ";
    QTest::newRow("2.5 mm") << "122250" << "freq_khz" << 5 << "122G ";
    QTest::newRow("2 mm") << "134928" << "freq_khz" << 5 << "134G ";
    QTest::newRow("1 mm") << "241920" << "freq_khz" << 5 << "241G ";
    // LIGHT fills the width of 5 exactly.
    QTest::newRow("light") << "474000000" << "freq_khz" << 5 << "LIGHT";
    // kHz are never cut to fit the column: 14025 stays whole in a width of 3.
    QTest::newRow("kHz never cut to a narrow column") << "14.025" << "freq_khz" << 3 << "14025";
    // A value that is no number is treated as text, padded or cut to the width: "unknown" becomes
    // "unkno".
    QTest::newRow("frequency not a number") << "abc" << "freq_khz" << 5 << "abc  ";
    QTest::newRow("frequency text cut") << "unknown" << "freq_khz" << 5 << "unkno";
    QTest::newRow("time of UTC text") << "2024-11-30T00:01:30.000Z" << "time_hhmm" << 4 << "0001";
    // The time is taken as written, offset ignored: 23:59+02:00 gives 2359, not the UTC time.
    QTest::newRow("time as stored, offset kept") << "2024-11-30T23:59:00+02:00" << "time_hhmm" << 4 << "2359";
    QTest::newRow("time not a date") << "noon" << "time_hhmm" << 0 << "noon";
    QTest::newRow("date") << "2024-11-30T23:59:00Z" << "date_yyyy_mm_dd" << 10 << "2024-11-30";
    // The date is also taken as written: 00:30+02:00 on 1 December stays 2024-12-01, though in UTC
    // it is the day before.
    QTest::newRow("date as stored, offset kept") << "2024-12-01T00:30:00+02:00" << "date_yyyy_mm_dd" << 0
                                                 << "2024-12-01";
    // Month 13 is no date, so the text is kept as it is.
    QTest::newRow("date not a date") << "2024-13-01" << "date_yyyy_mm_dd" << 0 << "2024-13-01";
    // rst_short keeps the first two characters: 599 gives 59; shorter and empty texts stay as they
    // are, then get padded.
    QTest::newRow("rst short") << "599" << "rst_short" << 0 << "59";
    QTest::newRow("rst short single character") << "5" << "rst_short" << 0 << "5";
    QTest::newRow("rst short empty") << "" << "rst_short" << 3 << "   ";
    QTest::newRow("upper") << "ok1abc/p" << "upper" << 13 << "OK1ABC/P     ";
    QTest::newRow("mode CW") << "CW" << "mode_cabrillo" << 2 << "CW";
    QTest::newRow("mode FM") << "FM" << "mode_cabrillo" << 2 << "FM";
    QTest::newRow("mode RTTY") << "RTTY" << "mode_cabrillo" << 2 << "RY";
    QTest::newRow("mode SSB is phone") << "SSB" << "mode_cabrillo" << 2 << "PH";
    QTest::newRow("mode AM is phone") << "AM" << "mode_cabrillo" << 2 << "PH";
    QTest::newRow("digital mode") << "FT8" << "mode_cabrillo" << 2 << "DG";
    // Only an exact, upper-case CW, FM, RTTY, SSB or AM is mapped; every other mode, empty or
    // lower-case included, gives DG.
    QTest::newRow("empty mode") << "" << "mode_cabrillo" << 2 << "DG";
    QTest::newRow("lower-case cw is no exact match") << "cw" << "mode_cabrillo" << 2 << "DG";
    // padded_nr pads the number to three digits and then to the width: 7 gives "007   ". A minus
    // sign goes before the zeros, and longer numbers are never cut.
    QTest::newRow("padded 7") << "7" << "padded_nr" << 6 << "007   ";
    QTest::newRow("padded 1234 not cut") << "1234" << "padded_nr" << 0 << "1234";
    QTest::newRow("padded negative") << "-7" << "padded_nr" << 0 << "-007";
    QTest::newRow("padded beyond 32 bits") << "12345678901" << "padded_nr" << 0 << "12345678901";
    // Text that is no number becomes empty and is padded to the width: six blanks.
    QTest::newRow("padded not a number") << "A1" << "padded_nr" << 6 << "      ";
    QTest::newRow("plain text") << "abc" << "" << 5 << "abc  ";
    // An unknown formatter leaves the value unchanged.
    QTest::newRow("unknown formatter") << "abc" << "reverse" << 0 << "abc";
    // As a field formatter transmitter_id just writes the value as text; in a log line it behaves
    // differently, as transmitterColumn shows.
    QTest::newRow("transmitter id formats as text") << "2" << "transmitter_id" << 3 << "2  ";
    // Text longer than the width is cut to the first 13 characters.
    QTest::newRow("callsign of 15 cut to 13") << "DL0ABCDEFGHIJK" << "upper" << 13 << "DL0ABCDEFGHIJ";
    // A negative width neither pads nor cuts.
    QTest::newRow("negative width leaves value") << "abc" << "" << -1 << "abc";
}

void TestCabrilloFormat::formatField()
{
    QFETCH(QString, value);
    QFETCH(QString, formatter);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(CabrilloFormat::formatField(value, formatter, width), expected);
}

void TestCabrilloFormat::frequencyThroughEachSeededTemplate_data()
{
    // One data row per seeded template, named after it, so any template added to the seed is
    // tested too.
    QTest::addColumn<QString>("name");
    for (const CabrilloFormat::TemplateInfo &info : CabrilloFormat::templateList())
        QTest::newRow(qPrintable(info.name)) << info.name;
}

// Each seeded template writes a contact's frequency as Cabrillo reads it back: kHz on HF, the
// band designator from 6 m up, no digit lost to the width of the column.
void TestCabrilloFormat::frequencyThroughEachSeededTemplate()
{
    QFETCH(QString, name);
    const int id = templateId(name);
    QVERIFY(id > 0);

    // Each frequency with the first QSO column expected for it: kHz cut below 30 MHz, the band
    // value from 6 m up.
    const QList<QPair<double, QString>> frequencies = {
        {1.8305, "1830"}, {7.0255, "7025"}, {28.4, "28400"}, {50.09, "50"},
        {144.05, "144"},  {432.1, "432"},   {1296.2, "1.2G"}, {10368.0, "10G"}};
    QList<QSqlRecord> contacts;
    for (const auto &frequency : frequencies) {
        // Every contact gets the same start time; only the frequency differs.
        QVERIFY(insertContact({{"freq", frequency.first},
                               {"mode", "CW"},
                               {"start_time", QDateTime(QDate(2024, 6, 8), QTime(18, 0), Qt::UTC)},
                               {"station_callsign", "OK1ABC"},
                               {"callsign", "DL1XYZ"},
                               {"rst_sent", "599"},
                               {"rst_rcvd", "599"}})
                > 0);
    }

    // The temporary directory and the log file inside it are deleted when dir goes out of scope.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("log.cbr")));
    // Opened in text mode, like the export dialog's file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    {
        // The stream is destroyed at the closing brace, which flushes its text into the file
        // before close.
        QTextStream stream(&file);
        CabrilloFormat format(stream);
        format.setTemplateId(id);
        // runExport returns the number of contacts written, one per frequency.
        QCOMPARE(format.runExport(storedContacts()), long(frequencies.size()));
    }
    file.close();

    QStringList written;
    // Every QSO line is read back from disk and its first word after "QSO:" is kept; skipping
    // empty parts makes padding blanks between columns harmless.
    for (const QString &line : QString::fromUtf8(fileBytes(file.fileName())).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("QSO:")))
            written << line.mid(4).split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    }
    QStringList expected;
    for (const auto &frequency : frequencies)
        expected << frequency.second;
    QCOMPARE(written, expected);
}

void TestCabrilloFormat::cqwwCwLog()
{
    // Builds one CQ WW CW contact; 14.025 gets band 20m and 7.0305 gets 40m.
    const auto contact = [](double freq, const char *time, const char *call, const char *rstRcvd, int cqz) {
        return QVariantMap{{"freq", freq},
                           {"mode", "CW"},
                           {"band", freq > 10 ? "20m" : "40m"},
                           {"start_time", QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate)},
                           {"station_callsign", "ok1abc"},
                           {"rst_sent", "599"},
                           {"my_cq_zone", 15},
                           {"callsign", QString::fromLatin1(call)},
                           {"rst_rcvd", QString::fromLatin1(rstRcvd)},
                           {"cqz", cqz}};
    };
    QVERIFY(insertContact(contact(14.025, "2024-11-30T00:01:30Z", "dl1xyz", "599", 14)) > 0);
    QVERIFY(insertContact(contact(7.0305, "2024-11-30T01:42:00Z", "JA1ABC", "579", 25)) > 0);

    CabrilloFormat::HeaderData header;
    header.callsign = QStringLiteral("OK1ABC");
    header.operators = QStringLiteral("OK1ABC");
    header.categoryOperator = QStringLiteral("SINGLE-OP");
    header.categoryBand = QStringLiteral("ALL");
    header.categoryPower = QStringLiteral("HIGH");
    header.categoryMode = QStringLiteral("CW");

    // The reference log is a file in the test data directory; an empty read means it is missing.
    const QByteArray expected = fileBytes(QStringLiteral(TUVO_TEST_DATA_DIR "/exportformats/cqww-cw.log"));
    QVERIFY(!expected.isEmpty());
    // Transmitter id 1 with the CQ WW CW template, written into memory, must match the reference
    // byte for byte.
    QCOMPARE(exportLog(templateId(QStringLiteral("CQ WW CW")), header, 1).toUtf8(), expected);

    // As the export dialog writes it: the contacts by start time, a text-mode file, the run
    // over the list.
    QList<QSqlRecord> contacts;
    // Reads the contacts ordered by start time, the way the export dialog reads them.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("SELECT * FROM contacts WHERE 1 = 1 ORDER BY start_time ASC")));
    while (query.next())
        contacts << query.record();
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("cqww.log")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream stream(&file);
    CabrilloFormat format(stream);
    format.setTemplateId(templateId(QStringLiteral("CQ WW CW")));
    format.setHeaderData(header);
    format.setTransmitterId(1);
    // The spy counts finished signals: one emission carrying 2, the number written.
    QSignalSpy finished(&format, &LogFormat::finished);
    QCOMPARE(format.runExport(contacts), 2L);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 2);
    file.close();
    // The text-mode file on disk must hold the same bytes as the in-memory log.
    QCOMPARE(fileBytes(file.fileName()), expected);
}

void TestCabrilloFormat::fullDiskFailsTheRun()
{
    // Writes to /dev/full always fail for lack of space; where it does not exist, the test is
    // skipped.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    QVERIFY(insertContact({{"callsign", "DL1ABC"}}) > 0);
    QFile file(QStringLiteral("/dev/full"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream stream(&file);
    CabrilloFormat format(stream);
    format.setTemplateId(templateId(QStringLiteral("CQ WW CW")));
    // The failed run logs a warning starting with "Export failed:".
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Export failed:")));
    // A failed write makes runExport return -1, and lastError says the file could not be written.
    QCOMPARE(format.runExport(storedContacts()), -1L);
    QVERIFY(format.lastError().startsWith(QStringLiteral("Cannot write the exported file")));
}

void TestCabrilloFormat::bareLogWithoutTemplateOrHeader()
{
    QVERIFY(insertContact({{"callsign", "DL1ABC"}}) > 0);
    QVERIFY(insertContact({{"callsign", "DL2ABC"}}) > 0);

    // Template id -1 is looked up and warns like any unknown id.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Template not found: -1")));
    const QString log = exportLog(-1, CabrilloFormat::HeaderData());
    // With no template and no header, only the opening lines, one bare "QSO:" per contact and the
    // end line are written; no CONTEST line appears.
    QCOMPARE(log, QStringLiteral("START-OF-LOG: 3.0\nCREATED-BY: Tuvo\nQSO:\nQSO:\nEND-OF-LOG:\n"));
}

void TestCabrilloFormat::headerOrder()
{
    CabrilloFormat::HeaderData header;
    header.callsign = QStringLiteral("OK1ABC");
    header.name = QStringLiteral("Jan Novak");
    header.email = QStringLiteral("jan@example.org");
    header.operators = QStringLiteral("OK1ABC OK1XYZ");
    // A two-line address gives two ADDRESS lines.
    header.address = QStringLiteral("Street 1\nPraha");
    header.gridLocator = QStringLiteral("JO70");
    header.categoryOperator = QStringLiteral("SINGLE-OP");
    header.categoryBand = QStringLiteral("20M");
    header.categoryPower = QStringLiteral("LOW");
    header.categoryMode = QStringLiteral("CW");
    header.categoryAssisted = QStringLiteral("NON-ASSISTED");
    header.categoryStation = QStringLiteral("FIXED");
    header.categoryTransmitter = QStringLiteral("ONE");
    header.categoryTime = QStringLiteral("24-HOURS");
    header.categoryOverlay = QStringLiteral("CLASSIC");
    header.location = QStringLiteral("DX");
    header.club = QStringLiteral("Radio Club");
    header.offtime = QStringLiteral("2024-11-30 0600 2024-11-30 0900");
    header.soapbox = QStringLiteral("Great fun");

    const QString log = exportLog(templateId(QStringLiteral("IARU HF")), header);
    // The tag is the text before the first colon; with no contacts, no QSO lines appear between
    // the header lines and END-OF-LOG.
    QStringList tags;
    for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        tags << line.section(QLatin1Char(':'), 0, 0);
    QCOMPARE(tags, QStringList({"START-OF-LOG", "CREATED-BY", "CONTEST", "CALLSIGN", "NAME", "EMAIL", "OPERATORS",
                                "ADDRESS", "ADDRESS", "GRID-LOCATOR", "CATEGORY-OPERATOR", "CATEGORY-BAND",
                                "CATEGORY-POWER", "CATEGORY-MODE", "CATEGORY-ASSISTED", "CATEGORY-STATION",
                                "CATEGORY-TRANSMITTER", "CATEGORY-TIME", "CATEGORY-OVERLAY", "LOCATION", "CLUB",
                                "OFFTIME", "SOAPBOX", "END-OF-LOG"}));
    // CONTEST comes from the template's contest name, not from the header data.
    QVERIFY(log.contains(QStringLiteral("\nCONTEST: IARU-HF\nCALLSIGN: OK1ABC\n")));
    QVERIFY(log.contains(QStringLiteral("\nADDRESS: Street 1\nADDRESS: Praha\n")));
    QVERIFY(log.contains(QStringLiteral("\nOFFTIME: 2024-11-30 0600 2024-11-30 0900\n")));

    // Several off periods: one tagged line each.
    header.offtime = QStringLiteral("2024-11-30 0600 2024-11-30 0900\n\n2024-11-30 1200 2024-11-30 1300");
    // A blank line between off periods writes no empty OFFTIME line.
    QVERIFY(exportLog(templateId(QStringLiteral("IARU HF")), header)
                .contains(QStringLiteral("\nOFFTIME: 2024-11-30 0600 2024-11-30 0900\n"
                                         "OFFTIME: 2024-11-30 1200 2024-11-30 1300\nSOAPBOX: Great fun\n")));

    // An empty callsign leaves its line out like any other empty value.
    header = CabrilloFormat::HeaderData();
    header.club = QStringLiteral("Radio Club");
    QVERIFY(!exportLog(templateId(QStringLiteral("IARU HF")), header).contains(QStringLiteral("CALLSIGN")));
}

void TestCabrilloFormat::addressAtMostSixLines()
{
    CabrilloFormat::HeaderData header;
    // Blank and whitespace-only lines are dropped and CR LF splits like LF, leaving eight lines,
    // of which only the first six are written.
    header.address = QStringLiteral("Line 1\n\nLine 2\n   \nLine 3\nLine 4\r\nLine 5\nLine 6\nLine 7\nLine 8");
    const QString log = exportLog(templateId(QStringLiteral("IARU HF")), header);
    QStringList address;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("ADDRESS")))
            address << line;
    }
    QCOMPARE(address, QStringList({"ADDRESS: Line 1", "ADDRESS: Line 2", "ADDRESS: Line 3", "ADDRESS: Line 4",
                                   "ADDRESS: Line 5", "ADDRESS: Line 6"}));
}

void TestCabrilloFormat::soapboxWrappedAt75()
{
    // A paragraph of 200 characters of short words, a word longer than a line, and a
    // paragraph that fits.
    QStringList words;
    // Adds word0, word1 and so on until the joined paragraph is at least 200 characters long.
    while (words.join(QLatin1Char(' ')).size() < 200)
        words << QStringLiteral("word%1").arg(words.size());
    const QString paragraph = words.join(QLatin1Char(' '));
    // 80 characters cannot fit after the 9-character "SOAPBOX: " prefix within 75.
    const QString longWord(80, QLatin1Char('x'));
    CabrilloFormat::HeaderData header;
    // The last paragraph is trimmed to "Thanks" before it is written.
    header.soapbox = paragraph + QStringLiteral("\n") + longWord + QStringLiteral("\n  Thanks  ");

    const QString log = exportLog(templateId(QStringLiteral("IARU HF")), header);
    QStringList soapbox;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("SOAPBOX")))
            soapbox << line;
    }
    // The paragraph needs at least three lines, plus one for the long word and one for Thanks.
    QVERIFY(soapbox.size() >= 5);
    QStringList rejoined;
    // All lines except the last two belong to the first paragraph.
    for (qsizetype i = 0; i < soapbox.size() - 2; ++i) {
        const QString &line = soapbox.at(i);
        QVERIFY2(line.size() <= 75, qPrintable(line));
        QVERIFY(line.startsWith(QLatin1String("SOAPBOX: ")));
        // Drops the 9-character "SOAPBOX: " prefix.
        rejoined << line.mid(9);
    }
    // Words were never split, nor blanks lost between them.
    QCOMPARE(rejoined.join(QLatin1Char(' ')), paragraph);
    // Each line holds as many words as fit: the next word would not have.
    for (qsizetype i = 0; i + 1 < rejoined.size(); ++i)
        QVERIFY(9 + rejoined.at(i).size() + 1 + rejoined.at(i + 1).section(QLatin1Char(' '), 0, 0).size() > 75);
    // A word longer than a line is written whole on its own line, even past 75 characters.
    QCOMPARE(soapbox.at(soapbox.size() - 2), QStringLiteral("SOAPBOX: ") + longWord);
    QCOMPARE(soapbox.last(), QStringLiteral("SOAPBOX: Thanks"));
}

void TestCabrilloFormat::transmitterColumn_data()
{
    QTest::addColumn<QString>("categoryOperator");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("lineEnd");

    // MULTI-OP writes the transmitter id padded to the column width; 1 in width 3 gives "1  ".
    QTest::newRow("multi-op") << "MULTI-OP" << 1 << " 599 001 1";
    QTest::newRow("multi-op, wide column") << "MULTI-OP" << 3 << " 599 001 1  ";
    // Width 0 leaves the id out, so only the separating blank is left.
    QTest::newRow("multi-op, column of width 0") << "MULTI-OP" << 0 << " 599 001 ";
    // Any other category writes a single blank whatever the width; the match is case-sensitive, so
    // lower-case multi-op counts as another category.
    QTest::newRow("single-op") << "SINGLE-OP" << 1 << " 599 001  ";
    QTest::newRow("single-op, wide column") << "SINGLE-OP" << 3 << " 599 001  ";
    QTest::newRow("lower-case multi-op") << "multi-op" << 1 << " 599 001  ";
    QTest::newRow("no category") << "" << 1 << " 599 001  ";
}

void TestCabrilloFormat::transmitterColumn()
{
    QFETCH(QString, categoryOperator);
    QFETCH(int, width);
    QFETCH(QString, lineEnd);

    // The transmitter column does not read its field.
    const int id = addTemplate(QStringLiteral("Multi"), {{1, "rst_rcvd", 3, "", ""},
                                                         {2, "srx", 3, "padded_nr", ""},
                                                         {3, "callsign", width, "transmitter_id", ""}});
    // The columns are rst_rcvd 599, srx 1 padded to 001, and the transmitter column; the callsign
    // DL1ABC never appears in the line.
    QVERIFY(id > 0);
    QVERIFY(insertContact({{"callsign", "DL1ABC"}, {"rst_rcvd", "599"}, {"srx", 1}}) > 0);

    CabrilloFormat::HeaderData header;
    header.categoryOperator = categoryOperator;
    // Transmitter id 1 is passed to every case; only the category and the width decide whether it
    // is written.
    const QString log = exportLog(id, header, 1);

    // The log ends in the QSO line, END-OF-LOG and an empty part after the last newline, so the
    // third part from the end is the QSO line.
    const QString qsoLine = log.section(QLatin1Char('\n'), -3, -3);
    QCOMPARE(qsoLine, QStringLiteral("QSO:") + lineEnd);
}

void TestCabrilloFormat::missingColumnIsEmpty()
{
    // A column naming no stored field and one with an empty field name both read as empty and are
    // only padded: four blanks, DL1ABC, two blanks, each after one separating blank.
    const int id = addTemplate(QStringLiteral("Odd"), {{1, "no_such_column", 4, "upper", ""},
                                                       {2, "callsign", 0, "", ""},
                                                       {3, "", 2, "", ""}});
    QVERIFY(id > 0);
    QVERIFY(insertContact({{"callsign", "DL1ABC"}}) > 0);
    const QString log = exportLog(id, CabrilloFormat::HeaderData());
    QVERIFY2(log.contains(QStringLiteral("\nQSO:      DL1ABC   \n")), qPrintable(log));
}

void TestCabrilloFormat::factoryMakesCabrillo()
{
    QString text;
    QTextStream stream(&text);
    // The factory finds the Cabrillo format by name.
    std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("Cabrillo"), stream));
    QVERIFY(qobject_cast<CabrilloFormat *>(format.get()));
    QSqlRecord record;
    // importNext returns false at once: Cabrillo logs are not read back.
    QVERIFY(!format->importNext(record));
}

void TestCabrilloFormat::lineBreaksStartNoLine_data()
{
    QTest::addColumn<QString>("lineBreak");
    QTest::newRow("line feed") << "\n";
    QTest::newRow("carriage return") << "\r";
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("vertical tab") << "\v";
    QTest::newRow("form feed") << "\f";
    // Unicode line breaks that some readers treat as line ends are tested as well.
    QTest::newRow("next line U+0085") << QStringLiteral("\u0085");
    QTest::newRow("line separator U+2028") << QStringLiteral("\u2028");
    QTest::newRow("paragraph separator U+2029") << QStringLiteral("\u2029");
}

// A stored value that holds a line break must not write a line of its own: "5NN", a break and
// "QSO: ..." in a received exchange would otherwise add a contact nobody logged.
void TestCabrilloFormat::lineBreaksStartNoLine()
{
    QFETCH(QString, lineBreak);
    // A complete QSO line hidden in stored values and header texts.
    const QString forged = QStringLiteral("QSO: 14000 CW 2024-11-30 0000 OK1ABC 599 DL0FAKE 599");

    // The break also goes into the template name, so the contest name from it holds one too.
    const int id = addTemplate(QStringLiteral("Breaks") + lineBreak,
                               {{1, "callsign", 13, "upper", ""}, {2, "srx_string", 0, "", ""},
                                {3, "name", 0, "", ""}, {4, "comment", 12, "", ""}});
    QVERIFY(id > 0);
    // The break sits inside a value, at its start, and in a column of fixed width 12.
    QVERIFY(insertContact({{"callsign", "DL1ABC"}, {"srx_string", "5NN" + lineBreak + forged},
                           {"name", lineBreak + forged}, {"comment", "ab" + lineBreak + "QSO: x"}}) > 0);

    CabrilloFormat::HeaderData header;
    header.callsign = QStringLiteral("OK1ABC");
    header.name = QStringLiteral("Jan") + lineBreak + forged;
    header.club = QStringLiteral("Club") + lineBreak + forged;
    // Address and soapbox allow several lines, so their breaks must give new tagged lines instead
    // of blanks.
    header.address = QStringLiteral("Street 1") + lineBreak + QStringLiteral("Praha");
    header.soapbox = QStringLiteral("Fun") + lineBreak + QStringLiteral("QSO: in the soapbox");
    const QString log = exportLog(id, header);

    // Split where any reader could see a line end: every line carries a known tag, and the
    // one contact gives one QSO line.
    static const QRegularExpression anyBreak(QStringLiteral("\\r\\n|[\\n\\r\\v\\f\\x{85}\\x{2028}\\x{2029}]"));
    // Any line a reader could see must begin with one of the known tags.
    const QStringList lines = log.split(anyBreak, Qt::SkipEmptyParts);
    static const QRegularExpression tagged(QStringLiteral(
        "^(START-OF-LOG|CREATED-BY|CONTEST|CALLSIGN|NAME|ADDRESS|CLUB|SOAPBOX|QSO|END-OF-LOG):"));
    for (const QString &line : lines)
        QVERIFY2(tagged.match(line).hasMatch(), qPrintable(line));
    // The single contact gives exactly one QSO line, so no forged contact got through.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^QSO:"))).size(), 1);
    // A break inside a QSO value becomes one blank, so the forged text stays inside the received
    // exchange.
    QVERIFY2(log.contains(QStringLiteral("5NN ") + forged), qPrintable(log));
    // Single-line header fields such as NAME and CLUB also get one blank where the break was.
    QVERIFY(log.contains(QStringLiteral("\nNAME: Jan ") + forged + QLatin1Char('\n')));
    QVERIFY(log.contains(QStringLiteral("\nCLUB: Club ") + forged + QLatin1Char('\n')));
    // Where a header field may take several lines, each line gets its own tag.
    QVERIFY(log.contains(QStringLiteral("\nADDRESS: Street 1\nADDRESS: Praha\n")));
    // The soapbox line that starts with "QSO:" is harmless because it carries its own SOAPBOX tag.
    QVERIFY(log.contains(QStringLiteral("\nSOAPBOX: Fun\nSOAPBOX: QSO: in the soapbox\n")));
}

QTEST_GUILESS_MAIN(TestCabrilloFormat)
#include "tst_cabrilloformat.moc"

/*
 * Checks a migrated database against fixed expectations. One database serves the whole class, and
 * every test's writes are undone by the rollback in cleanup(). Checks of the schema and the seeded
 * rows go through the sqlite3 tool and compare its text with fixture files or literal lines. Tests
 * that write read their results back through the Qt connection instead, since the tool's separate
 * process cannot see the uncommitted transaction. Seeded data therefore always reaches the tool as
 * committed by the migration, and each test sees none of the others' changes.
 */
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "common/testdatabase.h"
#include "databasetestutil.h"

// The schema of a freshly migrated database: its objects and seeded rows as the sqlite3 tool
// reads them from the file, and the behaviour of its constraints and triggers. Every test
// body runs inside a transaction that cleanup() rolls back.
class TestDbSchema : public QObject
{
    Q_OBJECT
private slots:
    // Built once for the class with the default constructor, which leaves the database migrated.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void goldenSchema_data();
    void goldenSchema();
    void triggers();
    void seedRows_data();
    void seedRows();
    void otherTablesEmpty();

    void subdivisionCounts();
    void subdivisionRows_data();
    void subdivisionRows();

    void constraints_data();
    void constraints();

    void baseCallsign_data();
    void baseCallsign();
    void callsignChangeRecomputesBaseCallsign();
    void uploadStatus_data();
    void uploadStatus();
    void cascadesWithForeignKeys();
    void clubsView();

private:
    qlonglong insertContact(const QString &callsign);

    std::unique_ptr<TestDatabase> m_db;
};

void TestDbSchema::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestDbSchema::cleanupTestCase()
{
    m_db.reset();
}

void TestDbSchema::init()
{
    // Because of this transaction, tests can use fixed ids and delete seeded rows without
    // affecting later tests.
    QVERIFY(QSqlDatabase::database().transaction());
}

void TestDbSchema::cleanup()
{
    QVERIFY(QSqlDatabase::database().rollback());
}

// Every contact gets the same start_time. On failure it returns -1, which callers catch with an id
// > 0 check.
qlonglong TestDbSchema::insertContact(const QString &callsign)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time) VALUES (:call, '2024-05-01T10:00:00')"));
    query.bindValue(QStringLiteral(":call"), callsign);
    if (!query.exec()) {
        qWarning() << query.lastError().text();
        return -1;
    }
    return query.lastInsertId().toLongLong();
}

void TestDbSchema::goldenSchema_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("fixture");

    // ifnull turns a missing default into an empty field so every fixture line has the same number
    // of fields.
    QTest::newRow("columns of every table and view")
        << QStringLiteral("SELECT m.name, p.cid, p.name, p.type, p.\"notnull\", ifnull(p.dflt_value, ''), p.pk "
                          "FROM sqlite_schema m, pragma_table_info(m.name) p "
                          "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite_%' "
                          "ORDER BY m.name, p.cid")
        << QStringLiteral("schema-columns.txt");
    QTest::newRow("foreign keys")
        << QStringLiteral("SELECT m.name, f.\"from\", f.\"table\", ifnull(f.\"to\", ''), f.on_delete "
                          "FROM sqlite_schema m, pragma_foreign_key_list(m.name) f "
                          "WHERE m.type = 'table' ORDER BY m.name, f.\"from\"")
        << QStringLiteral("schema-foreign-keys.txt");
    QTest::newRow("indexes")
        << QStringLiteral("SELECT m.name, m.tbl_name, l.\"unique\", l.partial, "
                          "(SELECT group_concat(ifnull(x.name, '<expr>'), ',') "
                          " FROM pragma_index_xinfo(m.name) x WHERE x.key = 1) "
                          "FROM sqlite_schema m JOIN pragma_index_list(m.tbl_name) l ON l.name = m.name "
                          "WHERE m.type = 'index' AND m.sql IS NOT NULL ORDER BY m.name")
        << QStringLiteral("schema-indexes.txt");
}

void TestDbSchema::goldenSchema()
{
    QFETCH(QString, sql);
    QFETCH(QString, fixture);

    bool ok = false;
    QStringList actual = sqliteCli(m_db->dbPath(), sql, &ok);
    QVERIFY(ok);
    QStringList expected = fixtureLines(fixture);
    // An empty fixture would make both loops pass trivially, so it is rejected here.
    QVERIFY(!expected.isEmpty());
    actual.sort();
    expected.sort();

    // Checking containment both ways instead of using one QCOMPARE names each missing or extra
    // line in the failure; how often a line repeats is not checked.
    for (const QString &line : expected)
        QVERIFY2(actual.contains(line), qPrintable(QStringLiteral("missing: ") + line));
    for (const QString &line : actual)
        QVERIFY2(expected.contains(line), qPrintable(QStringLiteral("unexpected: ") + line));
}

void TestDbSchema::triggers()
{
    // The final schema has exactly these three triggers.
    QCOMPARE(sqliteCli(m_db->dbPath(),
                       QStringLiteral("SELECT name, tbl_name FROM sqlite_schema WHERE type = 'trigger' ORDER BY name")),
             (QStringList{QStringLiteral("insert_contacts_autovalue|contacts"),
                          QStringLiteral("update_callsign_contacts_autovalue|contacts"),
                          QStringLiteral("update_contacts_upload_status|contacts")}));
    // The index text may span several lines, which the tool returns as separate list items; they
    // are joined before the WHERE clause is searched.
    QVERIFY(sqliteCli(m_db->dbPath(),
                      QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'contacts_dxcc_upper_cnty_idx'"))
                .join(QLatin1Char(' '))
                .contains(QLatin1String("WHERE cnty IS NOT NULL AND cnty != ''")));
}

// In the fixture, a line "> label: sql" starts a new case and the lines after it are that query's
// expected output. For example "> x: SELECT 1" followed by "1" makes a row labelled x that expects
// {"1"}.
void TestDbSchema::seedRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");

    const QStringList lines = fixtureLines(QStringLiteral("seed-rows.txt"));
    QVERIFY(!lines.isEmpty());
    QString label;
    QString sql;
    QStringList expected;
    // Skips the empty label before the first header. It is called at each header and once after
    // the loop, so the last block is not lost.
    const auto addRow = [&] {
        if (!label.isEmpty())
            QTest::newRow(qPrintable(label)) << sql << expected;
    };
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("> "))) {
            addRow();
            // The label is the text between "> " and the first ": "; everything after that is the
            // SQL.
            const qsizetype colon = line.indexOf(QLatin1String(": "));
            label = line.mid(2, colon - 2);
            sql = line.mid(colon + 2);
            expected.clear();
        } else {
            expected << line;
        }
    }
    addRow();
}

void TestDbSchema::seedRows()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);

    bool ok = false;
    const QStringList actual = sqliteCli(m_db->dbPath(), sql, &ok);
    QVERIFY(ok);
    QCOMPARE(actual, expected);
}

// Every table not listed here must have zero rows; tables whose names start with adif_enum_ are
// also skipped.
void TestDbSchema::otherTablesEmpty()
{
    // Tables with seeded rows; log_param receives the log id from a code step.
    const QStringList seeded = {
        QStringLiteral("schema_versions"), QStringLiteral("bands"), QStringLiteral("modes"),
        QStringLiteral("qso_filter_matching_types"), QStringLiteral("qso_filter_operators"),
        QStringLiteral("cwshortcut_profiles"), QStringLiteral("rot_user_buttons_profiles"),
        QStringLiteral("cabrillo_templates"), QStringLiteral("cabrillo_template_columns"),
        QStringLiteral("adif_enum_primary_subdivision"), QStringLiteral("adif_enum_secondary_subdivision"),
        QStringLiteral("sqlite_sequence"), QStringLiteral("log_param")};

    const QStringList tables = sqliteCli(
        m_db->dbPath(), QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    // Guards against the listing query returning only a few tables and the loop passing on almost
    // nothing.
    QVERIFY(tables.size() > 40);
    for (const QString &table : tables) {
        if (seeded.contains(table) || table.startsWith(QLatin1String("adif_enum_")))
            continue;
        // The name is quoted because it is pasted into the statement.
        QVERIFY2(scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt() == 0,
                 qPrintable(table));
    }
}

// The number of rows and entities each enumeration carries, compared with fixed totals.
void TestDbSchema::subdivisionCounts()
{
    // What the ADIF enumerations carry, without deleted records.
    QCOMPARE(sqliteCli(m_db->dbPath(),
                       QStringLiteral("SELECT count(*), count(DISTINCT dxcc) FROM adif_enum_primary_subdivision")),
             QStringList{QStringLiteral("1948|66")});
    // Per-entity row counts of the secondary subdivisions, in dxcc order.
    QCOMPARE(sqliteCli(m_db->dbPath(),
                       QStringLiteral("SELECT dxcc, count(*) FROM adif_enum_secondary_subdivision "
                                      "GROUP BY dxcc ORDER BY dxcc")),
             (QStringList{QStringLiteral("6|33"), QStringLiteral("15|1047"), QStringLiteral("21|67"),
                          QStringLiteral("29|88"), QStringLiteral("32|2"), QStringLiteral("54|1557"),
                          QStringLiteral("61|1"), QStringLiteral("110|5"), QStringLiteral("126|24"),
                          QStringLiteral("170|73"), QStringLiteral("281|7974"), QStringLiteral("291|3068"),
                          QStringLiteral("339|1719")}));
    // Japanese references by kind: cities, guns and wards.
    QCOMPARE(sqliteCli(m_db->dbPath(),
                       QStringLiteral("SELECT length(code), count(*) FROM adif_enum_secondary_subdivision "
                                      "WHERE dxcc = 339 GROUP BY 1 ORDER BY 1")),
             (QStringList{QStringLiteral("4|891"), QStringLiteral("5|623"), QStringLiteral("6|205")}));
    // Every county, district and ward lies in a primary subdivision of its entity (the
    // Japanese rows name their prefecture with a leading "#").
    QCOMPARE(sqliteCli(m_db->dbPath(),
                       QStringLiteral("SELECT count(*) FROM adif_enum_secondary_subdivision s "
                                      "WHERE s.dxcc NOT IN (61, 170) AND NOT EXISTS (SELECT 1 FROM "
                                      "adif_enum_primary_subdivision p WHERE p.dxcc = s.dxcc "
                                      "AND p.code = ltrim(s.primary_code, '#'))")),
             QStringList{QStringLiteral("0")});
    // Migration 22 seeded the US states with Alaska and Hawaii; migration 39 left them alone.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM adif_enum_primary_subdivision WHERE dxcc IN (6, 110, 291)"))
                 .toInt(),
             51);
}

void TestDbSchema::subdivisionRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    // %1 is the code and %2 the dxcc. Values are pasted inside quotes, so none of the codes used
    // may contain an apostrophe; the apostrophe row has one only in its expected name.
    const QString primary = QStringLiteral(
        "SELECT code, subdivision_name, dxcc FROM adif_enum_primary_subdivision WHERE code = '%1' AND dxcc = %2");
    QTest::newRow("Alberta") << primary.arg(QStringLiteral("AB")).arg(1) << QStringLiteral("AB|Alberta|1");
    QTest::newRow("Quebec with accent") << primary.arg(QStringLiteral("QC")).arg(1) << QStringLiteral("QC|Québec|1");
    QTest::newRow("Brando numeric code") << primary.arg(QStringLiteral("001")).arg(5) << QStringLiteral("001|Brändö|5");
    QTest::newRow("Alaska") << primary.arg(QStringLiteral("AK")).arg(6) << QStringLiteral("AK|Alaska|6");
    QTest::newRow("Hawaii") << primary.arg(QStringLiteral("HI")).arg(110) << QStringLiteral("HI|Hawaii|110");
    QTest::newRow("Connecticut") << primary.arg(QStringLiteral("CT")).arg(291) << QStringLiteral("CT|Connecticut|291");
    QTest::newRow("Hokkaido") << primary.arg(QStringLiteral("01")).arg(339) << QStringLiteral("01|Hokkaido|339");
    QTest::newRow("apostrophe in name") << primary.arg(QStringLiteral("TV")).arg(54) << QStringLiteral("TV|Tver'|54");

    // Here %1 is the dxcc and %2 the code, the reverse of the primary template.
    const QString secondary = QStringLiteral(
        "SELECT dxcc, code, subdivision_name, primary_code, aux FROM adif_enum_secondary_subdivision "
        "WHERE dxcc = %1 AND code = '%2'");
    QTest::newRow("Alaska borough with judicial district")
        << secondary.arg(6).arg(QStringLiteral("AK,Haines"))
        << QStringLiteral("6|AK,Haines|Haines|AK|Alaska First Judicial District");
    // The tool prints NULL and an empty string alike, so the trailing empty field does not tell
    // which one aux holds.
    QTest::newRow("New Zealand district under its region")
        << secondary.arg(170).arg(QStringLiteral("NZ_Regions:Northland/Far North"))
        << QStringLiteral("170|NZ_Regions:Northland/Far North|Far North|NTL|");
    QTest::newRow("New Zealand region named differently")
        << secondary.arg(170).arg(QStringLiteral("NZ_Regions:Wellington/Kapiti Coast"))
        << QStringLiteral("170|NZ_Regions:Wellington/Kapiti Coast|Kapiti Coast|WGN|");
    // An empty expected string means the query must return no row.
    QTest::newRow("deleted record left out")
        << secondary.arg(6).arg(QStringLiteral("AK,Aleutians Islands")) << QString();
    QTest::newRow("US county of a single-section state")
        << secondary.arg(291).arg(QStringLiteral("AL,Autauga")) << QStringLiteral("291|AL,Autauga|Autauga|AL|AL");
    QTest::newRow("US county without its ARRL section")
        << secondary.arg(291).arg(QStringLiteral("CA,Alameda")) << QStringLiteral("291|CA,Alameda|Alameda|CA|");
    QTest::newRow("US county name in ASCII")
        << secondary.arg(291).arg(QStringLiteral("NM,Dona Ana")) << QStringLiteral("291|NM,Dona Ana|Dona Ana|NM|NM");
    QTest::newRow("Virginia's independent cities are no counties")
        << secondary.arg(291).arg(QStringLiteral("VA,Richmond City")) << QString();
    QTest::newRow("a county of the same name stays")
        << secondary.arg(291).arg(QStringLiteral("VA,Richmond")) << QStringLiteral("291|VA,Richmond|Richmond|VA|VA");
    QTest::newRow("Carson City counts as a county")
        << secondary.arg(291).arg(QStringLiteral("NV,Carson City"))
        << QStringLiteral("291|NV,Carson City|Carson City|NV|NV");
    QTest::newRow("Hawaii county") << secondary.arg(110).arg(QStringLiteral("HI,Maui"))
                                   << QStringLiteral("110|HI,Maui|Maui|HI|PAC");
    QTest::newRow("Russian district") << secondary.arg(15).arg(QStringLiteral("AL-01"))
                                      << QStringLiteral("15|AL-01|ЖЕЛЕЗНОДОРОЖНЫЙ РАЙОН г. БАРНАУЛА|AL|");
    QTest::newRow("Kaliningrad district") << secondary.arg(126).arg(QStringLiteral("KA-02"))
                                          << QStringLiteral("126|KA-02|ЛЕНИНГРАДСКИЙ РАЙОН г. КАЛИНИНГРАДА|KA|");
    QTest::newRow("Zabaykalsky district under ADIF's primary code")
        << secondary.arg(15).arg(QStringLiteral("ZK-01"))
        << QStringLiteral("15|ZK-01|ЖЕЛЕЗНОДОРОЖНЫЙ ОКРУГ г. ЧИТЫ|CT|");
    QTest::newRow("Japanese city with its prefecture")
        << secondary.arg(339).arg(QStringLiteral("4712")) << QStringLiteral("339|4712|Tomigusuku (city)|#47|");
    QTest::newRow("Japanese ward with its leading zero")
        << secondary.arg(339).arg(QStringLiteral("060101")) << QStringLiteral("339|060101|Aoba (ku)|#06|");
    QTest::newRow("Spanish municipality of the Balearic Islands")
        << secondary.arg(21).arg(QStringLiteral("07001")) << QStringLiteral("21|07001|Alaró|IB|");
}

void TestDbSchema::subdivisionRows()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // Rows are joined with '\n', so a second matching row shows up as an extra line and fails the
    // comparison.
    QCOMPARE(sqliteCli(m_db->dbPath(), sql).join(QLatin1Char('\n')), expected);
}

// Each statement runs in its own test's transaction and is rolled back afterwards, so NEWMODE
// inserted by one row is gone before the next.
void TestDbSchema::constraints_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("mode in an unknown group")
        << QStringLiteral("INSERT INTO modes (name, dxcc, enabled) VALUES ('NEWMODE', 'DATA', 1)") << false;
    QTest::newRow("mode in a known group")
        << QStringLiteral("INSERT INTO modes (name, dxcc, enabled) VALUES ('NEWMODE', 'DIGITAL', 1)") << true;
    QTest::newRow("band name twice")
        << QStringLiteral("INSERT INTO bands (name, start_freq, end_freq, enabled) VALUES ('20m', 1, 2, 1)") << false;
    QTest::newRow("mode name twice")
        << QStringLiteral("INSERT INTO modes (name, dxcc, enabled) VALUES ('CW', 'CW', 1)") << false;
    // Positional VALUES follow the column order code, name, dxcc.
    QTest::newRow("primary subdivision code twice in one entity")
        << QStringLiteral("INSERT INTO adif_enum_primary_subdivision VALUES ('AB', 'Again', 1)") << false;
    QTest::newRow("same code in another entity")
        << QStringLiteral("INSERT INTO adif_enum_primary_subdivision VALUES ('AB', 'Other', 2)") << true;
    QTest::newRow("secondary subdivision without name")
        << QStringLiteral("INSERT INTO adif_enum_secondary_subdivision (dxcc, code) VALUES (291, 'XX,Y')") << false;
    QTest::newRow("contact without callsign")
        << QStringLiteral("INSERT INTO contacts (start_time) VALUES ('2024-01-01')") << false;
    QTest::newRow("status outside its enumeration")
        << QStringLiteral("INSERT INTO contacts (callsign, qsl_rcvd) VALUES ('Q1ABC', 'X')") << false;
    QTest::newRow("upload status outside its enumeration")
        << QStringLiteral("INSERT INTO contacts (callsign, clublog_qso_upload_status) VALUES ('Q1ABC', 'y')") << false;
    QTest::newRow("status in its enumeration")
        << QStringLiteral("INSERT INTO contacts (callsign, qsl_rcvd, qsl_rcvd_via, qso_complete) "
                          "VALUES ('Q1ABC', 'V', 'B', 'NIL')")
        << true;
    // This is rejected only while foreign keys are enforced on the connection.
    QTest::newRow("filter rule of a missing filter")
        << QStringLiteral("INSERT INTO qso_filter_rules (filter_name, table_field_index, operator_id, value) "
                          "VALUES ('missing', 3, 0, 'x')")
        << false;
}

void TestDbSchema::constraints()
{
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    QSqlQuery query;
    // Only success is compared; the error text of a rejected statement is not checked.
    QCOMPARE(query.exec(sql), accepted);
}

// The rows show the rules: parts without a digit are skipped, the first part that fits wins, and
// lower case or a bare prefix gives NULL.
void TestDbSchema::baseCallsign_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QVariant>("base");

    QTest::newRow("plain") << QStringLiteral("Q1ABC") << QVariant(QStringLiteral("Q1ABC"));
    QTest::newRow("portable suffix") << QStringLiteral("Q1ABC/P") << QVariant(QStringLiteral("Q1ABC"));
    QTest::newRow("prefix without digit skipped") << QStringLiteral("QQ/Q1ABC") << QVariant(QStringLiteral("Q1ABC"));
    QTest::newRow("first matching part wins") << QStringLiteral("Q1ABC/QQ2X") << QVariant(QStringLiteral("Q1ABC"));
    QTest::newRow("digit-letter prefix") << QStringLiteral("9A1AA/MM") << QVariant(QStringLiteral("9A1AA"));
    QTest::newRow("bare prefix") << QStringLiteral("QQ") << QVariant();
    QTest::newRow("lower case") << QStringLiteral("q1abc") << QVariant();
}

void TestDbSchema::baseCallsign()
{
    QFETCH(QString, callsign);
    QFETCH(QVariant, base);

    const qlonglong id = insertContact(callsign);
    QVERIFY(id > 0);
    const QVariantList row = firstRow(
        QStringLiteral("SELECT base_callsign, wavelog_qso_upload_status FROM contacts_autovalue WHERE contactid = %1")
            .arg(id));
    // Two values means the insert trigger created the autovalue row.
    QCOMPARE(row.size(), 2);
    // Null-ness is checked on its own, because toString() gives an empty string both for NULL and
    // for an empty value.
    QCOMPARE(row.at(0).isNull(), base.isNull());
    QCOMPARE(row.at(0).toString(), base.toString());
    // A new contact starts with no status in the autovalue row.
    QVERIFY(row.at(1).isNull());
}

void TestDbSchema::callsignChangeRecomputesBaseCallsign()
{
    const qlonglong id = insertContact(QStringLiteral("Q1ABC"));
    // The status and date are set first so it is visible whether an update clears them.
    QVERIFY(execSql(QStringLiteral("UPDATE contacts_autovalue SET wavelog_qso_upload_status = 'N', "
                                   "wavelog_qso_upload_date = '2024-06-01' WHERE contactid = %1")
                        .arg(id)));

    // An edit that keeps the callsign leaves the row alone.
    QVERIFY(execSql(QStringLiteral("UPDATE contacts SET notes = 'new notes', callsign = 'Q1ABC' WHERE id = %1").arg(id)));
    QCOMPARE(firstRow(QStringLiteral("SELECT base_callsign, wavelog_qso_upload_status, wavelog_qso_upload_date "
                                     "FROM contacts_autovalue WHERE contactid = %1")
                          .arg(id)),
             (QVariantList{QStringLiteral("Q1ABC"), QStringLiteral("N"), QStringLiteral("2024-06-01")}));

    // Changing the callsign recomputes the base (QQ/Q2XYZ/P gives Q2XYZ) and clears the status and
    // date that were set above.
    QVERIFY(execSql(QStringLiteral("UPDATE contacts SET callsign = 'QQ/Q2XYZ/P' WHERE id = %1").arg(id)));
    const QVariantList row = firstRow(QStringLiteral("SELECT base_callsign, wavelog_qso_upload_status, "
                                                     "wavelog_qso_upload_date FROM contacts_autovalue "
                                                     "WHERE contactid = %1")
                                          .arg(id));
    QCOMPARE(row.value(0).toString(), QStringLiteral("Q2XYZ"));
    QVERIFY(row.value(1).isNull());
    QVERIFY(row.value(2).isNull());
}

void TestDbSchema::uploadStatus_data()
{
    QTest::addColumn<QString>("assignments");
    // HRDLog, QRZ, HamlogEU, HamQTH, Club Log, Wavelog after the update. The contact starts
    // uploaded everywhere except HamQTH ('N'), with notes NULL and a comment.
    QTest::addColumn<QString>("statuses");

    // The first status stays Y while the other uploaded ones become M; the fourth, N from the
    // start, stays N.
    QTest::newRow("notes filled in") << QStringLiteral("notes = 'QSL via bureau'") << QStringLiteral("Y,M,M,N,M,M");
    QTest::newRow("comment changed") << QStringLiteral("comment = 'other'") << QStringLiteral("M,M,M,N,Y,M");
    QTest::newRow("comment cleared") << QStringLiteral("comment = NULL") << QStringLiteral("M,M,M,N,Y,M");
    QTest::newRow("field in both lists") << QStringLiteral("band = '40m'") << QStringLiteral("M,M,M,N,M,M");
    QTest::newRow("column added last") << QStringLiteral("eqsl_ag = 'Y'") << QStringLiteral("Y,M,M,N,Y,M");
    // Writing a column with the value it already has does not count as an edit, so every status
    // stays as it was.
    QTest::newRow("same value written") << QStringLiteral("comment = comment, notes = NULL")
                                        << QStringLiteral("Y,Y,Y,N,Y,Y");
    // Changing only upload columns marks nothing modified; only the assigned status changes.
    QTest::newRow("upload columns only")
        << QStringLiteral("clublog_qso_upload_date = '2024-07-01', hamqth_qso_upload_status = 'Y'")
        << QStringLiteral("Y,Y,Y,Y,Y,Y");
    QTest::newRow("edit that also resets a status")
        << QStringLiteral("comment = 'other', hrdlog_qso_upload_status = 'N'") << QStringLiteral("N,M,M,N,Y,M");
    QTest::newRow("edit that also marks one uploaded")
        << QStringLiteral("notes = 'x', hamqth_qso_upload_status = 'Y'") << QStringLiteral("Y,M,M,Y,M,M");
    // The last field is empty because the callsign change clears that status in the autovalue row.
    QTest::newRow("callsign changed") << QStringLiteral("callsign = 'Q9ZZZ'") << QStringLiteral("M,M,M,N,M,");
}

void TestDbSchema::uploadStatus()
{
    QFETCH(QString, assignments);
    QFETCH(QString, statuses);

    // The fixed id 77 is only possible because cleanup() rolls every test back.
    QVERIFY(execSql(QStringLiteral(
        "INSERT INTO contacts (id, callsign, band, comment, hrdlog_qso_upload_status, qrzcom_qso_upload_status, "
        "hamlogeu_qso_upload_status, hamqth_qso_upload_status, clublog_qso_upload_status) "
        "VALUES (77, 'Q1ABC', '20m', 'nice signal', 'Y', 'Y', 'Y', 'N', 'Y')")));
    // This status lives in contacts_autovalue, so it is set separately after the insert trigger
    // has created the row.
    QVERIFY(execSql(QStringLiteral("UPDATE contacts_autovalue SET wavelog_qso_upload_status = 'Y' WHERE contactid = 77")));

    // The assignments from the data row are pasted straight into the SET clause.
    QVERIFY(execSql(QStringLiteral("UPDATE contacts SET %1 WHERE id = 77").arg(assignments)));

    const QVariantList row = firstRow(QStringLiteral(
        "SELECT c.hrdlog_qso_upload_status, c.qrzcom_qso_upload_status, c.hamlogeu_qso_upload_status, "
        "c.hamqth_qso_upload_status, c.clublog_qso_upload_status, a.wavelog_qso_upload_status "
        "FROM contacts c LEFT JOIN contacts_autovalue a ON a.contactid = c.id WHERE c.id = 77"));
    QStringList actual;
    // A NULL status becomes an empty field in the joined string.
    for (const QVariant &value : row)
        actual << value.toString();
    QCOMPARE(actual.join(QLatin1Char(',')), statuses);
}

void TestDbSchema::cascadesWithForeignKeys()
{
    const qlonglong id = insertContact(QStringLiteral("Q1ABC"));
    QVERIFY(execSql(QStringLiteral("INSERT INTO contacts_qsl_cards (contactid, source, name, data) "
                                   "VALUES (%1, '0', 'front.jpg', 'AAAA'), (%1, '1', 'eqsl.jpg', 'BBBB')")
                        .arg(id)));
    QVERIFY(execSql(QStringLiteral("INSERT INTO qso_filters (filter_name, matching_type) VALUES ('dx', 0)")));
    QVERIFY(execSql(QStringLiteral("INSERT INTO qso_filter_rules (filter_name, table_field_index, operator_id, value) "
                                   "VALUES ('dx', 3, 0, 'Q1ABC'), ('dx', 7, 1, '20m')")));

    // Each delete removes a parent in a different foreign-key relationship, and the counts below
    // confirm that the dependent rows went with it.
    QVERIFY(execSql(QStringLiteral("DELETE FROM contacts WHERE id = %1").arg(id)));
    QVERIFY(execSql(QStringLiteral("DELETE FROM qso_filters WHERE filter_name = 'dx'")));
    QVERIFY(execSql(QStringLiteral("DELETE FROM cabrillo_templates WHERE name = 'CQ WW CW'")));

    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM contacts_autovalue WHERE contactid = %1").arg(id)).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM contacts_qsl_cards WHERE contactid = %1").arg(id)).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM qso_filter_rules")).toInt(), 0);
    // The columns of the deleted seeded template are gone, leaving the fixed remaining count.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM cabrillo_template_columns")).toInt(), 92 - 11);
}

void TestDbSchema::clubsView()
{
    const qlonglong twice = insertContact(QStringLiteral("Q1ABC/P"));
    QVERIFY(insertContact(QStringLiteral("QQ")) > 0);      // no base callsign
    QVERIFY(insertContact(QStringLiteral("Q2XYZ")) > 0);   // in no club
    // Two memberships match the base callsign Q1ABC of the first contact; Q3OTH has no contact at
    // all.
    QVERIFY(execSql(QStringLiteral("INSERT INTO membership (callsign, member_id, clubid) VALUES "
                                   "('Q1ABC', '1', 'CLUBA'), ('Q1ABC', '7', 'CLUBB'), ('Q3OTH', '2', 'CLUBA')")));

    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("SELECT contactid, clubid FROM contact_clubs_view ORDER BY contactid, clubid")));
    QStringList rows;
    while (query.next())
        rows << QStringLiteral("%1|%2").arg(query.value(0).toLongLong()).arg(query.value(1).toString());
    // Only the first contact appears, once for each club, ordered by club.
    QCOMPARE(rows, (QStringList{QStringLiteral("%1|CLUBA").arg(twice), QStringLiteral("%1|CLUBB").arg(twice)}));
}

QTEST_MAIN(TestDbSchema)
#include "tst_dbschema.moc"

/*
 * Tests the schema migration runner. Each test function and each data row gets a new database that
 * starts at version 0. Some tests let run() go all the way; others use migrateTo() to stop at an
 * old version, insert rows shaped for that version, step further and check the result. Results are
 * read either through the sqlite3 tool, which sees the file as written, or through the Qt
 * connection. The final schema is compared against the same fixture files the schema tests use.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include "common/testdatabase.h"
#include "core/dbschemamigration.h"
#include "core/logdatabase.h"
#include "databasetestutil.h"

// The migration runner and the scripts on the road from older files: data survives the
// rebuilding steps, a failing step leaves no trace, and every road ends in the same schema.
class TestDbMigration : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newDatabase();
    void currentDatabaseOnlyRefreshes();
    void databaseFromTheFuture();

    void everyRoadEndsInTheFinalSchema_data();
    void everyRoadEndsInTheFinalSchema();
    void rebuildKeepsContacts();
    void negativeAzimuthTurnsPositive();
    void ft4BecomesMfskSubmode();
    void layoutProfileBecomesActivity();

    void failedStepLeavesNoTrace_data();
    void failedStepLeavesNoTrace();

    void scriptSplitting_data();
    void scriptSplitting();

private:
    // The full text of every schema object as the tool prints it, ordered by name; comparing two
    // dumps shows whether anything changed.
    QStringList schemaDump() const;

    std::unique_ptr<TestDatabase> m_db;
};

void TestDbMigration::init()
{
    // Constructed with false, the database starts unmigrated; newDatabase relies on this when it
    // expects version 0.
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(m_db->isValid());
}

void TestDbMigration::cleanup()
{
    m_db.reset();
}

QStringList TestDbMigration::schemaDump() const
{
    return sqliteCli(m_db->dbPath(), QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name"));
}

void TestDbMigration::newDatabase()
{
    DBSchemaMigration migration;
    QCOMPARE(migration.getVersion(), 0);
    QVERIFY(migration.run(false));

    // One schema_versions row per step: for a latest version N the expected line is "N|1|N".
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT count(*), min(version), max(version) FROM schema_versions")),
             QStringList{QStringLiteral("%1|1|%1").arg(DBSchemaMigration::latestVersion)});
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'update_contacts_upload_status'")).toInt(),
             1);
    // The runner's fresh connection keeps foreign keys and the SQL functions.
    QCOMPARE(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    // Returning its argument here only shows that the function is registered on the connection the
    // runner leaves behind.
    QCOMPARE(scalar(QStringLiteral("SELECT translate_to_locale(7)")).toInt(), 7);
    // Deleting the contact must also take its contacts_autovalue row and its QSL card, which only
    // happens while foreign keys are enforced on this connection.
    QVERIFY(execSql(QStringLiteral("INSERT INTO contacts (id, callsign) VALUES (1, 'Q1ABC')")));
    QVERIFY(execSql(QStringLiteral("INSERT INTO contacts_qsl_cards (contactid, source, name, data) VALUES (1, '0', 'a.jpg', '')")));
    QVERIFY(execSql(QStringLiteral("DELETE FROM contacts WHERE id = 1")));
    QCOMPARE(scalar(QStringLiteral("SELECT (SELECT count(*) FROM contacts_autovalue) + (SELECT count(*) FROM contacts_qsl_cards)"))
                 .toInt(),
             0);
}

void TestDbMigration::currentDatabaseOnlyRefreshes()
{
    QVERIFY(DBSchemaMigration().run(false));
    const QString backup = LogDatabase::dataDir().filePath(
        QStringLiteral("tuvo_backup_%1.adx").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    // The first run migrated and wrote a backup named with today's date; removing it lets the
    // second run show that it wrote none.
    QVERIFY(QFile::remove(backup));
    // The final schema has three triggers. A real migration would rebuild this one, so finding two
    // afterwards shows the second run did not migrate.
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER update_contacts_upload_status")));
    // A log brought to this version before the lookup indexes existed.
    QVERIFY(execSql(QStringLiteral("DROP INDEX contacts_station_callsign_idx")));
    QVERIFY(execSql(QStringLiteral("DROP INDEX contacts_dxcc_status_idx")));

    // At the latest version the run only restores the lookup indexes.
    QVERIFY(DBSchemaMigration().run(false));
    // No backup, no rebuilt trigger: nothing was migrated.
    QVERIFY(!QFile::exists(backup));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'")).toInt(), 2);
    // The lookup indexes are there again.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name IN "
                                   "('contacts_station_callsign_idx', 'contacts_dxcc_status_idx')"))
                 .toInt(),
             2);
}

void TestDbMigration::databaseFromTheFuture()
{
    QVERIFY(DBSchemaMigration().run(false));
    // One step above the latest version the program knows.
    const int future = DBSchemaMigration::latestVersion + 1;
    QVERIFY(execSql(QStringLiteral("INSERT INTO schema_versions (version, updated) VALUES (%1, datetime('now'))").arg(future)));
    const QStringList before = schemaDump();
    QDir dataDir = LogDatabase::dataDir();
    // Old backups are removed first, so an empty listing at the end shows this run wrote none.
    for (const QString &file : dataDir.entryList({QStringLiteral("tuvo_backup_*")}, QDir::Files))
        QVERIFY(dataDir.remove(file));

    // The test also fails if this exact critical message is not printed.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Database from the future %1").arg(future)));
    QVERIFY(!DBSchemaMigration().run(false));

    QCOMPARE(schemaDump(), before);
    // The future version is still reported, so the refused run neither rolled anything back nor
    // deleted anything.
    QCOMPARE(DBSchemaMigration().getVersion(), future);
    QVERIFY(dataDir.entryList({QStringLiteral("tuvo_backup_*")}, QDir::Files).isEmpty());
}

void TestDbMigration::everyRoadEndsInTheFinalSchema_data()
{
    QTest::addColumn<int>("startVersion");
    // Each start version is reached by stepping alone; run() then has to carry it the rest of the
    // way to the same schema.
    for (int version : {1, 2, 15, 16, 17, 21, 29, 35, 38})
        QTest::addRow("from version %d", version) << version;
}

void TestDbMigration::everyRoadEndsInTheFinalSchema()
{
    QFETCH(int, startVersion);
    QVERIFY(migrateTo(startVersion));
    // The contact is inserted at the start version; whichever road it takes, its autovalue row
    // must end with the base callsign Q1ABC.
    QVERIFY(execSql(QStringLiteral("INSERT INTO contacts (id, callsign, start_time) VALUES (5, 'Q1ABC/P', '2020-01-01T00:00:00')")));

    QVERIFY(DBSchemaMigration().run(false));

    // The same column query as the schema test's golden check, left unordered because both lists
    // are sorted before comparing.
    QStringList columns = sqliteCli(
        m_db->dbPath(),
        QStringLiteral("SELECT m.name, p.cid, p.name, p.type, p.\"notnull\", ifnull(p.dflt_value, ''), p.pk "
                       "FROM sqlite_schema m, pragma_table_info(m.name) p "
                       "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite_%'"));
    QStringList expected = fixtureLines(QStringLiteral("schema-columns.txt"));
    columns.sort();
    expected.sort();
    QCOMPARE(columns, expected);

    QStringList indexes = sqliteCli(m_db->dbPath(),
                                    QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"));
    QStringList expectedIndexes;
    // Fixture lines hold several '|' fields; only the first, the index name, is compared here.
    for (const QString &line : fixtureLines(QStringLiteral("schema-indexes.txt")))
        expectedIndexes << line.section(QLatin1Char('|'), 0, 0);
    indexes.sort();
    expectedIndexes.sort();
    QCOMPARE(indexes, expectedIndexes);

    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT c.id, a.base_callsign FROM contacts c "
                                                      "JOIN contacts_autovalue a ON a.contactid = c.id")),
             QStringList{QStringLiteral("5|Q1ABC")});
    // Prints nothing when no row breaks a foreign key.
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("PRAGMA foreign_key_check")), QStringList());
}

void TestDbMigration::rebuildKeepsContacts()
{
    QVERIFY(migrateTo(15));
    // The first contact fills many columns, including zero power and altitudes; the second leaves
    // most of them NULL.
    QVERIFY(execSql(QStringLiteral(
        "INSERT INTO contacts (id, callsign, start_time, freq, band, mode, name, name_intl, qsl_rcvd, "
        "lotw_qsl_sent, eqsl_qsl_rcvd, clublog_qso_upload_status, ant_path, tx_pwr, altitude, my_altitude, "
        "fields, \"check\", pota_ref) VALUES "
        "(3, 'Q1ABC', '2021-03-04T05:06:07', 14.074, '20m', 'FT8', 'Jose', 'José', 'Y', 'Q', 'R', 'M', 'S', "
        " 0.0, 0.0, 0.0, '{\"APP_X\":\"1\"}', 'A', 'US-0001'), "
        "(8, 'Q2XYZ/P', '2022-01-01T00:00:00', 7.1, '40m', 'CW', NULL, NULL, 'N', 'N', 'N', NULL, NULL, "
        " 100.0, 120.5, 0.5, NULL, NULL, NULL)")));
    const QString select = QStringLiteral("SELECT * FROM contacts ORDER BY id");
    const QStringList before = sqliteCli(m_db->dbPath(), select);
    QCOMPARE(before.size(), 2);

    QVERIFY(migrateTo(16));

    const QStringList after = sqliteCli(m_db->dbPath(), select);
    QCOMPARE(after.size(), 2);
    // Only the zero altitudes and power of the first contact became NULL.
    QStringList first = before.at(0).split(QLatin1Char('|'));
    // Positions are read from the rebuilt table and applied to the row read before the rebuild, so
    // the comparison also requires the rebuild to keep the column order.
    for (const char *column : {"tx_pwr", "altitude", "my_altitude"}) {
        const int position = scalar(QStringLiteral("SELECT cid FROM pragma_table_info('contacts') WHERE name = '%1'")
                                        .arg(QLatin1String(column)))
                                 .toInt();
        // The tool prints a REAL zero as "0.0" and NULL as an empty field, so blanking these
        // fields turns the old row into the expected new one.
        QCOMPARE(first.at(position), QStringLiteral("0.0"));
        first[position] = QString();
    }
    QCOMPARE(after.at(0), first.join(QLatin1Char('|')));
    QCOMPARE(after.at(1), before.at(1));
    // The rebuild keeps the old table as contacts_old, still holding both rows.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM contacts_old")).toInt(), 2);
}

void TestDbMigration::negativeAzimuthTurnsPositive()
{
    QVERIFY(migrateTo(16));
    // The three contacts cover a negative azimuth, a prefix without a digit, and a callsign that
    // yields no base.
    QVERIFY(execSql(QStringLiteral("INSERT INTO contacts (id, callsign, ant_az) VALUES "
                                   "(1, 'Q1ABC', -90), (2, 'QQ/Q2XYZ', 45), (3, 'QQ', NULL)")));
    QVERIFY(migrateTo(17));
    // Step 17 turns -90 into 270 (-90 + 360) and leaves 45 and NULL unchanged. It also gives
    // contacts that existed before it autovalue rows: QQ/Q2XYZ yields Q2XYZ and a bare QQ yields
    // NULL.
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT c.id, ifnull(c.ant_az, 'NULL'), ifnull(a.base_callsign, 'NULL') "
                                                      "FROM contacts c JOIN contacts_autovalue a ON a.contactid = c.id "
                                                      "ORDER BY c.id")),
             (QStringList{QStringLiteral("1|270|Q1ABC"), QStringLiteral("2|45|Q2XYZ"), QStringLiteral("3|NULL|NULL")}));
}

void TestDbMigration::ft4BecomesMfskSubmode()
{
    QVERIFY(migrateTo(18));
    // A lower-case status can only come from a writer without foreign keys.
    QVERIFY(execSql(QStringLiteral("PRAGMA foreign_keys = OFF")));
    // Foreign keys are off only for this insert, so the invalid lower-case 'y' gets in; they are
    // switched back on before the step runs.
    QVERIFY(execSql(QStringLiteral(
        "INSERT INTO contacts (id, callsign, mode, clublog_qso_upload_status, qrzcom_qso_upload_status) VALUES "
        "(1, 'Q1ABC', 'FT4', 'y', 'Y'), (2, 'Q1ABC', 'Q65', 'N', NULL), (3, 'Q1ABC', 'FT8', 'Y', 'Y')")));
    QVERIFY(execSql(QStringLiteral("PRAGMA foreign_keys = ON")));

    QVERIFY(migrateTo(19));
    // FT4 and Q65 become MFSK with the old mode as submode. On a converted row both upload
    // statuses, 'y' and 'Y', become M while 'N' stays; the FT8 row keeps its values.
    QCOMPARE(sqliteCli(m_db->dbPath(),
                       QStringLiteral("SELECT id, mode, ifnull(submode, ''), ifnull(clublog_qso_upload_status, ''), "
                                      "ifnull(qrzcom_qso_upload_status, '') FROM contacts ORDER BY id")),
             (QStringList{QStringLiteral("1|MFSK|FT4|M|M"), QStringLiteral("2|MFSK|Q65|N|"),
                          QStringLiteral("3|FT8||Y|Y")}));
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT name FROM modes WHERE id = 13")),
             QStringList{QStringLiteral("CONTESTI")});
}

void TestDbMigration::layoutProfileBecomesActivity()
{
    QVERIFY(migrateTo(20));
    // Profiles in the table as it stood at step 20; by version 29 they appear in
    // main_layout_profiles, where Contest is then marked selected.
    QVERIFY(execSql(QStringLiteral("INSERT INTO newcontact_layout_profiles (profile_name, row_A, row_B) VALUES "
                                   "('Contest', '3,4', '5'), ('Portable', '6', NULL)")));
    QVERIFY(migrateTo(29));
    QVERIFY(execSql(QStringLiteral("UPDATE main_layout_profiles SET selected = 1 WHERE profile_name = 'Contest'")));
    QVERIFY(migrateTo(30));

    // Contest keeps its own row_A and gets the fixed values in the other three columns.
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT profile_name, row_A, detail_col_A, dark_mode, tabsexpanded "
                                                      "FROM main_layout_profiles WHERE profile_name = 'Contest'")),
             QStringList{QStringLiteral("Contest|3,4|15,17,16,19,20,34,151|0|1")});

    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("SELECT profile_name, config, selected FROM activity_profiles ORDER BY profile_name")));
    QStringList rows;
    while (query.next()) {
        // A missing key yields an empty string or 0, which would show up as a mismatch in the
        // expected rows.
        const QJsonObject config = QJsonDocument::fromJson(query.value(1).toString().toUtf8()).object();
        const QJsonObject profile = config.value(QLatin1String("profiles")).toArray().at(0).toObject();
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(query.value(0).toString(), config.value(QLatin1String("activityName")).toString())
                    .arg(profile.value(QLatin1String("profileType")).toInt())
                    .arg(profile.value(QLatin1String("name")).toString(),
                         query.value(2).isNull() ? QStringLiteral("NULL") : query.value(2).toString());
    }
    // Each profile becomes an activity of the same name holding one profile entry of type 4; the
    // selected mark carries over, 1 for Contest and NULL for Portable.
    QCOMPARE(rows, (QStringList{QStringLiteral("Contest|Contest|4|Contest|1"),
                                QStringLiteral("Portable|Portable|4|Portable|NULL")}));
}

// obstacle makes the step above version fail, stepTable is a table that step creates, and
// removeObstacle lets the step pass.
void TestDbMigration::failedStepLeavesNoTrace_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("stepTable");
    QTest::addColumn<QString>("removeObstacle");

    // Step 21 creates chat_highlight_rules, then fails adding a column that already exists.
    QTest::newRow("script statement fails")
        << 20 << QStringLiteral("ALTER TABLE ant_profiles ADD COLUMN azimuth_beamwidth DOUBLE")
        << QStringLiteral("chat_highlight_rules")
        << QStringLiteral("ALTER TABLE ant_profiles DROP COLUMN azimuth_beamwidth");
    // Step 17's script runs whole, then its code step cannot create a trigger that exists.
    QTest::newRow("code step fails")
        << 16
        << QStringLiteral("CREATE TRIGGER insert_contacts_autovalue AFTER INSERT ON contacts BEGIN SELECT 1; END")
        << QStringLiteral("contacts_autovalue") << QStringLiteral("DROP TRIGGER insert_contacts_autovalue");
}

void TestDbMigration::failedStepLeavesNoTrace()
{
    QFETCH(int, version);
    QFETCH(QString, obstacle);
    QFETCH(QString, stepTable);
    QFETCH(QString, removeObstacle);

    QVERIFY(migrateTo(version));
    // The contact written before the failure must survive both the failed run and the run that
    // completes.
    QVERIFY(execSql(QStringLiteral("INSERT INTO contacts (id, callsign) VALUES (1, 'Q1ABC')")));
    QVERIFY(execSql(obstacle));
    const QString tableCount = QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = '%1'").arg(stepTable);

    QVERIFY(!DBSchemaMigration().run(false));
    QCOMPARE(DBSchemaMigration().getVersion(), version);
    // The step's table is absent, so the statements of the failed step were undone together with
    // its version row.
    QCOMPARE(sqliteCli(m_db->dbPath(), tableCount), QStringList{QStringLiteral("0")});
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT max(version) FROM schema_versions")),
             QStringList{QString::number(version)});

    // Once the obstacle is gone the next run resumes at the failed step.
    QVERIFY(execSql(removeObstacle));
    QVERIFY(DBSchemaMigration().run(false));
    QCOMPARE(DBSchemaMigration().getVersion(), DBSchemaMigration::latestVersion);
    QCOMPARE(sqliteCli(m_db->dbPath(), tableCount), QStringList{QStringLiteral("1")});
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM contacts")).toInt(), 1);
}

// rows is the expected group_concat of t, values joined with commas in insertion order.
void TestDbMigration::scriptSplitting_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("rows");

    QTest::newRow("statements over several lines")
        << QByteArray("INSERT INTO t\n  (v)\nVALUES ('a');\nINSERT INTO t (v) VALUES\n('b')") << true
        << QStringLiteral("a,b");
    QTest::newRow("blank parts and trailing line breaks skipped")
        << QByteArray(";\n\n   ;INSERT INTO t (v) VALUES ('a');  \n\n;\n") << true << QStringLiteral("a");
    // The third statement never runs, but the first statement's row stays: the file runner stops
    // at a failure without undoing what came before.
    QTest::newRow("failing statement stops the script")
        << QByteArray("INSERT INTO t (v) VALUES ('a');\nINSERT INTO missing VALUES (1);\nINSERT INTO t (v) VALUES ('b');")
        << false << QStringLiteral("a");
    // No rows makes group_concat NULL, which the tool prints as an empty line that becomes an
    // empty list; joined, that compares equal to a null QString.
    QTest::newRow("empty script") << QByteArray() << true << QString();
    QTest::newRow("non-ASCII text read as UTF-8")
        << QByteArray("INSERT INTO t (v) VALUES ('Qu\xc3\xa9" "bec');") << true << QStringLiteral("Québec");
}

void TestDbMigration::scriptSplitting()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, succeeds);
    QFETCH(QString, rows);

    // The table does not exist beforehand because init() gives each data row a new database.
    QVERIFY(execSql(QStringLiteral("CREATE TABLE t (v TEXT)")));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("script.sql"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();

    QCOMPARE(DBSchemaMigration().runSqlFile(path), succeeds);
    // The tool prints one line or none here, so joining them gives the concatenated values as a
    // single string.
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT group_concat(v, ',') FROM t")).join(QString()), rows);
}

QTEST_MAIN(TestDbMigration)
#include "tst_dbmigration.moc"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "common/damagedlog.h"
#include "common/testdatabase.h"
#include "core/dbschemamigration.h"
#include "core/logdatabase.h"
#include "core/scopeddbconnection.h"
#include "logformat/contactbackup.h"
#include "databasetestutil.h"

// The default connection as LogDatabase opens it: pragmas, SQL functions, and copies of the
// open database, checked with the sqlite3 tool where the file itself matters.
class TestLogDatabase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openSetsForeignKeysAndWal();
    void regexpOperator();
    void translateToLocale_data();
    void translateToLocale();
    void translateToLocaleUsesTranslation();
    void localeAwareCollation();

    void copyHoldsRowsNotYetCheckpointed();
    void copyTargets_data();
    void copyTargets();
    void copyOverwritesExistingDatabase();
    void failedCopyLeavesNoFile_data();
    void failedCopyLeavesNoFile();
    void copyOntoLiveDatabaseRefused_data();
    void copyOntoLiveDatabaseRefused();
    void copyWithoutOpenConnectionFails();

    void integrityCheckFindsDamage_data();
    void integrityCheckFindsDamage();
    void integrityCheckPassesSoundLogs_data();
    void integrityCheckPassesSoundLogs();
    void readOnlyLogRefusesWrites_data();
    void readOnlyLogRefusesWrites();

private:
    // Fills t over many pages, with an index on v, and closes the log (its journal folded in).
    void fillAndClose();

    // Created anew by init for every test and reset in cleanup; tests that need a fresh, sound
    // file in mid-test reset and recreate it themselves.
    std::unique_ptr<TestDatabase> m_db;
};

void TestLogDatabase::init()
{
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(m_db->isValid());
    // Every test starts from this one table; fillAndClose adds the index t_v_idx on it.
    QVERIFY(execSql(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)")));
}

void TestLogDatabase::cleanup()
{
    m_db.reset();
    // The finding of a damaged log stays for the run; no log here clears it for the next test.
    QVERIFY(LogDatabase::instance()->checkIntegrity());
}

void TestLogDatabase::openSetsForeignKeysAndWal()
{
    // foreign_keys is a setting of the connection, not of the file, so only the connection
    // LogDatabase opened can show it.
    QCOMPARE(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // The journal mode lives in the file: another reader sees it too.
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("PRAGMA journal_mode")),
             QStringList{QStringLiteral("wal")});
}

void TestLogDatabase::regexpOperator()
{
    QCOMPARE(scalar(QStringLiteral("SELECT 'Q1ABC' REGEXP '^[A-Z][0-9][A-Z]+$'")).toInt(), 1);
    // The pattern is anchored at both ends, so the trailing "/P" makes the match fail and the
    // operator returns 0 rather than 1.
    QCOMPARE(scalar(QStringLiteral("SELECT 'Q1ABC/P' REGEXP '^[A-Z][0-9][A-Z]+$'")).toInt(), 0);
}

void TestLogDatabase::translateToLocale_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("fails");

    // Each row gives the SQL argument list as written after the function name; "fails" means the
    // statement must be rejected with an "Invalid arguments" error.
    QTest::newRow("null") << QStringLiteral("NULL") << QVariant() << false;
    QTest::newRow("integer") << QStringLiteral("5") << QVariant(5) << false;
    QTest::newRow("real") << QStringLiteral("2.5") << QVariant(2.5) << false;
    QTest::newRow("text without translation") << QStringLiteral("'Kosovo'")
                                              << QVariant(QStringLiteral("Kosovo")) << false;
    QTest::newRow("non-ASCII text") << QStringLiteral("'Åland Islands'")
                                    << QVariant(QStringLiteral("Åland Islands")) << false;
    QTest::newRow("blob") << QStringLiteral("x'0102'") << QVariant() << true;
    QTest::newRow("two arguments") << QStringLiteral("'a', 'b'") << QVariant() << true;
    // A null QString makes the statement "SELECT translate_to_locale()", a call with no argument
    // at all.
    QTest::newRow("no argument") << QString() << QVariant() << true;
}

void TestLogDatabase::translateToLocale()
{
    QFETCH(QString, argument);
    QFETCH(QVariant, expected);
    QFETCH(bool, fails);

    QSqlQuery query;
    // ok is false when either the statement fails or it yields no row, so both count as a failure
    // of the call.
    const bool ok = query.exec(QStringLiteral("SELECT translate_to_locale(%1)").arg(argument))
                    && query.next();
    QCOMPARE(!ok, fails);
    if (fails) {
        QVERIFY2(query.lastError().text().contains(QLatin1String("Invalid arguments")),
                 qPrintable(query.lastError().text()));
        return;
    }
    const QVariant value = query.value(0);
    QCOMPARE(value.isNull(), expected.isNull());
    if (!expected.isNull()) {
        // SQLite hands every integer back as a 64-bit value, so an expected Int such as 5 must
        // arrive as LongLong; 2.5 stays a double and text stays a QString.
        QCOMPARE(value.typeId(), expected.typeId() == QMetaType::Int ? QMetaType::LongLong
                                                                     : expected.typeId());
        QCOMPARE(value.toString(), expected.toString());
    }
}

void TestLogDatabase::translateToLocaleUsesTranslation()
{
    // A compiled translation file of one message in the context "DBStrings".
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tsPath = dir.filePath(QStringLiteral("db.ts"));
    const QString qmPath = dir.filePath(QStringLiteral("db.qm"));
    {
        QFile ts(tsPath);
        QVERIFY(ts.open(QIODevice::WriteOnly));
        ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                 "<TS version=\"2.1\" language=\"de\"><context><name>DBStrings</name>"
                 "<message><source>Germany</source><translation>Deutschland</translation>"
                 "</message></context></TS>\n");
    }
    QProcess lrelease;
    // LRELEASE_BINARY is given by the build; the .ts source is compiled to the .qm format that
    // QTranslator loads.
    lrelease.start(QStringLiteral(LRELEASE_BINARY), {tsPath, QStringLiteral("-qm"), qmPath});
    // Waits at most 30 seconds; a tool that hangs fails the test instead of blocking it.
    QVERIFY(lrelease.waitForFinished(30000));
    QCOMPARE(lrelease.exitCode(), 0);

    QTranslator translator;
    QVERIFY(translator.load(qmPath));
    QCoreApplication::installTranslator(&translator);
    // Both lookups run while the translator is installed: "Germany" has a message and is
    // translated, "Austria" has none and comes back unchanged.
    const QVariant translated = scalar(QStringLiteral("SELECT translate_to_locale('Germany')"));
    const QVariant other = scalar(QStringLiteral("SELECT translate_to_locale('Austria')"));
    // Removed before the comparisons, so a failing QCOMPARE, which returns at once, cannot leave
    // the translator in place for the other tests.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(translated.toString(), QStringLiteral("Deutschland"));
    QCOMPARE(other.toString(), QStringLiteral("Austria"));
}

void TestLogDatabase::localeAwareCollation()
{
    // The order a German user expects; SQLite's own order of the encoded bytes puts every
    // capital and every accented letter elsewhere.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList expected = {QStringLiteral("ábaco"),   QStringLiteral("apple"),
                                  QStringLiteral("Äthiopien"), QStringLiteral("Bolivia"),
                                  QStringLiteral("Oman"),    QStringLiteral("Österreich"),
                                  QStringLiteral("zebra"),   QStringLiteral("Zulu")};

    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO t (v) VALUES (:v)")));
    // Inserted in a scrambled order (indices 6, 7, 5, 4, 1, 2, 3, 0), so a result in expected
    // order cannot come from insertion order alone.
    for (const QString &name : {expected.at(6), expected.at(7), expected.at(5), expected.at(4),
                                expected.at(1), expected.at(2), expected.at(3), expected.at(0)}) {
        insert.bindValue(QStringLiteral(":v"), name);
        QVERIFY(insert.exec());
    }

    const auto column = [](const QString &sql) {
        QSqlQuery query;
        QStringList values;
        if (query.exec(sql)) {
            while (query.next())
                values << query.value(0).toString();
        }
        return values;
    };
    const QStringList sorted = column(QStringLiteral("SELECT v FROM t ORDER BY v COLLATE LOCALEAWARE ASC"));
    // By plain byte order the capitals Bolivia, Oman and Zulu come before every lower-case word,
    // and the words starting with a two-byte UTF-8 letter (Äthiopien, Österreich, ábaco) come
    // after all the others.
    const QStringList binary = column(QStringLiteral("SELECT v FROM t ORDER BY v ASC"));
    // The default locale is restored before the comparisons for the same reason the translator is
    // removed above.
    QLocale::setDefault(previous);

    QCOMPARE(sorted, expected);
    QVERIFY(binary != expected);
}

void TestLogDatabase::copyHoldsRowsNotYetCheckpointed()
{
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO t (v) VALUES (:v)")));
    // Fifty small inserts stay in the write-ahead journal because nothing checkpoints them into
    // the main file.
    for (int i = 0; i < 50; ++i) {
        insert.bindValue(QStringLiteral(":v"), QStringLiteral("row %1").arg(i));
        QVERIFY(insert.exec());
    }
    // The rows live in the write-ahead journal only: the main file does not hold them yet.
    QVERIFY(QFileInfo(m_db->dbPath() + QStringLiteral("-wal")).size() > 0);

    QTemporaryDir target;
    QVERIFY(target.isValid());
    const QString copyPath = target.filePath(QStringLiteral("copy.db"));
    QVERIFY(LogDatabase::instance()->atomicCopy(copyPath));

    bool ok = false;
    // max(v) compares text, so "row 9" beats "row 49" because '9' sorts after '4'; count and
    // maximum together show every journal row reached the copy.
    QCOMPARE(sqliteCli(copyPath, QStringLiteral("SELECT count(*), max(v) FROM t"), &ok),
             QStringList{QStringLiteral("50|row 9")});
    QVERIFY(ok);
    QCOMPARE(sqliteCli(copyPath, QStringLiteral("PRAGMA integrity_check")),
             QStringList{QStringLiteral("ok")});
    // The source stays usable.
    QVERIFY(execSql(QStringLiteral("INSERT INTO t (v) VALUES ('after copy')")));
}

void TestLogDatabase::copyTargets_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::newRow("absolute path written there") << true;
    // A bare name is resolved against the data directory; otherPath is the other candidate
    // location, and it must stay empty.
    QTest::newRow("bare name written into the data directory") << false;
}

void TestLogDatabase::copyTargets()
{
    QFETCH(bool, absolute);
    QVERIFY(execSql(QStringLiteral("INSERT INTO t (v) VALUES ('x')")));

    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString name = QStringLiteral("packed.db");
    const QString argument = absolute ? elsewhere.filePath(name) : name;
    const QString expectedPath = absolute ? elsewhere.filePath(name) : QDir(m_db->dataDir()).filePath(name);
    const QString otherPath = absolute ? QDir(m_db->dataDir()).filePath(name) : elsewhere.filePath(name);

    QVERIFY(LogDatabase::instance()->atomicCopy(argument));
    QVERIFY(QFile::exists(expectedPath));
    QVERIFY(!QFile::exists(otherPath));
    QCOMPARE(sqliteCli(expectedPath, QStringLiteral("SELECT v FROM t")), QStringList{QStringLiteral("x")});
}

void TestLogDatabase::copyOverwritesExistingDatabase()
{
    QVERIFY(execSql(QStringLiteral("INSERT INTO t (v) VALUES ('current')")));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("old.db"));
    bool ok = false;
    // The old file holds a table of its own; afterwards only t is left, so the copy replaces the
    // database rather than merging into it.
    sqliteCli(path, QStringLiteral("CREATE TABLE old_table (a); INSERT INTO old_table VALUES (1)"), &ok);
    QVERIFY(ok);

    QVERIFY(LogDatabase::instance()->atomicCopy(path));
    QCOMPARE(sqliteCli(path, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'")),
             QStringList{QStringLiteral("t")});
    QCOMPARE(sqliteCli(path, QStringLiteral("SELECT v FROM t")), QStringList{QStringLiteral("current")});
}

void TestLogDatabase::failedCopyLeavesNoFile_data()
{
    QTest::addColumn<QByteArray>("existingContent");
    QTest::addColumn<QString>("relativeTarget");

    // A file that is no database: the copy cannot write over it, and the file goes.
    QTest::newRow("target is not a database")
        << QByteArray("this is not an SQLite file, just text that fills the first page. ").repeated(100)
        << QStringLiteral("garbage.db");
    // No content is written here, since the directory does not exist and the copy must fail before
    // creating anything.
    QTest::newRow("target directory missing") << QByteArray() << QStringLiteral("missing/dir/copy.db");
}

void TestLogDatabase::failedCopyLeavesNoFile()
{
    QFETCH(QByteArray, existingContent);
    QFETCH(QString, relativeTarget);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(relativeTarget);
    // An empty content means that no file is laid down before the copy.
    if (!existingContent.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(existingContent);
    }

    QVERIFY(!LogDatabase::instance()->atomicCopy(path));
    QVERIFY(!QFile::exists(path));
    // Besides the target, no rollback journal beside it may be left behind by the failed attempt.
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

void TestLogDatabase::copyOntoLiveDatabaseRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("database file") << QString();
    QTest::newRow("its journal") << QStringLiteral("-wal");
}

void TestLogDatabase::copyOntoLiveDatabaseRefused()
{
    QFETCH(QString, suffix);
    QVERIFY(execSql(QStringLiteral("INSERT INTO t (v) VALUES ('keep me')")));

    // A bare name lands in the data directory, so these two rows name the open log file and its
    // -wal journal; the refusal must leave the file, the row and the connection untouched.
    QVERIFY(!LogDatabase::instance()->atomicCopy(QStringLiteral("tuvo.db") + suffix));
    QVERIFY(QFile::exists(m_db->dbPath()));
    QCOMPARE(scalar(QStringLiteral("SELECT v FROM t")).toString(), QStringLiteral("keep me"));
    // Reading through a separate process shows that the row is still in the file, not just visible
    // to the open connection.
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT v FROM t")),
             QStringList{QStringLiteral("keep me")});
}

void TestLogDatabase::copyWithoutOpenConnectionFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("copy.db"));

    // An empty target is refused even while the connection is open.
    QVERIFY(!LogDatabase::instance()->atomicCopy(QString()));
    m_db->close();
    // With the connection closed, there is nothing to copy from, and the target path must not be
    // created.
    QVERIFY(!LogDatabase::instance()->atomicCopy(path));
    QVERIFY(!QFile::exists(path));
}

void TestLogDatabase::fillAndClose()
{
    QVERIFY(execSql(QStringLiteral("CREATE INDEX t_v_idx ON t (v)")));
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO t (v) VALUES (:v)")));
    // 400 rows of about 68 bytes each, roughly 27 KB, do not fit in a single page, so both t and
    // t_v_idx grow interior pages above their leaves, which the damage rows need.
    for (int i = 0; i < 400; ++i) {
        insert.bindValue(QStringLiteral(":v"), QStringLiteral("OK%1ABC ").arg(i) + QString(60, QLatin1Char('x')));
        QVERIFY(insert.exec());
    }
    // Releases the prepared statement, so the connection can close with nothing left active on it.
    insert.finish();
    m_db->close();
    // Closing the last connection folds the journal into the main file and removes it, so later
    // byte damage hits data that is really in the file.
    QVERIFY(!QFile::exists(m_db->dbPath() + QStringLiteral("-wal")));
}

// Bytes overwritten in different places of the log's structure: each time the quick check finds
// it, and the file still opens.
void TestLogDatabase::integrityCheckFindsDamage_data()
{
    QTest::addColumn<QString>("btree");
    QTest::addColumn<QString>("pageType");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");

    // Offsets follow the SQLite b-tree page header: byte 0 is the page type, bytes 3 and 4 hold
    // the cell count, and byte 8 starts the cell pointers of a leaf page or the right-most child
    // pointer of an interior one.
    QTest::newRow("table root: page type") << "t" << "internal" << 0 << 1;
    QTest::newRow("table root: child pointers") << "t" << "internal" << 8 << 16;
    QTest::newRow("table leaf: cell count") << "t" << "leaf" << 3 << 2;
    QTest::newRow("table leaf: cell pointers") << "t" << "leaf" << 8 << 16;
    QTest::newRow("index root: child pointers") << "t_v_idx" << "internal" << 8 << 16;
    QTest::newRow("index leaf: cell pointers") << "t_v_idx" << "leaf" << 8 << 16;
    // On the first page the 100-byte file header comes before the b-tree header, so its cell
    // pointers start at 100 + 8 = 108.
    QTest::newRow("schema page: cell pointers") << "sqlite_schema" << "leaf" << 108 << 4;
}

void TestLogDatabase::integrityCheckFindsDamage()
{
    QFETCH(QString, btree);
    QFETCH(QString, pageType);
    QFETCH(int, offset);
    QFETCH(int, length);

    fillAndClose();
    LogDatabase *db = LogDatabase::instance();
    // The undamaged file must pass first, so the failure below is due to the damage alone.
    QVERIFY(db->checkIntegrity());
    QVERIFY(!db->isDamaged());

    QVERIFY(damageDatabasePage(m_db->dbPath(), btree, pageType, offset, length));
    QVERIFY(!db->checkIntegrity());
    QVERIFY(db->isDamaged());
    QVERIFY(!db->integrityProblems().isEmpty());
    // The check only read: the damaged file is left as it was, and opens.
    const QByteArray damaged = fileHash(m_db->dbPath());
    // A second check on the damaged file must fail again and leave its bytes unchanged.
    QVERIFY(!db->checkIntegrity());
    QCOMPARE(fileHash(m_db->dbPath()), damaged);
    {
        ScopedDbConnection connection(QStringLiteral("DamagedOpens"), m_db->dbPath());
        QVERIFY(connection.open());
    }

    // A sound file again clears the finding.
    m_db.reset();
    // Dropping and recreating the test database gives a sound log in place of the damaged one.
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(db->checkIntegrity());
    QVERIFY(!db->isDamaged());
    QVERIFY(db->integrityProblems().isEmpty());
}

void TestLogDatabase::integrityCheckPassesSoundLogs_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("closed log") << "closed";
    QTest::newRow("rows only in the write-ahead journal, log open") << "journal";
    // In the "missing" case the check passes on a log that is not there, and the last assertion
    // shows it does not create the file.
    QTest::newRow("no log file yet") << "missing";
}

void TestLogDatabase::integrityCheckPassesSoundLogs()
{
    QFETCH(QString, state);

    if (state == QLatin1String("closed")) {
        fillAndClose();
    } else if (state == QLatin1String("journal")) {
        QVERIFY(execSql(QStringLiteral("INSERT INTO t (v) VALUES ('in the journal')")));
        QVERIFY(QFileInfo(m_db->dbPath() + QStringLiteral("-wal")).size() > 0);
    } else {
        m_db->close();
        QVERIFY(QFile::remove(m_db->dbPath()));
    }

    QVERIFY(LogDatabase::instance()->checkIntegrity());
    QVERIFY(!LogDatabase::instance()->isDamaged());
    QVERIFY(LogDatabase::instance()->integrityProblems().isEmpty());
    if (state == QLatin1String("missing"))
        QVERIFY(!QFile::exists(m_db->dbPath()));
}

// Opened read-only (as the start does for a damaged log the operator did not open anyway):
// reading works, no write reaches the file, and a schema that is not current cannot be used.
void TestLogDatabase::readOnlyLogRefusesWrites_data()
{
    QTest::addColumn<int>("schemaVersion");
    QTest::addColumn<bool>("upgradeSucceeds");
    QTest::newRow("current schema") << DBSchemaMigration::latestVersion << true;
    QTest::newRow("older schema") << DBSchemaMigration::latestVersion - 1 << false;
}

void TestLogDatabase::readOnlyLogRefusesWrites()
{
    QFETCH(int, schemaVersion);
    QFETCH(bool, upgradeSucceeds);

    // A version row that openDatabase will find, either the current schema or one version older.
    QVERIFY(execSql(QStringLiteral("CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)")));
    QVERIFY(execSql(QStringLiteral("INSERT INTO schema_versions VALUES (%1, datetime('now'))").arg(schemaVersion)));
    fillAndClose();
    // A damaged index leaf makes checkIntegrity fail, so the read-only opening is tried on a log
    // that is known to be damaged.
    QVERIFY(damageDatabasePage(m_db->dbPath(), QStringLiteral("t_v_idx"), QStringLiteral("leaf"), 8, 16));
    const QByteArray before = fileHash(m_db->dbPath());

    LogDatabase *db = LogDatabase::instance();
    QVERIFY(!db->checkIntegrity());
    // Only the read-only opening is expected to succeed here; reading and the foreign_keys setting
    // work just as on a normal connection.
    QVERIFY(db->openDatabase(LogDatabase::OpenMode::ReadOnly));
    QVERIFY(db->isReadOnly());
    QCOMPARE(scalar(QStringLiteral("SELECT max(version) FROM schema_versions")).toInt(), schemaVersion);
    QCOMPARE(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    QSqlQuery write;
    QVERIFY(!write.exec(QStringLiteral("INSERT INTO t (v) VALUES ('refused')")));
    QVERIFY(!write.exec(QStringLiteral("UPDATE t SET v = 'changed'")));
    // With the current schema there is nothing to migrate and the call reports success; an older
    // schema cannot be upgraded without writing, so it fails.
    QCOMPARE(db->schemaVersionUpgrade(false), upgradeSucceeds);
    // No backup either: the log is damaged.
    QVERIFY(!ContactBackup::backupAllQSOsToADX(true));
    // The refused backup leaves no backup file listed.
    QVERIFY(ContactBackup::backupFileNames().isEmpty());
    // Releases the statement and closes the connection before hashing, so the hash is taken of a
    // file that nobody holds open.
    write.finish();
    m_db->close();

    // An unchanged hash shows that neither the refused writes nor the opening itself changed any
    // byte of the file.
    QCOMPARE(fileHash(m_db->dbPath()), before);
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT count(*) FROM t WHERE v IN ('refused', 'changed')")),
             QStringList{QStringLiteral("0")});

    // The next ordinary opening writes again.
    QVERIFY(db->openDatabase());
    QVERIFY(!db->isReadOnly());
    QVERIFY(execSql(QStringLiteral("INSERT INTO t (v) VALUES ('written')")));
}

QTEST_MAIN(TestLogDatabase)
#include "tst_logdatabase.moc"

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

#include "common/testdatabase.h"
#include "core/logdatabase.h"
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

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestLogDatabase::init()
{
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(m_db->isValid());
    QVERIFY(execSql(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)")));
}

void TestLogDatabase::cleanup()
{
    m_db.reset();
}

void TestLogDatabase::openSetsForeignKeysAndWal()
{
    QCOMPARE(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // The journal mode lives in the file: another reader sees it too.
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("PRAGMA journal_mode")),
             QStringList{QStringLiteral("wal")});
}

void TestLogDatabase::regexpOperator()
{
    QCOMPARE(scalar(QStringLiteral("SELECT 'Q1ABC' REGEXP '^[A-Z][0-9][A-Z]+$'")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT 'Q1ABC/P' REGEXP '^[A-Z][0-9][A-Z]+$'")).toInt(), 0);
}

void TestLogDatabase::translateToLocale_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("fails");

    QTest::newRow("null") << QStringLiteral("NULL") << QVariant() << false;
    QTest::newRow("integer") << QStringLiteral("5") << QVariant(5) << false;
    QTest::newRow("real") << QStringLiteral("2.5") << QVariant(2.5) << false;
    QTest::newRow("text without translation") << QStringLiteral("'Kosovo'")
                                              << QVariant(QStringLiteral("Kosovo")) << false;
    QTest::newRow("non-ASCII text") << QStringLiteral("'Åland Islands'")
                                    << QVariant(QStringLiteral("Åland Islands")) << false;
    QTest::newRow("blob") << QStringLiteral("x'0102'") << QVariant() << true;
    QTest::newRow("two arguments") << QStringLiteral("'a', 'b'") << QVariant() << true;
    QTest::newRow("no argument") << QString() << QVariant() << true;
}

void TestLogDatabase::translateToLocale()
{
    QFETCH(QString, argument);
    QFETCH(QVariant, expected);
    QFETCH(bool, fails);

    QSqlQuery query;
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
    lrelease.start(QStringLiteral(LRELEASE_BINARY), {tsPath, QStringLiteral("-qm"), qmPath});
    QVERIFY(lrelease.waitForFinished(30000));
    QCOMPARE(lrelease.exitCode(), 0);

    QTranslator translator;
    QVERIFY(translator.load(qmPath));
    QCoreApplication::installTranslator(&translator);
    const QVariant translated = scalar(QStringLiteral("SELECT translate_to_locale('Germany')"));
    const QVariant other = scalar(QStringLiteral("SELECT translate_to_locale('Austria')"));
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
    const QStringList binary = column(QStringLiteral("SELECT v FROM t ORDER BY v ASC"));
    QLocale::setDefault(previous);

    QCOMPARE(sorted, expected);
    QVERIFY(binary != expected);
}

void TestLogDatabase::copyHoldsRowsNotYetCheckpointed()
{
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO t (v) VALUES (:v)")));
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
    QTest::newRow("target directory missing") << QByteArray() << QStringLiteral("missing/dir/copy.db");
}

void TestLogDatabase::failedCopyLeavesNoFile()
{
    QFETCH(QByteArray, existingContent);
    QFETCH(QString, relativeTarget);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(relativeTarget);
    if (!existingContent.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(existingContent);
    }

    QVERIFY(!LogDatabase::instance()->atomicCopy(path));
    QVERIFY(!QFile::exists(path));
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

    QVERIFY(!LogDatabase::instance()->atomicCopy(QStringLiteral("tuvo.db") + suffix));
    QVERIFY(QFile::exists(m_db->dbPath()));
    QCOMPARE(scalar(QStringLiteral("SELECT v FROM t")).toString(), QStringLiteral("keep me"));
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT v FROM t")),
             QStringList{QStringLiteral("keep me")});
}

void TestLogDatabase::copyWithoutOpenConnectionFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("copy.db"));

    QVERIFY(!LogDatabase::instance()->atomicCopy(QString()));
    m_db->close();
    QVERIFY(!LogDatabase::instance()->atomicCopy(path));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestLogDatabase)
#include "tst_logdatabase.moc"

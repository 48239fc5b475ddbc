// The automatic backup of the contacts: when it is due, which older backups it keeps, and that a
// backup which cannot be written completely changes nothing: no short file, the older backups
// and the last backup date stay.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "common/damagedlog.h"
#include "common/testdatabase.h"
#include "core/dbschemamigration.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "logformat/contactbackup.h"
#include "reference/referencetables.h"

using namespace ReferenceTables;

namespace {

const QDate today(2025, 1, 31);
const QString todayName = QStringLiteral("tuvo_backup_20250131.adx");

QString backupName(const QDate &date)
{
    return QStringLiteral("tuvo_backup_%1.adx").arg(date.toString(QStringLiteral("yyyyMMdd")));
}

QStringList dataDirFiles()
{
    QStringList files = LogDatabase::dataDir().entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    files.removeIf([](const QString &name) { return name.startsWith(QLatin1String("tuvo.db")); });
    return files;
}

bool writeFile(const QString &name, const QByteArray &content)
{
    QFile file(LogDatabase::dataDir().filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray readFile(const QString &name)
{
    QFile file(LogDatabase::dataDir().filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The CALL of every RECORD of an ADX file, in document order; "<not ADX>" when the file is not
// a well-formed ADX document.
QStringList adxCalls(const QString &name)
{
    QFile file(LogDatabase::dataDir().filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QXmlStreamReader reader(&file);
    QStringList calls;
    bool adx = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("ADX"))
            adx = true;
        else if (reader.name() == QLatin1String("CALL"))
            calls << reader.readElementText();
    }
    if (reader.hasError() || !adx)
        return {QStringLiteral("<not ADX>")};
    return calls;
}

// The backups of the twelve days before `today`, oldest first.
QStringList twelveOlderBackups()
{
    QStringList names;
    for (int days = 12; days >= 1; --days)
        names << backupName(today.addDays(-days));
    return names;
}

// Makes file permissions bind this thread even when it runs as root, for its lifetime: the
// capabilities that override them leave the thread's effective set, and come back after.
class PermissionsBind
{
public:
    PermissionsBind()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_reduced = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~PermissionsBind()
    {
        if (m_reduced)
            syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsBind(const PermissionsBind &) = delete;
    PermissionsBind &operator=(const PermissionsBind &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_reduced = false;
};

} // namespace

class TestContactBackup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dueOrSkipped_data();
    void dueOrSkipped();
    void retention_data();
    void retention();
    void unwritableDirectoryKeepsEverything();
    void incompleteExportKeepsEverything();
    void damagedLogKeepsEveryBackup_data();
    void damagedLogKeepsEveryBackup();
    void backupHoldsEveryContact();
    void databaseBeforeItsFirstMigration();
    void oldDatabaseIsBackedUpBeforeMigrating();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestContactBackup::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The migration of the new database wrote a backup of the real today.
    for (const QString &name : dataDirFiles())
        QVERIFY(LogDatabase::dataDir().remove(name));
    QVERIFY(exec(QStringLiteral("DELETE FROM log_param WHERE name = 'last_backup'")));
    LogParam::clearCache();
}

void TestContactBackup::cleanup()
{
    m_db.reset();
    // A damaged log's finding stays for the run; no log here clears it for the next test.
    QVERIFY(LogDatabase::instance()->checkIntegrity());
}

void TestContactBackup::dueOrSkipped_data()
{
    QTest::addColumn<int>("lastBackupDaysAgo");   // INT_MIN: no backup yet
    QTest::addColumn<bool>("todayFileExists");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("written");

    QTest::newRow("first start: no last backup") << INT_MIN << false << false << true;
    QTest::newRow("two days after: skipped") << 2 << false << false << false;
    QTest::newRow("six days after: skipped") << 6 << false << false << false;
    QTest::newRow("exactly seven days after: due") << 7 << false << false << true;
    QTest::newRow("last date in the future: skipped") << -3 << false << false << false;
    QTest::newRow("eight days after, but today's file exists") << 8 << true << false << false;
    QTest::newRow("forced two days after") << 2 << false << true << true;
    QTest::newRow("forced, today's file is written again") << 0 << true << true << true;
}

void TestContactBackup::dueOrSkipped()
{
    QFETCH(int, lastBackupDaysAgo);
    QFETCH(bool, todayFileExists);
    QFETCH(bool, force);
    QFETCH(bool, written);

    const QDate lastBackup = lastBackupDaysAgo == INT_MIN ? QDate() : today.addDays(-lastBackupDaysAgo);
    if (lastBackup.isValid())
        QVERIFY(LogParam::setLastBackupDate(lastBackup));
    if (todayFileExists)
        QVERIFY(writeFile(todayName, "earlier backup of today"));

    QVERIFY(ContactBackup::backupAllQSOsToADX(force, today));

    if (written) {
        QVERIFY(readFile(todayName).startsWith("<?xml"));
        QCOMPARE(LogParam::getLastBackupDate(), today);
    } else {
        QCOMPARE(readFile(todayName), todayFileExists ? QByteArray("earlier backup of today") : QByteArray("<missing>"));
        QCOMPARE(LogParam::getLastBackupDate(), lastBackup);
    }
    // Nothing besides the backup, no temporary file left behind.
    QCOMPARE(dataDirFiles(), (written || todayFileExists) ? QStringList{todayName} : QStringList());
}

void TestContactBackup::retention_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");   // besides today's backup

    const QStringList twelve = twelveOlderBackups();
    QTest::newRow("twelve backups: the two oldest go") << twelve << twelve.mid(2);
    QTest::newRow("ten backups: none goes") << twelve.mid(2) << twelve.mid(2);
    QTest::newRow("nine backups") << twelve.mid(3) << twelve.mid(3);

    // A name with a time of day is a backup; it sorts by its characters like every other.
    QStringList withTime = twelve.mid(1);
    withTime << QStringLiteral("tuvo_backup_20250101120000.adx");
    withTime.sort();
    const QStringList withTimeAfter = withTime.mid(2);
    QTest::newRow("a name with a time of day counts") << withTime << withTimeAfter;

    const QStringList others = {"notes.txt", "tuvo_backup_2024.adx", "tuvo_backup_20240101.adi",
                                "tuvo_backup_20240101.adx.old", "old_tuvo_backup_20240101.adx"};
    QStringList mixedAfter = twelve.mid(2) + others;
    mixedAfter.sort();
    QTest::newRow("other names neither count nor go") << QStringList(twelve + others) << mixedAfter;
}

void TestContactBackup::retention()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    for (const QString &name : std::as_const(before))
        QVERIFY(writeFile(name, "older"));

    QVERIFY(ContactBackup::backupAllQSOsToADX(false, today));

    after << todayName;
    after.sort();
    QCOMPARE(dataDirFiles(), after);
}

void TestContactBackup::unwritableDirectoryKeepsEverything()
{
    const QStringList twelve = twelveOlderBackups();
    for (const QString &name : twelve)
        QVERIFY(writeFile(name, "older"));
    const QDate lastBackup = today.addDays(-8);
    QVERIFY(LogParam::setLastBackupDate(lastBackup));

    const QByteArray dir = QFile::encodeName(LogDatabase::dataDir().path());
    QVERIFY(::chmod(dir.constData(), 0555) == 0);
    bool result = true;
    {
        PermissionsBind permissionsBind;
        result = ContactBackup::backupAllQSOsToADX(false, today);
    }
    QVERIFY(::chmod(dir.constData(), 0755) == 0);

    QVERIFY(!result);
    QCOMPARE(dataDirFiles(), twelve);
    QCOMPARE(LogParam::getLastBackupDate(), lastBackup);
}

void TestContactBackup::incompleteExportKeepsEverything()
{
    const QStringList twelve = twelveOlderBackups();
    for (const QString &name : twelve)
        QVERIFY(writeFile(name, "older"));
    QVERIFY(writeFile(todayName, "earlier backup of today"));
    const QDate lastBackup = today.addDays(-1);
    QVERIFY(LogParam::setLastBackupDate(lastBackup));

    // A contact the export cannot read: its query orders by a column that is no longer there,
    // while the contact still counts.
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (id, callsign, start_time) VALUES (1, 'OK1ABC', '2024-05-01T10:00:00')")));
    QVERIFY(exec(QStringLiteral("ALTER TABLE contacts RENAME COLUMN start_time TO start_time_gone")));

    QVERIFY(!ContactBackup::backupAllQSOsToADX(true, today));

    QCOMPARE(readFile(todayName), QByteArray("earlier backup of today"));
    QCOMPARE(dataDirFiles(), QStringList(twelve + QStringList{todayName}));
    QCOMPARE(LogParam::getLastBackupDate(), lastBackup);
}

// A backup of a damaged log could be short and would replace today's good one, and the rotation
// would remove older good ones: while the log is damaged nothing is written or removed.
void TestContactBackup::damagedLogKeepsEveryBackup_data()
{
    QTest::addColumn<bool>("force");
    QTest::newRow("due at start") << false;
    QTest::newRow("forced before a migration") << true;
}

void TestContactBackup::damagedLogKeepsEveryBackup()
{
    QFETCH(bool, force);

    const QStringList twelve = twelveOlderBackups();
    for (const QString &name : twelve)
        QVERIFY(writeFile(name, "older"));
    QVERIFY(writeFile(todayName, "earlier backup of today"));
    const QDate lastBackup = today.addDays(-8);
    QVERIFY(LogParam::setLastBackupDate(lastBackup));
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (callsign, start_time) VALUES "
                                "('OK1ABC', '2024-05-01T10:00:00'), ('DL1XYZ', '2024-05-02T10:00:00')")));

    QVERIFY(damageDatabasePage(m_db->dbPath(), QStringLiteral("contacts"), QStringLiteral("leaf"), 8, 8));
    QVERIFY(!LogDatabase::instance()->checkIntegrity());

    QVERIFY(!ContactBackup::backupAllQSOsToADX(force, today));

    QCOMPARE(dataDirFiles(), QStringList(twelve + QStringList{todayName}));
    QCOMPARE(readFile(todayName), QByteArray("earlier backup of today"));
    for (const QString &name : twelve)
        QCOMPARE(readFile(name), QByteArray("older"));
    LogParam::clearCache();
    QCOMPARE(LogParam::getLastBackupDate(), lastBackup);
}

void TestContactBackup::backupHoldsEveryContact()
{
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO contacts (id, callsign, start_time, name, name_intl) VALUES "
        "(1, 'OK1ABC', '2024-05-02T10:00:00', 'Jiri', 'Jiří'),"
        "(2, 'DL1XYZ', '2024-05-01T09:00:00', NULL, NULL),"
        "(3, 'JA1AAA', '2024-05-03T08:00:00', 'Taro', NULL)")));

    QVERIFY(ContactBackup::backupAllQSOsToADX(false, today));

    // Every contact, oldest first, in a document that ends properly.
    QCOMPARE(adxCalls(todayName), (QStringList{"DL1XYZ", "OK1ABC", "JA1AAA"}));
    QVERIFY(readFile(todayName).contains("Jiří"));
    QCOMPARE(dataDirFiles(), QStringList{todayName});
}

void TestContactBackup::databaseBeforeItsFirstMigration()
{
    // A new, empty database file: no contacts table, no settings table.
    m_db.reset();
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(m_db->isValid());

    QVERIFY(ContactBackup::backupAllQSOsToADX(false, today));
    QCOMPARE(adxCalls(todayName), QStringList());
}

void TestContactBackup::oldDatabaseIsBackedUpBeforeMigrating()
{
    m_db.reset();
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(m_db->isValid());
    // A log as a program of schema version 20 left it, backed up the day before.
    DBSchemaMigration steps;
    for (int version = 1; version <= 20; ++version)
        QVERIFY(steps.migrate(version));
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, name, name_intl) "
                                "VALUES ('OK1OLD', '2019-06-01T12:00:00', 'Jiri', 'Jiří')")));
    const QDate realToday = QDate::currentDate();
    QVERIFY(LogParam::setLastBackupDate(realToday.addDays(-1)));

    QVERIFY(DBSchemaMigration().run(false));

    QCOMPARE(adxCalls(backupName(realToday)), QStringList{"OK1OLD"});
    QCOMPARE(LogParam::getLastBackupDate(), realToday);
}

QTEST_MAIN(TestContactBackup)

#include "tst_contactbackup.moc"

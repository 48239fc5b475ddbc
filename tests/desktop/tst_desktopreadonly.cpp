// The built tuvo program on a read-only log, run by an unprivileged account as an operator would
// meet one: a log file that account may not write (with a write-ahead journal, and with a
// rollback journal), and a damaged log that the operator opens read-only at the start. Each time
// the main window comes up with nothing modal in its way, says in its title that the log is
// read-only, writes no backup, leaves the log file exactly as it was, and ends cleanly.
//
// Then folders the account may not write: its data home, where the program keeps the lock against
// a second copy, and the log's folder, where SQLite keeps its journals; and a lock file in a
// writable data home that the account cannot open (another account's, a folder in its place).
// The start either opens the log read-only and writes nothing, or ends with a box that names the
// folder or file and the cause; the log's files stay as they were and no file is added beside
// them.
//
// As root the program runs as "nobody" (root may write any file) and the log belongs to root; as
// another account the program runs as that account and the log file has no write permission.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "common/damagedlog.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"

namespace {

const QString programNamespace = QStringLiteral("readonly");
const QString unprivilegedAccount = QStringLiteral("nobody");
constexpr int contacts = 30;

const QStringList startBoxes{QStringLiteral("Tuvo Error"), QStringLiteral("Tuvo Warning"),
                             QStringLiteral("Tuvo Critical")};

bool setJournalMode(const QString &dbPath, const QString &mode)
{
    ScopedDbConnection connection(QStringLiteral("journal"), dbPath);
    if (!connection.open())
        return false;
    QSqlQuery query(connection.database());
    return query.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(mode)) && query.next()
           && query.value(0).toString().compare(mode, Qt::CaseInsensitive) == 0;
}

// A log with a station (so that the club lists would be refreshed), contacts, and a backup due,
// made in dir where the program's account can reach it; its path, empty when a step failed.
QString makeLog(const QTemporaryDir &dir)
{
    TestDatabase database;
    if (!prepareDesktopLog(database))
        return QString();
    QSqlQuery insert;
    for (int i = 0; i < contacts; ++i) {
        if (!insert.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode) VALUES "
                                        "('OK%1ABC', '2024-05-01T10:%2:00', '20m', 'CW')")
                             .arg(i)
                             .arg(i, 2, 10, QLatin1Char('0'))))
            return QString();
    }
    insert.finish();
    if (!LogParam::setLastBackupDate(QDate::currentDate().addDays(-30)))
        return QString();
    database.close();
    const QString path = dir.filePath(QStringLiteral("tuvo.db"));
    return QFile::copy(database.dbPath(), path) ? path : QString();
}

// Leaves the log at dbPath as a program that was killed leaves it: with its write-ahead journal
// (holding a contact not yet in the main file) and, unless only the journal is wanted, its index.
bool leaveJournalBehind(const QString &dbPath, bool withIndex)
{
    QTemporaryDir kept;
    {
        ScopedDbConnection connection(QStringLiteral("killed"), dbPath);
        // The contacts' triggers use REGEXP.
        connection.database().setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
        if (!connection.open())
            return false;
        QSqlQuery query(connection.database());
        if (!query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"))
            || !query.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode) VALUES "
                                          "('OK9WAL', '2024-05-02T10:00:00', '20m', 'CW')")))
            return false;
        query.finish();
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (!QFile::copy(dbPath + suffix, kept.filePath(QStringLiteral("tuvo.db")) + suffix))
                return false;
        }
    }
    // The clean close folded the journal in and removed it: the copies taken while it was open go
    // back in its place.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(dbPath + suffix);
        if ((withIndex || suffix != QLatin1String("-shm"))
            && !QFile::copy(kept.filePath(QStringLiteral("tuvo.db")) + suffix, dbPath + suffix))
            return false;
    }
    return true;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The prepared log, in the journal mode given, in a data home below /tmp that the program's
// account reaches and may write as its own (the single-instance lock, backups, SQLite's
// shared-memory file go there).
class DesktopLog
{
    QTemporaryDir m_home{QStringLiteral("/tmp/tst_desktopreadonly-XXXXXX")};   // first: the paths lie in it

public:
    explicit DesktopLog(const QString &journal)
    {
        QTemporaryDir made;
        const QString source = makeLog(made);
        m_valid = !source.isEmpty() && m_home.isValid() && QDir().mkpath(dataDir) && setMode(m_home.path(), 0755);
        for (const QString &dir : {dataHome, org, dataDir})
            m_valid = m_valid && setMode(dir, 0777);
        m_valid = m_valid && QFile::copy(source, dbPath) && setJournalMode(dbPath, journal);
    }

    bool isValid() const { return m_valid; }
    // Starts the program on this log.
    bool launch(TuvoDesktop &desktop) const
    {
        return desktop.launch({QStringLiteral("--namespace"), programNamespace},
                              {QStringLiteral("XDG_DATA_HOME=") + dataHome});
    }

    const QString dataHome = m_home.filePath(QStringLiteral("data"));
    const QString org = dataHome + QStringLiteral("/vivodada");   // the program's folder in the data home
    const QString dataDir = org + QStringLiteral("/Tuvo-") + programNamespace;
    const QString dbPath = dataDir + QStringLiteral("/tuvo.db");

private:
    bool m_valid = false;
};

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestDesktopReadOnly : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void readOnlyLog_data();
    void readOnlyLog();
    void unwritableFolder_data();
    void unwritableFolder();

private:

};

void TestDesktopReadOnly::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestDesktopReadOnly::readOnlyLog_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<bool>("damaged");   // damaged, opened read-only at the start's question

    QTest::newRow("write-ahead journal, file not writable") << "WAL" << false;
    QTest::newRow("rollback journal, file not writable") << "DELETE" << false;
    QTest::newRow("damaged, opened read-only") << "WAL" << true;
}

void TestDesktopReadOnly::readOnlyLog()
{
    QFETCH(QString, journal);
    QFETCH(bool, damaged);

    const bool root = ::geteuid() == 0;
    const DesktopLog log(journal);
    QVERIFY(log.isValid());
    const QString &dataDir = log.dataDir;
    const QString &dbPath = log.dbPath;
    if (damaged)
        QVERIFY(damageDatabasePage(dbPath, QStringLiteral("contacts"), QStringLiteral("leaf"), 8, 8));
    // The damaged log could be written: it is read-only by the operator's choice alone.
    if (!damaged)
        QVERIFY(::chmod(QFile::encodeName(dbPath).constData(), root ? 0644 : 0444) == 0);
    else
        QVERIFY(::chmod(QFile::encodeName(dbPath).constData(), 0666) == 0);
    const QByteArray before = fileHash(dbPath);

    TuvoDesktop desktop(root ? unprivilegedAccount : QString());
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(log.launch(desktop), qPrintable(desktop.errorString()));
    // The damaged log's question at the start is answered with Return: Read-Only is its default
    // button. No other box of the start may come up.
    QVERIFY2(desktop.waitForMainWindow(60000, startBoxes), qPrintable(desktop.errorString()));
    QCOMPARE(desktop.answeredBoxes(), damaged ? QStringList{QStringLiteral("Tuvo Error")} : QStringList());

    const QStringList windows = desktop.windowNames();
    QVERIFY2(windows.value(0).contains(QStringLiteral("Read-only log")), qPrintable(windows.join(QStringLiteral(", "))));
    // Nothing else waits for the operator: no warning or error box came up.
    for (const QString &name : windows)
        QVERIFY2(!name.startsWith(QLatin1String("Tuvo ")), qPrintable(name));

    QCOMPARE(desktop.stop(), 0);
    QCOMPARE(QDir(dataDir).entryList({QStringLiteral("tuvo_backup_*")}, QDir::Files), QStringList());
    QCOMPARE(fileHash(dbPath), before);
    QVERIFY2(!desktop.output().contains("Club List Update failed"), desktop.output().right(4000).constData());
}

void TestDesktopReadOnly::unwritableFolder_data()
{
    // "data home": the program's folder in it; "log folder"; "lock file": the lock file belongs to
    // another account (as root: root's, mode 600; otherwise the account's own, mode 0); "lock
    // folder": a folder in the lock file's place.
    QTest::addColumn<QString>("unwritable");
    QTest::addColumn<QString>("journal");      // the log's journal mode
    QTest::addColumn<QString>("leftovers");    // of a program killed with the log open: "", "-wal", "-wal -shm"
    // What the box that ends the start says ({org}: the program's folder in the data home, {log}:
    // the log file, {folder}: its folder, {lock}: the lock file); none: the main window opens on
    // the log, read-only.
    QTest::addColumn<QStringList>("message");

    QTest::newRow("data home not writable")
        << "data home" << "WAL" << "" << QStringList{"Tuvo cannot write into the folder {org}: Permission denied."};
    QTest::newRow("log folder not writable, log closed cleanly") << "log folder" << "WAL" << "" << QStringList();
    QTest::newRow("log folder not writable, journal and index left behind")
        << "log folder" << "WAL" << "-wal -shm" << QStringList();
    QTest::newRow("log folder not writable, rollback journal") << "log folder" << "DELETE" << "" << QStringList();
    QTest::newRow("log folder not writable, journal left without its index")
        << "log folder" << "WAL" << "-wal"
        << QStringList{"Could not connect to database.", "The log {log} cannot be read:",
                       "SQLite must write its journal files in the folder {folder}, which this account cannot write."};
    QTest::newRow("lock file of another account in a writable data home")
        << "lock file" << "WAL" << "" << QStringList{"Tuvo cannot open its lock file {lock}: Permission denied."};
    QTest::newRow("folder in the lock file's place")
        << "lock folder" << "WAL" << "" << QStringList{"Tuvo cannot open its lock file {lock}: Is a directory."};
}

void TestDesktopReadOnly::unwritableFolder()
{
    QFETCH(QString, unwritable);
    QFETCH(QString, journal);
    QFETCH(QString, leftovers);
    QFETCH(QStringList, message);

    const bool root = ::geteuid() == 0;
    const DesktopLog log(journal);
    QVERIFY(log.isValid());
    const QString &org = log.org;
    const QString &dataDir = log.dataDir;
    const QString &dbPath = log.dbPath;
    if (!leftovers.isEmpty())
        QVERIFY(leaveJournalBehind(dbPath, leftovers.contains(QLatin1String("-shm"))));

    const QStringList files = entries(dataDir);
    for (const QString &file : files)
        QVERIFY(setMode(dataDir + QLatin1Char('/') + file, 0444));
    // The program's lock file, keyed by the product word alone.
    const QString lockFile = org + QStringLiteral("/Tuvo.lock");
    QString closed;
    if (unwritable == QLatin1String("lock file")) {
        QFile file(lockFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(setMode(lockFile, root ? 0600 : 0));
    } else if (unwritable == QLatin1String("lock folder")) {
        QVERIFY(QDir().mkpath(lockFile));
    } else {
        closed = unwritable == QLatin1String("data home") ? org : dataDir;
        QVERIFY(setMode(closed, 0555));
    }
    const auto reopen = qScopeGuard([&] {
        if (!closed.isEmpty())
            setMode(closed, 0755);
    });
    QMap<QString, QByteArray> before;
    for (const QString &file : files)
        before.insert(file, fileHash(dataDir + QLatin1Char('/') + file));
    const QStringList orgBefore = entries(org);

    TuvoDesktop desktop(root ? unprivilegedAccount : QString());
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(log.launch(desktop), qPrintable(desktop.errorString()));
    if (message.isEmpty()) {
        QVERIFY2(desktop.waitForMainWindow(60000, startBoxes), qPrintable(desktop.errorString()));
        QCOMPARE(desktop.answeredBoxes(), QStringList());
        const QStringList windows = desktop.windowNames();
        QVERIFY2(windows.value(0).contains(QStringLiteral("Read-only log")),
                 qPrintable(windows.join(QStringLiteral(", "))));
        QCOMPARE(desktop.stop(), 0);
    } else {
        QCOMPARE(desktop.waitForExit(60000, {QStringLiteral("Tuvo Error")}), 1);
        QCOMPARE(desktop.answeredBoxes(), QStringList{QStringLiteral("Tuvo Error")});
        const QString said = QString::fromLocal8Bit(desktop.output());
        for (QString part : std::as_const(message)) {
            part.replace(QStringLiteral("{org}"), org).replace(QStringLiteral("{log}"), dbPath)
                .replace(QStringLiteral("{folder}"), dataDir).replace(QStringLiteral("{lock}"), lockFile);
            QVERIFY2(said.contains(part), qPrintable(part + QStringLiteral("\nnot in:\n") + said.right(4000)));
        }
        QVERIFY(!said.contains(QLatin1String("already running")));
        if (!closed.isEmpty())
            QVERIFY(!said.contains(QLatin1String("cannot open its lock file")));
        else
            QVERIFY(!said.contains(QLatin1String("cannot write into the folder")));
        desktop.stop();
    }

    // Nothing tried to write the log, and its files are as they were, with none added.
    const QByteArray said = desktop.output();
    QVERIFY2(!said.contains("readonly database"), said.right(4000).constData());
    QCOMPARE(entries(dataDir), files);
    for (const QString &file : files)
        QVERIFY2(fileHash(dataDir + QLatin1Char('/') + file) == before.value(file), qPrintable(file));
    if (unwritable != QLatin1String("log folder"))
        QCOMPARE(entries(org), orgBefore);
}

QTEST_MAIN(TestDesktopReadOnly)
#include "tst_desktopreadonly.moc"

// The built tuvo program on a read-only log, run by an unprivileged account as an operator would
// meet one: a log file that account may not write (with a write-ahead journal, and with a
// rollback journal), and a damaged log that the operator opens read-only at the start. Each time
// the main window comes up with nothing modal in its way, says in its title that the log is
// read-only, writes no backup, leaves the log file exactly as it was, and ends cleanly.
//
// As root the program runs as "nobody" (root may write any file) and the log belongs to root; as
// another account the program runs as that account and the log file has no write permission.

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

bool setJournalMode(const QString &dbPath, const QString &mode)
{
    ScopedDbConnection connection(QStringLiteral("journal"), dbPath);
    if (!connection.open())
        return false;
    QSqlQuery query(connection.database());
    return query.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(mode)) && query.next()
           && query.value(0).toString().compare(mode, Qt::CaseInsensitive) == 0;
}

} // namespace

class TestDesktopReadOnly : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void readOnlyLog_data();
    void readOnlyLog();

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

    // A log with a station (so that the club lists would be refreshed), contacts, and a backup
    // due, made where the program's account can reach it.
    QString source;
    QTemporaryDir made;
    {
        TestDatabase database;
        QVERIFY(prepareDesktopLog(database));
        QSqlQuery insert;
        for (int i = 0; i < contacts; ++i) {
            QVERIFY(insert.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode) VALUES "
                                               "('OK%1ABC', '2024-05-01T10:%2:00', '20m', 'CW')")
                                    .arg(i)
                                    .arg(i, 2, 10, QLatin1Char('0'))));
        }
        insert.finish();
        QVERIFY(LogParam::setLastBackupDate(QDate::currentDate().addDays(-30)));
        database.close();
        source = made.filePath(QStringLiteral("tuvo.db"));
        QVERIFY(QFile::copy(database.dbPath(), source));
    }
    QTemporaryDir home(QStringLiteral("/tmp/tst_desktopreadonly-XXXXXX"));
    QVERIFY(home.isValid());
    const QString dataHome = home.filePath(QStringLiteral("data"));
    const QString dataDir = dataHome + QStringLiteral("/vivodada/Tuvo-") + programNamespace;
    QVERIFY(QDir().mkpath(dataDir));
    // The account owns its data home as usual (the single-instance lock, backups, SQLite's
    // shared-memory file go there); only the log file is not its to write.
    QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
    for (QDir dir(dataDir); dir.path().startsWith(dataHome); dir.cdUp())
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const QString dbPath = dataDir + QStringLiteral("/tuvo.db");
    QVERIFY(QFile::copy(source, dbPath));
    QVERIFY(setJournalMode(dbPath, journal));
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
    QVERIFY2(desktop.launch({QStringLiteral("--namespace"), programNamespace},
                            {QStringLiteral("XDG_DATA_HOME=") + dataHome}),
             qPrintable(desktop.errorString()));
    // The damaged log's question at the start is answered with Return: Read-Only is its default
    // button. No other box of the start may come up.
    const QStringList startBoxes{QStringLiteral("Tuvo Error"), QStringLiteral("Tuvo Warning"),
                                 QStringLiteral("Tuvo Critical")};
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

QTEST_MAIN(TestDesktopReadOnly)
#include "tst_desktopreadonly.moc"

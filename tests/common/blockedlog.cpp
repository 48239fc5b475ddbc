/*
 * Makes the test database's log unwritable in one of three ways and undoes it: a sqlite3 shell or
 * a second connection holding BEGIN EXCLUSIVE, or a read-only file reopened by LogDatabase. block
 * releases any earlier block first and the destructor releases too, so at most one block is held
 * at a time. ReachableTemp points TMPDIR at a temporary directory open to every user and restores
 * the old value on destruction.
 */
#include "common/blockedlog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"

BlockedLog::BlockedLog(TestDatabase &db)
    : m_db(db)
{
}

BlockedLog::~BlockedLog()
{
    release();
}

QString BlockedLog::reason(Cause cause)
{
    return cause == Cause::ReadOnly ? QStringLiteral("the log file is read-only")
                                    : QStringLiteral("another program holds the log for writing");
}

bool BlockedLog::block(Cause cause)
{
    if (m_blocked)
        release();
    m_cause = cause;
    m_error.clear();
    const QString path = m_db.dbPath();
    switch (cause) {
    case Cause::OtherProgram: {
        if (!m_shell.start(QStringLiteral("sqlite3"), {path}, 0, PeerProcess::Readiness::Started)) {
            m_error = m_shell.errorString();
            return false;
        }
        // The shell prints the marker only after BEGIN EXCLUSIVE has run, so its output confirms
        // the lock; polled every 100 ms for up to 20 s.
        m_shell.process().write("BEGIN EXCLUSIVE;\nSELECT 'lock held';\n");
        QDeadlineTimer deadline(20000);
        while (!m_shell.output().contains("lock held") && !deadline.hasExpired())
            m_shell.process().waitForReadyRead(100);
        if (!m_shell.output().contains("lock held")) {
            m_error = QStringLiteral("the sqlite3 shell did not take the lock: ") + QString::fromUtf8(m_shell.output());
            m_shell.stop();
            return false;
        }
        break;
    }
    case Cause::OtherConnection:
        // On any failure both the query and the connection are reset, so no half-open holder stays
        // behind.
        m_holder = std::make_unique<ScopedDbConnection>(QStringLiteral("lock holder"), path);
        if (!m_holder->open()) {
            m_error = m_holder->errorText();
            m_holder.reset();
            return false;
        }
        m_holding = std::make_unique<QSqlQuery>(m_holder->database());
        if (!m_holding->exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
            m_error = m_holding->lastError().text();
            m_holding.reset();
            m_holder.reset();
            return false;
        }
        break;
    case Cause::ReadOnly: {
        const QByteArray file = path.toLocal8Bit();
        // Only the main file loses write permission; the -wal and -shm files are made writable for
        // everyone.
        if (::chmod(file.constData(), 0444) != 0) {
            m_error = QStringLiteral("cannot make the log read-only");
            return false;
        }
        for (const char *journal : {"-wal", "-shm"})
            ::chmod((file + journal).constData(), 0666);
        // Root may write any file: the log is opened as "nobody" (file access only).
        if (::geteuid() == 0)
            ::setfsuid(65534);
        // On failure the file user id and mode 0644 are restored and the log reopened, leaving it
        // writable for later tests.
        if (!reopen()) {
            m_error = QStringLiteral("the read-only log did not open");
            if (::geteuid() == 0)
                ::setfsuid(0);
            ::chmod(file.constData(), 0644);
            reopen();
            return false;
        }
        break;
    }
    }
    m_blocked = true;
    return true;
}

bool BlockedLog::release()
{
    if (!m_blocked)
        return true;
    // Cleared first, so a second release returns at once.
    m_blocked = false;
    switch (m_cause) {
    case Cause::OtherProgram:
        // ROLLBACK drops the lock and .quit ends the shell; it is killed if it has not finished
        // within 10 s.
        m_shell.process().write("ROLLBACK;\n.quit\n");
        m_shell.process().closeWriteChannel();
        if (!m_shell.process().waitForFinished(10000))
            m_shell.stop();
        return true;
    case Cause::OtherConnection:
        if (m_holding)
            m_holding->exec(QStringLiteral("ROLLBACK"));
        m_holding.reset();
        m_holder.reset();
        return true;
    case Cause::ReadOnly:
        // The file user id is restored before reopening, so the log is opened as the real user
        // again.
        if (::geteuid() == 0)
            ::setfsuid(0);
        ::chmod(m_db.dbPath().toLocal8Bit().constData(), 0644);
        return reopen();
    }
    return true;
}

bool BlockedLog::reopen()
{
    // Closes the test connection, reopens through LogDatabase and clears LogParam's cache so no
    // value read over the old connection is reused.
    m_db.close();
    const bool opened = LogDatabase::instance()->openDatabase();
    LogParam::clearCache();
    return opened;
}

ReachableTemp::ReachableTemp()
    : m_oldTmpDir(qgetenv("TMPDIR"))
{
    // Valid only if the directory exists and its mode became 0777.
    m_valid = m_parent.isValid() && ::chmod(m_parent.path().toLocal8Bit().constData(), 0777) == 0;
    if (m_valid)
        qputenv("TMPDIR", m_parent.path().toLocal8Bit());
}

ReachableTemp::~ReachableTemp()
{
    qputenv("TMPDIR", m_oldTmpDir);
}

bool ReachableTemp::open(const QString &dataDir) const
{
    // Rejects paths outside the parent; otherwise sets 0777 on every directory from dataDir up to
    // the parent, stopping once cdUp leaves the parent's path.
    if (!dataDir.startsWith(m_parent.path()))
        return false;
    for (QDir dir(dataDir); dir.path().startsWith(m_parent.path()); dir.cdUp()) {
        if (::chmod(dir.path().toLocal8Bit().constData(), 0777) != 0)
            return false;
    }
    return true;
}

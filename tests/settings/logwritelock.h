#ifndef TESTS_SETTINGS_LOGWRITELOCK_H
#define TESTS_SETTINGS_LOGWRITELOCK_H

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QWaitCondition>

#include <memory>

#include "common/peerprocess.h"
#include "core/scopeddbconnection.h"

// The write lock of a log file, held by someone else with BEGIN EXCLUSIVE until release():
//  - OtherProgram: the sqlite3 shell;
//  - OtherThread: a connection of this process on a thread of its own, which lets go by itself
//    once giveUpMs have passed without release(). That is no more than a guard against a hang:
//    what the test checks is the order of events. The holder notes "holder let go" in events()
//    when it lets go; the test notes its own events beside it with note().
// The destructor lets go.
class LogWriteLock
{
public:
    enum class Holder { OtherProgram, OtherThread };

    LogWriteLock(Holder holder, const QString &dbPath, int giveUpMs = 120000)
        : m_holder(holder)
        , m_dbPath(dbPath)
        , m_giveUpMs(giveUpMs)
    {
    }
    ~LogWriteLock() { release(); }

    LogWriteLock(const LogWriteLock &) = delete;
    LogWriteLock &operator=(const LogWriteLock &) = delete;

    // False (with the reason in errorText()) when the lock could not be taken.
    bool hold()
    {
        if (m_holder == Holder::OtherProgram) {
            m_shell = std::make_unique<PeerProcess>();
            if (!m_shell->start(QStringLiteral("sqlite3"), {m_dbPath}, 0, PeerProcess::Readiness::Started)) {
                m_error = m_shell->errorString();
                return false;
            }
            m_shell->process().write("BEGIN EXCLUSIVE;\nSELECT 'lock held';\n");
            if (!QTest::qWaitFor([this] { return m_shell->output().contains("lock held"); }, 20000)) {
                m_error = QString::fromUtf8(m_shell->output());
                return false;
            }
            return true;
        }

        m_thread.reset(QThread::create([this] { holdOnThread(); }));
        m_thread->start();
        QMutexLocker locker(&m_mutex);
        while (m_state == State::Starting)
            m_changed.wait(&m_mutex);
        return m_state == State::Held;
    }

    void release()
    {
        if (m_shell) {
            if (m_shell->isRunning()) {
                m_shell->process().write("ROLLBACK;\n.quit\n");
                m_shell->process().closeWriteChannel();
                if (!m_shell->process().waitForFinished(20000))
                    m_shell->stop();
            }
            m_shell.reset();
            note(QStringLiteral("holder let go"));
            return;
        }
        if (m_thread) {
            {
                QMutexLocker locker(&m_mutex);
                m_releaseAsked = true;
                m_changed.wakeAll();
            }
            m_thread->wait();
            m_thread.reset();
        }
    }

    void note(const QString &event)
    {
        QMutexLocker locker(&m_mutex);
        m_events << event;
    }
    QStringList events() const
    {
        QMutexLocker locker(&m_mutex);
        return m_events;
    }
    QString errorText() const { return m_error; }

    // Whether another writer holds the log at this moment, asked on a connection of its own that
    // does not wait: its BEGIN IMMEDIATE is refused as busy.
    static bool isHeld(const QString &dbPath)
    {
        ScopedDbConnection probe(QStringLiteral("write lock probe"), dbPath);
        QSqlDatabase db = probe.database();
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!probe.open())
            return false;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return query.lastError().nativeErrorCode() == QLatin1String("5");   // SQLITE_BUSY
        query.exec(QStringLiteral("ROLLBACK"));
        return false;
    }

private:
    enum class State { Starting, Held, Failed };

    void holdOnThread()
    {
        const QString name = QStringLiteral("write lock holder");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_dbPath);
            const bool opened = db.open();
            QSqlQuery query(db);
            const bool held = opened && query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            {
                QMutexLocker locker(&m_mutex);
                m_error = held ? QString() : query.lastError().text() + db.lastError().text();
                m_state = held ? State::Held : State::Failed;
                m_changed.wakeAll();
            }
            if (held) {
                {
                    const QDeadlineTimer giveUp(m_giveUpMs);
                    QMutexLocker locker(&m_mutex);
                    while (!m_releaseAsked && !giveUp.hasExpired())
                        m_changed.wait(&m_mutex, giveUp);
                }
                query.exec(QStringLiteral("ROLLBACK"));
                note(QStringLiteral("holder let go"));
            }
            query.finish();
        }
        QSqlDatabase::removeDatabase(name);
    }

    const Holder m_holder;
    const QString m_dbPath;
    const int m_giveUpMs;
    std::unique_ptr<PeerProcess> m_shell;
    std::unique_ptr<QThread> m_thread;
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    State m_state = State::Starting;
    bool m_releaseAsked = false;
    QStringList m_events;
    QString m_error;
};

#endif // TESTS_SETTINGS_LOGWRITELOCK_H

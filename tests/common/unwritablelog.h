#ifndef TESTS_COMMON_UNWRITABLELOG_H
#define TESTS_COMMON_UNWRITABLELOG_H

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QString>
#include <QTimer>

#include <memory>

#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"

// The test's log (open on the default connection) made unwritable for real while the object
// lives, in one of two ways:
//   Lock      another connection holds the write lock (BEGIN EXCLUSIVE); reading goes on;
//   ReadOnly  the log is opened again read-only, as the operator may choose at the start.
// end(), or the destructor, lets go: the lock is rolled back, the log opened again for writing.
class UnwritableLog
{
public:
    enum class Way { Lock, ReadOnly };

    UnwritableLog(TestDatabase &db, Way way)
        : m_db(db)
        , m_way(way)
    {
    }
    ~UnwritableLog() { end(); }
    UnwritableLog(const UnwritableLog &) = delete;
    UnwritableLog &operator=(const UnwritableLog &) = delete;

    // "lock" or "read-only", as test rows name them.
    static Way fromName(const QString &name) { return name == QLatin1String("lock") ? Way::Lock : Way::ReadOnly; }

    bool begin()
    {
        if (m_way == Way::Lock) {
            m_holder = std::make_unique<ScopedDbConnection>(QStringLiteral("unwritable log lock"), m_db.dbPath());
            if (!m_holder->open())
                return false;
            m_holding = std::make_unique<QSqlQuery>(m_holder->database());
            return m_holding->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        m_db.close();
        m_reopen = true;
        LogParam::clearCache();
        return LogDatabase::instance()->openDatabase(LogDatabase::OpenMode::ReadOnly)
               && LogDatabase::instance()->isReadOnly();
    }

    void end()
    {
        if (m_holding) {
            m_holding->exec(QStringLiteral("ROLLBACK"));
            m_holding.reset();
            m_holder.reset();
        }
        if (m_reopen) {
            m_reopen = false;
            m_db.close();
            LogDatabase::instance()->openDatabase();
            LogParam::clearCache();
        }
    }

    // Why nothing could be stored, in the words the operator reads.
    QString reason() const
    {
        return m_way == Way::Lock ? QStringLiteral("another program holds the log for writing")
                                  : QStringLiteral("the log file is read-only");
    }

private:
    TestDatabase &m_db;
    Way m_way;
    std::unique_ptr<ScopedDbConnection> m_holder;
    std::unique_ptr<QSqlQuery> m_holding;
    bool m_reopen = false;
};

// Runs the events posted so far, among them the warning of a change that was not stored (told
// once the current event has ended) with the nested event loop of its box. False when they do
// not end within timeoutMs (a box nobody answers).
inline bool runPostedEvents(int timeoutMs = 30000)
{
    const auto reached = std::make_shared<bool>(false);
    QTimer::singleShot(0, qApp, [reached] { *reached = true; });
    const QDeadlineTimer deadline(timeoutMs);
    while (!*reached && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return *reached;
}

#endif // TESTS_COMMON_UNWRITABLELOG_H

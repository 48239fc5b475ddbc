#ifndef TESTS_COMMON_STATEMENTWATCH_H
#define TESTS_COMMON_STATEMENTWATCH_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

#include <sqlite3.h>

#include "core/sqlitehandle.h"

// Watches the statements SQLite runs on the default connection while the object lives: their
// texts in the order they begin (with the values bound to them), and an action run once, right
// after the first statement that begins with a given text has finished and before the
// connection runs the next one.
class StatementWatch
{
public:
    StatementWatch()
        : m_db(openSqliteHandle(QSqlDatabase::database()))
    {
        if (m_db)
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementWatch::callback, this);
    }
    ~StatementWatch()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;

    bool isValid() const { return m_db != nullptr; }

    void runAfter(const QString &beginning, std::function<void()> action)
    {
        m_beginning = beginning;
        m_action = std::move(action);
    }

    // How many statements held part (in any case).
    int count(const QString &part) const
    {
        int found = 0;
        for (const QString &statement : m_statements)
            found += statement.contains(part, Qt::CaseInsensitive) ? 1 : 0;
        return found;
    }

    // The statements that write or begin or end a transaction, in order.
    QStringList writes() const
    {
        static const QStringList verbs{"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE",
                                       "INSERT", "UPDATE", "DELETE", "REPLACE"};
        QStringList found;
        for (const QString &statement : m_statements) {
            const QString verb = statement.section(QLatin1Char(' '), 0, 0).toUpper();
            if (verbs.contains(verb))
                found << statement;
        }
        return found;
    }

private:
    static int callback(unsigned type, void *context, void *statement, void *)
    {
        auto *self = static_cast<StatementWatch *>(context);
        auto *prepared = static_cast<sqlite3_stmt *>(statement);
        const QString sql = QString::fromUtf8(sqlite3_sql(prepared)).simplified();
        if (type == SQLITE_TRACE_STMT) {
            char *expanded = sqlite3_expanded_sql(prepared);
            self->m_statements << (expanded ? QString::fromUtf8(expanded).simplified() : sql);
            sqlite3_free(expanded);
        } else if (self->m_action && sql.startsWith(self->m_beginning))
            std::exchange(self->m_action, {})();
        return 0;
    }

    sqlite3 *m_db = nullptr;
    QStringList m_statements;
    QString m_beginning;
    std::function<void()> m_action;
};

#endif // TESTS_COMMON_STATEMENTWATCH_H

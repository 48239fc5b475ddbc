#ifndef TESTS_BLOCKEDLOG_H
#define TESTS_BLOCKEDLOG_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "common/peerprocess.h"

class QSqlQuery;
class ScopedDbConnection;
class TestDatabase;

// A log that refuses writes for real, from block() until release() or the end of the object:
// another program (the sqlite3 shell) or a second connection of this process holding
// BEGIN EXCLUSIVE, or the log file made read-only and opened again on the default connection.
// A test run as root opens the read-only file as "nobody" (file access only), so the folders
// above the log must let everyone in: ReachableTemp makes them so.
class BlockedLog
{
public:
    enum class Cause
    {
        OtherProgram,
        OtherConnection,
        ReadOnly
    };

    explicit BlockedLog(TestDatabase &db);
    ~BlockedLog();
    BlockedLog(const BlockedLog &) = delete;
    BlockedLog &operator=(const BlockedLog &) = delete;

    // False with the reason in errorString() when the log could not be blocked so.
    bool block(Cause cause);
    // Lets the log be written again: the lock goes, or the file is writable and opened again.
    bool release();
    bool isBlocked() const { return m_blocked; }
    QString errorString() const { return m_error; }
    // The cause in the words the program tells the operator.
    static QString reason(Cause cause);

private:
    bool reopen();

    TestDatabase &m_db;
    Cause m_cause = Cause::OtherProgram;
    bool m_blocked = false;
    QString m_error;
    PeerProcess m_shell;
    std::unique_ptr<ScopedDbConnection> m_holder;
    std::unique_ptr<QSqlQuery> m_holding;
};

// TMPDIR pointed at a folder below /tmp that every account reaches, while the object lives.
// Made before the TestDatabase; open(dataDir) then opens every folder between it and the log.
class ReachableTemp
{
public:
    ReachableTemp();
    ~ReachableTemp();
    bool isValid() const { return m_valid; }
    bool open(const QString &dataDir) const;

private:
    QTemporaryDir m_parent{QStringLiteral("/tmp/tuvo-reachable-XXXXXX")};
    QByteArray m_oldTmpDir;
    bool m_valid = false;
};

#endif // TESTS_BLOCKEDLOG_H

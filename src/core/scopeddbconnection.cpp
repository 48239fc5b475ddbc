/*
 * Gives RAII ownership of one named QSQLITE connection: the constructor registers it, open()
 * connects, and the destructor closes and unregisters it.
 */
#include "core/scopeddbconnection.h"

#include <QSqlError>

ScopedDbConnection::ScopedDbConnection(const QString &connectionName, const QString &filePath)
    : m_name(connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(filePath);
}

ScopedDbConnection::~ScopedDbConnection()
{
    {
        // The inner scope destroys this handle copy before removeDatabase(), which warns while any
        // copy of the connection is still alive.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool ScopedDbConnection::open()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    return db.open();
}

QSqlDatabase ScopedDbConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QString ScopedDbConnection::errorText() const
{
    return QSqlDatabase::database(m_name, false).lastError().text();
}

#ifndef CORE_SCOPEDDBCONNECTION_H
#define CORE_SCOPEDDBCONNECTION_H

#include <QSqlDatabase>
#include <QString>

// A named SQLite connection to one file for the length of a scope, for reading a database other
// than the open log. The destructor closes and removes the connection, so every QSqlQuery on it
// must be declared after this object (and so destroyed before it).
class ScopedDbConnection
{
public:
    ScopedDbConnection(const QString &connectionName, const QString &filePath);
    ~ScopedDbConnection();

    ScopedDbConnection(const ScopedDbConnection &) = delete;
    ScopedDbConnection &operator=(const ScopedDbConnection &) = delete;

    // False when the driver cannot open the file; errorText() then tells why.
    bool open();
    QSqlDatabase database() const;
    QString errorText() const;

private:
    QString m_name;
};

#endif // CORE_SCOPEDDBCONNECTION_H

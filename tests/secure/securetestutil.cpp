/*
 * Support code for the credential tests: writing fixture files, running setup statements on a
 * database file, and a process-wide list of (storage key, user) pairs. A provider registered with
 * CredentialRegistry reads that list each time it is called, so a test changes what counts as
 * configured simply by assigning to configuredUsers().
 */
#include "securetestutil.h"

#include <QDebug>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "core/credentialregistry.h"
#include "core/scopeddbconnection.h"

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

bool makeDatabase(const QString &path, const QStringList &statements)
{
    // The connection is named and scoped, so it is released on every return path.
    ScopedDbConnection connection(QStringLiteral("fixture"), path);
    if (!connection.open())
        return false;
    QSqlQuery query(connection.database());
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            qWarning() << statement << query.lastError().text();
            return false;
        }
    }
    return true;
}

QList<QPair<QString, QString>> &configuredUsers()
{
    static QList<QPair<QString, QString>> users;
    return users;
}

void registerConfiguredUsersProvider()
{
    // The static flag keeps repeated calls, for example from several test cases, from adding a
    // second provider.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    CredentialRegistry::instance()->add([] {
        QList<CredentialDescriptor> list;
        for (const auto &[key, user] : std::as_const(configuredUsers())) {
            // Each descriptor's callback captures its own copy of the user, taken when the
            // provider builds the list.
            const QString configuredUser = user;
            list.append({key, [configuredUser] { return configuredUser; }});
        }
        return list;
    });
}

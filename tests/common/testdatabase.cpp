#include "common/testdatabase.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "app/startup.h"
#include "core/dbschemamigration.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/scopeddbconnection.h"

TestDatabase::TestDatabase(bool migrate)
    : m_oldDataHome(qgetenv("XDG_DATA_HOME"))
{
    if (!m_dir.isValid())
        return;
    // The program's own default: no debug output (the migrations alone log every statement).
    applyDebugLevel(4);
    // The program's boxes, backups and country lookups for the layers below the widgets.
    installLayerHandlers();
    // Tests never reach the list providers; the refresh has tests of its own.
    DBSchemaMigration::setListRefreshEnabled(false);
    useDataDir(m_dir.path());
    QDir().mkpath(LogDatabase::dataDir().path());
    m_valid = LogDatabase::instance()->openDatabase();
    if (m_valid && migrate)
        m_valid = LogDatabase::instance()->schemaVersionUpgrade(false);
}

TestDatabase::~TestDatabase()
{
    close();
    qputenv("XDG_DATA_HOME", m_oldDataHome);
}

QString TestDatabase::dataDir() const
{
    return LogDatabase::dataDir().path();
}

QString TestDatabase::dbPath() const
{
    return LogDatabase::dbFilePath();
}

void TestDatabase::close()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
}

void TestDatabase::useDataDir(const QString &dir)
{
    // The data directory follows XDG_DATA_HOME, read anew on every call.
    qputenv("XDG_DATA_HOME", dir.toUtf8());
}

QVariant TestDatabase::storedSetting(const QString &dbPath, const QString &name)
{
    ScopedDbConnection connection(QStringLiteral("storedSetting"), dbPath);
    if (!connection.open())
        return {};
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

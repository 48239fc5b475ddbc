#include "referencetables.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace ReferenceTables {

bool ensure()
{
    const QStringList statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS log_param (name TEXT PRIMARY KEY, value)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS dxcc_entities_oskv (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                       " prefix TEXT, cont TEXT, cqz INTEGER, ituz INTEGER, lat REAL, lon REAL, tz REAL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS dxcc_prefixes_oskv (prefix TEXT NOT NULL, exact INTEGER NOT NULL,"
                       " dxcc INTEGER NOT NULL, cqz INTEGER, ituz INTEGER, cont TEXT, lat REAL, lon REAL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS dxcc_entities_clublog (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                       " prefix TEXT, deleted INTEGER NOT NULL, cont TEXT, cqz INTEGER, ituz INTEGER, lat REAL,"
                       " lon REAL, start TEXT, \"end\" TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS dxcc_prefixes_clublog (prefix TEXT NOT NULL, exact INTEGER NOT NULL,"
                       " dxcc INTEGER NOT NULL, cqz INTEGER, ituz INTEGER, cont TEXT, lat REAL, lon REAL, start TEXT,"
                       " \"end\" TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS dxcc_zone_exceptions_clublog (record INTEGER PRIMARY KEY,"
                       " call TEXT NOT NULL, cqz INTEGER NOT NULL, start TEXT, \"end\" TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sat_info (name TEXT NOT NULL, number INTEGER, uplink TEXT,"
                       " downlink TEXT, beacon TEXT, mode TEXT, callsign TEXT, status TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sota_summits (summit_code TEXT PRIMARY KEY, association_name TEXT,"
                       " region_name TEXT, summit_name TEXT, altm INTEGER, altft INTEGER, gridref1 REAL, gridref2 REAL,"
                       " longitude REAL, latitude REAL, points INTEGER, bonus_points INTEGER, valid_from TEXT,"
                       " valid_to TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS wwff_directory (reference TEXT PRIMARY KEY, status TEXT, name TEXT,"
                       " program TEXT, dxcc TEXT, state TEXT, county TEXT, continent TEXT, iota TEXT,"
                       " iaruLocator TEXT, latitude REAL, longitude REAL, iucncat TEXT, valid_from TEXT,"
                       " valid_to TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS iota (iotaid TEXT PRIMARY KEY, islandname TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS pota_directory (reference TEXT PRIMARY KEY, name TEXT,"
                       " active INTEGER, entityID INTEGER, locationDesc TEXT, latitude REAL, longitude REAL,"
                       " grid TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS membership_directory (short_desc TEXT, long_desc TEXT,"
                       " filename TEXT, last_update TEXT, num_records INTEGER)"),
    };
    for (const QString &statement : statements) {
        if (!exec(statement))
            return false;
    }
    return true;
}

bool exec(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

QVariant value(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

qlonglong count(const QString &table)
{
    return value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

bool setSetting(const QString &key, const QVariant &value)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES (:name, :value)"));
    query.bindValue(QStringLiteral(":name"), key);
    query.bindValue(QStringLiteral(":value"), value);
    return query.exec();
}

QVariant setting(const QString &key)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), key);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

QStringList rows(const QString &sql)
{
    QStringList result;
    QSqlQuery query;
    if (!query.exec(sql))
        return {QStringLiteral("query failed: ") + query.lastError().text()};
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        result << fields.join(QLatin1Char('|'));
    }
    return result;
}

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

namespace {
QStringList collected;

void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    collected << QString::fromUtf8(context.category) + QLatin1Char(' ') + message;
}
} // namespace

MessageLog::MessageLog()
{
    collected.clear();
    m_previous = qInstallMessageHandler(&collect);
}

MessageLog::~MessageLog()
{
    qInstallMessageHandler(m_previous);
}

const QStringList &MessageLog::messages() const
{
    return collected;
}

bool MessageLog::contains(const QString &text) const
{
    for (const QString &message : std::as_const(collected)) {
        if (message.contains(text))
            return true;
    }
    return false;
}

} // namespace ReferenceTables

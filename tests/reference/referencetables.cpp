/*
 * Gives the reference-list tests direct access to the default database connection. It wipes the
 * list tables and cached files between tests, runs statements and single-value queries, flattens
 * result rows to text and loads files from the test data directory. All SQL helpers use a
 * QSqlQuery on the default connection, so they see what the code under test writes there.
 * MessageLog swaps the process-wide Qt message handler for one that appends to a file-level list,
 * and puts the previous handler back when it is destroyed.
 */
#include "referencetables.h"

#include "core/logdatabase.h"
#include "core/logparam.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace ReferenceTables {

bool reset()
{
    const QStringList tables = {
        QStringLiteral("dxcc_entities_oskv"), QStringLiteral("dxcc_prefixes_oskv"),
        QStringLiteral("dxcc_entities_clublog"), QStringLiteral("dxcc_prefixes_clublog"),
        QStringLiteral("dxcc_zone_exceptions_clublog"), QStringLiteral("sat_info"), QStringLiteral("sota_summits"),
        QStringLiteral("wwff_directory"), QStringLiteral("iota"), QStringLiteral("pota_directory"),
        QStringLiteral("membership_directory")};
    for (const QString &table : tables) {
        if (!exec(QStringLiteral("DELETE FROM %1").arg(table)))
            return false;
    }
    // Removes the settings under "LOV/" (list addresses and dates) and the Club Log key. Without
    // this, a date or address from one test would decide whether the next test downloads.
    if (!exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'LOV/%' OR name = 'services/clublog/apikey'")))
        return false;
    // LogParam keeps a cache of settings. Clearing it after the DELETE keeps later reads from
    // seeing the removed values.
    LogParam::clearCache();

    QDir dir = LogDatabase::dataDir();
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        // Entries whose names start with "tuvo" stay. Every other entry of the data directory,
        // hidden ones and whole subdirectories included, is removed. The first entry that cannot
        // be removed makes reset() return false.
        if (entry.fileName().startsWith(QLatin1String("tuvo")))
            continue;
        const bool removed = entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
        if (!removed)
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
    // A failed query and a query with no row both give an invalid QVariant. count() turns that
    // into 0, so a table that cannot be read counts like an empty one.
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

qlonglong count(const QString &table)
{
    return value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

QStringList rows(const QString &sql)
{
    QStringList result;
    QSqlQuery query;
    // A failed query yields a single line naming the error, so a comparison against the expected
    // rows fails and shows the cause.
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
    // qFatal ends the whole test run, not just the current test, when a fixture is missing.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

namespace {
// One list is shared by every MessageLog. Each constructor clears it, so a new log drops what an
// earlier one gathered, and messages stay readable after a log is destroyed until the next one is
// made.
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

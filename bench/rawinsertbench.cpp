// The yardstick of the import:
//   tuvo-bench rawinsert FILE      reads FILE (ADI or ADX) with the import's reader and inserts
//                                  the records as they come, into a fresh database
// The insert is the plainest there is: one prepared statement of every column but "id", only
// the values a record holds bound (the others NULL), one transaction, no duplicate check, no
// country lookups, and the trigger insert_contacts_autovalue dropped for the run (put back
// before the commit). Reading and mapping run on the import's reader thread, as in an import.
// The connection is set up as the import's own. Prints one JSON line.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include "benchregistry.h"
#include "core/scopeddbconnection.h"
#include "core/sqlitestatement.h"
#include "logformat/adiformat.h"
#include "logformat/adxformat.h"
#include "logformat/importreader.h"
#include "rawinsertbench.h"

namespace {

// A format whose mapped values can be taken as the import run takes them.
template <class Format>
class ExposedFormat : public Format
{
public:
    using Format::Format;
    using Format::importedValues;
};

bool startsAsXml(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(256).trimmed();
    return start.startsWith("<?xml") || start.startsWith("<ADX");
}

bool exec(QSqlQuery &query, const QString &sql, QString &error)
{
    if (query.exec(sql))
        return true;
    error = sql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

// Inserts what the reader delivers; false (with error set) when the database refused.
template <class Format>
bool insertAll(Format &format, SqliteStatement &insert, QSqlRecord record, RawInsertFigures &figures)
{
    const int columns = int(record.count());
    record.clearValues();
    format.importStart();
    ImportReader reader([&format, record](ImportReader::Record &read) mutable {
        read.read = format.importNext(record);
        if (read.read) {
            read.values = *format.importedValues();
            for (const LogFormat::ImportedValue &value : std::as_const(read.values))
                record.setNull(value.column);
        }
    });

    // The columns bound for the last record; the next one binds NULL where it has no value.
    QList<bool> bound(columns, false);
    QList<bool> present(columns, false);
    ImportReader::Record read;
    bool ok = true;
    while (ok && reader.next(read) && read.read) {
        ++figures.records;
        for (const LogFormat::ImportedValue &value : std::as_const(read.values)) {
            if (!value.value.isNull())
                present[value.column] = true;
        }
        for (int column = 0; column < columns; ++column) {
            if (bound.at(column) && !present.at(column))
                insert.bind(column, QVariant());
        }
        for (const LogFormat::ImportedValue &value : std::as_const(read.values)) {
            if (!value.value.isNull())
                insert.bind(value.column, value.value);
        }
        bound.swap(present);
        present.fill(false);
        if (insert.step() == SqliteStatement::Done)
            ++figures.inserted;
        else if (!insert.inTransaction())
            ok = false;
        insert.reset();
    }
    reader.stop();
    if (!ok)
        figures.error = insert.errorText();
    return ok;
}

} // namespace

RawInsertFigures rawInsertFile(const QString &path, const QString &dbFile)
{
    RawInsertFigures figures;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        figures.error = QStringLiteral("cannot read ") + path;
        return figures;
    }
    QTextStream stream(&file);

    ScopedDbConnection connection(QStringLiteral("tuvo_bench_raw"), dbFile);
    QSqlDatabase db = connection.database();
    db.setConnectOptions(QSqlDatabase::database().connectOptions());
    if (!connection.open()) {
        figures.error = connection.errorText();
        return figures;
    }
    {
        QSqlQuery query(db);
        QSqlRecord columns = db.record(QStringLiteral("contacts"));
        columns.remove(columns.indexOf(QStringLiteral("id")));
        SqliteStatement insert;
        QString triggerSql;
        // The import's connection settings.
        if (!exec(query, QStringLiteral("PRAGMA foreign_keys = ON"), figures.error)
            || !exec(query, QStringLiteral("PRAGMA journal_mode = WAL"), figures.error)
            || !exec(query, QStringLiteral("PRAGMA cache_size = -65536"), figures.error)
            || !exec(query, QStringLiteral("PRAGMA temp_store = 2"), figures.error))
            return figures;

        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = cpuSeconds();
        const double runCpuBefore = cpuSeconds(true);
        if (!exec(query, QStringLiteral("BEGIN IMMEDIATE"), figures.error)
            || !exec(query, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND "
                                           "name = 'insert_contacts_autovalue'"),
                     figures.error))
            return figures;
        if (query.next())
            triggerSql = query.value(0).toString();
        query.finish();
        const QString dropTrigger = QStringLiteral("DROP TRIGGER insert_contacts_autovalue");
        if ((!triggerSql.isEmpty() && !exec(query, dropTrigger, figures.error))
            || !insert.prepare(db, db.driver()->sqlStatement(QSqlDriver::InsertStatement, QStringLiteral("contacts"),
                                                             columns, true))) {
            if (figures.error.isEmpty())
                figures.error = insert.errorText();
            return figures;
        }

        bool inserted = false;
        if (startsAsXml(path)) {
            ExposedFormat<AdxFormat> format(stream);
            inserted = insertAll(format, insert, columns, figures);
        } else {
            ExposedFormat<AdiFormat> format(stream, true);
            inserted = insertAll(format, insert, columns, figures);
        }
        insert.finish();
        if (!inserted || (!triggerSql.isEmpty() && !exec(query, triggerSql, figures.error))
            || !exec(query, QStringLiteral("COMMIT"), figures.error))
            return figures;
        figures.seconds = double(timer.nsecsElapsed()) / 1e9;
        figures.cpuSeconds = cpuSeconds() - cpuBefore;
        figures.runCpuSeconds = cpuSeconds(true) - runCpuBefore;
    }
    figures.ran = true;
    return figures;
}

namespace {

int runRawInsertBench(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench rawinsert FILE\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!openFreshDatabase(dir))
        return 1;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const RawInsertFigures figures = rawInsertFile(args.constFirst(), QSqlDatabase::database().databaseName());
    if (!figures.ran) {
        std::fprintf(stderr, "%s\n", qPrintable(figures.error));
        return 1;
    }
    printJson(QJsonObject{{QStringLiteral("records"), figures.records},
                          {QStringLiteral("inserted"), figures.inserted},
                          {QStringLiteral("seconds"), figures.seconds},
                          {QStringLiteral("cpu_seconds"), figures.cpuSeconds},
                          {QStringLiteral("run_cpu_seconds"), figures.runCpuSeconds},
                          {QStringLiteral("per_second"), figures.seconds > 0 ? double(figures.inserted) / figures.seconds : 0.0},
                          {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(rawinsert, runRawInsertBench)

/*
 * Test helpers with two ways into the database. sqliteCli() reads the file through the external
 * sqlite3 tool in a process of its own, while execSql(), firstRow() and scalar() use the default
 * Qt connection the program under test also uses. fixtureLines() supplies the expected text that
 * the tool's output is compared with, and migrateTo() steps the schema up to a chosen older
 * version.
 */
#include "databasetestutil.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include "core/dbschemamigration.h"

// Any stderr output counts as a failure even when the tool exits with 0, and -bail stops the
// script at the first failing statement.
QStringList sqliteCli(const QString &dbPath, const QString &sql, bool *ok)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"),
                  {QStringLiteral("-batch"), QStringLiteral("-bail"), QStringLiteral("-noheader"),
                   QStringLiteral("-separator"), QStringLiteral("|"), dbPath, sql});
    const bool finished = process.waitForFinished(30000);
    const QByteArray errors = process.readAllStandardError();
    const bool success = finished && process.exitStatus() == QProcess::NormalExit
                         && process.exitCode() == 0 && errors.isEmpty();
    if (!success)
        qWarning() << "sqlite3 failed:" << sql << errors;
    if (ok)
        *ok = success;

    // Output is parsed even after a failure, so the caller also gets the rows printed before the
    // error.
    QString output = QString::fromUtf8(process.readAllStandardOutput());
    // For "a|1\nb|2\n" the result is {"a|1", "b|2"}. A single row whose only value is NULL or
    // empty prints just a newline and comes back as an empty list, the same as no row at all.
    if (output.endsWith(QLatin1Char('\n')))
        output.chop(1);
    return output.isEmpty() ? QStringList() : output.split(QLatin1Char('\n'));
}

// Lines starting with '#' are comments. A missing file gives a warning and an empty list, which
// callers reject with isEmpty().
QStringList fixtureLines(const QString &name)
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/database/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "Cannot open fixture" << file.fileName();
        return {};
    }
    QStringList lines;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return lines;
}

// Starts one step above the current version, so a target at or below it does nothing and returns
// true. It stops at the first step that fails, leaving the database at the last step that
// succeeded.
bool migrateTo(int version)
{
    DBSchemaMigration migration;
    for (int v = migration.getVersion() + 1; v <= version; ++v) {
        if (!migration.migrate(v)) {
            qWarning() << "Migration step failed:" << v;
            return false;
        }
    }
    return true;
}

bool execSql(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql)) {
        qWarning() << "Statement failed:" << sql << query.lastError().text();
        return false;
    }
    return true;
}

// Only the first row is read. An empty list means either no row or a failed query; the warning
// tells the two apart.
QVariantList firstRow(const QString &sql)
{
    QSqlQuery query;
    QVariantList values;
    if (!query.exec(sql)) {
        qWarning() << "Query failed:" << sql << query.lastError().text();
        return values;
    }
    if (query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i);
    }
    return values;
}

QVariant scalar(const QString &sql)
{
    const QVariantList row = firstRow(sql);
    // Gives an invalid QVariant when there is no row, and toInt() on that gives 0.
    return row.isEmpty() ? QVariant() : row.constFirst();
}

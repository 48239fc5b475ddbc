/*
 * Holds the SQL steps that every ProfileManagerSQL kind shares, all on Qt's default database
 * connection. They check the thread, read and set the row with selected = 1, decide whether a
 * switch needs any write, and replace a table's rows inside a savepoint. storeSelection decides
 * whether selection writes reach LogWriteTransaction::store at all. replaceAllRows is what each
 * manager's writeRows runs before marking the current row again. Table names are spliced into the
 * SQL with arg(), while profile names are always bound as values.
 */
#include "data/profilemanager.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QThread>
#include <QSqlQuery>

#include "core/debuglog.h"
#include "core/logdatabase.h"

TUVO_LOGGING_MODULE("tuvo.data.profilemanager")

ProfileSignalSlot::ProfileSignalSlot(QObject *parent)
    : QObject(parent)
{
}

namespace ProfileSql {

namespace {

bool onDatabaseThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // With no QCoreApplication yet, every thread counts as the database thread.
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

bool mayLoad(const QString &tableName)
{
    if (onDatabaseThread())
        return true;
    // Qt refuses the default connection to any other thread: the manager would stay empty for
    // the whole run without a word, and every device that reads it would find no profile.
    qCCritical(lcRuntime).noquote() << "The profile manager of" << tableName << "was first used on"
                                    << QThread::currentThread()
                                    << "instead of the window's thread: it holds no profiles for this run."
                                    << "Profile managers must be created at start-up, before the device workers.";
    return false;
}

QString readSelectedName(const QString &tableName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << tableName;

    // The table name is one of the managers' fixed names, never outside input.
    QSqlQuery query;
    QString name;
    // IFNULL is needed because markSelected leaves unselected rows at NULL rather than 0; only the
    // first matching row returned is read.
    if (query.exec(QStringLiteral("SELECT profile_name FROM %1 WHERE IFNULL(selected, 0) = 1").arg(tableName))
        && query.first())
        name = query.value(0).toString();

    // When the query ran but matched nothing, lastError is empty, so the logged error text is
    // blank.
    if (name.isEmpty())
        qCDebug(lcRuntime) << "Empty profile name for " << tableName << "SQL Error" << query.lastError().text();
    return name;
}

std::optional<bool> selectionDiffers(const QString &tableName, const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << tableName << profileName;

    QSqlQuery query;
    // A row is found when another row is selected or the named row is not; IS NOT also matches
    // NULL, where != would not. Example: with A selected, asking for B finds row A (true); asking
    // for A finds nothing (false). For an empty name, it is true exactly when some row is
    // selected.
    if (!query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE (selected = 1 AND profile_name IS NOT :profileName)"
                                      " OR (profile_name = :profileName2 AND selected IS NOT 1) LIMIT 1")
                           .arg(tableName)))
        return std::nullopt;
    // Each placeholder appears once in the text, so the same name is bound under two names.
    query.bindValue(QStringLiteral(":profileName"), profileName);
    query.bindValue(QStringLiteral(":profileName2"), profileName);
    if (!query.exec())
        return std::nullopt;
    // next() is false both for no row and for a failed fetch; lastError tells the two apart.
    const bool found = query.next();
    if (query.lastError().isValid())
        return std::nullopt;
    return found;
}

bool markSelected(const QString &tableName, const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << tableName << profileName;

    QSqlQuery query;
    // Only rows that are selected now, or carry the named profile, are updated: the named one gets
    // 1 and the others NULL. An empty name matches no profile_name, so it clears every selected
    // row.
    if (!query.prepare(QStringLiteral("UPDATE %1 SET selected = CASE"
                                      "                WHEN profile_name = :profileName THEN 1"
                                      "                ELSE NULL"
                                      "                END WHERE selected = 1 OR profile_name = :profileName2")
                           .arg(tableName))) {
        qWarning() << "Cannot prepare Update statement for" << tableName;
        return false;
    }
    query.bindValue(QStringLiteral(":profileName"), profileName);
    query.bindValue(QStringLiteral(":profileName2"), profileName);
    if (!query.exec()) {
        qWarning() << "Cannot set the selected profile for " << tableName << query.lastError().text();
        return false;
    }
    return true;
}

LogWriteTransaction::Outcome storeSelection(bool differs, const std::function<bool()> &writes)
{
    TUVO_TRACE_ENTRY;

    LogWriteTransaction::Outcome outcome;
    if (!differs) {
        // Selecting what is selected already writes nothing: a start re-selects every stored
        // choice, and so goes on under another writer's lock.
        outcome.stored = true;
        return outcome;
    }
    if (LogDatabase::instance()->isReadOnly()) {
        // A read-only log keeps its stored choice: the selection holds for this run only.
        qCDebug(lcRuntime) << "Read-only log: the selection is not stored";
        // Reported as stored so the caller still moves memory to the new profile and announces it.
        outcome.stored = true;
        return outcome;
    }
    return LogWriteTransaction::store(writes);
}

QString unknownProfileText()
{
    return QCoreApplication::translate("ProfileSql", "there is no such profile");
}

void warnUnknownProfile(const QString &tableName, const QString &profileName)
{
    qWarning() << "Cannot set Current Profile to " << profileName
               << "because is not not a valid profile name" << tableName;
}

void warnProfileNotFound(const QString &tableName, const QString &profileName)
{
    qWarning() << "Profile " << profileName << " not found" << tableName;
}

bool runSelect(QSqlQuery &query, const QString &sql, const char *selectErrorText)
{
    TUVO_TRACE_ENTRY;

    if (!onDatabaseThread())
        return false;
    if (!query.prepare(sql))
        qWarning() << "Cannot prepare select";
    if (!query.exec()) {
        qInfo() << selectErrorText << query.lastError().text();
        return false;
    }
    return true;
}

namespace {

// A savepoint works inside a caller's open transaction as well as on its own.
bool runStatement(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql)) {
        qWarning() << "Profile save:" << sql << query.lastError().text();
        return false;
    }
    return true;
}

void rollBack()
{
    // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then closes it, so any
    // enclosing transaction carries on and the next save can reuse the name.
    runStatement(QStringLiteral("ROLLBACK TO profile_save"));
    runStatement(QStringLiteral("RELEASE profile_save"));
}

} // namespace

SaveResult replaceAllRows(const SaveStatements &statements, const QStringList &names,
                          const std::function<void(QSqlQuery &, const QString &)> &bindRow)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << statements.deleteSql << names;

    QSqlQuery deleteQuery;
    QSqlQuery insertQuery;
    // Both statements are prepared before the savepoint opens, so a prepare failure has nothing to
    // undo.
    if (!deleteQuery.prepare(statements.deleteSql)) {
        qWarning() << statements.deletePrepareWarning;
        return SaveResult::NotPrepared;
    }
    if (!insertQuery.prepare(statements.insertSql)) {
        qWarning() << statements.insertPrepareWarning;
        return SaveResult::NotPrepared;
    }

    if (!runStatement(QStringLiteral("SAVEPOINT profile_save")))
        return SaveResult::RolledBack;

    if (!deleteQuery.exec()) {
        qInfo() << statements.deleteErrorText << deleteQuery.lastError().text();
        // Finished before the rollback for the same reason the statements are finished below.
        deleteQuery.finish();
        rollBack();
        return SaveResult::RolledBack;
    }

    // Every row is tried, so that the log names each profile the table refuses.
    bool allInserted = true;
    // Example: names A and B with B refused; A is inserted, B is logged, and the rollback restores
    // the rows the delete removed. An empty list deletes every row and still counts as Written.
    for (const QString &name : names) {
        bindRow(insertQuery, name);
        if (!insertQuery.exec()) {
            qInfo() << statements.insertErrorText << insertQuery.lastError().text() << insertQuery.lastQuery();
            allInserted = false;
        }
    }
    // No statement of ours may stay active across the end of the savepoint.
    deleteQuery.finish();
    insertQuery.finish();

    if (!allInserted) {
        qWarning() << "Profiles not saved, the table keeps its previous rows:" << statements.deleteSql;
        rollBack();
        return SaveResult::RolledBack;
    }
    // A failed release is undone as well, so the outcome is always either the full new set of rows
    // or the old one.
    if (!runStatement(QStringLiteral("RELEASE profile_save"))) {
        rollBack();
        return SaveResult::RolledBack;
    }
    return SaveResult::Written;
}

} // namespace ProfileSql

#include "moc_profilemanager.cpp"

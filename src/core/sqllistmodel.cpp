#include "core/sqllistmodel.h"

#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlError>

#include <algorithm>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.models.sqllistmodel")

SqlListModel::SqlListModel(const QString &query, const QString &placeholder, QObject *parent)
    : QSqlQueryModel(parent)
    , m_placeholder(placeholder)
    , m_query(query)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << query << placeholder;

    refresh();
}

void SqlListModel::refresh()
{
    TUVO_TRACE_ENTRY;

    // Rows the base fetches while it resets need no announcement of their own.
    beginResetModel();
    m_resetting = true;
    m_unannouncedRows = 0;
    setQuery(m_query, QSqlDatabase::database());
    m_resetting = false;
    endResetModel();
    if (lastError().isValid())
        qCWarning(lcRuntime) << "Cannot run the list query -" << lastError().text() << m_query;
}

int SqlListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return QSqlQueryModel::rowCount(parent) - m_unannouncedRows + placeholderRows();
}

int SqlListModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return std::max(QSqlQueryModel::columnCount(parent), placeholderRows());
}

void SqlListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    if (m_resetting || placeholderRows() == 0) {
        QSqlQueryModel::fetchMore(parent);
        return;
    }

    // The base announces the rows it adds by their query row, but here each sits one row
    // further down, after the placeholder. So it fetches unheard, and the rows are announced
    // where they are.
    const int lastRow = rowCount() - 1;   // the last query row, or the placeholder
    const int before = QSqlQueryModel::rowCount();
    {
        const QSignalBlocker blocker(this);
        QSqlQueryModel::fetchMore(parent);
    }
    const int added = QSqlQueryModel::rowCount() - before;
    if (added <= 0)
        return;

    // The base's own bookkeeping moved indexes on the last row down by the rows it added,
    // as if they had come before it: put them back.
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex &moved : persistent) {
        if (moved.row() == lastRow + added)
            changePersistentIndex(moved, index(lastRow, moved.column()));
    }

    m_unannouncedRows = added;
    beginInsertRows(QModelIndex(), lastRow + 1, lastRow + added);
    m_unannouncedRows = 0;
    endInsertRows();
}

QVariant SqlListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() > 2)
        return QVariant();

    const int queryRow = index.row() - placeholderRows();

    if (role == Qt::DisplayRole) {
        if (queryRow < 0)
            return m_placeholder;
        return QSqlQueryModel::data(QSqlQueryModel::index(queryRow, index.column()), Qt::DisplayRole);
    }
    if (role == Qt::UserRole)
        return queryRow;
    if (role > Qt::UserRole) {
        if (queryRow < 0)
            return QVariant();
        return QSqlQueryModel::data(QSqlQueryModel::index(queryRow, role - Qt::UserRole - 1), Qt::DisplayRole);
    }
    return QVariant();
}

QVariant SqlListModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

#include "moc_sqllistmodel.cpp"

#include "models/searchfilterproxymodel.h"

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.models.searchfilterproxymodel")

SearchFilterProxyModel::SearchFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void SearchFilterProxyModel::setSearchString(const QString &searchString)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << searchString;

    m_searchString = searchString;
    // One layout change for the whole table: a filter pass announces every run of hidden rows
    // on its own, which a view of many thousand spots answers far more slowly than the search.
    invalidate();
}

void SearchFilterProxyModel::setSearchSkippedCols(const QList<int> &columns)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << columns;

    m_skippedColumns = columns;
    m_skipped = QSet<int>(columns.cbegin(), columns.cend());
    invalidate();
}

bool SearchFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *model = sourceModel();
    if (!model)
        return false;
    const int columns = model->columnCount(sourceParent);
    for (int column = 0; column < columns; ++column) {
        if (m_skipped.contains(column))
            continue;
        const QString text = model->index(sourceRow, column, sourceParent).data(Qt::DisplayRole).toString();
        if (text.contains(m_searchString, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

#include "moc_searchfilterproxymodel.cpp"

#ifndef MODELS_SEARCHFILTERPROXYMODEL_H
#define MODELS_SEARCHFILTERPROXYMODEL_H

#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>

// Shows the source rows whose display text contains the search text, ignoring case, in at least
// one column that is not skipped. An empty text shows every row that has a searched column.
class SearchFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit SearchFilterProxyModel(QObject *parent = nullptr);

    void setSearchString(const QString &searchString);
    QString searchString() const { return m_searchString; }
    // Source columns the search never looks at (the hidden ones of the view).
    void setSearchSkippedCols(const QList<int> &columns);
    QList<int> searchSkippedCols() const { return m_skippedColumns; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_searchString;
    QList<int> m_skippedColumns;
    QSet<int> m_skipped;
};

#endif // MODELS_SEARCHFILTERPROXYMODEL_H

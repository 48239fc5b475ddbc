#ifndef CORE_SQLLISTMODEL_H
#define CORE_SQLLISTMODEL_H

#include <QSqlQueryModel>
#include <QString>

// A read-only list over one SQL query on the default connection, for combo boxes and search
// boxes: optionally a placeholder first row (a caption that stands for no selection), then the
// query's rows. Columns 0 to 2 show the query's columns; on any column the user role holds the
// query row (-1 for the placeholder) and user role + 1 + k the query's column k.
//
// The rows are those of the last run (constructor or refresh()). Large results arrive in
// portions as views ask for more. GUI thread only.
class SqlListModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    // Runs the query at once. An empty placeholder means no extra row.
    SqlListModel(const QString &query, const QString &placeholder, QObject *parent = nullptr);

    // Runs the query again, replacing the rows.
    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // At least one column while a placeholder is set, so that it shows when the query failed.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    int placeholderRows() const { return m_placeholder.isEmpty() ? 0 : 1; }

    QString m_placeholder;
    QString m_query;
    int m_unannouncedRows = 0;   // fetched by the base but not yet announced to views
    bool m_resetting = false;
};

#endif // CORE_SQLLISTMODEL_H

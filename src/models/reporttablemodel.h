#ifndef MODELS_REPORTTABLEMODEL_H
#define MODELS_REPORTTABLEMODEL_H

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include "core/loglocale.h"

// What the tables of the cluster's reports share: one row per report, newest at row 0, a
// horizontal header and display texts only. Keeps the newest maxRows reports; GUI thread.
template<typename Record>
class ReportTableModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_headers.size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_records.size()
            || index.column() >= m_headers.size())
            return QVariant();
        return cell(m_records.at(index.row()), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
            return QVariant();
        return m_headers.at(section);
    }

    // A connection left open for days must not grow the table without end.
    static constexpr int maxRows = 1000;

    void addEntry(const Record &record)
    {
        if (m_records.size() >= maxRows) {
            beginRemoveRows(QModelIndex(), maxRows - 1, int(m_records.size()) - 1);
            m_records.resize(maxRows - 1);
            endRemoveRows();
        }
        beginInsertRows(QModelIndex(), 0, 0);
        m_records.prepend(record);
        endInsertRows();
    }
    void clear()
    {
        beginResetModel();
        m_records.clear();
        endResetModel();
    }

protected:
    explicit ReportTableModel(QObject *parent)
        : QAbstractTableModel(parent)
        , m_timeFormat(m_locale.formatTimeLongWithoutTZ())
    {
    }
    // The translated headers, in column order; called once by the constructor of each table.
    void setHeaders(const QStringList &headers) { m_headers = headers; }
    // The display value of one column of a report.
    virtual QVariant cell(const Record &record, int column) const = 0;
    QString timeText(const QDateTime &time) const { return m_locale.toString(time, m_timeFormat); }

private:
    QList<Record> m_records;   // newest first
    QStringList m_headers;
    LogLocale m_locale;
    QString m_timeFormat;
};

#endif // MODELS_REPORTTABLEMODEL_H

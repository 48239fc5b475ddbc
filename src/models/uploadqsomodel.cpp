/*
 * Presents a prepared vector of upload rows as a read-only table. setRows swaps in the whole list
 * under one reset. data formats each cell on demand from the compact Row, and uploadTo turns a
 * row's service bitmask into the joined service names.
 */
#include "models/uploadqsomodel.h"

#include <QDateTime>
#include <QTimeZone>

UploadQSOModel::UploadQSOModel(const QStringList &serviceNames, const QString &dateTimeFormat, QObject *parent)
    : QAbstractTableModel(parent)
    , m_serviceNames(serviceNames)
    , m_dateTimeFormat(dateTimeFormat)
{
}

void UploadQSOModel::setRows(QVector<Row> rows)
{
    // One reset for the whole swap: views drop all their indexes and read the rows anew instead of
    // tracking single insertions.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int UploadQSOModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int UploadQSOModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UploadQSOModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return QVariant();
    const Row &row = m_rows.at(index.row());
    switch (index.column()) {
    case TimeColumn:
        // The milliseconds are read as UTC, so the shown time does not depend on the machine's
        // local zone.
        return QDateTime::fromMSecsSinceEpoch(row.startMSecs, QTimeZone::utc()).toString(m_dateTimeFormat);
    case CallsignColumn:
        return row.callsign;
    case ModeColumn:
        return row.mode;
    case UploadToColumn:
        return uploadTo(row.services);
    default:
        return QVariant();
    }
}

QVariant UploadQSOModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display fall back to the base class's default texts.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TimeColumn:
        return tr("Time");
    case CallsignColumn:
        return tr("Callsign");
    case ModeColumn:
        return tr("Mode");
    case UploadToColumn:
        return tr("Upload to");
    default:
        return QVariant();
    }
}

QString UploadQSOModel::uploadTo(quint32 services) const
{
    QStringList names;
    // Bit i stands for the name at index i, and bits at or above the name count are ignored. For
    // example, mask 5 (binary 101) with names A, B, C gives "A, C".
    for (int i = 0; i < m_serviceNames.size(); ++i) {
        if (services & (1u << i))
            names << m_serviceNames.at(i);
    }
    return names.join(QStringLiteral(", "));
}

#include "moc_uploadqsomodel.cpp"

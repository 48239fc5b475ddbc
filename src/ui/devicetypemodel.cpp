/*
 * A list model of names held in sorted order beside a name-to-id map. data takes the display text
 * from the sorted list and the id from the map by that name.
 */
#include "ui/devicetypemodel.h"

DeviceTypeModel::DeviceTypeModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int DeviceTypeModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return int(m_names.size());
}

QVariant DeviceTypeModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // A row outside the list reads as an empty name, whose id is 0 unless some model is named with
    // an empty string.
    const QString name = row >= 0 && row < m_names.size() ? m_names.at(row) : QString();
    if (role == Qt::DisplayRole)
        return name;
    if (role == Qt::UserRole)
        return m_ids.value(name, 0);
    return QVariant();
}

QModelIndex DeviceTypeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    const auto id = m_ids.constFind(m_names.at(row));
    if (id == m_ids.constEnd())
        return QModelIndex();
    // The model id is carried as the index's internal id.
    return createIndex(row, column, quintptr(*id));
}

void DeviceTypeModel::setModels(const QList<QPair<int, QString>> &models)
{
    beginResetModel();
    m_ids.clear();
    m_names.clear();
    for (const auto &[id, name] : models) {
        m_ids.insert(name, id);
        m_names.append(name);
    }
    // Sorting happens after the map is filled. Since the map is keyed by name, each id follows its
    // name into the new row.
    m_names.sort(Qt::CaseSensitive);
    endResetModel();
}

#include "moc_devicetypemodel.cpp"

#ifndef UI_DEVICETYPEMODEL_H
#define UI_DEVICETYPEMODEL_H

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// The models one device driver offers, for a model combo of the settings dialog: the names
// sorted case-sensitively, each with its model id in Qt::UserRole (0 for a name without one).
// Two models of the same name show as two rows that both carry the id of the later one.
// GUI thread only.
class DeviceTypeModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit DeviceTypeModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Invalid for a row without a model id; the internal id of a valid index is the model id.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;

protected:
    // Replaces the rows in one model reset; an empty list leaves the model empty.
    void setModels(const QList<QPair<int, QString>> &models);

private:
    QStringList m_names;
    QMap<QString, int> m_ids;
};

#endif // UI_DEVICETYPEMODEL_H

#ifndef MODELS_DXCCTABLEMODEL_H
#define MODELS_DXCCTABLEMODEL_H

#include <QSqlQueryModel>

// The rows of the band status table: column 0 a mode group, then one column per band whose
// raw value is three digits, for eQSL, LoTW and paper (0 no contact, 1 worked, 2 confirmed by
// that service), or NULL. Band cells show letters ("W" worked, "e", "L", "P" confirmed by
// eQSL, LoTW, paper), a tool tip naming them and the status colours; which confirmations count
// is read from the settings at each call, so a change shows at the next repaint.
class DxccTableModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit DxccTableModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString letters(const QModelIndex &index) const;
};

#endif // MODELS_DXCCTABLEMODEL_H

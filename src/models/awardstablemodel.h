#ifndef MODELS_AWARDSTABLEMODEL_H
#define MODELS_AWARDSTABLEMODEL_H

#include <QSqlQueryModel>

// The rows of one award table as the award's statement returns them (column 0 the row kind:
// 0 TOTAL, 1 "Confirmed", 2 "Worked", 3 an item). Summary rows are bold, the "Confirmed" and
// "Worked" rows show their slot count; item cells show no number but a colour and a tool tip
// for worked (1) and confirmed (2).
class AwardsTableModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit AwardsTableModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

#endif // MODELS_AWARDSTABLEMODEL_H

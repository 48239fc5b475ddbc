#ifndef MODELS_WWVTABLEMODEL_H
#define MODELS_WWVTABLEMODEL_H

#include "data/wwvspot.h"
#include "models/reporttablemodel.h"

// The cluster's WWV solar reports: time, SFI, A, K and the two info texts.
class WWVTableModel : public ReportTableModel<WWVSpot>
{
    Q_OBJECT
public:
    explicit WWVTableModel(QObject *parent = nullptr);

protected:
    QVariant cell(const WWVSpot &spot, int column) const override;
};

#endif // MODELS_WWVTABLEMODEL_H

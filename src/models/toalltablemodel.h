#ifndef MODELS_TOALLTABLEMODEL_H
#define MODELS_TOALLTABLEMODEL_H

#include "data/toallspot.h"
#include "models/reporttablemodel.h"

// The cluster's announcements to all users: time, sender and message.
class ToAllTableModel : public ReportTableModel<ToAllSpot>
{
    Q_OBJECT
public:
    explicit ToAllTableModel(QObject *parent = nullptr);

protected:
    QVariant cell(const ToAllSpot &spot, int column) const override;
};

#endif // MODELS_TOALLTABLEMODEL_H

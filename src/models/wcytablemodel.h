#ifndef MODELS_WCYTABLEMODEL_H
#define MODELS_WCYTABLEMODEL_H

#include "data/wcyspot.h"
#include "models/reporttablemodel.h"

// The cluster's WCY solar reports: time, K, expected K, A, R, SFI, SA, GMF and Au.
class WCYTableModel : public ReportTableModel<WCYSpot>
{
    Q_OBJECT
public:
    explicit WCYTableModel(QObject *parent = nullptr);

protected:
    QVariant cell(const WCYSpot &spot, int column) const override;
};

#endif // MODELS_WCYTABLEMODEL_H

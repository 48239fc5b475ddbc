#ifndef UI_ROTTYPEMODEL_H
#define UI_ROTTYPEMODEL_H

#include "ui/devicetypemodel.h"

// The rotator models of one rotator driver, for the rotator profile page's model combo.
class RotTypeModel : public DeviceTypeModel
{
    Q_OBJECT
public:
    explicit RotTypeModel(QObject *parent = nullptr);

    // Loads the models of the driver (a Rotator::DriverID); 0 leaves the model empty.
    void select(int driverId);
};

#endif // UI_ROTTYPEMODEL_H

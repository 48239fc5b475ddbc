#ifndef UI_RIGTYPEMODEL_H
#define UI_RIGTYPEMODEL_H

#include "ui/devicetypemodel.h"

// The rig models of one rig driver, for the rig profile page's model combo.
class RigTypeModel : public DeviceTypeModel
{
    Q_OBJECT
public:
    explicit RigTypeModel(QObject *parent = nullptr);

    // Loads the models of the driver (a Rig::DriverID); 0 leaves the model empty.
    void select(int driverId);
};

#endif // UI_RIGTYPEMODEL_H

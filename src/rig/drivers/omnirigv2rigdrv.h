#ifndef RIG_DRIVERS_OMNIRIGV2RIGDRV_H
#define RIG_DRIVERS_OMNIRIGV2RIGDRV_H

#include "rig/drivers/omnirigrigdrv.h"

// A transceiver owned by version 2 of the OmniRig server, which serves four rigs and writes
// either VFO's frequency directly. Everything else is the version 1 driver.
class OmnirigV2RigDrv : public OmnirigRigDrv
{
    Q_OBJECT
public:
    OmnirigV2RigDrv(const RigProfile &profile, QObject *parent = nullptr);

    // The driver table's functions; they touch no driver and run on the GUI thread.
    static QList<QPair<int, QString>> getModelList();

protected:
    OmniRigCom::HResult getRigObject(int model, OmniRigCom::IRigX **rigObject) override;
    void writeTxFrequency(bool txIsA, qint32 freqHz) override;
};

#endif // RIG_DRIVERS_OMNIRIGV2RIGDRV_H

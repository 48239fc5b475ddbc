/*
 * Drives version 2 of the OmniRig server, which offers four rigs instead of two. It reuses the
 * version 1 driver with version 2's ids, logging and translation context, answers rigs 3 and 4
 * itself, and writes split transmit frequencies straight to VFO A or B.
 */
#include "rig/drivers/omnirigv2rigdrv.h"

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.rig.driver.omnirigv2drv")

OmnirigV2RigDrv::OmnirigV2RigDrv(const RigProfile &profile, QObject *parent)
    : OmnirigRigDrv(profile,
                    ServerVersion{OmnirigV2::CLSID_OmniRigX, OmnirigV2::IID_IOmniRigX, &lcRuntime, &lcParams,
                                  &lcEntered, "OmnirigV2RigDrv"},
                    parent)
{
    connectServer<OmnirigV2RigDrv, OmnirigV2::IOmniRigX, OmnirigV2::IOmniRigXEvents>(this);
}

QList<QPair<int, QString>> OmnirigV2RigDrv::getModelList()
{
    TUVO_TRACE_ENTRY;
    return {{1, tr("Rig 1")}, {2, tr("Rig 2")}, {3, tr("Rig 3")}, {4, tr("Rig 4")}};
}

OmniRigCom::HResult OmnirigV2RigDrv::getRigObject(int model, OmniRigCom::IRigX **rigObject)
{
    // The downcast holds because this driver's constructor creates the server with version 2's
    // interface id.
    auto *serverV2 = static_cast<OmnirigV2::IOmniRigX *>(server);
    switch (model) {
    case 3:
        return serverV2->get_Rig3(rigObject);
    case 4:
        return serverV2->get_Rig4(rigObject);
    default:
        return OmnirigRigDrv::getRigObject(model, rigObject);
    }
}

// No writable check or VFO swap, unlike the base driver: the frequency goes directly to the named
// VFO.
void OmnirigV2RigDrv::writeTxFrequency(bool txIsA, qint32 freqHz)
{
    qCDebug(lcParams) << txIsA << freqHz;

    if (txIsA)
        rig->put_FreqA(freqHz);
    else
        rig->put_FreqB(freqHz);
}

#include "moc_omnirigv2rigdrv.cpp"

/*
 * Fills the model combo with one driver's rig models through DeviceTypeModel::setModels; driver 0
 * empties it.
 */
#include "ui/rigtypemodel.h"

#include "rig/rig.h"

RigTypeModel::RigTypeModel(QObject *parent)
    : DeviceTypeModel(parent)
{
}

void RigTypeModel::select(int driverId)
{
    setModels(driverId != 0 ? Rig::instance()->getModelList(Rig::DriverID(driverId)) : Rig::ModelList());
}

#include "moc_rigtypemodel.cpp"

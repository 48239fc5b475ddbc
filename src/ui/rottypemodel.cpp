/*
 * Fills the model list with the rotator models of one driver, as Rotator::instance() reports them;
 * driver 0 gives an empty list.
 */
#include "ui/rottypemodel.h"

#include "rotator/rotator.h"

RotTypeModel::RotTypeModel(QObject *parent)
    : DeviceTypeModel(parent)
{
}

void RotTypeModel::select(int driverId)
{
    setModels(driverId != 0 ? Rotator::instance()->getModelList(Rotator::DriverID(driverId))
                            : QList<QPair<int, QString>>());
}

#include "moc_rottypemodel.cpp"

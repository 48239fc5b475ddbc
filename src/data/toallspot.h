#ifndef DATA_TOALLSPOT_H
#define DATA_TOALLSPOT_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include "data/dxccentity.h"

// One announcement of the DX cluster to all users. A plain copyable record.
struct ToAllSpot
{
    QDateTime time;             // reception, UTC
    QString spotter;            // the sender's callsign
    DxccEntity dxcc_spotter;    // the sender's entity
    QString message;
};

Q_DECLARE_METATYPE(ToAllSpot)

#endif // DATA_TOALLSPOT_H

#ifndef DATA_DXSPOT_H
#define DATA_DXSPOT_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include "data/bandplan.h"
#include "data/dxccentity.h"
#include "data/dxccstatus.h"

// One DX-cluster spot as it travels between the cluster, the band map, the QSO form and the
// rig. A plain copyable record; a default spot has an invalid time, zero frequencies, no
// references and the unknown status.
struct DxSpot
{
    QDateTime dateTime;          // UTC
    QString callsign;            // as received
    double freq = 0;             // MHz
    double freqTX = 0;           // MHz; 0 when the spot announces no split
    QString band;
    QString modeGroupString;
    BandPlan::BandPlanMode bandPlanMode = BandPlan::BAND_MODE_UNKNOWN;
    QString spotter;
    QString comment;
    quint64 dupeCount = 0;       // not 0 for a dupe of the running contest
    QString wwffRef;
    QString potaRef;
    QString sotaRef;
    QString iotaRef;
    DxccEntity dxcc;
    DxccEntity dxcc_spotter;
    DxccStatus status = DxccStatus::UnknownStatus;
    bool containsWWFF = false;
    bool containsPOTA = false;
    bool containsSOTA = false;
    bool containsIOTA = false;
};

Q_DECLARE_METATYPE(DxSpot)

#endif // DATA_DXSPOT_H

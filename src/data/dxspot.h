#ifndef DATA_DXSPOT_H
#define DATA_DXSPOT_H

#include <QColor>
#include <QDateTime>
#include <QDebug>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/clubinfo.h"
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
    QList<ClubInfo> dxMemberList;  // the DX station's club memberships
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
    // The colour of the status (or of a dupe) as the operator set it, put in on the window's
    // thread before the spot goes to the rig: the colour table is the window's and is rebuilt
    // when the settings are saved. Invalid: no colour for the status.
    QColor statusColor;
    bool containsWWFF = false;
    bool containsPOTA = false;
    bool containsSOTA = false;
    bool containsIOTA = false;

    // The club id of every membership, as a set and in list order.
    QSet<QString> memberList2Set() const
    {
        QSet<QString> ret;
        for (const ClubInfo &member : dxMemberList)
            ret.insert(member.getClubID());
        return ret;
    }
    QStringList memberList2StringList() const
    {
        QStringList ret;
        for (const ClubInfo &member : dxMemberList)
            ret << member.getClubID();
        return ret;
    }

    // The debug-log form of the spot.
    QString toString() const;
};

// Writes toString(), so a spot in a log line reads like the debug text.
QDebug operator<<(QDebug debug, const DxSpot &spot);

Q_DECLARE_METATYPE(DxSpot)

#endif // DATA_DXSPOT_H

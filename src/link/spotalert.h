#ifndef LINK_SPOTALERT_H
#define LINK_SPOTALERT_H

#include <QMetaType>
#include <QStringList>

#include "link/wsjtxentry.h"

// One alert raised by the user's alert rules for one spot. A plain copyable record.
// For a cluster spot, `spot` holds the cluster spot and an empty WSJT-X part (no decode text,
// no grid, distance 0, a null received time, no mode).
struct SpotAlert
{
    // Also the bits of AlertRule::sourceMap.
    enum SourceType
    {
        DXSPOT = 1,
        WSJTXCQSPOT = 2
    };

    int source = DXSPOT;
    QStringList ruleNameList;   // every matching rule, in the evaluator's rule order
    WsjtxEntry spot;
};

Q_DECLARE_METATYPE(SpotAlert)

#endif // LINK_SPOTALERT_H

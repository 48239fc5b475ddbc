#ifndef LINK_WSJTXENTRY_H
#define LINK_WSJTXENTRY_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include "data/dxspot.h"
#include "link/wsjtxmessage.h"

// A station heard calling CQ through a WSJT-X-compatible program: the spot built from one
// decode, with the decode itself, the grid of the CQ message and the distance to it. A plain
// value copied into every signal; the default entry has the default spot, an empty decode
// (invalid time), an empty grid, distance 0, an invalid received time and an empty mode.
struct WsjtxEntry : public DxSpot
{
    WsjtxDecode decode;
    QString grid;
    double distance = 0;        // km from the operator's locator; 0 when not computed
    QDateTime receivedTime;     // UTC
    QString mode;               // the program's mode when the decode arrived, such as "FT8"

    // The debug-log form of the entry.
    QString toString() const;
};

Q_DECLARE_METATYPE(WsjtxEntry)

#endif // LINK_WSJTXENTRY_H

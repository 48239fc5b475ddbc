#ifndef DATA_WCYSPOT_H
#define DATA_WCYSPOT_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One WCY solar report of the DX cluster. A plain copyable record.
struct WCYSpot
{
    QDateTime time;     // reception, UTC
    quint16 K = 0;
    quint16 expK = 0;
    quint16 A = 0;
    quint16 R = 0;
    quint16 SFI = 0;
    QString SA;
    QString GMF;
    QString Au;
};

Q_DECLARE_METATYPE(WCYSpot)

#endif // DATA_WCYSPOT_H

#ifndef DATA_WWVSPOT_H
#define DATA_WWVSPOT_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One WWV solar report of the DX cluster. A plain copyable record.
struct WWVSpot
{
    QDateTime time;     // reception, UTC
    quint16 SFI = 0;
    quint16 A = 0;
    quint16 K = 0;
    QString info1;      // the text before "->"
    QString info2;      // the text after "->"
};

Q_DECLARE_METATYPE(WWVSpot)

#endif // DATA_WWVSPOT_H

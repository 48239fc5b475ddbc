#ifndef DATA_SOTAENTITY_H
#define DATA_SOTAENTITY_H

#include <QDate>
#include <QString>

// One summit of the SOTA list. Empty (summitCode "") when the lookup found nothing.
struct SOTAEntity
{
    QString summitCode;
    QString associationName;
    QString regionName;
    QString summitName;
    qint32 altm = 0;    // altitude in metres
    qint32 altft = 0;   // altitude in feet
    double gridref1 = 0.0;
    double gridref2 = 0.0;
    double longitude = 0.0;
    double latitude = 0.0;
    qint16 points = 0;
    qint16 bonusPoints = 0;
    QDate validFrom;    // invalid when the stored text is no ISO date
    QDate validTo;
};

#endif // DATA_SOTAENTITY_H

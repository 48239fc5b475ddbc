#ifndef DATA_POTAENTITY_H
#define DATA_POTAENTITY_H

#include <QString>

// One park of the POTA directory. Empty (reference "") when the lookup found nothing.
struct POTAEntity
{
    QString reference;
    QString name;
    bool active = false;
    qint16 entityID = 0;   // DXCC entity number
    QString locationDesc;
    double latitude = 0.0;
    double longitude = 0.0;
    QString grid;
};

#endif // DATA_POTAENTITY_H

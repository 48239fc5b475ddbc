#ifndef DATA_WWFFENTITY_H
#define DATA_WWFFENTITY_H

#include <QDate>
#include <QString>

// One reference of the WWFF directory. Empty (reference "") when the lookup found nothing.
struct WWFFEntity
{
    QString reference;
    QString status;
    QString name;
    QString program;
    QString dxcc;
    QString state;
    QString county;
    QString continent;
    QString iota;
    QString iaruLocator;
    double latitude = 0.0;
    double longitude = 0.0;
    QString iucncat;
    QDate validFrom;
    QDate validTo;
};

#endif // DATA_WWFFENTITY_H

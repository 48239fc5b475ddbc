#ifndef DATA_DXCCENTITY_H
#define DATA_DXCCENTITY_H

#include <QMetaType>
#include <QString>

// The DXCC entity of a callsign or an entity id, as the lookups of Data return it. The
// all-zero value (dxcc 0) means that nothing was found.
struct DxccEntity
{
    QString country;   // entity name
    QString prefix;    // the entity's main prefix (not the prefix that matched)
    int dxcc = 0;      // DXCC entity number; 0 = not found
    QString cont;      // continent code
    int cqz = 0;
    int ituz = 0;
    double lat = 0.0;  // degrees, north positive
    double lon = 0.0;  // degrees, east positive
    float tz = 0.0f;   // hours behind UTC, as the country file counts them (Japan -9, the USA 5)
    QString flag;      // flag image base name (":/flags/16/<flag>.png"), empty when none

    bool operator==(const DxccEntity &other) const = default;
};

Q_DECLARE_METATYPE(DxccEntity)

#endif // DATA_DXCCENTITY_H

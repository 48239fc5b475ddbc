#ifndef DATA_DXCCSTATUS_H
#define DATA_DXCCSTATUS_H

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

// What a contact with an entity on a band and in a mode group would mean for the log. Values
// are single bits (NewBandMode is NewBand | NewMode), so that filters keep a set of them as a
// mask of the underlying values.
enum class DxccStatus : int
{
    NewEntity = 1,     // no contact with the entity at all
    NewBand = 2,       // entity and mode group worked, not on this band
    NewMode = 4,       // entity worked on this band, not in this mode group
    NewBandMode = 6,   // entity worked, neither on this band nor in this mode group
    NewSlot = 8,       // band and mode group worked, not in this combination
    Worked = 16,       // slot worked, not confirmed
    Confirmed = 32,    // slot confirmed
    UnknownStatus = 64 // no status: a failure, or an input the rules do not cover
};

// Key of the status cache: the statuses differ by the station's own entity as well.
struct DxccStatusCacheKey
{
    int dxcc = 0;
    int myDxcc = 0;
    QString band;
    QString mode;   // as asked, so "FTx" and "DIGITAL" are cached apart

    bool operator==(const DxccStatusCacheKey &other) const = default;
};

inline size_t qHash(const DxccStatusCacheKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.dxcc, key.myDxcc, key.band, key.mode);
}

Q_DECLARE_METATYPE(DxccStatus)

#endif // DATA_DXCCSTATUS_H

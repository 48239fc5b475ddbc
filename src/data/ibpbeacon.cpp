/*
 * Works out which International Beacon Project station is on the air on a given band at a given
 * instant, using the fixed band and station tables. slotInCycle turns milliseconds since the epoch
 * into a ten-second slot within the 18-slot cycle. wrap brings any index, negative ones too, into
 * 0..17. The two public lookups shift that slot by the band index. The tables are function-local
 * statics, built once on first call.
 */
#include "data/ibpbeacon.h"

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.ibpbeacon")

namespace {

constexpr qint64 slotMs = 10000;
constexpr int stationCount = 18;

int wrap(qint64 index)
{
    // C++ % keeps the sign of the dividend, so -1 % 18 is -1; adding 18 turns it into 17, the last
    // station.
    const int i = static_cast<int>(index % stationCount);
    return i < 0 ? i + stationCount : i;
}

// Slot of the cycle, 0..17; instants before the epoch count backwards the same way.
int slotInCycle(qint64 msecsSinceEpoch)
{
    // Division truncates toward zero, so -1 ms gives slot 0 with remainder -1; the decrement makes
    // it slot -1, which wrap maps to 17, the last slot of the cycle before.
    qint64 slot = msecsSinceEpoch / slotMs;
    if (msecsSinceEpoch % slotMs < 0)
        --slot;
    return wrap(slot);
}

} // namespace

const QList<IBPBeacon::Band> &IBPBeacon::bands()
{
    static const QList<Band> table = {
        {QStringLiteral("20m"), 14.1},
        {QStringLiteral("17m"), 18.11},
        {QStringLiteral("15m"), 21.15},
        {QStringLiteral("12m"), 24.93},
        {QStringLiteral("10m"), 28.2},
    };
    return table;
}

const QList<IBPBeacon::Station> &IBPBeacon::beacons()
{
    static const QList<Station> table = {
        {QStringLiteral("4U1UN"), 40.7501, -73.9682, true},
        {QStringLiteral("VE8AT"), 79.9949, -85.8451, true},
        {QStringLiteral("W6WX"), 37.1599, -121.9083, true},
        {QStringLiteral("KH6RS"), 20.7652, -156.3502, true},
        {QStringLiteral("ZL6B"), -41.0435, 175.5952, true},
        {QStringLiteral("VK6RBP"), -32.1093, 116.0712, true},
        {QStringLiteral("JA2IGY"), 34.4613, 136.7818, true},
        {QStringLiteral("RR9O"), 55.0484, 82.9227, true},
        {QStringLiteral("VR2B"), 22.2705, 114.1507, true},
        {QStringLiteral("4S7B"), 6.8915, 79.8559, false},
        {QStringLiteral("ZS6DN"), -26.6531, 27.9474, true},
        {QStringLiteral("5Z4B"), -1.2687, 36.8094, true},
        {QStringLiteral("4X6TU"), 32.0622, 34.8069, true},
        {QStringLiteral("OH2B"), 60.292, 24.3942, false},
        {QStringLiteral("CS3B"), 32.8217, -17.2325, true},
        {QStringLiteral("LU4AA"), -34.6439, -58.4138, true},
        {QStringLiteral("OA4B"), -12.094, -77.0165, true},
        {QStringLiteral("YV5B"), 9.0964, -67.8239, false},
    };
    return table;
}

int IBPBeacon::transmittingStation(int bandIndex, qint64 msecsSinceEpoch)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << bandIndex << msecsSinceEpoch;

    // Example: at 25000 ms the slot is 2; on band 1 (17m) this is wrap(18 + 2 - 1) = wrap(19) = 1,
    // VE8AT.
    return wrap(stationCount + slotInCycle(msecsSinceEpoch) - bandIndex);
}

int IBPBeacon::nextStation(int bandIndex, qint64 msecsSinceEpoch)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << bandIndex << msecsSinceEpoch;

    // One slot later than transmittingStation: the same example gives wrap(20) = 2, W6WX.
    return wrap(stationCount + 1 + slotInCycle(msecsSinceEpoch) - bandIndex);
}

#include "data/emergencyfrequency.h"

#include <cmath>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.emergencyfrequency")

namespace {
// Frequencies one tolerance away come out a few 1e-15 MHz beyond it in binary arithmetic;
// this keeps the edge inside, as it is meant to be, without widening the window noticeably.
constexpr double edgeSlackMHz = 1e-9;
} // namespace

const QList<EmergencyFreqEntry> &EmergencyFrequency::list()
{
    static const QList<EmergencyFreqEntry> table = {
        {3.760, QStringLiteral("LSB")},
        {7.110, QStringLiteral("LSB")},
        {14.300, QStringLiteral("USB")},
        {18.160, QStringLiteral("USB")},
        {21.360, QStringLiteral("USB")},
        {145.550, QStringLiteral("FM")},
        {433.550, QStringLiteral("FM")},
    };
    return table;
}

const EmergencyFreqEntry *EmergencyFrequency::findEmergency(double freqMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freqMHz;

    for (const EmergencyFreqEntry &entry : list()) {
        if (std::fabs(freqMHz - entry.freq) <= TOLERANCE_MHZ + edgeSlackMHz)
            return &entry;
    }
    return nullptr;
}

const EmergencyFreqEntry *EmergencyFrequency::inBand(double lowMHz, double highMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lowMHz << highMHz;

    for (const EmergencyFreqEntry &entry : list()) {
        if (lowMHz <= entry.freq && entry.freq <= highMHz)
            return &entry;
    }
    return nullptr;
}

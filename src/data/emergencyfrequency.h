#ifndef DATA_EMERGENCYFREQUENCY_H
#define DATA_EMERGENCYFREQUENCY_H

#include <QList>
#include <QString>

struct EmergencyFreqEntry
{
    double freq;  // centre frequency, MHz
    QString mode;
};

// The emergency and centre-of-activity frequencies, a constant table built on first use.
// Returned rows point into that table and live as long as the process; safe on any thread.
class EmergencyFrequency
{
public:
    static constexpr double TOLERANCE_MHZ = 0.001;

    static const QList<EmergencyFreqEntry> &list();
    // The row within TOLERANCE_MHZ of freqMHz (the edge included), or nullptr.
    static const EmergencyFreqEntry *findEmergency(double freqMHz);
    // The first row in [lowMHz, highMHz], or nullptr.
    static const EmergencyFreqEntry *inBand(double lowMHz, double highMHz);
};

#endif // DATA_EMERGENCYFREQUENCY_H

#ifndef ROTATOR_DRIVERS_ROTCAPS_H
#define ROTATOR_DRIVERS_ROTCAPS_H

// What a rotator model needs in its connection settings: whether it is reached only over the
// network (serial settings do not apply), and the serial data and stop bits it uses.
class RotCaps
{
public:
    RotCaps(bool isNetworkOnly = false, int serialDataBits = 8, int serialStopBits = 1)
        : isNetworkOnly(isNetworkOnly)
        , serialDataBits(serialDataBits)
        , serialStopBits(serialStopBits)
    {
    }

    bool operator==(const RotCaps &other) const = default;

    bool isNetworkOnly;
    int serialDataBits;
    int serialStopBits;
};

#endif // ROTATOR_DRIVERS_ROTCAPS_H

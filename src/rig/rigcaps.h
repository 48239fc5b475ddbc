#ifndef RIG_RIGCAPS_H
#define RIG_RIGCAPS_H

// What a rig driver and rig model can report or set. The settings dialog shows or hides the
// rig profile's fields by it. A default record supports nothing and has 8 data bits and one
// stop bit.
class RigCaps
{
public:
    // The serial defaults come after the three connection flags, and the CI-V and split
    // flags last, unlike the member order.
    explicit RigCaps(bool canGetFreq = false, bool canGetMode = false, bool canGetVFO = false,
                     bool canGetPWR = false, bool canGetRIT = false, bool canGetXIT = false,
                     bool canGetPTT = false, bool canGetKeySpeed = false, bool canSendMorse = false,
                     bool isNetworkOnly = false, bool needPolling = false,
                     bool canProcessDXSpot = false, int serialDataBits = 8, int serialStopBits = 1,
                     bool needCIVAddr = false, bool canGetSplit = false)
        : canGetFreq(canGetFreq)
        , canGetMode(canGetMode)
        , canGetVFO(canGetVFO)
        , canGetPWR(canGetPWR)
        , canGetRIT(canGetRIT)
        , canGetXIT(canGetXIT)
        , canGetPTT(canGetPTT)
        , canGetKeySpeed(canGetKeySpeed)
        , canSendMorse(canSendMorse)
        , serialDataBits(serialDataBits)
        , serialStopBits(serialStopBits)
        , isNetworkOnly(isNetworkOnly)
        , needPolling(needPolling)
        , canProcessDXSpot(canProcessDXSpot)
        , needCIVAddr(needCIVAddr)
        , canGetSplit(canGetSplit)
    {
    }

    bool canGetFreq;
    bool canGetMode;
    bool canGetVFO;
    bool canGetPWR;
    bool canGetRIT;
    bool canGetXIT;
    bool canGetPTT;
    bool canGetKeySpeed;     // and so can be kept in step with the program's CW speed
    bool canSendMorse;       // Morse text sent over CAT
    int serialDataBits;      // the model's default
    int serialStopBits;      // the model's default
    bool isNetworkOnly;      // reached only over a network or service link: no serial settings
    bool needPolling;        // the driver polls, so the poll interval applies
    bool canProcessDXSpot;   // the rig takes DX-cluster spots
    bool needCIVAddr;        // a CI-V address applies
    bool canGetSplit;
};

#endif // RIG_RIGCAPS_H

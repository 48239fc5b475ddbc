#ifndef CWKEY_DRIVERS_CWKEY_H
#define CWKEY_DRIVERS_CWKEY_H

#include <QObject>

// Base of the CW key drivers: the driver and keyer-mode numbers that CW key profiles store.
class CWKey : public QObject
{
    Q_OBJECT
public:
    // Which driver keys a profile (stored in the profile's model column).
    enum CWKeyTypeID : int
    {
        DUMMY_KEYER = 0,
        WINKEY_KEYER = 1,
        MORSEOVERCAT_KEYER = 2,
        CWDAEMON_KEYER = 3,
        FLDIGI_KEYER = 4
    };

    // Keyer mode (stored in the profile's key_mode column). 4 stands for a stored value this
    // program does not know; drivers treat it like any mode they do not name.
    enum CWKeyModeID : int
    {
        SINGLE_PADDLE = 0,
        IAMBIC_A = 1,
        IAMBIC_B = 2,
        ULTIMATE = 3
    };

    // Stored numbers to enumerators: 0 to 4 pass unchanged, anything else gives 4 with a
    // warning.
    static CWKeyTypeID intToTypeID(int value);
    static CWKeyModeID intToModeID(int value);
};

#endif // CWKEY_DRIVERS_CWKEY_H

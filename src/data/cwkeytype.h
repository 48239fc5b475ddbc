#ifndef DATA_CWKEYTYPE_H
#define DATA_CWKEYTYPE_H

// The kinds of CW key a CW key profile stores. The keyer's drivers name them CWKey::CWKeyTypeID
// and CWKey::CWKeyModeID.
struct CWKeyType
{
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

    // The profile's number as it is stored. A number no driver has is kept (with a warning),
    // so that the keyer refuses the profile instead of opening some other kind of key.
    static CWKeyTypeID intToTypeID(int value);
    // 0 to 4 pass unchanged; anything else gives 4 with a warning.
    static CWKeyModeID intToModeID(int value);
};

#endif // DATA_CWKEYTYPE_H

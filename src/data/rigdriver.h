#ifndef DATA_RIGDRIVER_H
#define DATA_RIGDRIVER_H

// The rig driver a rig profile selects (stored in its driver column; 0 is none). The rig worker
// names it Rig::DriverID.
struct RigDriver
{
    enum DriverID : int
    {
        HAMLIB_DRIVER = 1,
        OMNIRIG_DRIVER = 2,
        OMNIRIGV2_DRIVER = 3,
        TCI_DRIVER = 4,
        FLRIG_DRIVER = 5
    };
};

#endif // DATA_RIGDRIVER_H

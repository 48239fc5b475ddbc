#ifndef DATA_ROTATORDRIVER_H
#define DATA_ROTATORDRIVER_H

// The rotator driver a rotator profile selects (stored in its driver column; 0 is none). The
// rotator worker names it Rotator::DriverID.
struct RotatorDriver
{
    enum DriverID : int
    {
        HAMLIB_DRIVER = 1,
        PSTROTATOR_DRIVER = 2
    };
};

#endif // DATA_ROTATORDRIVER_H

#ifndef RIG_RIG_H
#define RIG_RIG_H

#include <QMetaType>
#include <QObject>
#include <QString>

// VFO1 is the rig's current (receive) VFO; VFO2 the transmit VFO of split operation.
enum VFOID
{
    VFO1 = 0,
    VFO2 = 1
};

// Talks to the selected rig on its own thread. Public slots may be called from any thread.
class Rig : public QObject
{
    Q_OBJECT
public:
    // The rig driver a rig profile selects (stored in its driver column; 0 is none).
    enum DriverID
    {
        HAMLIB_DRIVER = 1,
        OMNIRIG_DRIVER = 2,
        OMNIRIGV2_DRIVER = 3,
        TCI_DRIVER = 4,
        FLRIG_DRIVER = 5
    };

    // What the rig heartbeat reports; sent by value only when it changes.
    struct Status
    {
        QString profile;
        double freq = 0;        // MHz
        QString mode;
        QString submode;
        QString rawmode;
        quint8 ptt = 255;       // 0 receive, 1 transmit, 255 not reported yet
        double power = 0;       // W
        quint16 keySpeed = 0;   // WPM
        QString vfo = QStringLiteral("Curr");
        double rit = 0;         // MHz
        double xit = 0;         // MHz
        int bandwidth = 0;      // Hz
        bool connected = false;
        bool split = false;
        double txFreq = 0;      // MHz
    };

    static Rig *instance();

    // Runs the rig's shutdown on its thread; waits at most 5000 ms for it.
    void shutdown();

public slots:
    void start();

private:
    explicit Rig(QObject *parent = nullptr);
    void shutdownImpl();
};

Q_DECLARE_METATYPE(VFOID)
Q_DECLARE_METATYPE(Rig::Status)

#endif // RIG_RIG_H

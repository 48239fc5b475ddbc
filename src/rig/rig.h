#ifndef RIG_RIG_H
#define RIG_RIG_H

#include <atomic>

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>

#include "data/rigdriver.h"
#include "rig/rigcaps.h"

class GenericRigDrv;
class QTimer;
class RigProfile;
class RigctldManager;
struct DxSpot;

// VFO1 is the rig's current (receive) VFO; VFO2 the transmit VFO of split operation.
enum VFOID
{
    VFO1 = 0,
    VFO2 = 1
};

// Hamlib's network rigctl model, which talks to a rigctld.
inline constexpr int HAMLIB_NETRIGCTL_MODEL = 2;
// Hamlib's dummy rig: preselected in the model lists when the Hamlib driver is chosen.
inline constexpr int HAMLIB_DUMMY_MODEL = 1;

// The one rig-control object of the process. It lives on a thread of its own and owns at most
// one driver, made from the selected rig profile when the rig is opened.
//
// Public slots may be called from any thread: each queues its "Impl" twin on the worker
// thread, which calls the driver under the driver lock; a command without an open driver is
// dropped. Frequencies are set in Hz and reported in MHz. The worker's signals come from the
// worker thread; Rig::Status goes out by value after every reported change and once a second
// while the rig is ready.
class Rig : public QObject, public RigDriver
{
    Q_OBJECT
    Q_MOC_INCLUDE("data/dxspot.h")
public:
    // DriverID, the driver a rig profile selects, comes from RigDriver (which the profiles use).

    // The rig state as last reported. The default record is "no rig".
    struct Status
    {
        QString profile;        // empty until the driver is ready; no status is sent while empty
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

    using ModelList = QList<QPair<int, QString>>;
    using PTTTypeList = QList<QPair<QString, QString>>;

    // One row of the driver table: what the settings dialog may ask of a driver without
    // opening a rig. The default row (id 0, no name, no functions) stands for "no driver".
    struct DriverEntry
    {
        int driverId = 0;
        QString name;
        ModelList (*modelListFunction)() = nullptr;
        RigCaps (*capsFunction)(int model) = nullptr;
        PTTTypeList (*pttTypeListFunction)() = nullptr;
    };

    explicit Rig(QObject *parent = nullptr);
    ~Rig() override;

    static Rig *instance();

    // Any thread, never waiting on the worker or the driver: a stale answer is acceptable to
    // the callers. The last two are what the driver said when the rig became ready or last
    // changed its mode list; false and empty while no rig is ready.
    bool isRigConnected() const;
    bool isMorseOverCatSupported() const;
    QList<QString> getAvailableRawModes() const;

    // The driver table's answers; lock-free, for the settings dialog on the GUI thread.
    QList<QPair<int, QString>> getDriverList() const;
    ModelList getModelList(const DriverID &driver) const;
    PTTTypeList getPTTTypeList(const DriverID &driver) const;
    RigCaps getRigCaps(const DriverID &driver, int model) const;
    // The usual passband of a mode in Hz; only the mode (case-sensitive) counts.
    static int getNormalBandwidth(const QString &mode, const QString &submode);
    // The spot with the colour of its status (or of a dupe) from the window's colour table in
    // statusColor; invalid when the status has none. Window's thread: the settings rebuild the
    // table there, and the rig thread must never read it.
    static DxSpot withStatusColor(DxSpot spot);

    // The wait between two attempts to open a lost link again; applies from the next attempt.
    static constexpr int defaultReconnectIntervalMs = 5000;
    static void setReconnectInterval(int intervalMs);

signals:
    void frequencyChanged(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq);
    void splitChanged(VFOID vfoid, bool on);
    void modeChanged(VFOID vfoid, QString rawMode, QString mode, QString subMode, int width);
    void powerChanged(VFOID vfoid, double watts);
    void keySpeedChanged(VFOID vfoid, unsigned int wpm);
    void vfoChanged(VFOID vfoid, QString vfoName);
    void ritChanged(VFOID vfoid, double offsetMHz);
    void xitChanged(VFOID vfoid, double offsetMHz);
    void pttChanged(VFOID vfoid, bool on);
    void rigCWKeyOpenRequest(QString cwKeyProfileName);
    void rigCWKeyCloseRequest(QString cwKeyProfileName);
    void rigDisconnected();
    void rigConnected();
    void rigErrorPresent(QString error, QString errorDetail);
    // The link to a daemon or a rig on the network was lost (rigDisconnected came before):
    // the worker opens it again on its own every reconnectIntervalMs until it answers or the
    // rig is closed. The texts say what failed last.
    void rigReconnecting(QString error, QString errorDetail);
    void rigStatusChanged(Rig::Status status);
    void rigStatusHeartBeat(Rig::Status status);

public slots:
    void start();
    void open();
    void close();
    // Runs the close on the worker thread; from another thread it waits at most 5000 ms.
    void shutdown();
    void stopTimer();
    void setFrequency(double freqHz);
    void setFrequency(VFOID vfo, double freqHz);
    void setSplit(bool on);
    void setRawMode(const QString &rawMode);
    void setMode(const QString &mode, const QString &submode, bool digiVariant = false);
    void setPTT(bool on);
    void setKeySpeed(qint16 wpm);
    void syncKeySpeed(qint16 wpm);
    void sendMorse(const QString &text);
    void stopMorse();
    void sendState();
    // On the window's thread, where the spot takes its status colour with it (withStatusColor).
    void sendDXSpot(DxSpot spot);

    // The worker-thread halves of the slots above.
    void openImpl();
    void closeImpl();
    void shutdownImpl();
    void stopTimerImplt();
    void setVFOFrequencyImpl(VFOID vfo, double freqHz);
    void setSplitImpl(bool on);
    void setRawModeImpl(const QString &rawMode);
    void setModeImpl(const QString &mode, const QString &submode, bool digiVariant);
    void setPTTImpl(bool on);
    void setKeySpeedImpl(qint16 wpm);
    void syncKeySpeedImpl(qint16 wpm);
    void sendMorseImpl(const QString &text);
    void stopMorseImpl();
    void sendStateImpl();
    void sendDXSpotImpl(const DxSpot &spot);

    void sendHeartBeat();

private slots:
    // The driver lost its link: closed, and opened again later where the link can come back.
    void linkLostImpl(const QString &error, const QString &errorDetail);
    void reconnectImpl();

private:
    // Both expect driverLock to be held.
    void __openRig();
    void __closeRig();
    // A new driver for the profile, parented to the worker; null for an unknown driver id.
    GenericRigDrv *getDriver(const RigProfile &profile);
    void emitRigStatusChanged();
    // rigErrorPresent, or only a line in the log while the worker opens a lost link again.
    void reportOpenError(const QString &error, const QString &errorDetail);
    // Worker thread: what the window may read without the driver lock.
    void publishDriverFacts(GenericRigDrv *driver);
    void connectDriver(const RigProfile &profile);
    // Runs fn with the open driver under the driver lock; without a driver nothing happens.
    template<typename Fn>
    void withDriver(Fn fn);

    QMap<int, DriverEntry> driverTable;
    GenericRigDrv *activeDriver = nullptr;
    QMutex driverLock;
    Status currentStatus;
    std::atomic<bool> connectedFlag{false};
    // Published when the rig becomes ready or the driver reports a new mode list, and
    // cleared when it closes. publishedLock is held
    // only to copy the list, never across a driver call, so the window's thread never waits
    // on a rig that does not answer.
    mutable QMutex publishedLock;
    QList<QString> publishedRawModes;
    std::atomic<bool> morseOverCatFlag{false};
    QTimer *heartBeatTimer = nullptr;
    quint16 heartBeatInterval = 1000;
    // Made on the first shared open; kept after a failed start for the next attempt and
    // deleted when the rig closes.
    RigctldManager *rigctldManager = nullptr;
    // Runs while a lost link waits to be opened again; made in the constructor, on the worker.
    QTimer *reconnectTimer = nullptr;
    // Set while the worker itself opens a lost link: failures are logged, not reported.
    bool reopening = false;
};

Q_DECLARE_METATYPE(VFOID)
Q_DECLARE_METATYPE(Rig::Status)

#endif // RIG_RIG_H

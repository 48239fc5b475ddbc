#ifndef CWKEY_CWKEYER_H
#define CWKEY_CWKEYER_H

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

#include "data/cwkeyprofile.h"

class CWKey;
class QTimer;

// Keys CW through the driver built from the selected CW key profile, on a thread of its own.
// The public slots may be called from any thread: they queue their "Impl" twin on the keyer
// thread and return at once. The four capability queries answer at once on the caller's
// thread. Every driver call runs on the keyer thread under cwKeyLock; a driver error closes
// the key after the call that reported it has returned.
class CWKeyer : public QObject
{
    Q_OBJECT
public:
    static CWKeyer *instance();
    ~CWKeyer() override;

signals:
    // A keyer or driver failure: short title, then the reason. The key is closed afterwards.
    void cwKeyerError(QString error, QString errorDetail);
    void cwKeyConnected(QString profileName);
    // Also emitted by a close when no key was open.
    void cwKeyDisconnected();
    void cwKeyWPMChanged(int wpm);
    void cwKeyEchoText(QString text);
    // Push button 1 to 4 on the keying device.
    void cwKeyHWButton(int button);
    // The halt button of a keying device; no driver reports one yet.
    void cwKeyHWHaltPressed();

public slots:
    void start();
    void update();
    // Closes any open key, then opens the selected profile's key.
    void open();
    void close();
    // Closes the key and stops the timer on the keyer thread; waits at most 5000 ms.
    void shutdown();
    // What the open key can do; false while none is open. They never wait for the keyer.
    bool canStopSending();
    bool canEchoChar();
    bool rigMustConnected();
    bool canSetSpeed();
    void setSpeed(const short wpm);
    // May carry speed macros.
    void sendText(const QString &text);
    void immediatelyStop();

private slots:
    // Keyer thread only.
    void openImpl();
    void closeImpl();
    void shutdownImpl();
    void setSpeedImpl(const qint16 wpm);
    void sendTextImpl(const QString &text);
    void immediatelyStopImpl();
    void stopTimerImplt();
    void keyErrorHandler(const QString &error, const QString &errorDetail);
    void cwKeyWPMChangedHandler(int wpm);
    void cwKeyEchoTextHandler(const QString &text);
    void cwKeyHWButton1PressedHandler();
    void cwKeyHWButton2PressedHandler();
    void cwKeyHWButton3PressedHandler();
    void cwKeyHWButton4PressedHandler();

private:
    explicit CWKeyer(QObject *parent = nullptr);

    // The caller holds cwKeyLock.
    void __openCWKey();
    void __closeCWKey();
    CWKey *createDriver(const CWKeyProfile &profile);
    void publishCaps(bool canStop, bool canEcho, bool needsRig, bool canSetKeySpeed);

    CWKey *cwKey = nullptr;          // child of the keyer; null while no key is open
    CWKeyProfile connectedProfile;   // the open key's profile; the empty profile while none
    QMutex cwKeyLock;
    QTimer *timer = nullptr;         // made by start(): lives on the keyer thread

    // Copies of the open key's capabilities, so that the GUI thread never waits for a
    // driver call that holds cwKeyLock.
    std::atomic<bool> capStopSending{false};
    std::atomic<bool> capEchoChar{false};
    std::atomic<bool> capRigMustConnected{false};
    std::atomic<bool> capSetSpeed{false};
};

#endif // CWKEY_CWKEYER_H

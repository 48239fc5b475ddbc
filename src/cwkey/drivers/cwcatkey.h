#ifndef CWKEY_DRIVERS_CWCATKEY_H
#define CWKEY_DRIVERS_CWCATKEY_H

#include <QMutex>
#include <QString>

#include "cwkey/drivers/cwkey.h"
#include "rig/rig.h"

// Keys CW with the transceiver's own CAT Morse command: text, speed and stop requests are
// queued to the rig worker, which hands them to the open rig driver. The key owns no device
// and never learns whether the rig carried a request out; it checks before every request that
// it is open, that a rig is connected and (except for the speed) that the rig can send Morse,
// and reports a failed check through keyError. The key speed follows what the rig reports.
//
// Lives on the keyer thread; the rig's state is read there without waiting on the rig worker.
class CWCatKey : public CWKey
{
    Q_OBJECT
public:
    CWCatKey(CWKeyModeID mode, int defaultSpeed, QObject *parent = nullptr);
    ~CWCatKey() override;

    // False, with the reason in lastError(), while no rig is connected or the rig cannot send
    // Morse; otherwise starts the rig at the profile's speed.
    bool open() override;
    bool close() override;
    // The text goes to the rig as it is: speed macros included.
    bool sendText(const QString &text) override;
    // Only asks the rig; the new speed comes back when the rig reports it.
    bool setWPM(const short wpm) override;
    QString lastError() override;
    bool immediatelyStop() override;

public slots:
    // The rig's key speed, from the rig thread; any VFO.
    void rigKeySpeedChanged(VFOID vfo, unsigned int wpm);

private:
    // The key is open, a rig is connected and, when needsMorse, the rig can send Morse:
    // checked in this order. On the first that fails logs debugMessage, emits keyError
    // (title, reason) and returns false.
    bool requestAllowed(bool needsMorse, const QString &title, const char *debugMessage);
    // The caller holds m_commandLock.
    void __close();

    QMutex m_commandLock;
    bool m_isOpen = false;
    QString m_lastErrorText;
};

#endif // CWKEY_DRIVERS_CWCATKEY_H

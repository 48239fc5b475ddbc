#ifndef CWKEY_DRIVERS_CWDAEMONKEY_H
#define CWKEY_DRIVERS_CWDAEMONKEY_H

#include <QChar>

#include "cwkey/drivers/cwkey.h"
#include "cwkey/drivers/cwkeyudpinterface.h"

// Keys CW through a cwdaemon on the network: every command is one UDP datagram, text to key
// or ESC, a command letter and its value. Nothing comes back, so the driver knows nothing of
// the daemon's state and cannot echo.
class CWDaemonKey : public CWKey, public CWKeyUDPInterface
{
    Q_OBJECT
public:
    CWDaemonKey(const QString &hostname, const quint16 port, const CWKeyModeID mode, const int defaultSpeed,
                const int sidetoneFrequency, QObject *parent = nullptr);

    // Ready when the host name resolved; sends the sidetone when the profile has one.
    bool open() override;
    bool close() override;
    bool sendText(const QString &text) override;
    // Speeds outside getMinWPM()..getMaxWPM() are limited before they are sent and announced.
    bool setWPM(const short wpm) override;
    QString lastError() override;
    bool immediatelyStop() override;
    // The daemon refuses anything faster.
    short getMaxWPM() override;

private:
    bool notConnected(const QString &error);

    QString lastErrorText;
    bool isOpen = false;
    const QChar escapeChar = QChar(27);
    int sidetoneFrequency;   // Hz
};

#endif // CWKEY_DRIVERS_CWDAEMONKEY_H

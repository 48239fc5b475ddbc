#ifndef CWKEY_DRIVERS_CWFLDIGIKEY_H
#define CWKEY_DRIVERS_CWFLDIGIKEY_H

#include <QList>
#include <QPair>
#include <QString>

#include "cwkey/drivers/cwkey.h"

class QByteArray;

// Keys CW through a running fldigi over its XML-RPC interface: text goes into fldigi's
// transmit buffer and fldigi is switched to transmit; fldigi makes the CW. When fldigi offers
// them, the key can abort and polls once a second for the characters sent (echo). Speed
// commands and the key mode have no effect here.
//
// Lives on the keyer thread. Each call blocks that thread on a socket of its own for at most
// the call time limit and delivers no events meanwhile, so a call never runs inside another
// one or inside the keyer's locked sections.
class CWFldigiKey : public CWKey
{
    Q_OBJECT
public:
    CWFldigiKey(const QString &hostName, const quint16 port, const CWKeyModeID mode, const qint32 defaultSpeed,
                QObject *parent = nullptr);
    ~CWFldigiKey() override;

    // Checks fldigi's method list; learns whether it can stop and echo; starts the echo poll.
    bool open() override;
    // Tells fldigi nothing; always true.
    bool close() override;
    // Speed macros are removed; a newline becomes fldigi's return-to-receive mark and makes
    // the next text start a new transmission.
    bool sendText(const QString &text) override;
    // fldigi keeps its own speed: does nothing, always true.
    bool setWPM(const short wpm) override;
    QString lastError() override;
    bool immediatelyStop() override;

    // One echo poll; while it succeeds it arms the next one.
    void getEcho();

    // One call: true when fldigi answered with a status 2xx and no fault. response holds the
    // raw reply body; params are (type, value) pairs, null or empty for none.
    bool sendXMLRPCCall(const QString &methodName, QByteArray &response,
                        const QList<QPair<QString, QString>> *params = nullptr);

    // Time limit of one call (10000 ms) and pause between echo polls (1000 ms), for every
    // key of the process; tests shorten them.
    static void setTimings(int callTimeoutMs, int echoPollMs);

private:
    bool notConnected(const QString &error);
    bool callFailed(const QString &error);

    QString lastErrorText;
    bool isOpen = false;
    QString hostName;
    quint16 port;
    const QString rxMarker = QStringLiteral("^r");
    bool txStarted = false;
};

#endif // CWKEY_DRIVERS_CWFLDIGIKEY_H

#ifndef TESTS_CWKEY_FLDIGISTUB_H
#define TESTS_CWKEY_FLDIGISTUB_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/peerprocess.h"

// fldigi's XML-RPC interface on 127.0.0.1 (fldigistub.py): records every call and can leave
// methods out of its list, fail a method with HTTP 500 or a fault, or stall it. Nothing here
// runs the event loop.
class FldigiStub
{
public:
    // Starts the stub on the port (0: a free one) and gives it the commands; false with the
    // reason in errorString().
    bool start(const QStringList &commands = {}, quint16 port = 0);
    QString errorString() const { return m_error.isEmpty() ? m_peer.errorString() : m_error; }
    quint16 port() const { return m_peer.port(); }

    // One command of the stub ("omit main.abort", "fault main.tx", "stall text.add_tx 2000",
    // "echo Q1E=" ...); returns once the stub has taken it.
    bool command(const QString &line);
    // Every call so far, oldest first: the method name, then ":" and each parameter's value.
    QStringList calls();
    void clearCalls();

private:
    void pull(int waitMs);

    PeerProcess m_peer;
    QByteArray m_pending;
    QStringList m_calls;
    int m_acks = 0;
    QString m_error;
};

#endif // TESTS_CWKEY_FLDIGISTUB_H

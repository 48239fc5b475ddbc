#ifndef CORE_TCPKEEPALIVE_H
#define CORE_TCPKEEPALIVE_H

#include <QtGlobal>

// Switches TCP keep-alive on for a connected socket's native descriptor, so that a peer that
// vanished without closing shows after about idleMs of silence plus a few intervalMs probes
// instead of the system's two hours. False when the system refuses one of the options; the
// system error number is then in *errorNumber when given. The connection works on either way.
bool enableTcpKeepAlive(qintptr descriptor, int *errorNumber = nullptr, int idleMs = 10000,
                        int intervalMs = 5000);

#endif // CORE_TCPKEEPALIVE_H

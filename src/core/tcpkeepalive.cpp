#include "core/tcpkeepalive.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <mstcpip.h>
#else
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

// The error goes out through the caller's variable rather than a thread-local one: a lone
// thread-local variable made the linker place its segment where the loader could not protect it.
bool enableTcpKeepAlive(qintptr descriptor, int *errorNumber, int idleMs, int intervalMs)
{
    const auto fail = [errorNumber](int error) {
        if (errorNumber)
            *errorNumber = error;
        return false;
    };
#ifdef Q_OS_WIN
    tcp_keepalive values{};
    values.onoff = 1;
    values.keepalivetime = ULONG(idleMs);
    values.keepaliveinterval = ULONG(intervalMs);
    DWORD returned = 0;
    if (WSAIoctl(SOCKET(descriptor), SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned,
                 nullptr, nullptr)
        != 0) {
        return fail(WSAGetLastError());
    }
    return true;
#else
    if (descriptor < 0) {
        return fail(EBADF);
    }
    const int fd = int(descriptor);
    const int on = 1;
    // The options count whole seconds; a part of a second rounds up so that no probe comes early.
    const int idleSec = qMax(1, (idleMs + 999) / 1000);
    const int intervalSec = qMax(1, (intervalMs + 999) / 1000);
    bool ok = setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0;
#if defined(TCP_KEEPIDLE)
    ok = ok && setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSec, sizeof idleSec) == 0;
#elif defined(TCP_KEEPALIVE)
    ok = ok && setsockopt(fd, IPPROTO_TCP, TCP_KEEPALIVE, &idleSec, sizeof idleSec) == 0;
#endif
#if defined(TCP_KEEPINTVL)
    ok = ok && setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSec, sizeof intervalSec) == 0;
#endif
    return ok || fail(errno);
#endif
}

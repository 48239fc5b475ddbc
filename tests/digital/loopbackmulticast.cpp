/*
 * Marks the loopback interface up and multicast-capable, then routes the IPv4 multicast range
 * through it, so multicast traffic can stay on lo. A failing step leaves its name and the errno
 * text in why, which must point to a string.
 */
#include "loopbackmulticast.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString failure(const char *step)
{
    // Reads errno when called, so it must come straight after the failing call.
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

bool enableLoopbackMulticast(QString *why)
{
    // The socket only serves as a handle for the interface and route ioctls.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        *why = failure("socket");
        return false;
    }

    bool ok = true;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        *why = failure("loopback flags");
        ok = false;
    } else {
        // SIOCSIFFLAGS replaces the whole flag set, so the current flags are read first and only
        // these two are added.
        request.ifr_flags |= IFF_UP | IFF_MULTICAST;
        if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0) {
            *why = failure("loopback multicast flag");
            ok = false;
        }
    }

    if (ok) {
        rtentry route{};
        auto *destination = reinterpret_cast<sockaddr_in *>(&route.rt_dst);
        destination->sin_family = AF_INET;
        destination->sin_addr.s_addr = htonl(0xE0000000);
        auto *mask = reinterpret_cast<sockaddr_in *>(&route.rt_genmask);
        mask->sin_family = AF_INET;
        mask->sin_addr.s_addr = htonl(0xF0000000);
        route.rt_flags = RTF_UP;
        char device[] = "lo";
        route.rt_dev = device;
        // EEXIST means the route is already there, for example from an earlier call, and counts as
        // success.
        if (::ioctl(fd, SIOCADDRT, &route) != 0 && errno != EEXIST) {
            *why = failure("multicast route");
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

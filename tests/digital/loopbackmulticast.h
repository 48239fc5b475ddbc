#ifndef TESTS_DIGITAL_LOOPBACKMULTICAST_H
#define TESTS_DIGITAL_LOOPBACKMULTICAST_H

#include <QString>

// Inside a private network namespace: lets the loopback interface carry multicast (its
// multicast flag and a route for 224.0.0.0/4), so that a group joined on "lo" receives what
// a local socket sends to it. False with the reason when the system refuses.
bool enableLoopbackMulticast(QString *why);

#endif // TESTS_DIGITAL_LOOPBACKMULTICAST_H

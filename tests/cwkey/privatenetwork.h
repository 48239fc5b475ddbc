#ifndef TESTS_CWKEY_PRIVATENETWORK_H
#define TESTS_CWKEY_PRIVATENETWORK_H

#include <QCoreApplication>
#include <QString>

// Moves the process into a network namespace of its own that holds only a loopback
// interface, before any thread starts. A peer that binds every interface (cwdaemon) is then
// reachable only from the test, and a host name lookup fails at once instead of waiting for
// a name server. False with the reason when the system refuses.
bool enterPrivateNetwork(QString *why);

// QTEST_GUILESS_MAIN inside a private network.
#define TUVO_PRIVATE_NETWORK_TEST_MAIN(TestObject)                                  \
    int main(int argc, char *argv[])                                                \
    {                                                                               \
        QString why;                                                                \
        if (!enterPrivateNetwork(&why)) {                                           \
            qCritical("cannot make a private network: %s", qPrintable(why));        \
            return 1;                                                               \
        }                                                                           \
        QCoreApplication app(argc, argv);                                           \
        TestObject tc;                                                              \
        return QTest::qExec(&tc, argc, argv);                                       \
    }

#endif // TESTS_CWKEY_PRIVATENETWORK_H

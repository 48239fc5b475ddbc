#ifndef TESTS_CWKEY_WINKEYEMULATOR_H
#define TESTS_CWKEY_WINKEYEMULATOR_H

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "common/peerprocess.h"

// A WinKey on the far end of a socat pseudo-terminal pair (winkeyemulator.py). The driver
// opens portName(). Nothing here runs the event loop, so a driver living on the test thread
// moves bytes only while the test lets events through (QTest::qWait, QTRY_...).
class WinKeyEmulator
{
public:
    struct Options
    {
        int version = 23;
        QString echoAnswer;           // hex byte; empty: the echo test's own byte
        bool silentHostOpen = false;  // no answer to host open
    };

    WinKeyEmulator() = default;
    ~WinKeyEmulator();

    WinKeyEmulator(const WinKeyEmulator &) = delete;
    WinKeyEmulator &operator=(const WinKeyEmulator &) = delete;

    // False with the reason in errorString().
    bool start(const Options &options);
    QString errorString() const { return m_error; }
    QString portName() const { return m_nearPath; }
    // The device behind portName() (/dev/pts/N); it stays known after the pair has gone.
    QString deviceName() const { return m_nearDevice; }

    // Turns the keyer off and on again with other options, and forgets everything received
    // and sent so far, also what still waited at the host's end. No port may be open on it.
    // False when the keyer is gone (closeDevice()).
    bool reset(const Options &options);
    // Writes the bytes to the host and returns once the keyer has written them.
    bool send(const QByteArray &bytes);
    // Every byte the host has sent so far, oldest first, and when each arrived (ms).
    QByteArray received();
    QList<double> receivedTimes();
    // When the keyer wrote the bytes of the n-th send() (ms, on the clock of receivedTimes).
    double sentTime(int n);
    // Forgets what was received so far.
    void clearReceived();
    // Closes the keyer's end of the pair, as pulling the cable would.
    void closeDevice();

private:
    struct Event
    {
        bool fromHost = false;
        bool commanded = false;   // written by send()
        QByteArray bytes;
        double ms = 0;
    };
    void pull(int waitMs);
    int sentCount() const;

    QTemporaryDir m_dir;
    QString m_nearPath;
    QString m_nearDevice;
    PeerProcess m_socat;
    QProcess m_process;
    QByteArray m_pending;
    QList<Event> m_events;
    bool m_ready = false;
    int m_acks = 0;
    QString m_error;
};

#endif // TESTS_CWKEY_WINKEYEMULATOR_H

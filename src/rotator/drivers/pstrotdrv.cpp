/*
 * Drives PSTRotator over UDP. open binds a receive socket on the profile's port plus one, resolves
 * the host to an IPv4 address, connects the socket and both timers, and starts polling. Each poll
 * tick sends an AZ? and an EL? query and arms the answer timer. readPendingDatagrams accepts
 * replies only from the resolved address, updates azimuth or elevation, emits positioningChanged
 * on a change or when sendState asked for one, and stops the answer timer. If the answer timer
 * fires first, answerTimedOut reports an error. sendCommand pauses after every send, so one poll
 * blocks its thread for about 200 ms.
 */
#include "rotator/drivers/pstrotdrv.h"

#include <atomic>
#include <cmath>

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.rotator.driver.pstrotdrv")

namespace {

// Each constructor reads these once, so setIntervals changes only drivers built afterwards. They
// are atomic because the static setter may run on a different thread from the constructor.
std::atomic<int> pollIntervalMs{1000};
std::atomic<int> answerTimeoutMs{700};

// PSTRotator needs a pause after each command.
constexpr int commandSleepMs = 100;

// Takes the driver lock, saying so before and after the wait.
QMutexLocker<QMutex> lockDriver(QMutex &lock)
{
    qCDebug(lcRuntime) << "Waiting for Rot Drv mutex";
    QMutexLocker locker(&lock);
    qCDebug(lcRuntime) << "Using Rot Drv";
    // The locker is moved out to the caller, so the mutex stays held until the caller's variable
    // goes out of scope.
    return locker;
}

} // namespace

QList<QPair<int, QString>> PSTRotDrv::getModelList()
{
    TUVO_TRACE_ENTRY;
    return {{1, tr("Rot 1")}};
}

RotCaps PSTRotDrv::getCaps(int model)
{
    TUVO_TRACE_ENTRY;
    // The model number is ignored: every model is network-only, with 8 data bits and 1 stop bit.
    Q_UNUSED(model)
    return RotCaps(true, 8, 1);
}

void PSTRotDrv::setIntervals(int pollMs, int answerMs)
{
    pollIntervalMs = pollMs;
    answerTimeoutMs = answerMs;
}

PSTRotDrv::PSTRotDrv(const RotProfile &profile, QObject *parent)
    : GenericRotDrv(profile, parent)
    , pollTimer(new QTimer(this))
    , answerTimer(new QTimer(this))
    , receiveSocket(new QUdpSocket(this))
    , pollInterval(pollIntervalMs)
    , answerTimeout(answerTimeoutMs)
{
    TUVO_TRACE_ENTRY;
}

PSTRotDrv::~PSTRotDrv()
{
    TUVO_TRACE_ENTRY;

    receiveSocket->close();
    pollTimer->stop();
    answerTimer->stop();
}

bool PSTRotDrv::open()
{
    TUVO_TRACE_ENTRY;

    const QMutexLocker locker = lockDriver(drvLock);

    // Port 65535 has no port above it to listen on.
    const int listenPort = rotProfile.netport + 1;
    // For example, netport 4001 listens on 4002. Netport 65535 would give 65536, which does not
    // fit quint16 and would wrap to 0 in the cast, so it is refused before bind.
    if (listenPort > 65535 || !receiveSocket->bind(QHostAddress::Any, static_cast<quint16>(listenPort))) {
        lastErrorText = tr("Cannot bind a port") + QLatin1Char(' ') + QString::number(rotProfile.netport);
        qCDebug(lcRuntime) << "Rot is not initialized - cannot bind port address" << rotProfile.netport;
        return false;
    }
    qCDebug(lcRuntime) << "Listening port" << receiveSocket->localPort();

    // fromName is a blocking lookup and holds drvLock until it finishes.
    const QHostInfo hostInfo = QHostInfo::fromName(rotProfile.hostname);
    if (hostInfo.error() != QHostInfo::NoError) {
        lastErrorText = tr("Cannot get IP Address for") + QLatin1Char(' ') + rotProfile.hostname;
        qCWarning(lcRuntime) << "Cannot get Rotator hostname" << hostInfo.errorString();
        return false;
    }

    // When the host has several IPv4 addresses, each one overwrites the last, so the last one
    // listed is used.
    for (const QHostAddress &address : hostInfo.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            rotatorAddress = address;
            qCDebug(lcRuntime) << "Found IPv4 address " << address;
        }
    }
    if (rotatorAddress.isNull()) {
        lastErrorText = tr("No IPv4 Address for") + QLatin1Char(' ') + rotProfile.hostname;
        qCWarning(lcRuntime) << "No IPv4 Address for " << rotProfile.hostname;
        return false;
    }
    qCDebug(lcRuntime) << rotatorAddress;

    // UniqueConnection stops a repeated open from connecting each slot twice, which would double
    // every poll and every read.
    connect(receiveSocket, &QUdpSocket::readyRead, this, &PSTRotDrv::readPendingDatagrams, Qt::UniqueConnection);
    connect(pollTimer, &QTimer::timeout, this, &PSTRotDrv::checkRotStateChange, Qt::UniqueConnection);
    connect(answerTimer, &QTimer::timeout, this, &PSTRotDrv::answerTimedOut, Qt::UniqueConnection);
    pollTimer->start(pollInterval);
    emit rotIsReady();
    // opened is set only after every step has succeeded; until then setPosition drops turns.
    opened = true;
    return true;
}

void PSTRotDrv::sendState()
{
    TUVO_TRACE_ENTRY;

    const QMutexLocker locker = lockDriver(drvLock);
    // This only sets a flag. The next accepted reply then emits positioningChanged even if nothing
    // moved.
    forceSendState = true;
}

void PSTRotDrv::setPosition(double azimuth, double elevation)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << azimuth << elevation;

    const QMutexLocker locker = lockDriver(drvLock);

    if (!opened)
        return;
    // For example, azimuth 123.456 and elevation 10 are sent as AZIMUTH 123.5 and ELEVATION 10.0,
    // because both values are rounded to one decimal.
    sendCommand(QStringLiteral("<PST><TRACK>0</TRACK><AZIMUTH>%1</AZIMUTH><ELEVATION>%2</ELEVATION></PST>")
                    .arg(QString::number(azimuth, 'f', 1), QString::number(elevation, 'f', 1)));
}

void PSTRotDrv::stopTimers()
{
    TUVO_TRACE_ENTRY;

    receiveSocket->close();
    pollTimer->stop();
    answerTimer->stop();
}

void PSTRotDrv::checkRotStateChange()
{
    TUVO_TRACE_ENTRY;

    const QMutexLocker locker = lockDriver(drvLock);

    // The answer timeout counts from after both queries and their pauses, not from the first send.
    sendCommand(QStringLiteral("<PST>AZ?</PST>"));
    sendCommand(QStringLiteral("<PST>EL?</PST>"));
    answerTimer->start(answerTimeout);
}

void PSTRotDrv::readPendingDatagrams()
{
    TUVO_TRACE_ENTRY;

    bool answered = false;
    while (receiveSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = receiveSocket->receiveDatagram();
        const QString text = QString::fromUtf8(datagram.data());
        qCDebug(lcRuntime) << "Received from" << datagram.senderAddress() << text;

        // Anyone can send to the port: only PSTRotator's own answers count, so that no other
        // host can fake the heading or keep a lost controller looking alive.
        if (!datagram.senderAddress().isEqual(rotatorAddress, QHostAddress::TolerantConversion)) {
            qCWarning(lcRuntime) << "Datagram not from the rotator's address - ignored" << datagram.senderAddress();
            continue;
        }
        // Any datagram from the rotator's address counts as an answer and stops the timer, even
        // one that is too short or cannot be parsed.
        answered = true;

        // The number is read from the fourth character on, so a text of three characters or fewer
        // has nothing to parse.
        if (text.size() <= 3) {
            qCWarning(lcRuntime) << "Unexpected length of packet !!! - skipping";
            continue;
        }

        // Starting from the current values means an AZ reply keeps the elevation and an EL reply
        // keeps the azimuth. A text with neither tag changes nothing and emits only when
        // forceSendState is set.
        double newAzimuth = azimuth;
        double newElevation = elevation;
        const bool isElevation = text.startsWith(QLatin1String("EL"));
        if (isElevation || text.startsWith(QLatin1String("AZ"))) {
            bool ok = false;
            const double value = text.mid(3).toDouble(&ok);
            // A garbled number is no heading: keep the last one rather than turn it to 0.
            if (!ok || !std::isfinite(value)) {
                qCWarning(lcRuntime) << "Unparsable position - skipping" << text;
                continue;
            }
            (isElevation ? newElevation : newAzimuth) = value;
        }

        qCDebug(lcRuntime) << "PSTRotator Positioning" << newAzimuth << newElevation;
        qCDebug(lcRuntime) << "Object Positioning" << azimuth << elevation;

        if (newAzimuth != azimuth || newElevation != elevation || forceSendState) {
            forceSendState = false;
            azimuth = newAzimuth;
            elevation = newElevation;
            qCDebug(lcRuntime) << "emitting POSITIONING changed" << azimuth << elevation;
            emit positioningChanged(azimuth, elevation);
        }
    }
    // The answer timer is stopped only once, after the queue is drained, so a burst of replies
    // costs a single stop.
    if (answered)
        answerTimer->stop();
}

void PSTRotDrv::answerTimedOut()
{
    TUVO_TRACE_ENTRY;

    // The timer is not single-shot, so it is stopped here to report one timeout per poll instead
    // of one every answerTimeout.
    answerTimer->stop();
    qCWarning(lcRuntime) << "Operation Timeout";
    emit errorOccurred(tr("Error Occurred"), tr("Operation Timeout"));
}

void PSTRotDrv::sendCommand(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    // Each command goes out through its own short-lived socket; replies are read only on
    // receiveSocket.
    QUdpSocket socket;
    if (socket.writeDatagram(text.toUtf8(), rotatorAddress, rotProfile.netport) < 0)
        qCWarning(lcRuntime) << "Cannot send to PSTRotator" << socket.errorString();
    // This pause blocks the calling thread after every command, whether or not the send succeeded.
    QThread::msleep(commandSleepMs);
}

#include "moc_pstrotdrv.cpp"

/*
 * Drives a rotator through Hamlib on the rotator worker's thread. The constructor allocates a
 * handle for the profile's model, and open() sets up the port and answer timeout, opens it and
 * starts the poll timer. Each poll takes the driver lock, reads the position, adds the antenna's
 * azimuth offset and emits positioningChanged when the position changed or a report was forced,
 * then retries a turn that got no answer. Replies pass through isRotRespOK: soft errors are
 * gathered and reported later by the error timer, missing answers count toward linkLost, and other
 * errors are emitted at once.
 */
#include "rotator/drivers/hamlibrotdrv.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include <QThread>
#include <QTimer>

#include <hamlib/rotator.h>

#include "core/debuglog.h"
#include "data/antprofile.h"

TUVO_LOGGING_MODULE("tuvo.rotator.driver.hamlibdrv")

namespace {

// Read only by the constructor, so setIntervals changes drivers created after the call, not those
// already running.
std::atomic<int> pollIntervalMs{2000};
std::atomic<int> errorReportIntervalMs{15000};

// Rotator controllers need a pause between commands.
constexpr int commandSleepMs = 100;
// A poll or the destructor waits no longer than this for the driver lock.
constexpr int lockWaitMs = 200;

// Takes the driver lock, saying so before and after the wait.
QMutexLocker<QMutex> lockDriver(QMutex &lock)
{
    // The returned locker keeps the mutex held until the caller's locker goes out of scope.
    qCDebug(lcRuntime) << "Waiting for Rot Drv mutex";
    QMutexLocker locker(&lock);
    qCDebug(lcRuntime) << "Using Rot Drv";
    return locker;
}

// Kinds of Hamlib error that mean the rotator did not answer at all: it may be busy for a
// moment, or the link to it is gone.
bool isNoAnswerError(int kind)
{
    // Callers pass std::abs of the status, since Hamlib functions return errors as negative codes.
    return kind == RIG_ETIMEOUT || kind == RIG_EIO || kind == RIG_EPROTO;
}

} // namespace

QList<QPair<int, QString>> HamlibRotDrv::getModelList()
{
    TUVO_TRACE_ENTRY;

    QList<QPair<int, QString>> models;
    loadBackends();
    // Calls addRig once for each registered model, with the list as its data pointer.
    rot_list_foreach(addRig, &models);
    return models;
}

RotCaps HamlibRotDrv::getCaps(int model)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << model;

    loadBackends();
    const rot_caps *caps = rot_get_caps(model);
    // An unknown model gives a default RotCaps rather than failing.
    if (!caps) {
        qCWarning(lcRuntime) << "Unknown Rotator model" << model;
        return RotCaps();
    }
    // The first argument tells whether the model is Hamlib's network rotator, which takes a host
    // and port instead of serial settings.
    return RotCaps(model == ROT_MODEL_NETROTCTL, caps->serial_data_bits, caps->serial_stop_bits);
}

int HamlibRotDrv::addRig(const rot_caps *caps, void *data)
{
    auto *models = static_cast<QList<QPair<int, QString>> *>(data);
    models->append({caps->rot_model, QStringLiteral("%1 %2 (%3)")
                                         .arg(QString::fromUtf8(caps->mfg_name), QString::fromUtf8(caps->model_name),
                                              QString::fromUtf8(caps->version))});
    return 1;   // anything but 0 goes on with the next model
}

void HamlibRotDrv::loadBackends()
{
    static std::once_flag loaded;
    // The once flag makes the back ends load a single time per process, even when model lists,
    // caps and constructors run on different threads.
    std::call_once(loaded, [] {
        // The back ends talk while they register at the library's start-up verbosity.
        rig_set_debug(RIG_DEBUG_BUG);
        rot_load_all_backends();
    });
}

void HamlibRotDrv::setIntervals(int pollMs, int errorReportMs)
{
    pollIntervalMs = pollMs;
    errorReportIntervalMs = errorReportMs;
}

int HamlibRotDrv::stringToHamlibFlowControl(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    const QString lower = text.toLower();
    if (lower == QLatin1String("software"))
        return RIG_HANDSHAKE_XONXOFF;
    if (lower == QLatin1String("hardware"))
        return RIG_HANDSHAKE_HARDWARE;
    // The comparison ignores case; any other text, the empty string included, means no handshake.
    return RIG_HANDSHAKE_NONE;
}

int HamlibRotDrv::stringToHamlibParity(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    const QString lower = text.toLower();
    if (lower == QLatin1String("odd"))
        return RIG_PARITY_ODD;
    if (lower == QLatin1String("even"))
        return RIG_PARITY_EVEN;
    if (lower == QLatin1String("mark"))
        return RIG_PARITY_MARK;
    if (lower == QLatin1String("space"))
        return RIG_PARITY_SPACE;
    // As with flow control, any unrecognised text means no parity.
    return RIG_PARITY_NONE;
}

std::optional<double> HamlibRotDrv::azimuthToSend(double azimuth, double offset, float minAz, float maxAz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << azimuth << offset << minAz << maxAz;

    // A model whose maximum azimuth is 0 cannot be turned in azimuth, so nothing is sent.
    if (maxAz == 0.0f) {
        qCWarning(lcRuntime) << "Rot does not support the Azimuth setting";
        return std::nullopt;
    }

    // The rotator is sent the bearing minus the antenna offset; adding 360 first keeps the result
    // non-negative while the offset exceeds the azimuth by less than 360. Example: azimuth 10,
    // offset 30 gives fmod(340, 360) = 340.
    double target = std::fmod(azimuth - offset + 360.0, 360.0);
    qCDebug(lcRuntime) << "Azimuth (with offset)" << target;

    if (minAz == -180.0f && maxAz == 180.0f) {
        // For a model ranging -180 to 180, 340 becomes -20.
        if (target > 180.0) {
            qCDebug(lcRuntime) << "Azimuth need to be recalculated to interval -180 to 180";
            target -= 360.0;
        }
    } else if (maxAz == 359.9f && target > static_cast<double>(maxAz)) {
        // The model stops just short of north; north itself is 0. The single-precision limit
        // lies a little below 359.9, so 359.9 goes to 0 as well.
        target = 0;
    }
    return target;
}

HamlibRotDrv::HamlibRotDrv(const RotProfile &profile, QObject *parent)
    : GenericRotDrv(profile, parent)
    , pollTimer(new QTimer(this))
    , errorTimer(new QTimer(this))
    , pollInterval(pollIntervalMs)
    , errorReportInterval(errorReportIntervalMs)
{
    TUVO_TRACE_ENTRY;

    loadBackends();
    // A null handle is kept: open() then fails with the same initialization error instead of
    // crashing.
    rot = rot_init(rotProfile.model);
    if (!rot) {
        qCDebug(lcRuntime) << "Cannot allocate Rotator structure";
        lastErrorText = tr("Initialization Error");
    }
    rig_set_debug(RIG_DEBUG_BUG);

    // The error timer delivers the soft errors that isRotRespOK gathers; it is started only there.
    connect(errorTimer, &QTimer::timeout, this, &HamlibRotDrv::checkErrorCounter);
}

HamlibRotDrv::~HamlibRotDrv()
{
    TUVO_TRACE_ENTRY;

    pollTimer->stop();
    errorTimer->stop();

    // The handle goes in every case: left open, a serial port would stay busy until exit.
    const bool locked = drvLock.tryLock(lockWaitMs);
    if (!locked)
        qCDebug(lcRuntime) << "Waited too long";
    if (rot) {
        // The port is closed only after a successful open, the only place opened is set; the
        // handle is freed in any case.
        if (opened)
            rot_close(rot);
        rot_cleanup(rot);
        rot = nullptr;
    }
    if (locked)
        drvLock.unlock();
}

bool HamlibRotDrv::open()
{
    TUVO_TRACE_ENTRY;

    // The lock is held for the whole open, so no poll or turn uses the handle while its port is
    // being set up.
    const QMutexLocker locker = lockDriver(drvLock);

    if (!rot) {
        lastErrorText = tr("Initialization Error");
        qCDebug(lcRuntime) << "Rot is not initialized";
        return false;
    }

    QByteArray portPath;
    if (rotProfile.getPortType() == RotProfile::NETWORK_ATTACHED) {
        portPath = (rotProfile.hostname + QLatin1Char(':') + QString::number(rotProfile.netport)).toLocal8Bit();
    } else {
        portPath = rotProfile.port_pathname.toLocal8Bit();
        auto &serial = rot->state.rotport.parm.serial;
        serial.rate = static_cast<int>(rotProfile.baudrate);
        serial.data_bits = rotProfile.databits;
        serial.stop_bits = static_cast<int>(rotProfile.stopbits);
        serial.handshake = static_cast<serial_handshake_e>(stringToHamlibFlowControl(rotProfile.flowcontrol));
        serial.parity = static_cast<serial_parity_e>(stringToHamlibParity(rotProfile.parity));
    }
    // qstrncpy cuts the path to fit the library's buffer and always ends it with a null byte.
    qstrncpy(rot->state.rotport.pathname, portPath.constData(), HAMLIB_FILPATHLEN);
    qCDebug(lcRuntime) << "Rotator port" << rot->state.rotport.pathname;

    const token_t timeoutToken = rot_token_lookup(rot, "timeout");
    // When the back end has no timeout setting, the library's default timeout stays in force.
    if (timeoutToken == RIG_CONF_END) {
        qCDebug(lcRuntime) << "timeout token not found";
    } else {
        const int timeoutMs = rotProfile.getPortType() == RotProfile::NETWORK_ATTACHED ? networkAnswerTimeoutMs
                                                                                       : serialAnswerTimeoutMs;
        const int status = rot_set_conf(rot, timeoutToken, QByteArray::number(timeoutMs).constData());
        if (status != RIG_OK)
            qCDebug(lcRuntime) << "rot_set_conf(timeout) failed:" << QString::fromLocal8Bit(rigerror(status));
        else
            qCDebug(lcRuntime) << "Rotator timeout set to" << timeoutMs << "ms";
    }

    // With emitError false a failed open emits nothing; the reason is left in lastErrorText for
    // the caller.
    if (!isRotRespOK(rot_open(rot), tr("Rot Open Error"), false))
        return false;

    qCDebug(lcRuntime) << "Rot Open - OK";
    opened = true;
    // UniqueConnection keeps a reopen after a link loss from connecting the poll slot twice.
    connect(pollTimer, &QTimer::timeout, this, &HamlibRotDrv::checkRotStateChange, Qt::UniqueConnection);
    pollTimer->start(pollInterval);
    emit rotIsReady();
    return true;
}

void HamlibRotDrv::sendState()
{
    TUVO_TRACE_ENTRY;

    const QMutexLocker locker = lockDriver(drvLock);
    // Read and then cleared by the next poll.
    forceSendState = true;
}

void HamlibRotDrv::setPosition(double azimuth, double elevation)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << azimuth << elevation;

    const QMutexLocker locker = lockDriver(drvLock);

    if (!rot || !rot->caps) {
        qCWarning(lcRuntime) << "Rot is not active";
        return;
    }

    const rot_caps *caps = rot->caps;
    qCDebug(lcRuntime) << "Rotator limits: AZ" << caps->min_az << "to" << caps->max_az << "EL" << caps->min_el << "to"
                       << caps->max_el;
    // Example: a requested 100 with an antenna offset of 30 is sent as 70; checkAzEl adds the 30
    // back when the rotator reports 70.
    const std::optional<double> target = azimuthToSend(azimuth, antennaOffset(), caps->min_az, caps->max_az);
    if (!target)
        return;

    const auto az = static_cast<azimuth_t>(*target);
    const auto el = static_cast<elevation_t>(elevation);
    qCDebug(lcRuntime) << "Set Az/El position" << az << el;
    const int status = rot_set_position(rot, az, el);
    // Turn errors are not emitted and do not count toward a lost link; only the poll path counts
    // them.
    isRotRespOK(status, tr("Set Position Error"), false);
    // A rotator that did not answer may be busy for a moment: the turn is kept for later.
    if (isNoAnswerError(std::abs(status)))
        pendingTurn = qMakePair(azimuth, elevation);
    else
        pendingTurn.reset();
    // The pause happens with the lock still held, so the next command or poll waits it out.
    commandSleep();
}

std::optional<QPair<double, double>> HamlibRotDrv::unsentTurn() const
{
    return pendingTurn;
}

void HamlibRotDrv::stopTimers()
{
    TUVO_TRACE_ENTRY;

    pollTimer->stop();
    errorTimer->stop();
}

void HamlibRotDrv::checkRotStateChange()
{
    TUVO_TRACE_ENTRY;

    // A poll that cannot get the lock within 200 ms is skipped rather than blocking the thread.
    if (!drvLock.tryLock(lockWaitMs)) {
        qCDebug(lcRuntime) << "Waited too long";
        return;
    }
    qCDebug(lcRuntime) << "Getting Rot state";
    checkChanges();
    // The forced report is cleared after every poll, whether or not the position could be read.
    forceSendState = false;
    // Restarting the timer counts the next interval from the end of this poll.
    pollTimer->start(pollInterval);
    drvLock.unlock();
}

void HamlibRotDrv::checkChanges()
{
    TUVO_TRACE_ENTRY;
    checkAzEl();
}

void HamlibRotDrv::checkAzEl()
{
    TUVO_TRACE_ENTRY;

    if (!rot) {
        qCWarning(lcRuntime) << "Rot is not active";
        return;
    }
    // Models that cannot report their position make every poll a no-op.
    if (!rot->caps->get_position) {
        qCDebug(lcRuntime) << "Get POSITION is disabled";
        return;
    }

    azimuth_t az = 0;
    elevation_t el = 0;
    // Poll errors are reported with emitError true: they feed the postponed reports and the count
    // toward a lost link.
    if (!isRotRespOK(rot_get_position(rot, &az, &el), tr("Get Position Error"), true))
        return;

    // Example: the rotator reports 350 and the offset is 30, so 380 is folded to 20.
    const double newAzimuth = normalizeAzimuth(static_cast<double>(az) + antennaOffset());
    const double newElevation = el;
    qCDebug(lcRuntime) << "Rot Position: " << newAzimuth << newElevation;
    qCDebug(lcRuntime) << "Object Position: " << azimuth << elevation;

    // Exact comparison: any change in the reported values emits; a forced report emits even when
    // nothing changed.
    if (newAzimuth != azimuth || newElevation != elevation || forceSendState) {
        azimuth = newAzimuth;
        elevation = newElevation;
        qCDebug(lcRuntime) << "emitting POSITIONING changed";
        emit positioningChanged(azimuth, elevation);
    }

    // The rotator answers again: the turn it missed goes now. The driver lock is held.
    if (pendingTurn) {
        const QPair<double, double> turn = *pendingTurn;
        qCDebug(lcRuntime) << "Sending the turn the rotator missed" << turn;
        const std::optional<double> target = azimuthToSend(turn.first, antennaOffset(), rot->caps->min_az,
                                                           rot->caps->max_az);
        // When the model cannot take an azimuth, the missed turn is dropped rather than retried.
        if (!target) {
            pendingTurn.reset();
            return;
        }
        const int status = rot_set_position(rot, static_cast<azimuth_t>(*target), static_cast<elevation_t>(turn.second));
        isRotRespOK(status, tr("Set Position Error"), false);
        // A turn that again gets no answer stays pending and is tried on the next poll.
        if (!isNoAnswerError(std::abs(status)))
            pendingTurn.reset();
    }
}

void HamlibRotDrv::checkErrorCounter()
{
    TUVO_TRACE_ENTRY;

    if (postponedErrors.isEmpty())
        return;
    qCDebug(lcRuntime) << postponedErrors;
    // Only one of the gathered errors is emitted; clearing drops the rest.
    const auto first = postponedErrors.constBegin();
    const QString title = first.key();
    const QString text = first.value();
    postponedErrors.clear();
    emit errorOccurred(title, text);
}

bool HamlibRotDrv::isRotRespOK(int errorStatus, const QString &errorName, bool emitError)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << errorStatus << errorName << emitError;

    if (errorStatus == RIG_OK) {
        // Only polls clear state on success: the postponed report under this name and the run of
        // unanswered polls.
        if (emitError) {
            postponedErrors.remove(errorName);
            unansweredPolls = 0;
        }
        return true;
    }

    lastErrorText = hamlibErrorString(errorStatus);
    if (emitError) {
        qCDebug(lcRuntime) << "Emit Error detected";
        // Soft errors are keyed by name, so a repeat replaces the earlier text and one timer run
        // reports them; the timer is not restarted while it runs.
        if (RIG_IS_SOFT_ERRCODE(std::abs(errorStatus))) {
            postponedErrors.insert(errorName, lastErrorText);
            if (!errorTimer->isActive()) {
                qCDebug(lcRuntime) << "Starting Error Timer";
                errorTimer->start(errorReportInterval);
            }
        } else if (isNoAnswerError(std::abs(errorStatus))) {
            // Each unanswered poll adds one; on reaching pollsBeforeLinkLost the count restarts at
            // 0, so a rotator that stays silent signals linkLost again after as many more polls.
            if (++unansweredPolls < pollsBeforeLinkLost) {
                qCWarning(lcRuntime) << "No answer from the rotator," << unansweredPolls << "poll(s) in a row";
            } else {
                qCWarning(lcRuntime) << "Link lost";
                unansweredPolls = 0;
                emit linkLost(errorName, lastErrorText);
            }
        } else {
            qCDebug(lcRuntime) << "Hard Error";
            emit errorOccurred(errorName, lastErrorText);
        }
    }
    return false;
}

QString HamlibRotDrv::hamlibErrorString(int errorCode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << errorCode;

    // Both come from static buffers of the library: copy each at once.
    const QString detail = QString::fromLocal8Bit(rigerror(errorCode));
    const QString text = QString::fromLocal8Bit(rigerror2(errorCode)).trimmed();
    qWarning() << "Detail" << detail;
    qCWarning(lcRuntime) << text;
    // The trimmed text becomes lastErrorText in isRotRespOK; the detail is only logged.
    return text;
}

void HamlibRotDrv::commandSleep()
{
    TUVO_TRACE_ENTRY;
    // Sleeps on the calling thread, which is the worker's, blocking it for the pause.
    QThread::msleep(commandSleepMs);
}

double HamlibRotDrv::antennaOffset() const
{
    // The offset is read from the current antenna profile on every call, so a change of antenna
    // applies to the next poll or turn.
    return AntProfilesManager::instance()->getCurProfile1().azimuth_offset;
}

#include "moc_hamlibrotdrv.cpp"

/*
 * Drives a transceiver through Hamlib. The constructor allocates the rig structure for the
 * profile's model; open() fills in port and configuration, opens it and starts a poll timer. Each
 * poll cycle reads the quantities in a fixed order under drvLock and emits only what changed, or
 * everything once after sendState(). Commands take the same lock, so they never interleave with a
 * cycle, and each Hamlib call is followed by a short pause. Every Hamlib status goes through
 * isRigRespOK: missing answers are counted per cycle and become linkLost after several cycles in a
 * row, soft refusals wait in errorBuffer for the error timer, and other failures of the reads that
 * may report raise errorOccurred at once.
 */
#include "rig/drivers/hamlibrigdrv.h"

#include <cstdlib>
#include <cstring>

#include <QColor>
#include <QThread>
#include <QTimer>

#include "core/debuglog.h"
#include "data/dxspot.h"

TUVO_LOGGING_MODULE("tuvo.rig.driver.hamlibdrv")

namespace {

// How long the destructor and a poll cycle wait for drvLock; a poll that cannot get it skips the
// cycle.
constexpr int lockWaitMs = 200;
// A soft error waits this long in errorBuffer, so a later good read of the same kind can still
// withdraw it.
constexpr int errorReportIntervalMs = 15000;
// Pause after every command sent to the rig, taken while drvLock is still held.
constexpr int commandPauseMs = 200;
// A rig of this model reads its mode with no VFO named.
constexpr rig_model_t modelModeWithoutVfo = 1042;
// Yaesu model whose band selection Hamlib may switch off.
constexpr rig_model_t modelYaesuBandselect = 1028;

// Kinds of Hamlib error a rig can live with for a while: it refuses, lacks the function, or
// is not switched on. They are reported only when still pending at the error timer.
bool isSoftError(int kind)
{
    // Callers pass the absolute value of Hamlib's negative status codes.
    switch (kind) {
    case RIG_EINVAL:
    case RIG_ENIMPL:
    case RIG_ERJCTED:
    case RIG_ETRUNC:
    case RIG_ENAVAIL:
    case RIG_ENTARGET:
    case RIG_EVFO:
    case RIG_EDOM:
    case RIG_EDEPRECATED:
    case RIG_ESECURITY:
    case RIG_EPOWER:
        return true;
    default:
        return false;
    }
}

// Kinds of Hamlib error that mean the rig did not answer at all: it may be busy for a moment,
// or the link to it is gone.
bool isNoAnswerError(int kind)
{
    return kind == RIG_ETIMEOUT || kind == RIG_EIO || kind == RIG_EPROTO;
}

QString latin1Trimmed(const char *text)
{
    // A null caps string gives an empty name instead of reading through a null pointer.
    return text ? QString::fromLatin1(text).trimmed() : QString();
}

} // namespace

HamlibRigDrv::HamlibRigDrv(const RigProfile &profile, QObject *parent)
    : GenericRigDrv(profile, parent)
    , pollTimer(new QTimer(this))
    , errorTimer(new QTimer(this))
{
    TUVO_TRACE_ENTRY;

    // Backends must be registered before rig_init, or the model number finds no backend.
    loadBackends();
    rig = rig_init(rig_model_t(rigProfile.model));
    // On failure rig stays null: open() then fails with the same text, and every poll and command
    // checks rigActive() first.
    if (!rig) {
        qCWarning(lcRuntime) << "Cannot allocate Rig structure";
        lastErrorText = GenericRigDrv::tr("Initialization Error");
    }
    rig_set_debug(RIG_DEBUG_BUG);

    // Only connected here; isRigRespOK starts the timer at the first soft error.
    connect(errorTimer, &QTimer::timeout, this, &HamlibRigDrv::checkErrorCounter);
}

HamlibRigDrv::~HamlibRigDrv()
{
    TUVO_TRACE_ENTRY;

    // Close and cleanup run under drvLock so they cannot overlap a poll cycle or a command still
    // in progress; the wait is bounded by lockWaitMs.
    if (!drvLock.tryLock(lockWaitMs)) {
        qCWarning(lcRuntime) << "Waited too long";
        return;
    }
    if (rig) {
        rig_close(rig);
        rig_cleanup(rig);
        rig = nullptr;
    }
    drvLock.unlock();
}

void HamlibRigDrv::loadBackends()
{
    // The static local is initialised once per process, on the first call, however many drivers or
    // static queries call loadBackends().
    static const int result = [] {
        // Hamlib traces every backend it loads unless told otherwise; the drivers keep it at
        // this level too.
        rig_set_debug(RIG_DEBUG_BUG);
        return rig_load_all_backends();
    }();
    Q_UNUSED(result)
}

// ---- Set-up

void HamlibRigDrv::setPortPath(char *pathname, const QString &text)
{
    // Cut to one byte under HAMLIB_FILPATHLEN so the terminating NUL always fits; the limit counts
    // bytes of the local 8-bit encoding, not characters.
    const QByteArray bytes = text.toLocal8Bit().left(HAMLIB_FILPATHLEN - 1);
    std::memcpy(pathname, bytes.constData(), size_t(bytes.size()));
    pathname[bytes.size()] = '\0';
}

int HamlibRigDrv::setConf(const char *name, const QByteArray &value)
{
    // Returns Hamlib's status, RIG_OK on success; the option is named by its configuration name
    // and turned into Hamlib's token first.
    return rig_set_conf(rig, rig_token_lookup(rig, name), value.constData());
}

bool HamlibRigDrv::open()
{
    TUVO_TRACE_ENTRY;

    // Held through the whole open, including the rigIsReady emission, so the first poll cannot
    // start before the state it reads is set.
    QMutexLocker locker(&drvLock);

    if (!rig) {
        lastErrorText = GenericRigDrv::tr("Initialization Error");
        qCWarning(lcRuntime) << "Rig is not initialized";
        return false;
    }

    switch (rigProfile.getPortType()) {
    case RigProfile::NETWORK_ATTACHED:
        // A network rig gets no PTT type, PTT sharing or CI-V address.
        setPortPath(rig->state.rigport.pathname,
                    rigProfile.hostname + QLatin1Char(':') + QString::number(rigProfile.netport));
        // Only ever lowers the answer time-out: a rig whose time-out is already at or below
        // networkAnswerTimeoutMs keeps it. A failure here is only logged.
        if (rig->state.rigport.timeout > networkAnswerTimeoutMs
            && setConf("timeout", QByteArray::number(networkAnswerTimeoutMs)) != RIG_OK)
            qCWarning(lcRuntime) << "Cannot set the answer time-out";
        break;
    case RigProfile::SPECIAL_OMNIRIG_ATTACHED:
        // Not served by this driver: open fails with lastErrorText set and nothing is configured.
        lastErrorText = GenericRigDrv::tr("Unsupported Rig Driver");
        return false;
    case RigProfile::SERIAL_ATTACHED: {
        // Text settings from the profile go through the string helpers below; any value they do
        // not know falls back to none or unset.
        setPortPath(rig->state.rigport.pathname, rigProfile.port_pathname);
        auto &serial = rig->state.rigport.parm.serial;
        serial.rate = int(rigProfile.baudrate);
        serial.data_bits = rigProfile.databits;
        serial.stop_bits = int(rigProfile.stopbits);
        serial.handshake = stringToHamlibFlowControl(rigProfile.flowcontrol);
        serial.parity = stringToHamlibParity(rigProfile.parity);
        serial.dtr_state = stringToHamlibSerialSignal(rigProfile.dtr);
        serial.rts_state = stringToHamlibSerialSignal(rigProfile.rts);

        // An empty PTT path leaves Hamlib's own PTT port path in place.
        if (!rigProfile.ptt_port_pathname.isEmpty())
            setPortPath(rig->state.pttport.pathname, rigProfile.ptt_port_pathname);

        // These failures end open before rig_open, so the rig is never opened and opened stays
        // false.
        if (setConf("ptt_type", rigProfile.ptt_type.toLocal8Bit()) != RIG_OK) {
            lastErrorText = GenericRigDrv::tr("Cannot set PTT Type");
            return false;
        }
        if (setConf("ptt_share", QByteArrayLiteral("1")) != RIG_OK) {
            lastErrorText = GenericRigDrv::tr("Cannot set PTT Share");
            return false;
        }
        // A negative address means none is configured. The address goes out as decimal text; for
        // example civaddr 148 is sent as "148" and shown in the error as "0x94".
        if (rigProfile.civaddr >= 0
            && setConf("civaddr", QString::number(rigProfile.civaddr).toUtf8()) != RIG_OK) {
            lastErrorText = GenericRigDrv::tr("Cannot set CIV Addr") + QStringLiteral(" 0x")
                            + QString::number(rigProfile.civaddr, 16);
            return false;
        }
        break;
    }
    }

    // This failure is only recorded in lastErrorText; open goes on and may still return true.
    if (setConf("auto_power_on", QByteArrayLiteral("1")) != RIG_OK)
        lastErrorText = GenericRigDrv::tr("Cannot set auto_power_on");

    if (rigProfile.model == modelYaesuBandselect) {
        // The option is set only when this model's backend knows the token; RIG_CONF_END means it
        // does not.
        const token_t token = rig_token_lookup(rig, "disable_yaesu_bandselect");
        if (token != RIG_CONF_END && rig_set_conf(rig, token, "1") != RIG_OK)
            qCWarning(lcRuntime) << "Cannot set disable_yaesu_bandselect to 1";
    }

    // emitError is false, so a failed open only returns false with lastErrorText set and raises no
    // errorOccurred.
    if (!isRigRespOK(rig_open(rig), GenericRigDrv::tr("Rig Open Error"), false))
        return false;

    opened = true;
    // Profile offsets are in MHz while currRIT and currXIT are kept in Hz, as emitFrequencies
    // divides by 1e6; for example 0.0005 becomes 500 Hz.
    currRIT = rigProfile.rit_offset * 1000000.0;
    currXIT = rigProfile.xit_offset * 1000000.0;
    morseOverCat = rig->caps->send_morse != nullptr;
    // Walks the 63 mode bits one at a time; a bit the rig lacks masks to zero, and a name that
    // comes back null or empty is skipped, so modeList holds only the rig's modes.
    for (int i = 0; i < 63; ++i) {
        const char *name = rig_strrmode(rig->state.mode_list & rig_idx2setting(i));
        if (name && *name)
            modeList.append(QString::fromLatin1(name));
    }

    // UniqueConnection keeps a second open from connecting the poll slot twice.
    connect(pollTimer, &QTimer::timeout, this, &HamlibRigDrv::checkRigStateChange, Qt::UniqueConnection);
    pollTimer->start(int(rigProfile.pollinterval));

    // Emitted while drvLock is still held; the worker reads modeList and morseOverCat from this
    // signal.
    emit rigIsReady();
    return true;
}

QList<QPair<int, QString>> HamlibRigDrv::getModelList()
{
    TUVO_TRACE_ENTRY;

    QList<QPair<int, QString>> list;
    loadBackends();
    // Hamlib calls appendRigModel once per registered model with the list passed through as data.
    rig_list_foreach_model(appendRigModel, &list);
    return list;
}

int HamlibRigDrv::appendRigModel(const rig_model_t rigModel, rig_ptr_t data)
{
    auto *list = static_cast<QList<QPair<int, QString>> *>(data);
    // Reads as manufacturer, model and backend version in parentheses, each trimmed of padding.
    const QString name = QStringLiteral("%1 %2 (%3)")
                             .arg(latin1Trimmed(rig_get_caps_cptr(rigModel, RIG_CAPS_MFG_NAME_CPTR)),
                                  latin1Trimmed(rig_get_caps_cptr(rigModel, RIG_CAPS_MODEL_NAME_CPTR)),
                                  latin1Trimmed(rig_get_caps_cptr(rigModel, RIG_CAPS_VERSION_CPTR)));
    list->append({int(rigModel), name});
    // Not 0: go on through every model.
    return -1;
}

QList<QPair<QString, QString>> HamlibRigDrv::getPTTTypeList()
{
    TUVO_TRACE_ENTRY;

    // The first string is what the profile stores and open() passes to the ptt_type option; the
    // second is what the user sees, so "RIG" shows as "CAT".
    return {{QStringLiteral("None"), GenericRigDrv::tr("None")},
            {QStringLiteral("RIG"), GenericRigDrv::tr("CAT")},
            {QStringLiteral("DTR"), GenericRigDrv::tr("DTR")},
            {QStringLiteral("RTS"), GenericRigDrv::tr("RTS")}};
}

RigCaps HamlibRigDrv::getCaps(int model)
{
    TUVO_TRACE_ENTRY;

    RigCaps caps;
    caps.isNetworkOnly = model == HAMLIB_NETRIGCTL_MODEL;
    // Hamlib drivers always poll; nothing is pushed by the rig.
    caps.needPolling = true;

    const struct rig_caps *c = rig_get_caps(rig_model_t(model));
    // For an unknown model only isNetworkOnly and needPolling are filled in.
    if (!c)
        return caps;

    caps.canGetFreq = c->get_freq != nullptr;
    caps.canGetMode = c->get_mode != nullptr;
    caps.canGetVFO = c->get_vfo != nullptr;
    // Power needs both the level and the conversion to milliwatts, the same test checkPWRChange
    // makes before reading.
    caps.canGetPWR = (c->has_get_level & RIG_LEVEL_RFPOWER) && c->power2mW != nullptr;
    caps.canGetRIT = c->get_rit != nullptr && (c->has_get_func & RIG_FUNC_RIT);
    caps.canGetXIT = c->get_xit != nullptr && (c->has_get_func & RIG_FUNC_XIT);
    caps.canGetPTT = c->get_ptt != nullptr;
    caps.canGetKeySpeed = (c->has_get_level & RIG_LEVEL_KEYSPD) != 0;
    caps.canSendMorse = c->send_morse != nullptr;
    caps.canProcessDXSpot = isSmartSDRSliceRig(c);
    caps.needCIVAddr = isCIVAddrRig(c);
    caps.canGetSplit = c->get_split_vfo != nullptr && c->get_split_freq != nullptr;

    // A rigctld answers for whatever rig stands behind it.
    if (caps.isNetworkOnly) {
        caps.canGetPWR = true;
        caps.canGetRIT = true;
        caps.canGetXIT = true;
        caps.canGetKeySpeed = true;
    }

    caps.serialDataBits = c->serial_data_bits;
    caps.serialStopBits = c->serial_stop_bits;
    return caps;
}

bool HamlibRigDrv::usesSerialPort(int model)
{
    loadBackends();
    const struct rig_caps *caps = rig_get_caps(rig_model_t(model));
    // A model Hamlib does not know counts as serial.
    return !caps || caps->port_type == RIG_PORT_SERIAL;
}

bool HamlibRigDrv::hasConfParam(int model, const char *name)
{
    loadBackends();
    const struct rig_caps *caps = rig_get_caps(rig_model_t(model));
    if (!caps || !caps->cfgparams)
        return false;
    // The parameter table ends at a null name or at RIG_CONF_END, whichever comes first.
    for (const struct confparams *param = caps->cfgparams; param->name && param->token != RIG_CONF_END; ++param) {
        if (std::strcmp(param->name, name) == 0)
            return true;
    }
    return false;
}

bool HamlibRigDrv::isCIVAddrRig(const struct rig_caps *caps)
{
    const QString manufacturer = QString::fromLatin1(caps->mfg_name);
    // A case-insensitive match on the manufacturer name decides whether the settings ask for a
    // CI-V address.
    return manufacturer.contains(QLatin1String("Icom"), Qt::CaseInsensitive)
           || manufacturer.contains(QLatin1String("Ten-Tec"), Qt::CaseInsensitive);
}

bool HamlibRigDrv::isSmartSDRSliceRig(const struct rig_caps *caps)
{
    return QString::fromLatin1(caps->model_name).contains(QLatin1String("SmartSDR Slice"), Qt::CaseInsensitive);
}

serial_handshake_e HamlibRigDrv::stringToHamlibFlowControl(const QString &text)
{
    // Case-insensitive: "Hardware" and "hardware" both select hardware handshake; anything else
    // means none.
    const QString lower = text.toLower();
    if (lower == QLatin1String("software"))
        return RIG_HANDSHAKE_XONXOFF;
    if (lower == QLatin1String("hardware"))
        return RIG_HANDSHAKE_HARDWARE;
    return RIG_HANDSHAKE_NONE;
}

serial_parity_e HamlibRigDrv::stringToHamlibParity(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("even"))
        return RIG_PARITY_EVEN;
    if (lower == QLatin1String("odd"))
        return RIG_PARITY_ODD;
    if (lower == QLatin1String("mark"))
        return RIG_PARITY_MARK;
    if (lower == QLatin1String("space"))
        return RIG_PARITY_SPACE;
    return RIG_PARITY_NONE;
}

serial_control_state_e HamlibRigDrv::stringToHamlibSerialSignal(const QString &text)
{
    // Unlike the two helpers above, this compares case-sensitively, so "High" gives
    // RIG_SIGNAL_UNSET.
    if (text == QLatin1String("high"))
        return RIG_SIGNAL_ON;
    if (text == QLatin1String("low"))
        return RIG_SIGNAL_OFF;
    return RIG_SIGNAL_UNSET;
}

// ---- Errors

QString HamlibRigDrv::hamlibErrorString(int errorStatus)
{
    TUVO_TRACE_ENTRY;

    // rigerror() is only logged; the returned text comes from rigerror2().
    qCWarning(lcRuntime) << "Detail" << rigerror(errorStatus);
    // One static buffer inside Hamlib: copy it at once.
    const QString text = QString::fromLocal8Bit(rigerror2(errorStatus));
    qCWarning(lcRuntime) << text;
    return text;
}

bool HamlibRigDrv::isRigRespOK(int errorStatus, const QString &errorName, bool emitError)
{
    // A good read made with emitError withdraws a soft error of the same name still waiting in
    // errorBuffer, so a refusal that cleared itself before the timer fired is never reported.
    if (errorStatus == RIG_OK) {
        if (emitError)
            errorBuffer.remove(errorName);
        return true;
    }

    qCDebug(lcParams) << errorStatus << errorName << emitError;
    // Every failure, emitting or not, leaves its text in lastErrorText.
    lastErrorText = hamlibErrorString(errorStatus);
    // Checked before emitError, so a missing answer never reaches errorBuffer or errorOccurred;
    // only the latest one of a cycle is kept for checkRigStateChange.
    if (isNoAnswerError(std::abs(errorStatus))) {
        // Counted by the poll: one late answer is no lost link.
        unanswered = qMakePair(errorName, lastErrorText);
        return false;
    }
    // Reads and commands that may fail without harm only log and set lastErrorText.
    if (!emitError)
        return false;

    // Buffered by name, so repeats of one read overwrite its text instead of piling up.
    if (isSoftError(std::abs(errorStatus))) {
        errorBuffer.insert(errorName, lastErrorText);
        // An already running timer is not restarted, so the wait counts from the first soft error,
        // not the latest.
        if (!errorTimer->isActive()) {
            qCDebug(lcRuntime) << "Starting Error Timer";
            errorTimer->start(errorReportIntervalMs);
        }
    } else {
        qCWarning(lcRuntime) << "Hard Error";
        emit errorOccurred(errorName, lastErrorText);
    }
    return false;
}

void HamlibRigDrv::checkErrorCounter()
{
    TUVO_TRACE_ENTRY;

    // Also returns when every buffered error was withdrawn by a later good read.
    if (errorBuffer.isEmpty())
        return;

    qCDebug(lcRuntime) << errorBuffer;
    // Only one buffered error is reported, the first in the buffer's order; the others are dropped
    // by clear(), since one errorOccurred already closes the rig.
    const auto first = errorBuffer.cbegin();
    const QString name = first.key();
    const QString text = first.value();
    errorBuffer.clear();
    emit errorOccurred(name, text);
}

// ---- Polling

void HamlibRigDrv::checkRigStateChange()
{
    TUVO_TRACE_ENTRY;

    if (!drvLock.tryLock(lockWaitMs)) {
        qCDebug(lcRuntime) << "Waited too long";
        return;
    }

    qCDebug(lcRuntime) << "Getting Rig state";
    // Cleared before the cycle, so only a missing answer from this cycle counts.
    unanswered.reset();
    checkChanges();
    // Cleared after a single cycle, so sendState() makes exactly one cycle emit everything; a
    // cycle cut short by a missing answer clears it as well, and the reads after that point are
    // not resent.
    forceSendState = false;
    if (unanswered) {
        // A rig (or its daemon) that is busy for a moment answers a later poll.
        if (++unansweredPolls < pollsBeforeLinkLost) {
            qCWarning(lcRuntime) << "No answer from the rig," << unansweredPolls << "poll(s) in a row";
        } else {
            qCWarning(lcRuntime) << "Link lost";
            unansweredPolls = 0;
            emit linkLost(unanswered->first, unanswered->second);
        }
    } else {
        unansweredPolls = 0;
    }
    // Restarted here, so a whole interval passes after a cycle however long its reads took.
    pollTimer->start(int(rigProfile.pollinterval));
    drvLock.unlock();
}

void HamlibRigDrv::checkChanges()
{
    // A read without an answer waited out the whole time-out: the rest of the cycle would wait
    // as long for each read, so the cycle ends there.
    if (!checkFreqChange() || unanswered)
        return;
    checkPTTChange();
    // Tested before mode for a silent PTT read and again after it for a silent mode read.
    if (unanswered || !checkModeChange() || unanswered)
        return;
    for (void (HamlibRigDrv::*step)() : {&HamlibRigDrv::checkVFOChange, &HamlibRigDrv::checkSplitChange,
                                         &HamlibRigDrv::checkPWRChange, &HamlibRigDrv::checkRITChange,
                                         &HamlibRigDrv::checkXITChange, &HamlibRigDrv::checkKeySpeedChange}) {
        (this->*step)();
        if (unanswered)
            return;
    }
}

double HamlibRigDrv::getRITFreq() const
{
    // Both terms are in Hz; emitFrequencies converts to MHz.
    return currFreq + currRIT;
}

void HamlibRigDrv::emitFrequencies()
{
    // RIT and XIT go out as absolute frequencies, not offsets; for example 14074000 Hz with a 500
    // Hz RIT gives 14.074 and 14.0745 MHz.
    emit frequencyChanged(currFreq / 1000000.0, getRITFreq() / 1000000.0, (currFreq + currXIT) / 1000000.0);
}

bool HamlibRigDrv::rigActive() const
{
    if (!rig)
        qCWarning(lcRuntime) << "Rig is not active";
    return rig != nullptr;
}

bool HamlibRigDrv::readEnabled(bool enabled, const char *disabledText)
{
    if (!enabled)
        qCDebug(lcRuntime) << disabledText;
    return enabled;
}

bool HamlibRigDrv::checkFreqChange()
{
    if (!rigActive())
        return false;
    // A read switched off in the profile or missing in the backend returns true, so the cycle goes
    // on to the next read.
    if (!readEnabled(rigProfile.get_freq && rig->caps->get_freq, "Get Freq is disabled"))
        return true;

    freq_t vfoFreq = 0;
    // Frequency and mode are the two reads made with emitError true, so only their failures can
    // reach errorOccurred.
    if (!isRigRespOK(rig_get_freq(rig, RIG_VFO_CURR, &vfoFreq), GenericRigDrv::tr("Get Frequency Error"), true))
        return false;

    // An exact comparison in Hz: any change, however small, is emitted.
    if (vfoFreq != currFreq || forceSendState) {
        currFreq = vfoFreq;
        emitFrequencies();
    }
    return true;
}

void HamlibRigDrv::checkPTTChange()
{
    if (!rigActive())
        return;
    // Only a model whose PTT is keyed over CAT can tell its PTT state.
    const ptt_type_t modelPtt = rig->caps->ptt_type;
    if (!readEnabled(rigProfile.get_ptt && rig->caps->get_ptt
                         && (modelPtt == RIG_PTT_RIG || modelPtt == RIG_PTT_RIG_MICDATA),
                     "Get PTT is disabled"))
        return;

    ptt_t ptt = RIG_PTT_OFF;
    if (!isRigRespOK(rig_get_ptt(rig, RIG_VFO_CURR, &ptt), GenericRigDrv::tr("Get PTT Error"), false))
        return;

    // Any state but off counts as transmitting, mic and data PTT included.
    const bool on = ptt != RIG_PTT_OFF;
    if (on != currPTT || forceSendState) {
        currPTT = on;
        emit pttChanged(currPTT);
    }
}

QPair<QString, QString> HamlibRigDrv::modeAndSubmode(rmode_t mode)
{
    // Modes outside this list, such as the digital ones Hamlib names, give an empty mode and
    // submode; the raw name still goes out with modeChanged.
    switch (mode) {
    case RIG_MODE_AM:
    case RIG_MODE_AMS:
    case RIG_MODE_SAL:
    case RIG_MODE_SAH:
    case RIG_MODE_PKTAM:
        return {QStringLiteral("AM"), QString()};
    case RIG_MODE_CW:
    case RIG_MODE_CWR:
        return {QStringLiteral("CW"), QString()};
    case RIG_MODE_USB:
    case RIG_MODE_PKTUSB:
    case RIG_MODE_ECSSUSB:
        return {QStringLiteral("SSB"), QStringLiteral("USB")};
    case RIG_MODE_LSB:
    case RIG_MODE_PKTLSB:
    case RIG_MODE_ECSSLSB:
        return {QStringLiteral("SSB"), QStringLiteral("LSB")};
    case RIG_MODE_RTTY:
    case RIG_MODE_RTTYR:
        return {QStringLiteral("RTTY"), QString()};
    case RIG_MODE_FM:
    case RIG_MODE_WFM:
    case RIG_MODE_PKTFM:
    case RIG_MODE_FMN:
        return {QStringLiteral("FM"), QString()};
    default:
        return {};
    }
}

bool HamlibRigDrv::checkModeChange()
{
    if (!rigActive())
        return false;
    if (!readEnabled(rigProfile.get_mode && rig->caps->get_mode, "Get Mode is disabled"))
        return true;

    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    const vfo_t vfo = rigProfile.model == int(modelModeWithoutVfo) ? RIG_VFO_NONE : RIG_VFO_CURR;
    if (!isRigRespOK(rig_get_mode(rig, vfo, &mode, &width), GenericRigDrv::tr("Get Mode Error"), true))
        return false;

    // A width the rig does not tell (-1) is no change by itself.
    if (mode != currMode || (width != RIG_PASSBAND_NOCHANGE && width != currPBWidth) || forceSendState) {
        currMode = mode;
        currPBWidth = width;
        const QPair<QString, QString> names = modeAndSubmode(currMode);
        // The raw name is Hamlib's own mode name, the same form setRawMode later parses.
        emit modeChanged(QString::fromLatin1(rig_strrmode(currMode)), names.first, names.second,
                         int(currPBWidth));
    }
    return true;
}

void HamlibRigDrv::checkVFOChange()
{
    if (!rigActive() || !readEnabled(rigProfile.get_vfo && rig->caps->get_vfo, "Get VFO is disabled"))
        return;

    // A failed VFO read only logs and keeps the last VFO.
    vfo_t vfo = 0;
    if (!isRigRespOK(rig_get_vfo(rig, &vfo), GenericRigDrv::tr("Get VFO Error"), false))
        return;

    if (vfo != currVFO || forceSendState) {
        currVFO = vfo;
        emit vfoChanged(QString::fromLatin1(rig_strvfo(currVFO)));
    }
}

void HamlibRigDrv::checkSplitChange()
{
    // Gated by the profile alone; a backend without split fails here and the failure is only
    // logged.
    if (!rigActive() || !readEnabled(rigProfile.get_split, "Get SPLIT is disabled"))
        return;

    split_t split = RIG_SPLIT_OFF;
    vfo_t txVfo = 0;
    if (!isRigRespOK(rig_get_split_vfo(rig, RIG_VFO_CURR, &split, &txVfo),
                     GenericRigDrv::tr("Get Split Error"), false)) {
        qCDebug(lcRuntime) << "Get Split is not supported or failed";
        return;
    }

    const bool on = split == RIG_SPLIT_ON;
    if (on != currSplit || forceSendState) {
        currSplit = on;
        emit splitChanged(currSplit);
    }

    // Zeroed while split is off, so the first TX frequency read after split comes back on always
    // counts as a change, e.g. 0 against 14080000 Hz.
    if (!currSplit) {
        currTXFreq = 0;
        return;
    }

    freq_t txFreq = 0;
    if (!isRigRespOK(rig_get_split_freq(rig, RIG_VFO_CURR, &txFreq),
                     GenericRigDrv::tr("Get TX Frequency Error"), false))
        return;
    if (txFreq != currTXFreq || forceSendState) {
        currTXFreq = txFreq;
        emit txFrequencyChanged(currTXFreq / 1000000.0);
    }
}

void HamlibRigDrv::checkPWRChange()
{
    if (!rigActive()
        || !readEnabled(rigProfile.get_pwr && rig_has_get_level(rig, RIG_LEVEL_RFPOWER) && rig->caps->power2mW,
                        "Get PWR is disabled"))
        return;

    value_t level;
    level.f = 0;
    if (!isRigRespOK(rig_get_level(rig, RIG_VFO_CURR, RIG_LEVEL_RFPOWER, &level),
                     GenericRigDrv::tr("Get PWR Error"), false))
        return;

    unsigned int milliwatts = 0;
    // The level comes as a fraction of full power; Hamlib turns it into milliwatts using the
    // frequency and mode from this same cycle.
    if (!isRigRespOK(rig_power2mW(rig, &milliwatts, level.f, currFreq, currMode),
                     GenericRigDrv::tr("Get PWR (power2mw) Error"), false))
        return;

    if (milliwatts != currPWR || forceSendState) {
        currPWR = milliwatts;
        // Stored in mW, emitted in W: 50000 mW goes out as 50.0.
        emit powerChanged(currPWR / 1000.0);
    }
}

void HamlibRigDrv::checkOffsetChange(setting_t function, bool enabled, const char *disabledText,
                                     const QString &functionError, const QString &offsetError, double &stored,
                                     void (GenericRigDrv::*changed)(double))
{
    // Shared by RIT and XIT: stored holds the offset in Hz, and changed names the signal that
    // reports it in MHz.
    if (!readEnabled(enabled && rig_has_get_func(rig, function), disabledText))
        return;

    int on = 0;
    if (!isRigRespOK(rig_get_func(rig, RIG_VFO_CURR, function, &on), functionError, false))
        return;

    // A rig with the function off has no offset, whatever value it holds.
    shortfreq_t value = 0;
    if (on) {
        const int result = function == RIG_FUNC_RIT ? rig_get_rit(rig, RIG_VFO_CURR, &value)
                                                    : rig_get_xit(rig, RIG_VFO_CURR, &value);
        // An offset that cannot be read counts as zero, which emits a change if a non-zero offset
        // was stored.
        if (!isRigRespOK(result, offsetError, false))
            value = 0;
    }

    if (double(value) != stored || forceSendState) {
        stored = double(value);
        emit(this->*changed)(stored / 1000000.0);
        // Frequencies go out again because the RIT and XIT frequencies are built from the offset
        // just stored.
        emitFrequencies();
    }
}

void HamlibRigDrv::checkRITChange()
{
    if (!rigActive())
        return;
    checkOffsetChange(RIG_FUNC_RIT, rigProfile.get_rit && rig->caps->get_rit, "Get RIT is disabled",
                      GenericRigDrv::tr("Get RIT Function Error"), GenericRigDrv::tr("Get RIT Error"), currRIT,
                      &GenericRigDrv::ritChanged);
}

void HamlibRigDrv::checkXITChange()
{
    if (!rigActive())
        return;
    checkOffsetChange(RIG_FUNC_XIT, rigProfile.get_xit && rig->caps->get_xit, "Get XIT is disabled",
                      GenericRigDrv::tr("Get XIT Function Error"), GenericRigDrv::tr("Get XIT Error"), currXIT,
                      &GenericRigDrv::xitChanged);
}

void HamlibRigDrv::checkKeySpeedChange()
{
    if (!rigActive() || !readEnabled(rigProfile.get_key_speed && rig_has_get_level(rig, RIG_LEVEL_KEYSPD),
                                     "Get KeySpeed is disabled"))
        return;

    value_t level;
    level.i = 0;
    if (!isRigRespOK(rig_get_level(rig, RIG_VFO_CURR, RIG_LEVEL_KEYSPD, &level),
                     GenericRigDrv::tr("Get KeySpeed Error"), false))
        return;

    // The rig's integer level is taken as WPM without range checks.
    const unsigned int wpm = unsigned(level.i);
    if (wpm != currKeySpeed || forceSendState) {
        currKeySpeed = wpm;
        emit keySpeedChanged(currKeySpeed);
    }
}

void HamlibRigDrv::sendState()
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&drvLock);
    // Set under drvLock, so it cannot be cleared by a cycle already running; the next full cycle
    // emits everything.
    forceSendState = true;
}

void HamlibRigDrv::stopTimers()
{
    TUVO_TRACE_ENTRY;

    // Only the timers stop; a cycle already inside checkChanges finishes.
    pollTimer->stop();
    errorTimer->stop();
}

// ---- Commands

template<typename Fn>
void HamlibRigDrv::command(Fn fn)
{
    qCDebug(lcRuntime) << "Waiting for Drv mutex";
    // The lock is held through fn and its pause, so a poll cycle waiting on tryLock sees the
    // command finished.
    QMutexLocker locker(&drvLock);
    qCDebug(lcRuntime) << "Using Drv";
    // With no rig structure the command is skipped after a log line.
    if (rigActive())
        fn();
}

void HamlibRigDrv::commandSleep()
{
    // Blocks the rig thread, which is where every command runs.
    QThread::msleep(commandPauseMs);
}

void HamlibRigDrv::setFrequency(double freqHz)
{
    TUVO_TRACE_ENTRY;
    // Goes through the VFO form, so the get_freq gate and the comparison with the last read apply
    // here too.
    setFrequency(VFO1, freqHz);
}

void HamlibRigDrv::setFrequency(VFOID vfo, double freqHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << freqHz;

    // The profile's frequency read switch also gates setting it.
    if (!rigProfile.get_freq)
        return;

    command([&] {
        if (vfo == VFO1) {
            // What the last poll read needs no command.
            if (freqHz == currFreq)
                return;
            isRigRespOK(rig_set_freq(rig, RIG_VFO_CURR, freqHz), GenericRigDrv::tr("Set Frequency Error"), false);
            commandSleep();
        } else if (vfo == VFO2) {
            // currTXFreq is 0 while split is off, so asking for a TX frequency of 0 then sends
            // nothing; VFOs other than VFO1 and VFO2 are ignored.
            if (freqHz == currTXFreq)
                return;
            // A rigctld drops the VFO of a frequency command (its VFO mode is off), so the TX VFO
            // named there would retune the receive VFO; it takes a TX frequency as split frequency.
            const int result = rig->caps->rig_model == HAMLIB_NETRIGCTL_MODEL
                                   ? rig_set_split_freq(rig, RIG_VFO_CURR, freqHz)
                                   : rig_set_freq(rig, RIG_VFO_TX, freqHz);
            isRigRespOK(result, GenericRigDrv::tr("Set TX Frequency Error"), false);
            commandSleep();
        }
    });
}

void HamlibRigDrv::setRawMode(const QString &rawMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode;

    if (!rigProfile.get_mode)
        return;

    command([&] {
        // An unknown name parses as RIG_MODE_NONE and nothing is sent; the mode already read by
        // the last poll is skipped too.
        const rmode_t mode = rig_parse_mode(rawMode.toLatin1().constData());
        if (mode == RIG_MODE_NONE || mode == currMode)
            return;
        __setMode(mode);
    });
}

void HamlibRigDrv::__setMode(rmode_t mode)
{
    // The passband is left as the rig has it.
    isRigRespOK(rig_set_mode(rig, RIG_VFO_CURR, mode, RIG_PASSBAND_NOCHANGE),
                GenericRigDrv::tr("Set Mode Error"), false);
    commandSleep();
}

QString HamlibRigDrv::rawModeFor(const QString &mode, const QString &submode, bool digiVariant,
                                 const QList<QString> &rigModes)
{
    // The submode wins when it is set: SSB with USB asks for USB, and with digiVariant for PKTUSB,
    // but only if the rig lists PKTUSB; RTTY with no submode asks for RTTY.
    QString rawMode = submode;
    if (digiVariant && (submode == QLatin1String("USB") || submode == QLatin1String("LSB"))) {
        const QString dataMode = QStringLiteral("PKT") + submode;
        if (rigModes.contains(dataMode))
            rawMode = dataMode;
    }
    return rawMode.isEmpty() ? mode : rawMode;
}

void HamlibRigDrv::setMode(const QString &mode, const QString &submode, bool digiVariant)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode << submode << digiVariant;

    setRawMode(rawModeFor(mode, submode, digiVariant, modeList));
}

void HamlibRigDrv::setPTT(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    if (!rigProfile.get_ptt)
        return;

    command([&] {
        // A rig with no PTT line configured gets no command.
        if (rig->state.pttport.type.ptt == RIG_PTT_NONE)
            return;

        isRigRespOK(rig_set_ptt(rig, RIG_VFO_CURR, on ? RIG_PTT_ON : RIG_PTT_OFF), GenericRigDrv::tr("Set PTT Error"),
                    false);
        commandSleep();
    });
}

vfo_t HamlibRigDrv::getTxVfo() const
{
    // VFO B where the rig has it, otherwise the sub receiver.
    const vfo_t txVfo = (rig->state.vfo_list & RIG_VFO_B) ? RIG_VFO_B : RIG_VFO_SUB;
    qCDebug(lcRuntime) << "txVfo:" << rig_strvfo(txVfo);
    return txVfo;
}

void HamlibRigDrv::setSplit(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    if (!rigProfile.get_split)
        return;

    command([&] {
        if (on) {
            // Split means receiving on the first VFO and sending on the second.
            const vfo_t rxVfo = (rig->state.vfo_list & RIG_VFO_A) ? RIG_VFO_A : RIG_VFO_MAIN;
            const int result = rig_set_vfo(rig, rxVfo);
            qCDebug(lcRuntime) << "Forced RX VFO to" << rig_strvfo(rxVfo) << "result:" << result;
            commandSleep();
        }

        isRigRespOK(rig_set_split_vfo(rig, RIG_VFO_TX, on ? RIG_SPLIT_ON : RIG_SPLIT_OFF, getTxVfo()),
                    GenericRigDrv::tr("Set Split Error"), false);
        commandSleep();
    });
}

void HamlibRigDrv::__setKeySpeed(short wpm)
{
    // A negative speed sends nothing.
    if (wpm < 0)
        return;

    value_t level;
    level.i = wpm;
    isRigRespOK(rig_set_level(rig, RIG_VFO_CURR, RIG_LEVEL_KEYSPD, level),
                GenericRigDrv::tr("Set KeySpeed Error"), false);
    commandSleep();
}

void HamlibRigDrv::setKeySpeed(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    if (!rigProfile.get_key_speed)
        return;

    // setKeySpeed and syncKeySpeed share this path and differ only in the profile flag that gates
    // them.
    command([&] {
        __setKeySpeed(wpm);
    });
}

void HamlibRigDrv::syncKeySpeed(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    if (!rigProfile.key_speed_sync)
        return;

    command([&] {
        __setKeySpeed(wpm);
    });
}

void HamlibRigDrv::sendMorse(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    command([&] {
        // Newlines are stripped from a copy; text that is empty after that sends nothing.
        const QString morse = QString(text).remove(QLatin1Char('\n'));
        if (morse.isEmpty())
            return;

        isRigRespOK(rig_send_morse(rig, RIG_VFO_CURR, morse.toLocal8Bit().constData()),
                    GenericRigDrv::tr("Cannot sent Morse"), false);
        commandSleep();
    });
}

void HamlibRigDrv::stopMorse()
{
    TUVO_TRACE_ENTRY;

    command([&] {
        isRigRespOK(rig_stop_morse(rig, RIG_VFO_CURR), GenericRigDrv::tr("Cannot stop Morse"), false);
        commandSleep();
    });
}

QString HamlibRigDrv::spotCommand(quint32 sequence, const DxSpot &spot)
{
    const QColor color = spotColor(spot);
    // Written as alpha, red, green, blue in hex: the grey fallback from spotColor becomes
    // "#FFBBC2C3".
    const QString colorText = QString::asprintf("#%02X%02X%02X%02X", color.alpha(), color.red(),
                                                color.green(), color.blue());

    // All placeholders at once: a "%N" inside the callsign stays text.
    return QStringLiteral("C%1|spot add rx_freq=%2 callsign=%3 color=%4 source=Tuvo timestamp=%5 "
                          "lifetime_seconds=300 priority=4\n")
        .arg(QString::number(sequence), QString::number(spot.freq, 'f', 3), spot.callsign.trimmed().toUpper(),
             colorText, QString::number(spot.dateTime.toSecsSinceEpoch()));
}

void HamlibRigDrv::sendDXSpot(const DxSpot &spot)
{
    TUVO_TRACE_ENTRY;

    // No frequency read yet: the rig is not talking to us.
    if (currFreq == 0)
        return;
    // Needs both a rig structure and a successful open.
    if (!rig || !opened) {
        qCWarning(lcRuntime) << "Rig is not active";
        return;
    }
    // Only a Slice rig understands the spot command; for any other rig the spot is dropped without
    // a log.
    if (!isSmartSDRSliceRig(rig->caps))
        return;

    // Each spot gets the next number, before the command is built.
    ++spotCounter;
    const QByteArray command = spotCommand(spotCounter, spot).toUtf8();
    unsigned char terminator = '\n';
    // No answer is read back; the newline is passed as the terminator, and a failure is only
    // logged.
    const int result = rig_send_raw(rig, reinterpret_cast<const unsigned char *>(command.constData()),
                                    int(command.size()), nullptr, 0, &terminator);
    if (result != RIG_OK)
        qCWarning(lcRuntime) << "rig_send_raw failed:" << result << hamlibErrorString(result);
}

// Both are written by open() only, on the thread that opens the driver, which is the one that
// asks: the rig worker asks as soon as the rig is ready, while open() still holds drvLock.
QList<QString> HamlibRigDrv::getAvailableModes()
{
    TUVO_TRACE_ENTRY;
    return modeList;
}

bool HamlibRigDrv::isMorseOverCatSupported()
{
    TUVO_TRACE_ENTRY;
    // Set once by open() from whether the backend has send_morse; false before that.
    return morseOverCat;
}

#include "moc_hamlibrigdrv.cpp"

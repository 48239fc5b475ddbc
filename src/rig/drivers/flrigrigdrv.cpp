/*
 * Drives a radio through an flrig server by posting XML-RPC calls over HTTP and parsing each
 * answer into a QVariant. open asks for the rig's mode names. Their answer marks the rig ready and
 * starts one poll chain per property: each answer is compared with a cached value, a signal is
 * emitted on change, and the same request is scheduled again after the poll interval. Set commands
 * go out only once the rig is ready and the profile enables them, and their answers have no
 * handler. Every request races a single-shot time-out timer against the reply's finished signal.
 * Rig mode names are translated through a fixed table, filtered to the names the rig reports.
 */
#include "rig/drivers/flrigrigdrv.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "core/debuglog.h"
#include "data/dxspot.h"

TUVO_LOGGING_MODULE("tuvo.rig.driver.flrigrigdrv")

namespace {

// Formats a frequency in MHz with five decimals for the log, e.g. 14.074 becomes "14.07400".
QString mhz(double freq)
{
    return QString::number(freq, 'f', 5);
}

} // namespace

FlrigRigDrv::FlrigRigDrv(const RigProfile &profile, QObject *parent)
    : GenericRigDrv(profile, parent)
    , networkManager(new QNetworkAccessManager(this))
    , serverUrl(QStringLiteral("http://%1:%2/").arg(profile.hostname).arg(profile.netport), QUrl::TolerantMode)
{
    TUVO_TRACE_ENTRY;

    // Only query methods get a handler. handleXmlRpcResponse looks an answer up by the name of the
    // method sent, so a set command's answer is never parsed. The answer to rig.get_vfoB is taken
    // as the split TX frequency.
    responseHandlers.insert(QStringLiteral("rig.get_modes"), &FlrigRigDrv::rspGET_MODES);
    responseHandlers.insert(QStringLiteral("rig.get_vfo"), &FlrigRigDrv::rspGET_VFO);
    responseHandlers.insert(QStringLiteral("rig.get_mode"), &FlrigRigDrv::rspGET_MODE);
    responseHandlers.insert(QStringLiteral("rig.get_bw"), &FlrigRigDrv::rspGET_BW);
    responseHandlers.insert(QStringLiteral("rig.get_power"), &FlrigRigDrv::rspGET_POWER);
    responseHandlers.insert(QStringLiteral("rig.get_AB"), &FlrigRigDrv::rspGET_AB);
    responseHandlers.insert(QStringLiteral("rig.get_ptt"), &FlrigRigDrv::rspGET_PTT);
    responseHandlers.insert(QStringLiteral("rig.cwio_get_wpm"), &FlrigRigDrv::rspCWIO_GET_WPM);
    responseHandlers.insert(QStringLiteral("rig.get_split"), &FlrigRigDrv::rspGET_SPLIT);
    responseHandlers.insert(QStringLiteral("rig.get_vfoB"), &FlrigRigDrv::rspGET_TX_FREQ);

    // The table must exist before the first answer to rig.get_modes arrives, because that answer
    // is filtered through it.
    buildModeMappingHash();
}

FlrigRigDrv::~FlrigRigDrv()
{
    TUVO_TRACE_ENTRY;

    // Replies still running belong to the manager; it goes once the event loop gets to it.
    networkManager->deleteLater();
}

QList<QPair<int, QString>> FlrigRigDrv::getModelList()
{
    TUVO_TRACE_ENTRY;
    // A single model; getCaps ignores the model number.
    return {{1, QStringLiteral("FLRig")}};
}

RigCaps FlrigRigDrv::getCaps(int model)
{
    TUVO_TRACE_ENTRY;
    Q_UNUSED(model)

    return RigCaps(true,    // freq
                   true,    // mode
                   true,    // VFO
                   true,    // power
                   false,   // RIT
                   false,   // XIT
                   true,    // PTT
                   true,    // key speed
                   true,    // Morse
                   true,    // network only
                   true,    // polling
                   false,   // DX spots
                   8, 1,
                   false,   // CI-V address
                   true);   // split
}

// ---- Mode mapping

void FlrigRigDrv::buildModeMappingHash()
{
    TUVO_TRACE_ENTRY;

    // Every name in a group maps to the same mode, submode and digital flag.
    struct Group
    {
        const char *mode;
        const char *submode;
        bool isDigital;
        QList<const char *> names;
    };
    // Built once per process as a static. Names are matched exactly, including case, against what
    // the rig reports. Example: "PKT-U" maps to SSB, USB, digital, and "DSB" maps to SSB with no
    // submode.
    static const QList<Group> groups = {
        {"CW", "", false, {"A1A", "CW", "CW2.4", "CW500", "CW-L", "CWL", "CW-LSB", "CW-N", "CWN", "CW-NR", "CW-R",
                           "CW-U", "CWU", "CW-USB", "LCW", "UCW"}},
        {"AM", "", false, {"AM", "AM-2", "AM2.4", "AM6.0", "AM-N", "AMN", "AM-syn", "AM(Sync)", "AMW", "H3E"}},
        {"AM", "", true, {"AM-D", "AM-D1", "AM-D2", "AM-D3"}},
        {"FM", "", false, {"FM", "FM(1)", "FM1", "FM(2)", "FM2", "FM-M", "FM-N", "FMN", "FM-W", "FMW", "NFM", "W-FM",
                           "WFM"}},
        {"FM", "", true, {"DATA-FM", "DATA-FMN", "D-FM", "DFM", "FM-D", "FM-D1", "FM-D2", "FM-D3", "PKT(FM)",
                          "PKT-FM"}},
        {"SSB", "USB", false, {"USB"}},
        {"SSB", "LSB", false, {"LSB"}},
        {"SSB", "", false, {"DSB"}},
        {"SSB", "USB", true, {"DATA", "DATA-U", "DATA-USB", "DIG", "DIGI", "DIGU", "D-USB", "PKT", "PKT-U", "USB-D",
                              "USB-D1", "USB-D2", "USB-D3", "USER-U"}},
        {"SSB", "LSB", true, {"DATA2-LSB", "DATA-L", "DATA-LSB", "DATA-R", "DIGL", "D-LSB", "LSB-D", "LSB-D1",
                              "LSB-D2", "LSB-D3", "PKT(L)", "PKT-L", "USER-L"}},
        {"RTTY", "", true, {"F1B", "FSK", "FSK-R", "PSK", "PSK-R", "RTTY", "RTTY(L)", "RTTY-L", "RTTY-R", "RTTY(U)",
                            "RTTY-U"}},
        {"DIGITALVOICE", "C4FM", true, {"C4FM"}},
        {"DIGITALVOICE", "DSTAR", true, {"DV", "DV-R"}},
    };

    // Cleared first so that a rebuild starts from the table alone; if a name were listed twice,
    // insert would keep the later group's mapping.
    modeMappingHash.clear();
    for (const Group &group : groups) {
        const ModeMapping mapping{QString::fromLatin1(group.mode), QString::fromLatin1(group.submode),
                                  group.isDigital};
        for (const char *name : group.names)
            modeMappingHash.insert(QString::fromLatin1(name), mapping);
    }
}

QString FlrigRigDrv::getModeNormalizedText(const QString &rawMode, QString &submode) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode;

    // An unknown raw name gives an empty mode and clears the submode, so both outputs are set on
    // every path.
    const auto it = modeMappingHash.constFind(rawMode);
    if (it == modeMappingHash.cend()) {
        submode = QString();
        qCDebug(lcRuntime) << "Result" << QString() << QString();
        return QString();
    }
    submode = it->submode;
    qCDebug(lcRuntime) << "Result" << it->mode << it->submode << it->isDigital;
    return it->mode;
}

QString FlrigRigDrv::mode2RawMode(const QString &mode, const QString &submode, bool digiVariant) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode << submode << digiVariant;

    // Locked because updateAvailableModes swaps availableModes in; the lock is held for the whole
    // scan.
    QMutexLocker locker(&modesLock);
    // The first rig name, in the rig's own order, whose mapping matches all three values wins. For
    // example, SSB, USB, not digital picks "USB" when the rig lists it. With no match, the empty
    // result makes setRawMode do nothing.
    for (const auto &[name, mapping] : availableModes) {
        qCDebug(lcRuntime) << "Key:" << name << "Values:" << mapping.mode << mapping.submode << mapping.isDigital;
        if (mapping.mode == mode && mapping.submode == submode && mapping.isDigital == digiVariant)
            return name;
    }
    return QString();
}

void FlrigRigDrv::updateAvailableModes(const QStringList &rigModes)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rigModes;

    // Built aside, so that a reader on another thread never sees half a list.
    QList<QPair<QString, ModeMapping>> modes;
    // kept drops a name the rig lists twice; names missing from modeMappingHash are dropped too,
    // so only modes that can be mapped back are offered.
    QStringList kept;
    for (const QString &name : rigModes) {
        const auto it = modeMappingHash.constFind(name);
        if (it == modeMappingHash.cend() || kept.contains(name))
            continue;
        modes.append({name, *it});
        kept.append(name);
    }
    qCDebug(lcRuntime) << "Rig Modes" << kept;

    QMutexLocker locker(&modesLock);
    // Only the swap is done under the lock; building the local list above needs none.
    availableModes.swap(modes);
}

// ---- Operations

bool FlrigRigDrv::open()
{
    TUVO_TRACE_ENTRY;

    // Returns at once. Readiness comes later, when rspGET_MODES sets rigReady, so until then every
    // set command below is dropped. The CW-off request also clears cwioSending.
    reqGET_MODES();
    reqCWIO_SEND(false);
    return true;
}

bool FlrigRigDrv::isMorseOverCatSupported()
{
    TUVO_TRACE_ENTRY;
    // Morse text goes out through rig.cwio_text in sendMorse.
    return true;
}

QList<QString> FlrigRigDrv::getAvailableModes()
{
    TUVO_TRACE_ENTRY;

    // Returns a copy of the names, in rig order, taken under the lock.
    QMutexLocker locker(&modesLock);
    QList<QString> names;
    names.reserve(availableModes.size());
    for (const auto &entry : std::as_const(availableModes))
        names.append(entry.first);
    return names;
}

void FlrigRigDrv::setFrequency(VFOID vfo, double freqHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << freqHz;

    // Setting the frequency depends on the profile's get_freq flag, the same flag that enables
    // frequency polling.
    if (!rigProfile.get_freq || !rigReady)
        return;

    // VFO1 goes through the single-VFO overload with its same-frequency skip; any other VFO sends
    // rig.set_vfoB with no such check.
    if (vfo == VFO1)
        setFrequency(freqHz);
    else
        sendXmlRpcCommand(QStringLiteral("rig.set_vfoB"), {freqHz}, true);
}

void FlrigRigDrv::setFrequency(double freqHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freqHz;

    if (!rigProfile.get_freq || !rigReady)
        return;

    // currFreq holds MHz as the last poll read it, so the Hz argument is scaled first: 14074000 Hz
    // becomes 14.074. The comparison is exact, so only a request for the value last read back is
    // skipped.
    if (freqHz / 1e6 == currFreq) {
        qCDebug(lcRuntime) << "The same Freq - skip change";
        return;
    }
    sendXmlRpcCommand(QStringLiteral("rig.set_vfo"), {freqHz}, true);
}

void FlrigRigDrv::setSplit(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    if (!rigProfile.get_split || !rigReady)
        return;
    // Sent as 1 or 0 so that xmlRpcRequest writes an i4.
    sendXmlRpcCommand(QStringLiteral("rig.set_split"), {on ? 1 : 0}, true);
}

void FlrigRigDrv::setRawMode(const QString &rawMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode;

    if (!rigProfile.get_mode || rawMode.isEmpty() || !rigReady)
        return;

    // currRawMode is the name the last mode poll read, so asking for the current mode costs no
    // call.
    if (rawMode == currRawMode) {
        qCDebug(lcRuntime) << "The same Mode - skip change";
        return;
    }
    sendXmlRpcCommand(QStringLiteral("rig.set_mode"), {rawMode}, true);
}

void FlrigRigDrv::setMode(const QString &mode, const QString &submode, bool digiVariant)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode << submode << digiVariant;

    // A mode that no rig name maps to gives an empty name, which setRawMode ignores.
    setRawMode(mode2RawMode(mode, submode, digiVariant));
}

void FlrigRigDrv::setPTT(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    if (!rigProfile.get_ptt || !rigReady)
        return;
    // xmlRpcRequest has no case for a bool, so this value goes out in a string element.
    sendXmlRpcCommand(QStringLiteral("rig.set_ptt"), {on}, true);
}

void FlrigRigDrv::setKeySpeed(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    // A speed of zero or less is ignored; the int cast makes the value an i4.
    if (wpm <= 0 || !rigReady || !rigProfile.get_key_speed)
        return;
    sendXmlRpcCommand(QStringLiteral("rig.cwio_set_wpm"), {int(wpm)}, true);
}

void FlrigRigDrv::syncKeySpeed(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    // Syncing needs key_speed_sync in the profile, and setKeySpeed then also needs get_key_speed.
    if (!rigProfile.key_speed_sync || !rigReady)
        return;
    setKeySpeed(wpm);
}

void FlrigRigDrv::sendMorse(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    if (text.isEmpty() || !rigReady)
        return;

    // "[" opens a transmission in flrig's CW input and "]" ends it; a line feed ends it too.
    QString cwText = text;
    // Trace: with nothing open, "CQ" goes out as "[CQ" and leaves cwioSending true. A following
    // "TEST\n" becomes "TEST]", which closes the transmission and sets cwioSending back to false.
    // Text that already has "[" gets no second bracket.
    if (!cwioSending && !cwText.contains(QLatin1Char('[')))
        cwText.prepend(QLatin1Char('['));
    cwText.replace(QLatin1Char('\n'), QLatin1Char(']'));
    cwioSending = !cwText.contains(QLatin1Char(']'));

    sendXmlRpcCommand(QStringLiteral("rig.cwio_text"), {cwText}, true);
}

void FlrigRigDrv::stopMorse()
{
    TUVO_TRACE_ENTRY;

    if (!rigReady)
        return;
    // reqCWIO_SEND(false) also clears cwioSending, so the next sendMorse opens a new transmission
    // with "[".
    reqCWIO_SEND(false);
}

void FlrigRigDrv::sendState()
{
    TUVO_TRACE_ENTRY;
    // Forgets the cached rig state, so the next answer of each poll differs from its sentinel and
    // every state signal is emitted again; nothing is sent to the rig here.
    resetCachedState();
}

void FlrigRigDrv::stopTimers()
{
    TUVO_TRACE_ENTRY;

    // pendingTimers holds only the per-request time-out timers; the poll delays scheduled by rearm
    // are not listed there.
    for (QTimer *timer : std::as_const(pendingTimers))
        timer->stop();
    pendingTimers.clear();
}

void FlrigRigDrv::sendDXSpot(const DxSpot &spot)
{
    TUVO_TRACE_ENTRY;
    Q_UNUSED(spot)
}

void FlrigRigDrv::resetCachedState()
{
    // Sentinels set before comparing with answers: -1 for bandwidth, key speed and power, 255 for
    // PTT (whose answers are only 0 or 1), and empty text for VFO and mode.
    currFreq = 0;
    currTxFreq = 0;
    currSplit = false;
    currVFO.clear();
    currRawMode.clear();
    currBW = -1;
    currKeySpeed = -1;
    currPWR = -1;
    currPTT = 255;
}

// ---- Requests

void FlrigRigDrv::startRigStatePoll()
{
    TUVO_TRACE_ENTRY;

    // Each request starts its own chain, because its answer re-arms that same request, so
    // properties poll independently of one another. A request skipped by its profile flag never
    // starts a chain. The split answer also drives the TX frequency request.
    reqGET_VFO();
    reqGET_MODE();
    reqGET_BW();
    reqGET_POWER();
    reqGET_AB();
    reqGET_PTT();
    reqGET_SPLIT();
    reqCWIO_GET_WPM();
}

void FlrigRigDrv::reqGET_MODES()
{
    TUVO_TRACE_ENTRY;
    // No profile check, because the mode list is what makes the rig ready.
    sendXmlRpcCommand(QStringLiteral("rig.get_modes"), {}, true);
}

void FlrigRigDrv::reqCWIO_SEND(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    // Set before the answer arrives, so sendMorse sees the new state at once.
    cwioSending = on;
    sendXmlRpcCommand(QStringLiteral("rig.cwio_send"), {on ? 1 : 0}, true);
}

void FlrigRigDrv::reqGET_VFO()
{
    TUVO_TRACE_ENTRY;
    if (rigProfile.get_freq)
        sendXmlRpcCommand(QStringLiteral("rig.get_vfo"), {}, true);
}

void FlrigRigDrv::reqGET_MODE()
{
    TUVO_TRACE_ENTRY;
    if (rigProfile.get_mode)
        sendXmlRpcCommand(QStringLiteral("rig.get_mode"), {}, true);
}

void FlrigRigDrv::reqGET_BW()
{
    TUVO_TRACE_ENTRY;
    // Bandwidth polling depends on the get_mode flag; there is no flag of its own.
    if (rigProfile.get_mode)
        sendXmlRpcCommand(QStringLiteral("rig.get_bw"), {}, true);
}

void FlrigRigDrv::reqGET_POWER()
{
    TUVO_TRACE_ENTRY;
    if (rigProfile.get_pwr)
        sendXmlRpcCommand(QStringLiteral("rig.get_power"), {}, true);
}

void FlrigRigDrv::reqGET_AB()
{
    TUVO_TRACE_ENTRY;
    if (rigProfile.get_vfo)
        sendXmlRpcCommand(QStringLiteral("rig.get_AB"), {}, true);
}

void FlrigRigDrv::reqGET_PTT()
{
    TUVO_TRACE_ENTRY;
    if (rigProfile.get_ptt)
        sendXmlRpcCommand(QStringLiteral("rig.get_ptt"), {}, true);
}

void FlrigRigDrv::reqCWIO_GET_WPM()
{
    TUVO_TRACE_ENTRY;
    if (rigProfile.get_key_speed)
        sendXmlRpcCommand(QStringLiteral("rig.cwio_get_wpm"), {}, true);
}

void FlrigRigDrv::reqGET_SPLIT()
{
    TUVO_TRACE_ENTRY;
    // Split and TX frequency requests pass reportTimeout false, so their time-outs are not
    // reported as errors.
    if (rigProfile.get_split)
        sendXmlRpcCommand(QStringLiteral("rig.get_split"), {}, false);
}

void FlrigRigDrv::reqGET_TX_FREQ()
{
    TUVO_TRACE_ENTRY;
    // Asked only by rspGET_SPLIT while split is on, so it needs no profile check and has no chain
    // of its own.
    sendXmlRpcCommand(QStringLiteral("rig.get_vfoB"), {}, false);
}

void FlrigRigDrv::rearm(void (FlrigRigDrv::*request)())
{
    // Schedules the next request of one property after the profile's poll interval, taken as
    // milliseconds. Only an answer calls this, so after a request times out or fails, that
    // property is not polled again.
    QTimer::singleShot(int(rigProfile.pollinterval), this, request);
}

// ---- Answers

void FlrigRigDrv::rspGET_MODES(const QVariant &value)
{
    TUVO_TRACE_ENTRY;

    QStringList names;
    // The mode names come back as an array; any other value gives an empty list, and then no modes
    // are available.
    for (const QVariant &name : value.toList())
        names.append(name.toString());
    updateAvailableModes(names);

    // Readiness does not depend on any name matching the table.
    rigReady = true;
    emit rigIsReady();
    startRigStatePoll();
}

void FlrigRigDrv::rspGET_VFO(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << value;

    // The answer is in whole Hz and is kept in MHz, e.g. 7074000 becomes 7.074.
    const double freq = double(value.toLongLong()) / 1e6;
    qCDebug(lcRuntime) << "Rig Freq: " << mhz(freq);
    qCDebug(lcRuntime) << "Object Freq: " << mhz(currFreq);
    if (freq != currFreq) {
        currFreq = freq;
        qCDebug(lcRuntime) << "emitting FREQ changed";
        // The one frequency is passed for all three arguments.
        emit frequencyChanged(currFreq, currFreq, currFreq);
    }
    rearm(&FlrigRigDrv::reqGET_VFO);
}

void FlrigRigDrv::rspGET_MODE(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << value;

    const QString rawMode = value.toString();
    qCDebug(lcRuntime) << "Rig Mode: " << rawMode;
    qCDebug(lcRuntime) << "Object Mode: " << currRawMode;
    if (rawMode != currRawMode) {
        currRawMode = rawMode;
        QString submode;
        const QString mode = getModeNormalizedText(currRawMode, submode);
        qCDebug(lcRuntime) << "emitting MODE changed";
        // A mode change is reported with bandwidth 0; rspGET_BW later reports the same mode with
        // the real bandwidth.
        emit modeChanged(currRawMode, mode, submode, 0);
    }
    rearm(&FlrigRigDrv::reqGET_MODE);
}

void FlrigRigDrv::rspGET_BW(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << value;

    const QVariantList list = value.toList();
    if (list.isEmpty()) {
        qCDebug(lcRuntime) << "BW List is empty";
    } else {
        bool isNumber = false;
        // Only the first element counts. A non-numeric answer is taken as 0, which differs from
        // the -1 sentinel, so it is still announced once.
        qint32 bandwidth = list.first().toInt(&isNumber);
        if (!isNumber) {
            qCDebug(lcRuntime) << "Received BW is not a number";
            bandwidth = 0;
        }
        qCDebug(lcRuntime) << "Rig BW: " << bandwidth;
        qCDebug(lcRuntime) << "Object BW: " << currBW;
        if (bandwidth != currBW) {
            currBW = bandwidth;
            QString submode;
            const QString mode = getModeNormalizedText(currRawMode, submode);
            qCDebug(lcRuntime) << "emitting BW changed";
            emit modeChanged(currRawMode, mode, submode, currBW);
        }
    }
    rearm(&FlrigRigDrv::reqGET_BW);
}

void FlrigRigDrv::rspGET_POWER(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << value;

    const qint64 power = value.toLongLong();
    qCDebug(lcRuntime) << "Rig PWR: " << power;
    qCDebug(lcRuntime) << "Object PWR: " << currPWR;
    if (power != currPWR) {
        currPWR = power;
        qCDebug(lcRuntime) << "emitting PWR changed ";
        // Compared as an integer and emitted as a double.
        emit powerChanged(double(currPWR));
    }
    rearm(&FlrigRigDrv::reqGET_POWER);
}

void FlrigRigDrv::rspGET_AB(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << value;

    // The answer is prefixed, e.g. "A" becomes "VFO A".
    const QString vfo = QStringLiteral("VFO ") + value.toString();
    qCDebug(lcRuntime) << "Rig AB: " << vfo;
    qCDebug(lcRuntime) << "Object AB: " << currVFO;
    if (vfo != currVFO) {
        currVFO = vfo;
        qCDebug(lcRuntime) << "emitting VFO changed";
        emit vfoChanged(currVFO);
    }
    rearm(&FlrigRigDrv::reqGET_AB);
}

void FlrigRigDrv::rspGET_PTT(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << value;

    // Any true answer counts as 1. Against the 255 sentinel, the first answer after a reset is
    // always announced.
    const quint8 ptt = value.toBool() ? 1 : 0;
    qCDebug(lcRuntime) << "Rig PTT: " << ptt;
    qCDebug(lcRuntime) << "Object PTT: " << currPTT;
    if (ptt != currPTT) {
        currPTT = ptt;
        qCDebug(lcRuntime) << "emitting PTT changed";
        emit pttChanged(currPTT != 0);
    }
    rearm(&FlrigRigDrv::reqGET_PTT);
}

void FlrigRigDrv::rspCWIO_GET_WPM(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << value;

    const qint32 speed = value.toInt();
    qCDebug(lcRuntime) << "Rig Key Speed: " << speed;
    qCDebug(lcRuntime) << "Object Key Speed: " << currKeySpeed;
    if (speed != currKeySpeed) {
        currKeySpeed = speed;
        qCDebug(lcRuntime) << "emitting Key Speed changed";
        emit keySpeedChanged(unsigned(currKeySpeed));
    }
    rearm(&FlrigRigDrv::reqCWIO_GET_WPM);
}

void FlrigRigDrv::rspGET_SPLIT(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << value;

    const bool split = value.toBool();
    qCDebug(lcRuntime) << "Rig Split:" << split;
    qCDebug(lcRuntime) << "Object Split:" << currSplit;
    if (split != currSplit) {
        currSplit = split;
        qCDebug(lcRuntime) << "emitting SPLIT changed";
        emit splitChanged(currSplit);
    }

    // While split is on, the TX frequency is asked once per split poll. Turning split off zeroes
    // it, so the next split announces it again.
    if (currSplit)
        reqGET_TX_FREQ();
    else if (currTxFreq != 0)
        currTxFreq = 0;   // announced again when split comes back

    rearm(&FlrigRigDrv::reqGET_SPLIT);
}

void FlrigRigDrv::rspGET_TX_FREQ(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << value;

    // Same Hz-to-MHz scaling as rspGET_VFO; no rearm follows, because rspGET_SPLIT asks again.
    const double freq = double(value.toLongLong()) / 1e6;
    qCDebug(lcRuntime) << "Rig TX Freq:" << mhz(freq);
    qCDebug(lcRuntime) << "Object TX Freq:" << mhz(currTxFreq);
    if (freq != currTxFreq) {
        currTxFreq = freq;
        qCDebug(lcRuntime) << "emitting TX FREQ changed";
        emit txFrequencyChanged(currTxFreq);
    }
}

// ---- XML-RPC exchange

QByteArray FlrigRigDrv::xmlRpcRequest(const QString &method, const QVariantList &params)
{
    // Example: rig.set_vfo with 14074000.0 gives a methodCall with methodName rig.set_vfo and one
    // param whose value holds <double>14074000.000000</double>.
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);

    QXmlStreamWriter writer(&buffer);
    writer.writeStartDocument();
    writer.writeProcessingInstruction(QStringLiteral("clientid=\"tuvo-client\""));
    writer.writeStartElement(QStringLiteral("methodCall"));
    writer.writeTextElement(QStringLiteral("methodName"), method);
    // With no params, the params element is left out entirely.
    if (!params.isEmpty()) {
        writer.writeStartElement(QStringLiteral("params"));
        for (const QVariant &param : params) {
            writer.writeStartElement(QStringLiteral("param"));
            writer.writeStartElement(QStringLiteral("value"));
            // The element type follows the variant: integer kinds give i4, floating kinds a double
            // with six decimals, and anything else, bools included, a string.
            switch (param.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
                writer.writeTextElement(QStringLiteral("i4"), QString::number(param.toInt()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                writer.writeTextElement(QStringLiteral("double"), QString::number(param.toDouble(), 'f', 6));
                break;
            default:
                writer.writeTextElement(QStringLiteral("string"), param.toString());
                break;
            }
            writer.writeEndElement();   // value
            writer.writeEndElement();   // param
        }
        writer.writeEndElement();   // params
    }
    writer.writeEndDocument();
    return document;
}

void FlrigRigDrv::sendXmlRpcCommand(const QString &method, const QVariantList &params, bool reportTimeout)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << method << params << reportTimeout;

    const QByteArray body = xmlRpcRequest(method, params);

    // Each call is one POST plus one single-shot timer; whichever comes first, the reply's
    // finished signal or the time-out, settles the request.
    QNetworkRequest request(serverUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    qCDebug(lcRuntime) << body;
    QNetworkReply *reply = networkManager->post(request, body);

    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->start(responseTimeout);
    pendingTimers.append(timer);

    connect(timer, &QTimer::timeout, this, [this, reply, timer, reportTimeout, method] {
        qCDebug(lcRuntime) << "Response timeout detected for" << method;
        pendingTimers.removeOne(timer);
        timer->deleteLater();
        if (reply->isRunning()) {
            // Aborting finishes the reply at once; that finish must not be taken for an
            // answer, nor reported as a network error ahead of the time-out.
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            reply->deleteLater();
            // A time-out on a request sent with reportTimeout false ends silently.
            if (reportTimeout)
                handleError(tr("Timeout"), tr("FLRig response timeout"));
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, timer, method] {
        timer->stop();
        pendingTimers.removeOne(timer);
        timer->deleteLater();
        // The reply is read before deleteLater releases it.
        handleXmlRpcResponse(reply, method);
        reply->deleteLater();
    });
}

void FlrigRigDrv::handleXmlRpcResponse(QNetworkReply *reply, const QString &method)
{
    TUVO_TRACE_ENTRY;

    // Transport errors are reported whatever method was called.
    if (reply->error() != QNetworkReply::NoError) {
        handleError(tr("Network Error"), reply->errorString());
        return;
    }

    const QByteArray body = reply->readAll();
    bool ok = false;
    QString errorText;
    const QVariant value = parseValueFromResponse(body, &ok, errorText);
    qCDebug(lcRuntime) << "Method:" << method << "Response:" << value << "Raw:" << body;

    const auto handler = responseHandlers.constFind(method);
    // A failed parse is an error only for methods with a handler. A refused set command, which has
    // no handler, is logged as a warning and nothing more.
    if (!ok) {
        if (handler == responseHandlers.cend()) {
            // flrig refused a command (an older flrig lacks some of them) but the link works:
            // the rig stays usable.
            qCWarning(lcRuntime) << "Command refused" << method << errorText;
            return;
        }
        handleError(tr("Network Error"), errorText);
        return;
    }

    // A successful answer to a set command has no handler and is dropped here.
    if (handler == responseHandlers.cend()) {
        qCDebug(lcRuntime) << "Handler not defined for" << method;
        return;
    }
    (this->*(*handler))(value);
}

void FlrigRigDrv::handleError(const QString &title, const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << title << text;

    // While lastErrorText holds text, later errors are only logged, so a dead link raises
    // errorOccurred once rather than once per poll.
    if (!lastErrorText.isEmpty()) {
        qCDebug(lcRuntime) << "Error already reported; skipping" << title << text;
        return;
    }
    lastErrorText = text;
    emit errorOccurred(title, text);
}

QVariant FlrigRigDrv::parseValueFromResponse(const QByteArray &body, bool *ok, QString &errorText)
{
    // ok and errorText start cleared so that every return leaves them defined.
    if (ok)
        *ok = false;
    errorText.clear();

    QXmlStreamReader reader(body);
    // The first value element anywhere is taken as the answer; in a normal methodResponse that is
    // params/param/value.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("value")) {
            if (ok)
                *ok = true;
            return parseSingleValue(reader);
        }
        // A fault carries a struct: its faultString becomes errorText, and the fault map is
        // returned with ok still false.
        if (reader.name() == QLatin1String("fault")) {
            while (!reader.atEnd()) {
                if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("value")) {
                    const QVariantMap fault = parseStruct(reader);
                    errorText = fault.value(QStringLiteral("faultString")).toString();
                    return fault;
                }
            }
        }
    }
    // When neither a value nor a fault is found, ok stays false; errorText holds the parser's
    // message if the XML was malformed and is empty otherwise.
    if (reader.hasError())
        errorText = reader.errorString();
    return QVariant();
}

QVariant FlrigRigDrv::parseSingleValue(QXmlStreamReader &reader)
{
    // Called just after a value start element; returns the first typed child or the first text
    // found.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const auto name = reader.name();
            if (name == QLatin1String("int") || name == QLatin1String("i4"))
                return reader.readElementText().toInt();
            if (name == QLatin1String("double"))
                return reader.readElementText().toDouble();
            if (name == QLatin1String("string"))
                return reader.readElementText();
            if (name == QLatin1String("array"))
                return parseArray(reader);
            // Other types come back as their text, e.g. <boolean>1</boolean> gives "1", which
            // toBool reads as true.
            return reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        case QXmlStreamReader::Characters:
            // Untyped values are strings; white space before a typed element counts too.
            return reader.text().toString();
        case QXmlStreamReader::EndElement:
            // An empty value element gives an invalid variant.
            if (reader.name() == QLatin1String("value"))
                return QVariant();
            break;
        default:
            break;
        }
    }
    return QVariant();
}

QVariantList FlrigRigDrv::parseArray(QXmlStreamReader &reader)
{
    QVariantList list;
    // The data wrapper and other elements are skipped; each value inside becomes one list element,
    // until the closing array.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("value"))
            list.append(parseSingleValue(reader));
        else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("array"))
            break;
    }
    return list;
}

QVariantMap FlrigRigDrv::parseStruct(QXmlStreamReader &reader)
{
    QVariantMap map;
    QString pendingName;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Names and values pair up in order: a value with no pending name is skipped, and the name
        // is cleared once it has been used.
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == QLatin1String("name")) {
                pendingName = reader.readElementText();
            } else if (reader.name() == QLatin1String("value") && !pendingName.isEmpty()) {
                map.insert(pendingName, parseSingleValue(reader));
                pendingName.clear();
            }
        } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("struct")) {
            break;
        }
    }
    return map;
}

#include "moc_flrigrigdrv.cpp"

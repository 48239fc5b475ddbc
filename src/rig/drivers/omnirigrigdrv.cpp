/*
 * Drives a transceiver through the OmniRig COM server. The constructor opens COM and builds the
 * mode-bit table, connectServer creates the server and subscribes an event sink, and open fetches
 * the chosen rig object. The server's events arrive as rigTypeChange, rigStatusChange and
 * rigParamsChange; the last hands its parameter bits to checkChanges, which compares each value
 * with the cached curr* fields and emits a signal only on a change, or always when sendState
 * forces it. Commands write the rig's properties, gated by the profile's get_* flags and the
 * writable bits read at type change, then block the thread briefly. A single-shot timer reports a
 * disconnect when the rig stays off its online status.
 */
#include "rig/drivers/omnirigrigdrv.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "core/debuglog.h"
#include "data/dxspot.h"
#include "rig/drivers/omnirigeventsink.h"
#include "rig/drivers/omnirigv2rigdrv.h"

TUVO_LOGGING_MODULE("tuvo.rig.driver.omnirigdrv")

// Both server versions run this code; each logs under its own module.
#define OMNI_TRACE_ENTRY qCDebug(m_version.entered, "***")

using namespace OmniRigCom;

namespace {

// The value of the rig's Status that counts as online; any other value starts the offline
// countdown.
constexpr int statusOnline = 4;
// How long open waits before it asks for the rig's status itself, so a status is checked even if
// no StatusChange event arrives.
constexpr int statusProbeDelayMs = 500;
constexpr int offlineTimeoutMs = 10000;
// Blocking pause after each write command, in ms.
constexpr int commandPauseMs = 200;

// OmniRig's parameter bits.
constexpr qint32 PM_FREQ = 0x00000002;
constexpr qint32 PM_FREQA = 0x00000004;
constexpr qint32 PM_FREQB = 0x00000008;
constexpr qint32 FREQ_MASK = PM_FREQ | PM_FREQA | PM_FREQB;
constexpr qint32 VFOA_MASK = 0x00000980;
constexpr qint32 VFOB_MASK = 0x00001600;
constexpr qint32 PM_VFOSWAP = 0x00004000;
constexpr qint32 VFO_EQUAL_SWAP_MASK = 0x00006000;
constexpr qint32 ANY_VFO_MASK = 0x00007F80;
constexpr qint32 PM_SPLITON = 0x00008000;
constexpr qint32 PM_SPLITOFF = 0x00010000;
constexpr qint32 SPLIT_MASK = PM_SPLITON | PM_SPLITOFF;
constexpr qint32 PM_RITON = 0x00020000;
constexpr qint32 RIT_MASK = 0x00060000;
constexpr qint32 PM_RX = 0x00200000;
constexpr qint32 PM_TX = 0x00400000;
constexpr qint32 PTT_MASK = PM_RX | PM_TX;

// Releases the reference and nulls the pointer, so a later call on the same pointer (open, then
// the destructor) does nothing.
template<class T>
void release(T *&object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

// Delegates with version 1's class and interface ids and this file's logging categories, then
// connects here rather than in the base constructor so that each most-derived constructor connects
// once, with its own server and event types.
OmnirigRigDrv::OmnirigRigDrv(const RigProfile &profile, QObject *parent)
    : OmnirigRigDrv(profile,
                    ServerVersion{OmnirigV1::CLSID_OmniRigX, OmnirigV1::IID_IOmniRigX, &lcRuntime, &lcParams,
                                  &lcEntered, "OmnirigRigDrv"},
                    parent)
{
    connectServer<OmnirigRigDrv, OmnirigV1::IOmniRigX, OmnirigV1::IOmniRigXEvents>(this);
}

OmnirigRigDrv::OmnirigRigDrv(const RigProfile &profile, const ServerVersion &version, QObject *parent)
    : GenericRigDrv(profile, parent)
    , m_version(version)
    , offlineTimer(new QTimer(this))
{
    OMNI_TRACE_ENTRY;

    // Recorded so that the destructor calls CoUninitialize only to balance a successful
    // CoInitializeEx.
    const HResult hr = coInitializeEx();
    comInitialized = succeeded(hr);
    if (!comInitialized)
        qCWarning(m_version.runtime) << "CoInitializeEx failed, hr =" << hresultText(hr);

    // Keys are the server's mode bits; QMap iterates them in ascending order, so lookups that scan
    // the table pick the lowest matching bit first.
    modeTable.insert(0x00800000, QStringLiteral("CWR"));
    modeTable.insert(0x01000000, QStringLiteral("CW"));
    modeTable.insert(0x02000000, QStringLiteral("USB"));
    modeTable.insert(0x04000000, QStringLiteral("LSB"));
    modeTable.insert(0x08000000, QStringLiteral("DIG_U"));
    modeTable.insert(0x10000000, QStringLiteral("DIG_L"));
    modeTable.insert(0x20000000, QStringLiteral("AM"));
    modeTable.insert(0x40000000, QStringLiteral("FM"));

    // Single-shot so one lost-rig error is raised per countdown; rigStatusChange restarts it.
    offlineTimer->setSingleShot(true);
    connect(offlineTimer, &QTimer::timeout, this, [this] {
        qCDebug(m_version.runtime) << "Offline timer exceeded";
        emitDisconnect();
    });
}

template<class Driver, class Server, class Events>
void OmnirigRigDrv::connectServer(Driver *self)
{
    OMNI_TRACE_ENTRY;

    void *object = nullptr;
    // On failure server stays null, which makes open fail with the same error text.
    HResult hr = coCreateInstance(m_version.clsid, m_version.iidOmniRigX, &object);
    if (!succeeded(hr) || !object) {
        qCWarning(m_version.runtime) << "CoCreateInstance(OmniRig.OmniRigX) failed, hr =" << hresultText(hr);
        lastErrorText = trText(QT_TRANSLATE_NOOP("OmnirigRigDrv", "Initialization Error"));
        return;
    }
    server = static_cast<Server *>(object);

    // The sink starts with one reference, held by this driver in sink and dropped in the
    // destructor; the server adds its own through Advise.
    auto *eventSink = new OmniRigEventSink<Driver, Events>(self);
    sink = eventSink;
    // Keeps the sink's concrete type so the destructor can cut the sink off from this driver
    // without knowing Driver.
    detachSink = [eventSink] { eventSink->setDriver(nullptr); };

    void *containerObject = nullptr;
    if (succeeded(server->QueryInterface(IID_IConnectionPointContainer, &containerObject)) && containerObject) {
        auto *container = static_cast<IConnectionPointContainer *>(containerObject);
        if (succeeded(container->FindConnectionPoint(Events::iid(), &connectionPoint)) && connectionPoint) {
            // Without a successful Advise no events arrive, but open and the commands still work;
            // the cookie stays 0 so the destructor skips Unadvise.
            hr = connectionPoint->Advise(sink, &adviseCookie);
            if (!succeeded(hr)) {
                qCWarning(m_version.runtime) << "IConnectionPoint::Advise failed";
                release(connectionPoint);
                adviseCookie = 0;
            }
        } else {
            connectionPoint = nullptr;
        }
        // The container is needed only to find the connection point, which holds its own
        // reference.
        container->Release();
    }
}

// connectServer is defined in this file, so the version 2 driver's instantiation must be emitted
// here.
template void OmnirigRigDrv::connectServer<OmnirigV2RigDrv, OmnirigV2::IOmniRigX, OmnirigV2::IOmniRigXEvents>(
    OmnirigV2RigDrv *self);

OmnirigRigDrv::~OmnirigRigDrv()
{
    OMNI_TRACE_ENTRY;

    // The server may keep the sink alive: it must not reach this driver any more.
    if (detachSink)
        detachSink();
    if (connectionPoint && adviseCookie != 0) {
        connectionPoint->Unadvise(adviseCookie);
        adviseCookie = 0;
    }
    release(connectionPoint);
    // Drops only the driver's reference; the sink is deleted when the server has let go of its
    // references too.
    release(sink);
    release(rig);
    release(server);
    // Last, after every COM pointer has been released.
    if (comInitialized)
        coUninitialize();
}

QString OmnirigRigDrv::trText(const char *text) const
{
    return QCoreApplication::translate(m_version.trContext, text);
}

QList<QPair<int, QString>> OmnirigRigDrv::getModelList()
{
    TUVO_TRACE_ENTRY;
    // Model numbers are the server's rig numbers, as mapped in getRigObject.
    return {{1, tr("Rig 1")}, {2, tr("Rig 2")}};
}

RigCaps OmnirigRigDrv::getCaps(int model)
{
    TUVO_TRACE_ENTRY;
    // Every rig gets the same capabilities.
    Q_UNUSED(model)

    return RigCaps(true,    // freq
                   true,    // mode
                   true,    // VFO
                   false,   // power
                   false,   // RIT
                   false,   // XIT
                   true,    // PTT
                   false,   // key speed
                   false,   // Morse
                   true,    // network only
                   false,   // polling
                   false,   // DX spots
                   8, 1,
                   false,   // CI-V address
                   true);   // split
}

// ---- Opening and the server's events

bool OmnirigRigDrv::open()
{
    OMNI_TRACE_ENTRY;

    if (!server) {
        lastErrorText = trText(QT_TRANSLATE_NOOP("OmnirigRigDrv", "Initialization Error"));
        qCWarning(m_version.runtime) << "Rig is not initialized";
        return false;
    }

    qint32 interfaceVersion = 0;
    qint32 softwareVersion = 0;
    // Return codes are ignored; a failed read leaves 0 and only affects the log line.
    server->get_InterfaceVersion(&interfaceVersion);
    server->get_SoftwareVersion(&softwareVersion);
    qCDebug(m_version.runtime) << "OmniRig software version"
                               << QStringLiteral("%1.%2").arg(softwareVersion >> 16).arg(softwareVersion & 0xFFFF)
                               << "interface version"
                               << QStringLiteral("%1.%2").arg(interfaceVersion >> 8).arg(interfaceVersion & 0xFF);

    // A second open replaces the rig object instead of leaking the previous one.
    release(rig);

    IRigX *rigObject = nullptr;
    const HResult hr = getRigObject(rigProfile.model, &rigObject);
    if (succeeded(hr) && rigObject) {
        rig = rigObject;
        // Reads the readable and writable bits now, since the commands and getAvailableModes
        // depend on them and no RigTypeChange event is due.
        __rigTypeChange(rigProfile.model);
        QTimer::singleShot(statusProbeDelayMs, this, [this] { rigStatusChange(rigProfile.model); });
        return true;
    }

    // A failed call may still have returned an object, which is released here.
    if (rigObject)
        rigObject->Release();
    lastErrorText = trText(QT_TRANSLATE_NOOP("OmnirigRigDrv", "Initialization Error"));
    qCWarning(m_version.runtime) << "Cannot get Rig Instance, hr =" << hresultText(hr);
    return false;
}

HResult OmnirigRigDrv::getRigObject(int model, IRigX **rigObject)
{
    switch (model) {
    case 1:
        return server->get_Rig1(rigObject);
    case 2:
        return server->get_Rig2(rigObject);
    default:
        // Any other number, 3 and 4 included, fails unless a derived driver answers it.
        return InvalidArgument;
    }
}

bool OmnirigRigDrv::rigActive() const
{
    // Logs on every call without a rig, so events before open or after a failed open leave a
    // warning each time.
    if (!rig) {
        qCWarning(m_version.runtime) << "Rig is not active";
        return false;
    }
    return true;
}

void OmnirigRigDrv::rigTypeChange(int rigID)
{
    OMNI_TRACE_ENTRY;
    qCDebug(m_version.params) << rigID;

    // Events for the server's other rigs are ignored.
    if (rigID != rigProfile.model)
        return;
    __rigTypeChange(rigID);
}

void OmnirigRigDrv::__rigTypeChange(int rigID)
{
    OMNI_TRACE_ENTRY;

    if (!rigActive() || rigID != rigProfile.model)
        return;

    // Both stay 0 if the reads fail, which then disables every mode in getAvailableModes and
    // setRawMode.
    qint32 readable = 0;
    qint32 writeable = 0;
    rig->get_ReadableParams(&readable);
    rig->get_WriteableParams(&writeable);
    readableParams = readable;
    writeableParams = writeable;
    qCDebug(m_version.runtime) << "R-params" << QString::number(quint32(readable), 16) << "W-params"
                               << QString::number(quint32(writeable), 16);
}

void OmnirigRigDrv::rigStatusChange(int rigID)
{
    OMNI_TRACE_ENTRY;
    qCDebug(m_version.params) << rigID;

    if (rigID != rigProfile.model || !rigActive())
        return;

    qint32 status = 0;
    QString statusText;
    rig->get_Status(&status);
    rig->get_StatusStr(&statusText);
    qCDebug(m_version.runtime) << "Rig status" << status << statusText;

    // An online status cancels any countdown, so the rig is lost only after offlineTimeoutMs
    // without one.
    if (status == statusOnline) {
        offlineTimer->stop();
        emit rigIsReady();
    } else if (!offlineTimer->isActive()) {
        // Counted from the first status that is not online; later ones do not extend it.
        offlineTimer->start(offlineTimeoutMs);
    }
}

void OmnirigRigDrv::rigParamsChange(int rigID, int params)
{
    OMNI_TRACE_ENTRY;
    qCDebug(m_version.params) << rigID << QString::number(quint32(params), 16);

    if (rigID != rigProfile.model || !rigActive())
        return;
    checkChanges(params, false);
}

void OmnirigRigDrv::emitDisconnect()
{
    OMNI_TRACE_ENTRY;

    // Without a rig object there is nothing to report as lost.
    if (!rigActive())
        return;
    emit errorOccurred(trText(QT_TRANSLATE_NOOP("OmnirigRigDrv", "Rig status changed")),
                       trText(QT_TRANSLATE_NOOP("OmnirigRigDrv", "Rig is not connected")));
}

// ---- Change checks

void OmnirigRigDrv::checkChanges(int params, bool force)
{
    // With force each check reads its value from the rig and emits it even if unchanged; otherwise
    // only the checks whose bits are set in params act.
    OMNI_TRACE_ENTRY;

    // Split first: the frequency check needs to know whether a TX frequency is wanted.
    checkSplitChange(params, force);
    checkFreqChange(params, force);
    checkModeChange(params, force);
    checkPTTChange(params, force);
    checkVFOChange(params, force);
    checkRITChange(params, force);
}

void OmnirigRigDrv::checkSplitChange(int params, bool force)
{
    OMNI_TRACE_ENTRY;

    if (!rigActive())
        return;
    if (!rigProfile.get_split) {
        qCDebug(m_version.runtime) << "Get SPLIT is disabled";
        return;
    }
    if (!force && !(params & SPLIT_MASK))
        return;

    // Not forced, the event's bits are the new state; forced, the value is read from the rig, and
    // a failed read leaves 0, which counts as split off.
    qint32 value = params;
    if (force) {
        value = 0;
        rig->get_Split(&value);
    }
    const bool on = value & PM_SPLITON;
    if (on != currSplit || force) {
        currSplit = on;
        emit splitChanged(currSplit);
        if (!currSplit)
            currTXFreq = 0;   // announced again when split comes back
    }
}

bool OmnirigRigDrv::checkFreqChange(int params, bool force)
{
    OMNI_TRACE_ENTRY;

    if (!rigActive())
        return false;
    // True means "nothing to do", false only that there is no rig; callers in this file ignore the
    // result.
    if (!rigProfile.get_freq)
        return true;
    if (!force && !(params & (ANY_VFO_MASK | FREQ_MASK)))
        return true;

    // The fallback 1 sets no VFO B bit, so a failed read is treated as VFO A.
    qint32 vfo = 1;
    rig->get_Vfo(&vfo);
    const bool onB = vfo & VFOB_MASK;

    qint32 freq = 0;
    if (onB) {
        rig->get_FreqB(&freq);
        if (freq == 0) {
            qCDebug(m_version.runtime) << "FreqB returned 0, falling back to Freq()";
            rig->get_Freq(&freq);
        }
    } else {
        rig->get_FreqA(&freq);
        if (freq == 0) {
            qCDebug(m_version.runtime) << "FreqA returned 0, falling back to Freq()";
            rig->get_Freq(&freq);
        }
    }

    // The server's signed value is compared as unsigned Hz; emitFrequencies sends it with the
    // current RIT.
    if (quint32(freq) != currFreq || force) {
        currFreq = quint32(freq);
        emitFrequencies();
    }

    if (rigProfile.get_split && currSplit) {
        qint32 txFreq = 0;
        // With split on, transmit is taken as the VFO not in use: A when receiving on B, B
        // otherwise.
        if (onB)
            rig->get_FreqA(&txFreq);
        else
            rig->get_FreqB(&txFreq);
        if (quint32(txFreq) != currTXFreq || force) {
            currTXFreq = quint32(txFreq);
            emit txFrequencyChanged(currTXFreq / 1e6);
        }
    }
    return true;
}

bool OmnirigRigDrv::checkModeChange(int params, bool force)
{
    OMNI_TRACE_ENTRY;

    if (!rigActive())
        return false;
    if (!rigProfile.get_mode)
        return true;

    // The first table bit set in value wins; for 0x02000000 the raw mode becomes USB, which is
    // emitted as SSB with submode USB. Forced, the fallback 1 matches no mode bit, so a failed
    // read emits nothing.
    qint32 value = params;
    if (force) {
        value = 1;
        rig->get_Mode(&value);
    }

    for (auto it = modeTable.cbegin(); it != modeTable.cend(); ++it) {
        if (!(value & it.key()))
            continue;
        // Not forced, a mode equal to the cached one ends the check without a signal.
        if (it.value() == currRawMode && !force)
            return true;
        currRawMode = it.value();
        QString submode;
        const QString mode = getModeNormalizedText(currRawMode, submode);
        emit modeChanged(currRawMode, mode, submode, 0);
        return true;
    }
    return true;
}

void OmnirigRigDrv::checkPTTChange(int params, bool force)
{
    OMNI_TRACE_ENTRY;

    if (!rigActive() || !rigProfile.get_ptt)
        return;
    if (!force && !(params & PTT_MASK))
        return;

    qint32 value = params;
    if (force) {
        // The fallback has no TX bit, so a failed read reports PTT off.
        value = PM_RX;
        rig->get_Tx(&value);
    }
    const bool on = value & PM_TX;
    if (on != currPTT || force) {
        currPTT = on;
        emit pttChanged(currPTT);
    }
}

void OmnirigRigDrv::checkVFOChange(int params, bool force)
{
    OMNI_TRACE_ENTRY;

    if (!rigActive() || !rigProfile.get_vfo)
        return;

    qint32 value = params;
    // Not forced and without VFO bits the check does nothing; forced, the VFO is always read from
    // the rig.
    if (params & ANY_VFO_MASK) {
        // Equal or swapped VFOs tell that something changed, not which VFO is in use now.
        if (force || (params & VFO_EQUAL_SWAP_MASK)) {
            value = 0;
            rig->get_Vfo(&value);
        }
    } else {
        if (!force)
            return;
        value = 0;
        rig->get_Vfo(&value);
    }

    QString name;
    // B is tested first, so a value with bits of both masks names VFOB; a value with neither gives
    // an empty name, which is still emitted on change.
    if (value & VFOB_MASK)
        name = QStringLiteral("VFOB");
    else if (value & VFOA_MASK)
        name = QStringLiteral("VFOA");

    if (name == currVFO && !force)
        return;
    currVFO = name;
    emit vfoChanged(currVFO);
}

void OmnirigRigDrv::checkRITChange(int params, bool force)
{
    OMNI_TRACE_ENTRY;

    if (!rigActive() || !rigProfile.get_rit)
        return;
    if (!force && !(params & RIT_MASK))
        return;

    qint32 value = params;
    if (force) {
        value = 0;
        rig->get_Rit(&value);
    }
    qint32 offset = 0;
    // The offset is read on every event and counts only while the RIT-on bit is set; e.g. offset
    // 500 with RIT on gives currRIT 500.
    rig->get_RitOffset(&offset);
    const qint32 rit = (value & PM_RITON) ? offset : 0;

    if (rit != currRIT || force) {
        currRIT = rit;
        emit ritChanged(currRIT / 1e6);
        // The receive frequency includes RIT, so it is sent again.
        emitFrequencies();
    }
}

double OmnirigRigDrv::getRITFreq() const
{
    // For example 14074000 Hz with RIT 500 gives 14074500 Hz, sent as 14.0745 MHz.
    return double(currFreq) + double(currRIT);
}

void OmnirigRigDrv::emitFrequencies()
{
    // No XIT here: the XIT frequency is the VFO frequency.
    emit frequencyChanged(currFreq / 1e6, getRITFreq() / 1e6, currFreq / 1e6);
}

QString OmnirigRigDrv::getModeNormalizedText(const QString &rawMode, QString &submode) const
{
    static const RawModeMapping mappings[] = {
        {QLatin1String("USB"), QLatin1String("SSB"), QLatin1String("USB")},
        {QLatin1String("LSB"), QLatin1String("SSB"), QLatin1String("LSB")},
        {QLatin1String("AM"), QLatin1String("AM"), QLatin1String()},
        {QLatin1String("FM"), QLatin1String("FM"), QLatin1String()},
        {QLatin1String("DIG_U"), QLatin1String("SSB"), QLatin1String("USB")},
        {QLatin1String("DIG_L"), QLatin1String("SSB"), QLatin1String("LSB")},
    };
    // Raw modes missing from the table, such as CW and CWR, are left to modeFromTable.
    return modeFromTable(rawMode, submode, mappings);
}

// ---- Commands

int OmnirigRigDrv::modeBit(const QString &rawMode) const
{
    for (auto it = modeTable.cbegin(); it != modeTable.cend(); ++it) {
        if (it.value() == rawMode)
            return it.key();
    }
    // 0 is never a mode bit, so callers use it to mean unknown.
    return 0;
}

bool OmnirigRigDrv::toServerFreq(double freqHz, qint32 &freq) const
{
    // The server takes whole Hz in a signed 32-bit number.
    if (!(freqHz > -2147483649.0 && freqHz < 2147483648.0)) {
        qCWarning(m_version.runtime) << "Frequency does not fit the server, not set:" << freqHz;
        return false;
    }
    freq = qint32(freqHz);
    return true;
}

void OmnirigRigDrv::commandSleep()
{
    qCDebug(m_version.runtime) << "Pausing" << commandPauseMs << "ms after the command";
    // Blocks the rig thread, so its events and queued commands wait until the pause ends.
    QThread::msleep(commandPauseMs);
}

bool OmnirigRigDrv::isMorseOverCatSupported()
{
    OMNI_TRACE_ENTRY;
    return false;
}

QList<QString> OmnirigRigDrv::getAvailableModes()
{
    OMNI_TRACE_ENTRY;

    // Empty until the writable bits are read at open or type change; modes come in ascending bit
    // order.
    const qint32 writeable = writeableParams;
    QList<QString> modes;
    for (auto it = modeTable.cbegin(); it != modeTable.cend(); ++it) {
        if (writeable & it.key())
            modes.append(it.value());
    }
    return modes;
}

void OmnirigRigDrv::setFrequency(VFOID vfo, double freqHz)
{
    OMNI_TRACE_ENTRY;
    qCDebug(m_version.params) << vfo << freqHz;

    // The first VFO is the receive frequency; any other VFO is taken as the split transmit
    // frequency.
    if (vfo == VFO1) {
        setFrequency(freqHz);
        return;
    }
    if (!rig || !rigProfile.get_freq)
        return;

    qint32 freq = 0;
    if (!toServerFreq(freqHz, freq))
        return;

    qint32 vfoValue = 1;
    rig->get_Vfo(&vfoValue);
    // The TX VFO is the one not in use: A when the rig is on B. The write is not compared with
    // currTXFreq, so it is always sent.
    writeTxFrequency(vfoValue & VFOB_MASK, freq);
    commandSleep();
}

void OmnirigRigDrv::writeTxFrequency(bool txIsA, qint32 freqHz)
{
    // The writable bits decide whether the VFO can be written directly.
    if (writeableParams & (txIsA ? PM_FREQA : PM_FREQB)) {
        if (txIsA)
            rig->put_FreqA(freqHz);
        else
            rig->put_FreqB(freqHz);
        return;
    }
    // The rig cannot write that VFO directly: swap it into use, write, swap back.
    rig->put_Vfo(PM_VFOSWAP);
    rig->put_Freq(freqHz);
    rig->put_Vfo(PM_VFOSWAP);
}

void OmnirigRigDrv::setFrequency(double freqHz)
{
    OMNI_TRACE_ENTRY;
    qCDebug(m_version.params) << freqHz;

    if (!rig || !rigProfile.get_freq)
        return;

    qint32 freq = 0;
    if (!toServerFreq(freqHz, freq))
        return;
    // The sign test keeps a negative value from wrapping to a large unsigned number in the
    // comparison; an equal frequency sends nothing and skips the pause.
    if (freq >= 0 && quint32(freq) == currFreq)
        return;

    qint32 vfo = 1;
    rig->get_Vfo(&vfo);
    // On B the frequency goes to VFO B; on A it goes to FreqA when that is writable, else to the
    // generic Freq property.
    if (vfo & VFOB_MASK)
        rig->put_FreqB(freq);
    else if (writeableParams & PM_FREQA)
        rig->put_FreqA(freq);
    else
        rig->put_Freq(freq);
    commandSleep();
}

void OmnirigRigDrv::setSplit(bool on)
{
    OMNI_TRACE_ENTRY;
    qCDebug(m_version.params) << on;

    if (!rig || !rigProfile.get_split)
        return;
    rig->put_Split(on ? PM_SPLITON : PM_SPLITOFF);
    commandSleep();
}

void OmnirigRigDrv::setRawMode(const QString &rawMode)
{
    OMNI_TRACE_ENTRY;
    qCDebug(m_version.params) << rawMode;

    if (!rig || !rigProfile.get_mode)
        return;

    const int bit = modeBit(rawMode);
    // A name missing from the table or a mode the rig cannot write is dropped without a log line.
    if (bit == 0 || !(writeableParams & bit))
        return;
    rig->put_Mode(bit);
    commandSleep();
}

void OmnirigRigDrv::setMode(const QString &mode, const QString &submode, bool digiVariant)
{
    OMNI_TRACE_ENTRY;
    qCDebug(m_version.params) << mode << submode << digiVariant;

    QString rawMode = submode;
    // A digital variant becomes DIG_ plus the submode's first letter, e.g. submode USB gives
    // DIG_U, used only if the rig can write it; otherwise the plain submode is kept.
    if (digiVariant && !submode.isEmpty()) {
        const QString candidate = QStringLiteral("DIG_") + submode.at(0);
        const int bit = modeBit(candidate);
        if (bit != 0 && (writeableParams & bit))
            rawMode = candidate;
    }
    // Without a submode the mode itself is sent, uppercased, e.g. AM.
    setRawMode(submode.isEmpty() ? mode.toUpper() : rawMode.toUpper());
}

void OmnirigRigDrv::setPTT(bool on)
{
    OMNI_TRACE_ENTRY;
    qCDebug(m_version.params) << on;

    if (!rig || !rigProfile.get_ptt)
        return;
    rig->put_Tx(on ? PM_TX : PM_RX);
    commandSleep();
}

// getCaps reports no key speed, Morse or DX spots, so these slots accept their arguments and drop
// them.
void OmnirigRigDrv::setKeySpeed(qint16 wpm)
{
    OMNI_TRACE_ENTRY;
    Q_UNUSED(wpm)
}

void OmnirigRigDrv::syncKeySpeed(qint16 wpm)
{
    OMNI_TRACE_ENTRY;
    Q_UNUSED(wpm)
}

void OmnirigRigDrv::sendMorse(const QString &text)
{
    OMNI_TRACE_ENTRY;
    Q_UNUSED(text)
}

void OmnirigRigDrv::stopMorse()
{
    OMNI_TRACE_ENTRY;
}

void OmnirigRigDrv::sendState()
{
    OMNI_TRACE_ENTRY;
    // Params 0 with force makes every check read its value from the rig and emit it.
    checkChanges(0, true);
}

void OmnirigRigDrv::stopTimers()
{
    OMNI_TRACE_ENTRY;
    // Stops a running countdown, so no lost-rig error follows.
    offlineTimer->stop();
}

void OmnirigRigDrv::sendDXSpot(const DxSpot &spot)
{
    OMNI_TRACE_ENTRY;
    Q_UNUSED(spot)
}

#include "moc_omnirigrigdrv.cpp"

/*
 * Drives a transceiver through a TCI server over a WebSocket. Commands go out as text and never
 * wait for an answer; the rig's state arrives only as server notifications. Each incoming message
 * is split into commands, and each command name is looked up in responseParsers, which the
 * constructor fills. The matching rsp handler checks its arguments with acceptArgs, updates the
 * cached frequency, RIT/XIT, split or modulation, and emits the GenericRigDrv signals. Text
 * handling starts only once the socket reports connected, and sendCmd lets nothing out until the
 * server says ready. The modulation list is shared with other threads under modesLock.
 */
#include "rig/drivers/tcirigdrv.h"

#include <cmath>

#include <QColor>
#include <QUrl>

#include "core/debuglog.h"
#include "data/bandplan.h"
#include "data/dxspot.h"

TUVO_LOGGING_MODULE("tuvo.rig.driver.tcidrv")

namespace {

// Only "true", in any letter case, counts as on; "1", "yes" or any other word reads as off.
bool truthValue(const QString &text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The lower-case words the setters send as on/off arguments.
QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The watts that a 100 % drive reading stands for when the profile gives no default power;
// rspDRIVE scales by it.
constexpr double defaultFullScaleW = 100.0;

} // namespace

// The profile's model 1 to 4 becomes the index text "0" to "3"; for example, model 3 gives "2".
// sendCmd puts that text first, and acceptArgs compares incoming commands with it.
TCIRigDrv::TCIRigDrv(const RigProfile &profile, QObject *parent)
    : GenericRigDrv(profile, parent)
    , socket(QString(), QWebSocketProtocol::Version13, nullptr)
    , trxIndex(QString::number(profile.model - 1))
{
    TUVO_TRACE_ENTRY;

    // Keys are lower case because onTextMessageReceived lowers each incoming name before the
    // lookup; a name with no entry here is logged and skipped.
    responseParsers.insert(QStringLiteral("protocol"), &TCIRigDrv::rspPROTOCOL);
    responseParsers.insert(QStringLiteral("ready"), &TCIRigDrv::rspREADY);
    responseParsers.insert(QStringLiteral("start"), &TCIRigDrv::rspSTART);
    responseParsers.insert(QStringLiteral("stop"), &TCIRigDrv::rspSTOP);
    responseParsers.insert(QStringLiteral("receive_only"), &TCIRigDrv::rspRECEIVE_ONLY);
    responseParsers.insert(QStringLiteral("modulations_list"), &TCIRigDrv::rspMODULATIONS_LIST);
    responseParsers.insert(QStringLiteral("vfo"), &TCIRigDrv::rspVFO);
    responseParsers.insert(QStringLiteral("trx"), &TCIRigDrv::rspTRX);
    responseParsers.insert(QStringLiteral("modulation"), &TCIRigDrv::rspMODULATION);
    responseParsers.insert(QStringLiteral("tune_drive"), &TCIRigDrv::rspTUNE_DRIVE);
    responseParsers.insert(QStringLiteral("drive"), &TCIRigDrv::rspDRIVE);
    responseParsers.insert(QStringLiteral("rit_offset"), &TCIRigDrv::rspRIT_OFFSET);
    responseParsers.insert(QStringLiteral("xit_offset"), &TCIRigDrv::rspXIT_OFFSET);
    responseParsers.insert(QStringLiteral("cw_macros_speed"), &TCIRigDrv::rspCW_MACROS_SPEED);
    responseParsers.insert(QStringLiteral("rit_enable"), &TCIRigDrv::rspRIT_ENABLE);
    responseParsers.insert(QStringLiteral("xit_enable"), &TCIRigDrv::rspXIT_ENABLE);
    responseParsers.insert(QStringLiteral("split_enable"), &TCIRigDrv::rspSPLIT_ENABLE);

    // Only connection and errors are watched from the start; incoming text is hooked up in
    // onConnected.
    connect(&socket, &QWebSocket::connected, this, &TCIRigDrv::onConnected);
    // qOverload picks the signal form, because QWebSocket also has an error() accessor with the
    // same name.
    connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &TCIRigDrv::onSocketError);
}

TCIRigDrv::~TCIRigDrv()
{
    TUVO_TRACE_ENTRY;

    // Nothing the closing socket says may reach a driver that is going away.
    socket.disconnect(this);
    socket.close(QWebSocketProtocol::CloseCodeNormal, QString());
}

QList<QPair<int, QString>> TCIRigDrv::getModelList()
{
    TUVO_TRACE_ENTRY;
    // Entries 1 to 4 become transceiver indexes 0 to 3, the same way the constructor derives
    // trxIndex.
    return {{1, tr("Rig 0")}, {2, tr("Rig 1")}, {3, tr("Rig 2")}, {4, tr("Rig 3")}};
}

RigCaps TCIRigDrv::getCaps(int model)
{
    TUVO_TRACE_ENTRY;
    // Every model gets the same capabilities; polling is off because state comes as notifications.
    Q_UNUSED(model)

    return RigCaps(true,    // freq
                   true,    // mode
                   true,    // VFO
                   true,    // power
                   true,    // RIT
                   true,    // XIT
                   true,    // PTT
                   true,    // key speed
                   true,    // Morse
                   true,    // network only
                   false,   // polling
                   true,    // DX spots
                   8, 1,
                   false,   // CI-V address
                   true);   // split
}

// ---- Connection

bool TCIRigDrv::open()
{
    TUVO_TRACE_ENTRY;

    // open() always returns true because the connection is made asynchronously. A failure arrives
    // later through onSocketError, and readiness arrives through rspREADY.
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(rigProfile.hostname);
    url.setPort(rigProfile.netport);
    qCDebug(lcRuntime) << "Connecting to" << url;
    socket.open(url);
    return true;
}

void TCIRigDrv::onConnected()
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Rig is connected";
    // UniqueConnection stops a repeated connected signal from adding a second handler, which would
    // parse every message twice.
    connect(&socket, &QWebSocket::textMessageReceived, this, &TCIRigDrv::onTextMessageReceived,
            Qt::UniqueConnection);
}

void TCIRigDrv::onSocketError(QAbstractSocket::SocketError error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << error << socket.errorString();

    QString detail;
    // Any code not listed becomes Internal Error; Rig answers errorOccurred by closing this
    // driver.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        detail = tr("Connection Refused");
        break;
    case QAbstractSocket::RemoteHostClosedError:
        detail = tr("Host closed the connection");
        break;
    case QAbstractSocket::HostNotFoundError:
        detail = tr("Host not found");
        break;
    case QAbstractSocket::SocketTimeoutError:
        detail = tr("Timeout");
        break;
    case QAbstractSocket::NetworkError:
        detail = tr("Network Error");
        break;
    default:
        detail = tr("Internal Error");
        break;
    }
    emit errorOccurred(tr("Error Occurred"), detail);
}

// ---- Commands

void TCIRigDrv::sendCmd(const QString &cmd, bool withIndex, const QStringList &args)
{
    TUVO_TRACE_ENTRY;

    // Until rspREADY or rspSTART sets ready, commands are dropped, not queued.
    if (!ready) {
        qCDebug(lcRuntime) << "Rig is not ready";
        return;
    }

    QStringList arguments;
    if (withIndex)
        arguments.append(trxIndex);
    // ";" ends a command: inside an argument (CW text made from contact data) it would start
    // a second one, which might key the transmitter.
    for (const QString &arg : args)
        arguments.append(QString(arg).remove(QLatin1Char(';')));

    // For example, cmd "vfo" with withIndex, args {"0","14074000"} and trxIndex "0" gives
    // "VFO:0,0,14074000;".
    QString text = cmd.toUpper();
    // With no arguments the text is only the name and ";", for example "CW_MACROS_STOP;".
    if (!arguments.isEmpty())
        text += QLatin1Char(':') + arguments.join(QLatin1Char(','));
    text += QLatin1Char(';');

    qCDebug(lcRuntime) << "Sending command:" << text;
    socket.sendTextMessage(text);
}

bool TCIRigDrv::isMorseOverCatSupported()
{
    TUVO_TRACE_ENTRY;
    // sendMorse passes the text as a cw_macros command, so this is always true.
    return true;
}

QList<QString> TCIRigDrv::getAvailableModes()
{
    TUVO_TRACE_ENTRY;

    // Returns a copy made under modesLock, so the caller may keep it while rspMODULATIONS_LIST
    // swaps in a new list.
    QMutexLocker locker(&modesLock);
    return modulationsList;
}

bool TCIRigDrv::modulationListed(const QString &name) const
{
    // Takes modesLock on each call; mode2RawMode may call it more than once for a single mapping.
    QMutexLocker locker(&modesLock);
    return modulationsList.contains(name);
}

void TCIRigDrv::setFrequency(VFOID vfo, double freqHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << freqHz;

    // The profile's get_freq switch gates writing the frequency as well as reading it.
    if (!rigProfile.get_freq)
        return;

    // VFO1 goes through the one-argument form, which skips a frequency already current. The other
    // VFO is written as channel 1 with no such check, its fraction cut off, so 7074000.9 Hz is
    // sent as 7074000.
    if (vfo == VFO1) {
        setFrequency(freqHz);
        return;
    }
    sendCmd(QStringLiteral("vfo"), true, {QStringLiteral("1"), QString::number(quint64(freqHz))});
}

void TCIRigDrv::setFrequency(double freqHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freqHz;

    if (!rigProfile.get_freq)
        return;

    // The comparison is in whole hertz: asking for 14074000.6 while the rig reports 14074000 sends
    // nothing. currFreq changes only when a channel 0 notification arrives.
    const quint64 wholeHz = quint64(freqHz);
    if (double(wholeHz) == currFreq) {
        qCDebug(lcRuntime) << "The same Freq - skip change" << wholeHz << currFreq;
        return;
    }
    sendCmd(QStringLiteral("vfo"), true, {QStringLiteral("0"), QString::number(wholeHz)});
}

void TCIRigDrv::setSplit(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    if (!rigProfile.get_split)
        return;
    // receiveOnly comes from the server's receive_only notification; while it is true, the setters
    // that key or change TX state do nothing.
    if (receiveOnly) {
        qCDebug(lcRuntime) << "Only receiver - no action";
        return;
    }
    sendCmd(QStringLiteral("split_enable"), true, {boolText(on)});
}

void TCIRigDrv::setRawMode(const QString &rawMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode;

    if (!rigProfile.get_mode || rawMode.isEmpty())
        return;

    // currModulation keeps the server's own spelling, so the skip needs an exact match, letter
    // case included.
    if (rawMode == currModulation) {
        qCDebug(lcRuntime) << "The same Mode - skip change";
        return;
    }
    sendCmd(QStringLiteral("modulation"), true, {rawMode});
}

void TCIRigDrv::setMode(const QString &mode, const QString &submode, bool digiVariant)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode << submode << digiVariant;

    // An empty mapping, for a mode mode2RawMode does not know, is dropped by setRawMode.
    setRawMode(mode2RawMode(mode, submode, digiVariant));
}

void TCIRigDrv::setPTT(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    if (!rigProfile.get_ptt)
        return;
    if (receiveOnly) {
        qCDebug(lcRuntime) << "Only receiver - no action";
        return;
    }
    sendCmd(QStringLiteral("trx"), true, {boolText(on)});
}

void TCIRigDrv::setKeySpeed(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    if (!rigProfile.get_key_speed)
        return;
    if (receiveOnly) {
        qCDebug(lcRuntime) << "Only receiver - no action";
        return;
    }
    // Both the keyer speed and the macro speed are set, without the transceiver index; only
    // cw_macros_speed comes back, through rspCW_MACROS_SPEED.
    sendCmd(QStringLiteral("cw_keyer_speed"), false, {QString::number(wpm)});
    sendCmd(QStringLiteral("cw_macros_speed"), false, {QString::number(wpm)});
}

void TCIRigDrv::syncKeySpeed(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    // Follows the logger's speed only when the profile asks for it; setKeySpeed then still checks
    // get_key_speed and receiveOnly.
    if (!rigProfile.key_speed_sync)
        return;
    setKeySpeed(wpm);
}

void TCIRigDrv::sendMorse(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    if (text.isEmpty())
        return;
    if (receiveOnly) {
        qCDebug(lcRuntime) << "Only receiver - no action";
        return;
    }
    // sendCmd strips every ";" from the text before it goes out.
    sendCmd(QStringLiteral("cw_macros"), true, {text});
}

void TCIRigDrv::stopMorse()
{
    TUVO_TRACE_ENTRY;

    if (receiveOnly) {
        qCDebug(lcRuntime) << "Only receiver - no action";
        return;
    }
    sendCmd(QStringLiteral("cw_macros_stop"));
}

void TCIRigDrv::sendState()
{
    TUVO_TRACE_ENTRY;

    // Channel 0 is queried by sending the index and channel with no frequency. The answers come
    // back as ordinary notifications, and the rsp handlers treat them like any other change. A
    // split_enable answer with split on also makes rspSPLIT_ENABLE query channel 1.
    sendCmd(QStringLiteral("vfo"), true, {QStringLiteral("0")});
    for (const char *query : {"modulation", "drive", "rit_offset", "rit_enable", "xit_offset", "xit_enable",
                              "split_enable"})
        sendCmd(QString::fromLatin1(query), true);
    // Asked without the index, which matches rspCW_MACROS_SPEED, where no index is checked.
    sendCmd(QStringLiteral("cw_macros_speed"));
}

void TCIRigDrv::stopTimers()
{
    TUVO_TRACE_ENTRY;
    // Only the socket is closed; the driver object stays until Rig deletes it.
    socket.close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void TCIRigDrv::sendDXSpot(const DxSpot &spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << spot.callsign << spot.freq;

    if (!rigProfile.dxspot2rig)
        return;

    const QColor color = spotColor(spot);
    // spot.freq is in MHz and is cut to whole hertz; for example, 7.0 becomes 7000000.
    const quint64 freqHz = quint64(spot.freq * 1000000.0);

    QString submode;
    const QString mode = BandPlan::bandPlanMode2ExpectedMode(spot.bandPlanMode, submode);
    // FT-type and generic digital band segments ask for the data variant, so an SSB segment can
    // become DIGU or DIGL when the server lists it.
    const bool digiVariant = BandPlan::isFTxBandMode(spot.bandPlanMode)
                             || spot.bandPlanMode == BandPlan::BAND_MODE_DIGITAL;
    const QString modulation = mode2RawMode(mode, submode, digiVariant);

    // The arguments are the callsign, modulation, frequency in Hz and the colour's rgba() as an
    // unsigned number, then the callsign once more.
    sendCmd(QStringLiteral("spot"), false,
            {spot.callsign, modulation, QString::number(freqHz), QString::number(quint32(color.rgba())),
             spot.callsign});
}

// ---- Mode mapping

QString TCIRigDrv::mode2RawMode(const QString &mode, const QString &submode, bool digiVariant) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode << submode << digiVariant;

    // Used for digital modes that the server has no name for: DIGU if it is listed, else USB.
    const auto fallback = [this] {
        return modulationListed(QStringLiteral("DIGU")) ? QStringLiteral("DIGU") : QStringLiteral("USB");
    };

    // SSB returns its submode (USB or LSB) as the modulation. With digiVariant, the submode's
    // first letter makes DIGU or DIGL, used only when listed; for example, digital LSB gives DIGL,
    // or LSB when DIGL is absent. An empty submode returns empty, which setRawMode drops.
    if (mode == QLatin1String("SSB")) {
        // Without a sideband there is no data variant to pick either.
        if (digiVariant && !submode.isEmpty()) {
            const QString candidate = QStringLiteral("DIG") + submode.at(0);
            if (modulationListed(candidate))
                return candidate;
        }
        return submode;
    }
    if (mode == QLatin1String("CW"))
        return QStringLiteral("CW");
    if (mode == QLatin1String("FM"))
        return QStringLiteral("NFM");
    if (mode == QLatin1String("AM"))
        return QStringLiteral("AM");
    if (mode == QLatin1String("FT8"))
        return modulationListed(QStringLiteral("FT8")) ? QStringLiteral("FT8") : fallback();
    // FT4 and FT2 arrive as MFSK submodes; a submode the server does not list falls back the way
    // FT8 does.
    if (mode == QLatin1String("MFSK")) {
        if (submode == QLatin1String("FT4") && modulationListed(QStringLiteral("FT4")))
            return QStringLiteral("FT4");
        if (submode == QLatin1String("FT2") && modulationListed(QStringLiteral("FT2")))
            return QStringLiteral("FT2");
        return fallback();
    }
    // Any other mode maps to an empty string, so setMode sends nothing.
    return QString();
}

QString TCIRigDrv::getModeNormalizedText(const QString &rawMode, QString &submode) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode;

    // The data variants read back as SSB with their sideband. The keys are upper case, so callers
    // upper-case the name first, as rspMODULATION does.
    static const RawModeMapping mappings[] = {
        {QLatin1String("USB"), QLatin1String("SSB"), QLatin1String("USB")},
        {QLatin1String("LSB"), QLatin1String("SSB"), QLatin1String("LSB")},
        {QLatin1String("AM"), QLatin1String("AM"), QLatin1String()},
        {QLatin1String("NFM"), QLatin1String("FM"), QLatin1String()},
        {QLatin1String("WFM"), QLatin1String("FM"), QLatin1String()},
        {QLatin1String("DIGL"), QLatin1String("SSB"), QLatin1String("LSB")},
        {QLatin1String("DIGU"), QLatin1String("SSB"), QLatin1String("USB")},
    };
    return modeFromTable(rawMode, submode, mappings);
}

// ---- Incoming messages

void TCIRigDrv::onTextMessageReceived(const QString &message)
{
    TUVO_TRACE_ENTRY;

    if (message.isEmpty())
        return;
    qCDebug(lcParams) << message;

    // One message may carry several commands, each ended by ";". For example,
    // "vfo:0,0,7074000;trx:0,false;" gives two.
    const QStringList commands = message.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &rawCommand : commands) {
        qCDebug(lcParams) << rawCommand;
        const QString command = rawCommand.trimmed();
        if (command.isEmpty())
            continue;

        // Only the text before the first ":" and the part after it are used; a name with an empty
        // argument part, such as "ready:", yields just the name.
        const QStringList parts = command.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.isEmpty()) {
            qCDebug(lcRuntime) << "No command name in" << command;
            continue;
        }
        // Lowered and trimmed to match the lower-case keys of responseParsers.
        const QString name = parts.first().toLower().trimmed();
        const auto parser = responseParsers.constFind(name);
        if (parser == responseParsers.cend()) {
            qCDebug(lcRuntime) << "Parser function is not defined for" << name;
            continue;
        }

        QStringList args;
        if (parts.size() > 1) {
            // Empty arguments are skipped, so later ones move forward: "a,,b" gives two arguments.
            for (const QString &arg : parts.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                args.append(arg.trimmed());
        }
        (this->*(*parser))(args);
    }
}

bool TCIRigDrv::acceptArgs(const QStringList &args, int needed, bool enabled, bool indexed) const
{
    // The count is checked first so that the index check can read args.first(). A short command is
    // warned about even when its profile switch is off.
    if (args.size() < needed) {
        qCWarning(lcRuntime) << "Incorrect number of arguments" << args.size() << needed;
        return false;
    }
    if (!enabled)
        return false;
    // Commands for another transceiver on the same server are dropped here.
    if (indexed && args.first() != trxIndex) {
        qCDebug(lcRuntime) << "Command is not for Tuvo";
        return false;
    }
    return true;
}

double TCIRigDrv::getRITFreq() const
{
    // Both values are in Hz; for example, 7074000 with an enabled RIT of 500 gives 7074500.
    return ritEnabled ? currFreq + currRIT : currFreq;
}

void TCIRigDrv::emitFrequencies()
{
    // The signal carries MHz, the stored hertz divided by 1e6. The third value adds currXIT
    // whether or not xitEnabled is set.
    emit frequencyChanged(currFreq / 1e6, getRITFreq() / 1e6, (currFreq + currXIT) / 1e6);
}

void TCIRigDrv::emitRIT()
{
    // A disabled RIT is announced as a 0 offset, and then the frequencies follow, because the RIT
    // frequency depends on it.
    emit ritChanged(ritEnabled ? currRIT / 1e6 : 0.0);
    emitFrequencies();
}

void TCIRigDrv::emitXIT()
{
    emit xitChanged(xitEnabled ? currXIT / 1e6 : 0.0);
    emitFrequencies();
}

void TCIRigDrv::rspPROTOCOL(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 2, true, false))
        return;
    // The server name and protocol are only logged.
    qCDebug(lcRuntime) << "Server" << args.at(0) << "protocol" << args.at(1);
}

void TCIRigDrv::rspREADY(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    Q_UNUSED(args)

    ready = true;
    // Rig answers this signal by publishing the mode list, announcing the connection and queuing
    // sendState, so the state queries go out just after ready is set.
    emit rigIsReady();
}

void TCIRigDrv::rspSTART(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    // Re-enables commands without emitting rigIsReady, so no new state query follows.
    Q_UNUSED(args)

    ready = true;
}

void TCIRigDrv::rspSTOP(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    Q_UNUSED(args)

    ready = false;
    // Commands stop at once, and Rig closes the driver on errorOccurred, so a stop notification
    // ends this connection.
    emit errorOccurred(tr("Rig status changed"), tr("Rig is not connected"));
}

void TCIRigDrv::rspRECEIVE_ONLY(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 1, true, false))
        return;
    // Any value other than "true" turns receive-only off.
    receiveOnly = truthValue(args.at(0));
}

void TCIRigDrv::rspMODULATIONS_LIST(const QStringList &args)
{
    TUVO_TRACE_ENTRY;

    // Built aside and swapped in, so that a reader on another thread sees either list whole.
    QStringList modes;
    {
        QMutexLocker locker(&modesLock);
        // Starts from the current list, so each modulations_list notification adds its names,
        // upper-cased, to those already known.
        modes = modulationsList;
    }
    for (const QString &arg : args)
        modes.append(arg.toUpper());

    {
        QMutexLocker locker(&modesLock);
        modulationsList.swap(modes);
    }
    // Before ready, the list is published instead by Rig's handler for rigIsReady.
    if (ready)
        emit modesChanged();
}

void TCIRigDrv::rspVFO(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    // The arguments are the index, the channel and the frequency in Hz.
    if (!acceptArgs(args, 3, rigProfile.get_freq, true))
        return;

    const QString &channel = args.at(1);
    // Channel 0 is the receive frequency, kept in Hz; a value that is not a number leaves it at 0
    // and emits nothing.
    if (channel == QLatin1String("0")) {
        bool ok = false;
        currFreq = args.at(2).toDouble(&ok);
        if (!ok) {
            currFreq = 0;
            qCDebug(lcRuntime) << "Received Freq is not double" << args.at(2);
            return;
        }
        emitFrequencies();
    } else if (channel == QLatin1String("1")) {
        // Channel 1 is the split TX frequency, kept in MHz and announced only when it changes, for
        // example to 7.076 after 7.074.
        if (!rigProfile.get_split)
            return;
        bool ok = false;
        const double freq = args.at(2).toDouble(&ok) / 1e6;
        if (!ok) {
            qCDebug(lcRuntime) << "Received TX Freq is not double" << args.at(2);
            return;
        }
        if (freq == currTXFreq)
            return;
        currTXFreq = freq;
        emit txFrequencyChanged(currTXFreq);
    } else {
        qCDebug(lcRuntime) << "Skipping info from VFO" << channel;
    }
}

void TCIRigDrv::rspTRX(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 2, rigProfile.get_ptt, true))
        return;
    // The arguments are the index and then "true" or "false".
    emit pttChanged(truthValue(args.at(1)));
}

void TCIRigDrv::rspMODULATION(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 2, rigProfile.get_mode, true))
        return;

    // Stored and announced as received; mapped in upper case like the modulation list.
    currModulation = args.at(1);
    QString submode;
    const QString mode = getModeNormalizedText(currModulation.toUpper(), submode);
    // The width is given as 0.
    emit modeChanged(currModulation, mode, submode, 0);
}

void TCIRigDrv::rspTUNE_DRIVE(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    acceptArgs(args, 2, true, false);
}

void TCIRigDrv::rspDRIVE(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 2, rigProfile.get_pwr, true))
        return;

    bool ok = false;
    const uint drive = args.at(1).toUInt(&ok);
    if (!ok) {
        qCDebug(lcRuntime) << "Received PWR is not a number" << args.at(1);
        return;
    }
    // drive is a percentage of the profile's default power: 50 with a default_pwr of 100 gives 50
    // W. Rounding keeps three decimals, so 33 % of 5 W gives 1.65.
    const double fullScale = rigProfile.default_pwr > 0 ? rigProfile.default_pwr : defaultFullScaleW;
    const double watts = std::round(drive * fullScale * 0.01 * 1000.0) / 1000.0;
    emit powerChanged(watts);
}

void TCIRigDrv::rspRIT_OFFSET(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 2, rigProfile.get_rit, true))
        return;

    bool ok = false;
    // The offset is in Hz and may be negative; a value that is not a number resets it to 0 without
    // announcing it.
    currRIT = args.at(1).toDouble(&ok);
    if (!ok) {
        currRIT = 0;
        qCDebug(lcRuntime) << "Received RIT is not a double" << args.at(1);
        return;
    }
    emitRIT();
}

void TCIRigDrv::rspXIT_OFFSET(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 2, rigProfile.get_xit, true))
        return;

    bool ok = false;
    // The XIT offset is handled like RIT: in Hz, reset to 0 and not announced when it is not a
    // number.
    currXIT = args.at(1).toDouble(&ok);
    if (!ok) {
        currXIT = 0;
        qCDebug(lcRuntime) << "Received XIT is not a double" << args.at(1);
        return;
    }
    emitXIT();
}

void TCIRigDrv::rspCW_MACROS_SPEED(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    // No transceiver index is checked: the first argument is taken as the speed in WPM.
    if (!acceptArgs(args, 1, true, false))
        return;

    bool ok = false;
    const uint speed = args.at(0).toUInt(&ok);
    if (!ok) {
        qCDebug(lcRuntime) << "Received Key Speed is not a number" << args.at(0);
        return;
    }
    emit keySpeedChanged(speed);
}

void TCIRigDrv::rspRIT_ENABLE(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 2, rigProfile.get_rit, true))
        return;
    // Only the flag changes; the stored offset is kept, and emitRIT reports 0 while RIT is off.
    ritEnabled = truthValue(args.at(1));
    emitRIT();
}

void TCIRigDrv::rspXIT_ENABLE(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 2, rigProfile.get_xit, true))
        return;
    xitEnabled = truthValue(args.at(1));
    emitXIT();
}

void TCIRigDrv::rspSPLIT_ENABLE(const QStringList &args)
{
    TUVO_TRACE_ENTRY;
    if (!acceptArgs(args, 2, rigProfile.get_split, true))
        return;

    const bool on = truthValue(args.at(1));
    // splitChanged is emitted only on a change. Each notification with split on asks for channel 1
    // again, and rspVFO announces the answer only if it differs from currTXFreq.
    if (on != splitEnabled) {
        splitEnabled = on;
        emit splitChanged(splitEnabled);
    }
    if (splitEnabled)
        sendCmd(QStringLiteral("vfo"), true, {QStringLiteral("1")});
    else
        currTXFreq = 0;   // announced again when split comes back
}

#include "moc_tcirigdrv.cpp"

/*
 * Turns log, cluster and rig events into the JSON documents that network notifications carry. The
 * base constructor writes the keys every message shares, then each derived constructor adds a
 * "msgtype" text and a "data" object built from its event. The document is therefore complete once
 * construction ends, and getJson only hands it out. The cluster-style spot messages share
 * dxSpotData, statusText and roundedFreq, and every station described ("dx" or "spotter") is
 * filled through stationObject.
 */
#include "link/genericnotificationmsg.h"

#include <QDateTime>
#include <QIODevice>
#include <QJsonArray>
#include <QSqlRecord>
#include <QTextStream>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/dxspot.h"
#include "data/toallspot.h"
#include "data/wcyspot.h"
#include "data/wwvspot.h"
#include "link/spotalert.h"
#include "link/wsjtxentry.h"
#include "logformat/logformat.h"

TUVO_LOGGING_MODULE("tuvo.ui.networknotification")

namespace {

// The "rcvtime" layout for every message that carries one: the four-digit year, month and day run
// together, then a space, then 24-hour time with seconds.
const QString timeFormat = QStringLiteral("yyyyMMdd hh:mm:ss");

// The station object of the spot messages, without the extras of "dx".
QJsonObject stationObject(const QString &callsign, const DxccEntity &entity)
{
    // Holds only the keys that both "dx" and "spotter" carry; callers add "member" or "grid" to
    // the "dx" copy afterwards.
    QJsonObject station;
    station[QStringLiteral("call")] = callsign;
    station[QStringLiteral("country")] = entity.country;
    station[QStringLiteral("pfx")] = entity.prefix;
    station[QStringLiteral("dxcc")] = entity.dxcc;
    station[QStringLiteral("cont")] = entity.cont;
    station[QStringLiteral("cqz")] = entity.cqz;
    station[QStringLiteral("ituz")] = entity.ituz;
    // The country file counts hours west of Greenwich as positive; listeners read "utcoffset"
    // as the offset from UTC, east positive (Japan 9, the USA -5). "+ 0.0" keeps 0 unsigned.
    station[QStringLiteral("utcoffset")] = -double(entity.tz) + 0.0;
    return station;
}

} // namespace

GenericNotificationMsg::GenericNotificationMsg(QObject *parent)
    : QObject(parent)
{
    msg[QStringLiteral("appid")] = QStringLiteral("Tuvo");
    msg[QStringLiteral("logid")] = LogParam::getLogId();
    // "time" is when this message is built, not when the event was received; spot messages carry
    // the receive time in "rcvtime".
    msg[QStringLiteral("time")] = QDateTime::currentMSecsSinceEpoch();
}

// The keys are single status bits plus 6, the union of new band and new mode. A status not listed
// here, such as 0 or 3, still comes out as "unknown" through statusText's fallback.
GenericSpotNotificationMsg::GenericSpotNotificationMsg(QObject *parent)
    : GenericNotificationMsg(parent)
    , dxccStatusMap{{1, QStringLiteral("newentity")}, {2, QStringLiteral("newband")},
                    {4, QStringLiteral("newmode")},   {6, QStringLiteral("newbandmode")},
                    {8, QStringLiteral("newslot")},   {16, QStringLiteral("worked")},
                    {32, QStringLiteral("confirmed")}, {64, QStringLiteral("unknown")}}
{
}

double GenericSpotNotificationMsg::roundedFreq(double freqMHz)
{
    const double scaled = freqMHz * 10000;
    // Casting to qint64 truncates toward zero, so adding or subtracting 0.5 first rounds half away
    // from zero. For example, 14.07456 scales to 140745.6, becomes 140746.1, truncates to 140746
    // and returns 14.0746; -1.23456 gives -12346.1, which truncates to -12346 and returns -1.2346.
    return double(qint64(scaled >= 0 ? scaled + 0.5 : scaled - 0.5)) / 10000.0;
}

QString GenericSpotNotificationMsg::statusText(int status) const
{
    return dxccStatusMap.value(status, QStringLiteral("unknown"));
}

QJsonObject GenericSpotNotificationMsg::dxSpotData(const DxSpot &spot) const
{
    QJsonObject data;
    data[QStringLiteral("rcvtime")] = spot.dateTime.toString(timeFormat);
    data[QStringLiteral("freq")] = roundedFreq(spot.freq);
    data[QStringLiteral("band")] = spot.band;
    data[QStringLiteral("mode")] = spot.modeGroupString;
    data[QStringLiteral("comment")] = spot.comment;
    data[QStringLiteral("status")] = statusText(int(spot.status));
    QJsonObject dx = stationObject(spot.callsign, spot.dxcc);
    dx[QStringLiteral("member")] = QJsonArray::fromStringList(spot.memberList2StringList());
    data[QStringLiteral("dx")] = dx;
    // The spotter's object is built from the spotter's own entity and, unlike "dx", gets no member
    // list.
    data[QStringLiteral("spotter")] = stationObject(spot.spotter, spot.dxcc_spotter);
    return data;
}

// Serialises the record as one ADIF contact and sends it as text under "value". If no ADI writer
// can be opened, the constructor returns early and the message keeps only the three base keys,
// with no "msgtype" and no "data".
QSONotificationMsg::QSONotificationMsg(const QSqlRecord &record, QSOOperation operation, QObject *parent)
    : GenericNotificationMsg(parent)
    , operationMap{{INSERT, QStringLiteral("insert")}, {UPDATE, QStringLiteral("update")},
                   {DELETE, QStringLiteral("delete")}}
{
    QString adi;
    QTextStream stream(&adi, QIODevice::ReadWrite);
    LogFormat *writer = LogFormat::open(LogFormat::ADI, stream);
    if (!writer) {
        qWarning() << "cannot created ADIF Export Formatter";
        return;
    }
    writer->exportContact(record);
    // Flushes before the writer is deleted and before newlines are stripped, so the whole record
    // is already in adi.
    stream.flush();
    delete writer;
    // Only '\n' characters are removed; a '\r' would remain in the value.
    adi.remove(QLatin1Char('\n'));

    QJsonObject data;
    // An operation value outside the three enum entries gives "unknown".
    data[QStringLiteral("operation")] = operationMap.value(operation, QStringLiteral("unknown"));
    data[QStringLiteral("type")] = QStringLiteral("adif");
    // "rowid" comes from the record's "id" column; toInt yields 0 when that column is missing or
    // null.
    data[QStringLiteral("rowid")] = record.value(QStringLiteral("id")).toInt();
    data[QStringLiteral("value")] = adi;
    msg[QStringLiteral("msgtype")] = QStringLiteral("qso");
    msg[QStringLiteral("data")] = data;
}

DXSpotNotificationMsg::DXSpotNotificationMsg(const DxSpot &spot, QObject *parent)
    : GenericSpotNotificationMsg(parent)
{
    msg[QStringLiteral("msgtype")] = QStringLiteral("dxspot");
    msg[QStringLiteral("data")] = dxSpotData(spot);
}

SpotAlertNotificationMsg::SpotAlertNotificationMsg(const SpotAlert &alert, QObject *parent)
    : GenericSpotNotificationMsg(parent)
{
    // Only the fields dxSpotData reads are sent, so WSJT-X parts of the entry, such as its grid or
    // decode text, do not appear. "rules" is added on top, in the list's order.
    QJsonObject data = dxSpotData(alert.spot);
    data[QStringLiteral("rules")] = QJsonArray::fromStringList(alert.ruleNameList);
    msg[QStringLiteral("msgtype")] = QStringLiteral("spotalert");
    msg[QStringLiteral("data")] = data;
}

WSJTXCQSpotNotificationMsg::WSJTXCQSpotNotificationMsg(const WsjtxEntry &entry, QObject *parent)
    : GenericSpotNotificationMsg(parent)
{
    // Mirrors the cluster spot's keys with WSJT-X values: "mode" is the entry's own mode and
    // "comment" is the decoded message. "dx" also gets "grid", and there is no "spotter".
    QJsonObject data;
    data[QStringLiteral("rcvtime")] = entry.receivedTime.toString(timeFormat);
    data[QStringLiteral("freq")] = roundedFreq(entry.freq);
    data[QStringLiteral("band")] = entry.band;
    data[QStringLiteral("mode")] = entry.mode;
    data[QStringLiteral("comment")] = entry.decode.message;
    data[QStringLiteral("status")] = statusText(int(entry.status));
    QJsonObject dx = stationObject(entry.callsign, entry.dxcc);
    dx[QStringLiteral("grid")] = entry.grid;
    dx[QStringLiteral("member")] = QJsonArray::fromStringList(entry.memberList2StringList());
    data[QStringLiteral("dx")] = dx;
    msg[QStringLiteral("msgtype")] = QStringLiteral("wsjtxcqspot");
    msg[QStringLiteral("data")] = data;
}

ToAllSpotNotificationMsg::ToAllSpotNotificationMsg(const ToAllSpot &spot, QObject *parent)
    : GenericNotificationMsg(parent)
{
    // A To-ALL message has no frequency, band, status or "dx": only its time, its text and the
    // spotter.
    QJsonObject data;
    data[QStringLiteral("rcvtime")] = spot.time.toString(timeFormat);
    data[QStringLiteral("message")] = spot.message;
    data[QStringLiteral("spotter")] = stationObject(spot.spotter, spot.dxcc_spotter);
    msg[QStringLiteral("msgtype")] = QStringLiteral("toallspot");
    msg[QStringLiteral("data")] = data;
}

WCYSpotNotificationMsg::WCYSpotNotificationMsg(const WCYSpot &spot, QObject *parent)
    : GenericNotificationMsg(parent)
{
    QJsonObject data;
    data[QStringLiteral("rcvtime")] = spot.time.toString(timeFormat);
    // The indices are cast to int so they appear as JSON integers; SA, GMF and Au are passed as
    // their own types.
    data[QStringLiteral("K")] = int(spot.K);
    data[QStringLiteral("expK")] = int(spot.expK);
    data[QStringLiteral("A")] = int(spot.A);
    data[QStringLiteral("R")] = int(spot.R);
    data[QStringLiteral("SFI")] = int(spot.SFI);
    data[QStringLiteral("SA")] = spot.SA;
    data[QStringLiteral("GMF")] = spot.GMF;
    data[QStringLiteral("Au")] = spot.Au;
    msg[QStringLiteral("msgtype")] = QStringLiteral("wcyspot");
    msg[QStringLiteral("data")] = data;
}

WWVSpotNotificationMsg::WWVSpotNotificationMsg(const WWVSpot &spot, QObject *parent)
    : GenericNotificationMsg(parent)
{
    QJsonObject data;
    data[QStringLiteral("rcvtime")] = spot.time.toString(timeFormat);
    data[QStringLiteral("SFI")] = int(spot.SFI);
    data[QStringLiteral("A")] = int(spot.A);
    data[QStringLiteral("K")] = int(spot.K);
    data[QStringLiteral("Info1")] = spot.info1;
    data[QStringLiteral("Info2")] = spot.info2;
    msg[QStringLiteral("msgtype")] = QStringLiteral("wwvspot");
    msg[QStringLiteral("data")] = data;
}

// Each optional key is written only when its field differs from its "absent" value: 0 for numbers,
// an empty text for strings, and 255 for ptt. The single vfo is sent as both "txvfo" and "rxvfo".
// "txfreq" appears only while split is on and the transmit frequency is positive.
RigStatusNotificationMsg::RigStatusNotificationMsg(const Rig::Status &status, QObject *parent)
    : GenericNotificationMsg(parent)
{
    QJsonObject data;
    data[QStringLiteral("profile")] = status.profile;
    data[QStringLiteral("connected")] = status.connected;
    if (!status.vfo.isEmpty()) {
        data[QStringLiteral("txvfo")] = status.vfo;
        data[QStringLiteral("rxvfo")] = status.vfo;
    }
    data[QStringLiteral("split")] = status.split;
    if (status.split && status.txFreq > 0)
        data[QStringLiteral("txfreq")] = status.txFreq;
    if (status.power > 0)
        data[QStringLiteral("txpower")] = status.power;
    if (status.keySpeed != 0)
        data[QStringLiteral("keyspeed")] = int(status.keySpeed);

    QJsonObject vfoState;
    if (!status.vfo.isEmpty())
        vfoState[QStringLiteral("vfo")] = status.vfo;
    if (status.freq != 0)
        vfoState[QStringLiteral("freq")] = QString::number(status.freq, 'f', 5);
    if (!status.mode.isEmpty())
        vfoState[QStringLiteral("mode")] = status.mode;
    if (!status.submode.isEmpty())
        vfoState[QStringLiteral("submode")] = status.submode;
    if (!status.rawmode.isEmpty())
        vfoState[QStringLiteral("rawmode")] = status.rawmode;
    // Any value other than 255 becomes a boolean, true for every nonzero value.
    if (status.ptt != 255)
        vfoState[QStringLiteral("ptt")] = status.ptt != 0;
    if (status.rit != 0)
        vfoState[QStringLiteral("rit")] = status.rit;
    if (status.xit != 0)
        vfoState[QStringLiteral("xit")] = status.xit;
    if (status.bandwidth != 0)
        vfoState[QStringLiteral("bandwidth")] = status.bandwidth;
    // "vfostates" is an array of one object and is left out when no VFO field was set.
    if (!vfoState.isEmpty())
        data[QStringLiteral("vfostates")] = QJsonArray{vfoState};

    msg[QStringLiteral("msgtype")] = QStringLiteral("rigstatus");
    msg[QStringLiteral("data")] = data;
}

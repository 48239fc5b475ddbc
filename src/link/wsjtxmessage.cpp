/*
 * Turns WSJT-X protocol datagrams into the record structs, and builds the two datagrams sent back,
 * all through QDataStream in big-endian order. Each reader lets openMessage skip the magic, schema
 * and type and read the sender id, then reads the fields strictly in wire order through readValue
 * and readText. Once any read fails, the stream's status stays bad, so every later field keeps its
 * default. The writers begin with startMessage, which fixes the stream version and writes the full
 * header, then append their own fields.
 */
#include "link/wsjtxmessage.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>

namespace {

// Fields are read one by one; a field the datagram no longer holds keeps its default, so a
// cut message gives empty texts, zeros, false and invalid times (QDataStream would give a
// date-time in 4713 BC and midnight there).
template<typename T>
void readValue(QDataStream &in, T &field)
{
    // The value is read into a value-initialised temporary rather than into the field, so a failed
    // read never leaves half-read data in the field.
    T value{};
    in >> value;
    // QDataStream's status stays failed once set, so after the first short read every later
    // readValue and readText call leaves its field alone.
    if (in.status() == QDataStream::Ok)
        field = value;
}

// A byte count, then as many bytes of UTF-8; the count 0xFFFFFFFF is the null array. A count
// beyond the datagram's end is taken as its end, without allocating what it claims.
void readText(QDataStream &in, QString &field)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return;
    if (count == 0xFFFFFFFF) {
        field = QString();
        return;
    }
    // The count is checked against the bytes left before allocating. A count of 4000000000 in a
    // 50-byte datagram fails at once instead of reserving gigabytes, and the field keeps its
    // default.
    if (qint64(count) > in.device()->bytesAvailable()) {
        in.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    // Uninitialized is enough because a full read overwrites every byte; a short read marks the
    // stream past its end instead of keeping partial text.
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    if (in.readRawData(bytes.data(), int(count)) == int(count))
        field = QString::fromUtf8(bytes);
    else
        in.setStatus(QDataStream::ReadPastEnd);
}

// The reading position after the header id, or a stream already past the end.
void openMessage(QDataStream &in, QString &id)
{
    in.setByteOrder(QDataStream::BigEndian);
    // These values are read only to move past them; readHeader is where the magic is checked.
    qint32 magic = 0, schema = 0, type = 0;
    in >> magic >> schema >> type;
    readText(in, id);
}

void writeText(QDataStream &out, const QString &text)
{
    // An empty text goes out as an empty array (count 0), never as the null array, whatever
    // the string's null state: the same bytes for the same message.
    out << (text.isEmpty() ? QByteArray("") : text.toUtf8());
}

QDataStream &startMessage(QDataStream &out, WsjtxMessage::Type type, const QString &id)
{
    // The version decides how QTime, QDateTime, QColor and the other streamed values are encoded,
    // so it is fixed rather than left at the running Qt's default.
    out.setVersion(QDataStream::Qt_5_4);
    out.setByteOrder(QDataStream::BigEndian);
    // The magic, the schema this code writes and the type, each as 32 bits, then the id: the same
    // layout that readHeader and openMessage consume.
    out << quint32(WsjtxMessage::magic) << qint32(WsjtxMessage::schema) << qint32(type);
    writeText(out, id);
    return out;
}

QColor wireColor(const QColor &color)
{
    // The peers read only the invalid and the RGB colour forms.
    return color.isValid() ? color.toRgb() : QColor();
}

// "Type: (Label: value; Label: value; )", the debug-log form of a record.
class FieldText
{
public:
    explicit FieldText(const char *type)
    {
        m_text.reserve(512);
        m_text += QLatin1String(type);
        m_text += QLatin1String(": (");
    }
    FieldText &add(const char *label, const QString &value)
    {
        m_text += QLatin1String(label);
        m_text += value;
        m_text += QLatin1String("; ");
        return *this;
    }
    QString text()
    {
        // The closing parenthesis is appended to the member itself, so a second call to text()
        // would add a second one.
        m_text += QLatin1Char(')');
        return m_text;
    }

private:
    QString m_text;
};

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// A datagram shorter than twelve bytes, or one with another magic, gives a Header reset to
// defaults. Its type 0 equals Heartbeat, so callers must test valid before using type.
WsjtxMessage::Header WsjtxMessage::readHeader(const QByteArray &datagram)
{
    QDataStream in(datagram);
    in.setByteOrder(QDataStream::BigEndian);
    qint32 magicValue = 0;
    Header header;
    in >> magicValue >> header.schema >> header.type;
    header.valid = in.status() == QDataStream::Ok && quint32(magicValue) == magic;
    if (!header.valid)
        header = Header();
    return header;
}

bool WsjtxMessage::isJTDX(const QString &id)
{
    // A case-sensitive substring test: an id such as "JTDX-test" matches, but "jtdx" does not.
    return id.contains(QLatin1String("JTDX"));
}

WsjtxStatus WsjtxMessage::readStatus(const QByteArray &datagram)
{
    WsjtxStatus status;
    QDataStream in(datagram);
    openMessage(in, status.id);
    // From here on the order must match the Status message's wire order exactly; reading one field
    // in the wrong place shifts every field after it.
    readValue(in, status.dialFreq);
    readText(in, status.mode);
    readText(in, status.dxCall);
    readText(in, status.report);
    readText(in, status.txMode);
    readValue(in, status.txEnabled);
    readValue(in, status.transmitting);
    readValue(in, status.decoding);
    readValue(in, status.rxDF);
    readValue(in, status.txDF);
    readText(in, status.deCall);
    readText(in, status.deGrid);
    readText(in, status.dxGrid);
    readValue(in, status.txWatchdog);
    readText(in, status.subMode);
    readValue(in, status.fastMode);
    readValue(in, status.specOpMode);
    readValue(in, status.freqTolerance);
    readValue(in, status.trPeriod);
    readText(in, status.confName);
    readText(in, status.txMessage);
    return status;
}

WsjtxDecode WsjtxMessage::readDecode(const QByteArray &datagram)
{
    WsjtxDecode decode;
    QDataStream in(datagram);
    openMessage(in, decode.id);
    readValue(in, decode.isNew);
    readValue(in, decode.time);
    readValue(in, decode.snr);
    readValue(in, decode.deltaTime);
    readValue(in, decode.deltaFrequency);
    readText(in, decode.mode);
    readText(in, decode.message);
    readValue(in, decode.lowConfidence);
    readValue(in, decode.offAir);
    return decode;
}

WsjtxLog WsjtxMessage::readLog(const QByteArray &datagram)
{
    WsjtxLog log;
    QDataStream in(datagram);
    openMessage(in, log.id);
    readValue(in, log.timeOff);
    readText(in, log.dxCall);
    readText(in, log.dxGrid);
    readValue(in, log.txFreq);
    readText(in, log.mode);
    readText(in, log.rprtSent);
    readText(in, log.rprtRcvd);
    readText(in, log.txPwr);
    readText(in, log.comments);
    readText(in, log.name);
    readValue(in, log.timeOn);
    readText(in, log.opCall);
    readText(in, log.myCall);
    readText(in, log.myGrid);
    readText(in, log.exchSent);
    readText(in, log.exchRcvd);
    readText(in, log.propMode);

    // Upper-casing happens here, after every read, which is what the struct's upper-case notes
    // rely on; empty texts stay empty.
    log.dxCall = log.dxCall.toUpper();
    log.dxGrid = log.dxGrid.toUpper();
    log.opCall = log.opCall.toUpper();
    log.myCall = log.myCall.toUpper();
    log.myGrid = log.myGrid.toUpper();

    // JTDX writes UTC clock values labelled as local time.
    if (isJTDX(log.id)) {
        // setTimeSpec keeps the date and clock values and only relabels them, so 14:05 local
        // becomes 14:05 UTC rather than a converted time.
        log.timeOn.setTimeSpec(Qt::UTC);
        log.timeOff.setTimeSpec(Qt::UTC);
    }
    return log;
}

WsjtxLogADIF WsjtxMessage::readLogADIF(const QByteArray &datagram)
{
    WsjtxLogADIF log;
    // CSN Sat sends the ADIF as plain text behind the header instead of a counted array.
    const QString text = QString::fromUtf8(datagram);
    // The whole datagram, binary header included, was decoded as UTF-8 only to search for this
    // marker. Header bytes may turn into replacement characters, but the ADIF text behind them is
    // kept.
    if (text.contains(QLatin1String("<programid:6>CSN Sat"))) {
        log.id = QStringLiteral("CSN Sat");
        // Everything from the first "<adif_ver:" tag on is the ADIF; without that tag the ADIF
        // stays empty while the id is still set.
        const qsizetype start = text.indexOf(QLatin1String("<adif_ver:"));
        if (start >= 0)
            log.logAdif = text.mid(start);
        return log;
    }

    QDataStream in(datagram);
    openMessage(in, log.id);
    readText(in, log.logAdif);
    return log;
}

QByteArray WsjtxMessage::replyMessage(const WsjtxDecode &decode)
{
    QByteArray datagram;
    QDataStream out(&datagram, QIODevice::WriteOnly);
    startMessage(out, Reply, decode.id);
    // The casts pin each field's wire width whatever the struct's types: snr and delta frequency
    // as 32 bits, deltaTime as a double and time as a QTime.
    out << decode.time << qint32(decode.snr) << decode.deltaTime << quint32(decode.deltaFrequency);
    writeText(out, decode.mode);
    writeText(out, decode.message);
    // A zero byte follows the low-confidence flag as the last field.
    out << decode.lowConfidence << quint8(0);
    return datagram;
}

QByteArray WsjtxMessage::highlightCallsignMessage(const QString &id, const QString &callsign,
                                                  const QColor &background, const QColor &foreground,
                                                  bool highlightLast)
{
    QByteArray datagram;
    QDataStream out(&datagram, QIODevice::WriteOnly);
    startMessage(out, HighlightCallsign, id);
    writeText(out, callsign);
    // Background goes before foreground on the wire, after the callsign; highlightLast ends the
    // message.
    out << wireColor(background) << wireColor(foreground) << highlightLast;
    return datagram;
}

QString WsjtxStatus::toString() const
{
    // Labels and field order follow readStatus, so the log line reads in wire order.
    return FieldText("WsjtxStatus")
        .add("ID: ", id)
        .add("Dial: ", QString::number(dialFreq))
        .add("Mode: ", mode)
        .add("DXCall: ", dxCall)
        .add("Report: ", report)
        .add("TXMode: ", txMode)
        .add("TXEnabled: ", flag(txEnabled))
        .add("Transmitting: ", flag(transmitting))
        .add("Decoding: ", flag(decoding))
        .add("RxDF: ", QString::number(rxDF))
        .add("TxDF: ", QString::number(txDF))
        .add("DECall: ", deCall)
        .add("DEGrid: ", deGrid)
        .add("DXGrid: ", dxGrid)
        .add("TXWatchdog: ", flag(txWatchdog))
        .add("SubMode: ", subMode)
        .add("FastMode: ", flag(fastMode))
        .add("SpecOpMode: ", QString::number(specOpMode))
        .add("FreqTolerance: ", QString::number(freqTolerance))
        .add("TRPeriod: ", QString::number(trPeriod))
        .add("ConfName: ", confName)
        .add("TXMessage: ", txMessage)
        .text();
}

QString WsjtxDecode::toString() const
{
    return FieldText("WsjtxDecode")
        .add("ID: ", id)
        .add("IsNew: ", flag(isNew))
        .add("Time: ", time.toString())
        .add("SNR: ", QString::number(snr))
        .add("DeltaTime: ", QString::number(deltaTime, 'g', 6))
        .add("DeltaFreq: ", QString::number(deltaFrequency))
        .add("Mode: ", mode)
        .add("Message: ", message)
        .add("LowConfidence: ", flag(lowConfidence))
        .add("OffAir: ", flag(offAir))
        .text();
}

QString WsjtxLog::toString() const
{
    return FieldText("WsjtxLog")
        .add("ID: ", id)
        .add("DateTimeOff: ", timeOff.toString())
        .add("DXCall: ", dxCall)
        .add("DXGrid: ", dxGrid)
        .add("TXFreq: ", QString::number(txFreq))
        .add("Mode: ", mode)
        .add("RrpSent: ", rprtSent)
        .add("RrpRcvd: ", rprtRcvd)
        .add("TxPower: ", txPwr)
        .add("Comments: ", comments)
        .add("Name: ", name)
        .add("DateTimeOn: ", timeOn.toString())
        .add("OpCall: ", opCall)
        .add("MyCall: ", myCall)
        .add("MyGrid: ", myGrid)
        .add("ExchSent: ", exchSent)
        .add("ExchRcvd: ", exchRcvd)
        .add("ADIFPropMode: ", propMode)
        .text();
}

QString WsjtxLogADIF::toString() const
{
    // Built by hand rather than through FieldText, so its separators differ: ';' with no space
    // after it.
    return QStringLiteral("WsjtxLogADIF(ID: ") + id + QStringLiteral(";ADIF: ") + logAdif + QStringLiteral(";)");
}

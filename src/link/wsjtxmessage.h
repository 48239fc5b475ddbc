#ifndef LINK_WSJTXMESSAGE_H
#define LINK_WSJTXMESSAGE_H

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>

class QColor;

// The records into which the datagrams of WSJT-X-compatible programs are decoded. Plain values,
// copied into every signal; texts come from the UTF-8 byte arrays untrimmed. A record read from
// a datagram that ends early keeps empty texts, zeros and false in the fields beyond its end.

struct WsjtxStatus
{
    QString id;
    QString mode;
    QString txMode;
    QString subMode;
    QString dxCall;
    QString dxGrid;
    QString deCall;
    QString deGrid;
    QString report;
    quint64 dialFreq = 0;     // Hz
    qint32 rxDF = 0;
    qint32 txDF = 0;
    bool txEnabled = false;
    bool transmitting = false;
    bool decoding = false;
    bool txWatchdog = false;
    bool fastMode = false;
    quint8 specOpMode = 0;
    quint32 freqTolerance = 0;
    quint32 trPeriod = 0;
    QString confName;
    QString txMessage;

    // The debug-log form: "WsjtxStatus: (ID: ...; Dial: ...; ...; )", fields in wire order.
    QString toString() const;
};

struct WsjtxDecode
{
    QString id;
    QString mode;
    QString message;
    bool isNew = false;
    bool lowConfidence = false;
    bool offAir = false;
    QTime time;               // time of day of the period; invalid until read
    qint32 snr = 0;
    quint32 deltaFrequency = 0;
    double deltaTime = 0;

    QString toString() const;
};

struct WsjtxLog
{
    QString id;
    QString dxCall;           // upper case
    QString dxGrid;           // upper case
    QString mode;
    QString rprtSent;
    QString rprtRcvd;
    QString txPwr;
    QString comments;
    QString name;
    QString opCall;           // upper case
    QString myCall;           // upper case
    QString myGrid;           // upper case
    QString propMode;
    QString exchSent;
    QString exchRcvd;
    QDateTime timeOn;
    QDateTime timeOff;
    quint64 txFreq = 0;       // Hz

    QString toString() const;
};

struct WsjtxLogADIF
{
    QString id;
    QString logAdif;          // the ADIF text of one contact

    QString toString() const;
};

// The wire format of the WSJT-X UDP protocol, as far as the station reads and writes it. Every
// message starts with the magic, a schema number, the message type and the sender's id. Reading
// never fails: whatever a datagram lacks reads as empty, zero or false. UI-free and without
// state, so any thread may use it.
class WsjtxMessage
{
public:
    enum Type : qint32
    {
        Heartbeat = 0,
        Status = 1,
        Decode = 2,
        Clear = 3,
        Reply = 4,
        QSOLogged = 5,
        LoggedADIF = 12,
        HighlightCallsign = 13
    };

    static constexpr quint32 magic = 0xADBCCBDA;
    // The schema written into every message sent; any schema is read.
    static constexpr qint32 schema = 3;

    struct Header
    {
        bool valid = false;   // the magic matched
        qint32 schema = 0;
        qint32 type = 0;
    };

    // The first three header fields; not valid for any other first 32 bits.
    static Header readHeader(const QByteArray &datagram);
    // Whether a sender id names JTDX, which labels UTC times as local ones.
    static bool isJTDX(const QString &id);

    // The message of the datagram's type, read from the header id on. A datagram of another
    // type yields a record with whatever its bytes happen to give.
    static WsjtxStatus readStatus(const QByteArray &datagram);
    static WsjtxDecode readDecode(const QByteArray &datagram);
    // Callsigns and grids upper-cased; a JTDX sender's times are taken as UTC.
    static WsjtxLog readLog(const QByteArray &datagram);
    // A "CSN Sat" datagram is not a stream: its ADIF is cut out of the text.
    static WsjtxLogADIF readLogADIF(const QByteArray &datagram);

    // One datagram each, in the stream format of Qt 5.4 that the peers read.
    static QByteArray replyMessage(const WsjtxDecode &decode);
    static QByteArray highlightCallsignMessage(const QString &id, const QString &callsign,
                                               const QColor &background, const QColor &foreground,
                                               bool highlightLast);
};

Q_DECLARE_METATYPE(WsjtxStatus)
Q_DECLARE_METATYPE(WsjtxDecode)
Q_DECLARE_METATYPE(WsjtxLog)
Q_DECLARE_METATYPE(WsjtxLogADIF)

#endif // LINK_WSJTXMESSAGE_H

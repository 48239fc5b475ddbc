#ifndef TESTS_DIGITAL_WSJTXWIRE_H
#define TESTS_DIGITAL_WSJTXWIRE_H

#include <cstring>

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include "link/wsjtxmessage.h"

// Builds WSJT-X datagrams byte by byte, big-endian, without QDataStream: what the tests send
// and expect does not come from the code under test.
class WsjtxWire
{
public:
    static constexpr quint32 magic = 0xADBCCBDA;

    WsjtxWire &u8(quint8 v) { m_bytes.append(char(v)); return *this; }
    WsjtxWire &boolean(bool v) { return u8(v ? 1 : 0); }
    WsjtxWire &u16(quint16 v) { return raw(qToBigEndian(v)); }
    WsjtxWire &u32(quint32 v) { return raw(qToBigEndian(v)); }
    WsjtxWire &i32(qint32 v) { return raw(qToBigEndian(v)); }
    WsjtxWire &i64(qint64 v) { return raw(qToBigEndian(v)); }
    WsjtxWire &u64(quint64 v) { return raw(qToBigEndian(v)); }
    WsjtxWire &f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u64(bits);
    }
    WsjtxWire &utf8(const QString &text)
    {
        const QByteArray bytes = text.toUtf8();
        u32(quint32(bytes.size()));
        m_bytes.append(bytes);
        return *this;
    }
    WsjtxWire &nullUtf8() { return u32(0xFFFFFFFF); }
    // Milliseconds since midnight.
    WsjtxWire &time(quint32 ms) { return u32(ms); }
    // Julian day, milliseconds, time kind (0 local, 1 UTC, 2 offset).
    WsjtxWire &dateTime(qint64 julianDay, quint32 ms, qint8 timeSpec, qint32 offsetSeconds = 0)
    {
        i64(julianDay).u32(ms).u8(quint8(timeSpec));
        if (timeSpec == 2)
            i32(offsetSeconds);
        return *this;
    }
    // Colour kind 1 (RGB) with 8-bit components stored as 16-bit values.
    WsjtxWire &rgb(int red, int green, int blue, int alpha = 255)
    {
        return u8(1).u16(quint16(alpha * 257)).u16(quint16(red * 257)).u16(quint16(green * 257))
            .u16(quint16(blue * 257)).u16(0);
    }
    // Colour kind 0, as Qt writes an invalid colour.
    WsjtxWire &invalidColor() { return u8(0).u16(0xFFFF).u16(0).u16(0).u16(0).u16(0); }
    WsjtxWire &header(qint32 type, const QString &id, quint32 schema = 3, quint32 magicValue = magic)
    {
        return u32(magicValue).u32(schema).i32(type).utf8(id);
    }
    WsjtxWire &bytes(const QByteArray &data) { m_bytes.append(data); return *this; }

    QByteArray data() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

private:
    template<typename T>
    WsjtxWire &raw(T v)
    {
        m_bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
        return *this;
    }

    QByteArray m_bytes;
};

// The CQ decode the tests answer (low confidence), and the Reply message to it.
inline WsjtxDecode cqDecode()
{
    WsjtxDecode decode;
    decode.id = QStringLiteral("WSJT-X");
    decode.time = QTime(1, 2, 3);
    decode.snr = -12;
    decode.deltaTime = 0.3;
    decode.deltaFrequency = 1234;
    decode.mode = QStringLiteral("~");
    decode.message = QStringLiteral("CQ DL1ABC JO62");
    decode.isNew = true;
    decode.lowConfidence = true;
    return decode;
}

inline QByteArray cqReply()
{
    return WsjtxWire().header(4, QStringLiteral("WSJT-X")).time(3723000).i32(-12).f64(0.3).u32(1234)
        .utf8(QStringLiteral("~")).utf8(QStringLiteral("CQ DL1ABC JO62")).boolean(true).u8(0);
}

#endif // TESTS_DIGITAL_WSJTXWIRE_H

/*
 * Builds raw WSJT-X datagrams with WsjtxWire for tests: a status message for a station on FT8, and
 * a decode whose message text, time of day and frequency offset the caller picks. The id argument
 * goes into each header.
 */
#ifndef TESTS_ALERTS_WSJTXTRAFFIC_H
#define TESTS_ALERTS_WSJTXTRAFFIC_H

#include "digital/wsjtxwire.h"

// What a WSJT-X program on 20 m FT8 sends: its status, and one decode.
inline QByteArray ft8StatusDatagram(const QString &id)
{
    return WsjtxWire().header(1, id).u64(14074000).utf8("FT8").utf8("").utf8("").utf8("FT8")
        .boolean(false).boolean(false).boolean(true).i32(1500).i32(1500).utf8("OK1XYZ").utf8("JO70")
        .utf8("").boolean(false).utf8("").boolean(false).u8(0).u32(0).u32(15).utf8("Default").utf8("");
}

// The default msOfDay of 3723000 ms is 3723 s, which is 1 h 2 min 3 s after midnight.
inline QByteArray ft8DecodeDatagram(const QString &id, const QString &message, quint32 msOfDay = 3723000,
                                    quint32 deltaFrequency = 1234)
{
    return WsjtxWire().header(2, id).boolean(true).time(msOfDay).i32(-12).f64(0.3).u32(deltaFrequency)
        .utf8("~").utf8(message).boolean(false).boolean(false);
}

#endif // TESTS_ALERTS_WSJTXTRAFFIC_H

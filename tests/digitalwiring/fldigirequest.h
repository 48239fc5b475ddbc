#ifndef TESTS_DIGITALWIRING_FLDIGIREQUEST_H
#define TESTS_DIGITALWIRING_FLDIGIREQUEST_H

#include <QByteArray>

// The whole HTTP request with which fldigi hands one contact (its ADIF text) to a logging
// program: the XML-RPC call "log.add_record", its parameter escaped as XML text.
inline QByteArray fldigiAddRecordRequest(const QByteArray &adif)
{
    QByteArray value = adif;
    value.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    const QByteArray body = "<?xml version=\"1.0\"?>\r\n<methodCall><methodName>log.add_record</methodName>\r\n"
                            "<params><param><value>"
                            + value + "</value></param></params></methodCall>\r\n";
    return "POST /RPC2 HTTP/1.1\r\nContent-Type: text/xml\r\nContent-length: " + QByteArray::number(body.size())
           + "\r\n\r\n" + body;
}

#endif // TESTS_DIGITALWIRING_FLDIGIREQUEST_H

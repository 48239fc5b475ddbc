// Reads arbitrary bytes as a WSJT-X datagram, as every message type, whatever its header says:
// a hostile or broken sender reaches the reader with any bytes at all. Besides crashes and
// sanitizer reports, it fails on a broken promise of the reader: a valid header without the
// magic, a text longer than the datagram.
#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "link/wsjtxmessage.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A text read from the datagram holds at most one character per byte.
void bounded(const QString &text, qsizetype size)
{
    check(text.size() <= size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype n = datagram.size();

    const WsjtxMessage::Header header = WsjtxMessage::readHeader(datagram);
    check(!header.valid || (n >= 12 && quint8(datagram.at(0)) == 0xAD && quint8(datagram.at(3)) == 0xDA));

    const WsjtxStatus status = WsjtxMessage::readStatus(datagram);
    for (const QString *text : {&status.id, &status.mode, &status.txMode, &status.subMode, &status.dxCall,
                                &status.dxGrid, &status.deCall, &status.deGrid, &status.report, &status.confName,
                                &status.txMessage})
        bounded(*text, n);
    status.toString();

    const WsjtxDecode decode = WsjtxMessage::readDecode(datagram);
    bounded(decode.message, n);
    decode.toString();
    // What the station would send back from it.
    check(!WsjtxMessage::replyMessage(decode).isEmpty());

    const WsjtxLog log = WsjtxMessage::readLog(datagram);
    for (const QString *text : {&log.id, &log.dxCall, &log.dxGrid, &log.mode, &log.name, &log.comments,
                                &log.opCall, &log.myCall, &log.myGrid, &log.exchSent, &log.exchRcvd, &log.propMode})
        bounded(*text, n);
    log.toString();

    const WsjtxLogADIF adif = WsjtxMessage::readLogADIF(datagram);
    bounded(adif.logAdif, n);
    adif.toString();
    return 0;
}

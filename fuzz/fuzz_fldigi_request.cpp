// Feeds arbitrary bytes to the fldigi logging server's request reading, as they would arrive on
// a connection: the framing of the HTTP request, then the XML-RPC calls of its body. Besides
// crashes and sanitizer reports, it fails on a broken promise: a request outside the received
// bytes or beyond the limit, another framing when the bytes arrive in two pieces than in one, a
// parameter longer than the body.
#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "link/fldigirequestframer.h"
#include "link/fldigirequestparser.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray received = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    FldigiRequestFramer whole;
    whole.append(received);
    QByteArray request = received;
    switch (whole.state()) {
    case FldigiRequestFramer::State::Complete:
        request = whole.request();
        check(!request.isEmpty() && received.startsWith(request)
              && request.size() <= FldigiRequestFramer::maxRequestBytes);
        break;
    case FldigiRequestFramer::State::Incomplete:
        check(received.size() <= FldigiRequestFramer::maxRequestBytes);
        break;
    case FldigiRequestFramer::State::Refused:
        break;
    }

    // The same bytes in two pieces, split where the first byte says: the same framing, except
    // that a request without Content-Length ends with the piece that completed its headers.
    if (size > 1) {
        const qsizetype split = 1 + qsizetype(data[0]) % qsizetype(size - 1);
        FldigiRequestFramer pieces;
        pieces.append(received.left(split));
        pieces.append(received.mid(split));
        if (whole.state() != FldigiRequestFramer::State::Complete || pieces.state() != whole.state()) {
            check(pieces.state() == whole.state()
                  || (pieces.state() == FldigiRequestFramer::State::Complete
                      && whole.state() == FldigiRequestFramer::State::Refused));
        } else {
            check(request.startsWith(pieces.request()));
        }
    }

    // The body is parsed whatever the framing said, so that every input reaches the XML side.
    const QString body = FldigiRequestParser::requestBody(request);
    const QList<FldigiRequestParser::MethodCall> calls = FldigiRequestParser::parseMethodCalls(body);
    for (const FldigiRequestParser::MethodCall &call : calls) {
        check(call.methodName.size() <= body.size());
        check(call.parameter.size() <= body.size());
        check(call.parameter.isEmpty() || call.methodName == FldigiRequestParser::addRecordMethod);
    }
    return 0;
}

// Feeds arbitrary bytes to the fldigi logging server's request reading, as they would arrive on
// a connection: the framing of the HTTP request, then the XML-RPC calls of its body. Besides
// crashes and sanitizer reports, it fails on a broken promise: a request length outside the
// received bytes or beyond the limit, a parameter longer than the body.
#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "core/fldigirequestparser.h"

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

    qsizetype length = -1;
    QByteArray request = received;
    switch (FldigiRequestParser::frame(received, &length)) {
    case FldigiRequestParser::Framing::Complete:
        check(length >= 0 && length <= received.size() && length <= FldigiRequestParser::maxRequestBytes);
        request = received.left(length);
        break;
    case FldigiRequestParser::Framing::Incomplete:
        check(received.size() <= FldigiRequestParser::maxRequestBytes);
        break;
    case FldigiRequestParser::Framing::Refused:
        break;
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

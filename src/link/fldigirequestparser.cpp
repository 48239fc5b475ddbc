#include "link/fldigirequestparser.h"

#include <QXmlStreamReader>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.fldigi")

const QString FldigiRequestParser::addRecordMethod = QStringLiteral("log.add_record");
const QString FldigiRequestParser::listMethodsMethod = QStringLiteral("system.listMethods");

QString FldigiRequestParser::requestBody(const QByteArray &request)
{
    QString text = QString::fromUtf8(request);
    qCDebug(lcRuntime).noquote() << text;

    // The request line and headers are not needed. A request without the blank line after its
    // headers is all body.
    const qsizetype bodyStart = text.indexOf(QLatin1String("\r\n\r\n"));
    if (bodyStart >= 0)
        text.remove(0, bodyStart + 4);
    // fldigi puts "<?clientid=...?>" in front of the call: a processing instruction needs a
    // target name before anything else.
    text.replace(QLatin1String("<?clientid="), QLatin1String("<?clientid ="));
    return text;
}

QList<FldigiRequestParser::MethodCall> FldigiRequestParser::parseMethodCalls(const QString &body)
{
    QList<MethodCall> calls;
    QXmlStreamReader reader(body);
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            // XML-RPC has no document type; its entities would let a small request expand a
            // thousandfold.
            reader.raiseError(QStringLiteral("A document type is not accepted."));
            break;
        }
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("methodCall")) {
            qCDebug(lcRuntime) << "method call";
            continue;
        }
        if (reader.name() != QLatin1String("methodName"))
            continue;

        qCDebug(lcRuntime) << "methodName";
        MethodCall call;
        call.methodName = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        qCDebug(lcRuntime) << call.methodName;
        if (call.methodName == addRecordMethod)
            call.parameter = parseParam(reader);
        calls.append(call);
    }
    return calls;
}

QString FldigiRequestParser::parseParam(QXmlStreamReader &reader)
{
    if (reader.atEnd())
        return QString();

    while (!(reader.isStartElement() && reader.name() == QLatin1String("value"))) {
        reader.readNext();
        if (reader.atEnd() || reader.hasError())
            return QString();
    }

    QString text;
    for (;;) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += reader.text();
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        case QXmlStreamReader::EndElement:
            return text;
        case QXmlStreamReader::StartElement: {
            // White space around a child is layout, not a value.
            const bool layoutOnly = text.trimmed().isEmpty();
            // The typed form of a text value, <value><string>...</string></value>.
            if (layoutOnly && reader.name() == QLatin1String("string"))
                return reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            // Any other type (a number, a structure ...) is no ADIF text.
            reader.raiseError(QStringLiteral("Expected character data."));
            return layoutOnly ? QString() : text;
        }
        default:
            // The end of the input or an error inside the value.
            return text;
        }
    }
}

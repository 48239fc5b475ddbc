#ifndef LINK_FLDIGIREQUESTPARSER_H
#define LINK_FLDIGIREQUESTPARSER_H

#include <QByteArray>
#include <QList>
#include <QString>

class QXmlStreamReader;

// Reads the XML-RPC calls that fldigi sends to the logging server: takes the method calls out of
// the body of one whole request (FldigiRequestFramer collects it). Stateless and UI-free;
// malformed input gives no call, never a failure.
class FldigiRequestParser
{
public:
    // The XML of the request's body as text, after the headers, with a client-identification
    // instruction ("<?clientid=...") made well-formed.
    static QString requestBody(const QByteArray &request);

    struct MethodCall
    {
        QString methodName;   // as written, compared case-sensitively
        QString parameter;    // the ADIF of "log.add_record"; empty for other methods
    };

    // The methods named in the body, in order, up to its end or to the first XML error. A body
    // with a document type declaration ends there.
    static QList<MethodCall> parseMethodCalls(const QString &body);

    // The text of the next "value" element: its own text, or that of a <string> child in the
    // typed form. Empty when the input ends first, when the value has another child, or on a
    // parse error before any text.
    static QString parseParam(QXmlStreamReader &reader);

    static const QString addRecordMethod;     // "log.add_record"
    static const QString listMethodsMethod;   // "system.listMethods"
};

#endif // LINK_FLDIGIREQUESTPARSER_H

#ifndef TESTS_UPLOADS_MULTIPARTFORM_H
#define TESTS_UPLOADS_MULTIPARTFORM_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUrlQuery>
#include <utility>

#include "common/httpfixtureserver.h"

// What the upload tests read back from the requests the local server recorded.
namespace UploadRequests {

struct Part
{
    QHash<QByteArray, QByteArray> headers;   // names in lower case
    QByteArray body;
};

// The parts of a multipart/form-data request, in order; empty when the body is not one.
inline QList<Part> multipartParts(const HttpFixtureServer::Request &request)
{
    const QByteArray contentType = request.headers.value("content-type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return {};
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;

    QList<Part> parts;
    qsizetype from = request.body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        if (request.body.mid(from, 2) == "--")
            break;
        from += 2;   // CRLF
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, from);
        if (next < 0)
            break;
        const QByteArray chunk = request.body.mid(from, next - from);
        const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
        Part part;
        for (const QByteArray &line : chunk.left(headEnd).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                part.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        part.body = chunk.mid(headEnd + 4);
        parts.append(part);
        from = next + 2;
    }
    return parts;
}

// The items of a URL-encoded form body, names and values decoded, in order.
inline QList<std::pair<QString, QString>> formItems(const QByteArray &body)
{
    QList<std::pair<QString, QString>> items;
    const QUrlQuery query(QString::fromUtf8(body));
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        items.append({item.first, item.second});
    return items;
}

// The records of an ADIF text, from its end-of-header mark on (the header carries the second
// it was made in).
inline QByteArray adifRecords(const QByteArray &adif)
{
    return adif.mid(adif.toLower().indexOf("<eoh>"));
}

// The ADIF field names of the first record after the header, upper-case, in order.
inline QStringList adifFieldNames(const QString &adif, int record = 0)
{
    QString text = adif.mid(adif.indexOf(QLatin1String("<eoh>"), 0, Qt::CaseInsensitive) + 5);
    const QStringList records = text.split(QLatin1String("<eor>"), Qt::SkipEmptyParts, Qt::CaseInsensitive);
    QStringList names;
    if (record >= records.size())
        return names;
    const QString &one = records.at(record);
    qsizetype at = one.indexOf(QLatin1Char('<'));
    while (at >= 0) {
        const qsizetype close = one.indexOf(QLatin1Char('>'), at);
        const QStringList spec = one.mid(at + 1, close - at - 1).split(QLatin1Char(':'));
        names << spec.value(0).toUpper();
        const qsizetype length = spec.value(1).toLongLong();
        at = one.indexOf(QLatin1Char('<'), close + 1 + length);
    }
    return names;
}

// eQSL's answer to an upload of which it added every record, as ImportADIF words it.
inline HttpFixtureServer::Reply eqslAllAdded(const HttpFixtureServer::Request &request)
{
    const QByteArray records = QByteArray::number(request.body.toLower().count("<eor>"));
    return {200, "<html>Result: " + records + " out of " + records + " records added<BR>\r\n</html>"};
}

} // namespace UploadRequests

#endif // TESTS_UPLOADS_MULTIPARTFORM_H

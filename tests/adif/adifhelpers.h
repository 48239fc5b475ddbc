#ifndef TESTS_ADIF_ADIFHELPERS_H
#define TESTS_ADIF_ADIFHELPERS_H

#include <QBuffer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

#include "logformat/adiformat.h"

// An AdiFormat that shows its header map.
class InspectableAdiFormat : public AdiFormat
{
public:
    using AdiFormat::AdiFormat;
    const QMap<QString, QVariant> &header() const { return headerFields; }
};

// One record as "name=value;name=value" in key order, CR and LF spelt out.
inline QString renderContact(const QMap<QString, QVariant> &contact)
{
    QStringList parts;
    for (auto it = contact.cbegin(); it != contact.cend(); ++it) {
        QString value = it.value().toString();
        value.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        parts << it.key() + QLatin1Char('=') + value;
    }
    return parts.join(QLatin1Char(';'));
}

// Everything an AdiFormat reads from bytes: the records joined by " | ", the header and
// the problem lines.
struct AdiReadResult
{
    QString records;
    QString header;
    QStringList problems;
    qint64 omittedProblems = 0;  // counted by the reader without a line of their own
    int count = 0;
};

inline AdiReadResult readAdi(const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::ReadOnly)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(mode);
    QTextStream stream(&buffer);
    InspectableAdiFormat format(stream, true);
    format.importStart();

    AdiReadResult result;
    QStringList records;
    while (true) {
        QMap<QString, QVariant> contact;
        const bool complete = format.readContact(contact);
        for (const LogFormat::ReadProblem &problem : format.takeReadProblems()) {
            if (!problem.text.isEmpty())
                result.problems << problem.text;
            result.omittedProblems += problem.repeats;
        }
        if (!complete)
            break;
        records << renderContact(contact);
    }
    result.records = records.join(QLatin1String(" | "));
    result.header = renderContact(format.header());
    result.count = int(records.size());
    return result;
}

#endif // TESTS_ADIF_ADIFHELPERS_H

// Feeds arbitrary bytes to the ADI reader, as a file would (Latin-1 bytes, byte-order marks
// honoured) and as received text would (a string stream). Besides crashes and sanitizer
// reports, it fails on a broken promise of the reader: a read that does not end, a record
// that is not bounded by the input, a value longer than the input.
#include <QBuffer>
#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QTextStream>
#include <QVariant>

#include <cstdint>
#include <cstdlib>

#include "logformat/aditagscanner.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readAllRecords(QTextStream &stream, qsizetype inputSize)
{
    QMap<QString, QVariant> header;
    AdiTagScanner scanner(stream, header);
    qsizetype records = 0;
    while (true) {
        QMap<QString, QVariant> contact;
        const bool complete = scanner.readContact(contact);
        for (auto it = contact.cbegin(); it != contact.cend(); ++it)
            check(it.value().toString().size() <= inputSize && it.key().size() <= inputSize);
        if (!complete)
            break;
        // Every record ends with "<eor>": at most one record per five characters.
        check(++records <= inputSize / 5 + 1);
    }
    check(scanner.atEnd());
    check(scanner.skippedNotes() <= inputSize);
    scanner.takeProblems();

    // Field by field from a fresh start: each call moves on or ends.
    stream.seek(0);
    QMap<QString, QVariant> header2;
    AdiTagScanner again(stream, header2);
    qsizetype fields = 0;
    while (!again.atEnd()) {
        QString name, value;
        again.readField(name, value);
        check(++fields <= inputSize + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // As in the program by default: no debug lines, which would cost more than the reading.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QTextStream fileStream(&buffer);
    fileStream.setEncoding(QStringConverter::Latin1);
    readAllRecords(fileStream, qsizetype(size));

    QString text = QString::fromUtf8(bytes);
    QTextStream textStream(&text);
    readAllRecords(textStream, text.size());
    return 0;
}

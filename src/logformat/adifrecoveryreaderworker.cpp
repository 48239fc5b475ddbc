#include "logformat/adifrecoveryreaderworker.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "core/debuglog.h"
#include "logformat/aditagscanner.h"

TUVO_LOGGING_MODULE("tuvo.core.adifrecovery")

namespace {

constexpr qint64 chunkSize = 256 * 1024;

// Blanks, line breaks and the other control characters that may stand between records.
bool isSeparator(char byte)
{
    return byte >= 0x01 && byte <= 0x20;
}

// The size of the bytes without a UTF-8 character their end cuts in two.
qsizetype wholeUtf8Characters(const QByteArray &bytes)
{
    qsizetype lead = bytes.size();
    while (lead > 0 && bytes.size() - lead < 4) {
        const auto byte = static_cast<unsigned char>(bytes.at(--lead));
        if (byte < 0x80 || byte >= 0xC0) {
            unsigned low = 0, high = 0;
            const int length = AdiTagScanner::utf8SequenceLength(byte, &low, &high);
            return length > 1 && lead + length > bytes.size() ? lead : bytes.size();
        }
    }
    return bytes.size();
}

} // namespace

AdifRecoveryReaderWorker::AdifRecoveryReaderWorker(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

void AdifRecoveryReaderWorker::readTail(const AdifRecoveryConfig &config, const AdifRecoveryState &state,
                                        int maxContacts)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << config.path << config.stationProfileName << state.offset << maxContacts;

    AdifRecoveryScanResult result;
    result.stateKey = adifRecoveryStateKey(config.path, config.stationProfileName);
    result.path = config.path;
    result.startOffset = state.offset;
    result.nextOffset = state.offset;
    qCDebug(lcRuntime) << "processing file" << config.path;

    const auto finish = [this, &result]() { emit scanFinished(result); };

    if (config.path.trimmed().isEmpty()) {
        result.message = tr("Startup ADI filename is empty");
        return finish();
    }

    const QFileInfo info(config.path);
    if (!info.isFile()) {
        result.message = tr("Startup ADI file does not exist: %1").arg(config.path);
        return finish();
    }

    result.fileSize = info.size();

    if (state.offset < 0) {
        // Only what is appended after this start is ever loaded.
        result.nextOffset = result.fileSize;
        result.message = tr("Startup ADI initialized at the end of file");
        return finish();
    }
    if (result.fileSize < state.offset) {
        result.fileReset = true;
        result.nextOffset = result.fileSize;
        result.message = tr("Startup ADI file was reset; load point moved to the end");
        return finish();
    }
    if (result.fileSize == state.offset) {
        qCDebug(lcRuntime) << "The same size - nothing to do";
        return finish();
    }

    QFile file(config.path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = tr("Cannot open Startup ADI file: %1").arg(config.path);
        return finish();
    }

    // The byte before the load point is read too: a load point just behind a "<" (one that cut a
    // tag) goes back to it.
    const qint64 seekPosition = state.offset > 0 ? state.offset - 1 : 0;
    if (!file.seek(seekPosition)) {
        result.message = tr("Cannot seek Startup ADI file: %1").arg(config.path);
        return finish();
    }

    QByteArray buffer(chunkSize, Qt::Uninitialized);
    qint64 base = seekPosition;   // the file offset of buffer[0]
    qint64 length = 0;            // bytes in buffer
    const auto readNextChunk = [&]() {
        base += length;
        length = file.read(buffer.data(), chunkSize);
        if (length < 0) {
            length = 0;
            result.message = tr("Cannot read Startup ADI file: %1").arg(file.errorString());
            return false;
        }
        return true;
    };
    const auto at = [&](qint64 position) { return buffer.at(position - base); };

    if (!readNextChunk())
        return finish();

    qint64 position = seekPosition + (state.offset > 0 ? 1 : 0);
    if (position > base && position < base + length && at(position - 1) == tagStart
        && at(position) != tagStart && !isSeparator(at(position)))
        --position;

    for (;;) {
        while (position < base + length && isSeparator(at(position)))
            ++position;
        if (position < base + length)
            break;
        if (!readNextChunk())
            return finish();
        if (length == 0) {
            // Only blanks so far: a record is being written; it is read at a later start.
            qCDebug(lcRuntime) << "Only separators behind the load point";
            return finish();
        }
    }

    if (at(position) != tagStart) {
        // The file no longer continues with a record where the last one ended (another file under
        // the same name, or a rewritten one). Every later start would stop here without a word, so
        // the operator is told; the load point stays.
        qCDebug(lcRuntime) << "Maybe another file";
        result.message = tr("Startup ADI file %1 does not continue with an ADIF record at its load point; "
                            "the load point was kept.")
                             .arg(config.path);
        return finish();
    }

    // The records are cut where the import will cut them: by the same tag scanner, with every
    // field's length respected, so that an "<eor>" inside a value (a comment that quotes one, or
    // a record still being written) ends no record. Long values are passed over, not held.
    const qint64 start = position;
    if (!file.seek(start)) {
        result.message = tr("Cannot seek Startup ADI file: %1").arg(config.path);
        return finish();
    }
    buffer = QByteArray();
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Latin1);
    stream.setAutoDetectUnicode(false);
    QMap<QString, QVariant> header;
    AdiTagScanner scanner(stream, header);
    scanner.setKeepValues(false);
    qint64 lastRecordEnd = -1;
    QList<AdiTagScanner::LongValue> longValues;  // of the records taken, in file order
    while (true) {
        QMap<QString, QVariant> contact;
        if (!scanner.readContact(contact))
            break;
        ++result.recordCount;
        if (maxContacts >= 1 && result.recordCount > maxContacts) {
            result.tooManyRecords = true;
            result.nextOffset = result.fileSize;
            result.message = tr("Too many ADIF records for automatic recovery");
            return finish();
        }
        lastRecordEnd = start + scanner.consumed();
        longValues << scanner.longValues();
        if (!scanner.cutLengths().isEmpty())
            result.cutValueLengths.insert(result.recordCount, scanner.cutLengths());
    }
    if (file.error() != QFileDevice::NoError) {
        result.recordCount = 0;
        result.message = tr("Cannot read Startup ADI file: %1").arg(file.errorString());
        return finish();
    }

    if (lastRecordEnd < 0) {
        // An incomplete record waits for a later start.
        return finish();
    }

    // The records as the file holds them, except that a value whose length says more than any
    // field holds keeps only the beginning the import would keep of it, its tag rewritten to
    // that length: such a value costs no more memory here than in the import, which learns the
    // length it had from cutValueLengths.
    QByteArray content;
    qint64 copied = start;  // the next file offset to copy
    const auto read = [&file](qint64 from, qint64 size, QByteArray &bytes) {
        if (!file.seek(from))
            return false;
        bytes = file.read(size);
        return bytes.size() == size;
    };
    const auto copyTo = [&](qint64 end) {
        QByteArray part;
        if (!read(copied, end - copied, part))
            return false;
        content += part;
        copied = end;
        return true;
    };
    bool copiedAll = true;
    for (const AdiTagScanner::LongValue &value : std::as_const(longValues)) {
        QByteArray kept;
        copiedAll = copyTo(start + value.tagStart)
                    && read(start + value.dataStart,
                            std::min(AdiTagScanner::MaxKeptValue, value.dataEnd - value.dataStart), kept);
        if (!copiedAll)
            break;
        kept.truncate(wholeUtf8Characters(kept));
        content += '<' + value.name.toLatin1() + ':' + QByteArray::number(kept.size()) + '>' + kept;
        copied = start + value.dataEnd;
    }
    if (!copiedAll || !copyTo(lastRecordEnd)) {
        result.recordCount = 0;
        result.cutValueLengths.clear();
        result.message = tr("Cannot read Startup ADI file: %1").arg(file.errorString());
        return finish();
    }
    result.content = QString::fromLatin1(content);
    result.nextOffset = lastRecordEnd;
    qCDebug(lcRuntime) << "Finished";
    finish();
}

#include "moc_adifrecoveryreaderworker.cpp"

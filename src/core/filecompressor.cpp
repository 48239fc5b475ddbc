/*
 * Runs gzip through zlib in two shapes. gunzip inflates a byte array held in memory, 8 KiB at a
 * time. gzipFile and gunzipFile pass their paths to runFileCodec, which streams 64 KiB source
 * blocks through one z_stream into a QSaveFile. Each call sets up and ends its own stream, so
 * calls share no state. The file path reports progress after each source block and treats a false
 * answer like a failure, discarding the destination.
 */
#include "core/filecompressor.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <zlib.h>

#include <climits>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.filecompressor")

namespace {

constexpr int fileChunkSize = 65536;
constexpr int memoryStepSize = 8192;
// 15 bits of window (32 KiB) plus 16: the gzip wrapper, and only that.
constexpr int gzipWindowBits = 31;
// Level 1 trades size for speed when compressing; memory level 8 is zlib's usual setting.
constexpr int fastestLevel = 1;
constexpr int defaultMemLevel = 8;

enum class Direction { Compress, Decompress };

// Z_BUF_ERROR is left out: it only means no progress was possible with the input given, which the
// caller resolves by reading more or by noticing the source ended.
bool isInflateError(int rc)
{
    return rc == Z_STREAM_ERROR || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_NEED_DICT;
}

// One file-to-file run through zlib. Compression finishes the stream when the source ends;
// decompression succeeds only when the first gzip member ends, and ignores what follows it.
// The destination is written beside itself and takes its name only once every byte of it has
// reached the disk: a full disk or a cancel leaves no cut-short file, and an earlier file of
// that name stays as it was.
bool runFileCodec(Direction direction, const QString &sourcePath, const QString &destPath,
                  const FileCompressor::ProgressCallback &progress, qint64 maxOutputBytes = -1)
{
    const bool compress = direction == Direction::Compress;

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning() << "Cannot open source file:" << sourcePath;
        return false;
    }
    QSaveFile dest(destPath);
    if (!dest.open(QIODevice::WriteOnly)) {
        qWarning() << "Cannot create dest file:" << destPath << dest.errorString();
        return false;
    }
    // The progress total counts source bytes, not output.
    const qint64 total = source.size();

    z_stream stream{};
    const int initRc = compress ? deflateInit2(&stream, fastestLevel, Z_DEFLATED, gzipWindowBits,
                                               defaultMemLevel, Z_DEFAULT_STRATEGY)
                                : inflateInit2(&stream, gzipWindowBits);
    if (initRc != Z_OK) {
        qWarning() << (compress ? "deflateInit2 failed" : "inflateInit2 failed");
        return false;
    }
    // discard ends the codec and drops the temporary file, so nothing appears at destPath, then
    // yields false for a direct return.
    const auto endCodec = [&] { compress ? deflateEnd(&stream) : inflateEnd(&stream); };
    const auto discard = [&] {
        endCodec();
        dest.cancelWriting();
        return false;
    };

    QByteArray in(fileChunkSize, Qt::Uninitialized);
    QByteArray out(fileChunkSize, Qt::Uninitialized);
    qint64 processed = 0;
    bool failed = false;
    int rc = Z_OK;

    // Each pass reads one block, feeds all of it to zlib, then checks for cancel and for the end.
    // For an empty source the first read gives 0 with atEnd true: compression finishes an empty
    // gzip stream, while decompression gets Z_BUF_ERROR and ends below as a source cut short.
    forever {
        const qint64 length = source.read(in.data(), fileChunkSize);
        if (length < 0) {
            qWarning() << "Read error";
            return discard();
        }
        const bool sourceEnded = source.atEnd();
        stream.next_in = reinterpret_cast<Bytef *>(in.data());
        stream.avail_in = static_cast<uInt>(length);
        const int flush = compress && sourceEnded ? Z_FINISH : Z_NO_FLUSH;

        do {
            // The loop repeats while zlib fills the whole output block, since a full block means
            // more output may be pending; under Z_FINISH it runs until Z_STREAM_END.
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = fileChunkSize;
            rc = compress ? deflate(&stream, flush) : inflate(&stream, Z_NO_FLUSH);
            if (compress ? rc == Z_STREAM_ERROR : isInflateError(rc)) {
                if (compress)
                    qWarning() << "deflate error";
                else
                    qWarning() << "inflate error:" << rc;
                failed = true;
                break;
            }
            // With a limit of 100, 96 bytes already written and 8 produced, the total of 104
            // exceeds it and the run fails before writing.
            const qint64 produced = fileChunkSize - stream.avail_out;
            // Checked on every output block: one input block of a crafted stream can expand a
            // thousandfold.
            if (maxOutputBytes >= 0 && dest.pos() + produced > maxOutputBytes) {
                qWarning() << "Decompressed data exceeds the limit of" << maxOutputBytes << "bytes";
                failed = true;
                break;
            }
            // A short write, such as on a full disk, ends the block loop like a codec error.
            if (dest.write(out.constData(), produced) != produced) {
                qWarning() << "Write error";
                failed = true;
                break;
            }
        } while (stream.avail_out == 0 && rc != Z_STREAM_END);

        processed += length;
        if (progress && !progress(processed, total)) {
            // Cancel is asked after the block's output is written; the temporary file is then
            // dropped.
            qCDebug(lcRuntime) << (compress ? "Compression cancelled by user" : "Decompression cancelled by user");
            return discard();
        }

        const bool done = compress ? sourceEnded : rc == Z_STREAM_END;
        if (done) {
            // Reaching the source's end without Z_STREAM_END, or a failure in the last block, is
            // never committed.
            if (failed || rc != Z_STREAM_END)
                return discard();
            endCodec();
            // The last block still sits in the write buffer. The commit would not tell whether
            // it fitted on the disk: the flush does.
            if (!dest.flush() || !dest.commit()) {
                qWarning() << "Cannot write dest file:" << destPath << dest.errorString();
                return false;
            }
            qCDebug(lcRuntime) << (compress ? "File compressed successfully" : "File decompressed successfully");
            return true;
        }
        if (failed)
            return discard();
        if (sourceEnded) {
            // The source ran out while inflate still wanted input: the gzip file is truncated.
            qWarning() << "Compressed file ends before its gzip stream:" << sourcePath;
            return discard();
        }
    }
}

} // namespace

QByteArray FileCompressor::gunzip(const QByteArray &data, qint64 maxOutputBytes)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << data.size() << maxOutputBytes;

    // avail_in is a uInt, so more than UINT_MAX bytes cannot be handed over in one go and is
    // refused, as is empty input.
    if (data.isEmpty() || data.size() > qsizetype(UINT_MAX))
        return {};

    z_stream stream{};
    if (inflateInit2(&stream, gzipWindowBits) != Z_OK)
        return {};
    // zlib's field takes a non-const pointer; inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());

    QByteArray result;
    char step[memoryStepSize];
    int rc = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef *>(step);
        stream.avail_out = memoryStepSize;
        rc = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR here means the input ran out before the member ended; breaking leaves rc
        // short of Z_STREAM_END, so the check below rejects it.
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        const qsizetype produced = memoryStepSize - stream.avail_out;
        // Tested before appending, so the result never grows past the limit; under the default 256
        // MiB, a stream inflating to 300 MiB is refused as soon as the running total would pass
        // the limit.
        if (result.size() + produced > maxOutputBytes) {
            qWarning() << "Decompressed data exceeds the limit of" << maxOutputBytes << "bytes";
            inflateEnd(&stream);
            return {};
        }
        result.append(step, produced);
    } while (rc == Z_OK);
    inflateEnd(&stream);

    if (rc != Z_STREAM_END) {
        qWarning() << "gzip data is truncated or corrupt, zlib code" << rc;
        return {};
    }
    return result;
}

bool FileCompressor::gunzipFile(const QString &sourcePath, const QString &destPath,
                                const ProgressCallback &progress, qint64 maxOutputBytes)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sourcePath << "->" << destPath << maxOutputBytes;
    // With the default of -1 the output check in runFileCodec is off.
    return runFileCodec(Direction::Decompress, sourcePath, destPath, progress, maxOutputBytes);
}

bool FileCompressor::gzipFile(const QString &sourcePath, const QString &destPath, const ProgressCallback &progress)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sourcePath << "->" << destPath;
    // Compression takes runFileCodec's default of -1, so there is no output limit.
    return runFileCodec(Direction::Compress, sourcePath, destPath, progress);
}

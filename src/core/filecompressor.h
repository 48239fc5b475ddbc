#ifndef CORE_FILECOMPRESSOR_H
#define CORE_FILECOMPRESSOR_H

#include <QByteArray>
#include <QString>

#include <functional>

// gzip (RFC 1952) in memory and file to file, through zlib. Stateless and reentrant. The
// variants with a progress dialog are FileCompressorProgress's (ui/).
class FileCompressor
{
public:
    // (source bytes read so far, total source bytes); returning false cancels the operation.
    using ProgressCallback = std::function<bool(qint64 processed, qint64 total)>;

    // Output limit of gunzip() unless the caller gives its own: downloads are untrusted, and a
    // few kilobytes of gzip can expand to gigabytes.
    static constexpr qint64 defaultGunzipLimit = 256LL * 1024 * 1024;

    // Decompresses the first gzip member of data. Returns an empty array unless that member
    // ends properly (a truncated or corrupt stream is not returned in part) and its content
    // stays within maxOutputBytes.
    static QByteArray gunzip(const QByteArray &data, qint64 maxOutputBytes = defaultGunzipLimit);

    // File to file. The destination appears only when it is complete and written to the disk;
    // on any failure (cancel and a full disk included) the destination path keeps what it held
    // before: nothing, or an earlier file of that name unchanged. A decompression that would write
    // more than maxOutputBytes (when not negative) fails like a corrupt stream.
    static bool gunzipFile(const QString &sourcePath, const QString &destPath,
                           const ProgressCallback &progress = {}, qint64 maxOutputBytes = -1);
    static bool gzipFile(const QString &sourcePath, const QString &destPath,
                         const ProgressCallback &progress = {});
};

#endif // CORE_FILECOMPRESSOR_H

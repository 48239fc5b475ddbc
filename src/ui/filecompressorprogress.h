#ifndef UI_FILECOMPRESSORPROGRESS_H
#define UI_FILECOMPRESSORPROGRESS_H

#include <QString>

class QWidget;

// FileCompressor's file-to-file runs behind a window-modal progress dialog (range 0 to 100, no
// cancel button, shown only after 500 ms); closing the dialog cancels. GUI thread: the dialog
// processes events while the run goes on.
class FileCompressorProgress
{
public:
    // A decompression that would write more than maxOutputBytes (when not negative) fails like
    // a corrupt stream.
    static bool gunzipFileWithProgress(const QString &sourcePath, const QString &destPath, QWidget *parent,
                                       const QString &labelText, qint64 maxOutputBytes = -1);
    static bool gzipFileWithProgress(const QString &sourcePath, const QString &destPath, QWidget *parent,
                                     const QString &labelText);
};

#endif // UI_FILECOMPRESSORPROGRESS_H

/*
 * Shows a window-modal progress dialog while a synchronous FileCompressor gzip or gunzip run goes
 * on. A shared template builds the dialog and gives the codec a callback. The callback turns byte
 * counts into a percentage, pumps the event loop and reports cancellation. Once the codec returns,
 * the template sets the dialog to its maximum.
 */
#include "ui/filecompressorprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "core/debuglog.h"
#include "core/filecompressor.h"

// These runs were FileCompressor's and log under its name.
TUVO_LOGGING_MODULE("tuvo.core.filecompressor")

namespace {

// Runs one codec call behind the dialog; its callback follows the progress and tells a closed
// dialog as a cancel.
template<typename Run>
bool runWithProgressDialog(QWidget *parent, const QString &labelText, Run run)
{
    QProgressDialog dialog(labelText, QString(), 0, 100, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setValue(0);

    const auto callback = [&dialog](qint64 processed, qint64 total) {
        if (total > 0)
            dialog.setValue(static_cast<int>(processed * 100 / total));
        QCoreApplication::processEvents();
        // A false return is how a closed dialog reaches the codec as a cancel.
        return !dialog.wasCanceled();
    };
    const bool result = run(FileCompressor::ProgressCallback(callback));
    // Reaching the maximum hides the dialog, whether the run succeeded or not.
    dialog.setValue(100);
    return result;
}

} // namespace

bool FileCompressorProgress::gunzipFileWithProgress(const QString &sourcePath, const QString &destPath,
                                                    QWidget *parent, const QString &labelText,
                                                    qint64 maxOutputBytes)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sourcePath << "->" << destPath << maxOutputBytes;
    return runWithProgressDialog(parent, labelText, [&](const FileCompressor::ProgressCallback &progress) {
        return FileCompressor::gunzipFile(sourcePath, destPath, progress, maxOutputBytes);
    });
}

bool FileCompressorProgress::gzipFileWithProgress(const QString &sourcePath, const QString &destPath,
                                                  QWidget *parent, const QString &labelText)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sourcePath << "->" << destPath;
    return runWithProgressDialog(parent, labelText, [&](const FileCompressor::ProgressCallback &progress) {
        return FileCompressor::gzipFile(sourcePath, destPath, progress);
    });
}

/*
 * Shared base of the confirmation downloaders. It owns a network access manager whose finished
 * replies go to the subclass's processReply. For a report download, receiveIntoFile is called when
 * the request is sent and streams the body into a temporary file the reply owns. In processReply,
 * receivedFile drains the rest and rewinds the file. mergeConfirmations then rejects anything
 * checkReport does not see as an ADIF report. It merges the rest through mergeAdif, turning the
 * merge's progress and result into this object's signals.
 */
#include "service/genericqsldownloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextStream>

#include "core/debuglog.h"
#include "logformat/adiformat.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"

TUVO_LOGGING_MODULE("tuvo.service.genericqsldownloader")

namespace {

// Object name by which reportFile finds the temporary file among the reply's children.
const char *const reportFileName = "tuvoReportFile";
// Where the header and the end mark are looked for: a report's header is a few lines, and
// its end mark follows the last record.
constexpr qint64 headerWindow = 1024 * 1024;
// With a 64 KiB tail window, the end mark is looked for only in the last 65536 bytes of the file.
constexpr qint64 endWindow = 64 * 1024;
// The words of a page shown to the user.
constexpr qsizetype pageWordsLimit = 500;

// "<", blanks, the tag name in any case, blanks, then ":" or ">".
bool hasAdifTag(const QString &text, const QString &name)
{
    // The name is escaped, so it matches literally. Both "<eoh>" and "< EOH :0>" match, but
    // "<EOHX>" does not.
    const QRegularExpression tag(QStringLiteral("<\\s*%1\\s*[:>]").arg(QRegularExpression::escape(name)),
                                 QRegularExpression::CaseInsensitiveOption);
    return tag.match(text).hasMatch();
}

QTemporaryFile *reportFile(QNetworkReply *reply)
{
    // Direct children only, so the result is null when receiveIntoFile was never called for this
    // reply.
    return reply->findChild<QTemporaryFile *>(QLatin1String(reportFileName), Qt::FindDirectChildrenOnly);
}

QString writeError(const QTemporaryFile *file)
{
    return GenericQSLDownloader::tr("Cannot write the download to a temporary file: %1").arg(file->errorString());
}

// The reply's data so far into its file; false when the write failed.
bool drain(QNetworkReply *reply, QTemporaryFile *file)
{
    const QByteArray data = reply->readAll();
    // An empty read counts as success; a short write counts as failure.
    return data.isEmpty() || file->write(data) == data.size();
}

} // namespace

GenericQSLDownloader::GenericQSLDownloader(QObject *parent)
    : QObject(parent)
    , m_nam(new ServiceNetworkManager(this))
{
    TUVO_TRACE_ENTRY;
    connect(m_nam, &QNetworkAccessManager::finished, this, &GenericQSLDownloader::onNetworkReply);
}

GenericQSLDownloader::~GenericQSLDownloader()
{
    TUVO_TRACE_ENTRY;

    // The service part of this object is gone: an aborted reply must not reach processReply.
    OnlineService::abandonReplies(m_nam, this);
}

QNetworkAccessManager *GenericQSLDownloader::getNetworkAccessManager()
{
    return m_nam;
}

void GenericQSLDownloader::onNetworkReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;
    processReply(reply);
}

void GenericQSLDownloader::mergeAdif(QFile &file, const std::function<void(LogFormat &format)> &run,
                                     const MergeReport &report)
{
    TUVO_TRACE_ENTRY;

    // The size is taken once, and progress is position * 100 / size: position 512 of 2048 reports
    // 25. An empty file reports no progress, which also avoids a division by zero.
    const qint64 size = file.size();
    qCDebug(lcParams) << size;
    // The merge always reads from the start, wherever an earlier look left the file.
    file.seek(0);
    report.started();

    QTextStream stream(&file);
    AdiFormat adi(stream, true);
    // The lambdas hold report by reference. That holds only because run is synchronous and adi,
    // the connections' context, is destroyed when this call returns.
    QObject::connect(&adi, &LogFormat::importPosition, &adi, [size, &report](qlonglong position) {
        if (size > 0)
            report.progress(static_cast<qulonglong>(static_cast<double>(position) * 100.0 / static_cast<double>(size)));
    });
    QObject::connect(&adi, &LogFormat::QSLMergeFinished, &adi,
                     [&report](const QSLMergeStat &stats) { report.finished(stats); });
    run(adi);
}

void GenericQSLDownloader::mergeConfirmations(QFile &report, LogFormat::QSLFrom source, const QString &service,
                                              bool lotwEndMark)
{
    const QString problem = reportProblem(report, service, lotwEndMark);
    if (!problem.isEmpty()) {
        qCInfo(lcRuntime) << "The answer is not a report:" << problem;
        emit receiveQSLFailed(problem);
        return;
    }
    mergeAdif(
        report, [source](LogFormat &format) { format.runQSLImport(source); },
        {[this] { emit receiveQSLStarted(); }, [this](qulonglong percent) { emit receiveQSLProgress(percent); },
         [this](const QSLMergeStat &stats) { emit receiveQSLComplete(stats); }});
}

void GenericQSLDownloader::receiveIntoFile(QNetworkReply *reply)
{
    // Parented to the reply, so the file is deleted with it.
    auto *file = new QTemporaryFile(reply);
    file->setObjectName(QLatin1String(reportFileName));
    if (!file->open()) {
        // Asked for at once, the stop would come before anyone listens for the reply.
        const QString error = tr("Cannot open temporary file");
        // Queued so that the stop comes after the caller has connected to the reply.
        QMetaObject::invokeMethod(reply, [reply, error] { OnlineService::stopWithError(reply, error); },
                                  Qt::QueuedConnection);
        return;
    }
    // With the file as context, the connection ends when the file is destroyed. Each chunk goes to
    // disk as it arrives, and a failed write stops the reply with the file's error text.
    connect(reply, &QNetworkReply::readyRead, file, [reply, file] {
        if (!drain(reply, file))
            OnlineService::stopWithError(reply, writeError(file));
    });
}

QFile *GenericQSLDownloader::receivedFile(QNetworkReply *reply, QString *error)
{
    QTemporaryFile *file = reportFile(reply);
    if (!file || !file->isOpen()) {
        *error = tr("Cannot open temporary file");
        return nullptr;
    }
    // Drains what is still buffered, then flushes so reads see every byte, then rewinds for the
    // checks and the merge.
    if (!drain(reply, file) || !file->flush() || !file->seek(0)) {
        *error = writeError(file);
        return nullptr;
    }
    return file;
}

QByteArray GenericQSLDownloader::fileHead(QFile &file, qint64 limit)
{
    file.seek(0);
    const QByteArray head = file.read(limit);
    file.seek(0);
    return head;
}

GenericQSLDownloader::ReportCheck GenericQSLDownloader::checkReport(QFile &file, bool lotwEndMark,
                                                                   QString *pageWords)
{
    // Latin-1 keeps every byte one character: a tag is found whatever the text around it.
    const QString head = QString::fromLatin1(fileHead(file, headerWindow));
    if (!hasAdifTag(head, QStringLiteral("EOH"))) {
        if (pageWords) {
            // A tag that starts a block parts words ("<h1>LoTW</h1><p>Down" is two words); any
            // other is dropped ("<b>later</b>." stays "later.").
            static const QRegularExpression block(
                QStringLiteral("</?(?:p|div|br|hr|h[1-6]|li|ul|ol|tr|td|th|table|title|head|body|html)\\b[^>]*>"),
                QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
            // Page words are read separately, up to 64 KiB as UTF-8, since they are shown to the
            // user.
            QString words = QString::fromUtf8(fileHead(file, 64 * 1024));
            words.replace(block, QStringLiteral(" "));
            words.remove(markup);
            *pageWords = words.simplified().left(pageWordsLimit);
        }
        return ReportCheck::Page;
    }
    if (lotwEndMark) {
        // Clamped at 0: a 10 KiB file is read from its start.
        file.seek(std::max<qint64>(0, file.size() - endWindow));
        const QString tail = QString::fromLatin1(file.read(endWindow));
        file.seek(0);
        // A header without the end mark after it is treated as cut off, not as a page.
        if (!hasAdifTag(tail, QStringLiteral("APP_LoTW_EOF")))
            return ReportCheck::Incomplete;
    }
    return ReportCheck::Report;
}

QString GenericQSLDownloader::reportProblem(QFile &file, const QString &service, bool lotwEndMark)
{
    QString words;
    switch (checkReport(file, lotwEndMark, &words)) {
    case ReportCheck::Report:
        return QString();
    case ReportCheck::Page:
        return words.isEmpty() ? tr("%1 did not answer with a report").arg(service)
                               : tr("%1 did not answer with a report: %2").arg(service, words);
    case ReportCheck::Incomplete:
        break;
    }
    // Only an Incomplete check reaches this line; Report and Page return inside the switch.
    return tr("The report of %1 ends before its end mark; nothing of it was merged").arg(service);
}

#include "moc_genericqsldownloader.cpp"

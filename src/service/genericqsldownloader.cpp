#include "service/genericqsldownloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTextStream>

#include "core/debuglog.h"
#include "logformat/adiformat.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.service.genericqsldownloader")

GenericQSLDownloader::GenericQSLDownloader(QObject *parent)
    : QObject(parent)
    , m_nam(new QNetworkAccessManager(this))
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

bool GenericQSLDownloader::mergeAdif(const QByteArray &body, const std::function<void(LogFormat &format)> &run,
                                     const MergeReport &report)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << body.size();

    // Removed when it goes out of scope.
    QTemporaryFile file;
    if (!file.open()) {
        qCDebug(lcRuntime) << "Cannot open temp file";
        return false;
    }
    file.write(body);
    file.flush();
    file.seek(0);

    const qint64 size = body.size();
    report.started();

    QTextStream stream(&file);
    AdiFormat adi(stream, true);
    QObject::connect(&adi, &LogFormat::importPosition, &adi, [size, &report](qlonglong position) {
        if (size > 0)
            report.progress(static_cast<qulonglong>(static_cast<double>(position) * 100.0 / static_cast<double>(size)));
    });
    QObject::connect(&adi, &LogFormat::QSLMergeFinished, &adi,
                     [&report](const QSLMergeStat &stats) { report.finished(stats); });
    run(adi);
    file.close();
    return true;
}

QString GenericQSLDownloader::bodyForLog(const QByteArray &body)
{
    constexpr qsizetype head = 2048;
    QString text = QStringLiteral("%1 bytes: ").arg(body.size()) + QString::fromUtf8(body.left(head));
    if (body.size() > head)
        text += QStringLiteral(" ...");
    return text;
}

#include "moc_genericqsldownloader.cpp"

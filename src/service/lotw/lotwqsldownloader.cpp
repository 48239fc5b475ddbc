/*
 * Downloads the LoTW report for one own callsign and merges it into the log. receiveQSL turns the
 * request into report parameters, and get adds the login and password and sends it. The answer
 * streams into a file through GenericQSLDownloader's helpers, which also own the network manager.
 * processReply stops at a failure, a cancel, a missing file or the short refusal page. Otherwise
 * it hands the file to mergeConfirmations with the LoTW log format.
 */
#include "service/lotw/lotwqsldownloader.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include "core/debuglog.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.lotw")

namespace {
// LoTW's refusal is a short page; a report may quote the same words in a contact's field.
constexpr qsizetype kLoginPageLimit = 10000;
} // namespace

LotwQSLDownloader::LotwQSLDownloader(QObject *parent)
    : GenericQSLDownloader(parent)
    , reportUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/lotwuser/lotwreport.adi")))
{
    TUVO_TRACE_ENTRY;
}

LotwQSLDownloader::~LotwQSLDownloader()
{
    TUVO_TRACE_ENTRY;
    OnlineService::abandonReplies(m_nam, this);
}

void LotwQSLDownloader::receiveQSL(const QDate &start, bool qsoSinceFlag, const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << start << qsoSinceFlag << text;

    // The date goes out as yyyy-MM-dd, for example 2024 March 5 as "2024-03-05".
    const QString date = start.toString(QStringLiteral("yyyy-MM-dd"));
    // The flag picks both the qso_qsl value and the name of the date parameter: "no" goes with
    // qso_qsorxsince, "yes" with qso_qslsince.
    QList<std::pair<QString, QString>> params = {
        {QStringLiteral("qso_query"), QStringLiteral("1")},
        {QStringLiteral("qso_qsldetail"), QStringLiteral("yes")},
        {QStringLiteral("qso_owncall"), text},
        {QStringLiteral("qso_qsl"), qsoSinceFlag ? QStringLiteral("no") : QStringLiteral("yes")},
        {qsoSinceFlag ? QStringLiteral("qso_qsorxsince") : QStringLiteral("qso_qslsince"), date}};
    get(params);
}

void LotwQSLDownloader::get(QList<std::pair<QString, QString>> params)
{
    TUVO_TRACE_ENTRY;

    QUrlQuery query;
    // Report parameters use queryValue; the login and password below are percent-encoded in full,
    // so a "+" in them is not read as a blank.
    for (const auto &[key, value] : std::as_const(params))
        query.addQueryItem(key, OnlineService::queryValue(value));
    query.addQueryItem(QStringLiteral("login"), OnlineService::percentEncoded(getUsername()));
    query.addQueryItem(QStringLiteral("password"), OnlineService::percentEncoded(getPasswd()));

    QUrl url(reportUrl);
    url.setQuery(query);
    qCDebug(lcRuntime) << OnlineService::maskedAddress(url);

    // The new request still goes out and becomes the tracked reply.
    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";
    currentReply = m_nam->get(OnlineService::request(url, QStringLiteral("LoTW"), OnlineService::AnswerKind::Report));
    receiveIntoFile(currentReply);
}

void LotwQSLDownloader::abortDownload()
{
    TUVO_TRACE_ENTRY;
    OnlineService::abortTracked(currentReply);
}

void LotwQSLDownloader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    const OnlineService::ReplyStatus status = OnlineService::takeFinished(currentReply, reply);
    if (status.failed) {
        qCInfo(lcRuntime) << "LotW error" << status.error;
        qCDebug(lcRuntime) << "HTTP Status Code" << status.httpStatus;
        // An aborted request ends silently.
        if (!status.aborted)
            emit receiveQSLFailed(status.error);
        return;
    }

    QString fileError;
    QFile *report = receivedFile(reply, &fileError);
    if (!report) {
        emit receiveQSLFailed(fileError);
        return;
    }
    const QByteArray head = fileHead(*report, kLoginPageLimit);
    qCDebug(lcRuntime) << "Reply received, size: " << report->size();
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(head);

    // Only a small file counts as the refusal page: a 700-byte page with these words fails the
    // login, while a large report quoting them is merged.
    if (report->size() < kLoginPageLimit && head.contains("Username/password incorrect")) {
        emit receiveQSLFailed(tr("Incorrect login or password"));
        return;
    }
    // A report cut short fails like a page in place of it.
    mergeConfirmations(*report, LogFormat::LOTW, QStringLiteral("LoTW"), true);
}

#include "moc_lotwqsldownloader.cpp"

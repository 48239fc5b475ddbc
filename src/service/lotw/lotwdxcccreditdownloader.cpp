/*
 * Fetches LoTW's DXCC credits over one GET to the credit page and merges them through the log
 * format engine. downloadCredits builds the query, which carries login, password and the optional
 * entity, and streams the answer into a file. Every reply of the manager reaches processReply.
 * processReply filters the outcome in order: network failure or cancel, missing file, the short
 * login-refusal page, an incomplete or non-ADIF answer. Only then does the ADIF merge run, its
 * callbacks relayed as this object's signals. currentReply is the one request tracked, and
 * abortDownload and processReply both go through it.
 */
#include "service/lotw/lotwdxcccreditdownloader.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include "core/debuglog.h"
#include "data/bandplan.h"
#include "logformat/logformat.h"
#include "service/genericqsldownloader.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"

TUVO_LOGGING_MODULE("tuvo.core.lotw")

namespace {

// Only a file smaller than this is searched for the refusal words, and at most this many bytes are
// read for that search and for the debug log.
constexpr qsizetype kLoginPageLimit = 10000;

} // namespace

LotwDXCCCreditDownloader::LotwDXCCCreditDownloader(QObject *parent)
    : QObject(parent)
    , m_nam(new ServiceNetworkManager(this))
    , creditUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/lotwuser/logbook/qslcards.php")))
{
    TUVO_TRACE_ENTRY;
    // Each finished reply of this manager comes here, and takeFinished matches it against
    // currentReply.
    connect(m_nam, &QNetworkAccessManager::finished, this, &LotwDXCCCreditDownloader::processReply);
}

LotwDXCCCreditDownloader::~LotwDXCCCreditDownloader()
{
    TUVO_TRACE_ENTRY;
    OnlineService::abandonReplies(m_nam, this);
}

QString LotwDXCCCreditDownloader::dxccModeGroupFromLotw(const QString &lotwMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lotwMode;

    return BandPlan::lotwModeToDXCCModeGroup(lotwMode);
}

void LotwDXCCCreditDownloader::downloadCredits(const QString &entity)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << entity;

    const QString username = getUsername();
    const QString password = getPasswd();
    // Both are checked before anything is sent, and the failure is signalled synchronously from
    // inside this call.
    if (username.isEmpty() || password.isEmpty()) {
        emit downloadFailed(tr("LoTW is not configured properly"));
        return;
    }

    // Encoded in full like the report query: a "+" left as it is would reach LoTW as a blank.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("login"), OnlineService::percentEncoded(username));
    query.addQueryItem(QStringLiteral("password"), OnlineService::percentEncoded(password));
    if (!entity.isEmpty())
        query.addQueryItem(QStringLiteral("entity"), OnlineService::queryValue(entity));
    QUrl url(creditUrl);
    url.setQuery(query);
    qCDebug(lcRuntime) << OnlineService::maskedAddress(url);

    // The new request still goes out, and it replaces the old one as the tracked reply.
    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";
    currentReply = m_nam->get(OnlineService::request(url, QStringLiteral("LoTW"), OnlineService::AnswerKind::Report));
    GenericQSLDownloader::receiveIntoFile(currentReply);
}

void LotwDXCCCreditDownloader::abortDownload()
{
    TUVO_TRACE_ENTRY;
    OnlineService::abortTracked(currentReply);
}

void LotwDXCCCreditDownloader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    const OnlineService::ReplyStatus status = OnlineService::takeFinished(currentReply, reply);
    if (status.failed) {
        qCInfo(lcRuntime) << "LoTW DXCC credit download error" << status.error;
        qCDebug(lcRuntime) << "HTTP Status Code" << status.httpStatus;
        // A cancelled request ends here silently, so no signal follows abortDownload.
        if (!status.aborted)
            emit downloadFailed(status.error);
        return;
    }

    QString fileError;
    QFile *report = GenericQSLDownloader::receivedFile(reply, &fileError);
    if (!report) {
        emit downloadFailed(fileError);
        return;
    }
    const QByteArray head = GenericQSLDownloader::fileHead(*report, kLoginPageLimit);
    qCDebug(lcRuntime) << "LoTW DXCC credit reply received, size:" << report->size();
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(head);

    // Both tests must hold: a 600-byte page with the phrase is a wrong login, while a 20000-byte
    // report that quotes it goes on to the report check.
    if (report->size() < kLoginPageLimit && head.contains("username/password you entered is not recognized")) {
        emit downloadFailed(tr("Incorrect login or password"));
        return;
    }

    QString words;
    switch (GenericQSLDownloader::checkReport(*report, true, &words)) {
    case GenericQSLDownloader::ReportCheck::Report:
        break;
    case GenericQSLDownloader::ReportCheck::Page:
        // A page that is not ADIF fails with the page's own words when checkReport found any.
        emit downloadFailed(words.isEmpty() ? tr("LoTW returned a non-ADIF response") : words);
        return;
    case GenericQSLDownloader::ReportCheck::Incomplete:
        emit downloadFailed(tr("Incomplete LoTW DXCC credit response"));
        return;
    }

    // The three callbacks become downloadStarted, then downloadProgress for each step, then
    // downloadComplete.
    GenericQSLDownloader::mergeAdif(
        *report, [](LogFormat &format) { format.runDXCCCreditImport(); },
        {[this] { emit downloadStarted(); }, [this](qulonglong percent) { emit downloadProgress(percent); },
         [this](const QSLMergeStat &stats) { emit downloadComplete(stats); }});
}

#include "moc_lotwdxcccreditdownloader.cpp"

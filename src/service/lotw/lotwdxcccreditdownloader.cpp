#include "service/lotw/lotwdxcccreditdownloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>

#include "core/debuglog.h"
#include "logformat/logformat.h"
#include "service/genericqsldownloader.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.lotw")

namespace {

constexpr qsizetype kLoginPageLimit = 10000;
constexpr qsizetype kMessageLimit = 500;

// "<", blanks, the tag name in any case, blanks, then ":" or ">".
bool hasAdifTag(const QString &body, const QString &name)
{
    const QRegularExpression tag(QStringLiteral("<\\s*%1\\s*[:>]").arg(QRegularExpression::escape(name)),
                                 QRegularExpression::CaseInsensitiveOption);
    return tag.match(body).hasMatch();
}

} // namespace

LotwDXCCCreditDownloader::LotwDXCCCreditDownloader(QObject *parent)
    : QObject(parent)
    , m_nam(new QNetworkAccessManager(this))
    , creditUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/lotwuser/logbook/qslcards.php")))
{
    TUVO_TRACE_ENTRY;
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

    const QString mode = lotwMode.trimmed().toUpper();
    if (mode == QLatin1String("DATA") || mode == QLatin1String("IMAGE"))
        return QStringLiteral("DIGITAL");
    if (mode == QLatin1String("PHONE") || mode == QLatin1String("CW"))
        return mode;
    return QString();
}

void LotwDXCCCreditDownloader::downloadCredits(const QString &entity)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << entity;

    const QString username = getUsername();
    const QString password = getPasswd();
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

    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";
    currentReply = m_nam->get(OnlineService::request(url));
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
        if (!status.aborted)
            emit downloadFailed(status.error);
        return;
    }

    const QByteArray body = reply->readAll();
    qCDebug(lcRuntime) << "LoTW DXCC credit reply received, size:" << body.size();
    qCDebug(lcRuntime).noquote() << GenericQSLDownloader::bodyForLog(body);

    if (body.size() < kLoginPageLimit && body.contains("username/password you entered is not recognized")) {
        emit downloadFailed(tr("Incorrect login or password"));
        return;
    }

    const QString text = QString::fromLatin1(body);
    if (!hasAdifTag(text, QStringLiteral("EOH"))) {
        static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
        QString plain = text;
        plain.remove(markup);
        plain = plain.simplified();
        emit downloadFailed(plain.isEmpty() ? tr("LoTW returned a non-ADIF response") : plain.left(kMessageLimit));
        return;
    }
    if (!hasAdifTag(text, QStringLiteral("APP_LoTW_EOF"))) {
        emit downloadFailed(tr("Incomplete LoTW DXCC credit response"));
        return;
    }

    const bool merged = GenericQSLDownloader::mergeAdif(
        body, [](LogFormat &format) { format.runDXCCCreditImport(); },
        {[this] { emit downloadStarted(); }, [this](qulonglong percent) { emit downloadProgress(percent); },
         [this](const QSLMergeStat &stats) { emit downloadComplete(stats); }});
    if (!merged)
        emit downloadFailed(tr("Cannot open temporary file"));
}

#include "moc_lotwdxcccreditdownloader.cpp"

#include "service/onlineservice.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <array>

#include "core/debuglog.h"
#include "data/data.h"

TUVO_LOGGING_MODULE("tuvo.service.onlineservice")

namespace {

const char *const abortedProperty = "tuvoAborted";
const char *const stopErrorProperty = "tuvoStopError";
const char *const limitExceededProperty = "tuvoLimitExceeded";
const QString masked = QStringLiteral("***MASKED***");

// The request's service name and answer kind travel with it to the reply.
constexpr auto serviceAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
constexpr auto kindAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 2);

// The largest piece in which Qt passes an answer without a length from its network thread.
constexpr qint64 qtPieceBytes = 128 * 1024;

// How much of an answer the debug log shows.
constexpr qsizetype logHeadBytes = 400;

int g_transferTimeoutMs = 60000;

// By AnswerKind. A callbook record is a few kB; a QSL report of a big log runs to hundreds of
// MB and is written to a file as it arrives. The lists are held whole in memory, each limit at
// four times or more the largest such list served today: the summit list (about 25 MB when
// served uncompressed, a quarter of that gzipped), a club's member list (about 2.5 MB for the
// largest clubs, 30 bytes a member), the aurora grid (about 1 MB, 65,160 cells).
constexpr qint64 MiB = 1024 * 1024;
std::array<qint64, 7> g_answerLimitBytes = {
    64 * 1024,   // Record
    4 * MiB,     // Page
    16 * MiB,    // Picture
    1024 * MiB,  // Report
    128 * MiB,   // ReferenceList
    16 * MiB,    // MemberList
    8 * MiB,     // Propagation
};
constexpr int minuteMs = 60 * 1000;
std::array<int, 7> g_overallTimeoutMs = {
    minuteMs,       // Record
    10 * minuteMs,  // Page
    5 * minuteMs,   // Picture
    60 * minuteMs,  // Report
    10 * minuteMs,  // ReferenceList
    5 * minuteMs,   // MemberList
    2 * minuteMs,   // Propagation
};

std::size_t kindIndex(OnlineService::AnswerKind kind)
{
    return std::size_t(kind);
}

// Longest first, so that a whole address goes before the query inside it.
void replaceAll(QString &text, QStringList forms, const QString &by)
{
    forms.removeAll(QString());
    forms.removeDuplicates();
    std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &form : std::as_const(forms))
        text.replace(form, by);
}

} // namespace

int OnlineService::transferTimeoutMs()
{
    return g_transferTimeoutMs;
}

void OnlineService::setTransferTimeoutMs(int timeoutMs)
{
    g_transferTimeoutMs = timeoutMs;
}

qint64 OnlineService::answerLimitBytes(AnswerKind kind)
{
    return g_answerLimitBytes.at(kindIndex(kind));
}

void OnlineService::setAnswerLimitBytes(AnswerKind kind, qint64 bytes)
{
    g_answerLimitBytes.at(kindIndex(kind)) = bytes;
}

int OnlineService::overallTimeoutMs(AnswerKind kind)
{
    return g_overallTimeoutMs.at(kindIndex(kind));
}

void OnlineService::setOverallTimeoutMs(AnswerKind kind, int timeoutMs)
{
    g_overallTimeoutMs.at(kindIndex(kind)) = timeoutMs;
}

QNetworkRequest OnlineService::request(const QUrl &url, const QString &service, AnswerKind kind)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(g_transferTimeoutMs);
    request.setAttribute(serviceAttribute, service);
    request.setAttribute(kindAttribute, int(kind));
    return request;
}

QNetworkRequest OnlineService::request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(g_transferTimeoutMs);
    return request;
}

void OnlineService::guard(QNetworkReply *reply)
{
    const QNetworkRequest request = reply->request();
    const QVariant kindValue = request.attribute(kindAttribute);
    const AnswerKind kind = kindValue.isValid() ? AnswerKind(kindValue.toInt()) : AnswerKind::Page;
    QString service = request.attribute(serviceAttribute).toString();
    if (service.isEmpty())
        service = request.url().host();
    const qint64 limit = answerLimitBytes(kind);
    const int overallMs = overallTimeoutMs(kind);

    // Qt reads an answer on the manager's own thread and passes it here in pieces. Unbounded,
    // that thread reads for as long as the peer keeps the socket full: a stop made here reaches
    // it only after that, every later request of the manager waits behind it (minutes against a
    // fast endless answer), and the pieces queued meanwhile pile up in memory before the checks
    // below see them. With a read buffer it stops reading while that much waits here unread, so
    // an answer past the limit is seen and stopped here and the stop finds the thread idle. Qt
    // may stop passing pieces up to one piece (128 KiB at most) short of the buffer, which is
    // why the buffer exceeds the limit by that; and by 1/64 more, so that a compressed answer
    // that unpacks within the limit (packing adds far less) is never held back by it.
    // The size reaches the request Qt started for the reply; one it starts later (the next leg
    // of a redirect, a posted body that is sent later) learns it once its request has gone.
    const qint64 readBufferBytes = limit + limit / 64 + qtPieceBytes;
    reply->setReadBufferSize(readBufferBytes);
    QObject::connect(reply, &QNetworkReply::requestSent, reply,
                     [reply, readBufferBytes] { reply->setReadBufferSize(readBufferBytes); });

    const auto stopPastLimit = [reply](const QString &error) {
        if (reply->isFinished())
            return;
        reply->setProperty(limitExceededProperty, true);
        stopWithError(reply, error);
    };

    // Checked on what the answer announces and on what has arrived: an endless answer announces
    // nothing. Progress reports are spaced in time, so what waits to be read is also checked with
    // every piece that arrives: a fast answer is not buffered far past the limit between two.
    const QString tooLarge = tr("The answer of %1 is larger than %2; it was not read to its end")
                                 .arg(service, QLocale().formattedDataSize(limit, 0));
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, tooLarge, stopPastLimit] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > limit)
            stopPastLimit(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, limit, tooLarge, stopPastLimit] {
        if (reply->bytesAvailable() > limit)
            stopPastLimit(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [limit, tooLarge, stopPastLimit](qint64 received, qint64) {
                         if (received > limit)
                             stopPastLimit(tooLarge);
                     });

    // The transfer timeout ends only a silent peer; one that trickles would go on for ever.
    auto *overall = new QTimer(reply);
    overall->setSingleShot(true);
    QObject::connect(overall, &QTimer::timeout, reply, [service, overallMs, stopPastLimit] {
        stopPastLimit(tr("%1 did not complete its answer within %2 s").arg(service).arg(overallMs / 1000.0));
    });
    QObject::connect(reply, &QNetworkReply::finished, overall, &QTimer::stop);
    overall->start(overallMs);
}

void OnlineService::stopWithError(QNetworkReply *reply, const QString &error)
{
    if (!reply || reply->isFinished())
        return;
    reply->setProperty(stopErrorProperty, error);
    reply->abort();
}

QString OnlineService::answerForLog(const QByteArray &body)
{
    QString text = QStringLiteral("%1 bytes: ").arg(body.size()) + QString::fromUtf8(body.left(logHeadBytes));
    if (body.size() > logHeadBytes)
        text += QStringLiteral(" ...");
    return text;
}

QString OnlineService::storedSiteRoot(const QString &key, const QString &defaultRoot)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), key);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot read a site root -" << query.lastError().text();
        return defaultRoot;
    }
    return query.next() ? query.value(0).toString() : defaultRoot;
}

void OnlineService::storeSiteRoot(const QString &key, const QString &root)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES (:name, :value)"));
    query.bindValue(QStringLiteral(":name"), key);
    query.bindValue(QStringLiteral(":value"), root);
    if (!query.exec())
        qCWarning(lcRuntime) << "Cannot store a site root -" << query.lastError().text();
}

QUrl OnlineService::siteUrl(const QString &root, const QString &path)
{
    QString address = root.trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return QUrl(address + path);
}

QString OnlineService::percentEncoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString OnlineService::queryValue(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "/"));
}

void OnlineService::abort(QNetworkReply *reply)
{
    if (!reply)
        return;
    reply->setProperty(abortedProperty, true);
    reply->abort();
}

void OnlineService::abortTracked(QPointer<QNetworkReply> &current)
{
    if (!current)
        return;
    abort(current);
    current = nullptr;
}

OnlineService::ReplyStatus OnlineService::takeFinished(QPointer<QNetworkReply> &current, QNetworkReply *reply)
{
    if (reply == current)
        current = nullptr;
    reply->deleteLater();
    return replyStatus(reply);
}

void OnlineService::abandonReplies(QNetworkAccessManager *nam, QObject *receiver)
{
    QObject::disconnect(nam, nullptr, receiver, nullptr);
    const QList<QNetworkReply *> replies = nam->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        if (reply->isRunning())
            reply->abort();
    }
}

OnlineService::ReplyStatus OnlineService::replyStatus(const QNetworkReply *reply)
{
    ReplyStatus status;
    const QUrl url = reply->request().url();
    status.address = maskedAddress(url);
    status.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    status.failed = reply->error() != QNetworkReply::NoError || status.httpStatus < 200 || status.httpStatus > 299;
    if (!status.failed)
        return status;

    if (reply->error() == QNetworkReply::OperationCanceledError) {
        const QString stopError = reply->property(stopErrorProperty).toString();
        if (!stopError.isEmpty()) {
            status.error = stopError;
            status.limitExceeded = reply->property(limitExceededProperty).toBool();
            return status;
        }
        // Qt ends a transfer timeout exactly like abort(): only the mark tells them apart.
        status.aborted = reply->property(abortedProperty).toBool();
        status.timedOut = !status.aborted;
        if (status.timedOut)
            status.error = tr("No answer from %1 within %2 s")
                               .arg(status.address, QString::number(g_transferTimeoutMs / 1000.0));
        return status;
    }

    if (status.httpStatus >= 200 && status.httpStatus <= 299) {
        // The service began a good answer and the transfer broke off: its status line says
        // nothing of what went wrong.
        status.error = tr("The answer from %1 was cut short: %2")
                           .arg(status.address, maskedText(maskedText(reply->errorString(), url), reply->url()));
        return status;
    }

    if (status.httpStatus != 0) {
        // Qt's own text quotes the address in full, with any secret of its query.
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        status.error = tr("Error transferring %1 - server replied: %2")
                           .arg(status.address, QStringLiteral("%1 %2").arg(status.httpStatus).arg(reason).trimmed());
        return status;
    }

    status.error = maskedText(maskedText(reply->errorString(), url), reply->url());
    return status;
}

QString OnlineService::maskedAddress(const QUrl &url)
{
    QString address = url.toString(QUrl::RemoveQuery | QUrl::RemovePassword | QUrl::FullyEncoded);
    if (url.hasQuery())
        address += QLatin1Char('?') + Data::safeQueryString(QUrlQuery(url));
    return address;
}

QString OnlineService::maskedText(const QString &text, const QUrl &url)
{
    if (url.isEmpty())
        return text;
    QString result = text;
    replaceAll(result,
               {url.toString(QUrl::FullyEncoded), url.toString(QUrl::PrettyDecoded), url.toDisplayString()},
               maskedAddress(url));
    if (url.hasQuery()) {
        replaceAll(result,
                   {url.query(QUrl::FullyEncoded), url.query(QUrl::PrettyDecoded), url.query(QUrl::FullyDecoded)},
                   Data::safeQueryString(QUrlQuery(url)));
    }
    if (!url.password().isEmpty())
        replaceAll(result, {url.password(QUrl::FullyEncoded), url.password(QUrl::FullyDecoded)}, masked);
    return result;
}

QByteArray OnlineService::maskedXml(const QByteArray &body, const QStringList &secretElements)
{
    QString text = QString::fromUtf8(body);
    for (const QString &name : secretElements) {
        const QString escaped = QRegularExpression::escape(name);
        // The element's content, plain text or CDATA, up to the next tag or the end of a cut
        // answer.
        const QRegularExpression element(
            QStringLiteral("(<%1(?:\\s[^>]*)?>)(?:<!\\[CDATA\\[.*?(?:\\]\\]>|$)|[^<])*").arg(escaped),
            QRegularExpression::DotMatchesEverythingOption);
        text.replace(element, QStringLiteral("\\1") + masked);
    }
    return text.toUtf8();
}

#include "service/onlineservice.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include "core/debuglog.h"
#include "data/data.h"

TUVO_LOGGING_MODULE("tuvo.service.onlineservice")

namespace {

const char *const abortedProperty = "tuvoAborted";
const QString masked = QStringLiteral("***MASKED***");

int g_transferTimeoutMs = 60000;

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

QNetworkRequest OnlineService::request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(g_transferTimeoutMs);
    return request;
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
        // Qt ends a transfer timeout exactly like abort(): only the mark tells them apart.
        status.aborted = reply->property(abortedProperty).toBool();
        status.timedOut = !status.aborted;
        if (status.timedOut)
            status.error = tr("No answer from %1 within %2 s")
                               .arg(status.address, QString::number(g_transferTimeoutMs / 1000.0));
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

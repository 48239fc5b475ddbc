/*
 * Base of the callbook clients. It owns a network access manager whose finished replies all go to
 * the subclass's processReply. It also gives a subclass three helpers to use around its requests:
 * mayLogIn before sending, cancelRequest to drop the request in flight, and replyFailed at the top
 * of processReply. Static helpers shape addresses and answer text.
 */
#include "service/genericcallbook.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "core/logparam.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"

TUVO_LOGGING_MODULE("tuvo.core.genericcallbook")

const QString GenericCallbook::CALLBOOK_NAME = QStringLiteral("none");

GenericCallbook::GenericCallbook(QObject *parent)
    : QObject(parent)
    , m_nam(new ServiceNetworkManager(this))
{
    TUVO_TRACE_ENTRY;
    // The reply goes through a plain slot, so the virtual processReply call reaches the subclass
    // override.
    connect(m_nam, &QNetworkAccessManager::finished, this, &GenericCallbook::onNetworkReply);
}

GenericCallbook::~GenericCallbook()
{
    TUVO_TRACE_ENTRY;

    // The service part of this object is gone: an aborted reply must not reach processReply.
    OnlineService::abandonReplies(m_nam, this);
}

void GenericCallbook::onNetworkReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;
    processReply(reply);
}

bool GenericCallbook::mayLogIn(const QString &username, const QString &password, bool incorrectLogin,
                               const QString &lastSeenPassword, QString &queuedCallsign)
{
    // Checked before the empty-credential case: a login refused with a password that has not
    // changed since is not tried again. The queued callsign is answered not found and cleared, so
    // it is never sent later.
    if (incorrectLogin && password == lastSeenPassword) {
        const QString callsign = queuedCallsign;
        queuedCallsign.clear();
        emit callsignNotFound(callsign);
        return false;
    }
    // Unlike the refusal above, this path leaves queuedCallsign as it is.
    if (username.isEmpty() || password.isEmpty()) {
        qCDebug(lcRuntime) << "Empty username or password";
        emit callsignNotFound(queuedCallsign);
        return false;
    }
    return true;
}

void GenericCallbook::cancelRequest(QNetworkReply *&currentReply, QString &queuedCallsign)
{
    queuedCallsign.clear();
    // The caller's pointer is cleared before the abort, so the reply is no longer the tracked one
    // when it finishes.
    QNetworkReply *reply = currentReply;
    currentReply = nullptr;
    OnlineService::abort(reply);   // reaches processReply as a cancel, which reports nothing
}

bool GenericCallbook::replyFailed(const QNetworkReply *reply, const QLoggingCategory &(*category)(), const QString &label)
{
    const OnlineService::ReplyStatus status = OnlineService::replyStatus(reply);
    if (!status.failed)
        return false;

    qCDebug(category) << label + QStringLiteral(" error URL ") << status.address;
    // A cancelled reply is logged as "cancelled" rather than its error text, and it is the one
    // case that emits nothing.
    qCDebug(category) << label + QStringLiteral(" error") << (status.aborted ? QStringLiteral("cancelled") : status.error);
    qCDebug(category) << "HTTP Status Code" << status.httpStatus;
    if (!status.aborted)
        emit lookupError(status.error);
    return true;
}

QString GenericCallbook::getWebLookupURL(const QString &callsign, const QString &urlTemplate, bool replace)
{
    // Fallback order is the given template, then the stored setting, then the QRZ.com page.
    QString url = urlTemplate.isEmpty()
                      ? LogParam::getCallbookWebLookupURL(QStringLiteral("https://www.qrz.com/lookup/<DXCALL>"))
                      : urlTemplate;
    if (replace)
        url.replace(QStringLiteral("<DXCALL>"), callsign, Qt::CaseSensitive);
    return url;
}

QString GenericCallbook::htmlToPlainText(const QString &text)
{
    return HtmlText::toPlainText(text);
}

QString GenericCallbook::securePictureUrl(const QString &url)
{
    QString secure = url;
    if (secure.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        secure.replace(0, 4, QStringLiteral("https"));
    return secure;
}

#include "moc_genericcallbook.cpp"

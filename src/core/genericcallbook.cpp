/*
 * Holds the callbook plumbing. A network access manager owned by the object sends each finished
 * reply through onNetworkReply to processReply, and the destructor detaches the manager's replies
 * first. Two helpers build a lookup address and strip markup.
 */
#include "core/genericcallbook.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextDocument>

#include "core/debuglog.h"
#include "service/onlineservice.h"
#include "core/logparam.h"

TUVO_LOGGING_MODULE("tuvo.core.genericcallbook")

const QString GenericCallbook::CALLBOOK_NAME = QStringLiteral("none");

GenericCallbook::GenericCallbook(QObject *parent)
    : QObject(parent)
    , m_nam(new QNetworkAccessManager(this))
{
    TUVO_TRACE_ENTRY;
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

QString GenericCallbook::getWebLookupURL(const QString &callsign, const QString &urlTemplate, bool replace)
{
    // Fallback order: the caller's template, then the stored setting, then the built-in QRZ.com
    // page.
    QString url = urlTemplate.isEmpty()
                      ? LogParam::getCallbookWebLookupURL(QStringLiteral("https://www.qrz.com/lookup/<DXCALL>"))
                      : urlTemplate;
    if (replace)
        url.replace(QStringLiteral("<DXCALL>"), callsign, Qt::CaseSensitive);
    return url;
}

QString GenericCallbook::htmlToPlainText(const QString &text)
{
    QTextDocument document;
    document.setHtml(text);
    // QTextDocument parses the HTML, so tags and entities become text; trimming drops white space
    // left at either end.
    return document.toRawText().trimmed();
}

#include "ui/profileimagewidget.h"
#include "ui_profileimagewidget.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVBoxLayout>

#include "core/debuglog.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"
#include "ui/aspectratiolabel.h"

TUVO_LOGGING_MODULE("tuvo.ui.profileimagewidget")

ProfileImageWidget::ProfileImageWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ProfileImageWidget)
    , m_imageLabel(new AspectRatioLabel(this))
    , m_networkManager(new ServiceNetworkManager(this))
{
    TUVO_TRACE_ENTRY;

    m_ui->setupUi(this);

    auto *layout = new QVBoxLayout(this);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->setMinimumSize(sizeHint());
    layout->addWidget(m_imageLabel);

    connect(m_networkManager, &QNetworkAccessManager::finished, this, &ProfileImageWidget::processReply);
}

ProfileImageWidget::~ProfileImageWidget()
{
    TUVO_TRACE_ENTRY;

    abortCurrentRequest();
    m_networkManager->deleteLater();
    m_imageLabel->deleteLater();
    delete m_ui;
}

void ProfileImageWidget::loadImageFromUrl(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;

    if (url.isEmpty()) {
        // The running download belongs to the previous station: its picture must not appear.
        abortCurrentRequest();
        m_imageLabel->clear();
        m_imageLabel->setToolTip(QString());
        return;
    }

    if (m_currentRequest) {
        qCDebug(lcRuntime) << "Previous request is still running";
        abortCurrentRequest();
    }

    // The address comes from a callbook answer: only web addresses are fetched, never local
    // files, resources or data written into the address.
    const QUrl imageUrl(url, QUrl::TolerantMode);
    const QString scheme = imageUrl.scheme();
    if (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
        && scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        qCDebug(lcRuntime) << "Not a web address - not fetched:" << imageUrl.toDisplayString();
        return;
    }

    // The manager also stops a download that trickles on past the overall time of a picture.
    QNetworkRequest request = OnlineService::request(imageUrl, imageUrl.host(), OnlineService::AnswerKind::Picture);
    // A redirect is an error like any other status outside 200 to 299.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_transferTimeoutMs);

    QNetworkReply *reply = m_networkManager->get(request);
    m_currentRequest = reply;
    // Checked as the headers and as each chunk of the body arrive, so that a huge or endless
    // answer is dropped early rather than held in memory.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply]() { abandonIfTooLarge(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply]() { abandonIfTooLarge(reply); });
}

void ProfileImageWidget::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    const bool current = reply == m_currentRequest;
    if (current)
        m_currentRequest = nullptr;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        qCDebug(lcRuntime) << "Download Image error: URL" << reply->request().url().toDisplayString();
        qCDebug(lcRuntime) << "Download Image error:" << reply->errorString();
        qCDebug(lcRuntime) << "HTTP Status Code" << status;
        // An aborted reply is left to the network manager, its parent.
        if (reply->error() != QNetworkReply::OperationCanceledError)
            reply->deleteLater();
        return;
    }

    if (!current) {
        // Only the latest address may change the picture.
        qCDebug(lcRuntime) << "Reply of an earlier address ignored:" << reply->request().url().toDisplayString();
        reply->deleteLater();
        return;
    }

    if (exceedsSizeLimit(reply)) {
        // The whole answer came at once, before the check while loading could drop it.
        qCDebug(lcRuntime) << "Download Image error: image larger than" << m_maxImageBytes << "bytes";
        reply->deleteLater();
        return;
    }

    const QByteArray data = reply->readAll();
    QPixmap pixmap;
    pixmap.loadFromData(data);
    m_imageLabel->setPixmap(pixmap);
    m_imageLabel->setScaledContents(true);

    m_mimeType = m_mimeDatabase.mimeTypeForData(data);
    if (m_mimeType.name().contains(QLatin1String("image"), Qt::CaseInsensitive)) {
        m_imageLabel->setToolTip(QStringLiteral("<img src='data:%0;base64, %1'>")
                                     .arg(m_mimeType.name(), QString::fromLatin1(data.toBase64())));
    }
    reply->deleteLater();
}

void ProfileImageWidget::abortCurrentRequest()
{
    if (!m_currentRequest)
        return;
    QNetworkReply *reply = m_currentRequest;
    // Normally finishes the reply at once, and processReply() forgets it.
    reply->abort();
    if (m_currentRequest == reply)
        m_currentRequest = nullptr;
}

bool ProfileImageWidget::exceedsSizeLimit(QNetworkReply *reply) const
{
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    return announced > m_maxImageBytes || reply->bytesAvailable() > m_maxImageBytes;
}

void ProfileImageWidget::abandonIfTooLarge(QNetworkReply *reply)
{
    if (!exceedsSizeLimit(reply))
        return;
    qCDebug(lcRuntime) << "Image larger than" << m_maxImageBytes << "bytes - download abandoned";
    reply->abort();
}

#include "moc_profileimagewidget.cpp"

// Not UI_PROFILEIMAGEWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_PROFILEIMAGEWIDGET_H_INCLUDED
#define UI_PROFILEIMAGEWIDGET_H_INCLUDED

#include <QMimeDatabase>
#include <QMimeType>
#include <QWidget>

class AspectRatioLabel;
class QNetworkAccessManager;
class QNetworkReply;

namespace Ui {
class ProfileImageWidget;
}

// The content of the profile-image dock: downloads the partner's callbook picture, shows it
// scaled to the panel with its proportions kept, and offers it at full size as a tool tip.
// Only http and https addresses are fetched, redirects are not followed, and a download that
// grows beyond the size limit, stalls beyond the transfer timeout or takes longer than a picture
// may in all (OnlineService::AnswerKind::Picture) is abandoned; every failure leaves the picture
// shown before.
class ProfileImageWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 defaultMaxImageBytes = 8 * 1024 * 1024;
    static constexpr int defaultTransferTimeoutMs = 30000;

    explicit ProfileImageWidget(QWidget *parent = nullptr);
    ~ProfileImageWidget() override;

    void setMaxImageBytes(qint64 bytes) { m_maxImageBytes = bytes; }
    void setTransferTimeoutMs(int timeoutMs) { m_transferTimeoutMs = timeoutMs; }

public slots:
    // An empty address clears the picture and stops any running download.
    void loadImageFromUrl(const QString &url);
    void processReply(QNetworkReply *reply);

private:
    void abortCurrentRequest();
    bool exceedsSizeLimit(QNetworkReply *reply) const;
    void abandonIfTooLarge(QNetworkReply *reply);

    Ui::ProfileImageWidget *m_ui = nullptr;
    AspectRatioLabel *m_imageLabel = nullptr;
    QNetworkAccessManager *m_networkManager = nullptr;
    QNetworkReply *m_currentRequest = nullptr;
    QMimeDatabase m_mimeDatabase;
    QMimeType m_mimeType;
    qint64 m_maxImageBytes = defaultMaxImageBytes;
    int m_transferTimeoutMs = defaultTransferTimeoutMs;
};

#endif // UI_PROFILEIMAGEWIDGET_H_INCLUDED

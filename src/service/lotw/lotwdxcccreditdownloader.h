#ifndef SERVICE_LOTW_LOTWDXCCCREDITDOWNLOADER_H
#define SERVICE_LOTW_LOTWDXCCCREDITDOWNLOADER_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "service/lotw/lotwbase.h"

class QNetworkAccessManager;
class QNetworkReply;
struct QSLMergeStat;
Q_MOC_INCLUDE("logformat/logformat.h")

// Fetches the DXCC award credits LoTW has granted for one own entity and has the log format
// engine write them into the log; only a complete answer (ADIF header and LoTW's end marker)
// changes the log. One outcome per request: downloadStarted, downloadProgress ...,
// downloadComplete, or downloadFailed; a cancelled request reports nothing.
//
// GUI thread only.
class LotwDXCCCreditDownloader : public QObject, public LotwBase
{
    Q_OBJECT

public:
    explicit LotwDXCCCreditDownloader(QObject *parent = nullptr);
    ~LotwDXCCCreditDownloader() override;

    // The DXCC mode group ("CW", "PHONE", "DIGITAL") of a LoTW mode or mode-group name, taken
    // trimmed and in any case: DATA and IMAGE are DIGITAL. Empty for any other name. As
    // BandPlan::lotwModeToDXCCModeGroup, which the log formats use.
    static QString dxccModeGroupFromLotw(const QString &lotwMode);

    // entity: the DXCC entity number as text; empty asks for every entity. Without a LoTW login
    // name or password it fails at once, sending nothing.
    void downloadCredits(const QString &entity);

public slots:
    void abortDownload();

signals:
    // Merge progress, 0 to 100.
    void downloadProgress(qulonglong value);
    // The whole answer has arrived; the merge begins.
    void downloadStarted();
    void downloadComplete(const QSLMergeStat &stats);
    void downloadFailed(const QString &error);

private:
    void processReply(QNetworkReply *reply);

    QNetworkAccessManager *m_nam;
    QPointer<QNetworkReply> currentReply;
    const QUrl creditUrl;
};

#endif // SERVICE_LOTW_LOTWDXCCCREDITDOWNLOADER_H

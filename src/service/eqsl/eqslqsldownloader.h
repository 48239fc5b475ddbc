#ifndef SERVICE_EQSL_EQSLQSLDOWNLOADER_H
#define SERVICE_EQSL_EQSLQSLDOWNLOADER_H

#include <QList>
#include <QPointer>
#include <QString>
#include <utility>

#include "service/eqsl/eqslbase.h"
#include "service/genericqsldownloader.h"

class QNetworkReply;
class QSqlRecord;
class QSLStorage;
class QUrl;
class QUrlQuery;

// Fetches the eQSL inbox as ADIF and merges it into the log, and fetches the picture of one
// contact's eQSL card, keeping it in the log's card store so that the next request for it needs
// no network. Inbox: receiveQSLStarted, receiveQSLProgress ..., receiveQSLComplete, or
// receiveQSLFailed. Card: QSLImageFound or QSLImageError; on a stored card before getQSLImage
// returns, so connect first. An aborted request reports nothing.
//
// GUI thread only.
class EQSLQSLDownloader : public GenericQSLDownloader, public EQSLBase
{
    Q_OBJECT
public:
    explicit EQSLQSLDownloader(QObject *parent = nullptr);
    ~EQSLQSLDownloader() override;

    // qsoSinceFlag false: the cards received since the date; true: those of contacts from the
    // date to tomorrow. text: the QTH nickname, none when empty.
    void receiveQSL(const QDate &start, bool qsoSinceFlag, const QString &text) override;
    void getQSLImage(const QSqlRecord &qso);

    // The card's file name, "yyyyMMdd_id_callsign_eqsl.jpg": the characters of the callsign
    // that a file name or a shell would read, and control characters, become "_".
    static QString QSLImageFilename(const QSqlRecord &qso);

public slots:
    void abortDownload() override;
    void processReply(QNetworkReply *reply) override;

signals:
    void QSLImageFound(const QString &path);
    void QSLImageError(const QString &error);

private:
    void get(const QList<std::pair<QString, QString>> &params);
    void downloadADIF(const QString &filename);
    void downloadImage(const QString &url, const QString &filename, qulonglong qsoid);
    bool isQSLImageInCache(const QSqlRecord &qso, QString &fullPath);
    QNetworkReply *send(const QUrl &url, const char *messageType, bool warnOverlap);
    void addCredentials(QUrlQuery &query) const;

    void processInboxPage(const QByteArray &body);
    void processAdif(QNetworkReply *reply);
    void processCardPage(QNetworkReply *reply, const QByteArray &body);
    void processImage(QNetworkReply *reply, const QByteArray &body);

    const QString inboxUrl;
    const QString downloadedFilesUrl;
    const QString cardPageUrl;
    const QString siteRootUrl;
    QPointer<QNetworkReply> currentReply;
    QSLStorage *qslStorage;
};

#endif // SERVICE_EQSL_EQSLQSLDOWNLOADER_H

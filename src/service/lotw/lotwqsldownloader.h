#ifndef SERVICE_LOTW_LOTWQSLDOWNLOADER_H
#define SERVICE_LOTW_LOTWQSLDOWNLOADER_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <utility>

#include "service/genericqsldownloader.h"
#include "service/lotw/lotwbase.h"

class QNetworkReply;

// Fetches the operator's LoTW report for one own callsign (the confirmations, or the contacts
// LoTW received, since a date) and merges it into the log. One outcome per request:
// receiveQSLStarted, receiveQSLProgress ..., receiveQSLComplete, or receiveQSLFailed; an
// aborted request reports nothing.
//
// GUI thread only.
class LotwQSLDownloader : public GenericQSLDownloader, public LotwBase
{
    Q_OBJECT
public:
    explicit LotwQSLDownloader(QObject *parent = nullptr);
    ~LotwQSLDownloader() override;

    // qsoSinceFlag true asks for the contacts LoTW received since the date, false for the
    // confirmations; text is the own callsign.
    void receiveQSL(const QDate &start, bool qsoSinceFlag, const QString &text) override;

public slots:
    void abortDownload() override;
    void processReply(QNetworkReply *reply) override;

private:
    void get(QList<std::pair<QString, QString>> params);

    QPointer<QNetworkReply> currentReply;
    const QUrl reportUrl;
};

#endif // SERVICE_LOTW_LOTWQSLDOWNLOADER_H

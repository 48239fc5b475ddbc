#ifndef SERVICE_GENERICQSLDOWNLOADER_H
#define SERVICE_GENERICQSLDOWNLOADER_H

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

#include "logformat/logformat.h"

class QNetworkAccessManager;
class QNetworkReply;

// A confirmation downloader of one online service: fetches the confirmations, merges them into
// the log and reports the merge's statistics. Every reply of its own network access manager
// reaches processReply.
//
// GUI thread only.
class GenericQSLDownloader : public QObject
{
    Q_OBJECT
public:
    explicit GenericQSLDownloader(QObject *parent = nullptr);
    ~GenericQSLDownloader() override;

    // Starts a download. With qsoSinceFlag false the date selects the confirmations received
    // since then, with true the contacts instead; text is the station callsign or QTH nickname,
    // as the service needs.
    virtual void receiveQSL(const QDate &start, bool qsoSinceFlag, const QString &text) = 0;

public slots:
    virtual void abortDownload() = 0;
    virtual void processReply(QNetworkReply *reply) = 0;
    // For further requests of the same service, such as card images.
    QNetworkAccessManager *getNetworkAccessManager();
    void onNetworkReply(QNetworkReply *reply);

public:
    // What a merge over a downloaded answer reports, in this order: started once, progress in
    // percent of the body's size (none for an empty body), then the merge's statistics.
    struct MergeReport
    {
        std::function<void()> started;
        std::function<void(qulonglong percent)> progress;
        std::function<void(const QSLMergeStat &stats)> finished;
    };
    // Writes the body to a temporary file and runs the merge (run: runQSLImport or
    // runDXCCCreditImport) over it as an ADI stream, to its end. False, with nothing reported,
    // when no temporary file can be made.
    static bool mergeAdif(const QByteArray &body, const std::function<void(LogFormat &format)> &run,
                          const MergeReport &report);
    // A downloaded answer for the debug log: its size and its first 2 KiB, never a whole report.
    static QString bodyForLog(const QByteArray &body);

signals:
    // Progress of the running download, in the unit its service states.
    void receiveQSLProgress(qulonglong value);
    // The data transfer began.
    void receiveQSLStarted();
    void receiveQSLComplete(QSLMergeStat stats);
    void receiveQSLFailed(QString error);

protected:
    QNetworkAccessManager *m_nam;
};

#endif // SERVICE_GENERICQSLDOWNLOADER_H

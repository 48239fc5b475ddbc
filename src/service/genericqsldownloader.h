#ifndef SERVICE_GENERICQSLDOWNLOADER_H
#define SERVICE_GENERICQSLDOWNLOADER_H

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

#include "logformat/logformat.h"

class QFile;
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
    // Runs the merge (run: runQSLImport or runDXCCCreditImport) over the downloaded report as
    // an ADI stream, from its start to its end.
    static void mergeAdif(QFile &file, const std::function<void(LogFormat &format)> &run,
                          const MergeReport &report);

    // A report is read as it arrives into a temporary file that the reply owns, so that memory
    // holds none of it; call before the event loop runs again. A failed write stops the reply
    // with an error.
    static void receiveIntoFile(QNetworkReply *reply);
    // The file of such a finished reply with all its data, at its start; null, with *error
    // telling why, when it could not be written.
    static QFile *receivedFile(QNetworkReply *reply, QString *error);
    // The first bytes of the file (at most limit), for a look at what the answer is; the file
    // is left at its start.
    static QByteArray fileHead(QFile &file, qint64 limit);

    // What a downloaded file is: a report to merge has an ADIF header, and with lotwEndMark
    // also LoTW's end-of-report mark after its last record. Anything without a header is a
    // page; *pageWords (when given) gets its words, markup dropped, at most 500 characters.
    enum class ReportCheck { Report, Page, Incomplete };
    static ReportCheck checkReport(QFile &file, bool lotwEndMark, QString *pageWords = nullptr);
    // The failure text for a file that is not a report, naming the service; empty for a report.
    static QString reportProblem(QFile &file, const QString &service, bool lotwEndMark);

signals:
    // Progress of the running download, in the unit its service states.
    void receiveQSLProgress(qulonglong value);
    // The data transfer began.
    void receiveQSLStarted();
    void receiveQSLComplete(QSLMergeStat stats);
    void receiveQSLFailed(QString error);

protected:
    // A downloaded report merged as confirmations of the source, with this object's signals; a
    // file that is no report (see reportProblem) merges nothing and fails: a page in place of
    // the report must not count as a download, or its date would skip every confirmation in
    // between.
    void mergeConfirmations(QFile &report, LogFormat::QSLFrom source, const QString &service, bool lotwEndMark);

    QNetworkAccessManager *m_nam;
};

#endif // SERVICE_GENERICQSLDOWNLOADER_H

#ifndef SERVICE_LOTW_LOTWDXCCCREDITDOWNLOADER_H
#define SERVICE_LOTW_LOTWDXCCCREDITDOWNLOADER_H

#include <QObject>
#include <QString>

struct QSLMergeStat;
Q_MOC_INCLUDE("logformat/logformat.h")

// Fetches the DXCC award credits LoTW has granted for one entity and has the log format engine
// write them into the log. Until the LoTW client exists a download is answered with
// downloadFailed and a text that says why; every signal arrives after downloadCredits returned.
// An aborted download reports nothing.
class LotwDXCCCreditDownloader : public QObject
{
    Q_OBJECT

public:
    explicit LotwDXCCCreditDownloader(QObject *parent = nullptr);

    // The DXCC mode group ("CW", "PHONE", "DIGITAL") of a LoTW mode or mode-group name, taken
    // trimmed and in any case: DATA and IMAGE are DIGITAL. Empty for any other name.
    static QString dxccModeGroupFromLotw(const QString &lotwMode);

    // entity: the DXCC entity number as text; empty asks for every entity.
    void downloadCredits(const QString &entity);

    // Calls of abortDownload in this process, for the tests.
    static int abortCount();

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
    // Raised by each downloadCredits and abortDownload; a pending answer of an older one is dropped.
    quint64 m_generation = 0;
};

#endif // SERVICE_LOTW_LOTWDXCCCREDITDOWNLOADER_H

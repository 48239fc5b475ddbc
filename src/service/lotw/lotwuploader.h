#ifndef SERVICE_LOTW_LOTWUPLOADER_H
#define SERVICE_LOTW_LOTWUPLOADER_H

#include <QByteArray>
#include <QProcess>
#include <QTemporaryFile>

#include "service/genericqsouploader.h"
#include "service/lotw/lotwbase.h"

class QTimer;

// Sends a batch of contacts to LoTW through the operator's TQSL: the batch is written as an ADIF
// file, TQSL signs and uploads it, and its exit code becomes exactly one outcome per run,
// uploadFinished or uploadError (the words for the code, followed by TQSL's last output lines).
// abortRequest stops TQSL and reports nothing; a TQSL still running after runTimeLimitMs is
// stopped with an error; no TQSL outlives its uploader.
//
// GUI thread only.
class LotwUploader : public GenericQSOUploader, public LotwBase
{
    Q_OBJECT
public:
    explicit LotwUploader(QObject *parent = nullptr);
    ~LotwUploader() override;

    // params: "tqsl_location", the name of a TQSL station location; blank means none.
    void uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params) override;
    void uploadAdif(const QByteArray &data, const QString &location);

    // The words for a TQSL exit code.
    static QString exitCodeText(int exitCode);

    // 30 minutes: TQSL can wait at a dialog for ever. Tests shorten it.
    static int runTimeLimitMs();
    static void setRunTimeLimitMs(int limitMs);

    // The running TQSL's process id, 0 when none runs (tests).
    qint64 tqslProcessId() const;

public slots:
    void abortRequest() override;
    void processReply(QNetworkReply *reply) override;

private:
    void processFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void processError(QProcess::ProcessError error);
    void readOutput();
    void runTimedOut();
    // Emits the run's one outcome (the first caller wins) and lets the process go.
    void finish(bool success, const QString &error = QString());
    // Stops a running TQSL for good; emits nothing.
    void stopProcess();
    // The message with TQSL's last meaningful output lines appended as plain text.
    QString withOutputTail(const QString &message) const;
    void reportLater(const QString &error);

    QTemporaryFile m_file;
    QProcess *m_process = nullptr;
    QTimer *m_runTimer = nullptr;
    QByteArray m_outputTail;   // the last bytes TQSL wrote, bounded
    bool m_reported = true;    // true while no run waits for its outcome
    quint64 m_run = 0;         // raised by each run and abort: a late answer of an older one is dropped
};

#endif // SERVICE_LOTW_LOTWUPLOADER_H

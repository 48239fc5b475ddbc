#ifndef LOGFORMAT_ADIFRECOVERYMANAGER_H
#define LOGFORMAT_ADIFRECOVERYMANAGER_H

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/adifrecoveryconfig.h"

class AdifRecoveryReaderWorker;
class QThread;

// The start-up ADI recovery: once a start, scans every enabled watched ADI file, one after the
// other, each on a reader thread of its own, imports the complete records appended since the
// file's load point and moves the load point behind them. What the operator must know leaves
// through problem (translated, for a warning box); contactsRecovered tells that the log grew.
//
// Lives on the GUI thread, where all its slots, the import and every settings access run; only
// the reading of a file runs on the reader thread. At most one reader thread exists, and it is
// joined before the next one starts. While an import run holds the log (LogWriteHold), the
// recovery writes nothing: it goes on once the log is released.
class AdifRecoveryManager : public QObject
{
    Q_OBJECT
public:
    explicit AdifRecoveryManager(QObject *parent = nullptr);
    // Waits for a scan that is running.
    ~AdifRecoveryManager() override;

    // A reader thread exists (its scan may be done and its result waiting for the log).
    bool isScanning() const { return thread != nullptr; }
    // A pass or a scan result waits until an import run releases the log.
    bool isWaitingForLog() const { return static_cast<bool>(m_waitingForLog); }

signals:
    void contactsRecovered(int count);
    void problem(const QString &text);

public slots:
    // Reads the watched files again; during a scan, only after it (then a fresh pass starts).
    void reloadSettings();
    // Begins a pass over all enabled watched files; does nothing while a scan runs.
    void startStartupRecovery();
    void startNextScan();
    void scanFinished(const AdifRecoveryScanResult &result);

private:
    void disableMissingProfileConfigs(const QSet<QString> &profileNames);
    void importRecoveredContacts(const AdifRecoveryScanResult &result, const AdifRecoveryConfig &config);
    QMap<QString, QString> buildQslSentDefaults(const AdifRecoveryConfig &config);
    // The first lines of an import log that say why it failed, to follow a problem text.
    static QString reasons(const QString &details);
    // Stores the load point and the message of the file; false (and a log line) when the log
    // refused it, and the next pass reads from the old load point.
    bool saveRecoveryState(const AdifRecoveryScanResult &result, const AdifRecoveryConfig &config, qint64 offset,
                           const QString &message);
    AdifRecoveryConfig configForKey(const QString &stateKey) const;
    void endScan();
    // True when the log is free; otherwise keeps step to run once it is released.
    bool logIsFree(std::function<void()> step);
    void resumeAfterHold();

    int maxContacts = 2000;
    QList<AdifRecoveryConfig> configs;
    QMap<QString, AdifRecoveryConfig> configsByKey;
    QStringList pendingKeys;
    QThread *thread = nullptr;
    AdifRecoveryReaderWorker *worker = nullptr;
    bool reloadPending = false;

    std::function<void()> m_waitingForLog;
    QMetaObject::Connection m_releaseConnection;
};

#endif // LOGFORMAT_ADIFRECOVERYMANAGER_H

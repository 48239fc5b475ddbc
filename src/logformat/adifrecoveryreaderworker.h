#ifndef LOGFORMAT_ADIFRECOVERYREADERWORKER_H
#define LOGFORMAT_ADIFRECOVERYREADERWORKER_H

#include <QObject>

#include "core/adifrecoveryconfig.h"

// Reads what was appended to one watched ADI file since its load point and cuts it into complete
// records. Lives for one scan on a thread of its own; touches only its arguments and the file,
// never the database or the settings.
class AdifRecoveryReaderWorker : public QObject
{
    Q_OBJECT
public:
    explicit AdifRecoveryReaderWorker(QObject *parent = nullptr);

public slots:
    // Emits scanFinished exactly once. maxContacts below 1 means no cap. The records are found
    // by the import's own tag scanner (field lengths respected) and counted as they pass, so a
    // tail over the cap is refused after reading just past the cap, and only the bytes of the
    // records taken are held in memory.
    void readTail(const AdifRecoveryConfig &config, const AdifRecoveryState &state, int maxContacts);

signals:
    void scanFinished(const AdifRecoveryScanResult &result);

private:
    static constexpr char tagStart = '<';
};

#endif // LOGFORMAT_ADIFRECOVERYREADERWORKER_H

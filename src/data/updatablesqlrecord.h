#ifndef DATA_UPDATABLESQLRECORD_H
#define DATA_UPDATABLESQLRECORD_H

#include <QHash>
#include <QObject>
#include <QSqlRecord>
#include <QStringList>
#include <QTimer>

// Joins the partial "contacts" records that describe one contact (WSJT-X reports a logged
// contact twice: as a QSO-logged and as a logged-ADIF message) and hands the joined record on
// once no further part has come for the interval.
//
// Parts belong together when their "callsign", "mode" and "submode" values are equal. A later
// part only fills columns the pending record leaves empty or lacks; a part of another contact
// sends the pending record at once. GUI thread only; recordReady comes from the timer or
// synchronously inside updateRecord. Destruction drops a pending record: call emitStoreRecord
// first to keep it.
class UpdatableSQLRecord : public QObject
{
    Q_OBJECT
public:
    enum MatchingType
    {
        QSO_MATCHING = 0
    };

    explicit UpdatableSQLRecord(int interval = 500, QObject *parent = nullptr);
    ~UpdatableSQLRecord() override;

    void updateRecord(const QSqlRecord &record);
    // Whether the record belongs to the contact pending now; an empty column list matches all.
    bool matchQSO(UpdatableSQLRecord::MatchingType matchingType, const QSqlRecord &record);
    // Whether a record waits for its interval to end.
    bool hasPendingRecord() const { return !internalRecord.isEmpty(); }

public slots:
    // Sends the pending record now, if there is one, and forgets it.
    void emitStoreRecord();

signals:
    void recordReady(QSqlRecord record);

private:
    QHash<MatchingType, QStringList> matchingFields;
    QSqlRecord internalRecord;    // no fields: nothing pending
    QTimer timer;
    int interval;                 // ms
};

#endif // DATA_UPDATABLESQLRECORD_H

#ifndef SERVICE_CLUBLOG_CLUBLOGUPLOADER_H
#define SERVICE_CLUBLOG_CLUBLOGUPLOADER_H

#include <QObject>
#include <QSqlRecord>
#include <QString>

// Stands in for the Club Log immediate upload until it is built: each contact handed to it is
// only written to the debug log; nothing is sent.
class ClubLogUploader : public QObject
{
    Q_OBJECT
public:
    explicit ClubLogUploader(QObject *parent = nullptr);

signals:
    void uploadError(QString message);
    void uploadedQSO(qulonglong contactId);

public slots:
    void insertQSOImmediately(const QSqlRecord &record);
    void updateQSOImmediately(const QSqlRecord &record);
    void deleteQSOImmediately(const QSqlRecord &record);
};

#endif // SERVICE_CLUBLOG_CLUBLOGUPLOADER_H

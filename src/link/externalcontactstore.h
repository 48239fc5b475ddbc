#ifndef LINK_EXTERNALCONTACTSTORE_H
#define LINK_EXTERNALCONTACTSTORE_H

#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "link/unstoredcontacts.h"

class QTimer;

// Stores the contacts other programs (WSJT-X, JTDX, fldigi) hand over, one after another in the
// order they came: a contact already in the log (same callsign, mode and start second, on the
// same frequency or band) is dropped; the others are completed and written. While an import holds
// the log, or the log refuses a contact (a held lock, a full disk, a read-only file), contacts
// are kept in memory and in the file beside the log (UnstoredContacts) and tried again every
// retryMs, when the import ends, and when retrySoon() says the log took a contact again; kept
// ones always go before newer ones.
//
// GUI thread, on the default database connection. A lock held by another writer is waited for
// (with the connection's own timeout) only while nothing is kept: once the log refuses contacts
// the window does not wait for it again. Never shows anything: the operator is told through
// failureToTell.
class ExternalContactStore : public QObject
{
    Q_OBJECT
public:
    // Completes a record that is no duplicate, once, before its first insert: the callsign is
    // upper case, the band known (when the frequency gives one) and the entity's fields are in
    // (ContactRecordBuilder::addEntityFields). The default completes it with the current station
    // profile and no form.
    using Completion = std::function<void(QSqlRecord &record)>;

    static constexpr int retryMs = 10000;

    // The kept contacts live in keptFilePath, empty for UnstoredContacts::defaultFilePath() of
    // the log open at the first use; they are read on the first use.
    explicit ExternalContactStore(const QString &keptFilePath = QString(), QObject *parent = nullptr);
    ~ExternalContactStore() override;

    void setCompletion(Completion completion);

    // Stores the record (a row of "contacts", with or without "id") after every contact waiting
    // before it; when it cannot be stored now it is kept, and contactNotStored is emitted before
    // this returns.
    void store(const QSqlRecord &record);
    // Stores what waits, the kept contacts first, unless an import holds the log (then once it
    // ends) or a store is running already (which takes them).
    void storeWaiting();
    // The log took a contact from elsewhere: the kept ones are tried from the event loop.
    void retrySoon();

    // Whether a store is running now (a completion called from it runs inside).
    bool isStoring() const { return m_storing; }
    // The contacts kept now: that the log refused or that wait for an import.
    qsizetype keptCount() const { return m_kept ? m_kept->count() : 0; }

    // Before the program ends: the kept contacts are tried once more in the log, then in the file;
    // the texts ("callsign start") of those that exist only in memory still, and so are lost
    // with the program.
    QStringList onlyInMemory();

signals:
    // Written to the log: the record as stored, with its row id in front.
    void contactStored(const QSqlRecord &record);
    // A contact handed to store() is kept, not stored: its sender may hear so (emitted while
    // store() runs). Also for a contact that waits for an import but could not reach the file.
    void contactNotStored();
    // The log refuses contacts (reason): the operator should know, once until every kept contact
    // is stored. keptInFile is false when filePath could not be written either (fileError): the
    // kept contacts are then lost if the program ends before the log takes them.
    void failureToTell(const QString &reason, bool keptInFile, const QString &filePath, const QString &fileError);

private:
    enum class Write
    {
        Stored,
        Dropped,   // no callsign, or already in the log
        Failed     // the log could not be read or written: reason says why
    };

    // Loaded from the file on first use.
    UnstoredContacts &kept();
    void storeOne(const QSqlRecord &record);
    // Stores the kept contacts in order until the log refuses one; true when none is left.
    bool storeKept();
    // Keeps a contact that cannot be stored now, in memory and in the file. One that waits for
    // an import (waitsForImport) and is in the file is safe: nobody is told.
    void keep(const UnstoredContacts::Entry &entry, const QString &reason, bool waitsForImport = false);
    // Writes the kept contacts to their file; m_onlyInMemory follows the result.
    bool saveKept(QString *error = nullptr);
    // Duplicate check, completion (once: entry.completed) and insert of one contact.
    Write write(UnstoredContacts::Entry &entry, QString &reason);

    QString m_keptFilePath;
    Completion m_completion;
    std::unique_ptr<UnstoredContacts> m_kept;
    QTimer *m_retry = nullptr;   // made with m_kept
    QList<QSqlRecord> m_queue;
    QMetaObject::Connection m_holdConnection;
    bool m_storing = false;
    bool m_failureTold = false;    // the operator has been told in this failure period
    bool m_onlyInMemory = false;   // the last write of the file failed
};

#endif // LINK_EXTERNALCONTACTSTORE_H

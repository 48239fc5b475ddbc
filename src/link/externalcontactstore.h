#ifndef LINK_EXTERNALCONTACTSTORE_H
#define LINK_EXTERNALCONTACTSTORE_H

#include <QDeadlineTimer>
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
// GUI thread, on the default database connection, which never waits here for another writer's
// lock. A contact that meets one is tried again from the event loop every lockRetryMs for up to
// lockWaitMs (as long as the connection itself would wait), the ones that arrive meanwhile queued
// behind it; only then is it kept. That wait is made only while nothing is kept: once the log
// refuses contacts, new ones are kept at once. Never shows anything: the operator is told through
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
    static constexpr int lockWaitMs = 5000;
    static constexpr int lockRetryMs = 50;

    // The kept contacts live in keptFilePath, empty for UnstoredContacts::defaultFilePath() of
    // the log open at the first use; they are read on the first use.
    explicit ExternalContactStore(const QString &keptFilePath = QString(), QObject *parent = nullptr);
    ~ExternalContactStore() override;

    void setCompletion(Completion completion);

    // Stores the record (a row of "contacts", with or without "id") after every contact waiting
    // before it. Before this returns, one of: nothing (stored, a duplicate, or safe in the file
    // until an import ends), contactNotStored (kept), or contactDeferred (it waits for another
    // program's write lock; contactSettled follows).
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
    // The contacts that wait for another program's write lock, in memory only.
    qsizetype waitingCount() const { return m_queue.size(); }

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
    // The contact handed to store() waits for another program's write lock (emitted while store()
    // runs): its sender hears later, from contactSettled with the same ticket.
    void contactDeferred(quint64 ticket);
    // The deferred contact of ticket is stored (or was in the log already, or waits safely in the
    // file for an import): taken; or it is kept, not stored.
    void contactSettled(quint64 ticket, bool taken);
    // The log refuses contacts (reason): the operator should know, once until every kept contact
    // is stored. keptInFile is false when filePath could not be written either (fileError): the
    // kept contacts are then lost if the program ends before the log takes them.
    void failureToTell(const QString &reason, bool keptInFile, const QString &filePath, const QString &fileError);

private:
    enum class Write
    {
        Stored,
        Dropped,   // no callsign, or already in the log
        Busy,      // another program holds the write lock: reason says so
        Failed     // the log could not be read or written: reason says why
    };

    // A contact handed to store() and not yet stored or kept.
    struct Arrival
    {
        UnstoredContacts::Entry entry;
        quint64 ticket = 0;
    };

    // Loaded from the file on first use.
    UnstoredContacts &kept();
    // Stores the queued contacts in order; the first that meets another program's write lock
    // stops the run until the next retry, unless its wait is over.
    void storeQueued();
    // The sender of the contact of ticket hears that it is taken or kept.
    void settle(quint64 ticket, bool taken);
    // Stores the kept contacts in order until the log refuses one; true when none is left.
    bool storeKept();
    // Keeps a contact that cannot be stored now, in memory and in the file. One that waits for
    // an import (waitsForImport) and is in the file is safe: nobody is told, and the result is
    // true (taken, for its sender).
    bool keep(const UnstoredContacts::Entry &entry, const QString &reason, bool waitsForImport = false);
    // Writes the kept contacts to their file; m_onlyInMemory follows the result.
    bool saveKept(QString *error = nullptr);
    // Duplicate check, completion (once: entry.completed) and insert of one contact.
    Write write(UnstoredContacts::Entry &entry, QString &reason);

    QString m_keptFilePath;
    Completion m_completion;
    std::unique_ptr<UnstoredContacts> m_kept;
    QTimer *m_retry = nullptr;   // made with m_kept
    QList<Arrival> m_queue;
    QTimer *m_lockRetry = nullptr;
    QDeadlineTimer m_lockDeadline;   // of the first queued contact, once it met a held lock
    bool m_waitingForLock = false;
    bool m_ending = false;           // onlyInMemory() runs: nothing waits for a lock
    quint64 m_lastTicket = 0;
    quint64 m_arriving = 0;          // the ticket of the store() running, 0 outside
    QMetaObject::Connection m_holdConnection;
    bool m_storing = false;
    bool m_failureTold = false;    // the operator has been told in this failure period
    bool m_onlyInMemory = false;   // the last write of the file failed
};

#endif // LINK_EXTERNALCONTACTSTORE_H

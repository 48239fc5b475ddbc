#include "link/externalcontactstore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include "core/debuglog.h"
#include "core/logwritehold.h"
#include "core/logwritetransaction.h"
#include "data/bandplan.h"
#include "data/stationprofile.h"
#include "link/contactrecordbuilder.h"

// This work was the QSO form's own: its messages keep the form's categories, so the
// operator's logging rules for the form still show them.
TUVO_LOGGING_MODULE("tuvo.ui.newcontactwidget")

namespace {

// The default connection waits for no other writer's lock for the scope's lifetime.
class NoLockWaitScope
{
public:
    NoLockWaitScope()
    {
        QSqlQuery query(QSqlDatabase::database());
        if (query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next()) {
            m_previousMs = query.value(0).toInt();
            query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        }
    }
    ~NoLockWaitScope()
    {
        if (m_previousMs < 0)
            return;
        QSqlQuery query(QSqlDatabase::database());
        query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_previousMs));
    }
    NoLockWaitScope(const NoLockWaitScope &) = delete;
    NoLockWaitScope &operator=(const NoLockWaitScope &) = delete;

private:
    int m_previousMs = -1;
};

bool isEmptyValue(const QSqlRecord &record, const char *name)
{
    const QVariant value = record.value(QLatin1String(name));
    return value.isNull() || value.toString().isEmpty();
}

// Without a form: the current station profile, nothing the form would offer.
void completeWithoutForm(QSqlRecord &record)
{
    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    ContactRecordBuilder::reconcileIntlFields(record);
    ContactRecordBuilder().addAddlFields(record, profile, ContactRecordBuilder::FormDefaults());
    ContactRecordBuilder::reconcileIntlFields(record);
}

} // namespace

ExternalContactStore::ExternalContactStore(const QString &keptFilePath, QObject *parent)
    : QObject(parent)
    , m_keptFilePath(keptFilePath)
    , m_completion(completeWithoutForm)
    , m_lockRetry(new QTimer(this))
{
    m_lockRetry->setSingleShot(true);
    m_lockRetry->setInterval(lockRetryMs);
    connect(m_lockRetry, &QTimer::timeout, this, &ExternalContactStore::storeWaiting);
}

ExternalContactStore::~ExternalContactStore()
{
    // Contacts still waiting for another program's lock go to the file, for the next start.
    if (m_queue.isEmpty())
        return;
    qCWarning(lcRuntime) << m_queue.size() << "contacts that wait for the write lock of the log are kept for later";
    for (const Arrival &arrival : std::as_const(m_queue))
        kept().append(arrival.entry);
    saveKept();
}

void ExternalContactStore::setCompletion(Completion completion)
{
    m_completion = completion ? std::move(completion) : Completion(completeWithoutForm);
}

void ExternalContactStore::store(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    const quint64 ticket = ++m_lastTicket;
    m_queue.append({{record, false}, ticket});
    const quint64 outer = m_arriving;
    m_arriving = ticket;
    storeWaiting();
    m_arriving = outer;
    for (const Arrival &arrival : std::as_const(m_queue)) {
        if (arrival.ticket == ticket) {
            emit contactDeferred(ticket);
            break;
        }
    }
}

void ExternalContactStore::storeWaiting()
{
    TUVO_TRACE_ENTRY;

    // Already storing: the running loop takes the new one next.
    if (m_storing)
        return;

    LogWriteHold *hold = LogWriteHold::instance();
    if (hold->isHeld()) {
        // The import may run for long, or wait on a question: the contact waits in the file,
        // where it outlives a program that is killed meanwhile, before the sender is answered.
        m_lockRetry->stop();
        m_waitingForLock = false;
        while (!m_queue.isEmpty()) {
            const Arrival arrival = m_queue.takeFirst();
            settle(arrival.ticket, keep(arrival.entry, tr("An import holds the log."), true));
        }
        if (!m_holdConnection)
            m_holdConnection = connect(hold, &LogWriteHold::released, this, &ExternalContactStore::storeWaiting);
        return;
    }
    disconnect(m_holdConnection);
    m_holdConnection = {};

    m_storing = true;
    {
        // Another writer's lock is never waited for here: a contact that meets one is tried
        // again from the event loop.
        const NoLockWaitScope noWait;
        // The kept contacts are older than any waiting one: they go first.
        storeKept();
        storeQueued();
    }
    m_storing = false;

    // An import began while they were stored (from a completion's event): the rest wait for it.
    if (!m_queue.isEmpty() && hold->isHeld())
        storeWaiting();
}

void ExternalContactStore::storeQueued()
{
    TUVO_TRACE_ENTRY;

    LogWriteHold *hold = LogWriteHold::instance();
    while (!m_queue.isEmpty() && !hold->isHeld()) {
        QString reason;
        const Write result = write(m_queue.first().entry, reason);
        // While the log refuses the kept ones, a new one does not wait for a lock either.
        if (result == Write::Busy && kept().isEmpty() && !m_ending) {
            if (!m_waitingForLock) {
                m_waitingForLock = true;
                m_lockDeadline.setRemainingTime(lockWaitMs);
                qCInfo(lcRuntime) << "Another program holds the write lock of the log - the contact with callsign"
                                  << m_queue.first().entry.record.value(QStringLiteral("callsign")).toString()
                                  << "waits for it";
            }
            if (!m_lockDeadline.hasExpired()) {
                m_lockRetry->start();
                return;
            }
        }
        m_waitingForLock = false;
        m_lockRetry->stop();
        const Arrival arrival = m_queue.takeFirst();
        if (result == Write::Busy || result == Write::Failed)
            settle(arrival.ticket, keep(arrival.entry, reason));
        else
            settle(arrival.ticket, true);
    }
}

void ExternalContactStore::settle(quint64 ticket, bool taken)
{
    if (ticket != m_arriving)
        emit contactSettled(ticket, taken);
    else if (!taken)
        emit contactNotStored();
}

void ExternalContactStore::retrySoon()
{
    if (m_kept && !m_kept->isEmpty() && !m_storing)
        QTimer::singleShot(0, this, &ExternalContactStore::storeWaiting);
}

UnstoredContacts &ExternalContactStore::kept()
{
    if (!m_kept) {
        m_kept = std::make_unique<UnstoredContacts>(m_keptFilePath.isEmpty() ? UnstoredContacts::defaultFilePath()
                                                                             : m_keptFilePath);
        m_kept->load(ContactRecordBuilder::contactColumns());

        m_retry = new QTimer(this);
        m_retry->setInterval(retryMs);
        connect(m_retry, &QTimer::timeout, this, &ExternalContactStore::storeWaiting);
    }
    return *m_kept;
}

bool ExternalContactStore::storeKept()
{
    TUVO_TRACE_ENTRY;

    UnstoredContacts &list = kept();
    if (list.isEmpty())
        return true;

    while (!list.isEmpty()) {
        UnstoredContacts::Entry entry = list.entries().first();
        QString reason;
        const Write result = write(entry, reason);
        if (result == Write::Busy || result == Write::Failed) {
            qCDebug(lcRuntime) << list.count() << "kept contacts still not stored -" << reason;
            list.replaceFirst(entry);
            saveKept();
            m_retry->start();
            return false;
        }
        list.removeFirst();
        saveKept();
    }
    qCInfo(lcRuntime) << "Every kept contact from other programs is stored";
    m_retry->stop();
    m_failureTold = false;
    return true;
}

bool ExternalContactStore::saveKept(QString *error)
{
    m_onlyInMemory = !kept().save(error);
    return !m_onlyInMemory;
}

QStringList ExternalContactStore::onlyInMemory()
{
    TUVO_TRACE_ENTRY;

    // The program ends: a contact that waits for another program's lock waits no longer; it
    // is kept, in the file when it can be written.
    if (!m_queue.isEmpty() && !m_storing) {
        m_ending = true;
        storeWaiting();
        m_ending = false;
    }
    if (!m_kept || m_kept->isEmpty() || !m_onlyInMemory)
        return {};
    // The log or the disk may take them by now.
    if (!m_storing)
        storeWaiting();
    if (!m_kept->isEmpty())
        saveKept();
    if (!m_onlyInMemory)
        return {};
    QStringList contacts;
    for (const UnstoredContacts::Entry &entry : m_kept->entries()) {
        contacts << entry.record.value(QStringLiteral("callsign")).toString() + QLatin1Char(' ')
                        + entry.record.value(QStringLiteral("start_time"))
                              .toDateTime()
                              .toUTC()
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return contacts;
}

bool ExternalContactStore::keep(const UnstoredContacts::Entry &entry, const QString &reason, bool waitsForImport)
{
    TUVO_TRACE_ENTRY;

    UnstoredContacts &list = kept();
    list.append(entry);
    QString fileError;
    const bool saved = saveKept(&fileError);
    if (waitsForImport && saved) {
        qCInfo(lcRuntime) << "Contact with callsign" << entry.record.value(QStringLiteral("callsign")).toString()
                          << "kept in" << list.filePath() << "until the import ends";
        return true;
    }
    qCWarning(lcRuntime) << "Contact with callsign" << entry.record.value(QStringLiteral("callsign")).toString()
                         << "could not be stored -" << reason << "- kept"
                         << (saved ? QStringLiteral("in %1").arg(list.filePath()) : QStringLiteral("in memory only"));
    m_retry->start();

    if (!m_failureTold) {
        m_failureTold = true;
        emit failureToTell(reason, saved, list.filePath(), fileError);
    }
    return false;
}

ExternalContactStore::Write ExternalContactStore::write(UnstoredContacts::Entry &entry, QString &reason)
{
    TUVO_TRACE_ENTRY;

    // A refusal because another program writes the log passes when it is done; any other (a full
    // disk, a read-only file) stays.
    const auto failure = [] {
        LogWriteTransaction probe;
        return probe.begin() == LogWriteTransaction::Begin::Busy ? Write::Busy : Write::Failed;
    };

    QSqlRecord &record = entry.record;
    // Stored upper case, as the form stores callsigns: a sender in lower case is still a dupe.
    const QString callsignValue = record.value(QStringLiteral("callsign")).toString().toUpper();
    if (callsignValue.isEmpty())
        return Write::Dropped;
    record.setValue(QStringLiteral("callsign"), callsignValue);
    // The band before the duplicate check: a record that gives only the frequency is still the
    // duplicate of the one stored from it (a NULL never equals anything in SQL).
    if (isEmptyValue(record, "band") && !isEmptyValue(record, "freq")) {
        const QString band = BandPlan::freq2Band(record.value(QStringLiteral("freq")).toDouble()).name;
        if (!band.isEmpty())
            record.setValue(QStringLiteral("band"), band);
    }

    QSqlQuery dupe(QSqlDatabase::database());
    if (!dupe.prepare(QStringLiteral(
            "SELECT id FROM contacts WHERE strftime('%Y-%m-%d %H:%M:%S', start_time) = strftime('%Y-%m-%d %H:%M:%S', "
            ":starttime)       AND callsign = :callsign       AND (freq = :freq OR band = :band)       AND mode = "
            ":mode LIMIT 1"))) {
        qCWarning(lcRuntime) << "Cannot prepared select statement for the External Dupe Check";
        reason = dupe.lastError().text();
        return failure();
    }
    dupe.bindValue(QStringLiteral(":callsign"), callsignValue);
    dupe.bindValue(QStringLiteral(":freq"), record.value(QStringLiteral("freq")));
    dupe.bindValue(QStringLiteral(":mode"), record.value(QStringLiteral("mode")));
    dupe.bindValue(QStringLiteral(":band"), record.value(QStringLiteral("band")));
    dupe.bindValue(QStringLiteral(":starttime"), record.value(QStringLiteral("start_time")));
    if (!dupe.exec()) {
        reason = dupe.lastError().text();
        qCWarning(lcRuntime) << "Duplicate check failed:" << reason;
        return failure();
    }
    if (dupe.next()) {
        qCWarning(lcRuntime) << "Contact with callsign" << callsignValue << record.value(QStringLiteral("freq"))
                             << record.value(QStringLiteral("band")) << record.value(QStringLiteral("mode"))
                             << record.value(QStringLiteral("start_time")) << "already exists, skipping insert.";
        return Write::Dropped;
    }
    dupe.finish();

    if (record.indexOf(QStringLiteral("id")) >= 0)
        record.remove(record.indexOf(QStringLiteral("id")));

    // Completed once: a kept contact keeps what the form and the profile said when it arrived.
    if (!entry.completed) {
        ContactRecordBuilder::addEntityFields(record, callsignValue);
        m_completion(record);
        entry.completed = true;
    }

    qCDebug(lcRuntime) << record;

    // A contact that is not stored now is kept and stored later: the serial number it took
    // stays taken.
    if (!ContactRecordBuilder::insert(record, reason))
        return failure();

    emit contactStored(record);
    return Write::Stored;
}

#include "moc_externalcontactstore.cpp"

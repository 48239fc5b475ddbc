#include "link/externalcontactstore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include "core/debuglog.h"
#include "core/logwritehold.h"
#include "data/bandplan.h"
#include "data/stationprofile.h"
#include "link/contactrecordbuilder.h"

// This work was the QSO form's own: its messages keep the form's categories, so the
// operator's logging rules for the form still show them.
TUVO_LOGGING_MODULE("tuvo.ui.newcontactwidget")

namespace {

// How long the default connection waits for another writer's lock, for the scope's lifetime;
// a negative wait leaves the connection's own.
class LockWaitScope
{
public:
    explicit LockWaitScope(int waitMs)
    {
        if (waitMs < 0)
            return;
        QSqlQuery query(QSqlDatabase::database());
        if (query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next()) {
            m_previousMs = query.value(0).toInt();
            query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(waitMs));
        }
    }
    ~LockWaitScope()
    {
        if (m_previousMs < 0)
            return;
        QSqlQuery query(QSqlDatabase::database());
        query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_previousMs));
    }
    LockWaitScope(const LockWaitScope &) = delete;
    LockWaitScope &operator=(const LockWaitScope &) = delete;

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
{
}

ExternalContactStore::~ExternalContactStore() = default;

void ExternalContactStore::setCompletion(Completion completion)
{
    m_completion = completion ? std::move(completion) : Completion(completeWithoutForm);
}

void ExternalContactStore::store(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    m_queue.append(record);
    storeWaiting();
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
        while (!m_queue.isEmpty())
            keep({m_queue.takeFirst(), false}, tr("An import holds the log."), true);
        if (!m_holdConnection)
            m_holdConnection = connect(hold, &LogWriteHold::released, this, &ExternalContactStore::storeWaiting);
        return;
    }
    disconnect(m_holdConnection);
    m_holdConnection = {};

    m_storing = true;
    // The kept contacts are older than any waiting one: they go first.
    storeKept();
    while (!m_queue.isEmpty() && !hold->isHeld())
        storeOne(m_queue.takeFirst());
    m_storing = false;

    if (!m_queue.isEmpty())
        storeWaiting();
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

void ExternalContactStore::storeOne(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    UnstoredContacts::Entry entry{record, false};
    QString reason;
    // While the log refuses the kept ones, a new one does not wait for a lock either.
    const LockWaitScope wait(kept().isEmpty() ? -1 : 0);
    if (write(entry, reason) == Write::Failed)
        keep(entry, reason);
}

bool ExternalContactStore::storeKept()
{
    TUVO_TRACE_ENTRY;

    UnstoredContacts &list = kept();
    if (list.isEmpty())
        return true;

    // A retry that finds the lock still held fails at once: the window does not wait for it.
    const LockWaitScope wait(0);
    while (!list.isEmpty()) {
        UnstoredContacts::Entry entry = list.entries().first();
        QString reason;
        if (write(entry, reason) == Write::Failed) {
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

void ExternalContactStore::keep(const UnstoredContacts::Entry &entry, const QString &reason, bool waitsForImport)
{
    TUVO_TRACE_ENTRY;

    UnstoredContacts &list = kept();
    list.append(entry);
    QString fileError;
    const bool saved = saveKept(&fileError);
    if (waitsForImport && saved) {
        qCInfo(lcRuntime) << "Contact with callsign" << entry.record.value(QStringLiteral("callsign")).toString()
                          << "kept in" << list.filePath() << "until the import ends";
        return;
    }
    qCWarning(lcRuntime) << "Contact with callsign" << entry.record.value(QStringLiteral("callsign")).toString()
                         << "could not be stored -" << reason << "- kept"
                         << (saved ? QStringLiteral("in %1").arg(list.filePath()) : QStringLiteral("in memory only"));
    m_retry->start();
    emit contactNotStored();

    if (m_failureTold)
        return;
    m_failureTold = true;
    emit failureToTell(reason, saved, list.filePath(), fileError);
}

ExternalContactStore::Write ExternalContactStore::write(UnstoredContacts::Entry &entry, QString &reason)
{
    TUVO_TRACE_ENTRY;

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
        return Write::Failed;
    }
    dupe.bindValue(QStringLiteral(":callsign"), callsignValue);
    dupe.bindValue(QStringLiteral(":freq"), record.value(QStringLiteral("freq")));
    dupe.bindValue(QStringLiteral(":mode"), record.value(QStringLiteral("mode")));
    dupe.bindValue(QStringLiteral(":band"), record.value(QStringLiteral("band")));
    dupe.bindValue(QStringLiteral(":starttime"), record.value(QStringLiteral("start_time")));
    if (!dupe.exec()) {
        reason = dupe.lastError().text();
        qCWarning(lcRuntime) << "Duplicate check failed:" << reason;
        return Write::Failed;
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
        return Write::Failed;

    emit contactStored(record);
    return Write::Stored;
}

#include "moc_externalcontactstore.cpp"

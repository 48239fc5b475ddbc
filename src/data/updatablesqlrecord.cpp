#include "data/updatablesqlrecord.h"

#include <QSqlField>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.updatableqslrecord")

namespace {

// A NULL holds no value whatever its column type; Qt would turn a NULL number into "0".
bool isEmptyValue(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty();
}

} // namespace

UpdatableSQLRecord::UpdatableSQLRecord(int interval, QObject *parent)
    : QObject(parent)
    , interval(interval)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << interval;

    matchingFields.insert(QSO_MATCHING,
                          {QStringLiteral("callsign"), QStringLiteral("mode"), QStringLiteral("submode")});
    // A merge window of half a second: an early (coarse) expiry would cut it short.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &UpdatableSQLRecord::emitStoreRecord);
}

UpdatableSQLRecord::~UpdatableSQLRecord()
{
    TUVO_TRACE_ENTRY;
    timer.stop();
}

void UpdatableSQLRecord::updateRecord(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << record;

    if (internalRecord.isEmpty()) {
        qCDebug(lcRuntime) << "Record is empty, starting timer" << interval;
        internalRecord = record;
    } else if (matchQSO(QSO_MATCHING, record)) {
        qCDebug(lcRuntime) << "Records match";
        timer.stop();
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            const int index = internalRecord.indexOf(name);
            if (index < 0) {
                internalRecord.append(record.field(i));
                continue;
            }
            // The first value of a column stays; later parts only fill gaps.
            const QVariant incoming = record.value(i);
            if (!isEmptyValue(incoming) && isEmptyValue(internalRecord.value(index)))
                internalRecord.setValue(index, incoming);
        }
    } else {
        qCDebug(lcRuntime) << "Records do not match";
        timer.stop();
        emitStoreRecord();
        internalRecord = record;
    }

    qCDebug(lcRuntime) << "starting timer" << interval;
    timer.start(interval);
}

bool UpdatableSQLRecord::matchQSO(MatchingType matchingType, const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << matchingType << record;

    const QStringList fields = matchingFields.value(matchingType);
    for (const QString &name : fields) {
        // A missing column reads as an invalid value, which equals only another invalid one.
        const QVariant pending = internalRecord.value(name);
        const QVariant incoming = record.value(name);
        qCDebug(lcRuntime) << "compare field name " << name << "In value" << pending << "New value" << incoming;
        if (pending != incoming)
            return false;
    }
    return true;
}

void UpdatableSQLRecord::emitStoreRecord()
{
    TUVO_TRACE_ENTRY;

    timer.stop();
    if (internalRecord.isEmpty())
        return;

    qCDebug(lcRuntime) << "emitting record";
    const QSqlRecord record = internalRecord;
    internalRecord.clear();
    emit recordReady(record);
}

#include "moc_updatablesqlrecord.cpp"

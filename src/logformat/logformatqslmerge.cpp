// The merge runs of the format engine: downloaded QSL confirmations and DXCC award credits
// applied to the contacts of the log.
#include "logformat/logformat.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <functional>

#include "core/debuglog.h"
#include "core/loglocale.h"
#include "data/bandplan.h"
#include "logformat/adiformat.h"
#include "logformat/loglinecap.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "data/sqltext.h"

TUVO_LOGGING_MODULE("tuvo.logformat.logformat")

namespace {

// One line of the merge statistics: "first; second; third" and, with details, "; " and the
// details separated by ", ". Without details the line ends with a blank.
QString entryLine(const QString &first, const QString &second, const QString &third, const QStringList &details)
{
    // One multi-argument arg(): a text of the download that holds "%1" stays as it is.
    return QStringLiteral("%1; %2; %3%4 %5")
        .arg(first, second, third, details.isEmpty() ? QString() : QStringLiteral(";"),
             details.join(QStringLiteral(", ")));
}

// The writes of one merge run share one transaction: a long run then costs one commit instead
// of one per contact. A failed write ends the transaction early, as SQLite may have taken the
// whole transaction back with the failed statement; and when a commit fails, the entries of the
// writes it took back move from their lists to the failures, each with the commit's error. So
// no entry claims a write that did not last.
//
// When the connection is already inside a transaction (the caller's), the writes simply join it.
class MergeTransaction
{
public:
    // An entry for the failures made from the database error's text.
    using FailedEntry = std::function<QString(const QString &error)>;

    explicit MergeTransaction(QStringList &failures)
        : m_db(QSqlDatabase::database())
        , m_failures(failures)
    {
        begin();
    }

    // A write that succeeded: its entry goes to the list.
    void written(QStringList &list, const QString &entry, FailedEntry failedEntry)
    {
        list.append(entry);
        if (m_own)
            m_pending.append({&list, std::move(failedEntry)});
    }

    // A write failed (its own entry is the caller's business): what came before is committed.
    void writeFailed()
    {
        if (!m_own)
            return;
        commit();
        begin();
    }

    void finish()
    {
        if (m_own)
            commit();
    }

private:
    struct Pending
    {
        QStringList *list;
        FailedEntry failedEntry;
    };

    void begin()
    {
        m_own = m_db.transaction();
        if (!m_own)
            qCDebug(lcRuntime) << "Merging without a transaction of its own -" << m_db.lastError().text();
    }

    void commit()
    {
        m_own = false;
        if (m_db.commit()) {
            m_pending.clear();
            return;
        }
        const QString error = m_db.lastError().text();
        qCWarning(lcRuntime) << "Cannot commit changes to Contact Table - " << error;
        m_db.rollback();
        // The entries taken back are the last ones of their lists, in the order written.
        for (auto it = m_pending.crbegin(); it != m_pending.crend(); ++it)
            it->list->removeLast();
        for (const Pending &pending : std::as_const(m_pending))
            m_failures.append(pending.failedEntry(error));
        m_pending.clear();
    }

    QSqlDatabase m_db;
    QStringList &m_failures;
    bool m_own = false;
    QList<Pending> m_pending;
};

// ---------------------------------------------------------------------------------------------
// QSL confirmation merge

// The DXCC mode group of a LoTW mode group name as the report writes it (upper case, no
// blanks around it); empty for any other mode.
QString lotwModeGroupToDxcc(const QString &mode)
{
    const QString upper = mode.toUpper();
    return upper == upper.trimmed() ? BandPlan::lotwModeToDXCCModeGroup(upper) : QString();
}

// The columns of the stored contact that the merge reads or may change. Column names in SQL
// texts below come from this fixed list only.
const QStringList &mergeColumns()
{
    static const QStringList columns{
        QStringLiteral("id"), QStringLiteral("dxcc"), QStringLiteral("my_gridsquare"),
        QStringLiteral("gridsquare"), QStringLiteral("distance"), QStringLiteral("qsl_rcvd_via"),
        QStringLiteral("lotw_qsl_rcvd"), QStringLiteral("lotw_qslrdate"), QStringLiteral("credit_granted"),
        QStringLiteral("credit_submitted"), QStringLiteral("pfx"), QStringLiteral("iota"),
        QStringLiteral("vucc_grids"), QStringLiteral("state"), QStringLiteral("cnty"), QStringLiteral("ituz"),
        QStringLiteral("cqz"), QStringLiteral("eqsl_qsl_rcvd"), QStringLiteral("eqsl_qslrdate"),
        QStringLiteral("qslmsg_rcvd"), QStringLiteral("eqsl_ag")};
    return columns;
}

// The one contact a confirmation matched, with the columns the merge has changed, in the order
// of their first change.
struct StoredContact
{
    QSqlRecord record;
    QStringList changedColumns;

    QString text(const QString &column) const { return record.value(column).toString(); }
    void set(const QString &column, const QVariant &value)
    {
        record.setValue(column, value);
        if (!changedColumns.contains(column))
            changedColumns.append(column);
    }
};

// A stored column takes the imported value when that is not empty and the column is empty, or
// always when forced (a new confirmation).
void mergeQslField(StoredContact &stored, const QString &column, const QVariant &imported, bool force,
                   QStringList &changes)
{
    const QString text = imported.toString();
    if (text.isEmpty())
        return;
    if (!force && !stored.text(column).isEmpty())
        return;
    qCDebug(lcRuntime) << "Updating:" << column << "to" << text << (force ? "force update" : "");
    changes << column + QLatin1Char('(') + text + QLatin1Char(')');
    stored.set(column, imported);
}

// A zone takes the imported number whenever the two differ (leading zeros aside), confirmed or not.
void mergeZoneField(StoredContact &stored, const QString &column, const QVariant &imported, bool force,
                    QStringList &changes)
{
    static const QRegularExpression leadingZeros(QStringLiteral("^0+"));

    const QString importedText = imported.toString();
    const QString newZone = QString(importedText).remove(leadingZeros);
    if (newZone.isEmpty())
        return;
    const QString oldZone = stored.text(column).remove(leadingZeros);
    if (!force && oldZone == newZone)
        return;
    qCDebug(lcRuntime) << "Updating:" << column << "from" << oldZone << "to" << newZone
                       << (force ? "force update" : "");
    changes << column + QLatin1Char('(') + importedText + QLatin1Char(')');
    stored.set(column, newZone);
}

// The stored locator becomes grid, with the distance from the own locator when both are known.
void replaceGrid(StoredContact &stored, const Gridsquare &grid)
{
    stored.set(QStringLiteral("gridsquare"), grid.getGrid());
    double distanceKm = 0.0;
    if (Gridsquare(stored.text(QStringLiteral("my_gridsquare"))).distanceTo(grid, distanceKm))
        stored.set(QStringLiteral("distance"), distanceKm);
}

// A new confirmation replaces the locator; an earlier one only gets a more precise locator that
// extends the one it has.
void mergeLotwGrid(StoredContact &stored, const QString &importedGrid, bool isNew, QStringList &changes)
{
    const Gridsquare grid(importedGrid);
    const QString newLocator = grid.getGrid();
    const QString oldLocator = stored.text(QStringLiteral("gridsquare"));

    bool replace = false;
    if (isNew || oldLocator.isEmpty())
        replace = !newLocator.isEmpty();
    else
        replace = oldLocator.size() < importedGrid.size() && grid.isValid() && !newLocator.isEmpty()
                  && newLocator.contains(oldLocator);
    if (!replace)
        return;

    replaceGrid(stored, grid);
    qCDebug(lcRuntime) << "Updating: grid from " << oldLocator << "to" << newLocator;
    changes << QStringLiteral("gridsquare (") + newLocator + QLatin1Char(')');
}

// The values a confirmation may bring into a contact: its ADIF name and whether it is free
// text. Each must fit its field's limit (the import's own) as the download had it, not as the
// reader cut it: a value from a service replaces what the log holds, and a cut one would not be
// the service's. Short values get the reader's own check and hold no markup characters either;
// a value that fails is not stored.
struct MergedField
{
    const char *adifName;
    bool freeText;
};

const QHash<QString, MergedField> &mergedFields()
{
    static const QHash<QString, MergedField> fields{
        {QStringLiteral("qsl_rcvd"), {"QSL_RCVD", false}},
        {QStringLiteral("qsl_sent"), {"QSL_SENT", false}},
        {QStringLiteral("qsl_rdate"), {"QSLRDATE", false}},
        {QStringLiteral("qsl_sent_via"), {"QSL_SENT_VIA", false}},
        {QStringLiteral("credit_granted"), {"CREDIT_GRANTED", false}},
        {QStringLiteral("credit_submitted"), {"CREDIT_SUBMITTED", false}},
        {QStringLiteral("pfx"), {"PFX", false}},
        {QStringLiteral("iota"), {"IOTA", false}},
        {QStringLiteral("vucc_grids"), {"VUCC_GRIDS", false}},
        {QStringLiteral("state"), {"STATE", false}},
        {QStringLiteral("cnty"), {"CNTY", false}},
        {QStringLiteral("ituz"), {"ITUZ", false}},
        {QStringLiteral("cqz"), {"CQZ", false}},
        {QStringLiteral("gridsquare"), {"GRIDSQUARE", false}},
        {QStringLiteral("eqsl_ag"), {"EQSL_AG", false}},
        {QStringLiteral("qslmsg"), {"QSLMSG", true}},
    };
    return fields;
}

// One merge of a confirmation list: the matching statements, prepared once, and what the run
// has learnt so far.
class QslMerge
{
public:
    QslMerge(LogFormat::QSLFrom source, const LogLocale &locale, QSLMergeStat &stats)
        : m_source(source)
        , m_locale(locale)
        , m_stats(stats)
        , m_transaction(stats.errorQSLs)
    {
        // The base filter, then the mode or the mode group; every text of the download is bound.
        const QString base = QStringLiteral(
            "SELECT %1 FROM contacts WHERE callsign=upper(:callsign) AND upper(band)=upper(:band) "
            "AND COALESCE(sat_name, '') = upper(:sat_name) "
            "AND ABS(unixepoch(start_time)-unixepoch(datetime(:start_time)))<1800")
                                 .arg(mergeColumns().join(QStringLiteral(", ")));
        m_byMode.setForwardOnly(true);
        m_byModeGroup.setForwardOnly(true);
        if (!m_byMode.prepare(base + QStringLiteral(" AND upper(mode)=upper(:mode)"))
            || !m_byModeGroup.prepare(
                base + QStringLiteral(" AND (SELECT dxcc FROM modes WHERE upper(name)=upper(mode) LIMIT 1) = :mode_group"))) {
            m_prepareError = m_byMode.lastError().isValid() ? m_byMode.lastError().text()
                                                            : m_byModeGroup.lastError().text();
            qCWarning(lcRuntime) << "Cannot prepare the confirmation match -" << m_prepareError;
        }
    }

    // Every record passed holds the columns of "contacts" in one order; problems are what the
    // reader found in it.
    void process(const QSqlRecord &imported, const QList<LogFormat::ReadProblem> &problems);
    void finish();

private:
    // 0, 1, or 2 for two or more; the first row goes to first. False when the query failed.
    bool select(QSqlQuery &query, QSqlRecord &first, int &count, QString &error);
    QString modeGroup(const QString &mode);
    // A column of the imported record, found by name once per run.
    QVariant value(const QSqlRecord &imported, const QString &column);
    // The same for a value to store: null, with a warning, when it cannot be what it stands for.
    QVariant storable(const QSqlRecord &imported, const QString &column);
    void applyLotw(const QSqlRecord &imported, StoredContact &stored);
    void applyEqsl(const QSqlRecord &imported, StoredContact &stored);
    bool writeBack(StoredContact &stored);
    QString statusLine(const StoredContact &stored);
    QString entryDate() const
    {
        return m_start.isValid() ? m_start.date().toString(m_locale.formatDateShortWithYYYY()) : QStringLiteral("-");
    }
    QString entry(const QStringList &details = QStringList()) const
    {
        return entryLine(entryDate(), m_callsign, m_mode, details);
    }
    void addWritten(QStringList &list, const QStringList &details);

    const LogFormat::QSLFrom m_source;
    const LogLocale &m_locale;
    QSLMergeStat &m_stats;
    MergeTransaction m_transaction;

    QSqlQuery m_byMode;
    QSqlQuery m_byModeGroup;
    QString m_prepareError;
    QSqlRecord m_storedLayout;                // the columns a match selects, without values
    QHash<QString, int> m_importedIndex;      // column name -> position in the imported record
    QHash<QString, QSqlQuery> m_updates;      // by the joined list of changed columns
    QHash<QString, QString> m_modeGroups;     // mode as read -> its group from the mode table
    QHash<QString, DxccStatus> m_slotStatus;  // entity, band and mode -> status seen in this run
    LogLineCap m_debugLines{LogFormat::ImportLinesPerKind};

    // The confirmation being merged: values the reader cut, by lower-case ADIF name, with the
    // lengths they had.
    QHash<QString, qint64> m_cutLengths;

    // The confirmation being merged.
    QString m_callsign;
    QString m_band;
    QString m_mode;
    QDateTime m_start;
};

void QslMerge::finish()
{
    m_transaction.finish();
    for (const QString &line : m_debugLines.takeOmittedLines())
        qCWarning(lcRuntime).noquote() << line;
}

bool QslMerge::select(QSqlQuery &query, QSqlRecord &first, int &count, QString &error)
{
    count = 0;
    if (!m_prepareError.isEmpty()) {
        error = m_prepareError;
        return false;
    }
    if (!query.exec()) {
        error = query.lastError().text();
        qCWarning(lcRuntime) << "Cannot select the contacts of a confirmation -" << error;
        return false;
    }
    if (query.next()) {
        // The driver describes a result's columns anew for each record() call: the description
        // of the first row serves the whole run, as both statements select the same columns.
        if (m_storedLayout.isEmpty()) {
            m_storedLayout = query.record();
            m_storedLayout.clearValues();
        }
        first = m_storedLayout;
        for (int i = 0; i < first.count(); ++i)
            first.setValue(i, query.value(i));
        count = query.next() ? 2 : 1;
    }
    query.finish();
    return true;
}

QString QslMerge::modeGroup(const QString &mode)
{
    QString group = lotwModeGroupToDxcc(mode);
    if (group.isEmpty()) {
        const auto known = m_modeGroups.constFind(mode);
        if (known != m_modeGroups.cend()) {
            group = known.value();
        } else {
            group = BandPlan::modeToDXCCModeGroup(mode);
            m_modeGroups.insert(mode, group);
        }
    }
    return group;
}

QVariant QslMerge::value(const QSqlRecord &imported, const QString &column)
{
    auto index = m_importedIndex.constFind(column);
    if (index == m_importedIndex.cend())
        index = m_importedIndex.insert(column, imported.indexOf(column));
    return index.value() < 0 ? QVariant() : imported.value(index.value());
}

QVariant QslMerge::storable(const QSqlRecord &imported, const QString &column)
{
    const QVariant read = value(imported, column);
    const auto field = mergedFields().constFind(column);
    if (read.isNull() || field == mergedFields().cend())
        return read;
    const QString text = read.toString();
    const int maxLength = AdiFormat::columnLimit(column).maxLength;
    const qint64 cutLength = m_cutLengths.value(QString::fromLatin1(field->adifName).toLower(), -1);
    QString reason = cutLength >= 0 ? AdiFormat::lengthProblem(cutLength, maxLength)
                                    : AdiFormat::valueProblem(text, maxLength);
    if (reason.isEmpty() && !field->freeText && (text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>'))))
        reason = LogFormat::tr("its value holds markup characters");
    if (reason.isEmpty())
        return read;
    if (m_debugLines.admit(QStringLiteral("value not stored")))
        qCWarning(lcRuntime) << "A downloaded value is not stored:" << column << reason;
    m_stats.warningQSLs.append(
        entry({LogFormat::tr("the field %1 was not stored: %2").arg(QLatin1String(field->adifName), reason)}));
    return QVariant();
}

void QslMerge::process(const QSqlRecord &imported, const QList<LogFormat::ReadProblem> &problems)
{
    m_callsign = value(imported, QStringLiteral("callsign")).toString();
    m_band = value(imported, QStringLiteral("band")).toString();
    m_mode = value(imported, QStringLiteral("mode")).toString();
    m_start = value(imported, QStringLiteral("start_time")).toDateTime();
    const QString satName = value(imported, QStringLiteral("sat_name")).toString();

    if (!m_start.isValid() || m_callsign.isEmpty() || m_band.isEmpty() || m_mode.isEmpty()) {
        if (m_debugLines.admit(QStringLiteral("minimal fields")))
            qCWarning(lcRuntime) << "Import does not contain field start_time or callsign or band or mode ";
        qCDebug(lcRuntime) << imported;
        m_stats.errorQSLs.append(entry());
        return;
    }
    m_start = m_start.toUTC();

    // What the ADIF import would not take (a callsign, band, date ... that cannot be one) is
    // not matched either.
    QStringList rejections;
    m_cutLengths.clear();
    for (const LogFormat::ReadProblem &problem : problems) {
        if (problem.rejectsRecord)
            rejections << problem.text;
        else if (!problem.field.isEmpty())
            m_cutLengths.insert(problem.field, problem.length);
    }
    if (!rejections.isEmpty()) {
        if (m_debugLines.admit(QStringLiteral("confirmation not read")))
            qCWarning(lcRuntime) << "A downloaded confirmation cannot be read:" << rejections;
        m_stats.errorQSLs.append(entry(rejections));
        return;
    }

    for (QSqlQuery *query : {&m_byMode, &m_byModeGroup}) {
        query->bindValue(QStringLiteral(":callsign"), m_callsign);
        query->bindValue(QStringLiteral(":band"), m_band);
        // Not null: a contact without a satellite matches only a confirmation without one.
        query->bindValue(QStringLiteral(":sat_name"), satName.isNull() ? QStringLiteral("") : satName);
        query->bindValue(QStringLiteral(":start_time"), m_start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    m_byMode.bindValue(QStringLiteral(":mode"), m_mode);

    QSqlRecord first;
    int count = 0;
    QString error;
    bool selected = select(m_byMode, first, count, error);
    if (selected && count != 1 && m_source == LogFormat::LOTW) {
        const QString group = modeGroup(m_mode);
        if (!group.isEmpty()) {
            qCDebug(lcRuntime) << "LoTW: mode group fallback" << m_mode << "->" << group;
            m_byModeGroup.bindValue(QStringLiteral(":mode_group"), group);
            selected = select(m_byModeGroup, first, count, error);
        }
    }
    if (!selected) {
        m_stats.errorQSLs.append(entry({error}));
        return;
    }
    if (count != 1) {
        m_stats.unmatchedQSLs.append(entry());
        return;
    }

    StoredContact stored{first, {}};
    switch (m_source) {
    case LogFormat::LOTW:
        applyLotw(imported, stored);
        break;
    case LogFormat::EQSL:
        applyEqsl(imported, stored);
        break;
    default:
        qCDebug(lcRuntime) << "Unknown QSL import";
        break;
    }
}

void QslMerge::applyLotw(const QSqlRecord &imported, StoredContact &stored)
{
    const QString qslRcvd = storable(imported, QStringLiteral("qsl_rcvd")).toString();
    if (qslRcvd != QLatin1String("Y"))
        return;

    const bool isNew = stored.text(QStringLiteral("lotw_qsl_rcvd")) != qslRcvd;
    qCDebug(lcRuntime) << "Attempt to" << (isNew ? "force " : "") << "update QSO" << m_callsign << m_band << m_start;

    QStringList changes;
    static const std::pair<const char *, const char *> fields[] = {
        {"lotw_qsl_rcvd", "qsl_rcvd"}, {"lotw_qslrdate", "qsl_rdate"}, {"credit_granted", "credit_granted"},
        {"credit_submitted", "credit_submitted"}, {"pfx", "pfx"}, {"iota", "iota"},
        {"vucc_grids", "vucc_grids"}, {"state", "state"}, {"cnty", "cnty"}};
    for (const auto &[storedColumn, importedColumn] : fields)
        mergeQslField(stored, QLatin1String(storedColumn), storable(imported, QLatin1String(importedColumn)), isNew,
                      changes);
    mergeZoneField(stored, QStringLiteral("ituz"), storable(imported, QStringLiteral("ituz")), isNew, changes);
    mergeZoneField(stored, QStringLiteral("cqz"), storable(imported, QStringLiteral("cqz")), isNew, changes);

    const QString via = stored.text(QStringLiteral("qsl_rcvd_via"));
    if (via != QLatin1String("E")) {
        qCDebug(lcRuntime) << "Updating: qsl_rcvd_via from" << via << "to E";
        stored.set(QStringLiteral("qsl_rcvd_via"), QStringLiteral("E"));
        changes << QStringLiteral("qsl_rcvd_via (E)");
    }

    mergeLotwGrid(stored, storable(imported, QStringLiteral("gridsquare")).toString(), isNew, changes);

    if (stored.changedColumns.isEmpty())
        return;
    qCDebug(lcRuntime) << "Calling update for" << m_callsign << m_band << m_mode << m_start
                       << value(imported, QStringLiteral("sat_name"));
    if (!writeBack(stored))
        return;
    if (isNew)
        addWritten(m_stats.newQSLs, {statusLine(stored)});
    else
        addWritten(m_stats.updatedQSOs, changes);
}

void QslMerge::applyEqsl(const QSqlRecord &imported, StoredContact &stored)
{
    if (stored.text(QStringLiteral("eqsl_qsl_rcvd")) == QLatin1String("Y"))
        return;

    // The inbox carries the other station's sent status.
    stored.set(QStringLiteral("eqsl_qsl_rcvd"), storable(imported, QStringLiteral("qsl_sent")));
    stored.set(QStringLiteral("eqsl_qslrdate"),
               QDateTime::currentDateTimeUtc().date().toString(QStringLiteral("yyyy-MM-dd")));

    const Gridsquare grid(storable(imported, QStringLiteral("gridsquare")).toString());
    const QString oldLocator = stored.text(QStringLiteral("gridsquare"));
    if (grid.isValid() && (oldLocator.isEmpty() || grid.getGrid().contains(oldLocator)))
        replaceGrid(stored, grid);

    const QString message = storable(imported, QStringLiteral("qslmsg")).toString();
    if (!message.isEmpty()) {
        const QString received = stored.text(QStringLiteral("qslmsg_rcvd"));
        stored.set(QStringLiteral("qslmsg_rcvd"), received.isEmpty()
                                                      ? QStringLiteral("eQSL: ") + message
                                                      : received + QStringLiteral("| eQSL: ") + message);
    }

    // Unconditionally: an absent value clears the stored one.
    stored.set(QStringLiteral("qsl_rcvd_via"), storable(imported, QStringLiteral("qsl_sent_via")));
    stored.set(QStringLiteral("eqsl_ag"), storable(imported, QStringLiteral("eqsl_ag")));

    if (writeBack(stored))
        addWritten(m_stats.newQSLs, {statusLine(stored)});
}

bool QslMerge::writeBack(StoredContact &stored)
{
    // One statement for each set of changed columns, prepared on first use.
    const QString key = stored.changedColumns.join(QLatin1Char(','));
    auto update = m_updates.find(key);
    bool prepared = update != m_updates.end();
    if (!prepared) {
        QStringList assignments;
        for (const QString &column : std::as_const(stored.changedColumns))
            assignments << column + QStringLiteral(" = ?");
        update = m_updates.insert(key, QSqlQuery());
        prepared = update->prepare(
            QStringLiteral("UPDATE contacts SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))));
    }

    QSqlQuery &query = update.value();
    if (prepared) {
        for (int i = 0; i < stored.changedColumns.size(); ++i)
            query.bindValue(i, stored.record.value(stored.changedColumns.at(i)));
        query.bindValue(int(stored.changedColumns.size()), stored.record.value(QStringLiteral("id")));
        if (query.exec())
            return true;
    }

    const QString error = query.lastError().text();
    if (!prepared)
        m_updates.erase(update);
    qCWarning(lcRuntime) << "Cannot update a Contact record - " << error;
    qCDebug(lcRuntime) << stored.record;
    m_stats.errorQSLs.append(entry({error}));
    m_transaction.writeFailed();
    return false;
}

void QslMerge::addWritten(QStringList &list, const QStringList &details)
{
    m_transaction.written(list, entry(details),
                          [date = entryDate(), callsign = m_callsign, mode = m_mode](const QString &error) {
                              return entryLine(date, callsign, mode, {error});
                          });
}

// The entity's status for the band and mode of the confirmation, against the log as it is now.
// Cached statuses of the entity may predate the run's writes, so they are dropped first. A
// merge changes confirmations only, never an entity, band or mode, so within a run only a
// worked slot can change (to confirmed): every other status is asked once per run.
QString QslMerge::statusLine(const StoredContact &stored)
{
    const int dxcc = stored.record.value(QStringLiteral("dxcc")).toInt();
    const QString slot = QString::number(dxcc) + QLatin1Char('\n') + m_band + QLatin1Char('\n') + m_mode;
    DxccStatus status = m_slotStatus.value(slot, DxccStatus::UnknownStatus);
    if (status == DxccStatus::UnknownStatus || status == DxccStatus::Worked) {
        Data::instance()->invalidateDXCCStatusCache(stored.record);
        status = Data::instance()->dxccStatus(dxcc, m_band, m_mode);
        m_slotStatus.insert(slot, status);
    }
    return LogFormat::tr("DXCC State:") + QLatin1Char(' ') + Data::statusToText(status);
}

// ---------------------------------------------------------------------------------------------
// DXCC credit import

// One candidate contact of a credit.
struct DXCCCreditMatch
{
    quint64 id = 0;
    QString callsign;
    QString band;
    QString mode;
    QDateTime startTime;
    QString propMode;
    QString creditGranted;
};

enum CreditMatchKind {
    NoCallsign = 0,
    ExactCallsign = 1,
    CallsignPrefix = 2   // the call itself or the call followed by "/" and anything
};

QStringList splitCreditList(const QString &text)
{
    QStringList parts;
    const QStringList split = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : split) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts;
}

// The stored credits in their order, then the granted ones not among them (compared in any case).
QString mergeCreditLists(const QString &stored, const QString &granted)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString &part : splitCreditList(stored) + splitCreditList(granted)) {
        const QString upper = part.toUpper();
        if (seen.contains(upper))
            continue;
        seen.insert(upper);
        kept.append(part);
    }
    return kept.join(QLatin1Char(','));
}

QString creditEntryText(const LogFormat::DXCCCreditRecord &record, const QStringList &details)
{
    QString bandProp;
    if (!record.band.isEmpty() && !record.propMode.isEmpty())
        bandProp = record.band + QLatin1Char('/') + record.propMode;
    else if (!record.band.isEmpty())
        bandProp = record.band;
    else if (!record.propMode.isEmpty())
        bandProp = record.propMode;
    else
        bandProp = QStringLiteral("-");
    return entryLine(record.qsoDate.isValid() ? record.qsoDate.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("-"),
                     record.call.isEmpty() ? QStringLiteral("-") : record.call, bandProp, details);
}

// A start time as stored: ISO 8601, UTC unless it names another zone.
QDateTime storedStartTime(const QVariant &value)
{
    QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (time.isValid() && time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time;
}

// The contacts a credit may belong to, by start time and id.
bool findCreditMatches(const LogFormat::DXCCCreditRecord &record, CreditMatchKind kind, bool useMode,
                       QList<DXCCCreditMatch> &matches, QString &error)
{
    matches.clear();

    QStringList conditions{QStringLiteral("ABS(unixepoch(date(start_time)) - unixepoch(date(:qso_date))) <= 86400")};
    if (!record.band.isEmpty())
        conditions << QStringLiteral("upper(band) = upper(:band)");
    if (record.propMode.isEmpty())
        conditions << QStringLiteral("(prop_mode IS NULL OR upper(prop_mode) <> 'SAT')");
    else
        conditions << QStringLiteral("upper(prop_mode) = upper(:prop_mode)");
    if (!record.dxcc.isEmpty())
        conditions << QStringLiteral("dxcc = :dxcc");
    if (!record.awardEntity.isEmpty())
        conditions << QStringLiteral("my_dxcc = :award_entity");
    if (kind == ExactCallsign)
        conditions << QStringLiteral("callsign = upper(:call)");
    else if (kind == CallsignPrefix)
        conditions << QStringLiteral("(upper(callsign) = upper(:call) "
                                     "OR upper(callsign) LIKE upper(:call_prefix) ESCAPE '\\')");
    if (useMode) {
        const QString group = QStringLiteral(
            "(SELECT dxcc FROM modes WHERE upper(name) = upper(contacts.mode) LIMIT 1) = :dxcc_mode_group");
        if (!record.modeGroup.isEmpty() && !record.mode.isEmpty())
            conditions << QStringLiteral("(") + group + QStringLiteral(" OR upper(mode) = upper(:mode))");
        else if (!record.modeGroup.isEmpty())
            conditions << group;
        else if (!record.mode.isEmpty())
            conditions << QStringLiteral("upper(mode) = upper(:mode)");
    }

    QSqlQuery query;
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT id, callsign, band, mode, start_time, prop_mode, credit_granted "
                                      "FROM contacts WHERE %1 ORDER BY start_time, id")
                           .arg(conditions.join(QStringLiteral(" AND "))))) {
        error = query.lastError().text();
        return false;
    }
    query.bindValue(QStringLiteral(":qso_date"), record.qsoDate.toString(QStringLiteral("yyyy-MM-dd")));
    const auto bindIfSet = [&query](const char *name, const QString &value) {
        if (!value.isEmpty())
            query.bindValue(QLatin1String(name), value);
    };
    bindIfSet(":band", record.band);
    bindIfSet(":prop_mode", record.propMode);
    bindIfSet(":dxcc", record.dxcc);
    bindIfSet(":award_entity", record.awardEntity);
    if (kind == ExactCallsign || kind == CallsignPrefix)
        query.bindValue(QStringLiteral(":call"), record.call);
    if (kind == CallsignPrefix)
        query.bindValue(QStringLiteral(":call_prefix"), sqlLikeLiteral(record.call) + QStringLiteral("/%"));
    if (useMode) {
        bindIfSet(":dxcc_mode_group", record.modeGroup);
        bindIfSet(":mode", record.mode);
    }

    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        DXCCCreditMatch match;
        match.id = query.value(0).toULongLong();
        match.callsign = query.value(1).toString();
        match.band = query.value(2).toString();
        match.mode = query.value(3).toString();
        match.startTime = storedStartTime(query.value(4));
        match.propMode = query.value(5).toString();
        match.creditGranted = query.value(6).toString();
        matches.append(match);
    }
    return true;
}

bool isUnsignedDecimal(const QString &text)
{
    return !text.isEmpty()
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// LoTW's names made the log's: a mode group, satellite credits as satellite propagation, an
// entity number given as the call.
void normaliseCredit(LogFormat::DXCCCreditRecord &record)
{
    record.modeGroup = BandPlan::lotwModeToDXCCModeGroup(record.modeGroup);
    if (record.propMode.isEmpty()
        && splitCreditList(record.creditGranted).contains(QStringLiteral("DXCC_SATELLITE"), Qt::CaseInsensitive))
        record.propMode = QStringLiteral("SAT");
    if (record.dxcc.isEmpty() && isUnsignedDecimal(record.call.trimmed()))
        record.dxcc = record.call;
}

} // namespace

void LogFormat::runQSLImport(QSLFrom importSource)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << importSource;

    importStart();

    QSLMergeStat stats;
    qlonglong count = 0;
    {
        QslMerge merge(importSource, locale(), stats);
        QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
        while (true) {
            record.clearValues();
            if (!importNext(record))
                break;
            ++count;
            if (count % 100 == 0)
                emit importPosition(stream.pos());
            merge.process(record, takeReadProblems());
        }
        merge.finish();
    }

    emit importPosition(stream.pos());
    importEnd();
    stats.downloadedQSOs = int(count);
    emit QSLMergeFinished(stats);
}

void LogFormat::runDXCCCreditImport()
{
    TUVO_TRACE_ENTRY;

    importStart();

    QSLMergeStat stats;
    qlonglong count = 0;
    {
        MergeTransaction transaction(stats.errorQSLs);
        QSqlQuery update;
        const bool updatePrepared =
            update.prepare(QStringLiteral("UPDATE contacts SET credit_granted = :credit_granted WHERE id = :id"));

        while (true) {
            DXCCCreditRecord record;
            if (!importNextDXCCCredit(record))
                break;
            ++count;
            if (count % 100 == 0)
                emit importPosition(stream.pos());

            normaliseCredit(record);

            // A value longer than its field holds: a credit cut short is no credit to add.
            QStringList unread;
            for (const ReadProblem &problem : takeReadProblems()) {
                if (!problem.field.isEmpty())
                    unread << problem.text;
            }
            if (!unread.isEmpty()) {
                stats.errorQSLs.append(creditEntryText(record, unread));
                continue;
            }

            QStringList missing;
            if (!record.qsoDate.isValid())
                missing << tr("missing QSO_DATE");
            if (record.creditGranted.isEmpty())
                missing << tr("missing CREDIT_GRANTED");
            if (record.call.isEmpty() && record.dxcc.isEmpty())
                missing << tr("missing CALL/DXCC");
            if (!missing.isEmpty()) {
                stats.errorQSLs.append(creditEntryText(record, missing));
                continue;
            }

            // Narrow to wide: the exact call before the call with a portable suffix, and each with
            // the mode before without it. The first step that finds anything decides.
            const bool namesCallsign = !record.call.isEmpty() && !isUnsignedDecimal(record.call.trimmed());
            const bool useMode = !record.modeGroup.isEmpty() || !record.mode.isEmpty();
            QList<std::pair<CreditMatchKind, bool>> steps;
            for (const CreditMatchKind kind : namesCallsign ? QList<CreditMatchKind>{ExactCallsign, CallsignPrefix}
                                                            : QList<CreditMatchKind>{NoCallsign}) {
                steps.append({kind, useMode});
                if (useMode)
                    steps.append({kind, false});
            }

            QList<DXCCCreditMatch> matches;
            QString error;
            bool failed = false;
            for (const auto &[kind, withMode] : std::as_const(steps)) {
                if (!findCreditMatches(record, kind, withMode, matches, error)) {
                    failed = true;
                    break;
                }
                if (!matches.isEmpty())
                    break;
            }
            if (failed) {
                stats.errorQSLs.append(creditEntryText(record, {error}));
                continue;
            }
            if (matches.isEmpty()) {
                stats.unmatchedQSLs.append(creditEntryText(record, {tr("no matching QSO")}));
                continue;
            }
            if (!updatePrepared) {
                stats.errorQSLs.append(creditEntryText(record, {update.lastError().text()}));
                continue;
            }

            for (const DXCCCreditMatch &match : std::as_const(matches)) {
                const QString merged = mergeCreditLists(match.creditGranted, record.creditGranted);
                if (merged == splitCreditList(match.creditGranted).join(QLatin1Char(',')))
                    continue;

                update.bindValue(QStringLiteral(":credit_granted"), merged);
                update.bindValue(QStringLiteral(":id"), match.id);
                const auto failedEntry = [record, id = match.id](const QString &error) {
                    return creditEntryText(record, {tr("cannot update QSO %1: %2").arg(id).arg(error)});
                };
                if (!update.exec()) {
                    stats.errorQSLs.append(failedEntry(update.lastError().text()));
                    transaction.writeFailed();
                    continue;
                }

                QStringList details;
                if (matches.size() > 1 && match.startTime.isValid())
                    details << tr("matched QSO:") + QLatin1Char(' ')
                                   + match.startTime.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                details << tr("credit_granted:") + QLatin1Char(' ') + record.creditGranted;
                transaction.written(stats.updatedQSOs, creditEntryText(record, details), failedEntry);
            }
        }
        transaction.finish();
    }

    emit importPosition(stream.pos());
    importEnd();
    stats.downloadedQSOs = int(count);
    emit QSLMergeFinished(stats);
}

#include "service/clubstatusquery.h"

#include <QMetaEnum>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "data/callsign.h"

TUVO_LOGGING_MODULE("tuvo.core.clubstatusquery")

namespace {

// One row per club of the callsign with its member ID (the smaller one when a club lists the
// callsign twice) and the five facts the status is decided by, each true when a logged contact
// with any member of the club (the pairs of contact_clubs_view, of a mode the modes table knows)
// satisfies it:
//   worked         - any such contact at all;
//   band_worked    - one on the requested band;
//   mode_worked    - one in the mode group of the requested mode;
//   slot_worked    - one on the band in that mode group;
//   slot_confirmed - one on the band in that mode group, confirmed as counted.
// Every mode in the table has a group, so a requested mode it does not know (no group) shares a
// group with no contact, and those facts are not searched for. Each fact stops at the first
// contact that proves it: the common answers need a few rows of the log, not every contact of
// every member.
//
// The callsign, band and mode are bound. %1 is the band condition and %2 the confirmation
// condition; both are built from fixed texts only.
const QString statusStatement = QStringLiteral(
    "WITH current(grp) AS MATERIALIZED (SELECT (SELECT dxcc FROM modes WHERE name = :mode LIMIT 1))"
    " SELECT m.clubid, MIN(m.member_id),"
    " EXISTS (SELECT 1 FROM contact_clubs_view v, contacts c, modes o"
    "  WHERE v.clubid = m.clubid AND c.id = v.contactid AND o.name = c.mode),"
    " EXISTS (SELECT 1 FROM contact_clubs_view v, contacts c, modes o"
    "  WHERE v.clubid = m.clubid AND c.id = v.contactid AND o.name = c.mode AND %1),"
    " CASE WHEN (SELECT grp FROM current) IS NULL THEN 0 ELSE"
    "  EXISTS (SELECT 1 FROM contact_clubs_view v, contacts c, modes o"
    "   WHERE v.clubid = m.clubid AND c.id = v.contactid AND o.name = c.mode"
    "   AND o.dxcc = (SELECT grp FROM current)) END,"
    " CASE WHEN (SELECT grp FROM current) IS NULL THEN 0 ELSE"
    "  EXISTS (SELECT 1 FROM contact_clubs_view v, contacts c, modes o"
    "   WHERE v.clubid = m.clubid AND c.id = v.contactid AND o.name = c.mode AND %1"
    "   AND o.dxcc = (SELECT grp FROM current)) END,"
    " CASE WHEN (SELECT grp FROM current) IS NULL THEN 0 ELSE"
    "  EXISTS (SELECT 1 FROM contact_clubs_view v, contacts c, modes o"
    "   WHERE v.clubid = m.clubid AND c.id = v.contactid AND o.name = c.mode AND %1"
    "   AND o.dxcc = (SELECT grp FROM current) AND (%2)) END"
    " FROM membership m WHERE m.callsign = :call"
    " GROUP BY m.clubid ORDER BY m.clubid");

// An empty band matches contacts without a band; any other is looked up through the band index.
const QString bandCondition = QStringLiteral("c.band = :band");
const QString emptyBandCondition = QStringLiteral("IFNULL(c.band, '') = ''");

} // namespace

ClubStatusQuery::ClubStatusQuery(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

ClubStatusQuery::~ClubStatusQuery()
{
    TUVO_TRACE_ENTRY;
}

bool ClubStatusQuery::openConnection()
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Opening connection to DB";
    // A failed opening leaves the connection registered; the next request opens it again.
    QSqlDatabase db = QSqlDatabase::contains(dbConnectionName)
                          ? QSqlDatabase::database(dbConnectionName, false)
                          : QSqlDatabase();
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), dbConnectionName);
    LogDatabase::setReaderDatabase(db);
    dbConnected = db.open();
    if (!dbConnected)
        qCDebug(lcRuntime) << db.lastError().text();
    return dbConnected;
}

void ClubStatusQuery::closeConnection()
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&dbLock);
    if (!QSqlDatabase::contains(dbConnectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(dbConnectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(dbConnectionName);
    dbConnected = false;
}

void ClubStatusQuery::getClubStatus(const QString &callsign, const QString &band, const QString &mode,
                                    bool lotw, bool paper, bool eqsl)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign << band << mode << lotw << paper << eqsl;

    QMap<QString, ClubInfo> clubs;

    qCDebug(lcRuntime) << "Waiting for lock";
    QMutexLocker locker(&dbLock);
    qCDebug(lcRuntime) << "Processing getClubStatus";

    if (!dbConnected && !openConnection()) {
        qCWarning(lcRuntime) << "Cannot open DB Connection for Update";
        emit status(callsign, clubs);
        return;
    }

    const Callsign parsed(callsign);
    const QString searchCallsign = parsed.isValid() ? parsed.getBase() : callsign;

    QStringList confirmedBy{QStringLiteral("0=1")};
    if (lotw)
        confirmedBy << QStringLiteral("c.lotw_qsl_rcvd = 'Y'");
    if (paper)
        confirmedBy << QStringLiteral("c.qsl_rcvd = 'Y'");
    if (eqsl)
        confirmedBy << QStringLiteral("c.eqsl_qsl_rcvd = 'Y'");

    QSqlQuery query(QSqlDatabase::database(dbConnectionName, false));
    query.setForwardOnly(true);
    bool ok = query.prepare(statusStatement.arg(band.isEmpty() ? emptyBandCondition : bandCondition,
                                                confirmedBy.join(QStringLiteral(" OR "))));
    if (ok) {
        query.bindValue(QStringLiteral(":call"), searchCallsign);
        query.bindValue(QStringLiteral(":mode"), mode);
        if (!band.isEmpty())
            query.bindValue(QStringLiteral(":band"), band);
        ok = query.exec();
    }
    if (!ok) {
        qCWarning(lcRuntime) << "Cannot Get club status" << query.lastError().text();
        emit status(callsign, clubs);
        return;
    }

    while (query.next()) {
        const QString clubId = query.value(0).toString();
        const bool worked = query.value(2).toInt() == 1;
        const bool bandWorked = query.value(3).toInt() == 1;
        const bool modeWorked = query.value(4).toInt() == 1;
        const bool slotWorked = query.value(5).toInt() == 1;
        const bool slotConfirmed = query.value(6).toInt() == 1;
        qCDebug(lcRuntime) << "Processing" << clubId << worked << bandWorked << modeWorked << slotWorked
                           << slotConfirmed;
        // The row count of a club is 1 for its own membership row, more once a contact was logged.
        clubs.insert(clubId, ClubInfo{determineClubStatus(bandWorked, slotWorked, slotConfirmed, modeWorked,
                                                          worked ? 2 : 1),
                                      query.value(1).toString()});
    }
    query.finish();

    qCDebug(lcRuntime) << "DONE";
    emit status(callsign, clubs);
}

ClubStatusQuery::ClubStatus ClubStatusQuery::determineClubStatus(bool bandWorked, bool slotWorked,
                                                                 bool slotConfirmed, bool modeWorked,
                                                                 unsigned long rowCount)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << bandWorked << slotWorked << slotConfirmed << modeWorked << rowCount;

    ClubStatus result;
    if (!bandWorked) {
        if (modeWorked)
            result = NewBandClub;
        else
            result = rowCount != 1 ? NewBandModeClub : NewClub;
    } else if (!modeWorked) {
        result = NewModeClub;
    } else if (!slotWorked) {
        result = NewSlotClub;
    } else {
        result = slotConfirmed ? ConfirmedClub : WorkedClub;
    }
    qCDebug(lcRuntime) << QMetaEnum::fromType<ClubStatus>().valueToKey(result);
    return result;
}

#include "moc_clubstatusquery.cpp"

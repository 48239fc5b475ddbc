#include "core/clubstatusquery.h"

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

// One row per (club, member ID) of the callsign, with NULL in the four contact columns, then the
// distinct (band, mode group, confirmed) combinations of the contacts with any member of those
// clubs. Sorted by club, then mode group, band and confirmed: NULL sorts first, so each club's
// membership row comes before its contact rows; a callsign a club lists under two member IDs
// gives the smaller one. The callsign and the mode are bound; %1 is the
// confirmation condition, which is built from fixed texts only.
const QString statusStatement = QStringLiteral(
    "SELECT DISTINCT clubid, NULL band, NULL mode, NULL confirmed, NULL current_mode, member_id"
    " FROM membership WHERE callsign = :call"
    " UNION ALL"
    " SELECT DISTINCT clubid, c.band, o.dxcc mode,"
    " CASE WHEN (%1) THEN 1 ELSE 0 END confirmed,"
    " (SELECT modes.dxcc FROM modes WHERE modes.name = :mode LIMIT 1) current_mode,"
    " NULL member_id"
    " FROM contacts c, contact_clubs_view con2club, modes o"
    " WHERE con2club.contactid = c.id AND o.name = c.mode"
    " AND con2club.clubid IN (SELECT clubid FROM membership a WHERE a.callsign = :call)"
    " ORDER BY 1, 3, 2, 4, 6");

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
    db.setDatabaseName(LogDatabase::dbFilePath());
    dbConnected = db.open();
    if (!dbConnected) {
        qCDebug(lcRuntime) << db.lastError().text();
        return false;
    }
    // The status joins the members' contacts all over the log for every request. Read through a
    // memory map, those pages come straight from the system's file cache instead of a read call
    // each time the connection's small page cache has let them go (two to three times faster on a
    // log of 100,000 contacts).
    QSqlQuery pragma(db);
    if (!pragma.exec(QStringLiteral("PRAGMA mmap_size = 268435456")))
        qCDebug(lcRuntime) << pragma.lastError().text();
    return true;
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
    bool ok = query.prepare(statusStatement.arg(confirmedBy.join(QStringLiteral(" OR "))));
    if (ok) {
        query.bindValue(QStringLiteral(":call"), searchCallsign);
        query.bindValue(QStringLiteral(":mode"), mode);
        ok = query.exec();
    }
    if (!ok) {
        qCWarning(lcRuntime) << "Cannot Get club status" << query.lastError().text();
        emit status(callsign, clubs);
        return;
    }

    QString currentClub;
    QString currentMemberId;
    bool bandWorked = false;
    bool slotWorked = false;
    bool slotConfirmed = false;
    bool modeWorked = false;
    unsigned long rowCount = 0;

    const auto finishClub = [&]() {
        clubs.insert(currentClub,
                     ClubInfo{determineClubStatus(bandWorked, slotWorked, slotConfirmed, modeWorked, rowCount),
                              currentMemberId});
    };

    while (query.next()) {
        const QString clubId = query.value(0).toString();
        const QString rowBand = query.value(1).toString();
        const QString rowModeGroup = query.value(2).toString();
        const QString confirmed = query.value(3).toString();
        const QString currentModeGroup = query.value(4).toString();
        qCDebug(lcRuntime) << "Processing" << currentClub << clubId << rowBand << rowModeGroup << confirmed
                           << currentModeGroup;

        // Contact rows always carry 0 or 1 in confirmed, so only a membership row has all four empty.
        const bool membershipRow = rowBand.isEmpty() && rowModeGroup.isEmpty() && confirmed.isEmpty()
                                   && currentModeGroup.isEmpty();

        if (membershipRow && clubId != currentClub) {
            if (!currentClub.isEmpty())
                finishClub();
            currentClub = clubId;
            currentMemberId = query.value(5).toString();
            bandWorked = slotWorked = slotConfirmed = modeWorked = false;
            rowCount = 1;
        } else if (membershipRow && clubId == currentClub) {
            // The callsign listed a second time with another member ID: no contact, so it must not
            // count as one (its empty band and mode group would match an empty request).
            qCDebug(lcRuntime) << "Another member ID of" << clubId << query.value(5).toString();
        } else if (clubId == currentClub) {
            const bool sameModeGroup = rowModeGroup == currentModeGroup;
            if (rowBand == band) {
                bandWorked = true;
                if (sameModeGroup) {
                    slotWorked = true;
                    if (query.value(3).toInt() == 1)
                        slotConfirmed = true;
                }
            }
            if (sameModeGroup)
                modeWorked = true;
            ++rowCount;
        } else {
            qCWarning(lcRuntime) << "Unexpected branch" << currentClub << clubId;
            ++rowCount;
        }
    }
    query.finish();

    if (!currentClub.isEmpty()) {
        qCDebug(lcRuntime) << "Last Club processing" << currentClub;
        finishClub();
    }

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

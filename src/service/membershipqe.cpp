#include "service/membershipqe.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUrl>

#include <algorithm>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/operatornotice.h"
#include "data/callsign.h"
#include "service/lovdownloader.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"

TUVO_LOGGING_MODULE("tuvo.core.membershipqe")

namespace {

// A club ID list as one bound value, read back by json_each: any club ID, quotes included, stays
// text and never becomes SQL.
QString clubIdsJson(const QList<QString> &clubIds)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(clubIds)).toJson(QJsonDocument::Compact));
}

// The member lists lie next to the club content list: its address with the last path segment
// replaced by the list's file name, which enters as one encoded segment (a "/" in it cannot
// leave the directory). Query and fragment belong to the content list's address only.
QString memberListUrl(const QString &contentUrl, const QString &fileName)
{
    QUrl url(contentUrl, QUrl::TolerantMode);
    QString path = url.path(QUrl::FullyEncoded);
    path.truncate(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (path.isEmpty())
        path = QStringLiteral("/");
    path += QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    url.setPath(path, QUrl::StrictMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString(QUrl::FullyEncoded);
}

// An empty field is stored as empty text, not as NULL.
QString fieldText(const QString &field)
{
    return field.isNull() ? QStringLiteral("") : field;
}

void warningBox(const QString &text)
{
    OperatorNotice::show(OperatorNotice::Severity::Warning,
                         QCoreApplication::translate("QMessageBox", "Tuvo Warning"), text);
}

void criticalBox(const QString &text)
{
    OperatorNotice::show(OperatorNotice::Severity::Critical,
                         QCoreApplication::translate("QMessageBox", "Tuvo Critical"), text);
}

// A club list must hold the members the club directory announces for it, less a margin: the
// larger of these two. The directory is read at each start once it is a week old, a list when its
// new version shows there, so the list fetched may be a few days younger than the count: a club
// gains and loses a handful of members in that time (new members, lapsed ones, corrections), a few
// dozen in a large club. A list cut short in transfer at a line end loses a share of its members
// as large as the share of the transfer left; within the margin only a cut in its last two
// percent passes, and that list is replaced by its next version. A purge larger than the margin
// made after the directory is taken once the directory announces the purged count.
constexpr qlonglong announcedMarginMembers = 10;
constexpr qlonglong announcedMarginPercent = 2;

qlonglong fewestMembersAnnounced(qlonglong announced)
{
    return announced - std::max(announcedMarginMembers, announced * announcedMarginPercent / 100);
}

} // namespace

MembershipQE::MembershipQE(QObject *parent)
    : QObject(parent)
    , clubQuery(std::make_unique<QSqlQuery>())
{
    TUVO_TRACE_ENTRY;

    qRegisterMetaType<ClubStatusQuery::ClubInfo>("ClubStatusQuery::ClubInfo");
    qRegisterMetaType<QMap<QString, ClubStatusQuery::ClubInfo>>("QMap<QString,ClubStatusQuery::ClubInfo>");

    networkManager = new ServiceNetworkManager(this);

    statusQuery.moveToThread(&statusQueryThread);
    // Runs on the worker's thread once its event loop has stopped: the connection belongs there.
    connect(&statusQueryThread, &QThread::finished, &statusQuery, &ClubStatusQuery::closeConnection,
            Qt::DirectConnection);
    statusQueryThread.start(QThread::InheritPriority);

    connect(&statusQuery, &ClubStatusQuery::status, this, &MembershipQE::statusQueryFinished);
    connect(networkManager, &QNetworkAccessManager::finished, this, &MembershipQE::onFinishedListDownload);

    clubQuery->setForwardOnly(true);
    isClubQueryReady = clubQuery->prepare(
        QStringLiteral("SELECT DISTINCT callsign, member_id, valid_from, valid_to, clubid FROM membership "
                       "WHERE callsign = :callsign ORDER BY clubid"));
    if (!isClubQueryReady)
        qCWarning(lcRuntime) << "Cannot prepare the club query" << clubQuery->lastError().text();
}

MembershipQE::~MembershipQE()
{
    TUVO_TRACE_ENTRY;

    stopWork();
    clubQuery.reset();
}

void MembershipQE::stopWork()
{
    TUVO_TRACE_ENTRY;

    statusQueryThread.quit();
    statusQueryThread.wait();
    if (networkManager) {
        // Replies still in flight go with the manager; their finished signal is not handled any more.
        disconnect(networkManager, nullptr, this, nullptr);
        delete networkManager;
        networkManager = nullptr;
    }
    plannedDownloads.clear();
}

MembershipQE *MembershipQE::instance()
{
    static MembershipQE instance;
    // A status query still running when the application goes would read the log while the
    // application takes down what the query uses, and a download's connection would go on
    // connecting on its manager's thread while the exit handlers take down what that uses: both
    // end first.
    static const bool stopsWithApplication = [] {
        qAddPostRoutine([] { instance.stopWork(); });
        return true;
    }();
    Q_UNUSED(stopsWithApplication);
    return &instance;
}

QList<QString> MembershipQE::getEnabledClubLists()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getEnabledMemberlists();
}

bool MembershipQE::saveEnabledClubLists(const QList<QString> &lists)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lists;
    return LogParam::setEnabledMemberlists(lists);
}

void MembershipQE::removeClubsFromEnabledClubLists(const QList<std::pair<QString, QString>> &clubs)
{
    TUVO_TRACE_ENTRY;

    QList<QString> enabled = getEnabledClubLists();
    QStringList removed;
    for (const auto &club : clubs) {
        enabled.removeAll(club.first);
        removed << club.first;
    }
    // Not switched off, the lists are only planned again at the next update.
    if (!saveEnabledClubLists(enabled))
        qCWarning(lcRuntime) << "Cannot switch off the club lists" << removed;
}

void MembershipQE::updateLists()
{
    TUVO_TRACE_ENTRY;

    if (!plannedDownloads.isEmpty()) {
        qCWarning(lcRuntime) << "Member Club lists are still downloaded. Aborting this update request.";
        return;
    }
    if (!networkManager) {
        qCInfo(lcRuntime) << "The application has ended - the club lists are not updated";
        return;
    }

    const QList<QString> enabled = getEnabledClubLists();
    if (!removeDisabled(enabled)) {
        warningBox(tr("Club List Update failed. Cannot remove old records"));
        return;
    }
    if (!planDownloads(enabled)) {
        warningBox(tr("Club List Update failed. Cannot plan new downloads"));
        return;
    }
    startPlannedDownload();
}

bool MembershipQE::removeDisabled(const QList<QString> &enabledLists)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabledLists;

    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction()) {
        qCWarning(lcRuntime) << "Cannot delete records " << db.lastError().text();
        return false;
    }

    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM membership WHERE clubid NOT IN (SELECT value FROM json_each(:ids))"));
    query.bindValue(QStringLiteral(":ids"), clubIdsJson(enabledLists));
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot delete records " << query.lastError().text();
        db.rollback();
        return false;
    }
    if (!query.exec(QStringLiteral("DELETE FROM membership_versions WHERE clubid NOT IN "
                                   "(SELECT DISTINCT clubid FROM membership)"))) {
        qCWarning(lcRuntime) << "Cannot delete records from versioning" << query.lastError().text();
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        qCWarning(lcRuntime) << "Cannot delete records " << db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool MembershipQE::planDownloads(const QList<QString> &enabledLists)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabledLists;

    const QString contentUrl = LogParam::getLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"));
    if (contentUrl.isEmpty()) {
        qCInfo(lcRuntime) << "No address configured for the club content list - no member list is downloaded";
        return true;
    }

    // The enabled IDs that have a directory entry, less those whose stored version is current:
    // at least the directory's last_update, or the directory has no last_update. A last_update
    // that is no number ranks above every version, so such a list is fetched on every update.
    QSqlQuery query;
    query.prepare(QStringLiteral(
        "SELECT clubid, filename FROM membership_directory d,"
        " (SELECT value clubid FROM json_each(:ids) WHERE value != ''"
        "  EXCEPT"
        "  SELECT clubid FROM membership_versions l, membership_directory m"
        "  WHERE (l.clubid = m.short_desc)"
        "  AND (version >= m.last_update OR m.last_update IS NULL)) a"
        " WHERE a.clubid = d.short_desc"));
    query.bindValue(QStringLiteral(":ids"), clubIdsJson(enabledLists));
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot plan download" << query.lastError().text();
        return false;
    }
    while (query.next()) {
        const QString clubId = query.value(0).toString();
        const QString url = memberListUrl(contentUrl, query.value(1).toString());
        qCDebug(lcRuntime) << "Planned" << clubId << url;
        plannedDownloads.append({clubId, url});
    }
    return true;
}

void MembershipQE::startPlannedDownload()
{
    TUVO_TRACE_ENTRY;

    if (plannedDownloads.isEmpty())
        return;

    qCDebug(lcRuntime) << "Remaining downloads" << plannedDownloads.size();
    const auto &[clubId, url] = plannedDownloads.first();
    // A server that stops sending, trickles or sends without end must not keep the queue waiting
    // for ever, nor fill the memory: the request carries the limits of a member list.
    QNetworkRequest request = OnlineService::request(QUrl(url, QUrl::StrictMode),
                                                     QStringLiteral("Club list %1").arg(clubId),
                                                     OnlineService::AnswerKind::MemberList);
    request.setRawHeader("User-Agent", QStringLiteral("Tuvo/%1").arg(QStringLiteral(TUVO_VERSION)).toUtf8());
    QNetworkReply *reply = networkManager->get(request);
    reply->setProperty("clubid", clubId);
}

void MembershipQE::onFinishedListDownload(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    const QString clubId = reply->property("clubid").toString();
    qCDebug(lcRuntime) << "Received data for Club ID" << clubId << "from" << reply->url().toString();

    if (plannedDownloads.isEmpty()) {
        qCDebug(lcRuntime) << "Download finished for already canceled download - ignore it";
        reply->deleteLater();
        return;
    }

    if (clubId != plannedDownloads.first().first) {
        qCWarning(lcRuntime) << "Received" << clubId << "but expected" << plannedDownloads.first().first;
        qCWarning(lcRuntime) << "Canceling all downloads";
        removeClubsFromEnabledClubLists(plannedDownloads);
        plannedDownloads.clear();
        criticalBox(tr("Unexpected Club List download. Canceling next downloads"));
    }

    // A list that could not be refreshed stays enabled with the members it had, and is fetched
    // again at the next update (its stored version is unchanged). The operator hears of it once
    // while the program runs, not at every later try that fails the same way.
    QString failure;
    const int statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError || statusCode < 200 || statusCode >= 300) {
        qCWarning(lcRuntime) << "Network Error for club" << clubId << statusCode << reply->error();
        const OnlineService::ReplyStatus replyStatus = OnlineService::replyStatus(reply);
        if (replyStatus.limitExceeded) {
            // Not the network: the answer grew past the size or time a member list may take,
            // and its text names that limit.
            qCWarning(lcRuntime).noquote() << replyStatus.error << "- the members in use are kept";
            failure = tr("Cannot download Club List for %1: %2").arg(clubId, replyStatus.error);
        } else {
            failure = tr("Network error. Cannot download Club List for") + QLatin1Char(' ') + clubId;
        }
    } else if (!importData(clubId, reply->readAll(), failure) && failure.isEmpty()) {
        failure = tr("Unexpected Club List content for") + QLatin1Char(' ') + clubId;
    }

    if (failure.isEmpty()) {
        reportedFailures.remove(clubId);
    } else if (!reportedFailures.contains(clubId)) {
        reportedFailures.insert(clubId);
        warningBox(failure);
    } else {
        qCInfo(lcRuntime) << "Club list still not refreshed:" << clubId;
    }

    if (!plannedDownloads.isEmpty())
        plannedDownloads.removeFirst();

    reply->deleteLater();
    startPlannedDownload();
}

bool MembershipQE::importData(const QString &clubId, const QByteArray &data, QString &refusal)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << clubId;

    // A list cut short in transfer, or an answer that is not the list, must not replace the
    // members in use: a whole list ends with a line end, and it has about as many members as the
    // club directory announces for it (where it announces none: as the list it replaces).
    if (!data.isEmpty() && !data.endsWith('\n')) {
        qCWarning(lcRuntime).noquote() << QStringLiteral("The member list of %1 does not end with a line end - cut short")
                                              .arg(clubId);
        refusal = tr("The Club List for %1 was refused: it was cut short (it does not end with a line end). "
                     "The members in use are kept.")
                      .arg(clubId);
        return false;
    }
    const qlonglong announced = announcedMemberCount(clubId);
    // A club without members in use takes any list: it was never fetched, or its list was empty.
    const qlonglong membersBefore = announced < 0 ? memberCount(clubId) : 0;
    if (membersBefore < 0) {
        refusal = tr("The Club List for %1 could not be stored: %2")
                      .arg(clubId, tr("the members in use cannot be counted"));
        return false;
    }
    const qlonglong expected = announced >= 0 ? announced : membersBefore;
    constexpr qlonglong headerLines = 2;
    const qlonglong lines = data.count('\n');
    if (expected > 0 && lines > LOVDownloader::mostPlausibleRows(expected) + headerLines) {
        qCWarning(lcRuntime).noquote() << QStringLiteral("The member list of %1 has %2 lines against %3 members %4")
                                              .arg(clubId)
                                              .arg(lines)
                                              .arg(expected)
                                              .arg(announced >= 0 ? QStringLiteral("announced")
                                                                  : QStringLiteral("in use"));
        refusal = (announced >= 0 ? tr("The Club List for %1 was refused: it is far longer than the club directory "
                                       "announces (%2 lines for %3 members). The members in use are kept.")
                                  : tr("The Club List for %1 was refused: it is far longer than the list in use "
                                       "(%2 lines for %3 members). The members in use are kept."))
                      .arg(clubId)
                      .arg(lines)
                      .arg(expected);
        return false;
    }

    // No events are processed while the transaction is open: a contact that arrives from another
    // program meanwhile must not be written into it (and lost with a rollback).
    QTextStream stream(data);
    QSqlDatabase db = QSqlDatabase::database();
    const auto notStored = [&refusal, &clubId](const QString &error) {
        refusal = tr("The Club List for %1 could not be stored: %2").arg(clubId, error);
    };
    if (!db.transaction()) {
        qCWarning(lcRuntime) << "Cannot start a transaction for" << clubId << db.lastError().text();
        notStored(db.lastError().text());
        return false;
    }
    const auto fail = [&db]() {
        db.rollback();
        return false;
    };

    qCDebug(lcRuntime) << "Delete Records for a club" << clubId;
    QSqlQuery deleteQuery;
    deleteQuery.prepare(QStringLiteral("DELETE FROM membership WHERE clubid = :clubid"));
    deleteQuery.bindValue(QStringLiteral(":clubid"), clubId);
    if (!deleteQuery.exec()) {
        qCWarning(lcRuntime) << "Cannot delete records for " << clubId << deleteQuery.lastError().text();
        notStored(deleteQuery.lastError().text());
        return fail();
    }

    qCDebug(lcRuntime) << "Insert data into" << clubId;
    QSqlQuery insert;
    if (!insert.prepare(QStringLiteral("INSERT INTO membership(callsign, member_id, valid_from, valid_to, clubid)"
                                       " VALUES (:callsign, :member_id, :valid_from, :valid_to, :clubid)"))) {
        qCWarning(lcRuntime) << "Cannot prepare Insert statement for membership table" << insert.lastError().text();
        notStored(insert.lastError().text());
        return fail();
    }
    QSqlQuery version;
    if (!version.prepare(QStringLiteral("REPLACE INTO membership_versions(clubid, version) VALUES (:clubid, :version)"))) {
        qCWarning(lcRuntime) << "Cannot prepare Insert statement for membership_version table"
                             << version.lastError().text();
        notStored(version.lastError().text());
        return fail();
    }

    // "#<anything> <version>": exactly two pieces at single blanks, the version a number other than 0.
    const QString header = stream.readLine();
    const QStringList pieces = header.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    bool isNumber = false;
    const int listVersion = pieces.value(1).toInt(&isNumber);
    if (pieces.size() != 2 || !pieces.at(0).startsWith(QLatin1Char('#')) || !isNumber || listVersion == 0) {
        qCWarning(lcRuntime) << "Unexpected header" << header;
        return fail();
    }

    version.bindValue(QStringLiteral(":clubid"), clubId);
    version.bindValue(QStringLiteral(":version"), listVersion);
    if (!version.exec()) {
        qCWarning(lcRuntime) << "Membership version insert error " << version.lastError().text();
        notStored(version.lastError().text());
        return fail();
    }

    stream.readLine();   // what the second line holds is not used

    insert.bindValue(QStringLiteral(":clubid"), clubId);
    qlonglong members = 0;
    QString line;
    while (stream.readLineInto(&line)) {
        const QStringList fields = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (fields.size() < 4) {
            qCInfo(lcRuntime) << "Invalid line in the input file " << line << clubId;
            continue;
        }
        insert.bindValue(QStringLiteral(":callsign"), fieldText(fields.at(0).simplified().toUpper()));
        insert.bindValue(QStringLiteral(":member_id"), fieldText(fields.at(1).simplified()));
        insert.bindValue(QStringLiteral(":valid_from"), fieldText(fields.at(2)));
        insert.bindValue(QStringLiteral(":valid_to"), fieldText(fields.at(3)));
        if (insert.exec())
            ++members;
        else
            qCWarning(lcRuntime) << "membership insert error " << insert.lastError().text();
    }
    if (announced >= 0) {
        if (members < fewestMembersAnnounced(announced) || members > LOVDownloader::mostPlausibleRows(announced)) {
            qCWarning(lcRuntime).noquote() << QStringLiteral("The member list of %1 holds %2 members; the club "
                                                             "directory announces %3")
                                                  .arg(clubId)
                                                  .arg(members)
                                                  .arg(announced);
            refusal = (members < announced
                           ? tr("The Club List for %1 was refused: it holds fewer members than the club directory "
                                "announces (%2 of %3); it may have been cut short. The members in use are kept.")
                           : tr("The Club List for %1 was refused: it holds far more members than the club "
                                "directory announces (%2 for %3). The members in use are kept."))
                          .arg(clubId)
                          .arg(members)
                          .arg(announced);
            return fail();
        }
    } else if (membersBefore > 0 && !LOVDownloader::isPlausibleRowCount(members, membersBefore)) {
        qCWarning(lcRuntime).noquote() << QStringLiteral("The member list of %1 holds %2 members against %3 in use")
                                              .arg(clubId)
                                              .arg(members)
                                              .arg(membersBefore);
        refusal = tr("The Club List for %1 was refused: the club directory announces no count, and the list holds "
                     "far fewer or far more members than the list in use (%2 against %3). The members in use "
                     "are kept.")
                      .arg(clubId)
                      .arg(members)
                      .arg(membersBefore);
        return fail();
    }

    qCDebug(lcRuntime) << "DONE";
    if (!db.commit()) {
        qCWarning(lcRuntime) << "Cannot commit the member list of" << clubId << db.lastError().text();
        notStored(db.lastError().text());
        return fail();
    }
    return true;
}

qlonglong MembershipQE::announcedMemberCount(const QString &clubId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT num_records FROM membership_directory WHERE short_desc = :clubid LIMIT 1"));
    query.bindValue(QStringLiteral(":clubid"), clubId);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot read the announced members of" << clubId << query.lastError().text();
        return -1;
    }
    if (!query.next())
        return -1;
    bool ok = false;
    const qlonglong announced = query.value(0).toString().trimmed().toLongLong(&ok);
    return ok && announced > 0 ? announced : -1;
}

qlonglong MembershipQE::memberCount(const QString &clubId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM membership WHERE clubid = :clubid"));
    query.bindValue(QStringLiteral(":clubid"), clubId);
    if (!query.exec() || !query.next()) {
        qCWarning(lcRuntime) << "Cannot count the members of" << clubId << query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}

QList<ClubInfo> MembershipQE::query(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    QList<ClubInfo> clubs;
    if (!isClubQueryReady) {
        qCDebug(lcRuntime) << "Query is not prepared";
        return clubs;
    }

    const Callsign parsed(callsign);
    clubQuery->bindValue(QStringLiteral(":callsign"), parsed.isValid() ? parsed.getBase() : callsign.toUpper());
    if (!clubQuery->exec()) {
        qCDebug(lcRuntime) << "Cannot query callsign clubs " << clubQuery->lastError().text();
        return clubs;
    }
    while (clubQuery->next()) {
        qCDebug(lcRuntime) << "Found membership record";
        clubs.append(ClubInfo(callsign, clubQuery->value(1).toString(),
                              QDate::fromString(clubQuery->value(2).toString(), QStringLiteral("yyyyMMdd")),
                              QDate::fromString(clubQuery->value(3).toString(), QStringLiteral("yyyyMMdd")),
                              clubQuery->value(4).toString()));
    }
    clubQuery->finish();
    return clubs;
}

void MembershipQE::asyncQueryDetails(const QString &callsign, const QString &band, const QString &mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign << band << mode;

    const bool lotw = LogParam::getDxccConfirmedByLotw();
    const bool paper = LogParam::getDxccConfirmedByPaper();
    const bool eqsl = LogParam::getDxccConfirmedByEqsl();
    const QString upperCallsign = callsign.toUpper();
    QMetaObject::invokeMethod(
        &statusQuery,
        [worker = &statusQuery, upperCallsign, band, mode, lotw, paper, eqsl]() {
            worker->getClubStatus(upperCallsign, band, mode, lotw, paper, eqsl);
        },
        Qt::QueuedConnection);
}

void MembershipQE::statusQueryFinished(const QString &callsign, QMap<QString, ClubStatusQuery::ClubInfo> clubs)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign << clubs.size();

    emit clubStatusResult(callsign, clubs);
}

#include "moc_membershipqe.cpp"

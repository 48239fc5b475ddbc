#ifndef SERVICE_MEMBERSHIPQE_H
#define SERVICE_MEMBERSHIPQE_H

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>

#include <memory>
#include <utility>

#include "core/clubinfo.h"
#include "service/clubstatusquery.h"

class QNetworkAccessManager;
class QNetworkReply;
class QSqlQuery;

// The club membership service: keeps the member lists the operator enabled (by club ID, under
// "memberlist/enabledlists") in the tables membership and membership_versions, and answers which
// clubs a callsign belongs to (query, at once) and how each of them stands in the log for a band
// and mode (asyncQueryDetails, answered later by clubStatusResult).
//
// Everything here runs on the GUI thread and the default connection, except the club status,
// which a ClubStatusQuery computes on a thread of its own. Lists are fetched one at a time, in
// the order planned; each replaces its club's rows in one transaction. One that cannot be
// fetched or read keeps its members and stays enabled, to be fetched again at the next update;
// its failure is shown once per run, in a message box without parent that names the cause. A
// download is held to the size and overall time of a member list (OnlineService::AnswerKind::
// MemberList); a list that does not end with a line end replaces nothing, nor does one with fewer
// members than the club directory announces for it (less a small margin) or far more. Where the
// directory announces no count, a list with far fewer or far more members than the club's list in
// use replaces nothing.
class MembershipQE : public QObject
{
    Q_OBJECT
public:
    // Starts the status worker's thread and prepares the lookup on the default connection, which
    // must be open by then.
    explicit MembershipQE(QObject *parent = nullptr);
    // Stops the service's work as the application's end does.
    ~MembershipQE() override;

    // The process's service, made on first use (after the database was opened). Its work stops
    // when the application object goes; later updates fetch nothing.
    static MembershipQE *instance();

    QList<QString> getEnabledClubLists();
    // False when the log did not take the list.
    [[nodiscard]] bool saveEnabledClubLists(const QList<QString> &lists);

    // Removes the rows of clubs no longer enabled, then fetches the enabled lists that are missing
    // or older than the directory says. Does nothing while lists are still being fetched.
    void updateLists();
    // True from the first planned download until the last planned reply was handled.
    bool isDownloading() const { return !plannedDownloads.isEmpty(); }

    // The clubs of the callsign's base callsign (or, when it is no callsign, of the text
    // upper-cased), ordered by club ID; each entry carries the callsign as passed in. Runs for
    // every cluster spot and every decode: one prepared statement on an index.
    QList<ClubInfo> query(const QString &callsign);
    // Asks the worker for the club status of the callsign on the band and mode, counting the
    // confirmations the DXCC settings count; the answer comes as clubStatusResult.
    void asyncQueryDetails(const QString &callsign, const QString &band, const QString &mode);

signals:
    void clubStatusResult(const QString &callsign, QMap<QString, ClubStatusQuery::ClubInfo> clubs);

public slots:
    void statusQueryFinished(const QString &callsign, QMap<QString, ClubStatusQuery::ClubInfo> clubs);
    void onFinishedListDownload(QNetworkReply *reply);

private:
    // Stops the worker's thread, waiting for a status request that is running, and destroys the
    // network access manager: the downloads in flight go unhandled, and with the manager go its
    // connections and the thread they run on, which would otherwise run on into the process's
    // exit handlers. The planned downloads are dropped.
    void stopWork();
    void removeClubsFromEnabledClubLists(const QList<std::pair<QString, QString>> &clubs);
    bool removeDisabled(const QList<QString> &enabledLists);
    bool planDownloads(const QList<QString> &enabledLists);
    void startPlannedDownload();
    // False when the list replaced nothing; refusal then says why, for the operator, when the
    // reason is not the list's content as such (a cut, a count, the log).
    bool importData(const QString &clubId, const QByteArray &data, QString &refusal);
    // The club's members in use; -1 when they cannot be counted.
    qlonglong memberCount(const QString &clubId);
    // The members the club directory announces for the club's list; -1 when it announces no count.
    qlonglong announcedMemberCount(const QString &clubId);

    ClubStatusQuery statusQuery;      // lives on statusQueryThread
    QThread statusQueryThread;
    std::unique_ptr<QSqlQuery> clubQuery;
    bool isClubQueryReady = false;
    // (club ID, address); the head is the download in flight until its reply was handled.
    QList<std::pair<QString, QString>> plannedDownloads;
    QNetworkAccessManager *networkManager = nullptr;   // null once the work has stopped
    QSet<QString> reportedFailures;   // clubs whose failed refresh the operator was told of
};

#endif // SERVICE_MEMBERSHIPQE_H

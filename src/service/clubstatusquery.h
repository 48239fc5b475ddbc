#ifndef SERVICE_CLUBSTATUSQUERY_H
#define SERVICE_CLUBSTATUSQUERY_H

#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>

// How each club a callsign belongs to stands in the log for one band and mode: the club
// counterpart of a callsign's DXCC status, judged by the contacts with any of its members.
//
// Lives on a worker thread of its own (the membership service owns it) and reads the log through
// a connection of its own named "queryThread", opened on that thread by the first request, so a
// slow join over the whole log never holds up the GUI thread or its connection. Requests arrive
// by queued call and are answered one by one, in order.
class ClubStatusQuery : public QObject
{
    Q_OBJECT
public:
    // Bits, like the DXCC status; AllClub means "any status" to filters and is never produced.
    enum ClubStatus
    {
        NewClub = 1,
        NewBandClub = 2,
        NewModeClub = 4,
        NewBandModeClub = 6,
        NewSlotClub = 8,
        WorkedClub = 16,
        ConfirmedClub = 32,
        UnknownStatusClub = 64,
        AllClub = 127
    };
    Q_ENUM(ClubStatus)

    // The status of one club of the callsign, with the callsign's member ID in it.
    struct ClubInfo
    {
        ClubStatus status = UnknownStatusClub;
        QString memberId;

        bool operator==(const ClubInfo &other) const = default;
    };

    explicit ClubStatusQuery(QObject *parent = nullptr);
    ~ClubStatusQuery() override;

public slots:
    // Emits status exactly once, with the callsign as received and one entry per club of its base
    // callsign (an empty map when the callsign is in no club, or when the log cannot be read).
    // The three flags say which confirmations count: LoTW, paper QSL, eQSL.
    void getClubStatus(const QString &callsign, const QString &band, const QString &mode, bool lotw,
                       bool paper, bool eqsl);
    // Closes and removes the connection; call it on the worker's thread (for example directly from
    // the thread's finished signal). The next request opens it again.
    void closeConnection();

signals:
    void status(const QString &callsign, QMap<QString, ClubStatusQuery::ClubInfo> clubs);

private:
    bool openConnection();
    ClubStatus determineClubStatus(bool bandWorked, bool slotWorked, bool slotConfirmed, bool modeWorked,
                                   unsigned long rowCount);

    const QString dbConnectionName = QStringLiteral("queryThread");
    bool dbConnected = false;
    QMutex dbLock;
};

Q_DECLARE_METATYPE(ClubStatusQuery::ClubInfo)

#endif // SERVICE_CLUBSTATUSQUERY_H

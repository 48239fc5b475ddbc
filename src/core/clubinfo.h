#ifndef CORE_CLUBINFO_H
#define CORE_CLUBINFO_H

#include <QDate>
#include <QMetaType>
#include <QString>

// One membership of a callsign in a club, as the member list states it. Spot records keep a
// list of them for the DX station. The callsign is the text that was looked up, not the
// stored base callsign; dates that the list gives in another form than "yyyyMMdd" are invalid.
class ClubInfo
{
public:
    ClubInfo() = default;
    ClubInfo(const QString &callsign, const QString &memberId, const QDate &validFrom, const QDate &validTo,
             const QString &clubId);

    QString getCallsign() const { return m_callsign; }
    QString getMemberId() const { return m_memberId; }
    QDate getValidFrom() const { return m_validFrom; }
    QDate getValidTo() const { return m_validTo; }
    QString getClubID() const { return m_clubId; }

    bool operator==(const ClubInfo &other) const = default;

private:
    QString m_callsign;
    QString m_memberId;
    QDate m_validFrom;
    QDate m_validTo;
    QString m_clubId;
};

Q_DECLARE_METATYPE(ClubInfo)

#endif // CORE_CLUBINFO_H

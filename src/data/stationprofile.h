#ifndef DATA_STATIONPROFILE_H
#define DATA_STATIONPROFILE_H

#include <QMetaType>
#include <QString>

#include "data/profilemanager.h"

class QDataStream;

// How the operator's own station is recorded in the log. The default-constructed record is
// "no station profile".
class StationProfile
{
public:
    QString profile_name;
    QString callsign;
    QString locator;
    QString operator_name;
    QString operator_callsign;
    QString qth_name;
    QString iota;
    QString pota;
    QString sota;
    QString sig;
    QString sig_info;
    QString vucc;
    QString wwff;
    qint32 ituz = 0;
    qint32 cqz = 0;
    qint32 dxcc = 0;
    QString country;
    QString county;
    QString darc_dok;

    bool operator==(const StationProfile &other) const;
    bool operator!=(const StationProfile &other) const { return !(*this == other); }

    // A condition pairing a contacts row with the station_profiles row of this profile: the
    // callsign and locator always, every other own-station field only when set here.
    QString getContactInnerJoin() const;

    // One HTML summary of the profile; values are inserted as text (escaped): the country and the
    // QTH may come from the reference lists.
    QString toHTMLString() const;
};

QDataStream &operator<<(QDataStream &out, const StationProfile &profile);
QDataStream &operator>>(QDataStream &in, StationProfile &profile);

Q_DECLARE_METATYPE(StationProfile)

class StationProfilesManager : public ProfileManagerSQL<StationProfile>
{
    Q_OBJECT
public:
    StationProfilesManager();

    static StationProfilesManager *instance();

    // The rows of save() (ProfileManagerSQL).
    [[nodiscard]] bool writeProfiles() override;

    // The first profile (in name order) with this callsign, ignoring letter case; the empty
    // record when there is none.
    StationProfile findByCallsign(const QString &callsign) const;
};

#endif // DATA_STATIONPROFILE_H

#ifndef DATA_ANTPROFILE_H
#define DATA_ANTPROFILE_H

#include <QMetaType>
#include <QString>

#include "data/profilemanager.h"

class QDataStream;

// One of the station's antennas: a description, its beam width and the offset between the
// rotator's reading and the antenna's real heading (both in degrees).
class AntProfile
{
public:
    QString profile_name;
    QString desc;
    double azimuth_beamwidth = 0;
    double azimuth_offset = 0;   // added to the rotator's reported azimuth

    bool operator==(const AntProfile &other) const;
    bool operator!=(const AntProfile &other) const { return !(*this == other); }
};

QDataStream &operator<<(QDataStream &out, const AntProfile &profile);
QDataStream &operator>>(QDataStream &in, AntProfile &profile);

Q_DECLARE_METATYPE(AntProfile)

class AntProfilesManager : public ProfileManagerSQL<AntProfile>
{
    Q_OBJECT
public:
    AntProfilesManager();

    static AntProfilesManager *instance();

    // The rows of save() (ProfileManagerSQL).
    [[nodiscard]] bool writeProfiles() override;
};

#endif // DATA_ANTPROFILE_H

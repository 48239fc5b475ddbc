#ifndef DATA_ROTUSRBUTTONSPROFILE_H
#define DATA_ROTUSRBUTTONSPROFILE_H

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "data/profilemanager.h"

class QDataStream;

// Four preset bearings for the user buttons of the rotator panel: entry i of each list belongs
// to button i+1. A negative bearing marks a button that is not in use. Both lists always hold
// four entries.
class RotUsrButtonsProfile
{
public:
    static constexpr int buttonCount = 4;

    RotUsrButtonsProfile();

    QString profile_name;
    QStringList shortDescs;   // button labels
    QList<double> values;     // bearings in degrees
};

QDataStream &operator<<(QDataStream &out, const RotUsrButtonsProfile &profile);
QDataStream &operator>>(QDataStream &in, RotUsrButtonsProfile &profile);

Q_DECLARE_METATYPE(RotUsrButtonsProfile)

class RotUsrButtonsProfilesManager : public ProfileManagerSQL<RotUsrButtonsProfile>
{
    Q_OBJECT
public:
    RotUsrButtonsProfilesManager();

    static RotUsrButtonsProfilesManager *instance();

    // The rows of save() (ProfileManagerSQL).
    [[nodiscard]] bool writeProfiles() override;
};

#endif // DATA_ROTUSRBUTTONSPROFILE_H

#ifndef DATA_ROTPROFILE_H
#define DATA_ROTPROFILE_H

#include <QMetaType>
#include <QString>

#include "data/profilemanager.h"

class QDataStream;

// What rotator control needs to reach one antenna rotator. The default-constructed record is
// "no rotator profile".
class RotProfile
{
public:
    enum rotPortType
    {
        SERIAL_ATTACHED = 0,
        NETWORK_ATTACHED = 1
    };

    QString profile_name;
    qint32 model = 1;
    QString port_pathname;
    QString hostname;
    quint16 netport = 0;
    quint32 baudrate = 0;
    quint8 databits = 0;
    float stopbits = 0;
    QString flowcontrol;
    QString parity;
    qint32 driver = 0;   // a Rotator::DriverID; 0 none

    rotPortType getPortType() const;
    bool operator==(const RotProfile &other) const;
    bool operator!=(const RotProfile &other) const { return !(*this == other); }
};

QDataStream &operator<<(QDataStream &out, const RotProfile &profile);
QDataStream &operator>>(QDataStream &in, RotProfile &profile);

Q_DECLARE_METATYPE(RotProfile)

class RotProfilesManager : public ProfileManagerSQL<RotProfile>
{
    Q_OBJECT
public:
    RotProfilesManager();

    static RotProfilesManager *instance();

    // The rows of save() (ProfileManagerSQL).
    [[nodiscard]] bool writeProfiles() override;
};

#endif // DATA_ROTPROFILE_H

/*
 * Declares the rig profile record with its stream operators and QVariant registration, and the
 * manager that keeps these records in the rig_profiles table.
 */
#ifndef DATA_RIGPROFILE_H
#define DATA_RIGPROFILE_H

#include <QMetaType>
#include <QString>

#include "data/profilemanager.h"

class QDataStream;

// What rig control needs to reach one transceiver. The default-constructed record is "no rig
// profile". Frequencies and offsets are in MHz.
class RigProfile
{
public:
    // The values getPortType returns; OmniRig drivers always give SPECIAL_OMNIRIG_ATTACHED.
    enum rigPortType
    {
        SERIAL_ATTACHED = 0,
        NETWORK_ATTACHED = 1,
        SPECIAL_OMNIRIG_ATTACHED = 2
    };

    QString profile_name;
    QString port_pathname;
    QString hostname;
    QString flowcontrol;
    QString parity;
    double rit_offset = 0;
    double xit_offset = 0;
    double default_pwr = 0;
    QString assigned_cw_key;
    QString ptt_type;
    QString ptt_port_pathname;
    QString rts;
    QString dtr;
    QString rigctld_path;
    QString rigctld_args;
    qint32 model = 1;
    quint32 baudrate = 0;
    float stopbits = 0;
    quint32 pollinterval = 0;     // ms
    float txfreq_start = 0;
    float txfreq_end = 0;
    qint32 driver = 0;            // a Rig::DriverID; 0 none
    quint16 netport = 0;
    qint16 civaddr = -1;          // negative: not set
    // The same 4532 the loader puts in for a NULL rigctld_port column.
    quint16 rigctld_port = 4532;
    quint8 databits = 0;
    bool get_freq = false;
    bool get_mode = false;
    bool get_vfo = false;
    bool get_pwr = false;
    bool get_rit = false;
    // The only check that starts true in a new record.
    bool get_xit = true;
    bool get_ptt = false;
    bool qsy_wiping = false;
    bool get_key_speed = false;
    bool key_speed_sync = false;
    bool dxspot2rig = false;
    bool share_rigctld = false;
    bool get_split = false;

    rigPortType getPortType() const;
    bool operator==(const RigProfile &other) const;
    bool operator!=(const RigProfile &other) const { return !(*this == other); }
    QString toHTMLString() const;
};

QDataStream &operator<<(QDataStream &out, const RigProfile &profile);
QDataStream &operator>>(QDataStream &in, RigProfile &profile);

// Lets the record travel inside a QVariant.
Q_DECLARE_METATYPE(RigProfile)

class RigProfilesManager : public ProfileManagerSQL<RigProfile>
{
    Q_OBJECT
public:
    RigProfilesManager();

    // One manager per process, built and loaded on the first call.
    static RigProfilesManager *instance();

    // The rows of save() (ProfileManagerSQL).
    [[nodiscard]] bool writeProfiles() override;
};

#endif // DATA_RIGPROFILE_H

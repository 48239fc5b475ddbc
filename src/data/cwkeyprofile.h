/*
 * Declares the CW key profile record, its stream and debug operators, and the SQL-backed manager
 * that loads and saves these records. Q_DECLARE_METATYPE lets the record be carried inside a
 * QVariant.
 */
#ifndef DATA_CWKEYPROFILE_H
#define DATA_CWKEYPROFILE_H

#include <QMetaType>
#include <QString>

#include "data/cwkeytype.h"
#include "data/profilemanager.h"

class QDataStream;
class QDebug;

// One Morse keyer and how to reach it. The default-constructed record is "no CW key profile".
class CWKeyProfile
{
public:
    QString profile_name;
    // Defaults: a dummy keyer in iambic B mode, an 800 Hz sidetone, empty texts and zero numbers.
    CWKeyType::CWKeyTypeID model = CWKeyType::DUMMY_KEYER;
    int default_speed = 0;                          // WPM
    CWKeyType::CWKeyModeID key_mode = CWKeyType::IAMBIC_B;
    QString port_pathname;
    quint32 baudrate = 0;
    QString hostname;
    quint16 netport = 0;
    bool paddle_swap = false;
    bool paddle_only_sidetone = false;
    int sidetone_frequency = 800;                   // Hz

    bool operator==(const CWKeyProfile &other) const;
    bool operator!=(const CWKeyProfile &other) const { return !(*this == other); }
};

QDataStream &operator<<(QDataStream &out, const CWKeyProfile &profile);
QDataStream &operator>>(QDataStream &in, CWKeyProfile &profile);
QDebug operator<<(QDebug debug, const CWKeyProfile &profile);

Q_DECLARE_METATYPE(CWKeyProfile)

class CWKeyProfilesManager : public ProfileManagerSQL<CWKeyProfile>
{
    Q_OBJECT
public:
    CWKeyProfilesManager();

    // Returns the single process-wide manager, which is built and loaded on the first call.
    static CWKeyProfilesManager *instance();

    // The rows of save() (ProfileManagerSQL).
    [[nodiscard]] bool writeProfiles() override;
};

#endif // DATA_CWKEYPROFILE_H

#ifndef DATA_CWSHORTCUTPROFILE_H
#define DATA_CWSHORTCUTPROFILE_H

#include <QMetaType>
#include <QString>
#include <QStringList>

#include "data/profilemanager.h"

class QDataStream;

// Seven CW macros for the function keys F1 to F7 of the CW console: entry i of each list
// belongs to F(i+1). Both lists always hold seven entries.
class CWShortcutProfile
{
public:
    static constexpr int macroCount = 7;

    CWShortcutProfile();

    QString profile_name;
    QStringList shortDescs;   // button labels
    QStringList macros;       // texts the console expands and sends
};

QDataStream &operator<<(QDataStream &out, const CWShortcutProfile &profile);
QDataStream &operator>>(QDataStream &in, CWShortcutProfile &profile);

Q_DECLARE_METATYPE(CWShortcutProfile)

class CWShortcutProfilesManager : public ProfileManagerSQL<CWShortcutProfile>
{
    Q_OBJECT
public:
    CWShortcutProfilesManager();

    static CWShortcutProfilesManager *instance();

    // The rows of save() (ProfileManagerSQL).
    [[nodiscard]] bool writeProfiles() override;
};

#endif // DATA_CWSHORTCUTPROFILE_H

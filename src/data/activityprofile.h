#ifndef DATA_ACTIVITYPROFILE_H
#define DATA_ACTIVITYPROFILE_H

#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include "core/logwritetransaction.h"
#include "data/contactcolumn.h"
#include "data/profilemanager.h"

class QJsonDocument;

// A named working set-up: which antenna, station, rig, rotator and layout profiles and which
// band-map guide to switch to, and preset values for a few QSO-entry fields. Stored as a JSON
// document in activity_profiles.config.
class ActivityProfile
{
public:
    // The kind of profile a selection switches; travels in JSON as "profileType".
    enum ProfileType : int
    {
        ANT_PROFILE = 0,
        STATION_PROFILE = 1,
        RIG_PROFILE = 2,
        ROT_PROFILE = 3,
        MAIN_LAYOUT_PROFILE = 4,
        BANDMAP_GUIDE_PROFILE = 5
    };

    // Key of a selection's parameter. CONNECT (a bool) tells whether to connect the rig or
    // rotator when the activity takes effect.
    enum ProfileParamType : int
    {
        CONNECT = 0
    };

    struct ProfileSelection
    {
        QString name;   // a profile name, or the guide id for BANDMAP_GUIDE_PROFILE
        QHash<ProfileParamType, QVariant> params;

        bool operator==(const ProfileSelection &other) const
        {
            return name == other.name && params == other.params;
        }
    };

    ActivityProfile();
    // Reads a stored configuration; a null document (text that was not JSON) leaves the
    // empty activity.
    ActivityProfile(const QString &name, const QJsonDocument &config);

    // The configuration document as indented JSON text.
    QByteArray toJson() const;

    bool operator==(const ActivityProfile &other) const;
    bool operator!=(const ActivityProfile &other) const { return !(*this == other); }

    QString profile_name;
    QHash<ProfileType, ProfileSelection> profiles;   // kinds absent here are left alone
    // Preset QSO-entry texts keyed by the field's column.
    QHash<ContactColumn::ID, QVariant> fieldValues;
    QHash<ProfileParamType, QString> paramNames;     // JSON names of the parameters
};

Q_DECLARE_METATYPE(ActivityProfile)

// Making an activity current switches, in the same write, every kind of profile it selects and
// its band-map guide: the switch is stored whole or not at all. Once stored, each kind is
// announced, then changeFinished. A selection of a profile that does not exist is skipped (and
// logged), the others are switched.
class ActivityProfilesManager : public ProfileManagerSQL<ActivityProfile>
{
    Q_OBJECT
public:
    ActivityProfilesManager();

    static ActivityProfilesManager *instance();

    // The rows of save() (ProfileManagerSQL); marking the current activity again applies it
    // again, in the same transaction.
    [[nodiscard]] bool writeProfiles() override;

    // Applies the current activity again (setCurProfile1 of its name). With no current activity
    // it does nothing and is true.
    [[nodiscard]] bool setAllProfiles(LogWriteTransaction::Outcome *outcome = nullptr);

    // The band-map guide part of an activity, stored on its own: an empty id switches the guide
    // off; a stored guide id becomes current and switches the guide on, both in one write; an
    // unknown id changes nothing. False when the log refused it (the guide stays as stored),
    // with the reason in outcome when asked.
    [[nodiscard]] bool applyBandmapGuideProfile(const QString &guideId,
                                                LogWriteTransaction::Outcome *outcome = nullptr);

signals:
    void changeFinished(QString name);
    // In a read-only log an activity's profiles switch in memory, but its band-map guide has no
    // such place: it stays as stored, and this says why in the operator's words.
    void bandmapGuideNotStored(QString reason);

protected:
    bool differsAlong(const QString &profileName) const override;
    bool writeAlong(const QString &profileName) override;
    void storedAlong(const QString &profileName) override;

private:
    // The last writeAlong wrote the guide: it is announced once stored.
    bool m_guideWritten = false;
};

#endif // DATA_ACTIVITYPROFILE_H

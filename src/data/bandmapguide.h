#ifndef DATA_BANDMAPGUIDE_H
#define DATA_BANDMAPGUIDE_H

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>

#include "core/logwritetransaction.h"

class QJsonObject;

// Band-map guides: named sets of coloured, labelled frequency ranges that the band map draws
// behind its spots and the rig panel uses to label the rig frequency. All guides are stored in
// the settings as one JSON text, the current guide by its id; a guide travels between machines
// as a ".tbg" file.
//
// GUI thread only. Reads answer from a parsed copy of the stored text, parsed again only when
// the text changed; every change made here emits changed() once it is stored, and only then.
class BandmapGuide : public QObject
{
    Q_OBJECT
public:
    // [from, to] in MHz. Valid when to > from and the colour is valid; invalid ranges are never
    // stored, written or read back.
    struct Range
    {
        double from = 0.0;
        double to = 0.0;
        QColor color;
        QString label;

        bool isValid() const { return to > from && color.isValid(); }
        bool operator==(const Range &other) const = default;
    };

    // Valid when the trimmed title is not empty. A default profile stands for "none".
    struct Profile
    {
        QString id;
        QString title;
        QList<Range> ranges;   // in the user's order

        bool isValid() const { return !title.trimmed().isEmpty(); }
        bool operator==(const Profile &other) const = default;
    };

    static BandmapGuide *instance();

    // Every stored profile; the example alone while nothing has ever been stored.
    static QList<Profile> profiles();
    // Replaces all stored profiles; the current id stays as it is. False when they were not
    // stored.
    [[nodiscard]] static bool saveProfiles(const QList<Profile> &profiles);
    static QString currentProfileId();
    // False when the id was not stored; true also when it was stored already.
    [[nodiscard]] static bool setCurrentProfileId(const QString &id);
    // The current profile, else the first one, else a default profile.
    static Profile currentProfile();
    static bool isEnabled();
    // False when the state was not stored; true also when it was stored already.
    [[nodiscard]] static bool setEnabled(bool enabled);
    // Whether a guide is shown and which one, stored together in one write that does not wait
    // for another writer. An empty id keeps the stored one.
    [[nodiscard]] static LogWriteTransaction::Outcome setGuide(bool enabled, const QString &profileId);
    // Runs changes (calls of the setters above) in one write that does not wait for another
    // writer: all of them are stored, or none. changed() is emitted once, after the commit, when
    // anything changed.
    [[nodiscard]] static LogWriteTransaction::Outcome store(const std::function<bool()> &changes);
    static bool profileExists(const QString &id);

    static QString newProfileId();
    static Range defaultRange();
    // "IARU Region 1": the region's band plan as CW, DIGITAL and PHONE ranges.
    static Profile exampleProfile();

    // A profile from a guide file (or the first of a stored profile list), with a fresh id; a
    // default profile and the reason in error on failure.
    static Profile readProfileFromFile(const QString &path, QString *error = nullptr);
    // Writes the profile, without its id; false and the reason in error on failure, in which
    // case an existing file keeps its old content.
    static bool writeProfileToFile(const Profile &profile, const QString &path,
                                   QString *error = nullptr);

signals:
    void changed();

private:
    BandmapGuide() = default;

    static QList<Profile> profilesFromJson(const QString &text);
    static QString profilesToJson(const QList<Profile> &profiles);
    static Profile profileFromJsonObject(const QJsonObject &object);
    static QJsonObject profileToJsonObject(const Profile &profile, bool withId);
    static Range rangeFromJsonObject(const QJsonObject &object);
    static QJsonObject rangeToJsonObject(const Range &range);
    static void notifyChanged();

    // The stored text last parsed, and what it gave.
    QString m_parsedText;
    QList<Profile> m_parsedProfiles;
    bool m_parsed = false;
    // Inside store(): a change is announced once the whole set is stored.
    bool m_holdingNotice = false;
    bool m_heldNotice = false;
};

Q_DECLARE_METATYPE(BandmapGuide::Range)
Q_DECLARE_METATYPE(BandmapGuide::Profile)

#endif // DATA_BANDMAPGUIDE_H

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
//
// A change is stored in one transaction that does not wait for another writer: under a held
// lock, during another write of this program (an import) or in a read-only log it is refused at
// once, nothing of it is stored, changed() is not
// emitted and the reads go on giving the stored state. Each change returns false then and, when
// asked, says why in outcome (for StoreRefusal). A change that finds nothing to store is true.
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
    // Replaces all stored profiles; the current id stays as it is.
    [[nodiscard]] static bool saveProfiles(const QList<Profile> &profiles,
                                           LogWriteTransaction::Outcome *outcome = nullptr);
    static QString currentProfileId();
    [[nodiscard]] static bool setCurrentProfileId(const QString &id,
                                                  LogWriteTransaction::Outcome *outcome = nullptr);
    // The current profile, else the first one, else a default profile.
    static Profile currentProfile();
    static bool isEnabled();
    [[nodiscard]] static bool setEnabled(bool enabled, LogWriteTransaction::Outcome *outcome = nullptr);
    // Switches the guide on or off and, with a non-empty profileId, makes that profile current:
    // both values in one transaction, so that choosing a guide is stored whole or not at all.
    // An empty profileId keeps the current one (for the next time the guide is switched on).
    [[nodiscard]] static bool setGuide(bool enabled, const QString &profileId,
                                       LogWriteTransaction::Outcome *outcome = nullptr);
    // setGuide in parts, for a caller that stores more in the same transaction
    // (LogWriteTransaction::store): whether it has anything to write; its writes inside the
    // caller's transaction, true when nothing differs; and, once committed, the announcement.
    static bool guideDiffers(bool enabled, const QString &profileId);
    [[nodiscard]] static bool writeGuide(bool enabled, const QString &profileId);
    static void guideStored();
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
    // Runs writes in one transaction that does not wait and tells the listeners once they are
    // stored; without writes nothing differs from what is stored, and the answer is true. what
    // names the change in the log line of a refusal.
    static bool store(const char *what, const std::function<bool()> &writes,
                      LogWriteTransaction::Outcome *outcome);
    static void notifyChanged();

    // The stored text last parsed, and what it gave.
    QString m_parsedText;
    QList<Profile> m_parsedProfiles;
    bool m_parsed = false;
};

Q_DECLARE_METATYPE(BandmapGuide::Range)
Q_DECLARE_METATYPE(BandmapGuide::Profile)

#endif // DATA_BANDMAPGUIDE_H

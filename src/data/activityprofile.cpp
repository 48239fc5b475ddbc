/*
 * Keeps named activities: each one holds a selection (name plus params) per profile kind and a set
 * of preset contact field values, and both round-trip through JSON. The manager loads every row of
 * activity_profiles when it is built and saves them all back with a delete and per-profile
 * inserts. Switching to an activity goes through three steps. differsAlong asks whether any
 * selected profile or the band-map guide would change. writeAlong writes them and records in
 * m_guideWritten whether the guide was written. storedAlong then reads and resets that flag, takes
 * the changes into memory and emits changeFinished.
 */
#include "data/activityprofile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSqlQuery>

#include <optional>
#include <utility>

#include "core/debuglog.h"
#include "core/logwritetransaction.h"
#include "data/antprofile.h"
#include "data/bandmapguide.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/stationprofile.h"

TUVO_LOGGING_MODULE("tuvo.data.activityprofile")

namespace {

// JSON name of the CONNECT parameter; toJson writes it and the reading constructor maps it back.
const QString paramConnectName = QStringLiteral("connect");

// Calls visit(manager, name) for each kind of profile the activity selects, the band-map guide
// aside.
template<typename Visit>
void forEachSelection(const ActivityProfile &activity, Visit visit)
{
    // Each visit gets a different manager type, which is why the visitor is a template argument
    // and the callers pass generic lambdas.
    for (auto it = activity.profiles.cbegin(); it != activity.profiles.cend(); ++it) {
        switch (it.key()) {
        case ActivityProfile::ANT_PROFILE:
            visit(AntProfilesManager::instance(), it->name);
            break;
        case ActivityProfile::STATION_PROFILE:
            visit(StationProfilesManager::instance(), it->name);
            break;
        case ActivityProfile::RIG_PROFILE:
            visit(RigProfilesManager::instance(), it->name);
            break;
        case ActivityProfile::ROT_PROFILE:
            visit(RotProfilesManager::instance(), it->name);
            break;
        case ActivityProfile::MAIN_LAYOUT_PROFILE:
            visit(MainLayoutProfilesManager::instance(), it->name);
            break;
        // The guide takes its own path through guideChoice and BandmapGuide.
        case ActivityProfile::BANDMAP_GUIDE_PROFILE:
            break;
        }
    }
}

struct GuideChoice
{
    // False, with an empty id, switches the guide off; true carries the id of a stored guide.
    bool enabled = false;
    QString id;   // empty: the current guide stays current
};

// The band-map guide the activity asks for: switched off (an empty id) or on with a stored
// guide; none for an activity without a guide or with one that is not stored.
std::optional<GuideChoice> guideChoice(const ActivityProfile &activity)
{
    // Name "" gives {false, ""}, a stored name gives {true, name}, and a name that is not stored
    // gives no choice, so the guide is left as it is.
    const auto selection = activity.profiles.constFind(ActivityProfile::BANDMAP_GUIDE_PROFILE);
    if (selection == activity.profiles.constEnd())
        return std::nullopt;
    if (selection->name.isEmpty())
        return GuideChoice{false, QString()};
    if (BandmapGuide::profileExists(selection->name))
        return GuideChoice{true, selection->name};
    return std::nullopt;
}

} // namespace

// Every instance starts with the parameter-name table, which both the reading constructor and
// toJson use.
ActivityProfile::ActivityProfile()
    : paramNames{{CONNECT, paramConnectName}}
{
}

ActivityProfile::ActivityProfile(const QString &name, const QJsonDocument &config)
    : ActivityProfile()
{
    // An unreadable document leaves an empty activity, profile_name included.
    if (config.isNull())
        return;

    profile_name = name;
    const QJsonObject root = config.object();

    // Absent arrays read as empty, so a document with neither key still gives a named activity
    // with no selections.
    const QJsonArray selections = root.value(QStringLiteral("profiles")).toArray();
    for (const QJsonValue &selectionValue : selections) {
        const QJsonObject selectionObject = selectionValue.toObject();
        ProfileSelection selection;
        selection.name = selectionObject.value(QStringLiteral("name")).toString();
        const QJsonArray params = selectionObject.value(QStringLiteral("params")).toArray();
        for (const QJsonValue &paramValue : params) {
            const QJsonObject param = paramValue.toObject();
            // A name this program does not know is read as CONNECT.
            const ProfileParamType key = paramNames.key(param.value(QStringLiteral("name")).toString(), CONNECT);
            // The value keeps its JSON type, held as a QVariant.
            selection.params.insert(key, param.value(QStringLiteral("value")).toVariant());
        }
        // The kind is stored as its integer value; an absent profileType reads as 0.
        const auto type = static_cast<ProfileType>(selectionObject.value(QStringLiteral("profileType")).toInt());
        profiles.insert(type, selection);
    }

    const QJsonArray values = root.value(QStringLiteral("fieldValues")).toArray();
    for (const QJsonValue &fieldValue : values) {
        const QJsonObject field = fieldValue.toObject();
        // Field values are keyed by contact column and kept as strings.
        fieldValues.insert(static_cast<ContactColumn::ID>(field.value(QStringLiteral("fieldID")).toInt()),
                           field.value(QStringLiteral("value")).toString());
    }
}

QByteArray ActivityProfile::toJson() const
{
    QJsonObject root;
    // The name is written but never read back: the reading constructor takes it from its argument.
    root.insert(QStringLiteral("activityName"), profile_name);

    // Empty collections are left out, and the reader treats an absent array as empty, so the
    // activity still reads back the same.
    if (!profiles.isEmpty()) {
        QJsonArray selections;
        for (auto it = profiles.cbegin(); it != profiles.cend(); ++it) {
            QJsonObject selection;
            selection.insert(QStringLiteral("profileType"), int(it.key()));
            selection.insert(QStringLiteral("name"), it->name);
            if (!it->params.isEmpty()) {
                QJsonArray params;
                for (auto param = it->params.cbegin(); param != it->params.cend(); ++param) {
                    QJsonObject paramObject;
                    // A parameter without a table entry gets an empty name, which the reader turns
                    // into CONNECT.
                    paramObject.insert(QStringLiteral("name"), paramNames.value(param.key()));
                    paramObject.insert(QStringLiteral("value"), QJsonValue::fromVariant(param.value()));
                    params.append(paramObject);
                }
                selection.insert(QStringLiteral("params"), params);
            }
            selections.append(selection);
        }
        root.insert(QStringLiteral("profiles"), selections);
    }

    if (!fieldValues.isEmpty()) {
        QJsonArray values;
        for (auto it = fieldValues.cbegin(); it != fieldValues.cend(); ++it) {
            QJsonObject field;
            field.insert(QStringLiteral("fieldID"), int(it.key()));
            field.insert(QStringLiteral("value"), QJsonValue::fromVariant(it.value()));
            values.append(field);
        }
        root.insert(QStringLiteral("fieldValues"), values);
    }

    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ActivityProfile::operator==(const ActivityProfile &other) const
{
    // The parameter-name table is not compared.
    return profile_name == other.profile_name && profiles == other.profiles && fieldValues == other.fieldValues;
}

ActivityProfilesManager::ActivityProfilesManager()
    : ProfileManagerSQL<ActivityProfile>(QStringLiteral("activity_profiles"))
{
    TUVO_TRACE_ENTRY;

    // Runs on the default database connection.
    QSqlQuery query;
    if (ProfileSql::runSelect(query, QStringLiteral("SELECT profile_name, config FROM activity_profiles"),
                              "Activity Profile DB select error ")) {
        while (query.next()) {
            // Rows are keyed by their own name: a configuration that cannot be read leaves an
            // activity of that name that switches nothing, instead of folding several such
            // rows into one nameless entry that the next save would keep in their place.
            const QString name = query.value(0).toString();
            QJsonParseError error;
            const QJsonDocument config = QJsonDocument::fromJson(query.value(1).toByteArray(), &error);
            // The null document then yields an activity with no selections.
            if (config.isNull())
                qCWarning(lcRuntime) << "Activity" << name << "has an unreadable configuration:"
                                     << error.errorString();
            ActivityProfile activity(name, config);
            // Needed because the constructor returns before setting profile_name when the document
            // is null.
            activity.profile_name = name;
            addProfile(name, activity);
        }
    }
}

ActivityProfilesManager *ActivityProfilesManager::instance()
{
    // Built on first use and kept for the program's life; its constructor loads the table.
    static ActivityProfilesManager manager;
    return &manager;
}

bool ActivityProfilesManager::writeProfiles()
{
    TUVO_TRACE_ENTRY;

    // The statements pair one delete of the whole table with one insert per profile, each config
    // written as that profile's JSON.
    const ProfileSql::SaveStatements statements{
        QStringLiteral("DELETE FROM activity_profiles"),
        QStringLiteral("INSERT INTO activity_profiles(profile_name, config) VALUES (:profile_name, :config)"),
        "cannot prepare Delete statement",
        "cannot prepare Insert statement",
        "Activity Profile DB delete error ",
        "Activity Profile DB insert error "};

    return writeRows(statements, [](QSqlQuery &q, const QString &name, const ActivityProfile &activity) {
        q.bindValue(QStringLiteral(":profile_name"), name);
        q.bindValue(QStringLiteral(":config"), activity.toJson());
    });
}

bool ActivityProfilesManager::setAllProfiles(LogWriteTransaction::Outcome *outcome)
{
    TUVO_TRACE_ENTRY;

    // Reapplies the current activity's selections. With no current activity there is nothing to
    // switch, and the outcome reports success as stored.
    const QString name = getCurProfile1().profile_name;
    if (!name.isEmpty())
        return setCurProfile1(name, outcome);
    if (outcome) {
        *outcome = LogWriteTransaction::Outcome();
        outcome->stored = true;
    }
    return true;
}

bool ActivityProfilesManager::differsAlong(const QString &profileName) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    const ActivityProfile activity = getProfile(profileName);
    bool differs = false;
    forEachSelection(activity, [&differs](auto *manager, const QString &name) {
        // A name its manager does not know counts as no difference, as does a guide choice of
        // none.
        differs = differs || (manager->isProfileName(name) && manager->selectionDiffers(name));
    });
    const std::optional<GuideChoice> guide = guideChoice(activity);
    return differs || (guide && BandmapGuide::guideDiffers(guide->enabled, guide->id));
}

bool ActivityProfilesManager::writeAlong(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    m_guideWritten = false;
    const ActivityProfile activity = getProfile(profileName);
    bool written = true;
    // Once a write fails, && stops calling writeSelection for the kinds still to come, and the
    // guide is not touched.
    forEachSelection(activity, [&written](auto *manager, const QString &name) {
        // A profile that is gone is skipped; the announcement says so.
        written = written && (!manager->isProfileName(name) || manager->writeSelection(name));
    });
    if (!written)
        return false;
    const std::optional<GuideChoice> guide = guideChoice(activity);
    // The guide is written only when it differs, and m_guideWritten records whether that write
    // succeeded.
    if (!guide || !BandmapGuide::guideDiffers(guide->enabled, guide->id))
        return true;
    m_guideWritten = BandmapGuide::writeGuide(guide->enabled, guide->id);
    return m_guideWritten;
}

void ActivityProfilesManager::storedAlong(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    // The flag is read and reset at once, even for an empty name, so it never carries over into
    // the next change.
    const bool guideWritten = std::exchange(m_guideWritten, false);
    if (profileName.isEmpty())
        return;
    const ActivityProfile activity = getProfile(profileName);
    // Each kind takes its profile in memory and says so; an unknown one is only logged.
    forEachSelection(activity, [](auto *manager, const QString &name) { manager->selectionStored(name); });
    for (auto it = activity.profiles.cbegin(); it != activity.profiles.cend(); ++it) {
        // Keys outside ANT_PROFILE to BANDMAP_GUIDE_PROFILE match no case in forEachSelection and
        // are only warned about here.
        if (it.key() < ActivityProfile::ANT_PROFILE || it.key() > ActivityProfile::BANDMAP_GUIDE_PROFILE)
            qWarning() << "Unknown Activity profile" << int(it.key());
    }
    // A guide written with the change is now taken into memory; otherwise a guide that differs is
    // applied directly.
    if (guideWritten) {
        BandmapGuide::guideStored();
    } else if (const std::optional<GuideChoice> guide = guideChoice(activity);
               guide && BandmapGuide::guideDiffers(guide->enabled, guide->id)) {
        // Nothing was written: a read-only log, whose guide has no place in memory to follow.
        LogWriteTransaction::Outcome outcome;
        // For a switched-off guide, the empty id makes applyBandmapGuideProfile disable it.
        if (!applyBandmapGuideProfile(guide->enabled ? guide->id : QString(), &outcome))
            emit bandmapGuideNotStored(outcome.reason());
    }
    // Emitted even when the guide could not be stored.
    emit changeFinished(activity.profile_name);
}

bool ActivityProfilesManager::applyBandmapGuideProfile(const QString &guideId, LogWriteTransaction::Outcome *outcome)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << guideId;

    // An empty id disables the guide and a stored id selects it. An unknown id changes nothing but
    // still reports stored and returns true.
    if (guideId.isEmpty())
        return BandmapGuide::setEnabled(false, outcome);
    if (BandmapGuide::profileExists(guideId))
        return BandmapGuide::setGuide(true, guideId, outcome);
    if (outcome) {
        *outcome = LogWriteTransaction::Outcome();
        outcome->stored = true;
    }
    return true;
}

#include "moc_activityprofile.cpp"

/*
 * Keeps the band-map guides as one compact JSON text in the log parameters, with the current guide
 * id and the on/off switch as separate parameters. Reads go through profiles(), which caches the
 * parsed list in the singleton and parses again only when the stored text differs. Every write
 * goes through store(), which runs the writes in a LogWriteTransaction and, only after they are
 * stored, clears the cache flag and emits changed(). The setters compare with the stored value
 * first; when nothing differs they pass no writes, so no transaction runs and no signal is sent.
 * Single guides are read from and written to files in the same JSON shape, without the id on
 * export.
 */
#include "data/bandmapguide.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "data/bandplan.h"

TUVO_LOGGING_MODULE("tuvo.data.bandmapguide")

namespace {

// Written as "version" both at the top of the stored list and inside each profile object.
constexpr int formatVersion = 1;

const QLatin1String keyProfiles("profiles");
const QLatin1String keyVersion("version");
const QLatin1String keyId("id");
const QLatin1String keyTitle("title");
const QLatin1String keyName("name");
const QLatin1String keyRanges("ranges");
const QLatin1String keyFrom("from");
const QLatin1String keyTo("to");
const QLatin1String keyColor("color");
const QLatin1String keyLabel("label");

// The colours of the example guide's CW, digital and phone groups; the CW colour also starts
// defaultRange().
const QRgb cwColor = 0x4D8EF7;
const QRgb digitalColor = 0xA6A435;
const QRgb phoneColor = 0xD92F2F;

} // namespace

BandmapGuide *BandmapGuide::instance()
{
    static BandmapGuide guide;
    return &guide;
}

QList<BandmapGuide::Profile> BandmapGuide::profiles()
{
    TUVO_TRACE_ENTRY;

    // The band map and the rig panel ask on every redraw: parse only a text not seen before.
    BandmapGuide *guide = instance();
    const QString stored = LogParam::getBandmapGuideProfiles();
    // m_parsed guards the first call: m_parsedText starts empty and would otherwise match an empty
    // stored text, returning an empty list instead of the example.
    if (guide->m_parsed && stored == guide->m_parsedText)
        return guide->m_parsedProfiles;

    QList<Profile> list = profilesFromJson(stored);
    // The example is offered only when the stored text is blank. A text that is present but fails
    // to parse, or holds no valid profile, gives an empty list.
    if (list.isEmpty() && stored.trimmed().isEmpty())
        list.append(exampleProfile());

    guide->m_parsedText = stored;
    guide->m_parsedProfiles = list;
    guide->m_parsed = true;
    return list;
}

bool BandmapGuide::saveProfiles(const QList<Profile> &profiles, LogWriteTransaction::Outcome *outcome)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profiles.size();

    const QString text = profilesToJson(profiles);
    // profilesToJson drops profiles without a title, so the stored list can be shorter than the
    // one passed in.
    return store("profiles", [&text] { return LogParam::setBandmapGuideProfiles(text); }, outcome);
}

QString BandmapGuide::currentProfileId()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getBandmapGuideCurrentProfile();
}

bool BandmapGuide::setCurrentProfileId(const QString &id, LogWriteTransaction::Outcome *outcome)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << id;

    // An unchanged id still goes through store(), so outcome is filled with a stored result, but
    // no transaction runs and changed() is not emitted.
    if (id == currentProfileId())
        return store(nullptr, nullptr, outcome);
    return store("current profile", [&id] { return LogParam::setBandmapGuideCurrentProfile(id); }, outcome);
}

BandmapGuide::Profile BandmapGuide::currentProfile()
{
    TUVO_TRACE_ENTRY;

    const QList<Profile> list = profiles();
    const QString id = currentProfileId();
    for (const Profile &profile : list) {
        if (profile.id == id)
            return profile;
    }
    // A current id that names no profile, or is empty, falls back to the first profile. A default
    // Profile comes back only when the stored text yields no valid profile, because blank text
    // gives the example.
    return list.isEmpty() ? Profile() : list.first();
}

bool BandmapGuide::isEnabled()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getBandmapGuideEnabled();
}

bool BandmapGuide::setEnabled(bool enabled, LogWriteTransaction::Outcome *outcome)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;

    if (enabled == isEnabled())
        return store(nullptr, nullptr, outcome);
    return store("switch", [enabled] { return LogParam::setBandmapGuideEnabled(enabled); }, outcome);
}

bool BandmapGuide::setGuide(bool enabled, const QString &profileId, LogWriteTransaction::Outcome *outcome)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled << profileId;

    if (!guideDiffers(enabled, profileId))
        return store(nullptr, nullptr, outcome);
    return store("choice", [&] { return writeGuide(enabled, profileId); }, outcome);
}

bool BandmapGuide::guideDiffers(bool enabled, const QString &profileId)
{
    // An empty id never counts as a difference. For example, setGuide(false, QString()) differs
    // only while the guide is on.
    return enabled != isEnabled() || (!profileId.isEmpty() && profileId != currentProfileId());
}

bool BandmapGuide::writeGuide(bool enabled, const QString &profileId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled << profileId;

    const bool switchChanges = enabled != isEnabled();
    const bool idChanges = !profileId.isEmpty() && profileId != currentProfileId();
    // Only the values that differ are written, the id first; the && skips the switch write after a
    // failed id write and returns false.
    return (!idChanges || LogParam::setBandmapGuideCurrentProfile(profileId))
           && (!switchChanges || LogParam::setBandmapGuideEnabled(enabled));
}

void BandmapGuide::guideStored()
{
    // Clears the parse cache and emits changed(). writeGuide announces nothing itself, so this
    // belongs after the caller's transaction is stored.
    notifyChanged();
}

bool BandmapGuide::profileExists(const QString &id)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << id;

    // An empty id never matches, even though every parsed profile gets a non-empty id.
    if (id.isEmpty())
        return false;
    const QList<Profile> list = profiles();
    return std::any_of(list.cbegin(), list.cend(),
                       [&id](const Profile &profile) { return profile.id == id; });
}

QString BandmapGuide::newProfileId()
{
    // A random UUID as 36 characters without braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

BandmapGuide::Range BandmapGuide::defaultRange()
{
    // A valid range (to > from, valid colour) from 14.0 to 14.1 MHz with no label.
    return Range{14.0, 14.1, QColor(cwColor), QString()};
}

BandmapGuide::Profile BandmapGuide::exampleProfile()
{
    TUVO_TRACE_ENTRY;

    Profile profile;
    profile.id = QStringLiteral("iaru-region-1");
    // The id is fixed, so the example has the same id on every call; only the title goes through
    // tr().
    profile.title = tr("IARU Region 1");

    const QList<BandPlan::BandModeRange> rows = BandPlan::r1BandModeRanges();
    for (const BandPlan::BandModeRange &row : rows) {
        QString label;
        QRgb rgb = 0;
        // The rows fall into three groups. The FTx band modes join DIGITAL here, while
        // bandMode2BandModeGroupString gives them their own FTx group.
        switch (row.mode) {
        case BandPlan::BAND_MODE_CW:
            label = BandPlan::MODE_GROUP_STRING_CW;
            rgb = cwColor;
            break;
        case BandPlan::BAND_MODE_DIGITAL:
        case BandPlan::BAND_MODE_FT8:
        case BandPlan::BAND_MODE_FT4:
        case BandPlan::BAND_MODE_FT2:
            label = BandPlan::MODE_GROUP_STRING_DIGITAL;
            rgb = digitalColor;
            break;
        case BandPlan::BAND_MODE_LSB:
        case BandPlan::BAND_MODE_USB:
        case BandPlan::BAND_MODE_PHONE:
            label = BandPlan::MODE_GROUP_STRING_PHONE;
            rgb = phoneColor;
            break;
        case BandPlan::BAND_MODE_UNKNOWN:
            continue;
        }

        const QColor color(rgb);
        // Neighbouring rows of one group become one range; a gap keeps them apart.
        if (!profile.ranges.isEmpty()) {
            Range &last = profile.ranges.last();
            // For example, the rows 3.57–3.573 DIGITAL, 3.573–3.576 FT8, 3.576–3.579 FT4 and
            // 3.579–3.6 DIGITAL all map to DIGITAL with touching edges, so they merge into one
            // range from 3.57 to 3.6. On 14 MHz, the CW row 14.099–14.101 after the digital run
            // ends that run at 14.099. The exact == on the edges works because both values come
            // from the same table literals.
            if (last.to == row.start && last.color == color && last.label == label) {
                last.to = row.end;
                continue;
            }
        }
        profile.ranges.append(Range{row.start, row.end, color, label});
    }
    return profile;
}

BandmapGuide::Profile BandmapGuide::readProfileFromFile(const QString &path, QString *error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("Cannot open file: %1").arg(path);
        return Profile();
    }

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON that is an array or a scalar is refused with its own message rather than the
    // parser's.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error) {
            *error = tr("Invalid guide file: %1")
                         .arg(parseError.error != QJsonParseError::NoError
                                  ? parseError.errorString()
                                  : tr("the file holds no JSON object"));
        }
        return Profile();
    }

    const QJsonObject root = doc.object();
    Profile profile;
    const QJsonValue storedList = root.value(keyProfiles);
    // A file with a "profiles" array is taken as a copy of the stored setting; any other object is
    // taken as one exported profile.
    if (storedList.isArray()) {
        // A copy of the stored setting: its first profile.
        const QJsonArray array = storedList.toArray();
        // An empty array leaves a default profile, which then takes its title from the file name.
        if (!array.isEmpty())
            profile = profileFromJsonObject(array.first().toObject());
    } else {
        profile = profileFromJsonObject(root);
    }

    // For example, /tmp/cw.edge.tbg gives the title "cw.edge": completeBaseName drops only the
    // last suffix.
    if (profile.title.trimmed().isEmpty())
        profile.title = QFileInfo(path).completeBaseName();
    profile.id = newProfileId();   // an imported guide never takes over an id

    // Reached only when the base name is empty or blank too, as for a file named just ".tbg".
    if (profile.title.trimmed().isEmpty()) {
        if (error)
            *error = tr("Invalid guide file: missing title");
        return Profile();
    }
    return profile;
}

bool BandmapGuide::writeProfileToFile(const Profile &profile, const QString &path, QString *error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profile.id << profile.title << path;

    // The profile is written without its id; readProfileFromFile gives every imported profile a
    // fresh one.
    const QByteArray content = QJsonDocument(profileToJsonObject(profile, false))
                                   .toJson(QJsonDocument::Indented);
    // QSaveFile writes to a temporary file and replaces path only on commit(), so a failure at any
    // step leaves an existing file as it was.
    QSaveFile file(path);
    // Unbuffered: a write that stops short (a full disk) then shows in its count, where a
    // buffered one would be committed short without an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(content) != content.size() || !file.commit()) {
        qCWarning(lcRuntime) << "Cannot write bandmap guide file" << path << file.errorString();
        if (error)
            *error = tr("Failed to write file: %1").arg(path);
        return false;
    }
    return true;
}

QList<BandmapGuide::Profile> BandmapGuide::profilesFromJson(const QString &text)
{
    TUVO_TRACE_ENTRY;

    QList<Profile> list;
    // Blank text is not an error and logs nothing; profiles() then offers the example.
    if (text.trimmed().isEmpty())
        return list;

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcRuntime) << "Cannot parse bandmap guide profiles"
                             << (parseError.error != QJsonParseError::NoError
                                     ? parseError.errorString()
                                     : QStringLiteral("not a JSON object"));
        return list;
    }

    const QJsonArray array = doc.object().value(keyProfiles).toArray();
    for (const QJsonValue &element : array) {
        Profile profile = profileFromJsonObject(element.toObject());
        // A stored profile without an id gets a fresh one on every parse, so its id changes from
        // parse to parse until the list is saved again.
        if (profile.id.isEmpty())
            profile.id = newProfileId();
        // Profiles whose trimmed title is empty are dropped, together with their ranges.
        if (profile.isValid())
            list.append(profile);
    }
    return list;
}

QString BandmapGuide::profilesToJson(const QList<Profile> &profiles)
{
    TUVO_TRACE_ENTRY;

    QJsonArray array;
    for (const Profile &profile : profiles) {
        // Invalid profiles are dropped here as well, so what is saved matches what
        // profilesFromJson keeps on reading it back.
        if (profile.isValid())
            array.append(profileToJsonObject(profile, true));
    }
    QJsonObject root;
    root.insert(keyProfiles, array);
    root.insert(keyVersion, formatVersion);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

BandmapGuide::Profile BandmapGuide::profileFromJsonObject(const QJsonObject &object)
{
    Profile profile;
    profile.id = object.value(keyId).toString();

    const QJsonValue title = object.value(keyTitle);
    const QJsonValue name = object.value(keyName);
    // title wins over name; name is read only when title is missing or is not a string.
    if (title.isString())
        profile.title = title.toString();
    else if (name.isString())
        profile.title = name.toString();
    profile.title = profile.title.trimmed();

    const QJsonArray ranges = object.value(keyRanges).toArray();
    for (const QJsonValue &element : ranges) {
        // Ranges are dropped when to <= from or when the colour text is not one QColor can read. A
        // missing from or to reads as 0.
        const Range range = rangeFromJsonObject(element.toObject());
        if (range.isValid())
            profile.ranges.append(range);
    }
    return profile;
}

QJsonObject BandmapGuide::profileToJsonObject(const Profile &profile, bool withId)
{
    QJsonArray ranges;
    for (const Range &range : profile.ranges) {
        if (range.isValid())
            ranges.append(rangeToJsonObject(range));
    }

    QJsonObject object;
    if (withId)
        object.insert(keyId, profile.id);
    object.insert(keyTitle, profile.title);
    object.insert(keyVersion, formatVersion);
    object.insert(keyRanges, ranges);
    return object;
}

BandmapGuide::Range BandmapGuide::rangeFromJsonObject(const QJsonObject &object)
{
    Range range;
    range.from = object.value(keyFrom).toDouble(0.0);
    range.to = object.value(keyTo).toDouble(0.0);
    // A missing color gives an empty string, and so an invalid QColor that fails isValid().
    range.color = QColor(object.value(keyColor).toString());
    range.label = object.value(keyLabel).toString();
    return range;
}

QJsonObject BandmapGuide::rangeToJsonObject(const Range &range)
{
    QJsonObject object;
    object.insert(keyFrom, range.from);
    object.insert(keyTo, range.to);
    // Written as #rrggbb, so any alpha in the colour is not kept.
    object.insert(keyColor, range.color.name(QColor::HexRgb));
    object.insert(keyLabel, range.label);
    return object;
}

bool BandmapGuide::store(const char *what, const std::function<bool()> &writes,
                         LogWriteTransaction::Outcome *outcome)
{
    TUVO_TRACE_ENTRY;

    LogWriteTransaction::Outcome result;
    // A null writes function means the caller found nothing that differs: no transaction, no
    // signal, and the answer is stored.
    if (!writes) {
        // Nothing differs from what is stored.
        result.stored = true;
    } else {
        result = LogWriteTransaction::store(writes);
        // The cache is cleared and listeners are told only after a successful store. After a
        // refusal, both the cached list and the listeners stay on the stored state.
        if (result.stored)
            notifyChanged();
        else
            qCWarning(lcRuntime) << "Bandmap guide change not stored:" << what << "-" << result.reason();
    }
    if (outcome)
        *outcome = result;
    return result.stored;
}

void BandmapGuide::notifyChanged()
{
    TUVO_TRACE_ENTRY;

    BandmapGuide *guide = instance();
    // Clearing m_parsed makes the next profiles() call parse again even when the stored text looks
    // the same.
    guide->m_parsed = false;
    emit guide->changed();
}

#include "moc_bandmapguide.cpp"

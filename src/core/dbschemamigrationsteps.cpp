// The code steps of the schema migration (see DBSchemaMigration::functionMigration): the work
// of a version that its script cannot do in SQL. They run inside the step's transaction on the
// default connection.
#include "core/dbschemamigration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringList>
#include <QUuid>

#include <memory>

#include "core/accentfolding.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"

TUVO_LOGGING_MODULE("tuvo.core.migration")

namespace {

// The text columns of contacts that have an "_intl" twin since version 4.
const QStringList intlTwinColumns = {
    QStringLiteral("name"),   QStringLiteral("qth"),         QStringLiteral("comment"),
    QStringLiteral("my_antenna"), QStringLiteral("my_city"), QStringLiteral("my_rig"),
    QStringLiteral("my_sig"), QStringLiteral("my_sig_info"), QStringLiteral("sig"),
    QStringLiteral("sig_info"),
};

// One setting that version 34 moves from the old settings store into log_param: the old key
// and the typed write of its value under the new key, false when the table refused it.
struct SettingMove
{
    // Key path in the old QSettings store, with "/" separating groups; removeSettings2DB deletes
    // the same keys once version 35 runs.
    const char *oldKey;
    // Converts the QVariant to the type the LogParam setter takes (toString, toBool, toDate, toInt
    // and so on) and returns the setter's result. settings2DB stops the whole step on the first
    // false.
    bool (*write)(const QVariant &value);
};

// Read twice: by settings2DB to copy each present key and by removeSettings2DB to delete every
// key. An entry added here is therefore both moved and later removed. Keys absent from the old
// store are skipped when copying, so no default is ever written from here.
const SettingMove settingMoves[] = {
    {"qrzcom/username", [](const QVariant &v) { return LogParam::setQRZUsername(v.toString()); }},
    {"clublog/email", [](const QVariant &v) { return LogParam::setClubLogRegEmail(v.toString()); }},
    {"clublog/upload_immediately", [](const QVariant &v) { return LogParam::setClubLogUploadImmediately(v.toBool()); }},
    {"eqsl/username", [](const QVariant &v) { return LogParam::setEqslUsername(v.toString()); }},
    {"eqsl/last_update", [](const QVariant &v) { return LogParam::setDownloadQSLLastDate(QStringLiteral("eqsl"), v.toDate()); }},
    {"eqsl/last_qsoqsl", [](const QVariant &v) { return LogParam::setDownloadQSLQsoQsl(QStringLiteral("eqsl"), v.toBool()); }},
    {"eqsl/last_QTHProfile",
     [](const QVariant &v) {
         // One old key feeds two parameters. The && stops at the first false, so the upload
         // profile is not written when the download profile cannot be stored.
         return LogParam::setDownloadQSLEqslLastQTHProfile(v.toString())
                && LogParam::setUploadQSOEqslLastQTHProfile(v.toString());
     }},
    {"hamqth/username", [](const QVariant &v) { return LogParam::setHamQTHUsername(v.toString()); }},
    {"hrdlog/callsign", [](const QVariant &v) { return LogParam::setHRDLogRegCallsign(v.toString()); }},
    {"hrdlog/onair", [](const QVariant &v) { return LogParam::setHRDLogOnAir(v.toBool()); }},
    {"vhc/username", [](const QVariant &v) { return LogParam::setVHCChatUsername(v.toString()); }},
    {"lotw/username", [](const QVariant &v) { return LogParam::setLotwUsername(v.toString()); }},
    {"lotw/tqsl", [](const QVariant &v) { return LogParam::setLotwTQSLPath(v.toString()); }},
    {"lotw/last_update", [](const QVariant &v) { return LogParam::setDownloadQSLLastDate(QStringLiteral("lotw"), v.toDate()); }},
    {"lotw/last_qsoqsl", [](const QVariant &v) { return LogParam::setDownloadQSLQsoQsl(QStringLiteral("lotw"), v.toBool()); }},
    {"callbook/primary", [](const QVariant &v) { return LogParam::setPrimaryCallbook(v.toString()); }},
    {"callbook/secondary", [](const QVariant &v) { return LogParam::setSecondaryCallbook(v.toString()); }},
    {"callbook/weblookupurl", [](const QVariant &v) { return LogParam::setCallbookWebLookupURL(v.toString()); }},
    {"network/notification/qso/adi_addrs", [](const QVariant &v) { return LogParam::setNetworkNotifQSOAdiAddrs(v.toString()); }},
    {"network/notification/dxspot/addrs", [](const QVariant &v) { return LogParam::setNetworkNotifDXSpotAddrs(v.toString()); }},
    {"network/notification/wsjtx/cqspot/addrs",
     [](const QVariant &v) { return LogParam::setNetworkNotifWSJTXCQSpotAddrs(v.toString()); }},
    {"network/notification/alerts/spot/addrs",
     [](const QVariant &v) { return LogParam::setNetworkNotifSpotAlertAddrs(v.toString()); }},
    {"network/notification/rig/state/addrs",
     [](const QVariant &v) { return LogParam::setNetworkNotifRigStateAddrs(v.toString()); }},
    {"network/wsjtx_port", [](const QVariant &v) { return LogParam::setNetworkWsjtxListenerPort(v.toInt()); }},
    {"network/wsjtx_forward", [](const QVariant &v) { return LogParam::setNetworkWsjtxForwardAddrs(v.toString()); }},
    {"network/wsjtx_multicast", [](const QVariant &v) { return LogParam::setNetworkWsjtxMulticastJoin(v.toBool()); }},
    {"network/wsjtx_multicast_addr", [](const QVariant &v) { return LogParam::setNetworkWsjtxMulticastAddr(v.toString()); }},
    {"network/wsjtx_multicast_ttl", [](const QVariant &v) { return LogParam::setNetworkWsjtxMulticastTTL(v.toInt()); }},
    {"memberlists/enabled", [](const QVariant &v) { return LogParam::setEnabledMemberlists(v.toStringList()); }},
    {"alert/alert_aging", [](const QVariant &v) { return LogParam::setAlertAging(v.toInt()); }},
    {"alert/state", [](const QVariant &v) { return LogParam::setAlertWidgetState(v.toByteArray()); }},
    {"cwconsole/sendWord", [](const QVariant &v) { return LogParam::setCWConsoleSendWord(v.toBool()); }},
    {"chat/last_selected_room", [](const QVariant &v) { return LogParam::setChatSelectedRoom(v.toInt()); }},
    {"newcontact/frequency", [](const QVariant &v) { return LogParam::setNewContactFreq(v.toDouble()); }},
    {"newcontact/mode", [](const QVariant &v) { return LogParam::setNewContactMode(v.toString()); }},
    {"newcontact/submode", [](const QVariant &v) { return LogParam::setNewContactSubmode(v.toString()); }},
    {"newcontact/power", [](const QVariant &v) { return LogParam::setNewContactPower(v.toDouble()); }},
    {"newcontact/tabindex", [](const QVariant &v) { return LogParam::setNewContactTabIndex(v.toInt()); }},
    {"newcontact/qslsent", [](const QVariant &v) { return LogParam::setNewContactQslSent(v.toString()); }},
    {"newcontact/lotwqslsent", [](const QVariant &v) { return LogParam::setNewContactLotwQslSent(v.toString()); }},
    {"newcontact/eqslqslsent", [](const QVariant &v) { return LogParam::setNewContactEqslQslSent(v.toString()); }},
    {"newcontact/qslsentvia", [](const QVariant &v) { return LogParam::setNewContactQSLVia(v.toString()); }},
    {"newcontact/propmode", [](const QVariant &v) { return LogParam::setNewContactPropMode(v.toString()); }},
    {"newcontact/tabsexpanded", [](const QVariant &v) { return LogParam::setNewContactTabsExpand(v.toBool()); }},
    {"newcontact/satname", [](const QVariant &v) { return LogParam::setNewContactSatName(v.toString()); }},
    {"wsjtx/filter_dxcc_status", [](const QVariant &v) { return LogParam::setWsjtxFilterDxccStatus(v.toUInt()); }},
    {"wsjtx/filter_cont_regexp", [](const QVariant &v) { return LogParam::setWsjtxFilterContRegExp(v.toString()); }},
    {"wsjtx/filter_distance", [](const QVariant &v) { return LogParam::setWsjtxFilterDistance(v.toInt()); }},
    {"wsjtx/filter_snr", [](const QVariant &v) { return LogParam::setWsjtxFilterSNR(v.toInt()); }},
    {"wsjtx/filter_dx_member_list", [](const QVariant &v) { return LogParam::setWsjtxFilterMemberLists(v.toStringList()); }},
    {"wsjtx/state", [](const QVariant &v) { return LogParam::setWsjtxWidgetState(v.toByteArray()); }},
    {"dxc/filter_dxcc_status", [](const QVariant &v) { return LogParam::setDXCFilterDXDxccStatus(v.toUInt()); }},
    {"dxc/filter_cont_regexp", [](const QVariant &v) { return LogParam::setDXCFilterDXContRegExp(v.toString()); }},
    {"dxc/filter_spotter_cont_regexp",
     [](const QVariant &v) { return LogParam::setDXCFilterSpotterContRegExp(v.toString()); }},
    {"dxc/filter_deduplication", [](const QVariant &v) { return LogParam::setDXCFilterDedup(v.toBool()); }},
    {"dxc/filter_duplicationtime", [](const QVariant &v) { return LogParam::setDXCFilterDedupTime(v.toInt()); }},
    {"dxc/filter_deduplicationfreq", [](const QVariant &v) { return LogParam::setDXCFilterDedupFreq(v.toInt()); }},
    {"dxc/filter_dx_member_list", [](const QVariant &v) { return LogParam::setDXCFilterDXMemberLists(v.toStringList()); }},
    {"dxc/autoconnect", [](const QVariant &v) { return LogParam::setDXCAutoconnect(v.toBool()); }},
    {"dxc/keepqsos", [](const QVariant &v) { return LogParam::setDXCKeepQSOs(v.toBool()); }},
    {"dxc/dxtablestate", [](const QVariant &v) { return LogParam::setDXCDXTableState(v.toByteArray()); }},
    {"dxc/wcytablestate", [](const QVariant &v) { return LogParam::setDXCWCYTableState(v.toByteArray()); }},
    {"dxc/wwvtablestate", [](const QVariant &v) { return LogParam::setDXCWWVTableState(v.toByteArray()); }},
    {"dxc/toalltablestate", [](const QVariant &v) { return LogParam::setDXCToAllTableState(v.toByteArray()); }},
    {"dxc/consolefontsize", [](const QVariant &v) { return LogParam::setDXCConsoleFontSize(v.toInt()); }},
    {"dxc/servers", [](const QVariant &v) { return LogParam::setDXCServerList(v.toStringList()); }},
    {"dxc/last_server", [](const QVariant &v) { return LogParam::setDXCLastServer(v.toString()); }},
    {"logbook/state", [](const QVariant &v) { return LogParam::setLogbookMainTableState(v.toByteArray()); }},
    {"logbook/filters/band", [](const QVariant &v) { return LogParam::setLogbookBandFilter(v.toString()); }},
    {"logbook/filters/mode", [](const QVariant &v) { return LogParam::setLogbookModeFilter(v.toString()); }},
    {"logbook/filters/country", [](const QVariant &v) { return LogParam::setLogbookCountryFilter(v.toString()); }},
    {"logbook/filters/user", [](const QVariant &v) { return LogParam::setLogbookUserFilter(v.toString()); }},
    {"logbook/filters/member", [](const QVariant &v) { return LogParam::setLogbookClubFilter(v.toString()); }},
    {"alertbeep", [](const QVariant &v) { return LogParam::setMainWindowAlertBeep(v.toBool()); }},
    {"darkmode", [](const QVariant &v) { return LogParam::setMainWindowDarkMode(v.toBool() ? 1 : 0); }},
    {"geometry", [](const QVariant &v) { return LogParam::setMainWindowGeometry(v.toByteArray()); }},
    {"windowState", [](const QVariant &v) { return LogParam::setMainWindowState(v.toByteArray()); }},
    {"bandmapwidgets", [](const QVariant &v) { return LogParam::setMainWindowBandmapWidgets(v.toString()); }},
};

// The old mode switches of the cluster filter, in the order of the pattern that replaces them,
// with the mode group each one showed.
QList<std::pair<QString, QString>> modeSwitches()
{
    // The names of the band plan's mode groups (BandPlan::MODE_GROUP_STRING_*).
    return {{QStringLiteral("dxc/filter_mode_cw"), QStringLiteral("CW")},
            {QStringLiteral("dxc/filter_mode_phone"), QStringLiteral("PHONE")},
            {QStringLiteral("dxc/filter_mode_digital"), QStringLiteral("DIGITAL")},
            {QStringLiteral("dxc/filter_mode_ft8"), QStringLiteral("FTx")}};
}

// The ADI export column sets, each stored under "export/" and its name in the old store.
const QStringList exportColumnSets = {QStringLiteral("min"), QStringLiteral("qsl"), QStringLiteral("c1"),
                                      QStringLiteral("c2"), QStringLiteral("c3")};

} // namespace

// Dispatches on the schema version just reached. Versions without a code step return true, so the
// migration goes on with the script alone. Versions 28, 29 and 35 ignore their helpers' results
// and report success, so settings cleanup or a profile selection never aborts the migration.
bool DBSchemaMigration::functionMigration(int version)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << version;

    switch (version) {
    case 4:
        return fixIntlFields();
    case 6:
        return insertUUID();
    case 15:
        return fillMyDXCC();
    case 17:
        return createTriggers();
    case 23:
        return importQSLCards2DB();
    case 26:
        return fillCQITUZStationProfiles();
    case 28:
        resetConfigs();
        return true;
    case 29:
        profiles2DB();
        return true;
    case 34:
        return settings2DB();
    case 35:
        removeSettings2DB();
        return true;
    default:
        return true;
    }
}

// Rewrites every contact so each plain text column holds the accent-free form of its own text, or
// of its _intl twin when the plain one is empty. All rows are read with one forward-only SELECT
// and written back with one prepared UPDATE per row, keyed by id. The first failing UPDATE returns
// false, leaving the step's transaction to decide about rows already written.
bool DBSchemaMigration::fixIntlFields()
{
    TUVO_TRACE_ENTRY;

    // The SELECT list is id followed by each column and its twin, e.g. "id, name, name_intl, qth,
    // qth_intl, ...": 21 columns for the ten names.
    QStringList selected{QStringLiteral("id")};
    QStringList assignments;
    for (const QString &column : intlTwinColumns) {
        selected << column << column + QStringLiteral("_intl");
        // Each placeholder is named after its column, e.g. "name = :name", so the row loop can
        // bind by the column name alone.
        assignments << QStringLiteral("%1 = :%1").arg(column);
    }

    QSqlQuery select;
    // Forward-only lets the driver hand out rows without keeping them for backward seeks, which
    // matters when the contacts table is large.
    select.setForwardOnly(true);
    if (!select.prepare(QStringLiteral("SELECT %1 FROM contacts").arg(selected.join(QStringLiteral(", "))))) {
        qCWarning(lcRuntime) << " Cannot prepare a migration script - fixIntlField 1" << select.lastError();
        return false;
    }
    if (!select.exec()) {
        qCWarning(lcRuntime) << "Cannot exec a migration script - fixIntlFields 1" << select.lastError();
        return false;
    }

    QSqlQuery update;
    if (!update.prepare(QStringLiteral("UPDATE contacts SET %1 WHERE id = :id")
                            .arg(assignments.join(QStringLiteral(", "))))) {
        qCWarning(lcRuntime) << " Cannot prepare a migration script - fixIntlField 2" << update.lastError();
        return false;
    }

    // Only the plain columns are rebound and rewritten; the _intl twins keep the values they had.
    while (select.next()) {
        for (const QString &column : intlTwinColumns)
            update.bindValue(QLatin1Char(':') + column,
                             fixIntlField(select, column, column + QStringLiteral("_intl")));
        update.bindValue(QStringLiteral(":id"), select.value(QStringLiteral("id")));
        if (!update.exec()) {
            qCWarning(lcRuntime) << "Cannot exec a migration script - fixIntlFields 2" << update.lastError();
            return false;
        }
    }
    return true;
}

// Chooses the new value of one plain column from the row the query currently stands on, so the
// query must be positioned on a valid record. A non-empty plain value wins; otherwise a non-empty
// _intl value is used. The chosen text goes through AccentFolding::removeAccents. Example: plain
// empty and _intl "Zürich" gives the folded form of "Zürich". When both are empty, the plain value
// is returned unchanged.
QString DBSchemaMigration::fixIntlField(const QSqlQuery &query, const QString &columnName,
                                        const QString &columnNameIntl)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << columnName << columnNameIntl;

    const QString plain = query.value(columnName).toString();
    if (!plain.isEmpty())
        return AccentFolding::removeAccents(plain);
    const QString intl = query.value(columnNameIntl).toString();
    if (!intl.isEmpty())
        return AccentFolding::removeAccents(intl);
    // Nothing to derive: NULL stays NULL and an empty text stays empty.
    return plain;
}

// Gives the log a fresh random identifier in the braced form that QUuid::toString returns by
// default. The step fails only if LogParam cannot store it.
bool DBSchemaMigration::insertUUID()
{
    TUVO_TRACE_ENTRY;
    return LogParam::setLogId(QUuid::createUuid().toString());
}

// Fills the own-station fields of contacts from the DXCC entity of their station callsign, with
// one UPDATE per distinct callsign. Only NULL fields are filled, so values already present
// survive. Callsigns whose entity has dxcc 0 are left untouched.
bool DBSchemaMigration::fillMyDXCC()
{
    TUVO_TRACE_ENTRY;

    QSqlQuery select;
    if (!select.prepare(QStringLiteral("SELECT DISTINCT station_callsign FROM contacts"))) {
        qCWarning(lcRuntime) << " Cannot prepare a migration script - fillMyDXCC 1" << select.lastError();
        return false;
    }
    if (!select.exec()) {
        qCWarning(lcRuntime) << "Cannot exec a migration script - fillMyDXCC 1" << select.lastError();
        return false;
    }

    QSqlQuery update;
    // Each CASE keeps a non-NULL value and writes the bound one only into NULL, so running the
    // UPDATE on a partly filled row fills just the gaps.
    if (!update.prepare(QStringLiteral(
            "UPDATE contacts SET"
            " my_dxcc = CASE WHEN my_dxcc IS NULL THEN :my_dxcc ELSE my_dxcc END,"
            " my_itu_zone = CASE WHEN my_itu_zone IS NULL THEN :my_itu_zone ELSE my_itu_zone END,"
            " my_cq_zone = CASE WHEN my_cq_zone IS NULL THEN :my_cq_zone ELSE my_cq_zone END,"
            " my_country = CASE WHEN my_country IS NULL THEN :my_country ELSE my_country END,"
            " my_country_intl = CASE WHEN my_country_intl IS NULL THEN :my_country_intl ELSE my_country_intl END"
            " WHERE station_callsign = :station_callsign"))) {
        qCWarning(lcRuntime) << " Cannot prepare a migration script - fillMyDXCC 2" << update.lastError();
        return false;
    }

    // All callsigns are collected first so that lookupEntities resolves them in one call. Its
    // result is matched to callsigns by position.
    QStringList callsigns;
    while (select.next())
        callsigns << select.value(0).toString();
    const QList<Entity> entities = lookupEntities(callsigns);
    // A result of another length cannot be paired by index, so the step fails rather than write an
    // entity to the wrong callsign.
    if (entities.size() != callsigns.size())
        return false;
    for (qsizetype i = 0; i < callsigns.size(); ++i) {
        const Entity &entity = entities.at(i);
        // An entity with dxcc 0 is skipped, so contacts of that callsign keep their NULL fields.
        if (entity.dxcc == 0)
            continue;
        update.bindValue(QStringLiteral(":my_dxcc"), entity.dxcc);
        update.bindValue(QStringLiteral(":my_itu_zone"), entity.ituz);
        update.bindValue(QStringLiteral(":my_cq_zone"), entity.cqz);
        // my_country_intl receives the name as looked up and my_country its accent-free form, the
        // same plain/_intl pairing that version 4 set up.
        update.bindValue(QStringLiteral(":my_country_intl"), entity.country);
        update.bindValue(QStringLiteral(":my_country"), AccentFolding::removeAccents(entity.country));
        update.bindValue(QStringLiteral(":station_callsign"), callsigns.at(i));
        if (!update.exec()) {
            qCWarning(lcRuntime) << "Cannot exec a migration script - fillMyDXCC 2" << update.lastError();
            return false;
        }
    }
    return true;
}

// Moves paper QSL card images from the card folder into contacts_qsl_cards as base64 text, then
// drops the folder settings. Files are taken in name order. Files whose names fail the pattern,
// that cannot be opened or that cannot be inserted are skipped with a log line, so once the INSERT
// is prepared the step returns true. The files on disk are not deleted.
bool DBSchemaMigration::importQSLCards2DB()
{
    TUVO_TRACE_ENTRY;

    QSettings settings;
    // With no stored folder, the application's local data directory is searched instead.
    const QDir folder(settings
                          .value(QStringLiteral("paperqsl/qslfolder"),
                                 QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                          .toString());
    // The glob is only a coarse filter on the name's shape; the regular expression below checks
    // the eight leading digits and extracts the fields.
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("????????_*_*_qsl_*.*")}, QDir::Files, QDir::Name);

    QSqlQuery insert;
    if (!insert.prepare(QStringLiteral("INSERT INTO contacts_qsl_cards (contactid, source, name, data) "
                                       " VALUES (:contactid, 0, :name, :data)"))) {
        qCWarning(lcRuntime) << " Cannot prepare a migration script - importQSLCards2DB 2" << insert.lastError();
        return false;
    }

    // Card files were named <date>_<contact id>_<callsign>_qsl_<the user's file name>.
    static const QRegularExpression cardFileName(QStringLiteral("^[0-9]{8}_([0-9]+)_.*_qsl_(.*)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo &info : files) {
        qCDebug(lcRuntime) << "Processing file" << info.fileName();
        // Example: "12345678_42_CALL_qsl_front.jpg" gives contact id "42" and name "front.jpg".
        // The greedy .* means a name containing "_qsl_" more than once is split at its last
        // occurrence.
        const QRegularExpressionMatch match = cardFileName.match(info.fileName());
        if (!match.hasMatch())
            continue;

        qCDebug(lcRuntime) << "File matched - importing";
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcRuntime) << "Cannot open file" << info.fileName();
            continue;
        }
        insert.bindValue(QStringLiteral(":contactid"), match.captured(1));
        insert.bindValue(QStringLiteral(":name"), match.captured(2));
        // The whole file is read into memory and stored as base64 text. An empty or unreadable
        // read stores an empty string rather than skipping the card.
        insert.bindValue(QStringLiteral(":data"), QString::fromLatin1(file.readAll().toBase64()));
        // One card that cannot be stored (a second file of the same card, a contact that is
        // gone) does not stop the others.
        if (!insert.exec()) {
            qCWarning(lcRuntime) << "Cannot import QSL file" << info.absoluteFilePath() << insert.lastError();
            continue;
        }
        qCDebug(lcRuntime) << "File matched - imported";
    }

    // Both folder keys are removed however the individual files fared. The eqsl key is dropped
    // without any of its files being imported here.
    settings.remove(QStringLiteral("paperqsl/qslfolder"));
    settings.remove(QStringLiteral("eqsl/qslfolder"));
    return true;
}

// Sets ITU zone, CQ zone, DXCC and country of every station profile from the entity of its
// callsign. Unlike fillMyDXCC, it overwrites existing values and stores the country name as looked
// up, without folding. Profiles whose entity has dxcc 0 keep their values.
bool DBSchemaMigration::fillCQITUZStationProfiles()
{
    TUVO_TRACE_ENTRY;

    QSqlQuery select;
    if (!select.prepare(QStringLiteral("SELECT DISTINCT callsign FROM station_profiles"))) {
        qCWarning(lcRuntime) << " Cannot prepare a migration script - fillCQITUZStationProfiles 1"
                             << select.lastError();
        return false;
    }
    if (!select.exec()) {
        qCWarning(lcRuntime) << "Cannot exec a migration script - fillCQITUZStationProfiles 1" << select.lastError();
        return false;
    }

    QSqlQuery update;
    if (!update.prepare(QStringLiteral("UPDATE station_profiles SET ituz = :ituz, cqz = :cqz, dxcc = :dxcc, "
                                       "country = :country WHERE upper(callsign) = :callsign"))) {
        qCWarning(lcRuntime) << " Cannot prepare a migration script - fillCQITUZStationProfiles 2"
                             << update.lastError();
        return false;
    }

    QStringList callsigns;
    while (select.next())
        callsigns << select.value(0).toString().toUpper();
    const QList<Entity> entities = lookupEntities(callsigns);
    // As in fillMyDXCC, a result list of another length cannot be paired by index, so the step
    // fails.
    if (entities.size() != callsigns.size())
        return false;
    for (qsizetype i = 0; i < callsigns.size(); ++i) {
        const QString &callsign = callsigns.at(i);
        const Entity &entity = entities.at(i);
        if (entity.dxcc == 0)
            continue;
        update.bindValue(QStringLiteral(":ituz"), entity.ituz);
        update.bindValue(QStringLiteral(":cqz"), entity.cqz);
        update.bindValue(QStringLiteral(":dxcc"), entity.dxcc);
        update.bindValue(QStringLiteral(":country"), entity.country);
        update.bindValue(QStringLiteral(":callsign"), callsign);
        if (!update.exec()) {
            qCWarning(lcRuntime) << "Cannot exec a migration script - fillCQITUZStationProfiles 2"
                                 << update.lastError();
            return false;
        }
    }
    return true;
}

// Removes two keys from the settings store. QSettings::remove on a missing key does nothing, so
// the step always returns true.
bool DBSchemaMigration::resetConfigs()
{
    TUVO_TRACE_ENTRY;

    QSettings settings;
    settings.remove(QStringLiteral("last_cty_update"));
    settings.remove(QStringLiteral("wsjtx/state"));
    return true;
}

// Moves the current-profile selection of each profile kind from the settings store into that
// kind's table, then deletes the old keys together with the list-update dates. Each old key is
// removed even when writing its selection fails, and the step returns true in every case.
bool DBSchemaMigration::profiles2DB()
{
    TUVO_TRACE_ENTRY;

    // Pairs of old settings key and profile table. These table names are the only values spliced
    // into SQL text by setSelectedProfile.
    static const std::pair<const char *, const char *> selections[] = {
        {"equipment/ant/profile1", "ant_profiles"},
        {"equipment/cwkey/profile1", "cwkey_profiles"},
        {"equipment/cwshortcut/profile1", "cwshortcut_profiles"},
        {"equipment/rig/profile1", "rig_profiles"},
        {"equipment/rot/profile1", "rot_profiles"},
        {"equipment/rotusrbuttons/profile1", "rot_user_buttons_profiles"},
        {"station/profile1", "station_profiles"},
        {"newcontact/layoutprofile/profile1", "main_layout_profiles"},
    };

    QSettings settings;
    for (const auto &[oldKey, table] : selections) {
        // A missing key reads as an empty name. That clears the current selection of the table and
        // marks no row, unless some profile's name is itself empty.
        const QString key = QString::fromLatin1(oldKey);
        // A selection that cannot be written leaves that kind without a current profile; the
        // user picks one again.
        setSelectedProfile(QString::fromLatin1(table), settings.value(key, QString()).toString());
        settings.remove(key);
    }

    // The list dates and the start of the DXCC period now live in the database.
    for (const char *key : {"last_cty_update", "last_sat_update", "last_sotasummits_update",
                            "last_wwffdirectory_update", "last_iota_update", "last_pota_update",
                            "last_membershipcontent_update", "dxcc/start"})
        settings.remove(QString::fromLatin1(key));
    return true;
}

// Makes profileName the only selected row of tableName in one UPDATE. The WHERE limits the write
// to rows selected now and rows with that name; the CASE sets 1 on the named rows and NULL on the
// others. Example: rows A (selected=1), B and C, called with "B": A becomes NULL, B becomes 1 and
// C is not touched. A name matching no row only clears the old selection.
bool DBSchemaMigration::setSelectedProfile(const QString &tableName, const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << tableName << profileName;

    // tableName comes from the fixed list of profile tables, never from outside.
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("UPDATE %1 SET selected = CASE WHEN profile_name = :profileName "
                                      "THEN 1 ELSE NULL END WHERE selected = 1 OR profile_name = :profileName2")
                           .arg(tableName))) {
        qCWarning(lcRuntime) << "Cannot prepare Update statement for" << tableName;
        return false;
    }
    // The same name is bound to both placeholders, one for the CASE and one for the WHERE.
    query.bindValue(QStringLiteral(":profileName"), profileName);
    query.bindValue(QStringLiteral(":profileName2"), profileName);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot update the profile" << tableName << profileName << query.lastError();
        return false;
    }
    return true;
}

// Copies the settings listed in settingMoves, the map layer states, the cluster mode and band
// switches, and the ADI export column sets from the settings store into log_param. It returns
// false at the first write LogParam refuses. The old keys stay in place; removeSettings2DB deletes
// them at version 35, so a failed step 34 still has its source values.
bool DBSchemaMigration::settings2DB()
{
    TUVO_TRACE_ENTRY;

    // Old stores hold the export column sets as QSet<int> values, read back by type name.
    qRegisterMetaType<QSet<int>>("QSet<int>");

    QSettings settings;
    for (const SettingMove &move : settingMoves) {
        const QString key = QString::fromLatin1(move.oldKey);
        // Only keys present are copied, so a setting never saved keeps whatever LogParam gives by
        // default, instead of an invalid QVariant converted to an empty, false or zero value.
        if (settings.contains(key) && !move.write(settings.value(key))) {
            qCWarning(lcRuntime) << "Cannot store the setting" << key;
            return false;
        }
    }

    // Each key under "<map>/layerstate" is one layer name with an on/off value. For example,
    // "onlinemap/layerstate/X=true" stores layer "X" of map "onlinemap" as on.
    for (const QString &mapId : {QStringLiteral("onlinemap"), QStringLiteral("qsodetail")}) {
        settings.beginGroup(mapId + QStringLiteral("/layerstate"));
        const QStringList layers = settings.allKeys();
        for (const QString &layer : layers) {
            if (!LogParam::setMapLayerState(mapId, layer, settings.value(layer).toBool())) {
                qCWarning(lcRuntime) << "Cannot store the map layer state" << mapId << layer;
                // The group is closed on this early exit too, keeping the group nesting of the
                // settings object balanced.
                settings.endGroup();
                return false;
            }
        }
        settings.endGroup();
    }

    // The four mode switches became one pattern of the mode groups shown.
    bool anyModeSwitch = false;
    // A missing switch counts as on. Example: cw off, phone missing, digital on, ft8 off gives
    // "NOTHING|PHONE|DIGITAL"; with all four off the pattern is just "NOTHING".
    QString modePattern = QStringLiteral("NOTHING");
    for (const auto &[key, group] : modeSwitches()) {
        // Tracks whether any switch was ever saved. Without one, nothing is written and LogParam
        // keeps its own value.
        anyModeSwitch = anyModeSwitch || settings.contains(key);
        if (settings.value(key, true).toBool())
            modePattern += QLatin1Char('|') + group;
    }
    if (anyModeSwitch && !LogParam::setDXCFilterDXModeRegExp(modePattern)) {
        qCWarning(lcRuntime) << "Cannot store the cluster mode filter";
        return false;
    }

    // One switch per band became the list of bands left out.
    // The enabled bands in frequency order, as BandPlan::bandsList(false, true) gives them; a
    // failed query leaves none excluded.
    QStringList excludedBands;
    // Runs on the default connection inside the step's transaction, so it sees the bands table as
    // earlier steps left it.
    QSqlQuery bands;
    if (!bands.exec(QStringLiteral("SELECT name FROM bands WHERE enabled = 1 ORDER BY start_freq")))
        qCWarning(lcRuntime) << "Cannot read the enabled bands" << bands.lastError().text();
    while (bands.next()) {
        const QString name = bands.value(0).toString();
        // A band without a saved switch counts as shown. Example: only "dxc/filter_band_B=false"
        // saved gives excludedBands ["B"].
        if (!settings.value(QStringLiteral("dxc/filter_band_") + name, true).toBool())
            excludedBands << name;
    }
    // An empty list writes nothing, so LogParam keeps its own value when every band was shown.
    if (!excludedBands.isEmpty() && !LogParam::setDXCFilterExcludedBands(excludedBands)) {
        qCWarning(lcRuntime) << "Cannot store the cluster band filter";
        return false;
    }

    for (const QString &setName : exportColumnSets) {
        const QString key = QStringLiteral("export/") + setName;
        // The stored value is converted through the QSet<int> type registered above; a set that
        // fails to convert arrives as an empty set.
        if (settings.contains(key)
            && !LogParam::setExportAdiColumns(setName, settings.value(key).value<QSet<int>>())) {
            qCWarning(lcRuntime) << "Cannot store the export column set" << setName;
            return false;
        }
    }
    return true;
}

// Deletes from the settings store every key that settings2DB read, except the per-band cluster
// switches, plus a few further keys. QSettings::remove ignores missing keys, so the step always
// returns true.
bool DBSchemaMigration::removeSettings2DB()
{
    TUVO_TRACE_ENTRY;

    QSettings settings;
    for (const SettingMove &move : settingMoves)
        settings.remove(QString::fromLatin1(move.oldKey));
    // Only the keys are used here; the mode groups matter only when building the pattern.
    for (const auto &[key, group] : modeSwitches())
        settings.remove(key);
    for (const QString &setName : exportColumnSets)
        settings.remove(QStringLiteral("export/") + setName);
    // Removing a group removes every key below it.
    for (const char *key : {"onlinemap", "qsodetail", "qrzcom/usernameapi", "clublog/callsign",
                            "equipment/rigconnected", "equipment/rotconnected", "equipment/cwkeyconnected",
                            "equipment/keepoptions"})
        settings.remove(QString::fromLatin1(key));
    // The band switches of the cluster filter stay where they were.
    return true;
}

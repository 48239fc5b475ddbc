#include "core/dbschemamigration.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QUuid>

#include <memory>

#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "logformat/adxformat.h"

TUVO_LOGGING_MODULE("tuvo.core.migration")

namespace {

// The columns of contacts that the HRDLog and Club Log uploaders send: a change to one of
// them makes an uploaded contact 'M' for that service. They must stay equal to the uploaders'
// field lists.
const QStringList hrdlogUploadFields = {
    QStringLiteral("start_time"),    QStringLiteral("freq"),          QStringLiteral("band"),
    QStringLiteral("callsign"),      QStringLiteral("mode"),          QStringLiteral("submode"),
    QStringLiteral("rst_rcvd"),      QStringLiteral("rst_sent"),      QStringLiteral("qsl_sent"),
    QStringLiteral("qsl_rcvd"),      QStringLiteral("qsl_via"),       QStringLiteral("eqsl_qslrdate"),
    QStringLiteral("eqsl_qsl_rcvd"), QStringLiteral("eqsl_qslsdate"), QStringLiteral("eqsl_qsl_sent"),
    QStringLiteral("lotw_qsl_rcvd"), QStringLiteral("lotw_qslrdate"), QStringLiteral("lotw_qsl_sent"),
    QStringLiteral("lotw_qslsdate"), QStringLiteral("gridsquare"),    QStringLiteral("dxcc"),
    QStringLiteral("qslmsg"),        QStringLiteral("comment"),       QStringLiteral("distance"),
    QStringLiteral("operator"),      QStringLiteral("sat_mode"),      QStringLiteral("sat_name"),
    QStringLiteral("prop_mode"),
};

const QStringList clublogUploadFields = {
    QStringLiteral("start_time"),     QStringLiteral("qsl_rdate"),     QStringLiteral("qsl_sdate"),
    QStringLiteral("callsign"),       QStringLiteral("operator"),      QStringLiteral("mode"),
    QStringLiteral("band"),           QStringLiteral("band_rx"),       QStringLiteral("freq"),
    QStringLiteral("qsl_rcvd"),       QStringLiteral("lotw_qsl_rcvd"), QStringLiteral("qsl_sent"),
    QStringLiteral("dxcc"),           QStringLiteral("prop_mode"),     QStringLiteral("credit_granted"),
    QStringLiteral("rst_sent"),       QStringLiteral("rst_rcvd"),      QStringLiteral("notes"),
    QStringLiteral("gridsquare"),     QStringLiteral("vucc_grids"),    QStringLiteral("sat_name"),
};

// The base callsign of %1 (an SQL expression): of the parts between '/', the first that has
// the form of a callsign without prefix or suffix; NULL when none has. Migration 17 holds the
// same expression for the contacts that existed before the triggers.
const QString baseCallsignExpression = QStringLiteral(
    "(WITH tokenizedCallsign(word, csv) AS ("
    " SELECT '', %1||'/'"
    " UNION ALL"
    " SELECT substr(csv, 0, instr(csv, '/')), substr(csv, instr(csv, '/') + 1)"
    " FROM tokenizedCallsign WHERE csv <> '')"
    " SELECT word FROM tokenizedCallsign"
    " WHERE word <> ''"
    " AND word REGEXP '^([A-Z][0-9]|[A-Z]{1,2}|[0-9][A-Z])([0-9]|[0-9]+)([A-Z]+)$'"
    " LIMIT 1)");

// "old.n IS NOT new.n" for each column: NULL-safe, so filling an empty column counts as a
// change.
QStringList changeConditions(const QStringList &columns)
{
    QStringList conditions;
    conditions.reserve(columns.size());
    for (const QString &column : columns)
        conditions << QStringLiteral("old.\"%1\" IS NOT new.\"%2\"").arg(column, column);
    return conditions;
}

// The new upload status of one service: an unchanged 'Y' becomes 'M' when condition holds;
// whatever the statement wrote itself stays.
QString uploadStatusUpdate(const QString &column, const QString &condition = QString())
{
    QString when = QStringLiteral("old.%1 = 'Y' AND new.%1 = 'Y'").arg(column);
    if (!condition.isEmpty())
        when += QStringLiteral(" AND (%1)").arg(condition);
    return QStringLiteral("%1 = CASE WHEN %2 THEN 'M' ELSE new.%1 END").arg(column, when);
}

bool listRefreshEnabled = true;

// The reference lists of the start-up refresh, in their order, with the names shown.
struct RefreshedList
{
    LOVDownloader::SourceType type;
    const char *name;
};
const RefreshedList refreshedLists[] = {
    {LOVDownloader::CTY, QT_TRANSLATE_NOOP("DBSchemaMigration", "DXCC Entities")},
    {LOVDownloader::CLUBLOGCTY, QT_TRANSLATE_NOOP("DBSchemaMigration", "Clublog CTY.XML")},
    {LOVDownloader::SATLIST, QT_TRANSLATE_NOOP("DBSchemaMigration", "Sats Info")},
    {LOVDownloader::SOTASUMMITS, QT_TRANSLATE_NOOP("DBSchemaMigration", "SOTA Summits")},
    {LOVDownloader::WWFFDIRECTORY, QT_TRANSLATE_NOOP("DBSchemaMigration", "WWFF Records")},
    {LOVDownloader::IOTALIST, QT_TRANSLATE_NOOP("DBSchemaMigration", "IOTA Records")},
    {LOVDownloader::POTADIRECTORY, QT_TRANSLATE_NOOP("DBSchemaMigration", "POTA Records")},
    {LOVDownloader::MEMBERSHIPCONTENTLIST, QT_TRANSLATE_NOOP("DBSchemaMigration", "Membership Directory Records")},
};

// An unforced backup is due once the last one is this old.
constexpr int backupIntervalDays = 7;
// Older backups kept beside the new one.
constexpr qsizetype backupsKept = 10;

// The text columns of contacts that have an "_intl" twin since version 4.
const QStringList intlTwinColumns = {
    QStringLiteral("name"),   QStringLiteral("qth"),         QStringLiteral("comment"),
    QStringLiteral("my_antenna"), QStringLiteral("my_city"), QStringLiteral("my_rig"),
    QStringLiteral("my_sig"), QStringLiteral("my_sig_info"), QStringLiteral("sig"),
    QStringLiteral("sig_info"),
};

// One setting that version 34 moves from the old settings store into log_param: the old key
// and the typed write of its value under the new key.
struct SettingMove
{
    const char *oldKey;
    void (*write)(const QVariant &value);
};

const SettingMove settingMoves[] = {
    {"qrzcom/username", [](const QVariant &v) { LogParam::setQRZUsername(v.toString()); }},
    {"clublog/email", [](const QVariant &v) { LogParam::setClubLogRegEmail(v.toString()); }},
    {"clublog/upload_immediately", [](const QVariant &v) { LogParam::setClubLogUploadImmediately(v.toBool()); }},
    {"eqsl/username", [](const QVariant &v) { LogParam::setEqslUsername(v.toString()); }},
    {"eqsl/last_update", [](const QVariant &v) { LogParam::setDownloadQSLLastDate(QStringLiteral("eqsl"), v.toDate()); }},
    {"eqsl/last_qsoqsl", [](const QVariant &v) { LogParam::setDownloadQSLQsoQsl(QStringLiteral("eqsl"), v.toBool()); }},
    {"eqsl/last_QTHProfile",
     [](const QVariant &v) {
         LogParam::setDownloadQSLEqslLastQTHProfile(v.toString());
         LogParam::setUploadQSOEqslLastQTHProfile(v.toString());
     }},
    {"hamqth/username", [](const QVariant &v) { LogParam::setHamQTHUsername(v.toString()); }},
    {"hrdlog/callsign", [](const QVariant &v) { LogParam::setHRDLogRegCallsign(v.toString()); }},
    {"hrdlog/onair", [](const QVariant &v) { LogParam::setHRDLogOnAir(v.toBool()); }},
    {"vhc/username", [](const QVariant &v) { LogParam::setVHCChatUsername(v.toString()); }},
    {"lotw/username", [](const QVariant &v) { LogParam::setLotwUsername(v.toString()); }},
    {"lotw/tqsl", [](const QVariant &v) { LogParam::setLotwTQSLPath(v.toString()); }},
    {"lotw/last_update", [](const QVariant &v) { LogParam::setDownloadQSLLastDate(QStringLiteral("lotw"), v.toDate()); }},
    {"lotw/last_qsoqsl", [](const QVariant &v) { LogParam::setDownloadQSLQsoQsl(QStringLiteral("lotw"), v.toBool()); }},
    {"callbook/primary", [](const QVariant &v) { LogParam::setPrimaryCallbook(v.toString()); }},
    {"callbook/secondary", [](const QVariant &v) { LogParam::setSecondaryCallbook(v.toString()); }},
    {"callbook/weblookupurl", [](const QVariant &v) { LogParam::setCallbookWebLookupURL(v.toString()); }},
    {"network/notification/qso/adi_addrs", [](const QVariant &v) { LogParam::setNetworkNotifQSOAdiAddrs(v.toString()); }},
    {"network/notification/dxspot/addrs", [](const QVariant &v) { LogParam::setNetworkNotifDXSpotAddrs(v.toString()); }},
    {"network/notification/wsjtx/cqspot/addrs",
     [](const QVariant &v) { LogParam::setNetworkNotifWSJTXCQSpotAddrs(v.toString()); }},
    {"network/notification/alerts/spot/addrs",
     [](const QVariant &v) { LogParam::setNetworkNotifSpotAlertAddrs(v.toString()); }},
    {"network/notification/rig/state/addrs",
     [](const QVariant &v) { LogParam::setNetworkNotifRigStateAddrs(v.toString()); }},
    {"network/wsjtx_port", [](const QVariant &v) { LogParam::setNetworkWsjtxListenerPort(v.toInt()); }},
    {"network/wsjtx_forward", [](const QVariant &v) { LogParam::setNetworkWsjtxForwardAddrs(v.toString()); }},
    {"network/wsjtx_multicast", [](const QVariant &v) { LogParam::setNetworkWsjtxMulticastJoin(v.toBool()); }},
    {"network/wsjtx_multicast_addr", [](const QVariant &v) { LogParam::setNetworkWsjtxMulticastAddr(v.toString()); }},
    {"network/wsjtx_multicast_ttl", [](const QVariant &v) { LogParam::setNetworkWsjtxMulticastTTL(v.toInt()); }},
    {"memberlists/enabled", [](const QVariant &v) { LogParam::setEnabledMemberlists(v.toStringList()); }},
    {"alert/alert_aging", [](const QVariant &v) { LogParam::setAlertAging(v.toInt()); }},
    {"alert/state", [](const QVariant &v) { LogParam::setAlertWidgetState(v.toByteArray()); }},
    {"cwconsole/sendWord", [](const QVariant &v) { LogParam::setCWConsoleSendWord(v.toBool()); }},
    {"chat/last_selected_room", [](const QVariant &v) { LogParam::setChatSelectedRoom(v.toInt()); }},
    {"newcontact/frequency", [](const QVariant &v) { LogParam::setNewContactFreq(v.toDouble()); }},
    {"newcontact/mode", [](const QVariant &v) { LogParam::setNewContactMode(v.toString()); }},
    {"newcontact/submode", [](const QVariant &v) { LogParam::setNewContactSubmode(v.toString()); }},
    {"newcontact/power", [](const QVariant &v) { LogParam::setNewContactPower(v.toDouble()); }},
    {"newcontact/tabindex", [](const QVariant &v) { LogParam::setNewContactTabIndex(v.toInt()); }},
    {"newcontact/qslsent", [](const QVariant &v) { LogParam::setNewContactQslSent(v.toString()); }},
    {"newcontact/lotwqslsent", [](const QVariant &v) { LogParam::setNewContactLotwQslSent(v.toString()); }},
    {"newcontact/eqslqslsent", [](const QVariant &v) { LogParam::setNewContactEqslQslSent(v.toString()); }},
    {"newcontact/qslsentvia", [](const QVariant &v) { LogParam::setNewContactQSLVia(v.toString()); }},
    {"newcontact/propmode", [](const QVariant &v) { LogParam::setNewContactPropMode(v.toString()); }},
    {"newcontact/tabsexpanded", [](const QVariant &v) { LogParam::setNewContactTabsExpand(v.toBool()); }},
    {"newcontact/satname", [](const QVariant &v) { LogParam::setNewContactSatName(v.toString()); }},
    {"wsjtx/filter_dxcc_status", [](const QVariant &v) { LogParam::setWsjtxFilterDxccStatus(v.toUInt()); }},
    {"wsjtx/filter_cont_regexp", [](const QVariant &v) { LogParam::setWsjtxFilterContRegExp(v.toString()); }},
    {"wsjtx/filter_distance", [](const QVariant &v) { LogParam::setWsjtxFilterDistance(v.toInt()); }},
    {"wsjtx/filter_snr", [](const QVariant &v) { LogParam::setWsjtxFilterSNR(v.toInt()); }},
    {"wsjtx/filter_dx_member_list", [](const QVariant &v) { LogParam::setWsjtxFilterMemberLists(v.toStringList()); }},
    {"wsjtx/state", [](const QVariant &v) { LogParam::setWsjtxWidgetState(v.toByteArray()); }},
    {"dxc/filter_dxcc_status", [](const QVariant &v) { LogParam::setDXCFilterDXDxccStatus(v.toUInt()); }},
    {"dxc/filter_cont_regexp", [](const QVariant &v) { LogParam::setDXCFilterDXContRegExp(v.toString()); }},
    {"dxc/filter_spotter_cont_regexp",
     [](const QVariant &v) { LogParam::setDXCFilterSpotterContRegExp(v.toString()); }},
    {"dxc/filter_deduplication", [](const QVariant &v) { LogParam::setDXCFilterDedup(v.toBool()); }},
    {"dxc/filter_duplicationtime", [](const QVariant &v) { LogParam::setDXCFilterDedupTime(v.toInt()); }},
    {"dxc/filter_deduplicationfreq", [](const QVariant &v) { LogParam::setDXCFilterDedupFreq(v.toInt()); }},
    {"dxc/filter_dx_member_list", [](const QVariant &v) { LogParam::setDXCFilterDXMemberLists(v.toStringList()); }},
    {"dxc/autoconnect", [](const QVariant &v) { LogParam::setDXCAutoconnect(v.toBool()); }},
    {"dxc/keepqsos", [](const QVariant &v) { LogParam::setDXCKeepQSOs(v.toBool()); }},
    {"dxc/dxtablestate", [](const QVariant &v) { LogParam::setDXCDXTableState(v.toByteArray()); }},
    {"dxc/wcytablestate", [](const QVariant &v) { LogParam::setDXCWCYTableState(v.toByteArray()); }},
    {"dxc/wwvtablestate", [](const QVariant &v) { LogParam::setDXCWWVTableState(v.toByteArray()); }},
    {"dxc/toalltablestate", [](const QVariant &v) { LogParam::setDXCToAllTableState(v.toByteArray()); }},
    {"dxc/consolefontsize", [](const QVariant &v) { LogParam::setDXCConsoleFontSize(v.toInt()); }},
    {"dxc/servers", [](const QVariant &v) { LogParam::setDXCServerList(v.toStringList()); }},
    {"dxc/last_server", [](const QVariant &v) { LogParam::setDXCLastServer(v.toString()); }},
    {"logbook/state", [](const QVariant &v) { LogParam::setLogbookMainTableState(v.toByteArray()); }},
    {"logbook/filters/band", [](const QVariant &v) { LogParam::setLogbookBandFilter(v.toString()); }},
    {"logbook/filters/mode", [](const QVariant &v) { LogParam::setLogbookModeFilter(v.toString()); }},
    {"logbook/filters/country", [](const QVariant &v) { LogParam::setLogbookCountryFilter(v.toString()); }},
    {"logbook/filters/user", [](const QVariant &v) { LogParam::setLogbookUserFilter(v.toString()); }},
    {"logbook/filters/member", [](const QVariant &v) { LogParam::setLogbookClubFilter(v.toString()); }},
    {"alertbeep", [](const QVariant &v) { LogParam::setMainWindowAlertBeep(v.toBool()); }},
    {"darkmode", [](const QVariant &v) { LogParam::setMainWindowDarkMode(v.toBool() ? 1 : 0); }},
    {"geometry", [](const QVariant &v) { LogParam::setMainWindowGeometry(v.toByteArray()); }},
    {"windowState", [](const QVariant &v) { LogParam::setMainWindowState(v.toByteArray()); }},
    {"bandmapwidgets", [](const QVariant &v) { LogParam::setMainWindowBandmapWidgets(v.toString()); }},
};

// The old mode switches of the cluster filter, in the order of the pattern that replaces them,
// with the mode group each one showed.
QList<std::pair<QString, QString>> modeSwitches()
{
    return {{QStringLiteral("dxc/filter_mode_cw"), BandPlan::MODE_GROUP_STRING_CW},
            {QStringLiteral("dxc/filter_mode_phone"), BandPlan::MODE_GROUP_STRING_PHONE},
            {QStringLiteral("dxc/filter_mode_digital"), BandPlan::MODE_GROUP_STRING_DIGITAL},
            {QStringLiteral("dxc/filter_mode_ft8"), BandPlan::MODE_GROUP_STRING_FTX}};
}

// The ADI export column sets, each stored under "export/" and its name in the old store.
const QStringList exportColumnSets = {QStringLiteral("min"), QStringLiteral("qsl"), QStringLiteral("c1"),
                                      QStringLiteral("c2"), QStringLiteral("c3")};

} // namespace

DBSchemaMigration::DBSchemaMigration(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

QString DBSchemaMigration::scriptPath(int version)
{
    return QStringLiteral(":/res/sql/migration_%1.sql").arg(version, 3, 10, QLatin1Char('0'));
}

bool DBSchemaMigration::run(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    // The steps write settings in SQL, behind the store's back (step 36 rewrites one): what
    // the store cached before may be wrong after the run, whichever way it ends.
    const auto forgetCachedSettings = qScopeGuard([] { LogParam::clearCache(); });

    const int currentVersion = getVersion();

    if (currentVersion == latestVersion) {
        qCDebug(lcRuntime) << "Database schema already up to date";
        if (listRefreshEnabled)
            updateExternalResource(force);
        return true;
    }

    if (currentVersion > latestVersion) {
        qCCritical(lcRuntime) << "Database from the future" << currentVersion;
        return false;
    }

    qCDebug(lcRuntime) << "Backup before migration";
    backupAllQSOsToADX(true);

    qCDebug(lcRuntime) << "Starting database migration";

    // Shown without a modal loop: the steps run one after another on this thread. A process
    // without widgets (a tool, a core test) migrates without it.
    std::unique_ptr<QProgressDialog> progress;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Migrating the database..."),
                                                     QString(), currentVersion, latestVersion);
        progress->show();
    }
    const auto closeProgress = [&progress] {
        if (progress)
            progress->close();
    };

    int version = getVersion();
    while (version < latestVersion) {
        if (!migrate(version + 1) || getVersion() == version) {
            closeProgress();
            return false;
        }

        // A fresh connection for the next step; foreign keys and the SQL functions belong to
        // the connection and are set again.
        {
            QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
            db.close();
            if (!db.open()) {
                closeProgress();
                qCCritical(lcRuntime) << db.lastError();
                return false;
            }
        }
        if (!LogDatabase::instance()->setConnectionPragmas()
            || !LogDatabase::instance()->createSQLFunctions()) {
            closeProgress();
            return false;
        }

        if (progress)
            progress->setValue(version);
        version = getVersion();
    }

    if (!refreshUploadStatusTrigger()) {
        qCCritical(lcRuntime) << "Cannot refresh Upload Status Trigger";
        closeProgress();
        return false;
    }

    closeProgress();
    if (listRefreshEnabled)
        updateExternalResource(force);
    qCDebug(lcRuntime) << "Database migration successful";
    return true;
}

int DBSchemaMigration::getVersion()
{
    TUVO_TRACE_ENTRY;

    int version = 0;
    QSqlQuery query;
    if (query.exec(QStringLiteral("SELECT version FROM schema_versions ORDER BY version DESC LIMIT 1"))
        && query.first()) {
        version = query.value(0).toInt();
    }
    qCDebug(lcRuntime) << "Database version" << version;
    return version;
}

bool DBSchemaMigration::migrate(int version)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << version;

    qCDebug(lcRuntime) << "migrate to" << version;

    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction()) {
        qCCritical(lcRuntime) << "transaction failed";
        return false;
    }

    if (runSqlFile(scriptPath(version)) && functionMigration(version) && setVersion(version)
        && db.commit()) {
        return true;
    }

    if (!db.rollback())
        qCCritical(lcRuntime) << "rollback failed";
    return false;
}

bool DBSchemaMigration::runSqlFile(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    QFile file(path);
    QString text;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        text = QString::fromUtf8(file.readAll());

    const QStringList statements =
        text.split(QLatin1Char('\n')).join(QLatin1Char(' ')).split(QLatin1Char(';'));
    qCDebug(lcRuntime) << statements;

    for (const QString &statement : statements) {
        if (statement.trimmed().isEmpty())
            continue;

        qCDebug(lcRuntime) << statement;
        QSqlQuery query;
        if (!query.exec(statement)) {
            qCDebug(lcRuntime) << query.lastError();
            return false;
        }
        query.finish();
    }
    return true;
}

bool DBSchemaMigration::setVersion(int version)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << version;

    QSqlQuery query;
    if (!query.prepare(QStringLiteral(
            "INSERT INTO schema_versions (version, updated) VALUES (:version, datetime('now'))"))) {
        qCWarning(lcRuntime) << "Cannot prepare Insert statement";
    }
    query.bindValue(QStringLiteral(":version"), version);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "setting schema version failed" << query.lastError();
        return false;
    }
    return true;
}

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
        settings2DB();
        return true;
    case 35:
        removeSettings2DB();
        return true;
    default:
        return true;
    }
}

bool DBSchemaMigration::fixIntlFields()
{
    TUVO_TRACE_ENTRY;

    QStringList selected{QStringLiteral("id")};
    QStringList assignments;
    for (const QString &column : intlTwinColumns) {
        selected << column << column + QStringLiteral("_intl");
        assignments << QStringLiteral("%1 = :%1").arg(column);
    }

    QSqlQuery select;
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

QString DBSchemaMigration::fixIntlField(const QSqlQuery &query, const QString &columnName,
                                        const QString &columnNameIntl)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << columnName << columnNameIntl;

    const QString plain = query.value(columnName).toString();
    if (!plain.isEmpty())
        return Data::removeAccents(plain);
    const QString intl = query.value(columnNameIntl).toString();
    if (!intl.isEmpty())
        return Data::removeAccents(intl);
    // Nothing to derive: NULL stays NULL and an empty text stays empty.
    return plain;
}

bool DBSchemaMigration::insertUUID()
{
    TUVO_TRACE_ENTRY;
    return LogParam::setLogId(QUuid::createUuid().toString());
}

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

    // A short-lived lookup object: the shared one prepares its queries once, and must not do so
    // on the schema of an unfinished migration.
    Data data;
    while (select.next()) {
        const DxccEntity entity = data.lookupDxcc(select.value(0).toString());
        if (entity.dxcc == 0)
            continue;
        update.bindValue(QStringLiteral(":my_dxcc"), entity.dxcc);
        update.bindValue(QStringLiteral(":my_itu_zone"), entity.ituz);
        update.bindValue(QStringLiteral(":my_cq_zone"), entity.cqz);
        update.bindValue(QStringLiteral(":my_country_intl"), entity.country);
        update.bindValue(QStringLiteral(":my_country"), Data::removeAccents(entity.country));
        update.bindValue(QStringLiteral(":station_callsign"), select.value(0));
        if (!update.exec()) {
            qCWarning(lcRuntime) << "Cannot exec a migration script - fillMyDXCC 2" << update.lastError();
            return false;
        }
    }
    return true;
}

bool DBSchemaMigration::importQSLCards2DB()
{
    TUVO_TRACE_ENTRY;

    QSettings settings;
    const QDir folder(settings
                          .value(QStringLiteral("paperqsl/qslfolder"),
                                 QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                          .toString());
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
        insert.bindValue(QStringLiteral(":data"), QString::fromLatin1(file.readAll().toBase64()));
        // One card that cannot be stored (a second file of the same card, a contact that is
        // gone) does not stop the others.
        if (!insert.exec()) {
            qCWarning(lcRuntime) << "Cannot import QSL file" << info.absoluteFilePath() << insert.lastError();
            continue;
        }
        qCDebug(lcRuntime) << "File matched - imported";
    }

    settings.remove(QStringLiteral("paperqsl/qslfolder"));
    settings.remove(QStringLiteral("eqsl/qslfolder"));
    return true;
}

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

    Data data;
    while (select.next()) {
        const QString callsign = select.value(0).toString().toUpper();
        const DxccEntity entity = data.lookupDxcc(callsign);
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

bool DBSchemaMigration::resetConfigs()
{
    TUVO_TRACE_ENTRY;

    QSettings settings;
    settings.remove(QStringLiteral("last_cty_update"));
    settings.remove(QStringLiteral("wsjtx/state"));
    return true;
}

bool DBSchemaMigration::profiles2DB()
{
    TUVO_TRACE_ENTRY;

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
    query.bindValue(QStringLiteral(":profileName"), profileName);
    query.bindValue(QStringLiteral(":profileName2"), profileName);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot update the profile" << tableName << profileName << query.lastError();
        return false;
    }
    return true;
}

bool DBSchemaMigration::settings2DB()
{
    TUVO_TRACE_ENTRY;

    // Old stores hold the export column sets as QSet<int> values, read back by type name.
    qRegisterMetaType<QSet<int>>("QSet<int>");

    QSettings settings;
    for (const SettingMove &move : settingMoves) {
        const QString key = QString::fromLatin1(move.oldKey);
        if (settings.contains(key))
            move.write(settings.value(key));
    }

    for (const QString &mapId : {QStringLiteral("onlinemap"), QStringLiteral("qsodetail")}) {
        settings.beginGroup(mapId + QStringLiteral("/layerstate"));
        const QStringList layers = settings.allKeys();
        for (const QString &layer : layers)
            LogParam::setMapLayerState(mapId, layer, settings.value(layer).toBool());
        settings.endGroup();
    }

    // The four mode switches became one pattern of the mode groups shown.
    bool anyModeSwitch = false;
    QString modePattern = QStringLiteral("NOTHING");
    for (const auto &[key, group] : modeSwitches()) {
        anyModeSwitch = anyModeSwitch || settings.contains(key);
        if (settings.value(key, true).toBool())
            modePattern += QLatin1Char('|') + group;
    }
    if (anyModeSwitch)
        LogParam::setDXCFilterDXModeRegExp(modePattern);

    // One switch per band became the list of bands left out.
    QStringList excludedBands;
    const QList<Band> bands = BandPlan::bandsList(false, true);
    for (const Band &band : bands) {
        if (!settings.value(QStringLiteral("dxc/filter_band_") + band.name, true).toBool())
            excludedBands << band.name;
    }
    if (!excludedBands.isEmpty())
        LogParam::setDXCFilterExcludedBands(excludedBands);

    for (const QString &setName : exportColumnSets) {
        const QString key = QStringLiteral("export/") + setName;
        if (settings.contains(key))
            LogParam::setExportAdiColumns(setName, settings.value(key).value<QSet<int>>());
    }
    return true;
}

bool DBSchemaMigration::removeSettings2DB()
{
    TUVO_TRACE_ENTRY;

    QSettings settings;
    for (const SettingMove &move : settingMoves)
        settings.remove(QString::fromLatin1(move.oldKey));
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

bool DBSchemaMigration::createTriggers()
{
    TUVO_TRACE_ENTRY;

    const QString baseCallsign = baseCallsignExpression.arg(QStringLiteral("NEW.callsign"));
    const QString upsert =
        QStringLiteral("INSERT OR REPLACE INTO contacts_autovalue (contactid, base_callsign) "
                       "VALUES (NEW.id, %1); ")
            .arg(baseCallsign);

    QSqlQuery query;
    if (!query.exec(QStringLiteral("CREATE TRIGGER update_callsign_contacts_autovalue AFTER UPDATE ON "
                                   "contacts FOR EACH ROW WHEN OLD.callsign <> NEW.callsign BEGIN ")
                    + upsert + QStringLiteral("END;"))) {
        qCWarning(lcRuntime) << "Cannot create trigger update_callsign_contacts_autovalue "
                             << query.lastError().text();
        return false;
    }

    if (!query.exec(QStringLiteral("CREATE TRIGGER insert_contacts_autovalue AFTER INSERT ON contacts "
                                   "FOR EACH ROW BEGIN ")
                    + upsert + QStringLiteral("END;"))) {
        qCWarning(lcRuntime) << "Cannot create trigger insert_contacts_autovalue "
                             << query.lastError().text();
        return false;
    }
    return true;
}

bool DBSchemaMigration::refreshUploadStatusTrigger()
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    if (!query.exec(QStringLiteral(
            "SELECT name FROM PRAGMA_TABLE_INFO('contacts') WHERE name NOT IN ("
            "'clublog_qso_upload_date', 'clublog_qso_upload_status', "
            "'hrdlog_qso_upload_date', 'hrdlog_qso_upload_status', "
            "'qrzcom_qso_upload_date', 'qrzcom_qso_upload_status', "
            "'hamlogeu_qso_upload_date', 'hamlogeu_qso_upload_status', "
            "'hamqth_qso_upload_date', 'hamqth_qso_upload_status')"))) {
        qCWarning(lcRuntime) << "Cannot get Contacts columns" << query.lastError();
        return false;
    }

    QStringList counted;
    while (query.next())
        counted << query.value(0).toString();

    QStringList watched;
    watched.reserve(counted.size());
    for (const QString &column : counted)
        watched << QStringLiteral("\"%1\"").arg(column);

    if (!query.exec(QStringLiteral("DROP TRIGGER IF EXISTS update_contacts_upload_status"))) {
        qCWarning(lcRuntime) << "Cannot drop all Update Contacts Upload Trigger" << query.lastError();
        return false;
    }

    const QString hrdlogChanged = changeConditions(hrdlogUploadFields).join(QStringLiteral(" OR "));
    const QString clublogChanged = changeConditions(clublogUploadFields).join(QStringLiteral(" OR "));

    const QString statement =
        QStringLiteral("CREATE TRIGGER update_contacts_upload_status AFTER UPDATE OF %1 ON contacts "
                       "WHEN (%2) BEGIN "
                       "UPDATE contacts SET %3, %4, %5, %6, %7 WHERE id = new.id; "
                       "UPDATE contacts_autovalue SET wavelog_qso_upload_status = 'M' "
                       "WHERE contactid = new.id AND wavelog_qso_upload_status = 'Y'; "
                       "END")
            .arg(watched.join(QLatin1Char(',')),
                 changeConditions(counted).join(QStringLiteral(" OR ")),
                 uploadStatusUpdate(QStringLiteral("hrdlog_qso_upload_status"), hrdlogChanged),
                 uploadStatusUpdate(QStringLiteral("qrzcom_qso_upload_status")),
                 uploadStatusUpdate(QStringLiteral("hamlogeu_qso_upload_status")),
                 uploadStatusUpdate(QStringLiteral("hamqth_qso_upload_status")),
                 uploadStatusUpdate(QStringLiteral("clublog_qso_upload_status"), clublogChanged));

    if (!query.exec(statement)) {
        qCWarning(lcRuntime) << "Cannot create Update Contacts Upload Trigger" << statement
                             << query.lastError();
        return false;
    }
    return true;
}

void DBSchemaMigration::setListRefreshEnabled(bool enabled)
{
    listRefreshEnabled = enabled;
}

bool DBSchemaMigration::updateExternalResource(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCDebug(lcRuntime) << "No widgets - reference lists are not refreshed";
        return true;
    }

    LOVDownloader downloader;
    QProgressDialog dialog;

    connect(&downloader, &LOVDownloader::processingSize, &dialog,
            [&dialog](qlonglong size) { dialog.setMaximum(int(qMin<qlonglong>(size, INT_MAX))); });
    connect(&downloader, &LOVDownloader::progress, &dialog,
            [&dialog](qlonglong count) { dialog.setValue(int(qMin<qlonglong>(count, INT_MAX))); });
    connect(&downloader, &LOVDownloader::finished, &dialog, [&dialog](bool result) { dialog.done(result ? 1 : 0); });
    connect(&downloader, &LOVDownloader::noUpdate, &dialog, &QProgressDialog::cancel);
    connect(&dialog, &QProgressDialog::canceled, &downloader, &LOVDownloader::abortRequest);

    const int total = int(std::size(refreshedLists));
    for (int step = 0; step < total; ++step)
        updateExternalResourceProgress(dialog, downloader, refreshedLists[step].type,
                                       QStringLiteral("(%1/%2)").arg(step + 1).arg(total), force);
    return true;
}

void DBSchemaMigration::updateExternalResourceProgress(QProgressDialog &dialog, LOVDownloader &downloader,
                                                       const LOVDownloader::SourceType &sourceType,
                                                       const QString &counter, bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sourceType << counter << force;

    dialog.reset();

    QString name = tr("List of Values");
    for (const RefreshedList &list : refreshedLists) {
        if (list.type == sourceType)
            name = tr(list.name);
    }

    dialog.setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    dialog.setLabelText(tr("Updating ") + name + QLatin1Char(' ') + counter + QStringLiteral(" ..."));
    dialog.setMinimum(0);
    dialog.setModal(true);
    dialog.show();

    // Returns at once: a list that needs no refresh has already cancelled the dialog; any
    // other ends the dialog's run below with the downloader's result.
    downloader.update(sourceType, force);
    if (dialog.wasCanceled()) {
        qCDebug(lcRuntime) << "Update was canceled";
        return;
    }

    if (dialog.exec() == 0)
        QMessageBox::warning(nullptr, QMessageBox::tr("Tuvo Warning"), name + tr(" Update Failed"));
}

bool DBSchemaMigration::backupAllQSOsToADX(bool force)
{
    return backupAllQSOsToADX(force, QDate::currentDate());
}

bool DBSchemaMigration::backupAllQSOsToADX(bool force, const QDate &today)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force << today;

    // A database before its first migration has neither settings nor contacts yet: no last
    // date to read or store, and an empty log to back up.
    const QStringList tables = QSqlDatabase::database().tables();
    const bool hasSettings = tables.contains(QStringLiteral("log_param"));
    const QDate lastBackup = hasSettings ? LogParam::getLastBackupDate() : QDate();
    qCDebug(lcRuntime) << "The last backup date" << lastBackup;
    qCDebug(lcRuntime) << "Force" << force;

    if (!force && lastBackup.isValid() && lastBackup.addDays(backupIntervalDays) > today) {
        qCDebug(lcRuntime) << "Backup skipped";
        return true;
    }

    const QDir dir = LogDatabase::dataDir();
    const QString fileName = QStringLiteral("tuvo_backup_%1.adx").arg(today.toString(QStringLiteral("yyyyMMdd")));
    const QString path = dir.filePath(fileName);

    static const QRegularExpression backupName(QStringLiteral("^tuvo_backup_\\d{8}(\\d{6})?\\.adx$"));
    QStringList backups = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted).filter(backupName);
    qCDebug(lcRuntime) << backups;

    if (!force && backups.contains(fileName)) {
        qCDebug(lcRuntime).noquote() << "Backup for today already exists: " + fileName;
        return true;
    }

    // The backup is written beside its final name and takes that name only once it is
    // complete, so that a failed backup neither leaves a short file nor replaces a good one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(lcRuntime).noquote() << "Cannot open backup file " + path + " for writing";
        return false;
    }

    qCDebug(lcRuntime).noquote() << "Exporting a Database backup to " + path;
    {
        QTextStream stream(&file);
        AdxFormat adx(stream);
        const long written = tables.contains(QStringLiteral("contacts")) ? adx.runExport()
                                                                          : adx.runExport(QList<QSqlRecord>());
        stream.flush();
        if (written < 0 || stream.status() != QTextStream::Ok) {
            qCWarning(lcRuntime).noquote() << "Cannot export the contacts to " + path + " - " + adx.lastError();
            file.cancelWriting();
            return false;
        }
        qCDebug(lcRuntime) << written << "contacts exported";
    }
    if (!file.commit()) {
        qCWarning(lcRuntime).noquote() << "Cannot write backup file " + path + " - " + file.errorString();
        return false;
    }

    // Only now that a good backup exists: the oldest go until backupsKept remain. The one just
    // written is never among them, whatever the other names say.
    if (backups.size() >= backupsKept) {
        backups.sort();
        qsizetype remaining = backups.size();
        for (const QString &old : std::as_const(backups)) {
            if (remaining <= backupsKept)
                break;
            if (old == fileName)
                continue;
            const QString oldPath = dir.absoluteFilePath(old);
            qCDebug(lcRuntime).noquote() << "Removing old backup file: " + oldPath;
            if (!QFile::remove(oldPath))
                qCWarning(lcRuntime).noquote() << "Failed to remove old backup file: " + oldPath;
            --remaining;
        }
    }

    if (hasSettings)
        LogParam::setLastBackupDate(today);
    qCDebug(lcRuntime) << "Database backup finished";
    return true;
}

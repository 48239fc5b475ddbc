/*
 * Serves the contacts table with translated column titles, an extra Mode/Submode column after the
 * table's own, and flags, QSL icons and tool tips. A cell edit goes through planEdit, which turns
 * it into a list of dependent cell writes. writeRow then either leaves those writes pending or
 * stores them as one UPDATE and reads the row back. select loads rows into a CompactSqlResult and,
 * when SQLite would sort whole rows, orders only the row ids. The flags m_probing, m_installing,
 * m_rows, m_rowsInserted and m_collectingWrites pass state between select, queryChange, rowCount,
 * selectRow and storeAndAnnounce, so they must be set and cleared around the base-class calls
 * exactly as shown.
 */
#include "models/logbookmodel.h"

#include <QCoreApplication>
#include <QIcon>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextDocument>

#include <sqlite3.h>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "core/logwritetransaction.h"
#include "core/sqlitehandle.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "models/compactsqlresult.h"

TUVO_LOGGING_MODULE("tuvo.models.logbookmodel")

const QMap<int, QString> LogbookModel::columnTitles = {
    {COLUMN_ID, QT_TRANSLATE_NOOP("LogbookModel", "QSO ID")},
    {COLUMN_START_TIME, QT_TRANSLATE_NOOP("LogbookModel", "Time on")},
    {COLUMN_END_TIME, QT_TRANSLATE_NOOP("LogbookModel", "Time off")},
    {COLUMN_CALLSIGN, QT_TRANSLATE_NOOP("LogbookModel", "Call")},
    {COLUMN_RST_SENT, QT_TRANSLATE_NOOP("LogbookModel", "RSTs")},
    {COLUMN_RST_RCVD, QT_TRANSLATE_NOOP("LogbookModel", "RSTr")},
    {COLUMN_FREQ, QT_TRANSLATE_NOOP("LogbookModel", "Frequency")},
    {COLUMN_BAND, QT_TRANSLATE_NOOP("LogbookModel", "Band")},
    {COLUMN_MODE, QT_TRANSLATE_NOOP("LogbookModel", "Mode")},
    {COLUMN_SUBMODE, QT_TRANSLATE_NOOP("LogbookModel", "Submode")},
    {COLUMN_NAME, QT_TRANSLATE_NOOP("LogbookModel", "Name (ASCII)")},
    {COLUMN_QTH, QT_TRANSLATE_NOOP("LogbookModel", "QTH (ASCII)")},
    {COLUMN_GRIDSQUARE, QT_TRANSLATE_NOOP("LogbookModel", "Gridsquare")},
    {COLUMN_DXCC, QT_TRANSLATE_NOOP("LogbookModel", "DXCC")},
    {COLUMN_COUNTRY, QT_TRANSLATE_NOOP("LogbookModel", "Country (ASCII)")},
    {COLUMN_CONT, QT_TRANSLATE_NOOP("LogbookModel", "Continent")},
    {COLUMN_CQZ, QT_TRANSLATE_NOOP("LogbookModel", "CQZ")},
    {COLUMN_ITUZ, QT_TRANSLATE_NOOP("LogbookModel", "ITU")},
    {COLUMN_PFX, QT_TRANSLATE_NOOP("LogbookModel", "Prefix")},
    {COLUMN_STATE, QT_TRANSLATE_NOOP("LogbookModel", "State")},
    {COLUMN_CNTY, QT_TRANSLATE_NOOP("LogbookModel", "County")},
    {COLUMN_IOTA, QT_TRANSLATE_NOOP("LogbookModel", "IOTA")},
    {COLUMN_QSL_RCVD, QT_TRANSLATE_NOOP("LogbookModel", "QSLr")},
    {COLUMN_QSL_RDATE, QT_TRANSLATE_NOOP("LogbookModel", "QSLr Date")},
    {COLUMN_QSL_SENT, QT_TRANSLATE_NOOP("LogbookModel", "QSLs")},
    {COLUMN_QSL_SDATE, QT_TRANSLATE_NOOP("LogbookModel", "QSLs Date")},
    {COLUMN_LOTW_QSL_RCVD, QT_TRANSLATE_NOOP("LogbookModel", "LoTWr")},
    {COLUMN_LOTW_QSLRDATE, QT_TRANSLATE_NOOP("LogbookModel", "LoTWr Date")},
    {COLUMN_LOTW_QSL_SENT, QT_TRANSLATE_NOOP("LogbookModel", "LoTWs")},
    {COLUMN_LOTW_QSLSDATE, QT_TRANSLATE_NOOP("LogbookModel", "LoTWs Date")},
    {COLUMN_TX_PWR, QT_TRANSLATE_NOOP("LogbookModel", "TX PWR")},
    {COLUMN_FIELDS, QT_TRANSLATE_NOOP("LogbookModel", "Additional Fields")},
    {COLUMN_ADDRESS, QT_TRANSLATE_NOOP("LogbookModel", "Address (ASCII)")},
    {COLUMN_ADDRESS_INTL, QT_TRANSLATE_NOOP("LogbookModel", "Address")},
    {COLUMN_AGE, QT_TRANSLATE_NOOP("LogbookModel", "Age")},
    {COLUMN_A_INDEX, QT_TRANSLATE_NOOP("LogbookModel", "A-Index")},
    {COLUMN_ANT_AZ, QT_TRANSLATE_NOOP("LogbookModel", "Antenna Az")},
    {COLUMN_ANT_EL, QT_TRANSLATE_NOOP("LogbookModel", "Antenna El")},
    {COLUMN_ANT_PATH, QT_TRANSLATE_NOOP("LogbookModel", "Signal Path")},
    {COLUMN_ARRL_SECT, QT_TRANSLATE_NOOP("LogbookModel", "ARRL Section")},
    {COLUMN_AWARD_SUBMITTED, QT_TRANSLATE_NOOP("LogbookModel", "Award Submitted")},
    {COLUMN_AWARD_GRANTED, QT_TRANSLATE_NOOP("LogbookModel", "Award Granted")},
    {COLUMN_BAND_RX, QT_TRANSLATE_NOOP("LogbookModel", "Band RX")},
    {COLUMN_CHECK, QT_TRANSLATE_NOOP("LogbookModel", "Contest Check")},
    {COLUMN_CLASS, QT_TRANSLATE_NOOP("LogbookModel", "Class")},
    {COLUMN_CLUBLOG_QSO_UPLOAD_DATE, QT_TRANSLATE_NOOP("LogbookModel", "ClubLog Upload Date")},
    {COLUMN_CLUBLOG_QSO_UPLOAD_STATUS, QT_TRANSLATE_NOOP("LogbookModel", "ClubLog Upload State")},
    {COLUMN_COMMENT, QT_TRANSLATE_NOOP("LogbookModel", "Comment (ASCII)")},
    {COLUMN_COMMENT_INTL, QT_TRANSLATE_NOOP("LogbookModel", "Comment")},
    {COLUMN_CONTACTED_OP, QT_TRANSLATE_NOOP("LogbookModel", "Contacted Operator")},
    {COLUMN_CONTEST_ID, QT_TRANSLATE_NOOP("LogbookModel", "Contest ID")},
    {COLUMN_COUNTRY_INTL, QT_TRANSLATE_NOOP("LogbookModel", "Country")},
    {COLUMN_CREDIT_SUBMITTED, QT_TRANSLATE_NOOP("LogbookModel", "Credit Submitted")},
    {COLUMN_CREDIT_GRANTED, QT_TRANSLATE_NOOP("LogbookModel", "Credit Granted")},
    {COLUMN_DARC_DOK, QT_TRANSLATE_NOOP("LogbookModel", "DOK")},
    {COLUMN_DISTANCE, QT_TRANSLATE_NOOP("LogbookModel", "Distance")},
    {COLUMN_EMAIL, QT_TRANSLATE_NOOP("LogbookModel", "Email")},
    {COLUMN_EQ_CALL, QT_TRANSLATE_NOOP("LogbookModel", "Owner Callsign")},
    {COLUMN_EQSL_QSLRDATE, QT_TRANSLATE_NOOP("LogbookModel", "eQSLr Date")},
    {COLUMN_EQSL_QSLSDATE, QT_TRANSLATE_NOOP("LogbookModel", "eQSLs Date")},
    {COLUMN_EQSL_QSL_RCVD, QT_TRANSLATE_NOOP("LogbookModel", "eQSLr")},
    {COLUMN_EQSL_QSL_SENT, QT_TRANSLATE_NOOP("LogbookModel", "eQSLs")},
    {COLUMN_FISTS, QT_TRANSLATE_NOOP("LogbookModel", "FISTS Number")},
    {COLUMN_FISTS_CC, QT_TRANSLATE_NOOP("LogbookModel", "FISTS CC")},
    {COLUMN_FORCE_INIT, QT_TRANSLATE_NOOP("LogbookModel", "EME Init")},
    {COLUMN_FREQ_RX, QT_TRANSLATE_NOOP("LogbookModel", "Frequency RX")},
    {COLUMN_GUEST_OP, QT_TRANSLATE_NOOP("LogbookModel", "Guest Operator")},
    {COLUMN_HRDLOG_QSO_UPLOAD_DATE, QT_TRANSLATE_NOOP("LogbookModel", "HRDLog Upload Date")},
    {COLUMN_HRDLOG_QSO_UPLOAD_STATUS, QT_TRANSLATE_NOOP("LogbookModel", "HRDLog Upload Status")},
    {COLUMN_IOTA_ISLAND_ID, QT_TRANSLATE_NOOP("LogbookModel", "IOTA Island ID")},
    {COLUMN_K_INDEX, QT_TRANSLATE_NOOP("LogbookModel", "K-Index")},
    {COLUMN_LAT, QT_TRANSLATE_NOOP("LogbookModel", "Latitude")},
    {COLUMN_LON, QT_TRANSLATE_NOOP("LogbookModel", "Longitude")},
    {COLUMN_MAX_BURSTS, QT_TRANSLATE_NOOP("LogbookModel", "Max Bursts")},
    {COLUMN_MS_SHOWER, QT_TRANSLATE_NOOP("LogbookModel", "MS Shower Name")},
    {COLUMN_MY_ANTENNA, QT_TRANSLATE_NOOP("LogbookModel", "My Antenna (ASCII)")},
    {COLUMN_MY_ANTENNA_INTL, QT_TRANSLATE_NOOP("LogbookModel", "My Antenna")},
    {COLUMN_MY_CITY, QT_TRANSLATE_NOOP("LogbookModel", "My City (ASCII)")},
    {COLUMN_MY_CITY_INTL, QT_TRANSLATE_NOOP("LogbookModel", "My City")},
    {COLUMN_MY_CNTY, QT_TRANSLATE_NOOP("LogbookModel", "My County")},
    {COLUMN_MY_COUNTRY, QT_TRANSLATE_NOOP("LogbookModel", "My Country (ASCII)")},
    {COLUMN_MY_COUNTRY_INTL, QT_TRANSLATE_NOOP("LogbookModel", "My Country")},
    {COLUMN_MY_CQ_ZONE, QT_TRANSLATE_NOOP("LogbookModel", "My CQZ")},
    {COLUMN_MY_DXCC, QT_TRANSLATE_NOOP("LogbookModel", "My DXCC")},
    {COLUMN_MY_FISTS, QT_TRANSLATE_NOOP("LogbookModel", "My FISTS")},
    {COLUMN_MY_GRIDSQUARE, QT_TRANSLATE_NOOP("LogbookModel", "My Gridsquare")},
    {COLUMN_MY_IOTA, QT_TRANSLATE_NOOP("LogbookModel", "My IOTA")},
    {COLUMN_MY_IOTA_ISLAND_ID, QT_TRANSLATE_NOOP("LogbookModel", "My IOTA Island ID")},
    {COLUMN_MY_ITU_ZONE, QT_TRANSLATE_NOOP("LogbookModel", "My ITU")},
    {COLUMN_MY_LAT, QT_TRANSLATE_NOOP("LogbookModel", "My Latitude")},
    {COLUMN_MY_LON, QT_TRANSLATE_NOOP("LogbookModel", "My Longitude")},
    {COLUMN_MY_NAME, QT_TRANSLATE_NOOP("LogbookModel", "My Name (ASCII)")},
    {COLUMN_MY_NAME_INTL, QT_TRANSLATE_NOOP("LogbookModel", "My Name")},
    {COLUMN_MY_POSTAL_CODE, QT_TRANSLATE_NOOP("LogbookModel", "My Postal Code (ASCII)")},
    {COLUMN_MY_POSTAL_CODE_INTL, QT_TRANSLATE_NOOP("LogbookModel", "My Postal Code")},
    {COLUMN_MY_RIG, QT_TRANSLATE_NOOP("LogbookModel", "My Rig (ASCII)")},
    {COLUMN_MY_RIG_INTL, QT_TRANSLATE_NOOP("LogbookModel", "My Rig")},
    {COLUMN_MY_SIG, QT_TRANSLATE_NOOP("LogbookModel", "My Special Interest Activity (ASCII)")},
    {COLUMN_MY_SIG_INTL, QT_TRANSLATE_NOOP("LogbookModel", "My Special Interest Activity")},
    {COLUMN_MY_SIG_INFO, QT_TRANSLATE_NOOP("LogbookModel", "My Spec. Interes Activity Info (ASCII)")},
    {COLUMN_MY_SIG_INFO_INTL, QT_TRANSLATE_NOOP("LogbookModel", "My Spec. Interest Activity Info")},
    {COLUMN_MY_SOTA_REF, QT_TRANSLATE_NOOP("LogbookModel", "My SOTA")},
    {COLUMN_MY_STATE, QT_TRANSLATE_NOOP("LogbookModel", "My State")},
    {COLUMN_MY_STREET, QT_TRANSLATE_NOOP("LogbookModel", "My Street")},
    {COLUMN_MY_STREET_INTL, QT_TRANSLATE_NOOP("LogbookModel", "My Street")},
    {COLUMN_MY_USACA_COUNTIES, QT_TRANSLATE_NOOP("LogbookModel", "My USA-CA Counties")},
    {COLUMN_MY_VUCC_GRIDS, QT_TRANSLATE_NOOP("LogbookModel", "My VUCC Grids")},
    {COLUMN_NAME_INTL, QT_TRANSLATE_NOOP("LogbookModel", "Name")},
    {COLUMN_NOTES, QT_TRANSLATE_NOOP("LogbookModel", "Notes (ASCII)")},
    {COLUMN_NOTES_INTL, QT_TRANSLATE_NOOP("LogbookModel", "Notes")},
    {COLUMN_NR_BURSTS, QT_TRANSLATE_NOOP("LogbookModel", "#MS Bursts")},
    {COLUMN_NR_PINGS, QT_TRANSLATE_NOOP("LogbookModel", "#MS Pings")},
    {COLUMN_OPERATOR, QT_TRANSLATE_NOOP("LogbookModel", "Operator Callsign")},
    {COLUMN_OWNER_CALLSIGN, QT_TRANSLATE_NOOP("LogbookModel", "Owner Callsign")},
    {COLUMN_PRECEDENCE, QT_TRANSLATE_NOOP("LogbookModel", "Contest Precedence")},
    {COLUMN_PROP_MODE, QT_TRANSLATE_NOOP("LogbookModel", "Propagation Mode")},
    {COLUMN_PUBLIC_KEY, QT_TRANSLATE_NOOP("LogbookModel", "Public Encryption Key")},
    {COLUMN_QRZCOM_QSO_UPLOAD_DATE, QT_TRANSLATE_NOOP("LogbookModel", "QRZ Upload Date")},
    {COLUMN_QRZCOM_QSO_UPLOAD_STATUS, QT_TRANSLATE_NOOP("LogbookModel", "QRZ Upload Status")},
    {COLUMN_QSLMSG, QT_TRANSLATE_NOOP("LogbookModel", "QSLs Message (ASCII)")},
    {COLUMN_QSLMSG_INTL, QT_TRANSLATE_NOOP("LogbookModel", "QSLs Message")},
    {COLUMN_QSL_RCVD_VIA, QT_TRANSLATE_NOOP("LogbookModel", "QSLr Via")},
    {COLUMN_QSL_SENT_VIA, QT_TRANSLATE_NOOP("LogbookModel", "QSLs Via")},
    {COLUMN_QSL_VIA, QT_TRANSLATE_NOOP("LogbookModel", "QSL Via")},
    {COLUMN_QSO_COMPLETE, QT_TRANSLATE_NOOP("LogbookModel", "QSO Completed")},
    {COLUMN_QSO_RANDOM, QT_TRANSLATE_NOOP("LogbookModel", "QSO Random")},
    {COLUMN_QTH_INTL, QT_TRANSLATE_NOOP("LogbookModel", "QTH")},
    {COLUMN_REGION, QT_TRANSLATE_NOOP("LogbookModel", "Region")},
    {COLUMN_RIG, QT_TRANSLATE_NOOP("LogbookModel", "Rig (ASCII)")},
    {COLUMN_RIG_INTL, QT_TRANSLATE_NOOP("LogbookModel", "Rig")},
    {COLUMN_RX_PWR, QT_TRANSLATE_NOOP("LogbookModel", "RcvPWR")},
    {COLUMN_SAT_MODE, QT_TRANSLATE_NOOP("LogbookModel", "SAT Mode")},
    {COLUMN_SAT_NAME, QT_TRANSLATE_NOOP("LogbookModel", "SAT Name")},
    {COLUMN_SFI, QT_TRANSLATE_NOOP("LogbookModel", "Solar Flux")},
    {COLUMN_SIG, QT_TRANSLATE_NOOP("LogbookModel", "SIG (ASCII)")},
    {COLUMN_SIG_INTL, QT_TRANSLATE_NOOP("LogbookModel", "SIG")},
    {COLUMN_SIG_INFO, QT_TRANSLATE_NOOP("LogbookModel", "SIG Info (ASCII)")},
    {COLUMN_SIG_INFO_INTL, QT_TRANSLATE_NOOP("LogbookModel", "SIG Info")},
    {COLUMN_SILENT_KEY, QT_TRANSLATE_NOOP("LogbookModel", "Silent Key")},
    {COLUMN_SKCC, QT_TRANSLATE_NOOP("LogbookModel", "SKCC Member")},
    {COLUMN_SOTA_REF, QT_TRANSLATE_NOOP("LogbookModel", "SOTA")},
    {COLUMN_SRX, QT_TRANSLATE_NOOP("LogbookModel", "RcvNr")},
    {COLUMN_SRX_STRING, QT_TRANSLATE_NOOP("LogbookModel", "RcvExch")},
    {COLUMN_STATION_CALLSIGN, QT_TRANSLATE_NOOP("LogbookModel", "Logging Station Callsign")},
    {COLUMN_STX, QT_TRANSLATE_NOOP("LogbookModel", "SentNr")},
    {COLUMN_STX_STRING, QT_TRANSLATE_NOOP("LogbookModel", "SentExch")},
    {COLUMN_SWL, QT_TRANSLATE_NOOP("LogbookModel", "SWL")},
    {COLUMN_TEN_TEN, QT_TRANSLATE_NOOP("LogbookModel", "Ten-Ten Number")},
    {COLUMN_UKSMG, QT_TRANSLATE_NOOP("LogbookModel", "UKSMG Member")},
    {COLUMN_USACA_COUNTIES, QT_TRANSLATE_NOOP("LogbookModel", "USA-CA Counties")},
    {COLUMN_VE_PROV, QT_TRANSLATE_NOOP("LogbookModel", "VE Prov")},
    {COLUMN_VUCC_GRIDS, QT_TRANSLATE_NOOP("LogbookModel", "VUCC")},
    {COLUMN_WEB, QT_TRANSLATE_NOOP("LogbookModel", "Web")},
    {COLUMN_MY_ARRL_SECT, QT_TRANSLATE_NOOP("LogbookModel", "My ARRL Section")},
    {COLUMN_MY_WWFF_REF, QT_TRANSLATE_NOOP("LogbookModel", "My WWFF")},
    {COLUMN_WWFF_REF, QT_TRANSLATE_NOOP("LogbookModel", "WWFF")},
    {COLUMN_ALTITUDE, QT_TRANSLATE_NOOP("LogbookModel", "Altitude")},
    {COLUMN_GRIDSQUARE_EXT, QT_TRANSLATE_NOOP("LogbookModel", "Gridsquare Extended")},
    {COLUMN_HAMLOGEU_QSO_UPLOAD_DATE, QT_TRANSLATE_NOOP("LogbookModel", "HamlogEU Upload Date")},
    {COLUMN_HAMLOGEU_QSO_UPLOAD_STATUS, QT_TRANSLATE_NOOP("LogbookModel", "HamlogEU Upload Status")},
    {COLUMN_HAMQTH_QSO_UPLOAD_DATE, QT_TRANSLATE_NOOP("LogbookModel", "HamQTH Upload Date")},
    {COLUMN_HAMQTH_QSO_UPLOAD_STATUS, QT_TRANSLATE_NOOP("LogbookModel", "HamQTH Upload Status")},
    {COLUMN_MY_ALTITUDE, QT_TRANSLATE_NOOP("LogbookModel", "My Altitude")},
    {COLUMN_MY_GRIDSQUARE_EXT, QT_TRANSLATE_NOOP("LogbookModel", "My Gridsquare Extended")},
    {COLUMN_MY_POTA_REF, QT_TRANSLATE_NOOP("LogbookModel", "My POTA Ref")},
    {COLUMN_POTA_REF, QT_TRANSLATE_NOOP("LogbookModel", "POTA")},
    {COLUMN_CNTY_ALT, QT_TRANSLATE_NOOP("LogbookModel", "County Alt")},
    {COLUMN_DCL_QSLRDATE, QT_TRANSLATE_NOOP("LogbookModel", "DCLr Date")},
    {COLUMN_DCL_QSLSDATE, QT_TRANSLATE_NOOP("LogbookModel", "DCLs Date")},
    {COLUMN_DCL_QSL_RCVD, QT_TRANSLATE_NOOP("LogbookModel", "DCLr")},
    {COLUMN_DCL_QSL_SENT, QT_TRANSLATE_NOOP("LogbookModel", "DCLs")},
    {COLUMN_MORSE_KEY_INFO, QT_TRANSLATE_NOOP("LogbookModel", "CW Key Info")},
    {COLUMN_MORSE_KEY_TYPE, QT_TRANSLATE_NOOP("LogbookModel", "CW Key Type")},
    {COLUMN_MY_CNTY_ALT, QT_TRANSLATE_NOOP("LogbookModel", "My County Alt")},
    {COLUMN_MY_DARC_DOK, QT_TRANSLATE_NOOP("LogbookModel", "My DARC DOK")},
    {COLUMN_MY_MORSE_KEY_INFO, QT_TRANSLATE_NOOP("LogbookModel", "My CW Key Info")},
    {COLUMN_MY_MORSE_KEY_TYPE, QT_TRANSLATE_NOOP("LogbookModel", "My CW Key Type")},
    {COLUMN_QRZCOM_QSO_DOWNLOAD_DATE, QT_TRANSLATE_NOOP("LogbookModel", "QRZ Download Date")},
    {COLUMN_QRZCOM_QSO_DOWNLOAD_STATUS, QT_TRANSLATE_NOOP("LogbookModel", "QRZ Download Status")},
    {COLUMN_QSLMSG_RCVD, QT_TRANSLATE_NOOP("LogbookModel", "QSLr Message")},
    {COLUMN_EQSL_AG, QT_TRANSLATE_NOOP("LogbookModel", "eQSL AG")},
};

namespace {

// International column -> its plain-ASCII twin.
const QHash<int, int> &asciiTwins()
{
    // Built once at first use. normalised uses it to store an emptied international text as NULL,
    // and planEdit uses it to write the accent-free ASCII twin together with the edited column.
    static const QHash<int, int> twins = {
        {LogbookModel::COLUMN_ADDRESS_INTL, LogbookModel::COLUMN_ADDRESS},
        {LogbookModel::COLUMN_COMMENT_INTL, LogbookModel::COLUMN_COMMENT},
        {LogbookModel::COLUMN_COUNTRY_INTL, LogbookModel::COLUMN_COUNTRY},
        {LogbookModel::COLUMN_MY_ANTENNA_INTL, LogbookModel::COLUMN_MY_ANTENNA},
        {LogbookModel::COLUMN_MY_CITY_INTL, LogbookModel::COLUMN_MY_CITY},
        {LogbookModel::COLUMN_MY_COUNTRY_INTL, LogbookModel::COLUMN_MY_COUNTRY},
        {LogbookModel::COLUMN_MY_NAME_INTL, LogbookModel::COLUMN_MY_NAME},
        {LogbookModel::COLUMN_MY_POSTAL_CODE_INTL, LogbookModel::COLUMN_MY_POSTAL_CODE},
        {LogbookModel::COLUMN_MY_RIG_INTL, LogbookModel::COLUMN_MY_RIG},
        {LogbookModel::COLUMN_MY_SIG_INTL, LogbookModel::COLUMN_MY_SIG},
        {LogbookModel::COLUMN_MY_SIG_INFO_INTL, LogbookModel::COLUMN_MY_SIG_INFO},
        {LogbookModel::COLUMN_MY_STREET_INTL, LogbookModel::COLUMN_MY_STREET},
        {LogbookModel::COLUMN_NAME_INTL, LogbookModel::COLUMN_NAME},
        {LogbookModel::COLUMN_NOTES_INTL, LogbookModel::COLUMN_NOTES},
        {LogbookModel::COLUMN_QSLMSG_INTL, LogbookModel::COLUMN_QSLMSG},
        {LogbookModel::COLUMN_QTH_INTL, LogbookModel::COLUMN_QTH},
        {LogbookModel::COLUMN_RIG_INTL, LogbookModel::COLUMN_RIG},
        {LogbookModel::COLUMN_SIG_INTL, LogbookModel::COLUMN_SIG},
        {LogbookModel::COLUMN_SIG_INFO_INTL, LogbookModel::COLUMN_SIG_INFO},
    };
    return twins;
}

// Columns whose stored text normalised upper-cases.
bool isUpperCaseColumn(int column)
{
    switch (column) {
    case LogbookModel::COLUMN_CALLSIGN:
    case LogbookModel::COLUMN_GRIDSQUARE:
    case LogbookModel::COLUMN_IOTA:
    case LogbookModel::COLUMN_MY_GRIDSQUARE:
    case LogbookModel::COLUMN_MY_IOTA:
    case LogbookModel::COLUMN_MY_SOTA_REF:
    case LogbookModel::COLUMN_MY_VUCC_GRIDS:
    case LogbookModel::COLUMN_SOTA_REF:
    case LogbookModel::COLUMN_STATION_CALLSIGN:
    case LogbookModel::COLUMN_VUCC_GRIDS:
    case LogbookModel::COLUMN_MY_ARRL_SECT:
    case LogbookModel::COLUMN_MY_WWFF_REF:
    case LogbookModel::COLUMN_WWFF_REF:
    case LogbookModel::COLUMN_GRIDSQUARE_EXT:
    case LogbookModel::COLUMN_MY_GRIDSQUARE_EXT:
    case LogbookModel::COLUMN_MY_POTA_REF:
    case LogbookModel::COLUMN_POTA_REF:
        return true;
    default:
        return false;
    }
}

// Columns that get the done icon when they hold "Y".
bool isQslStatusColumn(int column)
{
    switch (column) {
    case LogbookModel::COLUMN_QSL_RCVD:
    case LogbookModel::COLUMN_QSL_SENT:
    case LogbookModel::COLUMN_LOTW_QSL_RCVD:
    case LogbookModel::COLUMN_LOTW_QSL_SENT:
    case LogbookModel::COLUMN_EQSL_QSL_RCVD:
    case LogbookModel::COLUMN_EQSL_QSL_SENT:
    case LogbookModel::COLUMN_DCL_QSL_RCVD:
    case LogbookModel::COLUMN_DCL_QSL_SENT:
        return true;
    default:
        return false;
    }
}

// An emptied cell is stored as NULL rather than as an empty text, so both forms of "nothing"
// become one.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Stored times are ISO 8601 texts; times written by SQL (datetime()) have a blank for the "T".
QDateTime toDateTime(const QVariant &value)
{
    // A NULL value gives an invalid QDateTime, which planEdit treats as "no time".
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString text = value.toString();
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    // If the strict ISO parse fails and position 10 holds a blank, that blank is replaced by "T"
    // and the text is parsed again. A copy is edited, so the caller's value stays unchanged.
    if (!dateTime.isValid() && text.size() > 10 && text.at(10) == u' ')
        dateTime = QDateTime::fromString(QString(text).replace(10, 1, u'T'), Qt::ISODateWithMs);
    return dateTime;
}

// The value the edited cell is stored with.
QVariant normalised(int column, const QVariant &value)
{
    // The tests run in this order, so an upper-case column never reaches the accent removal at the
    // end.
    if (isUpperCaseColumn(column))
        return textOrNull(value.toString().toUpper());
    // A zero frequency or power is stored as NULL; a text that is not a number converts to 0.0 and
    // is stored as NULL too.
    if (column == LogbookModel::COLUMN_FREQ || column == LogbookModel::COLUMN_TX_PWR
        || column == LogbookModel::COLUMN_FREQ_RX)
        return value.toDouble() == 0.0 ? QVariant() : value;
    // International texts keep their accents; only emptiness is changed, to NULL.
    if (asciiTwins().contains(column))
        return value.toString().isEmpty() ? QVariant() : value;
    // Date-times from an editor are stored as ISO texts with milliseconds, which toDateTime parses
    // back.
    if (value.typeId() == QMetaType::QDateTime)
        return textOrNull(value.toDateTime().toString(Qt::ISODateWithMs));
    // Every other column has its accents removed before it is stored.
    return textOrNull(Data::removeAccents(value.toString()));
}

QVariant bandOf(double freqMHz)
{
    // An empty band name from the band plan is stored as NULL.
    return textOrNull(BandPlan::freq2Band(freqMHz).name);
}

QString translatedCountry(const QString &stored)
{
    // This uses the same "DBStrings" context as the spot table, so a country reads the same in
    // both.
    return QCoreApplication::translate("DBStrings", stored.toUtf8().constData());
}

} // namespace

QString LogbookModel::getFieldNameTranslation(int columnId)
{
    // An id without a title returns an empty text.
    const auto it = columnTitles.constFind(columnId);
    if (it == columnTitles.cend())
        return QString();
    // The map holds the untranslated source text, so the language in use at the time of the call
    // decides the result.
    return QCoreApplication::translate("LogbookModel", it->toUtf8().constData());
}

LogbookModel::LogbookModel(QObject *parent, const QSqlDatabase &db)
    : QSqlTableModel(parent, db)
{
    TUVO_TRACE_ENTRY;

    // Rows are read newest start time first, and each field edit is submitted at once unless the
    // owner changes the strategy.
    setTable(QStringLiteral("contacts"));
    setEditStrategy(QSqlTableModel::OnFieldChange);
    setSort(COLUMN_START_TIME, Qt::DescendingOrder);
    for (auto it = columnTitles.cbegin(); it != columnTitles.cend(); ++it)
        setHeaderData(it.key(), Qt::Horizontal, getFieldNameTranslation(it.key()));
    // Every record the base class is about to update is collected, but only while storeAndAnnounce
    // runs a write, so it can announce exactly the stored rows afterwards.
    connect(this, &QSqlTableModel::beforeUpdate, this, [this](int, QSqlRecord &record) {
        if (m_collectingWrites)
            m_written.append(record);
    });
}

int LogbookModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return QSqlTableModel::columnCount(parent);
    // The count is one more than the larger of the table's column count and COLUMN_MODE_SUBMODE.
    // When the table has COLUMN_MODE_SUBMODE columns or fewer, the count is COLUMN_MODE_SUBMODE +
    // 1, so the extra column is the last one.
    return std::max(QSqlTableModel::columnCount(parent), int(COLUMN_MODE_SUBMODE)) + 1;
}

QVariant LogbookModel::stored(int row, int column) const
{
    // This reads through the base class, so none of this model's display changes (translated
    // countries, the extra column) reach the edit logic.
    return QSqlTableModel::data(index(row, column), Qt::EditRole);
}

QVariant LogbookModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();

    const int row = index.row();
    const int column = index.column();

    // The extra column has no field of its own; every role is built from the same row's MODE and
    // SUBMODE. For example, mode "SSB" with submode "USB" shows "USB", and an empty submode shows
    // "SSB".
    if (column == COLUMN_MODE_SUBMODE) {
        const QString mode = QSqlTableModel::data(this->index(row, COLUMN_MODE), Qt::DisplayRole).toString();
        const QString submode = QSqlTableModel::data(this->index(row, COLUMN_SUBMODE), Qt::DisplayRole).toString();
        switch (role) {
        case Qt::DisplayRole:
            return submode.isEmpty() ? mode : submode;
        case Qt::EditRole:
            // setData reads back the "mode" and "submode" keys of this map.
            return QVariantMap{{QStringLiteral("mode"), mode}, {QStringLiteral("submode"), submode}};
        case Qt::ToolTipRole:
            // An imported contact may hold any text in both.
            return HtmlText::plainToolTip(tr("Mode: %1\nSubmode: %2").arg(mode, submode));
        default:
            return QVariant();
        }
    }

    switch (role) {
    case Qt::DecorationRole:
        if (column == COLUMN_CALLSIGN) {
            // The flag name is looked up from the stored DXCC code, and an empty name falls back
            // to the unknown flag's picture.
            const QString flag = Data::instance()->dxccFlag(stored(row, COLUMN_DXCC).toInt());
            return QIcon(flag.isEmpty() ? QStringLiteral(":/flags/16/unknown.png")
                                               : QStringLiteral(":/flags/16/%1.png").arg(flag));
        }
        // A QSL status cell shows the done icon only for exactly "Y"; any other text gets the base
        // class's decoration.
        if (isQslStatusColumn(column)
            && QSqlTableModel::data(index, Qt::DisplayRole).toString() == QLatin1String("Y"))
            return QIcon(QStringLiteral(":/icons/done-24px.svg"));
        break;
    case Qt::ToolTipRole:
        if (column == COLUMN_CALLSIGN)
            return contactCard(row);
        if (column == COLUMN_FIELDS || column == COLUMN_NOTES || column == COLUMN_NOTES_INTL) {
            const QVariant value = QSqlTableModel::data(index, Qt::DisplayRole);
            const QString text = value.toString();
            // A tool tip that looks like markup is drawn as rich text: show such a text as
            // the text it is.
            if (Qt::mightBeRichText(text))
                return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
            return value;
        }
        break;
    case Qt::DisplayRole:
        if (column == COLUMN_COUNTRY_INTL || column == COLUMN_MY_COUNTRY_INTL) {
            const QVariant value = QSqlTableModel::data(index, Qt::DisplayRole);
            // A NULL country stays NULL instead of being translated from an empty text.
            if (value.isNull())
                return value;
            return translatedCountry(value.toString());
        }
        break;
    default:
        break;
    }
    return QSqlTableModel::data(index, role);
}

// Rich text built from stored values, each escaped: an imported file may hold any text.
QString LogbookModel::contactCard(int row) const
{
    // Each value is read from the base class's display role as text, so a NULL cell becomes an
    // empty text.
    const auto text = [this, row](int column) {
        return QSqlTableModel::data(index(row, column), Qt::DisplayRole).toString();
    };
    const auto escaped = [&text](int column) { return text(column).toHtmlEscaped(); };

    const QString flag = Data::instance()->dxccFlag(text(COLUMN_DXCC).toInt());
    // An entity without a flag shows the unknown flag rather than a missing picture.
    QString card = QStringLiteral("<img src=':/flags/64/%1.png'>")
                       .arg(flag.isEmpty() ? QStringLiteral("unknown") : flag.toHtmlEscaped());
    card += QStringLiteral("<h2>") + escaped(COLUMN_CALLSIGN) + QStringLiteral("</h2>   ")
            + QStringLiteral("<table>");

    const auto addRow = [&card](const QString &label, const QString &value) {
        card += QStringLiteral(" <tr>") + QStringLiteral("   <td><b>") + label + QStringLiteral(": </b></td>")
                + QStringLiteral("   <td>") + value + QStringLiteral("</td>") + QStringLiteral(" </tr>");
    };
    // The country is translated first and escaped afterwards, so the escaping also covers the
    // translated text.
    addRow(tr("Country"), translatedCountry(text(COLUMN_COUNTRY)).toHtmlEscaped());
    addRow(tr("Band"), escaped(COLUMN_BAND));
    addRow(tr("Mode"), escaped(COLUMN_MODE));
    addRow(tr("RST Sent"), escaped(COLUMN_RST_SENT));
    addRow(tr("RST Rcvd"), escaped(COLUMN_RST_RCVD));
    addRow(tr("Gridsquare"), escaped(COLUMN_GRIDSQUARE));
    addRow(tr("QSL Message"), escaped(COLUMN_QSLMSG));
    addRow(tr("Comment"), escaped(COLUMN_COMMENT_INTL));
    addRow(tr("Notes"), escaped(COLUMN_NOTES_INTL));

    // Any value other than "Y", NULL included, shows the close icon.
    const auto statusCell = [&text](int column) {
        return QStringLiteral("  <td><img src=':/icons/%1-24px.svg'></td>")
            .arg(text(column) == QLatin1String("Y") ? QStringLiteral("done") : QStringLiteral("close"));
    };
    card += QStringLiteral("</table>") + QStringLiteral("<br>") + QStringLiteral("<table>")
            + QStringLiteral("  <tr> ") + QStringLiteral("  <th></th><th>") + tr("Paper")
            + QStringLiteral("</th><th>") + tr("LoTW") + QStringLiteral("</th><th>") + tr("eQSL")
            + QStringLiteral("</th>") + QStringLiteral("  </tr>");
    // The three status cells follow the header's order: paper, LoTW, eQSL.
    card += QStringLiteral("  <tr> ") + QStringLiteral("  <td><b>") + tr("QSL Received") + QStringLiteral("</b></td>")
            + statusCell(COLUMN_QSL_RCVD) + statusCell(COLUMN_LOTW_QSL_RCVD) + statusCell(COLUMN_EQSL_QSL_RCVD)
            + QStringLiteral("  </tr> ");
    card += QStringLiteral("  <tr> ") + QStringLiteral("  <td><b>") + tr("QSL Sent") + QStringLiteral("</b></td>")
            + statusCell(COLUMN_QSL_SENT) + statusCell(COLUMN_LOTW_QSL_SENT) + statusCell(COLUMN_EQSL_QSL_SENT)
            + QStringLiteral("  </tr> ") + QStringLiteral("</table>");
    return card;
}

QVariant LogbookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The extra column's title is not among the header data set in the constructor, so it is given
    // here.
    if (orientation == Qt::Horizontal && section == COLUMN_MODE_SUBMODE && role == Qt::DisplayRole)
        return tr("Mode/Submode");
    return QSqlTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LogbookModel::flags(const QModelIndex &index) const
{
    // The extra column gets fixed flags, and it is editable through the map that the edit role
    // returns.
    if (index.isValid() && index.column() == COLUMN_MODE_SUBMODE)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return QSqlTableModel::flags(index);
}

void LogbookModel::sort(int column, Qt::SortOrder order)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << column << order;

    // Sorting by the extra column sorts by mode; the submode plays no part in the order.
    QSqlTableModel::sort(column == COLUMN_MODE_SUBMODE ? int(COLUMN_MODE) : column, order);
}

// Whether SQLite would sort the statement's rows itself rather than read them in order from an
// index. When the plan cannot be read, it is taken to sort.
bool LogbookModel::sortsWholeRows(const QString &statement) const
{
    QSqlQuery plan(database());
    plan.setForwardOnly(true);
    // A plan that cannot be read returns true, so select still builds the ids-first statement.
    if (!plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + statement))
        return true;
    // If the plan has no "detail" column, every step reads as an empty text and the result is
    // false.
    const int detail = plan.record().indexOf(QStringLiteral("detail"));
    while (plan.next()) {
        const QString step = plan.value(detail).toString();
        // Both phrases must appear in the same step, so a temporary tree that is used for
        // something other than ORDER BY does not count.
        if (step.contains(QLatin1String("TEMP B-TREE")) && step.contains(QLatin1String("ORDER BY")))
            return true;
    }
    return false;
}

QString LogbookModel::selectStatement() const
{
    const QString plain = QSqlTableModel::selectStatement();
    // While probing, the base class's own select runs a statement that returns no row. An empty
    // statement stays empty.
    if (m_probing)
        return plain.isEmpty() ? plain : plain + QStringLiteral(" LIMIT 0");
    const QString order = orderByClause();
    // Without an ORDER BY, or when an index already gives the order, the plain statement is used
    // unchanged.
    if (plain.isEmpty() || order.isEmpty() || !sortsWholeRows(plain))
        return plain;

    // SQLite sorts whole rows, and with 181 columns nearly all of a sort's time goes into
    // copying them. So the row ids are ordered alone and the rows read by id in that order:
    // as the first term of a CROSS JOIN the ordered ids drive the loop, and their LIMIT keeps
    // SQLite from dropping or flattening their ORDER BY.
    const QSqlDriver *driver = database().driver();
    const QString table = driver->escapeIdentifier(tableName(), QSqlDriver::TableName);
    const QSqlRecord columns = record();
    QStringList selected;
    selected.reserve(columns.count());
    for (int i = 0; i < columns.count(); ++i) {
        // Each column is qualified with the table and aliased back to its own name, so the
        // result's record has the table's field names in the table's order, as the base class
        // expects.
        const QString name = driver->escapeIdentifier(columns.fieldName(i), QSqlDriver::FieldName);
        selected << table + u'.' + name + QStringLiteral(" AS ") + name;
    }
    // The filter is wrapped in parentheses so that its operators cannot bind with anything around
    // it. In SQLite, LIMIT -1 means no limit.
    QString ids = QStringLiteral("SELECT ") + table + QStringLiteral(".rowid AS logbook_row FROM ") + table;
    if (!filter().isEmpty())
        ids += QStringLiteral(" WHERE (") + filter() + u')';
    ids += u' ' + order + QStringLiteral(" LIMIT -1");
    // The result has the form SELECT contacts.a AS a, … FROM (SELECT contacts.rowid AS logbook_row
    // FROM contacts WHERE (filter) ORDER BY … LIMIT -1) AS logbook_order CROSS JOIN contacts ON
    // contacts.rowid = logbook_order.logbook_row.
    return QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + ids
           + QStringLiteral(") AS logbook_order CROSS JOIN ") + table + QStringLiteral(" ON ") + table
           + QStringLiteral(".rowid = logbook_order.logbook_row");
}

bool LogbookModel::select()
{
    TUVO_TRACE_ENTRY;

    const QString statement = selectStatement();
    // An empty statement, for example when no table is set, is left to the base class, which
    // reports the error itself.
    if (statement.isEmpty())
        return QSqlTableModel::select();

    // The compact result is handed to a query that executes the statement on it. Its rows are read
    // as the model asks for them, not all at once.
    auto *rows = new CompactSqlResult(database());
    QSqlQuery query(rows);
    if (!query.exec(statement)) {
        qCWarning(lcRuntime) << "Cannot select the contacts -" << query.lastError().text();
        // The table model's own select fails the same way and leaves the model as it should.
        return QSqlTableModel::select();
    }

    // One reset for the views. The table model's own select, on a statement that reads no
    // row, drops the pending changes and takes the fields; then the packed rows come in.
    beginResetModel();
    // m_probing makes selectStatement append LIMIT 0, so the base class's select clears the cache
    // and reads the fields without reading the whole result a second time.
    m_probing = true;
    const bool cleared = QSqlTableModel::select();
    m_probing = false;
    if (cleared) {
        // queryChange reads m_installing while setQuery runs, so m_rows points at the compact
        // result only while its query is the model's.
        m_installing = rows;
        QSqlQueryModel::setQuery(std::move(query));
        m_installing = nullptr;
    }
    endResetModel();
    // The call succeeds only if the probe cleared the model and setQuery left no error.
    return cleared && !lastError().isValid();
}

void LogbookModel::queryChange()
{
    // Every select clears the table model's change cache, inserted rows included.
    m_rowsInserted = false;
    // This is null on every query change except the packed install in select, so a plain select by
    // the base class stops selectRow from using stale packed rows.
    m_rows = m_installing;
    QSqlTableModel::queryChange();
}

void LogbookModel::clear()
{
    // The packed rows go with the query that clear drops.
    m_rows = nullptr;
    m_rowsInserted = false;
    QSqlTableModel::clear();
}

// The table model counts the inserted rows in its whole change cache on every row count and
// every cell read. A multi-row edit leaves a thousand changed rows there before it submits them,
// and a cell read then cost a thousand steps. Without inserted rows the query's rows are the
// model's.
int LogbookModel::rowCount(const QModelIndex &parent) const
{
    // While inserted rows may be pending, the table model's count, which includes them, is used.
    if (m_rowsInserted)
        return QSqlTableModel::rowCount(parent);
    return QSqlQueryModel::rowCount(parent);
}

QModelIndex LogbookModel::indexInQuery(const QModelIndex &item) const
{
    // The fast mapping applies only while no inserted rows can shift the rows of the query.
    if (m_rowsInserted)
        return QSqlTableModel::indexInQuery(item);
    return QSqlQueryModel::indexInQuery(item);
}

bool LogbookModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // Set before: the table model reads the row count while it inserts.
    m_rowsInserted = true;
    // The flag stays set until the next select or clear, even if the insertion is refused.
    return QSqlTableModel::insertRows(row, count, parent);
}

bool LogbookModel::selectRow(int row)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row;

    // The row is checked first because createIndex, unlike index(), does no checking.
    if (row < 0 || row >= rowCount())
        return false;
    const QModelIndex inQuery = indexInQuery(createIndex(row, 0));
    // The base class handles inserted rows (which have no index in the query), rows read by a
    // result that is not packed, and rows the compact result has not read yet.
    if (!m_rows || !inQuery.isValid() || inQuery.row() >= m_rows->rowsRead())
        return QSqlTableModel::selectRow(row);

    QSqlDriver *driver = database().driver();
    const QSqlRecord fields = QSqlTableModel::record();
    // The key values come from the row as the model holds it, and both statements are built by the
    // driver. If either one is empty, the base class handles the row.
    const QString where = driver->sqlStatement(QSqlDriver::WhereStatement, tableName(), primaryValues(row), false);
    const QString statement = driver->sqlStatement(QSqlDriver::SelectStatement, tableName(), fields, false);
    if (where.isEmpty() || statement.isEmpty())
        return QSqlTableModel::selectRow(row);

    QSqlQuery fresh(database());
    fresh.setForwardOnly(true);
    // Nothing is replaced when the statement fails or the contact is gone; the base class's
    // selectRow then decides what the row shows.
    if (fresh.exec(statement + u' ' + where) && fresh.next()) {
        const QSqlRecord values = fresh.record();
        // A change in the field count counts as a change. Otherwise the fields are compared from
        // the last one down until the first difference.
        bool changed = values.count() != fields.count();
        for (int field = values.count() - 1; field >= 0 && !changed; --field) {
            const QVariant now = values.value(field);
            const QVariant before = m_rows->value(inQuery.row(), field);
            // A NULL and a non-NULL value count as different even when == holds between them.
            changed = now != before || now.isNull() != before.isNull();
        }
        // The views are told only when the stored values differ and the packed row was really
        // replaced, so an unchanged read-back repaints nothing.
        if (changed && m_rows->replaceRow(inQuery.row(), values)) {
            emit headerDataChanged(Qt::Vertical, row, row);
            emit dataChanged(createIndex(row, 0), createIndex(row, columnCount() - 1));
        }
    }
    // Now it finds the row as stored and adds it to its change cache only when it holds
    // pending changes there, or when the contact is gone.
    return QSqlTableModel::selectRow(row);
}

bool LogbookModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index << value << role;

    // An invalid index is refused, unlike in the base class, which would be passed any role.
    if (!index.isValid())
        return false;

    const int row = index.row();
    const int column = index.column();

    if (role == Qt::EditRole) {
        if (column == COLUMN_MODE_SUBMODE) {
            const QVariantMap map = value.toMap();
            // Missing map keys give empty texts, which setModeSubmode stores as NULL.
            return setModeSubmode(row, map.value(QStringLiteral("mode")).toString(),
                                  map.value(QStringLiteral("submode")).toString(), Qt::EditRole);
        }
        QList<CellWrite> writes;
        // A refusal in planEdit leaves the cell and its dependents unchanged.
        if (!planEdit(row, column, value, writes)) {
            qCDebug(lcRuntime) << "Edit refused" << column << value;
            return false;
        }
        if (!writeRow(row, writes, role))
            return false;
    }

    // Editing MODE or SUBMODE also repaints the extra column built from them.
    if (column == COLUMN_MODE || column == COLUMN_SUBMODE)
        notifyModeSubmodeChanged(row);
    return true;
}

bool LogbookModel::planEdit(int row, int column, const QVariant &value, QList<CellWrite> &writes) const
{
    // For a QVariant that is not text, toString may give an empty or converted text; the checks
    // below that use the text work on that.
    const QString text = value.toString();

    switch (column) {
    // These columns are derived or read-only and are never edited directly.
    case COLUMN_ID:
    case COLUMN_COUNTRY:
    case COLUMN_DISTANCE:
    case COLUMN_MY_COUNTRY:
        return false;

    case COLUMN_START_TIME: {
        // The contact keeps its duration.
        const QDateTime newStart = toDateTime(value);
        // A contact without a start time would fall out of every time-ordered list.
        if (!newStart.isValid())
            return false;
        const QDateTime start = toDateTime(stored(row, COLUMN_START_TIME));
        const QDateTime end = toDateTime(stored(row, COLUMN_END_TIME));
        // The duration is kept: a start of 10:00:00 and an end of 10:05:00 give 300 s, so a new
        // start of 11:00:00 writes an end of 11:05:00. An invalid stored time gives 0, and the end
        // becomes the new start.
        const qint64 durationSecs = start.isValid() && end.isValid() ? start.secsTo(end) : 0;
        writes.append({COLUMN_END_TIME, newStart.addSecs(durationSecs)});
        break;
    }

    case COLUMN_END_TIME: {
        const QDateTime newEnd = toDateTime(value);
        const QDateTime start = toDateTime(stored(row, COLUMN_START_TIME));
        // Only an end before a valid start is refused; an invalid end, for example a cleared one,
        // is accepted.
        if (newEnd.isValid() && start.isValid() && newEnd < start)
            return false;
        break;
    }

    case COLUMN_CALLSIGN: {
        // The stored callsign is upper case, so is the one whose entity is stored with it.
        const DxccEntity entity = Data::instance()->lookupDxcc(text.toUpper());
        // A DXCC code of 0 means no entity was found, and then all six entity columns are cleared.
        if (entity.dxcc != 0) {
            writes.append({COLUMN_COUNTRY, entity.country});
            writes.append({COLUMN_COUNTRY_INTL, entity.country});
            writes.append({COLUMN_CQZ, entity.cqz});
            writes.append({COLUMN_ITUZ, entity.ituz});
            writes.append({COLUMN_DXCC, entity.dxcc});
            writes.append({COLUMN_CONT, entity.cont});
        } else {
            for (int cleared : {COLUMN_COUNTRY, COLUMN_COUNTRY_INTL, COLUMN_CQZ, COLUMN_ITUZ, COLUMN_DXCC, COLUMN_CONT})
                writes.append({cleared, QVariant()});
        }
        const QString prefix = Callsign(text).getWPXPrefix();
        // An empty prefix writes nothing, so the prefix stored before is kept.
        if (!prefix.isEmpty())
            writes.append({COLUMN_PFX, prefix});
        break;
    }

    case COLUMN_FREQ:
        // The band is written from the new frequency, so the two cannot disagree after an edit.
        writes.append({COLUMN_BAND, bandOf(value.toDouble())});
        break;

    case COLUMN_FREQ_RX:
        writes.append({COLUMN_BAND_RX, bandOf(value.toDouble())});
        break;

    case COLUMN_BAND:
    case COLUMN_BAND_RX: {
        // With a frequency present the band follows the frequency.
        const int freqColumn = column == COLUMN_BAND ? COLUMN_FREQ : COLUMN_FREQ_RX;
        // A band can be set by hand only while no frequency is stored (a zero frequency counts as
        // none), and it cannot be emptied.
        if (stored(row, freqColumn).toDouble() != 0.0 || text.isEmpty())
            return false;
        break;
    }

    case COLUMN_MODE:
        // A mode that the stored submode does not belong to clears the submode rather than being
        // refused.
        if (!Data::instance()->isSubmodeForMode(text, stored(row, COLUMN_SUBMODE).toString()))
            writes.append({COLUMN_SUBMODE, QVariant()});
        break;

    case COLUMN_SUBMODE:
        // A submode that does not belong to the stored mode is refused.
        if (!Data::instance()->isSubmodeForMode(stored(row, COLUMN_MODE).toString(), text))
            return false;
        break;

    case COLUMN_GRIDSQUARE:
    case COLUMN_MY_GRIDSQUARE: {
        // A cleared grid also clears the distance.
        if (text.isEmpty()) {
            writes.append({COLUMN_DISTANCE, QVariant()});
            break;
        }
        const Gridsquare grid(text);
        if (!grid.isValid())
            return false;
        const int otherColumn = column == COLUMN_GRIDSQUARE ? COLUMN_MY_GRIDSQUARE : COLUMN_GRIDSQUARE;
        const Gridsquare other(stored(row, otherColumn).toString());
        double distanceKm = 0.0;
        // The distance is always measured from the station's grid to the contacted grid, whichever
        // of the two was edited. When it cannot be computed, the distance is stored as NULL.
        const bool known = column == COLUMN_GRIDSQUARE ? other.distanceTo(grid, distanceKm)
                                                       : grid.distanceTo(other, distanceKm);
        writes.append({COLUMN_DISTANCE, known ? QVariant(distanceKm) : QVariant()});
        break;
    }

    case COLUMN_MY_SOTA_REF:
    case COLUMN_SOTA_REF: {
        const SOTAEntity summit = Data::instance()->lookupSOTA(text);
        // The lookup counts only when it returns a named summit whose code matches the typed one,
        // ignoring case; otherwise the altitude is cleared.
        const bool found = !summit.summitName.isEmpty() && summit.summitCode.toUpper() == text.toUpper();
        writes.append({column == COLUMN_SOTA_REF ? COLUMN_ALTITUDE : COLUMN_MY_ALTITUDE,
                       found ? QVariant(summit.altm) : QVariant()});
        break;
    }

    case COLUMN_PROP_MODE:
        // The propagation mode cannot be edited while a satellite name or mode is stored.
        if (!stored(row, COLUMN_SAT_NAME).toString().isEmpty() || !stored(row, COLUMN_SAT_MODE).toString().isEmpty())
            return false;
        break;

    case COLUMN_SAT_MODE:
    case COLUMN_SAT_NAME:
        // Setting a satellite field sets the propagation mode to "SAT", but clearing one leaves
        // the propagation mode as it is.
        if (!text.isEmpty())
            writes.append({COLUMN_PROP_MODE, QStringLiteral("SAT")});
        break;

    case COLUMN_STATION_CALLSIGN: {
        const DxccEntity entity = Data::instance()->lookupDxcc(text.toUpper());
        if (entity.dxcc != 0) {
            writes.append({COLUMN_MY_DXCC, entity.dxcc});
            writes.append({COLUMN_MY_ITU_ZONE, entity.ituz});
            writes.append({COLUMN_MY_CQ_ZONE, entity.cqz});
            writes.append({COLUMN_MY_COUNTRY_INTL, entity.country});
            // Only the ASCII station country has its accents removed; the international one keeps
            // the entity's text.
            writes.append({COLUMN_MY_COUNTRY, Data::removeAccents(entity.country)});
        } else {
            for (int cleared : {COLUMN_MY_COUNTRY, COLUMN_MY_CQ_ZONE, COLUMN_MY_ITU_ZONE, COLUMN_MY_DXCC,
                                COLUMN_MY_COUNTRY_INTL})
                writes.append({cleared, QVariant()});
        }
        break;
    }

    case COLUMN_GRIDSQUARE_EXT:
    case COLUMN_MY_GRIDSQUARE_EXT:
        // An empty extended grid is accepted; any other text must match the pattern.
        if (!text.isEmpty() && !Gridsquare::gridExtRegEx().match(text).hasMatch())
            return false;
        break;

    default: {
        const auto twin = asciiTwins().constFind(column);
        // Cleared together with the international text, not left as an empty text.
        if (twin != asciiTwins().cend())
            writes.append({*twin, textOrNull(Data::removeAccents(text))});
        break;
    }
    }

    // The edited cell is the last write. When writeRow leaves the writes pending and this one is
    // refused, the dependents written before it are taken back.
    writes.append({column, normalised(column, value)});
    return true;
}

bool LogbookModel::writeRow(int row, const QList<CellWrite> &writes, int role)
{
    // The row is checked here because both callers pass rows they have not checked themselves.
    if (row < 0 || row >= rowCount())
        return false;

    // createIndex, not index(): under manual submit the table model counts its whole cache of
    // pending rows for every row count, and a bulk change of a thousand rows would pay that
    // 181 times per row. The row was checked above.
    bool pendingRow = false;
    // The loop checks the table's columns only, not the extra column, and stops at the first
    // pending cell.
    for (int column = 0; column < COLUMN_MODE_SUBMODE && !pendingRow; ++column)
        pendingRow = isDirty(createIndex(row, column));

    // A row that already has pending cells keeps its new writes pending too, so all of its changes
    // go out in one statement when the owner submits.
    if (editStrategy() != OnFieldChange || pendingRow) {
        // The writes stay pending for the owner to submit; they go out with the row's other
        // changes in one statement. A refused write takes back those made before it.
        QList<CellWrite> previous;
        for (const CellWrite &write : writes) {
            // Each cell's stored value is captured before it is written, and on a refusal those
            // values are restored in reverse order.
            const QVariant before = stored(row, write.column);
            if (!QSqlTableModel::setData(index(row, write.column), write.value, role)) {
                for (auto it = previous.crbegin(); it != previous.crend(); ++it)
                    QSqlTableModel::setData(index(row, it->column), it->value, role);
                return false;
            }
            previous.append({write.column, before});
        }
        return true;
    }

    // Only EditRole writes are stored directly; any other role is refused here.
    if (role != Qt::EditRole)
        return false;

    // One UPDATE of the changed columns: the edit and its dependent columns are stored
    // together or not at all, also inside a transaction the caller holds open.
    QSqlRecord values = QSqlTableModel::record(row);
    for (int i = 0; i < values.count(); ++i)
        values.setGenerated(i, false);
    bool changed = false;
    for (const CellWrite &write : writes) {
        const QVariant current = values.value(write.column);
        // A write that equals the current value, NULL-ness included, is skipped.
        if (write.value == current && write.value.isNull() == current.isNull())
            continue;
        values.setValue(write.column, write.value);
        values.setGenerated(write.column, true);
        changed = true;
    }
    if (!changed)
        return true;

    // An edit of its own, on the log's connection, does not wait for another writer: refused at
    // once, it is said at once. Inside a transaction the caller holds open it goes into that.
    bool stored = false;
    QString reason;
    sqlite3 *handle = openSqliteHandle(database());
    // Autocommit on the handle means no transaction is open. Only then, and only on the default
    // connection, does the edit get a write of its own; a null handle goes into the other branch.
    const bool ownWrite = handle && sqlite3_get_autocommit(handle)
                          && database().connectionName() == QLatin1String(QSqlDatabase::defaultConnection);
    if (ownWrite) {
        // storeAndAnnounce emits contactStored for the record only once the write has been stored.
        const LogWriteTransaction::Outcome outcome = storeAndAnnounce([&] { return updateRowInTable(row, values); });
        stored = outcome.stored;
        if (!stored)
            reason = outcome.reason();
    } else {
        // Said to be stored as the caller's transaction goes; its end is the caller's.
        stored = updateRowInTable(row, values);
        if (stored)
            emit contactStored(values);
        else
            reason = LogWriteTransaction::refusalReason(lastError());
    }
    if (!stored) {
        qCWarning(lcRuntime) << "Cannot update a contact -" << reason << lastError().text();
        // A refused edit is reported to listeners with its reason, and the row is not read back.
        emit editNotStored(row, reason);
        return false;
    }
    // Show what is stored now, with what triggers changed.
    if (!selectRow(row))
        qCWarning(lcRuntime) << "Cannot read an updated contact back -" << lastError().text();
    return true;
}

LogWriteTransaction::Outcome LogbookModel::storeAndAnnounce(const std::function<bool()> &writes)
{
    // m_written is emptied before the write, so only the records of this write are collected.
    m_written.clear();
    m_collectingWrites = true;
    bool written = false;
    // written holds the return value of the writes, so a refusal can be told apart from a failed
    // commit.
    LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([&] { return written = writes(); });
    m_collectingWrites = false;
    QList<QSqlRecord> records;
    // The swap takes the records out and leaves m_written empty for the next write.
    records.swap(m_written);
    if (!outcome.stored) {
        // When the refusal was not for a busy log, the writes themselves failed and no text came
        // with the outcome, the model's own last error gives the reason.
        if (!outcome.busy && !written && outcome.errorText.isEmpty())
            outcome.errorText = LogWriteTransaction::refusalReason(lastError());
        return outcome;
    }
    // Each collected record is announced only after the whole write was stored.
    for (QSqlRecord &record : records)
        emit contactStored(record);
    return outcome;
}

LogWriteTransaction::Outcome LogbookModel::storePendingChanges()
{
    TUVO_TRACE_ENTRY;

    // With no pending change, success is returned without starting a write.
    if (!isDirty()) {
        LogWriteTransaction::Outcome nothing;
        nothing.stored = true;
        return nothing;
    }
    const LogWriteTransaction::Outcome outcome = storeAndAnnounce([this] { return submitAll(); });
    if (!outcome.stored) {
        qCWarning(lcRuntime) << "Cannot store the changed contacts -" << outcome.reason() << lastError().text();
        // The pending changes are dropped and the rows are read again, so the table shows what the
        // log holds.
        revertAll();
        // A commit that failed leaves the rows as the submit read them inside it.
        if (!select())
            qCWarning(lcRuntime) << "Cannot read the contacts again -" << lastError().text();
    }
    return outcome;
}

bool LogbookModel::setModeSubmode(int row, const QString &mode, const QString &submode, int role)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row << mode << submode << role;

    // The pair is checked together, because writeRow does not check whether the submode belongs to
    // the mode.
    if (!Data::instance()->isSubmodeForMode(mode, submode))
        return false;
    // Both columns go in one writeRow call, so they are stored together or not at all; an empty
    // text becomes NULL.
    if (!writeRow(row, {{COLUMN_MODE, textOrNull(mode)}, {COLUMN_SUBMODE, textOrNull(submode)}}, role))
        return false;
    notifyModeSubmodeChanged(row);
    return true;
}

void LogbookModel::notifyModeSubmodeChanged(int row)
{
    // Only the extra column's cell is announced, and only for the roles it serves.
    const QModelIndex cell = index(row, COLUMN_MODE_SUBMODE);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
}

#include "moc_logbookmodel.cpp"

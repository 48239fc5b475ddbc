// The ADIF field tables of AdiFormat. Both are built during static initialisation and only
// read afterwards, so every thread may share them without locks.
#include "logformat/adiformat.h"

// One row for each column of "contacts" that is written as a plain ADIF field. The ADIF name
// is the column name except for callsign, qsl_rdate and qsl_sdate. The upload and download
// status columns are TEXT, not QSLSTATUS, so their "N" is written.
const QHash<QString, AdiFormat::ExportFieldParams> AdiFormat::exportFieldTable = [] {
    // Each row pairs a column with its ADIF name, an empty second text, a format code and true.
    // writeSQLRecord and writeRowDirect look a column up here by its exact name. A column found
    // here is formatted by its code; start_time, end_time and fields follow rules of their own,
    // and any other column is not written. For example, a band holding "20M" is LOWER and goes out
    // as <band:3>20m. A qsl_sent holding "N" is QSLSTATUS and formats as an empty text, so
    // appendField writes no field for it.
    const std::initializer_list<std::pair<QString, ExportFieldParams>> rows = {
        {QStringLiteral("callsign"), {QStringLiteral("call"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("rst_rcvd"), {QStringLiteral("rst_rcvd"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("rst_sent"), {QStringLiteral("rst_sent"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("name"), {QStringLiteral("name"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qth"), {QStringLiteral("qth"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("gridsquare"), {QStringLiteral("gridsquare"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("cqz"), {QStringLiteral("cqz"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("ituz"), {QStringLiteral("ituz"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("freq"), {QStringLiteral("freq"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("mode"), {QStringLiteral("mode"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("submode"), {QStringLiteral("submode"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("cont"), {QStringLiteral("cont"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("dxcc"), {QStringLiteral("dxcc"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("country"), {QStringLiteral("country"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("pfx"), {QStringLiteral("pfx"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("state"), {QStringLiteral("state"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("cnty"), {QStringLiteral("cnty"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("cnty_alt"), {QStringLiteral("cnty_alt"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("tx_pwr"), {QStringLiteral("tx_pwr"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("address"), {QStringLiteral("address"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("age"), {QStringLiteral("age"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("altitude"), {QStringLiteral("altitude"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("a_index"), {QStringLiteral("a_index"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("ant_az"), {QStringLiteral("ant_az"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("ant_el"), {QStringLiteral("ant_el"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("ant_path"), {QStringLiteral("ant_path"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("arrl_sect"), {QStringLiteral("arrl_sect"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("award_submitted"), {QStringLiteral("award_submitted"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("award_granted"), {QStringLiteral("award_granted"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("check"), {QStringLiteral("check"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("class"), {QStringLiteral("class"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("clublog_qso_upload_status"), {QStringLiteral("clublog_qso_upload_status"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("comment"), {QStringLiteral("comment"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("contacted_op"), {QStringLiteral("contacted_op"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("contest_id"), {QStringLiteral("contest_id"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("credit_submitted"), {QStringLiteral("credit_submitted"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("credit_granted"), {QStringLiteral("credit_granted"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("darc_dok"), {QStringLiteral("darc_dok"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("distance"), {QStringLiteral("distance"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("email"), {QStringLiteral("email"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("eq_call"), {QStringLiteral("eq_call"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("fists"), {QStringLiteral("fists"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("fists_cc"), {QStringLiteral("fists_cc"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("force_init"), {QStringLiteral("force_init"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("freq_rx"), {QStringLiteral("freq_rx"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("gridsquare_ext"), {QStringLiteral("gridsquare_ext"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("guest_op"), {QStringLiteral("guest_op"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("hamlogeu_qso_upload_status"), {QStringLiteral("hamlogeu_qso_upload_status"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("hamqth_qso_upload_status"), {QStringLiteral("hamqth_qso_upload_status"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("hrdlog_qso_upload_status"), {QStringLiteral("hrdlog_qso_upload_status"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("k_index"), {QStringLiteral("k_index"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("lat"), {QStringLiteral("lat"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("lon"), {QStringLiteral("lon"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("max_bursts"), {QStringLiteral("max_bursts"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("morse_key_info"), {QStringLiteral("morse_key_info"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("ms_shower"), {QStringLiteral("ms_shower"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_altitude"), {QStringLiteral("my_altitude"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_arrl_sect"), {QStringLiteral("my_arrl_sect"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_antenna"), {QStringLiteral("my_antenna"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_city"), {QStringLiteral("my_city"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_cnty"), {QStringLiteral("my_cnty"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_cnty_alt"), {QStringLiteral("my_cnty_alt"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_country"), {QStringLiteral("my_country"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_cq_zone"), {QStringLiteral("my_cq_zone"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_darc_dok"), {QStringLiteral("my_darc_dok"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_dxcc"), {QStringLiteral("my_dxcc"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_fists"), {QStringLiteral("my_fists"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_gridsquare"), {QStringLiteral("my_gridsquare"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_gridsquare_ext"), {QStringLiteral("my_gridsquare_ext"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_itu_zone"), {QStringLiteral("my_itu_zone"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_lat"), {QStringLiteral("my_lat"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_lon"), {QStringLiteral("my_lon"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_morse_key_info"), {QStringLiteral("my_morse_key_info"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_name"), {QStringLiteral("my_name"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_postal_code"), {QStringLiteral("my_postal_code"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_rig"), {QStringLiteral("my_rig"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_sig"), {QStringLiteral("my_sig"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_sig_info"), {QStringLiteral("my_sig_info"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_state"), {QStringLiteral("my_state"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_street"), {QStringLiteral("my_street"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("my_usaca_counties"), {QStringLiteral("my_usaca_counties"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("notes"), {QStringLiteral("notes"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("nr_bursts"), {QStringLiteral("nr_bursts"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("nr_pings"), {QStringLiteral("nr_pings"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("operator"), {QStringLiteral("operator"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("owner_callsign"), {QStringLiteral("owner_callsign"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("precedence"), {QStringLiteral("precedence"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("prop_mode"), {QStringLiteral("prop_mode"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("public_key"), {QStringLiteral("public_key"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qrzcom_qso_download_status"), {QStringLiteral("qrzcom_qso_download_status"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qrzcom_qso_upload_status"), {QStringLiteral("qrzcom_qso_upload_status"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qslmsg"), {QStringLiteral("qslmsg"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qslmsg_rcvd"), {QStringLiteral("qslmsg_rcvd"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qsl_rcvd_via"), {QStringLiteral("qsl_rcvd_via"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qsl_sent_via"), {QStringLiteral("qsl_sent_via"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qsl_via"), {QStringLiteral("qsl_via"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qso_complete"), {QStringLiteral("qso_complete"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("qso_random"), {QStringLiteral("qso_random"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("region"), {QStringLiteral("region"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("rig"), {QStringLiteral("rig"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("rx_pwr"), {QStringLiteral("rx_pwr"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("sat_mode"), {QStringLiteral("sat_mode"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("sat_name"), {QStringLiteral("sat_name"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("sfi"), {QStringLiteral("sfi"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("sig"), {QStringLiteral("sig"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("sig_info"), {QStringLiteral("sig_info"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("silent_key"), {QStringLiteral("silent_key"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("skcc"), {QStringLiteral("skcc"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("srx"), {QStringLiteral("srx"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("srx_string"), {QStringLiteral("srx_string"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("station_callsign"), {QStringLiteral("station_callsign"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("stx"), {QStringLiteral("stx"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("stx_string"), {QStringLiteral("stx_string"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("swl"), {QStringLiteral("swl"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("ten_ten"), {QStringLiteral("ten_ten"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("uksmg"), {QStringLiteral("uksmg"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("usaca_counties"), {QStringLiteral("usaca_counties"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("ve_prov"), {QStringLiteral("ve_prov"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("web"), {QStringLiteral("web"), QString(), AdiFormat::TEXT, true}},
        {QStringLiteral("band"), {QStringLiteral("band"), QString(), AdiFormat::LOWER, true}},
        {QStringLiteral("band_rx"), {QStringLiteral("band_rx"), QString(), AdiFormat::LOWER, true}},
        {QStringLiteral("iota"), {QStringLiteral("iota"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("eqsl_ag"), {QStringLiteral("eqsl_ag"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("iota_island_id"), {QStringLiteral("iota_island_id"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("morse_key_type"), {QStringLiteral("morse_key_type"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("my_iota"), {QStringLiteral("my_iota"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("my_iota_island_id"), {QStringLiteral("my_iota_island_id"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("my_morse_key_type"), {QStringLiteral("my_morse_key_type"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("my_pota_ref"), {QStringLiteral("my_pota_ref"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("my_sota_ref"), {QStringLiteral("my_sota_ref"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("my_vucc_grids"), {QStringLiteral("my_vucc_grids"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("my_wwff_ref"), {QStringLiteral("my_wwff_ref"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("pota_ref"), {QStringLiteral("pota_ref"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("sota_ref"), {QStringLiteral("sota_ref"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("vucc_grids"), {QStringLiteral("vucc_grids"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("wwff_ref"), {QStringLiteral("wwff_ref"), QString(), AdiFormat::UPPER, true}},
        {QStringLiteral("qsl_rdate"), {QStringLiteral("qslrdate"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("qsl_sdate"), {QStringLiteral("qslsdate"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("lotw_qslrdate"), {QStringLiteral("lotw_qslrdate"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("lotw_qslsdate"), {QStringLiteral("lotw_qslsdate"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("clublog_qso_upload_date"), {QStringLiteral("clublog_qso_upload_date"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("dcl_qslrdate"), {QStringLiteral("dcl_qslrdate"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("dcl_qslsdate"), {QStringLiteral("dcl_qslsdate"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("eqsl_qslrdate"), {QStringLiteral("eqsl_qslrdate"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("eqsl_qslsdate"), {QStringLiteral("eqsl_qslsdate"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("hamlogeu_qso_upload_date"), {QStringLiteral("hamlogeu_qso_upload_date"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("hamqth_qso_upload_date"), {QStringLiteral("hamqth_qso_upload_date"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("hrdlog_qso_upload_date"), {QStringLiteral("hrdlog_qso_upload_date"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("qrzcom_qso_download_date"), {QStringLiteral("qrzcom_qso_download_date"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("qrzcom_qso_upload_date"), {QStringLiteral("qrzcom_qso_upload_date"), QString(), AdiFormat::DATE, true}},
        {QStringLiteral("qsl_rcvd"), {QStringLiteral("qsl_rcvd"), QString(), AdiFormat::QSLSTATUS, true}},
        {QStringLiteral("qsl_sent"), {QStringLiteral("qsl_sent"), QString(), AdiFormat::QSLSTATUS, true}},
        {QStringLiteral("lotw_qsl_rcvd"), {QStringLiteral("lotw_qsl_rcvd"), QString(), AdiFormat::QSLSTATUS, true}},
        {QStringLiteral("lotw_qsl_sent"), {QStringLiteral("lotw_qsl_sent"), QString(), AdiFormat::QSLSTATUS, true}},
        {QStringLiteral("dcl_qsl_rcvd"), {QStringLiteral("dcl_qsl_rcvd"), QString(), AdiFormat::QSLSTATUS, true}},
        {QStringLiteral("dcl_qsl_sent"), {QStringLiteral("dcl_qsl_sent"), QString(), AdiFormat::QSLSTATUS, true}},
        {QStringLiteral("eqsl_qsl_rcvd"), {QStringLiteral("eqsl_qsl_rcvd"), QString(), AdiFormat::QSLSTATUS, true}},
        {QStringLiteral("eqsl_qsl_sent"), {QStringLiteral("eqsl_qsl_sent"), QString(), AdiFormat::QSLSTATUS, true}},    };
    // Built by the immediately called lambda, so the hash is complete and const from the moment it
    // exists.
    QHash<QString, ExportFieldParams> table;
    // Sizing for every row up front spares rehashing while the rows go in.
    table.reserve(qsizetype(rows.size()));
    // QHash::insert replaces the value of a key already present, so a column listed twice would
    // keep its later row. TEXT rows write the value's own text: a double as its shortest decimal
    // with no exponent (14.074 stays "14.074"), a whole number digit by digit.
    for (const auto &row : rows)
        table.insert(row.first, row.second);
    // The table is never changed after this, so the pointers to its values that writeSQLRecord
    // keeps in m_writeLayout and writeRowDirect keeps in m_directColumns stay valid for the whole
    // run.
    return table;
}();

// Each plain field with its _intl twin, read by both preprocessINTLFields overloads. When exactly
// one of a pair has text, the empty one is filled: the twin gets the plain text unchanged, and the
// plain field gets the twin's text with accents removed by Data::removeAccents. A pair with both
// or neither filled is left as it is. For example, a name "Ana" with no name_intl gives name_intl
// "Ana". Pairs are taken in QMap's sorted key order.
const QMap<QString, QString> AdiFormat::INTLFields = {
    {QStringLiteral("address"), QStringLiteral("address_intl")},
    {QStringLiteral("comment"), QStringLiteral("comment_intl")},
    {QStringLiteral("country"), QStringLiteral("country_intl")},
    {QStringLiteral("my_antenna"), QStringLiteral("my_antenna_intl")},
    {QStringLiteral("my_city"), QStringLiteral("my_city_intl")},
    {QStringLiteral("my_country"), QStringLiteral("my_country_intl")},
    {QStringLiteral("my_name"), QStringLiteral("my_name_intl")},
    {QStringLiteral("my_postal_code"), QStringLiteral("my_postal_code_intl")},
    {QStringLiteral("my_rig"), QStringLiteral("my_rig_intl")},
    {QStringLiteral("my_sig"), QStringLiteral("my_sig_intl")},
    {QStringLiteral("my_sig_info"), QStringLiteral("my_sig_info_intl")},
    {QStringLiteral("my_street"), QStringLiteral("my_street_intl")},
    {QStringLiteral("name"), QStringLiteral("name_intl")},
    {QStringLiteral("notes"), QStringLiteral("notes_intl")},
    {QStringLiteral("qslmsg"), QStringLiteral("qslmsg_intl")},
    {QStringLiteral("qth"), QStringLiteral("qth_intl")},
    {QStringLiteral("rig"), QStringLiteral("rig_intl")},
    {QStringLiteral("sig"), QStringLiteral("sig_intl")},
    {QStringLiteral("sig_info"), QStringLiteral("sig_info_intl")},
};

namespace {

// The limits, in characters, by the nature of the fields. Free text may run to pages; a line
// of text (a name, a place, a web address) to a paragraph; a list of references, counties or
// award credits to a few hundred entries' worth. Codes, enumerations, numbers, dates, times,
// locators and callsigns are short by definition: the longest real ones are a fraction of
// their limits, so nothing sound is ever cut.
constexpr int LineLength = 1024;
// Lists get the same 1024 characters as a line of text.
constexpr int ListLength = 1024;
// Names of counties, contests, satellites and meteor showers, and contest exchanges; none of them
// is a key.
constexpr int NameLength = 64;
// Used by the six callsign key fields and by guest_op, which is not a key, so an overlong guest_op
// is cut rather than refused.
constexpr int CallsignLength = 32;
// Frequencies, which are keys, share this limit with counts, measures, zones and positions, which
// are not.
constexpr int NumberLength = 32;
// Mode and submode are keys: an overlong value refuses the record.
constexpr int ModeLength = 32;
// Grid lists of vucc_grids and my_vucc_grids, keys with four times the room of one locator.
constexpr int GridListLength = 64;
// Enumerations, QSL and upload statuses, references and signal reports, none of them keys.
constexpr int CodeLength = 32;
// Single locators and their extension fields, all keys.
constexpr int GridLength = 16;
// Band and band_rx, both keys.
constexpr int BandLength = 16;
// Dates and times, all keys. parseDate takes only 8 characters and parseTime only 4 or 6, so
// anything those accept fits well inside this limit.
constexpr int DateTimeLength = 16;

// One row of fieldLimit's table: every name in names gets the same limit and key flag.
struct LimitRow
{
    // In characters as QString::size counts them (UTF-16 units). limitValues compares this with
    // the value's length, or with the length the scanner reported for a value it had already cut.
    int maxLength;
    // True for a key field. limitValues refuses the whole record with an ERROR when the value is
    // longer than maxLength or holds a control character inside its trimmed text.
    // dropNulCharacters leaves NULs in such a field, so they make it refused. When false, a longer
    // value is cut to maxLength with a warning, never splitting a surrogate pair.
    bool key;
    // Lower-case ADIF names, read with QString::fromLatin1. The table matches them exactly and is
    // case-sensitive.
    std::initializer_list<const char *> names;
};

} // namespace

// The limit of an ADIF field, looked up by its exact name. For example, "call" gives
// {CallsignLength, true} and "cnty" gives {NameLength, false). A name missing from the table, such
// as an app_ field or a name with capitals, gets FreeTextLength and no key. Such a field is
// therefore at most cut, never refused. The static_assert in the reader keeps FreeTextLength
// within what the scanner keeps of a value.
AdiFormat::FieldLimit AdiFormat::fieldLimit(const QString &adifName)
{
    // Keys: what a contact is found, matched and told apart by. A callsign of a megabyte or a
    // band with a control character is broken or hostile input, and no part of it is a contact.
    static const QHash<QString, FieldLimit> limits = [] {
        // A name listed in two rows would take the later row's limit, since the rows are inserted
        // in this order. The QSL dates appear under their ADIF names qslrdate and qslsdate;
        // columnLimit maps the column names to them.
        const LimitRow rows[] = {
            {CallsignLength, true, {"call", "station_callsign", "operator", "owner_callsign", "contacted_op", "eq_call"}},
            {BandLength, true, {"band", "band_rx"}},
            {ModeLength, true, {"mode", "submode"}},
            {NumberLength, true, {"freq", "freq_rx"}},
            {GridLength, true, {"gridsquare", "gridsquare_ext", "my_gridsquare", "my_gridsquare_ext"}},
            {GridListLength, true, {"vucc_grids", "my_vucc_grids"}},
            {DateTimeLength,
             true,
             {"qso_date", "qso_date_off", "time_on", "time_off", "qslrdate", "qslsdate", "lotw_qslrdate",
              "lotw_qslsdate", "eqsl_qslrdate", "eqsl_qslsdate", "dcl_qslrdate", "dcl_qslsdate",
              "clublog_qso_upload_date", "hamlogeu_qso_upload_date", "hamqth_qso_upload_date",
              "hrdlog_qso_upload_date", "qrzcom_qso_upload_date", "qrzcom_qso_download_date"}},
            {CallsignLength, false, {"guest_op"}},
            // Enumerations, booleans, signal reports and the references of islands, summits and
            // parks.
            {CodeLength,
             false,
             {"ant_path", "arrl_sect", "my_arrl_sect", "cont", "eqsl_ag", "qsl_rcvd", "qsl_sent", "lotw_qsl_rcvd",
              "lotw_qsl_sent", "eqsl_qsl_rcvd", "eqsl_qsl_sent", "dcl_qsl_rcvd", "dcl_qsl_sent",
              "clublog_qso_upload_status", "hamlogeu_qso_upload_status", "hamqth_qso_upload_status",
              "hrdlog_qso_upload_status", "qrzcom_qso_upload_status", "qrzcom_qso_download_status",
              "morse_key_type", "my_morse_key_type", "prop_mode", "qso_complete", "qsl_rcvd_via", "qsl_sent_via",
              "region", "state", "my_state", "ve_prov", "iota", "my_iota", "pfx", "darc_dok", "my_darc_dok",
              "sota_ref", "my_sota_ref", "wwff_ref", "my_wwff_ref", "force_init", "qso_random", "silent_key",
              "swl", "rst_rcvd", "rst_sent"}},
            // Numbers, zones, entity numbers, member numbers and positions.
            {NumberLength,
             false,
             {"age", "altitude", "my_altitude", "ant_az", "ant_el", "a_index", "k_index", "sfi", "distance",
              "max_bursts", "nr_bursts", "nr_pings", "rx_pwr", "tx_pwr", "srx", "stx", "cqz", "ituz",
              "my_cq_zone", "my_itu_zone", "dxcc", "my_dxcc", "fists", "fists_cc", "my_fists", "iota_island_id",
              "my_iota_island_id", "ten_ten", "uksmg", "skcc", "lat", "lon", "my_lat", "my_lon"}},
            // Counties, contest and satellite names, meteor showers, contest exchanges.
            {NameLength,
             false,
             {"cnty", "my_cnty", "contest_id", "sat_name", "sat_mode", "ms_shower", "precedence", "check",
              "class", "srx_string", "stx_string"}},
            {ListLength,
             false,
             {"credit_submitted", "credit_granted", "award_submitted", "award_granted", "cnty_alt",
              "my_cnty_alt", "usaca_counties", "my_usaca_counties", "pota_ref", "my_pota_ref"}},
            {LineLength,
             false,
             {"name", "name_intl", "qth", "qth_intl", "country", "country_intl", "my_country", "my_country_intl",
              "my_city", "my_city_intl", "my_street", "my_street_intl", "my_postal_code", "my_postal_code_intl",
              "my_name", "my_name_intl", "my_antenna", "my_antenna_intl", "my_rig", "my_rig_intl", "sig",
              "sig_intl", "sig_info", "sig_info_intl", "my_sig", "my_sig_intl", "my_sig_info",
              "my_sig_info_intl", "email", "web", "qsl_via", "morse_key_info", "my_morse_key_info"}},
            // Free text: comment, notes, QSL messages, address, the rig's description, a key.
            {FreeTextLength,
             false,
             {"comment", "comment_intl", "notes", "notes_intl", "qslmsg", "qslmsg_intl", "qslmsg_rcvd", "address",
              "address_intl", "rig", "rig_intl", "public_key"}},
        };
        // Filled once, on the first call. C++ makes the initialisation of a function-local static
        // thread-safe, and the hash is only read after it.
        QHash<QString, FieldLimit> table;
        for (const LimitRow &row : rows) {
            // Each name takes its row's limit and key flag.
            for (const char *name : row.names)
                table.insert(QString::fromLatin1(name), {row.maxLength, row.key});
        }
        return table;
    }();
    // The free-text default applies to every name the rows do not list.
    return limits.value(adifName, {FreeTextLength, false});
}

// The limit for a column of contacts. The three columns named unlike their ADIF fields go through
// their ADIF names, the same renames as exportFieldTable. Every other column is looked up under
// its own name.
AdiFormat::FieldLimit AdiFormat::columnLimit(const QString &column)
{
    // For example, columnLimit("callsign") gives fieldLimit("call"), that is {CallsignLength,
    // true}. Without this step, "callsign" would fall to the non-key free-text default.
    if (column == QLatin1String("callsign"))
        return fieldLimit(QStringLiteral("call"));
    // The table knows this date only as qslrdate, so the mapping gives it DateTimeLength and the
    // key flag.
    if (column == QLatin1String("qsl_rdate"))
        return fieldLimit(QStringLiteral("qslrdate"));
    // Same as qsl_rdate: the table knows this date only as qslsdate.
    if (column == QLatin1String("qsl_sdate"))
        return fieldLimit(QStringLiteral("qslsdate"));
    // Columns that share their ADIF name are found directly. A column with no such field, such as
    // start_time, end_time or fields, gets the free-text default and is not a key.
    return fieldLimit(column);
}

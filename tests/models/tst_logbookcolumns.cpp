// The numbering of contact fields against the migrated table, the title map and its
// translation at the moment a title is read.

#include <memory>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "common/testdatabase.h"
#include "models/logbookmodel.h"
#include "models/modeltesthelpers.h"

// Checks three things against the migrated contacts table: that each column enumerator equals the
// column's position, that the title map has one non-empty title per table column in key order, and
// that titles are translated when they are read rather than when the program starts.
class TestLogbookColumns : public QObject
{
    Q_OBJECT
private slots:
    // Builds the test database once for every test function, then records the contacts columns in
    // position order; each later test reads m_tableColumns instead of querying again.
    void initTestCase();
    // Releases the database built in initTestCase once the last test function has run.
    void cleanupTestCase();

    // One row per table column, with the row named after the column, so a failing row names the
    // column whose enumerator no longer matches its position.
    void enumeratorIsColumnPosition_data();
    // Passes when the named column sits at exactly the enumerator's value in the migrated table.
    void enumeratorIsColumnPosition();
    // Requires the title map to hold exactly the keys 0 to 180, each with a non-empty title, and
    // no key for the virtual mode/submode column.
    void titleMapCoversEveryTableColumnInOrder();
    // Rows are column ids with their expected untranslated titles, including shared titles, ids
    // with no title and ids outside the map.
    void titles_data();
    void titles();
    // Requires each plain column that has an "_intl" twin to carry the twin's title plus "
    // (ASCII)", apart from two listed exceptions.
    void plainTwinsAreTitledAscii();
    // Compiles a small German translation and checks which titles and headers follow it, depending
    // on when the model was built and when the title was read.
    void translatorInstalledLaterChangesTitles();

private:
    // Owns the test database for the whole run; made in initTestCase and reset in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
    // A column's index in this list is its cid, so it can be compared directly with the
    // enumerators and the title map keys.
    QStringList m_tableColumns;   // the columns of the migrated contacts, in table order
};

void TestLogbookColumns::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // Stops the whole run early if the database could not be set up, since every test depends on
    // it.
    QVERIFY(m_db->isValid());
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("SELECT name FROM pragma_table_info('contacts') ORDER BY cid")));
    while (query.next())
        m_tableColumns << query.value(0).toString();
    // Pins the schema at 181 columns (positions 0 to 180). A migration that adds or drops a column
    // fails here before the per-column checks.
    QCOMPARE(m_tableColumns.size(), 181);
}

void TestLogbookColumns::cleanupTestCase()
{
    // Destroys the database explicitly, so it is gone before the test framework finishes, rather
    // than when the test object is destroyed.
    m_db.reset();
}

void TestLogbookColumns::enumeratorIsColumnPosition_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("column");

    // The first column in the table, position 0; every later row follows the table's cid order.
    QTest::newRow("id") << int(LogbookModel::COLUMN_ID) << QStringLiteral("id");
    QTest::newRow("start_time") << int(LogbookModel::COLUMN_START_TIME) << QStringLiteral("start_time");
    QTest::newRow("end_time") << int(LogbookModel::COLUMN_END_TIME) << QStringLiteral("end_time");
    QTest::newRow("callsign") << int(LogbookModel::COLUMN_CALLSIGN) << QStringLiteral("callsign");
    QTest::newRow("rst_sent") << int(LogbookModel::COLUMN_RST_SENT) << QStringLiteral("rst_sent");
    QTest::newRow("rst_rcvd") << int(LogbookModel::COLUMN_RST_RCVD) << QStringLiteral("rst_rcvd");
    QTest::newRow("freq") << int(LogbookModel::COLUMN_FREQ) << QStringLiteral("freq");
    QTest::newRow("band") << int(LogbookModel::COLUMN_BAND) << QStringLiteral("band");
    QTest::newRow("mode") << int(LogbookModel::COLUMN_MODE) << QStringLiteral("mode");
    QTest::newRow("submode") << int(LogbookModel::COLUMN_SUBMODE) << QStringLiteral("submode");
    QTest::newRow("name") << int(LogbookModel::COLUMN_NAME) << QStringLiteral("name");
    QTest::newRow("qth") << int(LogbookModel::COLUMN_QTH) << QStringLiteral("qth");
    QTest::newRow("gridsquare") << int(LogbookModel::COLUMN_GRIDSQUARE) << QStringLiteral("gridsquare");
    QTest::newRow("dxcc") << int(LogbookModel::COLUMN_DXCC) << QStringLiteral("dxcc");
    QTest::newRow("country") << int(LogbookModel::COLUMN_COUNTRY) << QStringLiteral("country");
    QTest::newRow("cont") << int(LogbookModel::COLUMN_CONT) << QStringLiteral("cont");
    QTest::newRow("cqz") << int(LogbookModel::COLUMN_CQZ) << QStringLiteral("cqz");
    QTest::newRow("ituz") << int(LogbookModel::COLUMN_ITUZ) << QStringLiteral("ituz");
    QTest::newRow("pfx") << int(LogbookModel::COLUMN_PFX) << QStringLiteral("pfx");
    QTest::newRow("state") << int(LogbookModel::COLUMN_STATE) << QStringLiteral("state");
    QTest::newRow("cnty") << int(LogbookModel::COLUMN_CNTY) << QStringLiteral("cnty");
    QTest::newRow("iota") << int(LogbookModel::COLUMN_IOTA) << QStringLiteral("iota");
    QTest::newRow("qsl_rcvd") << int(LogbookModel::COLUMN_QSL_RCVD) << QStringLiteral("qsl_rcvd");
    QTest::newRow("qsl_rdate") << int(LogbookModel::COLUMN_QSL_RDATE) << QStringLiteral("qsl_rdate");
    QTest::newRow("qsl_sent") << int(LogbookModel::COLUMN_QSL_SENT) << QStringLiteral("qsl_sent");
    QTest::newRow("qsl_sdate") << int(LogbookModel::COLUMN_QSL_SDATE) << QStringLiteral("qsl_sdate");
    QTest::newRow("lotw_qsl_rcvd") << int(LogbookModel::COLUMN_LOTW_QSL_RCVD) << QStringLiteral("lotw_qsl_rcvd");
    QTest::newRow("lotw_qslrdate") << int(LogbookModel::COLUMN_LOTW_QSLRDATE) << QStringLiteral("lotw_qslrdate");
    QTest::newRow("lotw_qsl_sent") << int(LogbookModel::COLUMN_LOTW_QSL_SENT) << QStringLiteral("lotw_qsl_sent");
    QTest::newRow("lotw_qslsdate") << int(LogbookModel::COLUMN_LOTW_QSLSDATE) << QStringLiteral("lotw_qslsdate");
    QTest::newRow("tx_pwr") << int(LogbookModel::COLUMN_TX_PWR) << QStringLiteral("tx_pwr");
    // Rows from here on follow the table order, not alphabetical order. A misplaced enumerator
    // shows up as a mismatch in its own row.
    QTest::newRow("fields") << int(LogbookModel::COLUMN_FIELDS) << QStringLiteral("fields");
    QTest::newRow("address") << int(LogbookModel::COLUMN_ADDRESS) << QStringLiteral("address");
    QTest::newRow("address_intl") << int(LogbookModel::COLUMN_ADDRESS_INTL) << QStringLiteral("address_intl");
    QTest::newRow("age") << int(LogbookModel::COLUMN_AGE) << QStringLiteral("age");
    QTest::newRow("a_index") << int(LogbookModel::COLUMN_A_INDEX) << QStringLiteral("a_index");
    QTest::newRow("ant_az") << int(LogbookModel::COLUMN_ANT_AZ) << QStringLiteral("ant_az");
    QTest::newRow("ant_el") << int(LogbookModel::COLUMN_ANT_EL) << QStringLiteral("ant_el");
    QTest::newRow("ant_path") << int(LogbookModel::COLUMN_ANT_PATH) << QStringLiteral("ant_path");
    QTest::newRow("arrl_sect") << int(LogbookModel::COLUMN_ARRL_SECT) << QStringLiteral("arrl_sect");
    QTest::newRow("award_submitted") << int(LogbookModel::COLUMN_AWARD_SUBMITTED) << QStringLiteral("award_submitted");
    QTest::newRow("award_granted") << int(LogbookModel::COLUMN_AWARD_GRANTED) << QStringLiteral("award_granted");
    QTest::newRow("band_rx") << int(LogbookModel::COLUMN_BAND_RX) << QStringLiteral("band_rx");
    QTest::newRow("check") << int(LogbookModel::COLUMN_CHECK) << QStringLiteral("check");
    QTest::newRow("class") << int(LogbookModel::COLUMN_CLASS) << QStringLiteral("class");
    QTest::newRow("clublog_qso_upload_date") << int(LogbookModel::COLUMN_CLUBLOG_QSO_UPLOAD_DATE) << QStringLiteral("clublog_qso_upload_date");
    QTest::newRow("clublog_qso_upload_status") << int(LogbookModel::COLUMN_CLUBLOG_QSO_UPLOAD_STATUS) << QStringLiteral("clublog_qso_upload_status");
    QTest::newRow("comment") << int(LogbookModel::COLUMN_COMMENT) << QStringLiteral("comment");
    QTest::newRow("comment_intl") << int(LogbookModel::COLUMN_COMMENT_INTL) << QStringLiteral("comment_intl");
    QTest::newRow("contacted_op") << int(LogbookModel::COLUMN_CONTACTED_OP) << QStringLiteral("contacted_op");
    QTest::newRow("contest_id") << int(LogbookModel::COLUMN_CONTEST_ID) << QStringLiteral("contest_id");
    QTest::newRow("country_intl") << int(LogbookModel::COLUMN_COUNTRY_INTL) << QStringLiteral("country_intl");
    QTest::newRow("credit_submitted") << int(LogbookModel::COLUMN_CREDIT_SUBMITTED) << QStringLiteral("credit_submitted");
    QTest::newRow("credit_granted") << int(LogbookModel::COLUMN_CREDIT_GRANTED) << QStringLiteral("credit_granted");
    QTest::newRow("darc_dok") << int(LogbookModel::COLUMN_DARC_DOK) << QStringLiteral("darc_dok");
    QTest::newRow("distance") << int(LogbookModel::COLUMN_DISTANCE) << QStringLiteral("distance");
    QTest::newRow("email") << int(LogbookModel::COLUMN_EMAIL) << QStringLiteral("email");
    QTest::newRow("eq_call") << int(LogbookModel::COLUMN_EQ_CALL) << QStringLiteral("eq_call");
    QTest::newRow("eqsl_qslrdate") << int(LogbookModel::COLUMN_EQSL_QSLRDATE) << QStringLiteral("eqsl_qslrdate");
    QTest::newRow("eqsl_qslsdate") << int(LogbookModel::COLUMN_EQSL_QSLSDATE) << QStringLiteral("eqsl_qslsdate");
    QTest::newRow("eqsl_qsl_rcvd") << int(LogbookModel::COLUMN_EQSL_QSL_RCVD) << QStringLiteral("eqsl_qsl_rcvd");
    QTest::newRow("eqsl_qsl_sent") << int(LogbookModel::COLUMN_EQSL_QSL_SENT) << QStringLiteral("eqsl_qsl_sent");
    QTest::newRow("fists") << int(LogbookModel::COLUMN_FISTS) << QStringLiteral("fists");
    QTest::newRow("fists_cc") << int(LogbookModel::COLUMN_FISTS_CC) << QStringLiteral("fists_cc");
    QTest::newRow("force_init") << int(LogbookModel::COLUMN_FORCE_INIT) << QStringLiteral("force_init");
    QTest::newRow("freq_rx") << int(LogbookModel::COLUMN_FREQ_RX) << QStringLiteral("freq_rx");
    QTest::newRow("guest_op") << int(LogbookModel::COLUMN_GUEST_OP) << QStringLiteral("guest_op");
    QTest::newRow("hrdlog_qso_upload_date") << int(LogbookModel::COLUMN_HRDLOG_QSO_UPLOAD_DATE) << QStringLiteral("hrdlog_qso_upload_date");
    QTest::newRow("hrdlog_qso_upload_status") << int(LogbookModel::COLUMN_HRDLOG_QSO_UPLOAD_STATUS) << QStringLiteral("hrdlog_qso_upload_status");
    QTest::newRow("iota_island_id") << int(LogbookModel::COLUMN_IOTA_ISLAND_ID) << QStringLiteral("iota_island_id");
    QTest::newRow("k_index") << int(LogbookModel::COLUMN_K_INDEX) << QStringLiteral("k_index");
    QTest::newRow("lat") << int(LogbookModel::COLUMN_LAT) << QStringLiteral("lat");
    QTest::newRow("lon") << int(LogbookModel::COLUMN_LON) << QStringLiteral("lon");
    QTest::newRow("max_bursts") << int(LogbookModel::COLUMN_MAX_BURSTS) << QStringLiteral("max_bursts");
    QTest::newRow("ms_shower") << int(LogbookModel::COLUMN_MS_SHOWER) << QStringLiteral("ms_shower");
    QTest::newRow("my_antenna") << int(LogbookModel::COLUMN_MY_ANTENNA) << QStringLiteral("my_antenna");
    QTest::newRow("my_antenna_intl") << int(LogbookModel::COLUMN_MY_ANTENNA_INTL) << QStringLiteral("my_antenna_intl");
    QTest::newRow("my_city") << int(LogbookModel::COLUMN_MY_CITY) << QStringLiteral("my_city");
    QTest::newRow("my_city_intl") << int(LogbookModel::COLUMN_MY_CITY_INTL) << QStringLiteral("my_city_intl");
    QTest::newRow("my_cnty") << int(LogbookModel::COLUMN_MY_CNTY) << QStringLiteral("my_cnty");
    QTest::newRow("my_country") << int(LogbookModel::COLUMN_MY_COUNTRY) << QStringLiteral("my_country");
    QTest::newRow("my_country_intl") << int(LogbookModel::COLUMN_MY_COUNTRY_INTL) << QStringLiteral("my_country_intl");
    QTest::newRow("my_cq_zone") << int(LogbookModel::COLUMN_MY_CQ_ZONE) << QStringLiteral("my_cq_zone");
    QTest::newRow("my_dxcc") << int(LogbookModel::COLUMN_MY_DXCC) << QStringLiteral("my_dxcc");
    QTest::newRow("my_fists") << int(LogbookModel::COLUMN_MY_FISTS) << QStringLiteral("my_fists");
    QTest::newRow("my_gridsquare") << int(LogbookModel::COLUMN_MY_GRIDSQUARE) << QStringLiteral("my_gridsquare");
    QTest::newRow("my_iota") << int(LogbookModel::COLUMN_MY_IOTA) << QStringLiteral("my_iota");
    QTest::newRow("my_iota_island_id") << int(LogbookModel::COLUMN_MY_IOTA_ISLAND_ID) << QStringLiteral("my_iota_island_id");
    QTest::newRow("my_itu_zone") << int(LogbookModel::COLUMN_MY_ITU_ZONE) << QStringLiteral("my_itu_zone");
    QTest::newRow("my_lat") << int(LogbookModel::COLUMN_MY_LAT) << QStringLiteral("my_lat");
    QTest::newRow("my_lon") << int(LogbookModel::COLUMN_MY_LON) << QStringLiteral("my_lon");
    QTest::newRow("my_name") << int(LogbookModel::COLUMN_MY_NAME) << QStringLiteral("my_name");
    QTest::newRow("my_name_intl") << int(LogbookModel::COLUMN_MY_NAME_INTL) << QStringLiteral("my_name_intl");
    QTest::newRow("my_postal_code") << int(LogbookModel::COLUMN_MY_POSTAL_CODE) << QStringLiteral("my_postal_code");
    QTest::newRow("my_postal_code_intl") << int(LogbookModel::COLUMN_MY_POSTAL_CODE_INTL) << QStringLiteral("my_postal_code_intl");
    QTest::newRow("my_rig") << int(LogbookModel::COLUMN_MY_RIG) << QStringLiteral("my_rig");
    QTest::newRow("my_rig_intl") << int(LogbookModel::COLUMN_MY_RIG_INTL) << QStringLiteral("my_rig_intl");
    QTest::newRow("my_sig") << int(LogbookModel::COLUMN_MY_SIG) << QStringLiteral("my_sig");
    QTest::newRow("my_sig_intl") << int(LogbookModel::COLUMN_MY_SIG_INTL) << QStringLiteral("my_sig_intl");
    QTest::newRow("my_sig_info") << int(LogbookModel::COLUMN_MY_SIG_INFO) << QStringLiteral("my_sig_info");
    QTest::newRow("my_sig_info_intl") << int(LogbookModel::COLUMN_MY_SIG_INFO_INTL) << QStringLiteral("my_sig_info_intl");
    QTest::newRow("my_sota_ref") << int(LogbookModel::COLUMN_MY_SOTA_REF) << QStringLiteral("my_sota_ref");
    QTest::newRow("my_state") << int(LogbookModel::COLUMN_MY_STATE) << QStringLiteral("my_state");
    QTest::newRow("my_street") << int(LogbookModel::COLUMN_MY_STREET) << QStringLiteral("my_street");
    QTest::newRow("my_street_intl") << int(LogbookModel::COLUMN_MY_STREET_INTL) << QStringLiteral("my_street_intl");
    QTest::newRow("my_usaca_counties") << int(LogbookModel::COLUMN_MY_USACA_COUNTIES) << QStringLiteral("my_usaca_counties");
    QTest::newRow("my_vucc_grids") << int(LogbookModel::COLUMN_MY_VUCC_GRIDS) << QStringLiteral("my_vucc_grids");
    QTest::newRow("name_intl") << int(LogbookModel::COLUMN_NAME_INTL) << QStringLiteral("name_intl");
    QTest::newRow("notes") << int(LogbookModel::COLUMN_NOTES) << QStringLiteral("notes");
    QTest::newRow("notes_intl") << int(LogbookModel::COLUMN_NOTES_INTL) << QStringLiteral("notes_intl");
    QTest::newRow("nr_bursts") << int(LogbookModel::COLUMN_NR_BURSTS) << QStringLiteral("nr_bursts");
    QTest::newRow("nr_pings") << int(LogbookModel::COLUMN_NR_PINGS) << QStringLiteral("nr_pings");
    QTest::newRow("operator") << int(LogbookModel::COLUMN_OPERATOR) << QStringLiteral("operator");
    QTest::newRow("owner_callsign") << int(LogbookModel::COLUMN_OWNER_CALLSIGN) << QStringLiteral("owner_callsign");
    QTest::newRow("precedence") << int(LogbookModel::COLUMN_PRECEDENCE) << QStringLiteral("precedence");
    QTest::newRow("prop_mode") << int(LogbookModel::COLUMN_PROP_MODE) << QStringLiteral("prop_mode");
    QTest::newRow("public_key") << int(LogbookModel::COLUMN_PUBLIC_KEY) << QStringLiteral("public_key");
    QTest::newRow("qrzcom_qso_upload_date") << int(LogbookModel::COLUMN_QRZCOM_QSO_UPLOAD_DATE) << QStringLiteral("qrzcom_qso_upload_date");
    QTest::newRow("qrzcom_qso_upload_status") << int(LogbookModel::COLUMN_QRZCOM_QSO_UPLOAD_STATUS) << QStringLiteral("qrzcom_qso_upload_status");
    QTest::newRow("qslmsg") << int(LogbookModel::COLUMN_QSLMSG) << QStringLiteral("qslmsg");
    QTest::newRow("qslmsg_intl") << int(LogbookModel::COLUMN_QSLMSG_INTL) << QStringLiteral("qslmsg_intl");
    QTest::newRow("qsl_rcvd_via") << int(LogbookModel::COLUMN_QSL_RCVD_VIA) << QStringLiteral("qsl_rcvd_via");
    QTest::newRow("qsl_sent_via") << int(LogbookModel::COLUMN_QSL_SENT_VIA) << QStringLiteral("qsl_sent_via");
    QTest::newRow("qsl_via") << int(LogbookModel::COLUMN_QSL_VIA) << QStringLiteral("qsl_via");
    QTest::newRow("qso_complete") << int(LogbookModel::COLUMN_QSO_COMPLETE) << QStringLiteral("qso_complete");
    QTest::newRow("qso_random") << int(LogbookModel::COLUMN_QSO_RANDOM) << QStringLiteral("qso_random");
    QTest::newRow("qth_intl") << int(LogbookModel::COLUMN_QTH_INTL) << QStringLiteral("qth_intl");
    QTest::newRow("region") << int(LogbookModel::COLUMN_REGION) << QStringLiteral("region");
    QTest::newRow("rig") << int(LogbookModel::COLUMN_RIG) << QStringLiteral("rig");
    QTest::newRow("rig_intl") << int(LogbookModel::COLUMN_RIG_INTL) << QStringLiteral("rig_intl");
    QTest::newRow("rx_pwr") << int(LogbookModel::COLUMN_RX_PWR) << QStringLiteral("rx_pwr");
    QTest::newRow("sat_mode") << int(LogbookModel::COLUMN_SAT_MODE) << QStringLiteral("sat_mode");
    QTest::newRow("sat_name") << int(LogbookModel::COLUMN_SAT_NAME) << QStringLiteral("sat_name");
    QTest::newRow("sfi") << int(LogbookModel::COLUMN_SFI) << QStringLiteral("sfi");
    QTest::newRow("sig") << int(LogbookModel::COLUMN_SIG) << QStringLiteral("sig");
    QTest::newRow("sig_intl") << int(LogbookModel::COLUMN_SIG_INTL) << QStringLiteral("sig_intl");
    QTest::newRow("sig_info") << int(LogbookModel::COLUMN_SIG_INFO) << QStringLiteral("sig_info");
    QTest::newRow("sig_info_intl") << int(LogbookModel::COLUMN_SIG_INFO_INTL) << QStringLiteral("sig_info_intl");
    QTest::newRow("silent_key") << int(LogbookModel::COLUMN_SILENT_KEY) << QStringLiteral("silent_key");
    QTest::newRow("skcc") << int(LogbookModel::COLUMN_SKCC) << QStringLiteral("skcc");
    QTest::newRow("sota_ref") << int(LogbookModel::COLUMN_SOTA_REF) << QStringLiteral("sota_ref");
    QTest::newRow("srx") << int(LogbookModel::COLUMN_SRX) << QStringLiteral("srx");
    QTest::newRow("srx_string") << int(LogbookModel::COLUMN_SRX_STRING) << QStringLiteral("srx_string");
    QTest::newRow("station_callsign") << int(LogbookModel::COLUMN_STATION_CALLSIGN) << QStringLiteral("station_callsign");
    QTest::newRow("stx") << int(LogbookModel::COLUMN_STX) << QStringLiteral("stx");
    QTest::newRow("stx_string") << int(LogbookModel::COLUMN_STX_STRING) << QStringLiteral("stx_string");
    QTest::newRow("swl") << int(LogbookModel::COLUMN_SWL) << QStringLiteral("swl");
    QTest::newRow("ten_ten") << int(LogbookModel::COLUMN_TEN_TEN) << QStringLiteral("ten_ten");
    QTest::newRow("uksmg") << int(LogbookModel::COLUMN_UKSMG) << QStringLiteral("uksmg");
    QTest::newRow("usaca_counties") << int(LogbookModel::COLUMN_USACA_COUNTIES) << QStringLiteral("usaca_counties");
    QTest::newRow("ve_prov") << int(LogbookModel::COLUMN_VE_PROV) << QStringLiteral("ve_prov");
    QTest::newRow("vucc_grids") << int(LogbookModel::COLUMN_VUCC_GRIDS) << QStringLiteral("vucc_grids");
    QTest::newRow("web") << int(LogbookModel::COLUMN_WEB) << QStringLiteral("web");
    QTest::newRow("my_arrl_sect") << int(LogbookModel::COLUMN_MY_ARRL_SECT) << QStringLiteral("my_arrl_sect");
    QTest::newRow("my_wwff_ref") << int(LogbookModel::COLUMN_MY_WWFF_REF) << QStringLiteral("my_wwff_ref");
    QTest::newRow("wwff_ref") << int(LogbookModel::COLUMN_WWFF_REF) << QStringLiteral("wwff_ref");
    QTest::newRow("altitude") << int(LogbookModel::COLUMN_ALTITUDE) << QStringLiteral("altitude");
    QTest::newRow("gridsquare_ext") << int(LogbookModel::COLUMN_GRIDSQUARE_EXT) << QStringLiteral("gridsquare_ext");
    QTest::newRow("hamlogeu_qso_upload_date") << int(LogbookModel::COLUMN_HAMLOGEU_QSO_UPLOAD_DATE) << QStringLiteral("hamlogeu_qso_upload_date");
    QTest::newRow("hamlogeu_qso_upload_status") << int(LogbookModel::COLUMN_HAMLOGEU_QSO_UPLOAD_STATUS) << QStringLiteral("hamlogeu_qso_upload_status");
    QTest::newRow("hamqth_qso_upload_date") << int(LogbookModel::COLUMN_HAMQTH_QSO_UPLOAD_DATE) << QStringLiteral("hamqth_qso_upload_date");
    QTest::newRow("hamqth_qso_upload_status") << int(LogbookModel::COLUMN_HAMQTH_QSO_UPLOAD_STATUS) << QStringLiteral("hamqth_qso_upload_status");
    QTest::newRow("my_altitude") << int(LogbookModel::COLUMN_MY_ALTITUDE) << QStringLiteral("my_altitude");
    QTest::newRow("my_gridsquare_ext") << int(LogbookModel::COLUMN_MY_GRIDSQUARE_EXT) << QStringLiteral("my_gridsquare_ext");
    QTest::newRow("my_pota_ref") << int(LogbookModel::COLUMN_MY_POTA_REF) << QStringLiteral("my_pota_ref");
    QTest::newRow("pota_ref") << int(LogbookModel::COLUMN_POTA_REF) << QStringLiteral("pota_ref");
    QTest::newRow("cnty_alt") << int(LogbookModel::COLUMN_CNTY_ALT) << QStringLiteral("cnty_alt");
    QTest::newRow("dcl_qslrdate") << int(LogbookModel::COLUMN_DCL_QSLRDATE) << QStringLiteral("dcl_qslrdate");
    QTest::newRow("dcl_qslsdate") << int(LogbookModel::COLUMN_DCL_QSLSDATE) << QStringLiteral("dcl_qslsdate");
    QTest::newRow("dcl_qsl_rcvd") << int(LogbookModel::COLUMN_DCL_QSL_RCVD) << QStringLiteral("dcl_qsl_rcvd");
    QTest::newRow("dcl_qsl_sent") << int(LogbookModel::COLUMN_DCL_QSL_SENT) << QStringLiteral("dcl_qsl_sent");
    QTest::newRow("morse_key_info") << int(LogbookModel::COLUMN_MORSE_KEY_INFO) << QStringLiteral("morse_key_info");
    QTest::newRow("morse_key_type") << int(LogbookModel::COLUMN_MORSE_KEY_TYPE) << QStringLiteral("morse_key_type");
    QTest::newRow("my_cnty_alt") << int(LogbookModel::COLUMN_MY_CNTY_ALT) << QStringLiteral("my_cnty_alt");
    QTest::newRow("my_darc_dok") << int(LogbookModel::COLUMN_MY_DARC_DOK) << QStringLiteral("my_darc_dok");
    QTest::newRow("my_morse_key_info") << int(LogbookModel::COLUMN_MY_MORSE_KEY_INFO) << QStringLiteral("my_morse_key_info");
    QTest::newRow("my_morse_key_type") << int(LogbookModel::COLUMN_MY_MORSE_KEY_TYPE) << QStringLiteral("my_morse_key_type");
    QTest::newRow("qrzcom_qso_download_date") << int(LogbookModel::COLUMN_QRZCOM_QSO_DOWNLOAD_DATE) << QStringLiteral("qrzcom_qso_download_date");
    QTest::newRow("qrzcom_qso_download_status") << int(LogbookModel::COLUMN_QRZCOM_QSO_DOWNLOAD_STATUS) << QStringLiteral("qrzcom_qso_download_status");
    QTest::newRow("qslmsg_rcvd") << int(LogbookModel::COLUMN_QSLMSG_RCVD) << QStringLiteral("qslmsg_rcvd");
    // The last table column, which titles_data expects at id 180 with the title "eQSL AG".
    QTest::newRow("eqsl_ag") << int(LogbookModel::COLUMN_EQSL_AG) << QStringLiteral("eqsl_ag");
}

void TestLogbookColumns::enumeratorIsColumnPosition()
{
    QFETCH(int, id);
    QFETCH(QString, column);
    // indexOf gives -1 for a name that is not in the table. A renamed or dropped column therefore
    // fails with -1 rather than a near-miss position. For example, "callsign" must be found at 3
    // to equal COLUMN_CALLSIGN.
    QCOMPARE(m_tableColumns.indexOf(column), id);
}

void TestLogbookColumns::titleMapCoversEveryTableColumnInOrder()
{
    QList<int> keys;
    // Keys are collected in iteration order and compared with 0..180 in sequence. The map must
    // therefore iterate in ascending key order, with no gaps, duplicates or extra keys.
    for (auto it = LogbookModel::columnTitles.cbegin(); it != LogbookModel::columnTitles.cend(); ++it) {
        keys << it.key();
        // The failure message is the key number, so an empty title points straight at its column
        // id.
        QVERIFY2(!it.value().isEmpty(), qPrintable(QString::number(it.key())));
    }
    QList<int> expected;
    // 181 ids, one per table column, matching the count pinned in initTestCase.
    for (int id = 0; id <= 180; ++id)
        expected << id;
    QCOMPARE(keys, expected);
    // The virtual mode/submode column is numbered just past the last table column. If a table
    // column is added without moving it, the two numbers collide.
    QCOMPARE(int(LogbookModel::COLUMN_MODE_SUBMODE), 181);
    // It has no title-map entry. Its header is checked through headerData in
    // translatorInstalledLaterChangesTitles instead.
    QVERIFY(!LogbookModel::columnTitles.contains(LogbookModel::COLUMN_MODE_SUBMODE));
}

void TestLogbookColumns::titles_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("title");

    // The two ends of the map: id 0 and id 180 bound the keys checked in
    // titleMapCoversEveryTableColumnInOrder.
    QTest::newRow("first") << 0 << "QSO ID";
    QTest::newRow("last") << 180 << "eQSL AG";
    QTest::newRow("callsign") << 3 << "Call";
    // Columns 57 and 113 deliberately share one title, so titles alone cannot be used to find a
    // column id.
    QTest::newRow("eq_call shares its title") << 57 << "Owner Callsign";
    QTest::newRow("owner_callsign shares its title") << 113 << "Owner Callsign";
    // Columns 103 and 104 share "My Street", which is why plainTwinsAreTitledAscii treats
    // my_street as an exception.
    QTest::newRow("my_street shares its title") << 103 << "My Street";
    QTest::newRow("my_street_intl shares its title") << 104 << "My Street";
    // The title is pinned exactly as stored, so a change to its text must be made in the map and
    // here together.
    QTest::newRow("my_sig_info keeps its spelling") << 99 << "My Spec. Interes Activity Info (ASCII)";
    QTest::newRow("my_sig_info_intl") << 100 << "My Spec. Interest Activity Info";
    // Plain column 10 and its twin 107 show the " (ASCII)" rule: "Name" plus the suffix.
    QTest::newRow("name") << 10 << "Name (ASCII)";
    QTest::newRow("name_intl") << 107 << "Name";
    QTest::newRow("rx_pwr") << 130 << "RcvPWR";
    // 181 is the virtual column. It has no title here even though headerData gives it one.
    QTest::newRow("mode/submode has none") << 181 << "";
    // Ids below 0 and above 180 all give an empty title rather than failing.
    QTest::newRow("negative") << -1 << "";
    QTest::newRow("above the virtual column") << 182 << "";
    QTest::newRow("far above") << 100000 << "";
}

void TestLogbookColumns::titles()
{
    QFETCH(int, id);
    QFETCH(QString, title);
    // Both lookups are read with no translator installed, so both must give the untranslated
    // title. For missing ids, value() returns an empty QString, matching the "" rows.
    QCOMPARE(LogbookModel::getFieldNameTranslation(id), title);
    QCOMPARE(LogbookModel::columnTitles.value(id), title);
}

void TestLogbookColumns::plainTwinsAreTitledAscii()
{
    // A column with an international twin is titled as the twin plus " (ASCII)"; my_street
    // shares its twin's title, and my_sig_info has kept a misspelt one.
    int twins = 0;
    // Walks table positions, which titleMapCoversEveryTableColumnInOrder showed are also title
    // keys.
    for (int id = 0; id < m_tableColumns.size(); ++id) {
        const QString &column = m_tableColumns.at(id);
        if (!column.endsWith(QLatin1String("_intl")))
            continue;
        // chopped(5) strips the five characters of "_intl". For example, "name_intl" at 107 gives
        // "name" at 10.
        const int plain = m_tableColumns.indexOf(column.chopped(5));
        // Every "_intl" column must have a plain twin; the message names the twin that was not
        // found.
        QVERIFY2(plain >= 0, qPrintable(column));
        ++twins;
        // The "_intl" column's title, looked up under its own position.
        const QString title = LogbookModel::columnTitles.value(id);
        const QString plainTitle = LogbookModel::columnTitles.value(plain);
        // The exceptions are matched by column name rather than id, so they keep working if
        // positions shift.
        if (column == QLatin1String("my_street_intl"))
            QCOMPARE(plainTitle, title);
        else if (column == QLatin1String("my_sig_info_intl"))
            QCOMPARE(plainTitle, QStringLiteral("My Spec. Interes Activity Info (ASCII)"));
        else
            QCOMPARE(plainTitle, title + QStringLiteral(" (ASCII)"));
    }
    // Pins the number of twin pairs at 19, so adding or removing an "_intl" column forces this
    // test to be revisited.
    QCOMPARE(twins, 19);
}

void TestLogbookColumns::translatorInstalledLaterChangesTitles()
{
    // The directory and the .qm file inside it are deleted when this test returns.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The ".ts" source that makeTranslation writes goes next to this path, inside the same
    // temporary directory.
    const QString qmPath = dir.filePath(QStringLiteral("titles_de.qm"));
    // makeTranslation is defined only when LRELEASE_BINARY is set, so building this test needs
    // that definition. The context is named LogbookModel so the model's lookups find these
    // messages. "eQSL AG" is left out on purpose, so its title stays untranslated.
    QVERIFY(ModelTest::makeTranslation(
        qmPath, "de",
        "<context><name>LogbookModel</name>"
        "<message><source>Call</source><translation>Rufzeichen</translation></message>"
        "<message><source>QSO ID</source><translation>QSO-Nummer</translation></message>"
        "<message><source>Mode/Submode</source><translation>Betriebsart/Unterart</translation></message>"
        "</context>"));

    // Built with no translator installed; its headers are later compared with those of a model
    // built after installation.
    LogbookModel before;
    // Baseline: with no translator, the callsign title is the source text.
    QCOMPARE(LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_CALLSIGN), QStringLiteral("Call"));

    QTranslator translator;
    // Fails if lrelease produced no loadable file.
    QVERIFY(translator.load(qmPath));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Read after installation: getFieldNameTranslation is expected to consult the translator at
    // the moment of the call.
    const QString translatedCall = LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_CALLSIGN);
    const QString translatedId = LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_ID);
    // The .qm file has no message for this title, so the lookup falls back to the source text.
    const QString untranslated = LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_EQSL_AG);
    // Headers are translated when a model is made; the virtual column's whenever it is read.
    LogbookModel after;
    // This model was built while the translator was active, so its table headers are expected in
    // German.
    const QVariant headerAfter = after.headerData(LogbookModel::COLUMN_CALLSIGN, Qt::Horizontal);
    // This model was built before installation, so its header is expected to stay "Call" even
    // though the translator is now active.
    const QVariant headerBefore = before.headerData(LogbookModel::COLUMN_CALLSIGN, Qt::Horizontal);
    // The virtual column's header is expected to be translated even on the older model, because it
    // is looked up each time it is read.
    const QVariant modeSubmode = before.headerData(LogbookModel::COLUMN_MODE_SUBMODE, Qt::Horizontal);
    // All reads happen while the translator is installed, and every QCOMPARE comes after it is
    // removed. No QCOMPARE can return early and skip the removal, which would leave German titles
    // for later tests.
    QCoreApplication::removeTranslator(&translator);

    // Both translated table titles must come from the loaded file.
    QCOMPARE(translatedCall, QStringLiteral("Rufzeichen"));
    QCOMPARE(translatedId, QStringLiteral("QSO-Nummer"));
    QCOMPARE(untranslated, QStringLiteral("eQSL AG"));
    QCOMPARE(headerAfter.toString(), QStringLiteral("Rufzeichen"));
    // Shows that table headers keep the language in force when the model was made.
    QCOMPARE(headerBefore.toString(), QStringLiteral("Call"));
    QCOMPARE(modeSubmode.toString(), QStringLiteral("Betriebsart/Unterart"));
    // After removal, a fresh lookup falls back to the source text again.
    QCOMPARE(LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_CALLSIGN), QStringLiteral("Call"));
    // The older model's virtual header also reverts, confirming it is translated at the moment it
    // is read, not stored.
    QCOMPARE(before.headerData(LogbookModel::COLUMN_MODE_SUBMODE, Qt::Horizontal).toString(),
             QStringLiteral("Mode/Submode"));
}

// QTEST_MAIN creates the application object that installTranslator and removeTranslator act on,
// then runs every private slot in declaration order.
QTEST_MAIN(TestLogbookColumns)
#include "tst_logbookcolumns.moc"

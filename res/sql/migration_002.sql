ALTER TABLE contacts ADD COLUMN "address" TEXT;
ALTER TABLE contacts ADD COLUMN "address_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "age" INTEGER;
ALTER TABLE contacts ADD COLUMN "a_index" INTEGER;
ALTER TABLE contacts ADD COLUMN "ant_az" INTEGER;
ALTER TABLE contacts ADD COLUMN "ant_el" INTEGER;
ALTER TABLE contacts ADD COLUMN "ant_path" TEXT CHECK("ant_path" IN ('G', 'O', 'S', 'L'));
ALTER TABLE contacts ADD COLUMN "arrl_sect" TEXT;
ALTER TABLE contacts ADD COLUMN "award_submitted" TEXT;
ALTER TABLE contacts ADD COLUMN "award_granted" TEXT;
ALTER TABLE contacts ADD COLUMN "band_rx" TEXT;
ALTER TABLE contacts ADD COLUMN "check" TEXT;
ALTER TABLE contacts ADD COLUMN "class" TEXT;
ALTER TABLE contacts ADD COLUMN "clublog_qso_upload_date" TEXT;
ALTER TABLE contacts ADD COLUMN "clublog_qso_upload_status" TEXT DEFAULT 'N' CHECK("clublog_qso_upload_status" IN ('Y', 'N', 'M'));
ALTER TABLE contacts ADD COLUMN "comment" TEXT;
ALTER TABLE contacts ADD COLUMN "comment_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "contacted_op" TEXT;
ALTER TABLE contacts ADD COLUMN "contest_id" TEXT;
ALTER TABLE contacts ADD COLUMN "country_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "credit_submitted" TEXT;
ALTER TABLE contacts ADD COLUMN "credit_granted" TEXT;
ALTER TABLE contacts ADD COLUMN "darc_dok" TEXT;
ALTER TABLE contacts ADD COLUMN "distance" REAL;
ALTER TABLE contacts ADD COLUMN "email" TEXT;
ALTER TABLE contacts ADD COLUMN "eq_call" TEXT;
ALTER TABLE contacts ADD COLUMN "eqsl_qslrdate" TEXT;
ALTER TABLE contacts ADD COLUMN "eqsl_qslsdate" TEXT;
ALTER TABLE contacts ADD COLUMN "eqsl_qsl_rcvd" TEXT DEFAULT 'N' CHECK("eqsl_qsl_rcvd" IN ('N', 'Y', 'R', 'I'));
ALTER TABLE contacts ADD COLUMN "eqsl_qsl_sent" TEXT DEFAULT 'N' CHECK("eqsl_qsl_sent" IN ('N', 'Y', 'R', 'Q', 'I'));
ALTER TABLE contacts ADD COLUMN "fists" INTEGER;
ALTER TABLE contacts ADD COLUMN "fists_cc" INTEGER;
ALTER TABLE contacts ADD COLUMN "force_init" TEXT CHECK("force_init" IN ('Y', 'N'));
ALTER TABLE contacts ADD COLUMN "freq_rx" REAL;
ALTER TABLE contacts ADD COLUMN "guest_op" TEXT;
ALTER TABLE contacts ADD COLUMN "hrdlog_qso_upload_date" TEXT;
ALTER TABLE contacts ADD COLUMN "hrdlog_qso_upload_status" TEXT DEFAULT 'N' CHECK("hrdlog_qso_upload_status" IN ('Y', 'N', 'M'));
ALTER TABLE contacts ADD COLUMN "iota_island_id" INTEGER;
ALTER TABLE contacts ADD COLUMN "k_index" INTEGER;
ALTER TABLE contacts ADD COLUMN "lat" TEXT;
ALTER TABLE contacts ADD COLUMN "lon" TEXT;
ALTER TABLE contacts ADD COLUMN "max_bursts" REAL;
ALTER TABLE contacts ADD COLUMN "ms_shower" TEXT;
ALTER TABLE contacts ADD COLUMN "my_antenna" TEXT;
ALTER TABLE contacts ADD COLUMN "my_antenna_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "my_city" TEXT;
ALTER TABLE contacts ADD COLUMN "my_city_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "my_cnty" TEXT;
ALTER TABLE contacts ADD COLUMN "my_country" TEXT;
ALTER TABLE contacts ADD COLUMN "my_country_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "my_cq_zone" INTEGER;
ALTER TABLE contacts ADD COLUMN "my_dxcc" INTEGER;
ALTER TABLE contacts ADD COLUMN "my_fists" INTEGER;
ALTER TABLE contacts ADD COLUMN "my_gridsquare" TEXT;
ALTER TABLE contacts ADD COLUMN "my_iota" TEXT;
ALTER TABLE contacts ADD COLUMN "my_iota_island_id" INTEGER;
ALTER TABLE contacts ADD COLUMN "my_itu_zone" INTEGER;
ALTER TABLE contacts ADD COLUMN "my_lat" TEXT;
ALTER TABLE contacts ADD COLUMN "my_lon" TEXT;
ALTER TABLE contacts ADD COLUMN "my_name" TEXT;
ALTER TABLE contacts ADD COLUMN "my_name_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "my_postal_code" TEXT;
ALTER TABLE contacts ADD COLUMN "my_postal_code_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "my_rig" TEXT;
ALTER TABLE contacts ADD COLUMN "my_rig_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "my_sig" TEXT;
ALTER TABLE contacts ADD COLUMN "my_sig_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "my_sig_info" TEXT;
ALTER TABLE contacts ADD COLUMN "my_sig_info_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "my_sota_ref" TEXT;
ALTER TABLE contacts ADD COLUMN "my_state" TEXT;
ALTER TABLE contacts ADD COLUMN "my_street" TEXT;
ALTER TABLE contacts ADD COLUMN "my_street_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "my_usaca_counties" TEXT;
ALTER TABLE contacts ADD COLUMN "my_vucc_grids" TEXT;
ALTER TABLE contacts ADD COLUMN "name_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "notes" TEXT;
ALTER TABLE contacts ADD COLUMN "notes_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "nr_bursts" INTEGER;
ALTER TABLE contacts ADD COLUMN "nr_pings" INTEGER;
ALTER TABLE contacts ADD COLUMN "operator" TEXT;
ALTER TABLE contacts ADD COLUMN "owner_callsign" TEXT;
ALTER TABLE contacts ADD COLUMN "precedence" TEXT;
ALTER TABLE contacts ADD COLUMN "prop_mode" TEXT;
ALTER TABLE contacts ADD COLUMN "public_key" TEXT;
ALTER TABLE contacts ADD COLUMN "qrzcom_qso_upload_date" TEXT;
ALTER TABLE contacts ADD COLUMN "qrzcom_qso_upload_status" TEXT DEFAULT 'N' CHECK("qrzcom_qso_upload_status" IN ('Y', 'N', 'M'));
ALTER TABLE contacts ADD COLUMN "qslmsg" TEXT;
ALTER TABLE contacts ADD COLUMN "qslmsg_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "qsl_rcvd_via" TEXT CHECK("qsl_rcvd_via" IN ('B', 'D', 'E', 'M'));
ALTER TABLE contacts ADD COLUMN "qsl_sent_via" TEXT CHECK("qsl_sent_via" IN ('B', 'D', 'E', 'M'));
ALTER TABLE contacts ADD COLUMN "qsl_via" TEXT;
ALTER TABLE contacts ADD COLUMN "qso_complete" TEXT CHECK("qso_complete" IN ('Y', 'N', 'NIL', '?'));
ALTER TABLE contacts ADD COLUMN "qso_random" TEXT CHECK("qso_random" IN ('Y', 'N'));
ALTER TABLE contacts ADD COLUMN "qth_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "region" TEXT;
ALTER TABLE contacts ADD COLUMN "rig" TEXT;
ALTER TABLE contacts ADD COLUMN "rig_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "rx_pwr" REAL;
ALTER TABLE contacts ADD COLUMN "sat_mode" TEXT;
ALTER TABLE contacts ADD COLUMN "sat_name" TEXT;
ALTER TABLE contacts ADD COLUMN "sfi" INTEGER;
ALTER TABLE contacts ADD COLUMN "sig" TEXT;
ALTER TABLE contacts ADD COLUMN "sig_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "sig_info" TEXT;
ALTER TABLE contacts ADD COLUMN "sig_info_intl" TEXT;
ALTER TABLE contacts ADD COLUMN "silent_key" TEXT CHECK("silent_key" IN ('Y', 'N'));
ALTER TABLE contacts ADD COLUMN "skcc" TEXT;
ALTER TABLE contacts ADD COLUMN "sota_ref" TEXT;
ALTER TABLE contacts ADD COLUMN "srx" INTEGER;
ALTER TABLE contacts ADD COLUMN "srx_string" TEXT;
ALTER TABLE contacts ADD COLUMN "station_callsign" TEXT;
ALTER TABLE contacts ADD COLUMN "stx" INTEGER;
ALTER TABLE contacts ADD COLUMN "stx_string" TEXT;
ALTER TABLE contacts ADD COLUMN "swl" TEXT CHECK("swl" IN ('Y', 'N'));
ALTER TABLE contacts ADD COLUMN "ten_ten" INTEGER;
ALTER TABLE contacts ADD COLUMN "uksmg" INTEGER;
ALTER TABLE contacts ADD COLUMN "usaca_counties" TEXT;
ALTER TABLE contacts ADD COLUMN "ve_prov" TEXT;
ALTER TABLE contacts ADD COLUMN "vucc_grids" TEXT;
ALTER TABLE contacts ADD COLUMN "web" TEXT;

CREATE TABLE IF NOT EXISTS sat_info (
  name TEXT NOT NULL,
  number INTEGER,
  uplink TEXT,
  downlink TEXT,
  beacon TEXT,
  mode TEXT,
  callsign TEXT,
  status TEXT
);

CREATE TABLE IF NOT EXISTS qso_filter_matching_types (
  matching_id INTEGER PRIMARY KEY,
  sql_operator TEXT NOT NULL
);

INSERT INTO qso_filter_matching_types (matching_id, sql_operator) VALUES
(0, 'AND'),
(1, 'OR');

CREATE TABLE IF NOT EXISTS qso_filter_operators (
  operator_id INTEGER PRIMARY KEY,
  sql_operator TEXT NOT NULL
);

INSERT INTO qso_filter_operators (operator_id, sql_operator) VALUES
(0, '='),
(1, '<>'),
(2, 'like'),
(3, 'not like'),
(4, '>'),
(5, '<');

CREATE TABLE IF NOT EXISTS qso_filters (
  filter_name TEXT PRIMARY KEY,
  matching_type INTEGER REFERENCES qso_filter_matching_types(matching_id)
);

CREATE TABLE IF NOT EXISTS qso_filter_rules (
  filter_name TEXT REFERENCES qso_filters(filter_name) ON DELETE CASCADE,
  table_field_index INTEGER NOT NULL,
  operator_id INTEGER REFERENCES qso_filter_operators(operator_id),
  value TEXT
);

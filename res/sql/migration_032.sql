UPDATE modes SET submodes = '["FMHELL","FSKHELL","FSKH105","FSKH245","HELL80","HELLX5","HELLX9","HFSK","PSKHELL","SLOWHELL"]' WHERE name = 'HELL';

ALTER TABLE contacts ADD COLUMN "cnty_alt" TEXT;
ALTER TABLE contacts ADD COLUMN "dcl_qslrdate" TEXT;
ALTER TABLE contacts ADD COLUMN "dcl_qslsdate" TEXT;
ALTER TABLE contacts ADD COLUMN "dcl_qsl_rcvd" TEXT NOT NULL DEFAULT 'N';
ALTER TABLE contacts ADD COLUMN "dcl_qsl_sent" TEXT NOT NULL DEFAULT 'N';
ALTER TABLE contacts ADD COLUMN "morse_key_info" TEXT;
ALTER TABLE contacts ADD COLUMN "morse_key_type" TEXT;
ALTER TABLE contacts ADD COLUMN "my_cnty_alt" TEXT;
ALTER TABLE contacts ADD COLUMN "my_darc_dok" TEXT;
ALTER TABLE contacts ADD COLUMN "my_morse_key_info" TEXT;
ALTER TABLE contacts ADD COLUMN "my_morse_key_type" TEXT;
ALTER TABLE contacts ADD COLUMN "qrzcom_qso_download_date" TEXT;
ALTER TABLE contacts ADD COLUMN "qrzcom_qso_download_status" TEXT;
ALTER TABLE contacts ADD COLUMN "qslmsg_rcvd" TEXT;

ALTER TABLE station_profiles ADD COLUMN darc_dok TEXT;

ALTER TABLE alert_rules ADD COLUMN pota INTEGER DEFAULT 0;

ALTER TABLE alert_rules ADD COLUMN sota INTEGER DEFAULT 0;

ALTER TABLE alert_rules ADD COLUMN iota INTEGER DEFAULT 0;

ALTER TABLE alert_rules ADD COLUMN wwff INTEGER DEFAULT 0;

UPDATE modes SET submodes = '["C4FM","DMR","DSTAR","FREEDV","M17"]' WHERE name = 'DIGITALVOICE';

INSERT INTO bands (id, name, start_freq, end_freq, enabled) VALUES (31, 'submm', 300000.0, 7500000.0, 0);

ALTER TABLE contacts ADD COLUMN "altitude" REAL;
ALTER TABLE contacts ADD COLUMN "gridsquare_ext" TEXT;
ALTER TABLE contacts ADD COLUMN "hamlogeu_qso_upload_date" TEXT;
ALTER TABLE contacts ADD COLUMN "hamlogeu_qso_upload_status" TEXT CHECK("hamlogeu_qso_upload_status" IN ('Y', 'N', 'M'));
ALTER TABLE contacts ADD COLUMN "hamqth_qso_upload_date" TEXT;
ALTER TABLE contacts ADD COLUMN "hamqth_qso_upload_status" TEXT CHECK("hamqth_qso_upload_status" IN ('Y', 'N', 'M'));
ALTER TABLE contacts ADD COLUMN "my_altitude" REAL;
ALTER TABLE contacts ADD COLUMN "my_gridsquare_ext" TEXT;
ALTER TABLE contacts ADD COLUMN "my_pota_ref" TEXT;
ALTER TABLE contacts ADD COLUMN "pota_ref" TEXT;

CREATE TABLE IF NOT EXISTS pota_directory (
  reference TEXT PRIMARY KEY,
  name TEXT,
  active INTEGER,
  entityID INTEGER,
  locationDesc TEXT,
  latitude REAL,
  longitude REAL,
  grid TEXT
);

ALTER TABLE station_profiles ADD COLUMN pota TEXT;

INSERT INTO modes (id, name, submodes, rprt, dxcc, enabled) VALUES
(46, 'FSK', '["SCAMP_FAST","SCAMP_SLOW","SCAMP_VSLOW"]', NULL, 'DIGITAL', 0),
(47, 'MTONE', '["SCAMP_OO","SCAMP_OO_SLW"]', NULL, 'DIGITAL', 0);

ALTER TABLE contacts ADD COLUMN "eqsl_ag" TEXT;

DROP TABLE IF EXISTS dxcc_prefixes;

DROP TABLE IF EXISTS dxcc_entities;

CREATE TABLE IF NOT EXISTS dxcc_entities_oskv (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  prefix TEXT,
  cont TEXT,
  cqz INTEGER,
  ituz INTEGER,
  lat REAL,
  lon REAL,
  tz REAL
);

CREATE TABLE IF NOT EXISTS dxcc_prefixes_oskv (
  prefix TEXT NOT NULL,
  exact INTEGER NOT NULL,
  dxcc INTEGER NOT NULL,
  cqz INTEGER,
  ituz INTEGER,
  cont TEXT,
  lat REAL,
  lon REAL
);

CREATE INDEX IF NOT EXISTS dxcc_prefixes_oskv_idx ON dxcc_prefixes_oskv (prefix, exact);

CREATE TABLE IF NOT EXISTS dxcc_entities_clublog (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  prefix TEXT,
  deleted INTEGER NOT NULL,
  cont TEXT,
  cqz INTEGER,
  ituz INTEGER,
  lat REAL,
  lon REAL,
  start TEXT,
  "end" TEXT
);

CREATE TABLE IF NOT EXISTS dxcc_prefixes_clublog (
  prefix TEXT NOT NULL,
  exact INTEGER NOT NULL,
  dxcc INTEGER NOT NULL,
  cqz INTEGER,
  ituz INTEGER,
  cont TEXT,
  lat REAL,
  lon REAL,
  start TEXT,
  "end" TEXT
);

CREATE INDEX IF NOT EXISTS dxcc_prefixes_clublog_idx ON dxcc_prefixes_clublog (prefix, exact);

CREATE TABLE IF NOT EXISTS dxcc_zone_exceptions_clublog (
  record INTEGER PRIMARY KEY,
  call TEXT NOT NULL,
  cqz INTEGER NOT NULL,
  start TEXT,
  "end" TEXT
);

ALTER TABLE rig_profiles ADD COLUMN rts TEXT;

ALTER TABLE rig_profiles ADD COLUMN dtr TEXT;

ALTER TABLE rig_profiles ADD COLUMN civaddr INTEGER;

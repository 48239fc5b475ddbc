CREATE TABLE IF NOT EXISTS schema_versions (
  version INTEGER PRIMARY KEY,
  updated TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS contacts (
  "id" INTEGER PRIMARY KEY,
  "start_time" TEXT,
  "end_time" TEXT,
  "callsign" TEXT NOT NULL,
  "rst_sent" TEXT,
  "rst_rcvd" TEXT,
  "freq" REAL,
  "band" TEXT,
  "mode" TEXT,
  "submode" TEXT,
  "name" TEXT,
  "qth" TEXT,
  "gridsquare" TEXT,
  "dxcc" INTEGER,
  "country" TEXT,
  "cont" TEXT,
  "cqz" INTEGER,
  "ituz" INTEGER,
  "pfx" TEXT,
  "state" TEXT,
  "cnty" TEXT,
  "iota" TEXT,
  "qsl_rcvd" TEXT NOT NULL DEFAULT 'N' CHECK("qsl_rcvd" IN ('N', 'Y', 'R', 'I')),
  "qsl_rdate" TEXT,
  "qsl_sent" TEXT NOT NULL DEFAULT 'N' CHECK("qsl_sent" IN ('N', 'Y', 'R', 'Q', 'I')),
  "qsl_sdate" TEXT,
  "lotw_qsl_rcvd" TEXT NOT NULL DEFAULT 'N' CHECK("lotw_qsl_rcvd" IN ('N', 'Y', 'R', 'I')),
  "lotw_qslrdate" TEXT,
  "lotw_qsl_sent" TEXT NOT NULL DEFAULT 'N' CHECK("lotw_qsl_sent" IN ('N', 'Y', 'R', 'Q', 'I')),
  "lotw_qslsdate" TEXT,
  "tx_pwr" REAL,
  "fields" JSON
);

CREATE INDEX IF NOT EXISTS callsign_idx ON contacts (callsign);

CREATE TABLE IF NOT EXISTS bands (
  id INTEGER PRIMARY KEY,
  name TEXT UNIQUE NOT NULL,
  start_freq FLOAT,
  end_freq FLOAT,
  enabled BOOLEAN
);

CREATE TABLE IF NOT EXISTS modes (
  id INTEGER PRIMARY KEY,
  name TEXT UNIQUE NOT NULL,
  submodes JSON,
  rprt TEXT,
  dxcc TEXT NOT NULL CHECK(dxcc IN ('CW', 'PHONE', 'DIGITAL')),
  enabled INTEGER
);

CREATE TABLE IF NOT EXISTS dxcc_entities (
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

CREATE TABLE IF NOT EXISTS dxcc_prefixes (
  id INTEGER PRIMARY KEY,
  prefix TEXT UNIQUE NOT NULL,
  exact INTEGER,
  dxcc INTEGER REFERENCES dxcc_entities(id),
  cqz INTEGER,
  ituz INTEGER,
  cont TEXT,
  lat REAL,
  lon REAL
);

CREATE INDEX IF NOT EXISTS prefix_idx ON dxcc_prefixes (prefix);

INSERT INTO modes (id, name, submodes, rprt, dxcc, enabled) VALUES
(1, 'CW', NULL, '599', 'CW', 1),
(2, 'SSB', '["LSB","USB"]', '59', 'PHONE', 1),
(3, 'AM', NULL, '59', 'PHONE', 1),
(4, 'FM', NULL, '59', 'PHONE', 1),
(5, 'PSK', '["PSK31","PSK63","PSK125","QPSK31","QPSK63","QPSK125"]', '599', 'DIGITAL', 1),
(6, 'RTTY', NULL, '599', 'DIGITAL', 1),
(7, 'MFSK', '["MFSK8","MFSK16","MFSK32","MFSK64"]', '599', 'DIGITAL', 1),
(8, 'OLIVIA', '["OLIVIA 4/125","OLIVIA 4/250","OLIVIA 8/250","OLIVIA 8/500","OLIVIA 16/500","OLIVIA 16/1000","OLIVIA 32/1000"]', NULL, 'DIGITAL', 1),
(9, 'JT65', '["JT65A","JT65B","JT65B2","JT65C","JT65C2"]', '-1', 'DIGITAL', 1),
(10, 'JT9', '["JT9-1","JT9-2","JT9-5","JT9-10","JT9-30"]', '-1', 'DIGITAL', 1),
(11, 'FT8', NULL, '-1', 'DIGITAL', 1),
(12, 'HELL', '["FMHELL","FSKHELL","HELL80"]', NULL, 'DIGITAL', 1),
(13, 'CONTESTIA', NULL, NULL, 'DIGITAL', 1),
(14, 'DOMINO', '["DOMINOEX","DOMINOF"]', NULL, 'DIGITAL', 1),
(15, 'MT63', NULL, NULL, 'DIGITAL', 1),
(16, 'JT6M', NULL, '26', 'DIGITAL', 1),
(17, 'JTMSK', NULL, '-1', 'DIGITAL', 1),
(18, 'MSK144', NULL, '0', 'DIGITAL', 1),
(19, 'FSK441', NULL, '26', 'DIGITAL', 1),
(20, 'DIGITALVOICE', NULL, '59', 'PHONE', 1),
(21, 'DMR', NULL, '59', 'PHONE', 1),
(22, 'PKT', NULL, NULL, 'DIGITAL', 1),
(23, 'ATV', NULL, NULL, 'DIGITAL', 1),
(24, 'SSTV', NULL, NULL, 'DIGITAL', 1);

INSERT INTO bands (id, name, start_freq, end_freq, enabled) VALUES
(1, '2190m', 0.136, 0.137, 0),
(2, '630m', 0.472, 0.479, 0),
(3, '560m', 0.501, 0.504, 0),
(4, '160m', 1.8, 2.0, 1),
(5, '80m', 3.5, 4.0, 1),
(6, '60m', 5.102, 5.4065, 1),
(7, '40m', 7.0, 7.3, 1),
(8, '30m', 10.1, 10.15, 1),
(9, '20m', 14.0, 14.35, 1),
(10, '17m', 18.068, 18.168, 1),
(11, '15m', 21.0, 21.45, 1),
(12, '12m', 24.89, 24.99, 1),
(13, '10m', 28.0, 29.7, 1),
(14, '6m', 50.0, 54.0, 1),
(15, '4m', 70.0, 71.0, 1),
(16, '2m', 144.0, 148.0, 1),
(17, '1.25m', 222.0, 225.0, 0),
(18, '70cm', 420.0, 450.0, 1),
(19, '33cm', 902.0, 928.0, 0),
(20, '23cm', 1240.0, 1300.0, 0),
(21, '13cm', 2300.0, 2450.0, 0),
(22, '9cm', 3300.0, 3500.0, 0),
(23, '6cm', 5650.0, 5925.0, 0),
(24, '3cm', 10000.0, 10500.0, 0),
(25, '1.25cm', 24000.0, 24250.0, 0),
(26, '6mm', 47000.0, 47200.0, 0),
(27, '4mm', 75500.0, 81000.0, 0),
(28, '2.5mm', 119980.0, 120020.0, 0),
(29, '2mm', 142000.0, 149000.0, 0),
(30, '1mm', 241000.0, 250000.0, 0);

CREATE TABLE IF NOT EXISTS alert_rules (
  rule_name TEXT PRIMARY KEY,
  enabled INTEGER,
  source INTEGER,
  dx_callsign TEXT,
  dx_country INTEGER,
  dx_logstatus INTEGER,
  dx_continent TEXT,
  spot_comment TEXT,
  mode TEXT,
  band TEXT,
  spotter_country INTEGER,
  spotter_continent TEXT
);

CREATE INDEX IF NOT EXISTS dxcc_idx ON contacts (dxcc);

INSERT INTO qso_filter_operators (operator_id, sql_operator) VALUES (6, 'starts with');

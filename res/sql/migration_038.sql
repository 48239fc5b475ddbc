ALTER TABLE rig_profiles ADD COLUMN get_split INTEGER DEFAULT 0;

CREATE TABLE IF NOT EXISTS cabrillo_templates (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE,
  contest_name_for_header TEXT,
  default_category_mode TEXT
);

CREATE TABLE IF NOT EXISTS cabrillo_template_columns (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  template_id INTEGER NOT NULL REFERENCES cabrillo_templates(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  db_field TEXT NOT NULL,
  width INTEGER NOT NULL,
  formatter TEXT,
  label TEXT
);

DELETE FROM cabrillo_templates WHERE name = 'ARRL DX CW';

INSERT INTO cabrillo_templates (name, contest_name_for_header, default_category_mode) VALUES ('ARRL DX CW', 'ARRL-DX-CW', 'CW');

INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, formatter, label)
  SELECT t.id, v.column1, v.column2, v.column3, v.column4, v.column5
  FROM cabrillo_templates t, (VALUES
  (1, 'freq', 5, 'freq_khz', 'Freq'),
  (2, 'mode', 2, 'mode_cabrillo', 'Mo'),
  (3, 'start_time', 10, 'date_yyyy_mm_dd', 'Date'),
  (4, 'start_time', 4, 'time_hhmm', 'Time'),
  (5, 'station_callsign', 13, 'upper', 'My Call'),
  (6, 'rst_sent', 3, '', 'Rst Sent'),
  (7, 'stx_string', 6, '', 'Exch Sent'),
  (8, 'callsign', 13, 'upper', 'Call Rcvd'),
  (9, 'rst_rcvd', 3, '', 'Rst Rcvd'),
  (10, 'srx_string', 6, '', 'Exch Rcvd'),
  (11, '', 1, 'transmitter_id', 't')) v
  WHERE t.name = 'ARRL DX CW'
  ORDER BY v.column1;

DELETE FROM cabrillo_templates WHERE name = 'ARRL DX SSB';

INSERT INTO cabrillo_templates (name, contest_name_for_header, default_category_mode) VALUES ('ARRL DX SSB', 'ARRL-DX-SSB', 'SSB');

INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, formatter, label)
  SELECT t.id, v.column1, v.column2, v.column3, v.column4, v.column5
  FROM cabrillo_templates t, (VALUES
  (1, 'freq', 5, 'freq_khz', 'Freq'),
  (2, 'mode', 2, 'mode_cabrillo', 'Mo'),
  (3, 'start_time', 10, 'date_yyyy_mm_dd', 'Date'),
  (4, 'start_time', 4, 'time_hhmm', 'Time'),
  (5, 'station_callsign', 13, 'upper', 'My Call'),
  (6, 'rst_sent', 3, '', 'Rst Sent'),
  (7, 'stx_string', 6, '', 'Exch Sent'),
  (8, 'callsign', 13, 'upper', 'Call Rcvd'),
  (9, 'rst_rcvd', 3, '', 'Rst Rcvd'),
  (10, 'srx_string', 6, '', 'Exch Rcvd'),
  (11, '', 1, 'transmitter_id', 't')) v
  WHERE t.name = 'ARRL DX SSB'
  ORDER BY v.column1;

DELETE FROM cabrillo_templates WHERE name = 'ARRL VHF JAN';

INSERT INTO cabrillo_templates (name, contest_name_for_header, default_category_mode) VALUES ('ARRL VHF JAN', 'ARRL-VHF-JAN', 'MIXED');

INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, formatter, label)
  SELECT t.id, v.column1, v.column2, v.column3, v.column4, v.column5
  FROM cabrillo_templates t, (VALUES
  (1, 'freq', 5, 'freq_khz', 'Freq'),
  (2, 'mode', 2, 'mode_cabrillo', 'Mo'),
  (3, 'start_time', 10, 'date_yyyy_mm_dd', 'Date'),
  (4, 'start_time', 4, 'time_hhmm', 'Time'),
  (5, 'station_callsign', 17, 'upper', 'My Call'),
  (6, 'my_gridsquare', 6, 'upper', 'Grid Sent'),
  (7, 'callsign', 17, 'upper', 'Call Rcvd'),
  (8, 'gridsquare', 6, 'upper', 'Grid Rcvd')) v
  WHERE t.name = 'ARRL VHF JAN'
  ORDER BY v.column1;

DELETE FROM cabrillo_templates WHERE name = 'CQ VHF';

INSERT INTO cabrillo_templates (name, contest_name_for_header, default_category_mode) VALUES ('CQ VHF', 'CQ-VHF', 'MIXED');

INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, formatter, label)
  SELECT t.id, v.column1, v.column2, v.column3, v.column4, v.column5
  FROM cabrillo_templates t, (VALUES
  (1, 'freq', 5, 'freq_khz', 'Freq'),
  (2, 'mode', 2, 'mode_cabrillo', 'Mo'),
  (3, 'start_time', 10, 'date_yyyy_mm_dd', 'Date'),
  (4, 'start_time', 4, 'time_hhmm', 'Time'),
  (5, 'station_callsign', 17, 'upper', 'My Call'),
  (6, 'my_gridsquare', 6, 'upper', 'Grid Sent'),
  (7, 'callsign', 17, 'upper', 'Call Rcvd'),
  (8, 'gridsquare', 6, 'upper', 'Grid Rcvd')) v
  WHERE t.name = 'CQ VHF'
  ORDER BY v.column1;

DELETE FROM cabrillo_templates WHERE name = 'CQ WPX CW';

INSERT INTO cabrillo_templates (name, contest_name_for_header, default_category_mode) VALUES ('CQ WPX CW', 'CQ-WPX-CW', 'CW');

INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, formatter, label)
  SELECT t.id, v.column1, v.column2, v.column3, v.column4, v.column5
  FROM cabrillo_templates t, (VALUES
  (1, 'freq', 5, 'freq_khz', 'Freq'),
  (2, 'mode', 2, 'mode_cabrillo', 'Mo'),
  (3, 'start_time', 10, 'date_yyyy_mm_dd', 'Date'),
  (4, 'start_time', 4, 'time_hhmm', 'Time'),
  (5, 'station_callsign', 13, 'upper', 'My Call'),
  (6, 'rst_sent', 3, '', 'Rst Sent'),
  (7, 'stx', 6, 'padded_nr', 'Exch Sent'),
  (8, 'callsign', 13, 'upper', 'Call Rcvd'),
  (9, 'rst_rcvd', 3, '', 'Rst Rcvd'),
  (10, 'srx', 6, 'padded_nr', 'Exch Rcvd'),
  (11, '', 1, 'transmitter_id', 't')) v
  WHERE t.name = 'CQ WPX CW'
  ORDER BY v.column1;

DELETE FROM cabrillo_templates WHERE name = 'CQ WPX SSB';

INSERT INTO cabrillo_templates (name, contest_name_for_header, default_category_mode) VALUES ('CQ WPX SSB', 'CQ-WPX-SSB', 'SSB');

INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, formatter, label)
  SELECT t.id, v.column1, v.column2, v.column3, v.column4, v.column5
  FROM cabrillo_templates t, (VALUES
  (1, 'freq', 5, 'freq_khz', 'Freq'),
  (2, 'mode', 2, 'mode_cabrillo', 'Mo'),
  (3, 'start_time', 10, 'date_yyyy_mm_dd', 'Date'),
  (4, 'start_time', 4, 'time_hhmm', 'Time'),
  (5, 'station_callsign', 13, 'upper', 'My Call'),
  (6, 'rst_sent', 3, '', 'Rst Sent'),
  (7, 'stx', 6, 'padded_nr', 'Exch Sent'),
  (8, 'callsign', 13, 'upper', 'Call Rcvd'),
  (9, 'rst_rcvd', 3, '', 'Rst Rcvd'),
  (10, 'srx', 6, 'padded_nr', 'Exch Rcvd'),
  (11, '', 1, 'transmitter_id', 't')) v
  WHERE t.name = 'CQ WPX SSB'
  ORDER BY v.column1;

DELETE FROM cabrillo_templates WHERE name = 'CQ WW CW';

INSERT INTO cabrillo_templates (name, contest_name_for_header, default_category_mode) VALUES ('CQ WW CW', 'CQ-WW-CW', 'CW');

INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, formatter, label)
  SELECT t.id, v.column1, v.column2, v.column3, v.column4, v.column5
  FROM cabrillo_templates t, (VALUES
  (1, 'freq', 5, 'freq_khz', 'Freq'),
  (2, 'mode', 2, 'mode_cabrillo', 'Mo'),
  (3, 'start_time', 10, 'date_yyyy_mm_dd', 'Date'),
  (4, 'start_time', 4, 'time_hhmm', 'Time'),
  (5, 'station_callsign', 13, 'upper', 'My Call'),
  (6, 'rst_sent', 3, '', 'Rst Sent'),
  (7, 'my_cq_zone', 6, '', 'Exch Sent'),
  (8, 'callsign', 13, 'upper', 'Call Rcvd'),
  (9, 'rst_rcvd', 3, '', 'Rst Rcvd'),
  (10, 'cqz', 6, '', 'Exch Rcvd'),
  (11, '', 1, 'transmitter_id', 't')) v
  WHERE t.name = 'CQ WW CW'
  ORDER BY v.column1;

DELETE FROM cabrillo_templates WHERE name = 'CQ WW SSB';

INSERT INTO cabrillo_templates (name, contest_name_for_header, default_category_mode) VALUES ('CQ WW SSB', 'CQ-WW-SSB', 'SSB');

INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, formatter, label)
  SELECT t.id, v.column1, v.column2, v.column3, v.column4, v.column5
  FROM cabrillo_templates t, (VALUES
  (1, 'freq', 5, 'freq_khz', 'Freq'),
  (2, 'mode', 2, 'mode_cabrillo', 'Mo'),
  (3, 'start_time', 10, 'date_yyyy_mm_dd', 'Date'),
  (4, 'start_time', 4, 'time_hhmm', 'Time'),
  (5, 'station_callsign', 13, 'upper', 'My Call'),
  (6, 'rst_sent', 3, '', 'Rst Sent'),
  (7, 'my_cq_zone', 6, '', 'Exch Sent'),
  (8, 'callsign', 13, 'upper', 'Call Rcvd'),
  (9, 'rst_rcvd', 3, '', 'Rst Rcvd'),
  (10, 'cqz', 6, '', 'Exch Rcvd'),
  (11, '', 1, 'transmitter_id', 't')) v
  WHERE t.name = 'CQ WW SSB'
  ORDER BY v.column1;

DELETE FROM cabrillo_templates WHERE name = 'IARU HF';

INSERT INTO cabrillo_templates (name, contest_name_for_header, default_category_mode) VALUES ('IARU HF', 'IARU-HF', 'MIXED');

INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, formatter, label)
  SELECT t.id, v.column1, v.column2, v.column3, v.column4, v.column5
  FROM cabrillo_templates t, (VALUES
  (1, 'freq', 5, 'freq_khz', 'Freq'),
  (2, 'mode', 2, 'mode_cabrillo', 'Mo'),
  (3, 'start_time', 10, 'date_yyyy_mm_dd', 'Date'),
  (4, 'start_time', 4, 'time_hhmm', 'Time'),
  (5, 'station_callsign', 13, 'upper', 'My Call'),
  (6, 'rst_sent', 3, '', 'Rst Sent'),
  (7, 'stx_string', 6, '', 'Exch Sent'),
  (8, 'callsign', 13, 'upper', 'Call Rcvd'),
  (9, 'rst_rcvd', 3, '', 'Rst Rcvd'),
  (10, 'srx_string', 6, '', 'Exch Rcvd')) v
  WHERE t.name = 'IARU HF'
  ORDER BY v.column1;

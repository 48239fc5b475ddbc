ALTER TABLE newcontact_layout_profiles RENAME TO main_layout_profiles;

ALTER TABLE main_layout_profiles ADD COLUMN detail_col_A TEXT;

ALTER TABLE main_layout_profiles ADD COLUMN detail_col_B TEXT;

ALTER TABLE main_layout_profiles ADD COLUMN detail_col_C TEXT;

ALTER TABLE main_layout_profiles ADD COLUMN main_geometry TEXT;

ALTER TABLE main_layout_profiles ADD COLUMN main_state TEXT;

ALTER TABLE main_layout_profiles ADD COLUMN dark_mode INTEGER;

UPDATE main_layout_profiles SET
  detail_col_A = '15,17,16,19,20,34,151',
  detail_col_B = '54,21,165,140,155,135,137',
  detail_col_C = '56,152',
  dark_mode = 0
WHERE detail_col_A IS NULL;

DROP TABLE IF EXISTS contacts_old;

CREATE INDEX IF NOT EXISTS start_time_idx ON contacts (start_time);

CREATE INDEX IF NOT EXISTS band_idx ON contacts (band);

CREATE INDEX IF NOT EXISTS mode_idx ON contacts (mode);

CREATE TABLE IF NOT EXISTS adif_enum_primary_subdivision (
  code TEXT,
  subdivision_name TEXT,
  dxcc INTEGER,
  PRIMARY KEY (code, dxcc)
);

INSERT INTO adif_enum_primary_subdivision (code, subdivision_name, dxcc) VALUES
('AK', 'Alaska', 6),
('HI', 'Hawaii', 110),
('CT', 'Connecticut', 291),
('ME', 'Maine', 291),
('MA', 'Massachusetts', 291),
('NH', 'New Hampshire', 291),
('RI', 'Rhode Island', 291),
('VT', 'Vermont', 291),
('NJ', 'New Jersey', 291),
('NY', 'New York', 291),
('DE', 'Delaware', 291),
('DC', 'District of Columbia', 291),
('MD', 'Maryland', 291),
('PA', 'Pennsylvania', 291),
('AL', 'Alabama', 291),
('FL', 'Florida', 291),
('GA', 'Georgia', 291),
('KY', 'Kentucky', 291),
('NC', 'North Carolina', 291),
('SC', 'South Carolina', 291),
('TN', 'Tennessee', 291),
('VA', 'Virginia', 291),
('AR', 'Arkansas', 291),
('LA', 'Louisiana', 291),
('MS', 'Mississippi', 291),
('NM', 'New Mexico', 291),
('OK', 'Oklahoma', 291),
('TX', 'Texas', 291),
('CA', 'California', 291),
('AZ', 'Arizona', 291),
('ID', 'Idaho', 291),
('MT', 'Montana', 291),
('NV', 'Nevada', 291),
('OR', 'Oregon', 291),
('UT', 'Utah', 291),
('WA', 'Washington', 291),
('WY', 'Wyoming', 291),
('MI', 'Michigan', 291),
('OH', 'Ohio', 291),
('WV', 'West Virginia', 291),
('IL', 'Illinois', 291),
('IN', 'Indiana', 291),
('WI', 'Wisconsin', 291),
('CO', 'Colorado', 291),
('IA', 'Iowa', 291),
('KS', 'Kansas', 291),
('MN', 'Minnesota', 291),
('MO', 'Missouri', 291),
('NE', 'Nebraska', 291),
('ND', 'North Dakota', 291),
('SD', 'South Dakota', 291);

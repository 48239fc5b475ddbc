ALTER TABLE bands ADD COLUMN last_seen_freq FLOAT;

DELETE FROM modes WHERE name IN ('C4FM', 'DMR', 'DSTAR');

UPDATE modes SET submodes = '["C4FM","DMR","DSTAR"]' WHERE name = 'DIGITALVOICE';

INSERT INTO modes (id, name, submodes, rprt, dxcc, enabled) VALUES
(45, 'DYNAMIC', '["VARA HF","VARA SATELLITE","VARA FM 1200","VARA FM 9600"]', NULL, 'DIGITAL', 0)
ON CONFLICT DO NOTHING;

ALTER TABLE contacts ADD COLUMN "my_arrl_sect" TEXT;
ALTER TABLE contacts ADD COLUMN "my_wwff_ref" TEXT;
ALTER TABLE contacts ADD COLUMN "wwff_ref" TEXT;

ALTER TABLE station_profiles ADD COLUMN wwff TEXT;

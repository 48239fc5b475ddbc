ALTER TABLE rot_profiles ADD COLUMN driver INTEGER DEFAULT 0;

UPDATE rot_profiles SET driver = 1;

ALTER TABLE station_profiles ADD COLUMN ituz INTEGER;

ALTER TABLE station_profiles ADD COLUMN cqz INTEGER;

ALTER TABLE station_profiles ADD COLUMN dxcc INTEGER;

ALTER TABLE station_profiles ADD COLUMN country TEXT;

ALTER TABLE rig_profiles ADD COLUMN key_speed_sync INTEGER DEFAULT 0;

ALTER TABLE main_layout_profiles ADD COLUMN addlbandmaps TEXT;

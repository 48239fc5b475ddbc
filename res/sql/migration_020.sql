CREATE TABLE IF NOT EXISTS newcontact_layout_profiles (
  profile_name TEXT PRIMARY KEY,
  row_A TEXT,
  row_B TEXT
);

ALTER TABLE cwkey_profiles ADD COLUMN hostname TEXT;

ALTER TABLE cwkey_profiles ADD COLUMN netport NUMBER;

ALTER TABLE rig_profiles ADD COLUMN share_rigctld INTEGER DEFAULT 0;

ALTER TABLE rig_profiles ADD COLUMN rigctld_port INTEGER DEFAULT 4532;

ALTER TABLE rig_profiles ADD COLUMN rigctld_path TEXT;

ALTER TABLE rig_profiles ADD COLUMN rigctld_args TEXT;

ALTER TABLE contacts_qsl_cards ADD COLUMN favorite INTEGER DEFAULT 0;

ALTER TABLE cwkey_profiles ADD COLUMN paddle_only_sidetone INTEGER DEFAULT 0;

ALTER TABLE cwkey_profiles ADD COLUMN sidetone_frequency INTEGER DEFAULT 800;

INSERT INTO qso_filter_operators (operator_id, sql_operator) VALUES (7, 'regexp');

UPDATE log_param SET value = replace(value, '|FT8', '|FTx')
WHERE name = 'dxc/filter/dx/moderegexp' AND instr(value, '|FT8') > 0;

UPDATE alert_rules SET mode = replace(mode, '|FT8', '|FTx') WHERE instr(mode, '|FT8') > 0;

CREATE TABLE IF NOT EXISTS adif_enum_secondary_subdivision (
  dxcc INTEGER NOT NULL,
  code TEXT NOT NULL,
  subdivision_name TEXT NOT NULL,
  primary_code TEXT,
  aux TEXT,
  PRIMARY KEY (dxcc, code)
);

INSERT INTO adif_enum_secondary_subdivision (dxcc, code, subdivision_name, primary_code, aux) VALUES
(6, 'AK,Aleutians East', 'Aleutians East', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Aleutians West', 'Aleutians West', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Anchorage', 'Anchorage', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Bethel', 'Bethel', 'AK', 'Alaska Fourth Judicial District'),
(6, 'AK,Bristol Bay', 'Bristol Bay', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Denali', 'Denali', 'AK', 'Alaska Fourth Judicial District'),
(6, 'AK,Dillingham', 'Dillingham', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Fairbanks', 'Fairbanks', 'AK', 'Alaska Fourth Judicial District'),
(6, 'AK,Fairbanks North Star', 'Fairbanks North Star', 'AK', 'Alaska Fourth Judicial District'),
(6, 'AK,Haines', 'Haines', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Juneau', 'Juneau', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Hoonah-Angoon', 'Hoonah-Angoon', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Kenai Peninsula', 'Kenai Peninsula', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Ketchikan Gateway', 'Ketchikan Gateway', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Kodiak Island', 'Kodiak Island', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Kusilvak', 'Kusilvak', 'AK', 'Alaska Second Judicial District'),
(6, 'AK,Lake and Peninsula', 'Lake and Peninsula', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Matanuska-Susitna', 'Matanuska-Susitna', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Nome', 'Nome', 'AK', 'Alaska Second Judicial District'),
(6, 'AK,North Slope', 'North Slope', 'AK', 'Alaska Second Judicial District'),
(6, 'AK,Northwest Arctic', 'Northwest Arctic', 'AK', 'Alaska Second Judicial District'),
(6, 'AK,Petersburg', 'Petersburg', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Pribilof Islands', 'Pribilof Islands', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Prince of Wales-Hyder', 'Prince of Wales-Hyder', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Saint Matthew Island', 'Saint Matthew Island', 'AK', 'Alaska Fourth Judicial District'),
(6, 'AK,Sitka', 'Sitka', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Skagway', 'Skagway', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Southeast Fairbanks', 'Southeast Fairbanks', 'AK', 'Alaska Fourth Judicial District'),
(6, 'AK,Valdez-Cordova', 'Valdez-Cordova', 'AK', 'Alaska Third Judicial District'),
(6, 'AK,Wales-Hyder', 'Wales-Hyder', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Wrangell', 'Wrangell', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Yakutat', 'Yakutat', 'AK', 'Alaska First Judicial District'),
(6, 'AK,Yukon-Koyukuk', 'Yukon-Koyukuk', 'AK', 'Alaska Fourth Judicial District'),
(170, 'NZ_Regions:Northland/Far North', 'Far North', 'NTL', ''),
(170, 'NZ_Regions:Northland/Whangarei', 'Whangarei', 'NTL', ''),
(170, 'NZ_Regions:Northland/Kaipara', 'Kaipara', 'NTL', ''),
(170, 'NZ_Regions:Auckland/Rodney', 'Rodney', 'AUK', ''),
(170, 'NZ_Regions:Auckland/North Shore', 'North Shore', 'AUK', ''),
(170, 'NZ_Regions:Auckland/Waitakere', 'Waitakere', 'AUK', ''),
(170, 'NZ_Regions:Auckland/Auckland', 'Auckland', 'AUK', ''),
(170, 'NZ_Regions:Auckland/Manukau', 'Manukau', 'AUK', ''),
(170, 'NZ_Regions:Auckland/Papakura', 'Papakura', 'AUK', ''),
(170, 'NZ_Regions:Auckland/Franklin', 'Franklin', 'AUK', ''),
(170, 'NZ_Regions:Waikato/Thames-Coromandel', 'Thames-Coromandel', 'WKO', ''),
(170, 'NZ_Regions:Waikato/Hauraki', 'Hauraki', 'WKO', ''),
(170, 'NZ_Regions:Waikato/Waikato', 'Waikato', 'WKO', ''),
(170, 'NZ_Regions:Waikato/Matamata Piako', 'Matamata Piako', 'WKO', ''),
(170, 'NZ_Regions:Waikato/Hamilton', 'Hamilton', 'WKO', ''),
(170, 'NZ_Regions:Waikato/Waipa', 'Waipa', 'WKO', ''),
(170, 'NZ_Regions:Waikato/Otorohanga', 'Otorohanga', 'WKO', ''),
(170, 'NZ_Regions:Waikato/South Waikato', 'South Waikato', 'WKO', ''),
(170, 'NZ_Regions:Waikato/Waitomo', 'Waitomo', 'WKO', ''),
(170, 'NZ_Regions:Waikato/Taupo', 'Taupo', 'WKO', ''),
(170, 'NZ_Regions:Bay of Plenty/Western Bay of Plenty', 'Western Bay of Plenty', 'BOP', ''),
(170, 'NZ_Regions:Bay of Plenty/Tauranga', 'Tauranga', 'BOP', ''),
(170, 'NZ_Regions:Bay of Plenty/Rotorua', 'Rotorua', 'BOP', ''),
(170, 'NZ_Regions:Bay of Plenty/Kawerau', 'Kawerau', 'BOP', ''),
(170, 'NZ_Regions:Bay of Plenty/Whakatane', 'Whakatane', 'BOP', ''),
(170, 'NZ_Regions:Bay of Plenty/Opotiki', 'Opotiki', 'BOP', ''),
(170, 'NZ_Regions:Gisborne/Gisborne', 'Gisborne', 'GIS', ''),
(170, 'NZ_Regions:Hawkes Bay/Wairoa', 'Wairoa', 'HKB', ''),
(170, 'NZ_Regions:Hawkes Bay/Hastings', 'Hastings', 'HKB', ''),
(170, 'NZ_Regions:Hawkes Bay/Napier', 'Napier', 'HKB', ''),
(170, 'NZ_Regions:Hawkes Bay/Central Hawkes Bay', 'Central Hawkes Bay', 'HKB', ''),
(170, 'NZ_Regions:Taranaki/New Plymouth', 'New Plymouth', 'TKI', ''),
(170, 'NZ_Regions:Taranaki/Stratford', 'Stratford', 'TKI', ''),
(170, 'NZ_Regions:Taranaki/South Taranaki', 'South Taranaki', 'TKI', ''),
(170, 'NZ_Regions:Wanganui-Manawatu/Ruapehu', 'Ruapehu', 'MWT', ''),
(170, 'NZ_Regions:Wanganui-Manawatu/Wanganui', 'Wanganui', 'MWT', ''),
(170, 'NZ_Regions:Wanganui-Manawatu/Rangitikei', 'Rangitikei', 'MWT', ''),
(170, 'NZ_Regions:Wanganui-Manawatu/Manawatu', 'Manawatu', 'MWT', ''),
(170, 'NZ_Regions:Wanganui-Manawatu/Palmerston North', 'Palmerston North', 'MWT', ''),
(170, 'NZ_Regions:Wanganui-Manawatu/Horowhenua', 'Horowhenua', 'MWT', ''),
(170, 'NZ_Regions:Wanganui-Manawatu/Tararua', 'Tararua', 'MWT', ''),
(170, 'NZ_Regions:Wellington/Masterton', 'Masterton', 'WGN', ''),
(170, 'NZ_Regions:Wellington/Carterton', 'Carterton', 'WGN', ''),
(170, 'NZ_Regions:Wellington/South Wairarapa', 'South Wairarapa', 'WGN', ''),
(170, 'NZ_Regions:Wellington/Kapiti Coast', 'Kapiti Coast', 'WGN', ''),
(170, 'NZ_Regions:Wellington/Porirua', 'Porirua', 'WGN', ''),
(170, 'NZ_Regions:Wellington/Upper Hutt', 'Upper Hutt', 'WGN', ''),
(170, 'NZ_Regions:Wellington/Lower Hutt', 'Lower Hutt', 'WGN', ''),
(170, 'NZ_Regions:Wellington/Wellington', 'Wellington', 'WGN', ''),
(170, 'NZ_Regions:Nelson/Nelson', 'Nelson', 'NSN', ''),
(170, 'NZ_Regions:Marlborough/Marlborough', 'Marlborough', 'MBH', ''),
(170, 'NZ_Regions:Tasman/Tasman', 'Tasman', 'TAS', ''),
(170, 'NZ_Regions:West Coast/Buller', 'Buller', 'WTC', ''),
(170, 'NZ_Regions:West Coast/Grey', 'Grey', 'WTC', ''),
(170, 'NZ_Regions:West Coast/Westland', 'Westland', 'WTC', ''),
(170, 'NZ_Regions:Canterbury/Kaikoura', 'Kaikoura', 'CAN', ''),
(170, 'NZ_Regions:Canterbury/Hurunui', 'Hurunui', 'CAN', ''),
(170, 'NZ_Regions:Canterbury/Selwyn', 'Selwyn', 'CAN', ''),
(170, 'NZ_Regions:Canterbury/Waimakariri', 'Waimakariri', 'CAN', ''),
(170, 'NZ_Regions:Canterbury/Christchurch', 'Christchurch', 'CAN', ''),
(170, 'NZ_Regions:Canterbury/Banks Peninsula', 'Banks Peninsula', 'CAN', ''),
(170, 'NZ_Regions:Canterbury/Ashburton', 'Ashburton', 'CAN', ''),
(170, 'NZ_Regions:Canterbury/Mackenzie', 'Mackenzie', 'CAN', ''),
(170, 'NZ_Regions:Canterbury/Timaru', 'Timaru', 'CAN', ''),
(170, 'NZ_Regions:Canterbury/Waimate', 'Waimate', 'CAN', ''),
(170, 'NZ_Regions:Otago/Waitaki', 'Waitaki', 'OTA', ''),
(170, 'NZ_Regions:Otago/Queenstown-Lakes', 'Queenstown-Lakes', 'OTA', ''),
(170, 'NZ_Regions:Otago/Central Otago', 'Central Otago', 'OTA', ''),
(170, 'NZ_Regions:Otago/Dunedin', 'Dunedin', 'OTA', ''),
(170, 'NZ_Regions:Otago/Clutha', 'Clutha', 'OTA', ''),
(170, 'NZ_Regions:Southland/Gore', 'Gore', 'STL', ''),
(170, 'NZ_Regions:Southland/Southland', 'Southland', 'STL', ''),
(170, 'NZ_Regions:Southland/Invercargill', 'Invercargill', 'STL', '');

CREATE INDEX IF NOT EXISTS contacts_dxcc_upper_cnty_idx ON contacts (dxcc, upper(cnty))
WHERE cnty IS NOT NULL AND cnty != '';

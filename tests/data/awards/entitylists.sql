-- Contacts of own entity 503 in current and deleted entities, for the entity lists read with
-- and without the downloaded country lists: Germany, the United States, Canada, Switzerland,
-- the German Democratic Republic (deleted), an entity no list knows, and one contact of own
-- entity 230.
UPDATE bands SET enabled = (name IN ('40m', '20m'));
DELETE FROM contacts;
INSERT INTO contacts (id, callsign, start_time, band, mode, dxcc, my_dxcc, my_country_intl, station_callsign,
                      lotw_qsl_rcvd, qsl_rcvd) VALUES
(1, 'DL1AA', '2024-01-01T10:00:00', '20m', 'CW', 230, 503, 'Czech Republic', 'OK1XYZ', 'Y', 'N'),
(2, 'W1AW', '2024-01-02T10:00:00', '40m', 'SSB', 291, 503, 'Czech Republic', 'OK1XYZ', 'N', 'Y'),
(3, 'VE1AA', '2024-01-03T10:00:00', '20m', 'FT8', 1, 503, 'Czech Republic', 'OK1XYZ', 'N', 'N'),
(4, 'HB9AA', '2024-01-04T10:00:00', '40m', 'CW', 287, 503, 'Czech Republic', 'OK1XYZ', 'Y', 'Y'),
(5, 'Y21AA', '1989-05-01T10:00:00', '20m', 'CW', 229, 503, 'Czech Republic', 'OK1XYZ', 'N', 'Y'),
(6, 'XX1AA', '2024-01-05T10:00:00', '20m', 'CW', 999, 503, 'Czech Republic', 'OK1XYZ', 'Y', 'N'),
(7, 'W6IJ', '2024-01-06T10:00:00', '20m', 'CW', 291, 230, 'Fed. Rep. of Germany', 'DL1XYZ', 'Y', 'N');

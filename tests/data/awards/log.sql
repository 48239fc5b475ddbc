-- A small log for the award tables: entities, reference lists and contacts of two own
-- entities (503 and 230) and one without.
DELETE FROM dxcc_entities_clublog;
INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz) VALUES
(1, 'Canada', 'VE', 0, 'NA', 5, 9),
(8, 'Aldabra', 'VQ9', 1, 'AF', 39, 53),
(229, 'German Democratic Republic', 'Y2', 1, 'EU', 14, 28),
(230, 'Fed. Rep. of Germany', 'DL', 0, 'EU', 14, 28),
(291, 'United States', 'K', 0, 'NA', 5, 8),
(400, 'Benin', 'TY', 0, 'AF', 35, 46),
(503, 'Czech Republic', 'OK', 0, 'EU', 15, 28);
DELETE FROM dxcc_entities_oskv;
INSERT INTO dxcc_entities_oskv (id, name, prefix, cont) VALUES
(400, 'Benin', 'TY', 'AF'),
(401, 'Angola', 'D2', 'AF'),
(503, 'Czech Republic', 'OK', 'EU');
DELETE FROM adif_enum_secondary_subdivision WHERE dxcc = 291;
INSERT INTO adif_enum_secondary_subdivision (dxcc, code, subdivision_name, primary_code, aux) VALUES
(291, 'CT,Hartford', 'Hartford', 'CT', ''),
(291, 'NY,Kings', 'Kings', 'NY', '');
DELETE FROM adif_enum_primary_subdivision WHERE dxcc = 248 OR code = 'O''B';
INSERT INTO adif_enum_primary_subdivision (code, subdivision_name, dxcc) VALUES
('RM', 'Roma', 248),
('MI', 'Milano', 248);
DELETE FROM pota_directory;
INSERT INTO pota_directory (reference, name) VALUES
('K-0001', 'Park One'),
('K-0002', 'Park Two'),
('K-0003', 'Park Three'),
('K-0004', 'Park Four');
DELETE FROM sota_summits;
INSERT INTO sota_summits (summit_code, summit_name, altm) VALUES
('OK/KR-001', 'Snezka', 1603),
('OK/KR-002', 'Lucni hora', 1555);
DELETE FROM wwff_directory;
INSERT INTO wwff_directory (reference, name) VALUES
('OKFF-0001', 'Krkonose'),
('OKFF-0002', 'Sumava');
DELETE FROM contacts;
INSERT INTO contacts (id, callsign, start_time, band, mode, prop_mode, dxcc, my_dxcc, my_country_intl, station_callsign,
                      cont, cqz, ituz, pfx, iota, gridsquare, state, cnty, pota_ref, my_pota_ref, sota_ref, wwff_ref,
                      qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd) VALUES
(1, 'W1AW', '2024-01-01T10:00:00', '20m', 'CW', NULL, 291, 503, 'Czech Republic', 'OK1XYZ',
 'NA', 5, 8, 'W1', 'NA-046', 'FN31PR', 'CT', 'ct,hartford', 'K-0001, K-0002@US-CA', NULL, NULL, NULL, 'N', 'Y', 'N'),
(2, 'W1AW', '2024-01-02T10:00:00', '40m', 'SSB', NULL, 291, 503, 'Czech Republic', 'OK1XYZ',
 'NA', 5, 8, 'W1', NULL, 'FN31', 'CT', 'CT,Hartford', NULL, NULL, NULL, NULL, 'N', 'N', 'N'),
(3, 'OK1AA', '2024-01-03T10:00:00', '2m', 'FM', 'SAT', 503, 503, 'Czech Republic', 'OK1XYZ',
 'EU', 15, 28, 'OK1', NULL, 'JO70FD', NULL, NULL, NULL, NULL, 'OK/KR-001', 'OKFF-0001', 'N', 'N', 'Y'),
(4, 'Y21AB', '1989-05-01T10:00:00', '20m', 'CW', NULL, 229, 503, 'Czech Republic', 'OK1ABC',
 'EU', 14, 28, 'Y21', 'EU-057', 'JO62', NULL, NULL, NULL, NULL, NULL, NULL, 'Y', 'N', 'N'),
(5, 'VQ9X', '1990-01-01T10:00:00', '20m', 'FT8', NULL, 8, 230, 'Fed. Rep. of Germany', 'DL1ABC',
 'AF', 39, 53, 'VQ9', 'AF-017', 'LI73', NULL, NULL, NULL, NULL, NULL, NULL, 'Y', 'Y', 'Y'),
(6, 'TY1A', '2024-01-06T10:00:00', '40m', 'FT8', NULL, 400, 503, 'Czech Republic', 'OK1XYZ',
 'AF', 35, 46, 'TY1', NULL, 'JJ16', NULL, NULL, 'K-0003', NULL, NULL, NULL, 'Y', 'N', 'N'),
(7, 'VE3X', '2024-01-07T10:00:00', '2m', 'CW', 'EME', 1, 503, 'Czech Republic', 'OK1XYZ',
 'NA', 4, 4, 'VE3', NULL, 'FN03', NULL, NULL, 'K-9999', NULL, NULL, NULL, 'N', 'Y', 'N'),
(8, 'K2A', '2024-01-08T10:00:00', '20m', 'SSB', NULL, 291, 503, 'Czech Republic', 'OK1XYZ',
 'NA', 5, 8, 'K2', NULL, 'FN30', 'NY', 'NY,Kings', NULL, 'K-0004@US-NY', 'OK/KR-002', NULL, 'N', 'N', 'N'),
(9, 'OK2B', '2024-01-09T10:00:00', '20m', 'CW', NULL, 503, NULL, NULL, 'OK2NUL',
 'EU', 15, 28, 'OK2', NULL, 'JN89', NULL, NULL, NULL, NULL, NULL, 'OKFF-0002', 'N', 'N', 'N'),
(10, 'I0AB', '2024-01-10T10:00:00', '40m', 'CW', NULL, 248, 503, 'Czech Republic', 'OK1XYZ',
 'EU', 15, 28, 'I0', NULL, 'JN61', 'RM', NULL, 'K-0001', 'K-0001', NULL, NULL, 'N', 'N', 'Y');

-- A small log for the DXCC submission list: own entity 503 with slots whose representative,
-- credit state and band differ, contacts that must never be listed, and contacts of own
-- entity 230. Enabled bands: 160m, 80m, 40m, 20m, 15m and 10m (30m is not; "99m" is no band).
DELETE FROM dxcc_entities_clublog;
INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz) VALUES
(1, 'Canada', 'VE', 0, 'NA', 5, 9),
(100, 'Argentina', 'LU', 0, 'SA', 13, 14),
(230, 'Fed. Rep. of Germany', 'DL', 0, 'EU', 14, 28),
(291, 'United States', 'K', 0, 'NA', 5, 8),
(400, 'Benin', 'TY', 0, 'AF', 35, 46),
(503, 'Czech Republic', 'OK', 0, 'EU', 15, 28);
UPDATE bands SET enabled = (name IN ('160m', '80m', '40m', '20m', '15m', '10m'));
DELETE FROM contacts;
INSERT INTO contacts (id, callsign, start_time, band, mode, dxcc, my_dxcc, my_country_intl, station_callsign,
                      lotw_qsl_rcvd, qsl_rcvd, credit_submitted, credit_granted) VALUES
(1, 'W1AW', '2024-01-01T10:00:00', '20m', 'CW', 291, 503, 'Czech Republic', 'OK1XYZ', 'Y', 'N', NULL, NULL),
(2, 'W2AB', '2024-03-01T10:00:00', '20m', 'CW', 291, 503, 'Czech Republic', 'OK1XYZ', 'N', 'Y', NULL, NULL),
(3, 'W3CD', '2024-02-01T10:00:00', '40m', 'SSB', 291, 503, 'Czech Republic', 'OK1XYZ', 'Y', 'Y', NULL, NULL),
(4, 'W4EF', '2024-02-05T10:00:00', '40m', 'SSB', 291, 503, 'Czech Republic', 'OK1XYZ', 'Y', 'N', 'DXCC', NULL),
(5, 'W5GH', '2024-01-10T10:00:00', '40m', 'CW', 291, 503, 'Czech Republic', 'OK1XYZ', 'N', 'N', NULL, 'DXCC_BAND'),
(6, 'DL1AA', '2024-04-01T10:00:00', '20m', 'FT8', 230, 503, 'Czech Republic', 'OK1XYZ', 'Y', 'N', NULL, NULL),
(7, 'DL2BB', '2024-05-01T10:00:00', '20m', 'FT8', 230, 503, 'Czech Republic', 'OK1XYZ', 'Y', 'N', NULL, NULL),
(8, 'DL3CC', '2024-01-01T10:00:00', '80m', 'CW', 230, 503, 'Czech Republic', 'OK1XYZ', 'N', 'Y', NULL, 'DXCC_MODE'),
(9, 'DL4DD', '2024-01-01T10:00:00', '15m', 'SSB', 230, 503, 'Czech Republic', 'OK1XYZ', 'N', 'N', NULL, 'DXCC_MODE'),
(10, 'VE1AA', '2024-01-01T10:00:00', '20m', 'CW', 1, 503, 'Czech Republic', 'OK1ABC', 'Y', 'N', NULL, NULL),
(11, 'VE2BB', '2024-01-02T10:00:00', '20m', 'SSB', 1, 503, 'Czech Republic', 'OK1ABC', 'N', 'N', NULL, 'DXCC_MODE,DXCC_BAND'),
(12, 'TY1AA', '2024-01-01T10:00:00', '20m', 'CW', 400, 503, 'Czech Republic', 'OK1ABC', 'Y', 'N', NULL, NULL),
(13, 'TY2BB', '2024-01-01T10:00:00', '40m', 'XMODE', 400, 503, 'Czech Republic', 'OK1ABC', 'Y', 'N', NULL, 'DXCC_BAND'),
(14, 'TY3CC', '2024-01-02T10:00:00', '40m', 'CW', 400, 503, 'Czech Republic', 'OK1ABC', 'Y', 'N', NULL, NULL),
(15, 'XX1AA', '2024-01-01T10:00:00', '20m', 'CW', NULL, 503, 'Czech Republic', 'OK1ABC', 'Y', 'N', NULL, NULL),
(16, 'XX2BB', '2024-01-01T10:00:00', '20m', 'CW', 999, 503, 'Czech Republic', 'OK1ABC', 'Y', 'N', NULL, NULL),
(17, 'W6IJ', '2024-01-01T10:00:00', '20m', 'CW', 291, 230, 'Fed. Rep. of Germany', 'DL1XYZ', 'Y', 'N', NULL, NULL),
(18, 'LU1AA', '2024-01-01T10:00:00', '30m', 'CW', 100, 503, 'Czech Republic', 'OK1ABC', 'Y', 'N', NULL, NULL),
(19, 'LU2BB', '2024-01-03T10:00:00', '99m', 'CW', 100, 503, 'Czech Republic', 'OK1ABC', 'Y', 'N', NULL, NULL);

-- Items and names holding an apostrophe, added to log.sql.
INSERT INTO adif_enum_secondary_subdivision (dxcc, code, subdivision_name, primary_code, aux) VALUES
(291, 'MD,Prince George''s', 'Prince George''s', 'MD', '');
INSERT INTO adif_enum_primary_subdivision (code, subdivision_name, dxcc) VALUES
('O''B', 'O''Brien', 291);
INSERT INTO pota_directory (reference, name) VALUES ('K-0''5', 'Park O''Five');
INSERT INTO sota_summits (summit_code, summit_name, altm) VALUES ('OK/K''R-003', 'Quote', 900);
INSERT INTO wwff_directory (reference, name) VALUES ('OK''FF-0003', 'Quote');
INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz) VALUES
(500, 'Cote d''Ivoire', 'TU', 0, 'AF', 35, 46);
INSERT INTO dxcc_entities_oskv (id, name, prefix, cont) VALUES (500, 'Cote d''Ivoire', 'TU', 'AF');
INSERT INTO contacts (id, callsign, start_time, band, mode, dxcc, my_dxcc, my_country_intl, station_callsign,
                      cont, cqz, ituz, pfx, iota, gridsquare, state, cnty, pota_ref, sota_ref, wwff_ref,
                      qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd) VALUES
(20, 'K3Q', '2024-02-01T10:00:00', '20m', 'CW', 291, 503, 'Czech Republic', 'OK1XYZ',
 'NA', 5, 8, 'K''3', 'NA-0''1', 'FM1''', 'O''B', 'md,prince george''s', 'K-0''5', 'OK/K''R-003', 'OK''FF-0003', 'Y', 'N', 'N'),
(21, 'TU2A', '2024-02-02T10:00:00', '20m', 'CW', 500, 503, 'Czech Republic', 'OK1XYZ',
 'AF', 35, 46, 'TU2', NULL, 'IJ95', NULL, NULL, NULL, NULL, NULL, 'N', 'N', 'N');

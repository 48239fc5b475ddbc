-- Contacts of the band status table tests: one statement per contact, ended by ";" and a line end.
-- Entity 230 from own entity 503 unless noted; the tests enable only 40m, 20m, 15m and 6m.
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (1, '2024-01-01T10:00:00.000Z', 'DL1AA', '20m', 'CW', 230, 503, 'N', 'N', 'N');
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (2, '2024-01-02T10:00:00.000Z', 'DL2BB', '20m', 'SSB', 230, 503, 'Y', 'Y', 'N');
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (3, '2024-01-03T10:00:00.000Z', 'DL3CC', '40m', 'FT8', 230, 503, 'N', 'N', 'Y');
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (4, '2024-01-04T10:00:00.000Z', 'DL3CC', '40m', 'FT8', 230, 503, 'N', 'N', 'N');
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (5, '2024-01-05T10:00:00.000Z', 'DL1AA', '15m', 'SSB', 230, 503, 'Y', 'N', 'N');
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (6, '2024-01-06T10:00:00.000Z', 'DL4DD', '15m', 'RTTY', 230, 503, 'N', 'Y', 'Y');
-- Made from own entity 0, and from an unknown own entity.
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (7, '2024-01-07T10:00:00.000Z', 'DL5EE', '6m', 'CW', 230, 0, 'N', 'N', 'N');
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (8, '2024-01-08T10:00:00.000Z', 'DL6FF', '6m', 'SSB', 230, NULL, 'N', 'Y', 'N');
-- Another entity.
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (9, '2024-01-09T10:00:00.000Z', 'OK1XX', '20m', 'CW', 503, 503, 'N', 'Y', 'N');
-- A callsign holding a quote.
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (10, '2024-01-10T10:00:00.000Z', 'X''Y', '40m', 'CW', 230, 503, 'N', 'N', 'N');
-- A band the tests keep disabled, and a mode the modes table does not know.
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (11, '2024-01-11T10:00:00.000Z', 'DL7GG', '160m', 'CW', 230, 503, 'Y', 'Y', 'Y');
INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, my_dxcc, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd)
VALUES (12, '2024-01-12T10:00:00.000Z', 'DL8HH', '6m', 'NOSUCH', 230, 503, 'Y', 'Y', 'Y');

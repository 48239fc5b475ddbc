-- Contacts of the logbook model tests: one statement per contact, ended by ";" and a line end.
INSERT INTO contacts (id, start_time, end_time, callsign, rst_sent, rst_rcvd, freq, band, mode, submode,
  name, name_intl, gridsquare, dxcc, country, country_intl, cont, cqz, ituz, pfx, my_gridsquare,
  qsl_rcvd, qsl_sent, lotw_qsl_rcvd, lotw_qsl_sent, eqsl_qsl_rcvd, eqsl_qsl_sent, dcl_qsl_rcvd, dcl_qsl_sent,
  qslmsg, comment_intl, notes, notes_intl, fields, tx_pwr, distance, altitude, my_altitude)
VALUES (1, '2024-01-01T10:00:00.000Z', '2024-01-01T10:05:00.000Z', 'DL1ABC', '59', '57', 14.2, '20m', 'SSB', 'USB',
  'Hans', 'Hans', 'JO62QM', 230, 'Federal Republic of Germany', 'Federal Republic of Germany', 'EU', 14, 28, 'DL1',
  'JN79US', 'Y', 'N', 'Y', 'Y', 'R', 'N', 'Y', 'y',
  'TNX & 73 <QRP>', 'Schön', 'Antenna <b>x</b>', '<b>x</b>', '{"APP_X": "1"}', 100, 650.0, 500, 300);
INSERT INTO contacts (id, start_time, end_time, callsign, rst_sent, rst_rcvd, freq, band, mode, submode,
  name, name_intl, gridsquare, dxcc, country, country_intl, my_gridsquare, dcl_qsl_rcvd, dcl_qsl_sent, notes_intl, distance)
VALUES (2, '2024-01-02T08:00:00.000Z', NULL, 'OK1XYZ', '599', '579', 7.012, '40m', 'CW', NULL,
  'Jiri', 'Jiří', 'JN79', 503, 'Czech Republic', 'Czech Republic', NULL, '', '', 'Line one
line two', 123.0);
INSERT INTO contacts (id, start_time, end_time, callsign, freq, band, mode, name, dxcc, my_gridsquare, dcl_qsl_rcvd)
VALUES (3, '2024-01-03T12:00:00.000Z', '2024-01-03T12:01:30.000Z', 'XX9ZZ', NULL, '6m', 'FT8', 'Zoe', 0, 'JN79US', 'Y ');
INSERT INTO contacts (id, start_time, end_time, callsign, freq, band, freq_rx, band_rx, mode, submode, name, dxcc,
  country, country_intl, sat_name, prop_mode)
VALUES (4, '2024-01-04T18:30:00.000Z', '2024-01-04T18:40:00.000Z', 'J20AB', 21.14, '15m', 145.9, '2m', 'MFSK', 'FT4',
  'Ann', 2, 'Abu Ail Is.', 'Abu Ail Is.', 'QO-100', 'SAT');
INSERT INTO contacts (id, start_time, end_time, callsign, freq, band, freq_rx, band_rx, mode, name, dxcc, country,
  country_intl, my_country, my_country_intl)
VALUES (5, '2023-12-31T23:59:00.000Z', '2024-01-01T00:09:00.000Z', 'W1AW', 3.5, '80m', NULL, NULL, 'RTTY', NULL,
  291, 'United States of America', 'United States of America', 'Czech Republic', 'Czech Republic');
INSERT INTO contacts (id, start_time, end_time, callsign, freq, band, mode, dxcc)
VALUES (6, '2023-06-01 10:00:00', '2023-06-01 10:02:00', 'HB9XY', 50.1, '6m', 'SSB', 287);

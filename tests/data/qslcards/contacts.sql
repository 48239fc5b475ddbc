-- Contacts for the card store: bands that sort as text, a March and a one-digit-month trap,
-- a contact without DXCC and one with an empty country, and one contact without cards.
INSERT INTO contacts (id, callsign, start_time, end_time, band, mode, cont, dxcc, country) VALUES (1, 'OK1AA', '2024-03-05T10:00:00.000Z', '2024-03-05T10:01:00.000Z', '20m', 'CW', 'EU', 503, 'Czech Republic');
INSERT INTO contacts (id, callsign, start_time, end_time, band, mode, cont, dxcc, country) VALUES (2, 'W1AW', '2024-03-20T18:00:00.000Z', '2024-03-20T18:02:00.000Z', '160m', 'SSB', 'NA', 291, 'United States of America');
INSERT INTO contacts (id, callsign, start_time, end_time, band, mode, cont, dxcc, country) VALUES (3, 'DL1ABC', '2023-11-01T07:00:00.000Z', '2023-11-01T07:05:00.000Z', '10m', 'FT8', 'EU', 230, 'Fed. Rep. of Germany');
INSERT INTO contacts (id, callsign, start_time, end_time, band, mode, cont, dxcc, country) VALUES (4, 'ZZ9ZZ', '2024-01-15T12:00:00.000Z', '2024-01-15T12:01:00.000Z', '2m', 'FM', 'EU', 0, 'Nowhere Land');
INSERT INTO contacts (id, callsign, start_time, end_time, band, mode, cont, dxcc, country) VALUES (5, 'OK2BB', '2024-04-01T09:00:00.000Z', '2024-04-01T09:01:00.000Z', '20m', 'CW', 'EU', 503, '');
INSERT INTO contacts (id, callsign, start_time, end_time, band, mode, cont, dxcc, country) VALUES (6, 'G4XYZ', '2022-06-01T09:00:00.000Z', '2022-06-01T09:01:00.000Z', '40m', 'RTTY', 'EU', 223, 'England');

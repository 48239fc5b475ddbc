INSERT INTO bands (id, name, start_freq, end_freq, enabled) VALUES (32, '8m', 40.0, 45.0, 0);

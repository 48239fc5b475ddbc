UPDATE contacts SET
  clublog_qso_upload_status = CASE WHEN upper(clublog_qso_upload_status) = 'Y' THEN 'M' ELSE clublog_qso_upload_status END,
  qrzcom_qso_upload_status = CASE WHEN upper(qrzcom_qso_upload_status) = 'Y' THEN 'M' ELSE qrzcom_qso_upload_status END
WHERE mode IN ('FT4', 'FST4', 'FST4W', 'Q65');

UPDATE contacts SET submode = mode, mode = 'MFSK' WHERE mode IN ('FT4', 'FST4', 'FST4W', 'Q65');

UPDATE modes SET name = 'CONTESTI' WHERE name = 'CONTESTIA';

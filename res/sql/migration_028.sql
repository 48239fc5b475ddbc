DROP TABLE IF EXISTS dxcc_prefixes;

CREATE TABLE IF NOT EXISTS dxcc_prefixes (
  prefix TEXT NOT NULL,
  exact INTEGER,
  dxcc INTEGER REFERENCES dxcc_entities(id),
  cqz INTEGER,
  ituz INTEGER,
  cont TEXT,
  lat REAL,
  lon REAL
);

CREATE INDEX IF NOT EXISTS prefix_idx ON dxcc_prefixes (prefix);

DELETE FROM dxcc_entities;

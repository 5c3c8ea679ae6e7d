-- The demo terminal sells at the counter on the sale screen (bakery mode)
-- until the table map is in place.
UPDATE F0000 SET POSMode = '0' WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID = '99';

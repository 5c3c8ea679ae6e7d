-- The head office's notices for a store, newest first: all of them for
-- FBNUMB 0, else that one notice. NALJA (yyyymmdd), when given, leaves out
-- the notices posted after that date.
SELECT FBNUMB, FBTITL, FBCONT, FBROUTE, FBDATE, FBDATE AS FBDATE2
FROM F4500
WHERE FBCMCD = :FBCMCD AND (FBBUUT = :FBBUUT OR FBBUUT = '0000')
  AND (COALESCE(CAST(:FBNUMB AS INTEGER), 0) = 0 OR FBNUMB = CAST(:FBNUMB AS INTEGER))
  AND (CAST(:NALJA AS VARCHAR(8)) IS NULL OR FBDATE <= CAST(:NALJA AS VARCHAR(8)))
ORDER BY FBNUMB DESC;

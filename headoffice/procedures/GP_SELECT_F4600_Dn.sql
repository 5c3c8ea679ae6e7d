-- The terminal's opening-float and closing rows of a date range (A_DATE to A_DATETO,
-- "yyyymmdd"), for the manual download into the terminal's local database.
SELECT *
FROM F4600
WHERE PLCMCD = :A_CMCD AND PLBUUT = :A_BUUT AND PLPOID = :A_POSID
  AND PLDATE >= :A_DATE AND PLDATE <= :A_DATETO
ORDER BY PLDATE, PLSEQ;

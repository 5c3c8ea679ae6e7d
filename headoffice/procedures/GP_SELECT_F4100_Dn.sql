-- The terminal's sale headers of a date range (A_DATE to A_DATETO,
-- "yyyymmdd"), for the manual download into the terminal's local database.
SELECT *
FROM F4100
WHERE SHCMCD = :A_CMCD AND SHBUUT = :A_BUUT AND SHPOID = :A_POSID
  AND SHDATE >= :A_DATE AND SHDATE <= :A_DATETO
ORDER BY SHDATE, SHNUMB;

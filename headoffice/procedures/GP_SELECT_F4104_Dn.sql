-- The terminal's delivery and reservation orders of a date range (A_DATE to A_DATETO,
-- "yyyymmdd"), for the manual download into the terminal's local database.
SELECT *
FROM F4104
WHERE OBCMCD = :A_CMCD AND OBBUUT = :A_BUUT AND OBPOID = :A_POSID
  AND OBDATE >= :A_DATE AND OBDATE <= :A_DATETO
ORDER BY OBDATE, OBNUMB;

-- The store's expense rows of a date range (A_DATE to A_DATETO,
-- "yyyymmdd"), for the manual download into the terminal's local database.
SELECT *
FROM F6200
WHERE DECMCD = :A_CMCD AND DEBUUT = :A_BUUT
  AND DEDATE >= :A_DATE AND DEDATE <= :A_DATETO
ORDER BY DEDATE, DESEQ;
